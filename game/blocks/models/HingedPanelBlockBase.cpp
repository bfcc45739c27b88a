/*
 * Builds, places, draws and wires a gate whose whole state is packed into the data bits of its
 * cell value. Initialize bakes a mesh for each mix of rotation, open and mirrored, once for the
 * plain tile and once for the painted one, and must run before drawing or collision queries. Those
 * calls then pick a ready mesh or box by the low four data bits, and the drawing ones use the
 * colour bits to choose tile and tint. The circuit methods and the wire drawing both take their
 * face from GetElementFace, so they agree.
 */
#include "game/blocks/models/HingedPanelBlockBase.h"

#include <algorithm>
#include <utility>

#include "engine/math/Vector2.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/subsystems/circuits/OpenCloseElements.h"
#include "game/subsystems/particles/ParticleSystemBase.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/PaletteSubsystem.h"

namespace Game
{
    namespace
    {

        // Without the sanitizer's dynamic type check: it needs the block types' type information in
        // every program that links this file.
        __attribute__((no_sanitize("vptr"))) const HingedPanelBlockBase* AsGate(int value)
        {
            // The cast is to the shared base, so a gate of one kind can pair with a gate of the
            // other. Null means the block is no gate; GetPlacement uses the pointer only for that
            // test and reads the rotation from the cell's data.
            return dynamic_cast<const HingedPanelBlockBase*>(BlockRegistry::Block(value));
        }

        // The post, the rail and (when asked) the rail turned inside out, so that a flat rail shows
        // from both sides.
        void AddGateParts(BlockMesh& mesh, const ModelMeshSource& post, const ModelMeshSource& rail,
                          const Engine::Matrix& placement, bool mirrored, bool doubleSidedRails,
                          Engine::Color postColour)
        {
            // A mirrored placement scales x by -1, which reverses the corner order of the
            // triangles. The winding is flipped along with it, or the outer faces would point
            // inwards.
            mesh.AppendModelMeshPart(*post.Part, post.BoneTransform * placement, false, mirrored, false, false,
                                     postColour);
            // Only the post's colour is baked in. The rail stays white and gets its colour from
            // the tint given at draw time, which covers the whole mesh, posts included.
            mesh.AppendModelMeshPart(*rail.Part, rail.BoneTransform * placement, false, mirrored, false, false,
                                     Engine::Color::White);
            // The second copy takes the opposite winding to the first, mirrored or not, so one of
            // the two faces the viewer from either side.
            if (doubleSidedRails)
                mesh.AppendModelMeshPart(*rail.Part, rail.BoneTransform * placement, false, !mirrored, false, true,
                                         Engine::Color::White);
        }
    } // namespace

    // Nothing is loaded here; the meshes stay empty until Initialize has run.
    HingedPanelBlockBase::HingedPanelBlockBase(std::string modelName, float panelInset, bool doubleSidedRails,
                                               bool useCutoutSubset, int paintedAtlasSlot, Engine::Color postColour,
                                               Engine::Color unpaintedColour)
        : modelName(std::move(modelName)), panelInset(panelInset), doubleSidedRails(doubleSidedRails),
          useCutoutSubset(useCutoutSubset), paintedAtlasSlot(paintedAtlasSlot), postColour(postColour),
          unpaintedColour(unpaintedColour)
    {
    }

    std::optional<int> HingedPanelBlockBase::GetColour(int data)
    {
        // No colour is not the same as colour 0: data 0x10 is painted with colour 0, data 0 is
        // unpainted. For data 0x70, bit 4 is set and 0x70 >> 5 gives colour 3.
        if ((data & 0x10) == 0)
            return std::nullopt;
        return (data >> 5) & 15;
    }

    int HingedPanelBlockBase::SetColour(int data, std::optional<int> colour)
    {
        // The old paint bits go first, or they would mix with the new index. Colour 3 on data
        // 0x1F5 gives 0x05, then 0x05 | 0x10 | 0x60 = 0x75; without a colour it stays 0x05. An
        // index above 15 is cut to its low four bits.
        data &= ~0x1F0;
        if (colour)
            data |= 0x10 | ((*colour & 15) << 5);
        return data;
    }

    int HingedPanelBlockBase::GetElementFace(int data)
    {
        // Adding 3 and masking steps one face back without going negative: rotation 0 gives 3,
        // rotation 2 gives 1. The open bit plays no part, so toggling a gate does not move its
        // circuit element.
        const int face = (GetRotation(data) + 3) & 3;
        return IsUnmirrored(data) ? face : CellFace::OppositeFace(face);
    }

    // Parts are appended to the member meshes, so a second run would add them all again. AtlasSlot
    // must hold its final value by now, because it is baked into the texture coordinates.
    void HingedPanelBlockBase::Initialize()
    {
        const ModelMeshSource post = ModelBlockRecipe::GetMesh(modelName, PostMeshName);
        const ModelMeshSource rail = ModelBlockRecipe::GetMesh(modelName, RailMeshName);
        // Distance from the cell's middle to the hinge line: an inset of 0.0625 gives 0.4375.
        const float h = 0.5f - panelInset;
        for (int i = 0; i < VariantCount; ++i)
        {
            // The loop index is itself the low four data bits, so these masks must match the
            // accessors in the header. Index 13 is rotation 1, open and mirrored.
            const int rotation = i & 3;
            const bool open = (i & 4) != 0;
            const bool mirrored = (i & 8) != 0;
            // The sign sets both the side of the hinge and the sense of the swing. With h = 0.4375
            // an unmirrored gate turns about x = 0.4375 and a mirrored one about x = -0.4375.
            const float s = mirrored ? 1.0f : -1.0f;
            // The swing about the hinge line x = -s h; the panel stays across the middle of the cell.
            const Engine::Matrix hinge = Engine::Matrix::CreateTranslation(s * h, 0.0f, 0.0f) *
                                         Engine::Matrix::CreateRotationY(open ? s * QuarterTurn : 0.0f) *
                                         Engine::Matrix::CreateTranslation(-s * h, 0.0f, 0.0f);
            // Factors apply from left to right. The mirroring precedes the swing because the hinge
            // line is placed for the mirrored panel, and Upright comes last because the hinge is
            // measured from the cell's middle axis.
            const Engine::Matrix v = Engine::Matrix::CreateScale(-s, 1.0f, 1.0f) * hinge *
                                     ModelBlockRecipe::Upright(rotation);
            auto index = static_cast<std::size_t>(i);
            BlockMesh& mesh = VariantMeshes[index];
            AddGateParts(mesh, post, rail, v, mirrored, doubleSidedRails, postColour);
            BlockMesh& painted = PaintedVariantMeshes[index];
            // The copy is taken before either mesh moves to its tile; taken later, it would carry
            // the AtlasSlot offset on top of its own.
            painted.AppendBlockMesh(mesh);
            mesh.TransformTextureCoordinates(ModelBlockRecipe::AtlasTranslation(AtlasSlot), -1);
            painted.TransformTextureCoordinates(ModelBlockRecipe::AtlasTranslation(paintedAtlasSlot), -1);
            mesh.Trim();
            painted.Trim();
            // A gate swung out of its cell is boxed only inside it.
            Engine::BoundingBox box = mesh.CalculateBoundingBox();
            // A panel reaching 0.875 from its hinge and swung out from z = 0.5 would end at 1.375
            // or -0.375; the clamp cuts that to 1 or 0. The painted mesh has the same shape, so
            // one box serves both.
            box.Min = Engine::Vector3::Clamp(box.Min, 0.0f, 1.0f);
            box.Max = Engine::Vector3::Clamp(box.Max, 0.0f, 1.0f);
            VariantCollisionBoxes[index] = {box};
        }
        // The item is a closed, unmirrored gate, so neither the hinge matrix nor a flipped winding
        // is needed.
        AddGateParts(ItemMesh, post, rail, ModelBlockRecipe::Item(), false, doubleSidedRails, postColour);
        PaintedItemMesh.AppendBlockMesh(ItemMesh);
        ItemMesh.TransformTextureCoordinates(ModelBlockRecipe::AtlasTranslation(AtlasSlot), -1);
        PaintedItemMesh.TransformTextureCoordinates(ModelBlockRecipe::AtlasTranslation(paintedAtlasSlot), -1);
        ItemMesh.Trim();
        PaintedItemMesh.Trim();
        BlockType::Initialize();
    }

    void HingedPanelBlockBase::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value,
                                                   int x, int y, int z) const
    {
        const int data = CellValue::Data(value);
        auto index = static_cast<std::size_t>(GetVariant(data));
        // This choice holds for the gate's own mesh only; the wire below goes to the opaque subset
        // in either case.
        TerrainGeometrySubset& subset = useCutoutSubset ? *geometry.SubsetAlphaTest : *geometry.SubsetOpaque;
        if (std::optional<int> colour = GetColour(data))
            generator.GenerateMeshVertices(x, y, z, PaintedVariantMeshes[index],
                                           PaletteSubsystem::WorldPaletteColourColourIndex(generator, colour),
                                           std::nullopt, subset);
        else
            generator.GenerateMeshVertices(x, y, z, VariantMeshes[index], unpaintedColour, std::nullopt, subset);
        generator.GenerateWireVertices(value, x, y, z, GetElementFace(data), 2.0f * panelInset,
                                       Engine::Vector2(0.0f, 0.0f), *geometry.SubsetOpaque);
    }

    void HingedPanelBlockBase::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color,
                                          float size, const Engine::Matrix& matrix,
                                          const BlockDrawContext* context) const
    {
        // The unpainted tint is multiplied in only when there is no paint. For a painted gate
        // DrawPaintable applies the palette colour instead, and using both would darken it.
        const std::optional<int> colour = GetColour(CellValue::Data(value));
        ModelBlockRecipe::DrawPaintable(renderer, ItemMesh, PaintedItemMesh, colour,
                                        colour ? color : color * unpaintedColour, size, matrix, context);
    }

    BlockPlacement HingedPanelBlockBase::GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                                      const TerrainRaycastHit& hit) const
    {
        const int rotation = ModelBlockRecipe::HorizontalFacing(miner);
        const Engine::Point3 step = CellFace::FaceToPoint3(hit.CellFace.Face);
        const Engine::Point3 d = CellFace::FaceToPoint3((rotation + 3) & 3);
        // The gate goes into the cell in front of the hit face, so its side neighbours are looked
        // up from there and not from the hit cell. Side A is face (rotation + 3) & 3, side B the
        // opposite one.
        const int px = hit.CellFace.X + step.X, py = hit.CellFace.Y + step.Y, pz = hit.CellFace.Z + step.Z;
        const Terrain* cells = terrain ? terrain->Terrain() : nullptr;
        // Without a terrain both neighbours read as value 0.
        const int a = cells ? cells->ReadCell(px + d.X, py + d.Y, pz + d.Z) : 0;
        const int b = cells ? cells->ReadCell(px - d.X, py - d.Y, pz - d.Z) : 0;
        // Mirrored means that the hinge is on side A. A matching gate on side A therefore gives
        // false, and A is tested before B, so it wins when both sides match.
        bool mirrored;
        // A gate beside another of the same facing pairs with it, hinges outwards; otherwise the hinge
        // goes beside a solid neighbour on side A.
        if (AsGate(a) && GetRotation(CellValue::Data(a)) == rotation)
            mirrored = false;
        else if (AsGate(b) && GetRotation(CellValue::Data(b)) == rotation)
            mirrored = true;
        else
            mirrored = BlockRegistry::Block(a)->IsCollidable;
        // The paint bits of the held value survive, while rotation, open and mirrored are all set
        // anew; a gate is placed closed.
        const int data =
            SetUnmirrored(SetOpen(SetRotation(CellValue::Data(value), rotation), false), !mirrored);
        BlockPlacement placement;
        placement.Value = CellValue::Make(BlockIndex, 0, data);
        placement.CellFace = hit.CellFace;
        return placement;
    }

    std::span<const Engine::BoundingBox> HingedPanelBlockBase::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        // The span refers to the block's own vector, so it stays valid only while the block lives
        // and its boxes are unchanged. The variant is masked to 0-15, so the index cannot leave
        // the array.
        return VariantCollisionBoxes[static_cast<std::size_t>(GetVariant(CellValue::Data(value)))];
    }

    void HingedPanelBlockBase::CollectDrops(TerrainSubsystem*, int oldValue, int, int,
                                            Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        showDebris = true;
        // Clearing the variant makes drops from differently placed gates equal, while the paint
        // stays: data 0x7D drops as 0x70.
        drops.Add(BlockDropEntry{CellValue::Make(BlockIndex, 0, SetVariant(CellValue::Data(oldValue), 0)), 1});
    }

    std::unique_ptr<ParticleSystemBase> HingedPanelBlockBase::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                                    const Engine::Vector3& position,
                                                                                    int value, float strength) const
    {
        // Both slots are plain integers, so the compiler would not notice a swap: the painted one
        // comes first.
        return ModelBlockRecipe::PaintableDebris(terrain, position, strength, DebrisSize,
                                                 GetColour(CellValue::Data(value)), paintedAtlasSlot, AtlasSlot);
    }

    bool HingedPanelBlockBase::IsInteractive(TerrainSubsystem*, int) const
    {
        return true;
    }

    std::string HingedPanelBlockBase::GetDisplayName(TerrainSubsystem* terrain, int value) const
    {
        return PaletteSubsystem::PaintedDisplayName(terrain, GetPaintColor(value), DisplayName);
    }

    std::string HingedPanelBlockBase::GetCategory(int value) const
    {
        // The test is whether a colour is present, not its number, so colour 0 counts as painted.
        return GetPaintColor(value) ? ModelBlockRecipe::PaintedCategory : Category;
    }

    std::vector<int> HingedPanelBlockBase::EnumerateCatalogValues() const
    {
        return ModelBlockRecipe::PaintableCatalogue(BlockIndex, &SetColour);
    }

    std::optional<int> HingedPanelBlockBase::GetPaintColor(int value) const
    {
        return GetColour(CellValue::Data(value));
    }

    int HingedPanelBlockBase::Paint(TerrainSubsystem*, int value, std::optional<int> colour) const
    {
        // Data starts at bit 14 of the value. The 14 bits below it are carried over, and SetColour
        // keeps the rotation, open and mirrored bits, so painting does not move or close a gate.
        return (value & 0x3FFF) | (SetColour(CellValue::Data(value), colour) << 14);
    }

    std::unique_ptr<CircuitElement> HingedPanelBlockBase::CreateCircuitElement(CircuitSubsystem& subsystem, int value,
                                                                               int x, int y, int z) const
    {
        return std::make_unique<OpenToggleElementB>(subsystem,
                                                    CellFace(x, y, z, GetElementFace(CellValue::Data(value))));
    }

    std::optional<CircuitConnectorType> HingedPanelBlockBase::GetConnectorType(TerrainSubsystem*, int value, int face,
                                                                               int, int, int, int) const
    {
        // This must be the same face on which CreateCircuitElement puts the element, or wires
        // would join where nothing listens.
        if (face != GetElementFace(CellValue::Data(value)))
            return std::nullopt;
        return CircuitConnectorType::Input;
    }

    int HingedPanelBlockBase::GetConnectionMask(int) const
    {
        // The mask ignores the value, so paint makes no difference to it.
        return 0x7FFFFFFF;
    }
} // namespace Game
