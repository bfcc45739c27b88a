/*
 * Turns the connection and paint bits of a post's data into meshes, collision boxes, drops and
 * names. Initialize prebuilds a plain mesh, a painted mesh and a box list for each of the 16
 * connection masks, and the drawing and collision methods then only pick an entry by mask. Paint
 * is packed and unpacked by SetColour and GetColour, which the drawing, drop, naming and painting
 * paths share. Initialize has to run before any of those tables is read. The constructors at the
 * end only supply model names, tiles and colours, while ShouldConnectTo holds the joining rule
 * that the stone walls widen.
 */
#include "game/blocks/models/ConnectingPostBlocks.h"

#include <utility>

#include "engine/math/MathHelpers.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/HingedPanelBlockBase.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/subsystems/particles/ParticleSystemBase.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/view/PaletteSubsystem.h"

namespace Game
{
    namespace
    {
        constexpr float Pi = Engine::MathHelpers::Pi;
        // The turn of the rail (authored towards +X) for each connection bit: +X, -X, +Z, -Z.
        constexpr std::array<float, 4> RailTurns{0.0f, Pi, 3.0f * Pi / 2.0f, Pi / 2.0f};

        // The rail part, and its copy turned inside out when the rails show from both sides.
        void AddRail(BlockMesh& target, const ModelMeshSource& rail, const Engine::Matrix& placement, bool doubleSided)
        {
            ModelBlockRecipe::AddPart(target, rail, placement);
            if (doubleSided)
                target.AppendModelMeshPart(*rail.Part, rail.BoneTransform * placement, false, true, false, true,
                                           Engine::Color::White);
        }

        // Both inputs are const and only appended to the target, so one post and rail pair can be
        // built twice, once for the plain tile and once for the painted one. The texture shift
        // comes after both appends so that it moves the post and the rails together.
        void OnSlot(BlockMesh& target, const BlockMesh& post, const BlockMesh& rails, int slot)
        {
            target.AppendBlockMesh(post);
            target.AppendBlockMesh(rails);
            target.TransformTextureCoordinates(ModelBlockRecipe::AtlasTranslation(slot), -1);
            target.GenerateSides();
            target.Trim();
        }
    } // namespace

    ConnectingPostBlockBase::ConnectingPostBlockBase(std::string modelName, bool doubleSidedRails, bool useCutoutSubset,
                                                     int paintedAtlasSlot, Engine::Color postColour,
                                                     Engine::Color unpaintedColour)
        : ModelName(std::move(modelName)), DoubleSidedRails(doubleSidedRails), UseCutoutSubset(useCutoutSubset),
          PaintedAtlasSlot(paintedAtlasSlot), PostColour(postColour), UnpaintedColour(unpaintedColour)
    {
    }

    // Bit 4 tells painted from unpainted, which keeps palette index 0 usable as a real colour.
    // Data 0x75 has bit 4 set and 3 in bits 5-8, so it yields colour 3; its low bits, 5, are the
    // connections.
    std::optional<int> ConnectingPostBlockBase::GetColour(int data)
    {
        if ((data & 0x10) == 0)
            return std::nullopt;
        return (data >> 5) & 15;
    }

    // Setting colour 3 on data 5 gives 5 | 0x10 | 0x60 = 0x75.
    int ConnectingPostBlockBase::SetColour(int data, std::optional<int> colour)
    {
        // Clears the painted flag and the index together, so removing paint leaves no stale index
        // behind and unpainted posts with the same other bits compare equal.
        data &= ~0x1F0;
        if (colour)
            data |= 0x10 | ((*colour & 15) << 5);
        return data;
    }

    bool ConnectingPostBlockBase::ShouldConnectTo(int neighbourValue) const
    {
        // Posts join posts and gates, whichever way a gate is turned.
        const BlockType* neighbour = BlockRegistry::Block(CellValue::Content(neighbourValue));
        // A dynamic_cast of a null pointer gives null, so a content without a block simply does
        // not join.
        return dynamic_cast<const ConnectingPostBlockBase*>(neighbour) != nullptr ||
               dynamic_cast<const HingedPanelBlockBase*>(neighbour) != nullptr;
    }

    // The array index i is itself the connection mask, which is why the lookups elsewhere need no
    // translation. Boxes and item meshes are appended to without being cleared first, so this must
    // run only once per block.
    void ConnectingPostBlockBase::Initialize()
    {
        const ModelMeshSource post = ModelBlockRecipe::GetMesh(ModelName, PostMeshName);
        const ModelMeshSource rail = ModelBlockRecipe::GetMesh(ModelName, RailMeshName);
        for (std::size_t i = 0; i < VariantMeshes.size(); ++i)
        {
            std::vector<Engine::BoundingBox>& boxes = VariantCollisionBoxes[i];
            BlockMesh postMesh;
            ModelBlockRecipe::AddPart(postMesh, post, ModelBlockRecipe::Upright(0));
            // Measured while the mesh holds the post alone, so the widening by 0.1 applies to the
            // post and not to the rails.
            Engine::BoundingBox b = postMesh.CalculateBoundingBox();
            boxes.emplace_back(Engine::Vector3(b.Min.X - 0.1f, b.Min.Y, b.Min.Z - 0.1f),
                               Engine::Vector3(b.Max.X + 0.1f, b.Max.Y, b.Max.Z + 0.1f));
            BlockMesh rails;
            for (std::size_t k = 0; k < 4; ++k)
            {
                // Shape 5 has bits 0 and 2 set, so it gets the +X and +Z rails and ends up with
                // three boxes, the post's included.
                if ((i & (std::size_t{1} << k)) == 0)
                    continue;
                // Each rail is built in a mesh of its own so that its bounding box covers that
                // rail only. The rail is turned about the origin first and then moved to the
                // cell's centre; the other order would swing it out of the cell.
                BlockMesh railMesh;
                AddRail(railMesh, rail,
                        Engine::Matrix::CreateRotationY(RailTurns[k]) * Engine::Matrix::CreateTranslation(0.5f, 0.0f, 0.5f),
                        DoubleSidedRails);
                rails.AppendBlockMesh(railMesh);
                boxes.push_back(railMesh.CalculateBoundingBox());
            }
            // The tint is baked into the post before the rails are merged in, which is what leaves
            // the rails white. It comes before both OnSlot calls, so the plain and painted shapes
            // share it.
            postMesh.ModulateColor(PostColour, -1);
            OnSlot(VariantMeshes[i], postMesh, rails, AtlasSlot);
            OnSlot(PaintedVariantMeshes[i], postMesh, rails, PaintedAtlasSlot);
            boxes.shrink_to_fit();
        }
        // The item: a post at each end of one rail span, centred on the origin.
        const Engine::Matrix left = Engine::Matrix::CreateTranslation(-0.5f, -0.5f, 0.0f);
        const Engine::Matrix right = Engine::Matrix::CreateTranslation(0.5f, -0.5f, 0.0f);
        ModelBlockRecipe::AddPart(ItemMesh, post, left);
        ModelBlockRecipe::AddPart(ItemMesh, post, right);
        AddRail(ItemMesh, rail, left, DoubleSidedRails);
        // Half a turn makes this rail run from the right post towards -X, to meet the one that
        // leaves the left post towards +X.
        AddRail(ItemMesh, rail, Engine::Matrix::CreateRotationY(Pi) * right, DoubleSidedRails);
        // Item meshes are drawn whole.
        ItemMesh.Sides.reset();
        // The copy has to be taken before the texture shift below; otherwise the painted item
        // would be shifted by both tiles.
        PaintedItemMesh.AppendBlockMesh(ItemMesh);
        ItemMesh.TransformTextureCoordinates(ModelBlockRecipe::AtlasTranslation(AtlasSlot), -1);
        PaintedItemMesh.TransformTextureCoordinates(ModelBlockRecipe::AtlasTranslation(PaintedAtlasSlot), -1);
        ItemMesh.Trim();
        PaintedItemMesh.Trim();
        BlockType::Initialize();
    }

    void ConnectingPostBlockBase::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value,
                                                      int x, int y, int z) const
    {
        const int data = CellValue::Data(value);
        // GetConnections masks to 0-15, so the shape is always a valid index into the 16-entry
        // arrays.
        const auto shape = static_cast<std::size_t>(GetConnections(data));
        TerrainGeometrySubset& subset = UseCutoutSubset ? *geometry.SubsetAlphaTest : *geometry.SubsetOpaque;
        if (std::optional<int> colour = GetColour(data))
            generator.GenerateMeshVertices(x, y, z, PaintedVariantMeshes[shape],
                                           PaletteSubsystem::WorldPaletteColourColourIndex(generator, colour),
                                           std::nullopt, subset);
        else
            generator.GenerateMeshVertices(x, y, z, VariantMeshes[shape], UnpaintedColour, std::nullopt, subset);
    }

    void ConnectingPostBlockBase::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color,
                                             float size, const Engine::Matrix& matrix,
                                             const BlockDrawContext* context) const
    {
        // An unpainted item is tinted by UnpaintedColour in place of a palette colour; the
        // caller's colour multiplies either one.
        if (std::optional<int> colour = GetColour(CellValue::Data(value)))
            BlockRegistry::DrawMeshAsItem(renderer, PaintedItemMesh,
                                          color * PaletteSubsystem::PaletteColourFromDrawContext(context, *colour), size,
                                          matrix, context);
        else
            BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color * UnpaintedColour, size, matrix, context);
    }

    std::span<const Engine::BoundingBox> ConnectingPostBlockBase::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        // The span views the vector filled in Initialize, so nothing is copied and the boxes must
        // not be changed afterwards.
        return VariantCollisionBoxes[static_cast<std::size_t>(GetConnections(CellValue::Data(value)))];
    }

    void ConnectingPostBlockBase::CollectDrops(TerrainSubsystem*, int oldValue, int, int,
                                               Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        showDebris = true;
        // Data 0x75 drops as 0x70: colour 3 stays and the connections go, so posts of one colour
        // drop the same item however they were joined.
        drops.Add(BlockDropEntry{CellValue::Make(BlockIndex, 0, SetConnections(CellValue::Data(oldValue), 0)), 1});
    }

    std::unique_ptr<ParticleSystemBase> ConnectingPostBlockBase::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                                       const Engine::Vector3& position,
                                                                                       int value, float strength) const
    {
        return ModelBlockRecipe::PaintableDebris(terrain, position, strength, DebrisSize,
                                                 GetColour(CellValue::Data(value)), PaintedAtlasSlot, AtlasSlot);
    }

    std::string ConnectingPostBlockBase::GetDisplayName(TerrainSubsystem* terrain, int value) const
    {
        return PaletteSubsystem::PaintedDisplayName(terrain, GetPaintColor(value), DisplayName);
    }

    std::string ConnectingPostBlockBase::GetCategory(int value) const
    {
        // Tests whether a colour is present, not its value, so palette index 0 still counts as
        // painted.
        return GetPaintColor(value) ? ModelBlockRecipe::PaintedCategory : Category;
    }

    std::vector<int> ConnectingPostBlockBase::EnumerateCatalogValues() const
    {
        return ModelBlockRecipe::PaintableCatalogue(BlockIndex, &SetColour);
    }

    std::optional<int> ConnectingPostBlockBase::GetPaintColor(int value) const
    {
        return GetColour(CellValue::Data(value));
    }

    int ConnectingPostBlockBase::Paint(TerrainSubsystem*, int value, std::optional<int> colour) const
    {
        // The low 14 bits hold content and light and the data starts at bit 14. Those low bits are
        // kept and the whole data field is rewritten from SetColour.
        return (value & 0x3FFF) | (SetColour(CellValue::Data(value), colour) << 14);
    }

    ConnectingPostABlock::ConnectingPostABlock()
        : ConnectingPostBlockBase("Models/WoodenFence", false, false, 69, Engine::Color::White, Engine::Color::White)
    {
    }

    // The grey of 192 is baked into the post part of all the terrain shapes, while the darker 80
    // is passed at drawing time and only for unpainted values.
    ConnectingPostBBlock::ConnectingPostBBlock()
        : ConnectingPostBlockBase("Models/IronRailing", true, true, 47, Engine::Color(192, 192, 192),
                                  Engine::Color(80, 80, 80))
    {
    }

    StoneWallPostBlockBase::StoneWallPostBlockBase(int paintedAtlasSlot)
        : ConnectingPostBlockBase("Models/StoneWall", false, false, paintedAtlasSlot, Engine::Color(212, 212, 212),
                                  Engine::Color::White)
    {
    }

    bool StoneWallPostBlockBase::ShouldConnectTo(int neighbourValue) const
    {
        const BlockType* neighbour = BlockRegistry::Block(CellValue::Content(neighbourValue));
        // The base rule is reached only for transparent neighbours; an opaque block joins at once,
        // whatever its type.
        return !neighbour->IsTransparent || ConnectingPostBlockBase::ShouldConnectTo(neighbourValue);
    }
} // namespace Game
