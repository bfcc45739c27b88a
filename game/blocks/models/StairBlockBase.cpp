/*
 * Implements stairs whose rotation, upside-down flag, shape and paint are all packed into the data
 * word. Initialize combines three model shapes with eight placements into plain and painted
 * meshes, and fills the collision boxes from a fixed table; terrain drawing and collision then
 * pick by the variant bits. Paint is read and written through GetColour and SetColour, which
 * drops, debris, item drawing and painting share. Names and categories go through the virtual
 * GetPaintColor instead, so a subclass that overrides it changes them too.
 */
#include "game/blocks/models/StairBlockBase.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/subsystems/particles/ParticleSystemBase.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/view/PaletteSubsystem.h"

namespace Game
{
    namespace
    {

        // Plain numbers for the table below, which Initialize turns into engine bounding boxes.
        struct BoxCorners
        {
            // The order matters, because the table fills these by position: the low corner first,
            // then the high one.
            float MinX, MinY, MinZ, MaxX, MaxY, MaxZ;
        };

        // The boxes of each variant (rotation + 4 upside down + 8 shape), in cell units.
        const std::array<std::vector<BoxCorners>, StairBlockBase::VariantCount> variantBoxes{{
            {{0, 0, 0, 1, 1, 0.5f}, {0, 0, 0.5f, 1, 0.5f, 1}},
            {{0, 0, 0, 0.5f, 1, 1}, {0.5f, 0, 0, 1, 0.5f, 1}},
            {{0, 0, 0, 1, 0.5f, 0.5f}, {0, 0, 0.5f, 1, 1, 1}},
            {{0, 0, 0, 0.5f, 0.5f, 1}, {0.5f, 0, 0, 1, 1, 1}},
            {{0, 0, 0, 1, 1, 0.5f}, {0, 0.5f, 0.5f, 1, 1, 1}},
            {{0, 0, 0, 0.5f, 1, 1}, {0.5f, 0.5f, 0, 1, 1, 1}},
            {{0, 0.5f, 0, 1, 1, 0.5f}, {0, 0, 0.5f, 1, 1, 1}},
            {{0, 0.5f, 0, 0.5f, 1, 1}, {0.5f, 0, 0, 1, 1, 1}},
            {{0, 0, 0, 1, 0.5f, 1}, {0.5f, 0.5f, 0, 1, 1, 0.5f}},
            {{0, 0, 0, 1, 0.5f, 1}, {0, 0.5f, 0, 0.5f, 1, 0.5f}},
            {{0, 0, 0, 1, 0.5f, 1}, {0, 0.5f, 0.5f, 0.5f, 1, 1}},
            {{0, 0, 0, 1, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1, 1, 1}},
            {{0, 0.5f, 0, 1, 1, 1}, {0.5f, 0, 0, 1, 0.5f, 0.5f}},
            {{0, 0.5f, 0, 1, 1, 1}, {0, 0, 0, 0.5f, 0.5f, 0.5f}},
            {{0, 0.5f, 0, 1, 1, 1}, {0, 0, 0.5f, 0.5f, 0.5f, 1}},
            {{0, 0.5f, 0, 1, 1, 1}, {0.5f, 0, 0.5f, 1, 0.5f, 1}},
            {{0, 0, 0, 1, 0.5f, 1}, {0, 0.5f, 0, 1, 1, 0.5f}, {0.5f, 0.5f, 0.5f, 1, 1, 1}},
            {{0, 0, 0, 1, 0.5f, 1}, {0, 0.5f, 0, 1, 1, 0.5f}, {0, 0.5f, 0.5f, 0.5f, 1, 1}},
            {{0, 0, 0, 1, 0.5f, 1}, {0, 0.5f, 0.5f, 1, 1, 1}, {0, 0.5f, 0, 0.5f, 1, 0.5f}},
            {{0, 0, 0, 1, 0.5f, 1}, {0, 0.5f, 0.5f, 1, 1, 1}, {0.5f, 0.5f, 0, 1, 1, 0.5f}},
            {{0, 0.5f, 0, 1, 1, 1}, {0, 0, 0, 1, 0.5f, 0.5f}, {0.5f, 0, 0.5f, 1, 0.5f, 1}},
            {{0, 0.5f, 0, 1, 1, 1}, {0, 0, 0, 1, 0.5f, 0.5f}, {0, 0, 0.5f, 0.5f, 0.5f, 1}},
            {{0, 0.5f, 0, 1, 1, 1}, {0, 0, 0.5f, 1, 0.5f, 1}, {0, 0, 0, 0.5f, 0.5f, 0.5f}},
            {{0, 0.5f, 0, 1, 1, 1}, {0, 0, 0.5f, 1, 0.5f, 1}, {0.5f, 0, 0, 1, 0.5f, 0.5f}},
        }};
    } // namespace

    // Only the painted slot is set here. Initialize bakes both this slot and AtlasSlot into the
    // meshes, so a later change to either would not reach them.
    StairBlockBase::StairBlockBase(int paintedAtlasSlot) : paintedAtlasSlot(paintedAtlasSlot)
    {
        // Both steps' tops take drop shadows fully.
        AreaEffectStrength = 1.0f;
    }

    // A separate flag marks paint because index 0 is a real colour. Data 0xE3 has bit 5 set and 3
    // in bits 6-9, so it gives colour 3; with bit 5 clear the index is ignored.
    std::optional<int> StairBlockBase::GetColour(int data)
    {
        if ((data & 0x20) == 0)
            return std::nullopt;
        return (data >> 6) & 15;
    }

    int StairBlockBase::SetColour(int data, std::optional<int> colour)
    {
        // The mask covers the flag and the index together, so removing paint leaves no old colour
        // behind and unpainted values compare equal.
        if (!colour)
            return data & ~0x3E0;
        // Painting data 5 with colour 3 gives 5 + 0x20 + 0xC0 = 0xE5. A colour above 15 keeps only
        // its low four bits.
        return (data & ~0x3E0) | 0x20 | ((*colour & 15) << 6);
    }

    Engine::Point3 StairBlockBase::GetBackDirection(int rotation)
    {
        // The mask wraps within the four side faces: rotation 3 gives face 1.
        return CellFace::FaceToPoint3((rotation + 2) & 3);
    }

    void StairBlockBase::Initialize()
    {
        std::array<ModelMeshSource, 3> shapes;
        for (std::size_t s = 0; s < shapes.size(); ++s)
            shapes[s] = ModelBlockRecipe::GetMesh(ModelName, MeshNames[s]);
        for (int i = 0; i < VariantCount; ++i)
        {
            // The loop index is read with the same bit layout as the variant. For example, 13 is
            // rotation 1, upside down, outer corner. Stopping at 24 keeps the shape below 3,
            // inside the shapes array.
            int rotation = i & 3;
            bool upsideDown = ((i >> 2) & 1) != 0;
            auto shape = static_cast<std::size_t>((i >> 3) & 3);
            Engine::Matrix placement =
                upsideDown ? ModelBlockRecipe::UpsideDown(rotation) : ModelBlockRecipe::Upright(rotation);
            // Each variant is assembled once here, then written out twice, once for each atlas
            // slot.
            BlockMesh scratch;
            ModelBlockRecipe::AddPart(scratch, shapes[shape], placement, upsideDown);
            // The top and bottom textures turn with the block; a mirrored stair's sides keep their
            // upright look.
            float angle = static_cast<float>(rotation) * QuarterTurn * (upsideDown ? 1.0f : -1.0f);
            // The masks select faces by bit: 0x10 is face 4 (top), 0x20 is face 5 (bottom) and -1
            // is every face. Top and bottom are seen from opposite sides, so their angles have
            // opposite signs. These steps work on a single tile and so come before the mesh is put
            // on a slot.
            scratch.TransformTextureCoordinates(ModelBlockRecipe::TileTurn(angle), 0x10);
            scratch.TransformTextureCoordinates(ModelBlockRecipe::TileTurn(-angle), 0x20);
            if (upsideDown)
                scratch.TransformTextureCoordinates(ModelBlockRecipe::TileMirrorV(), -1);
            auto index = static_cast<std::size_t>(i);
            ModelBlockRecipe::OnSlot(scratch, paintedAtlasSlot, PaintedStairMeshes[index]);
            ModelBlockRecipe::OnSlot(scratch, AtlasSlot, StairMeshes[index]);
            // Clearing first keeps a repeated run from adding the same boxes twice.
            StairBoxes[index].clear();
            for (const BoxCorners& b : variantBoxes[index])
                StairBoxes[index].emplace_back(Engine::Vector3(b.MinX, b.MinY, b.MinZ),
                                               Engine::Vector3(b.MaxX, b.MaxY, b.MaxZ));
        }
        // Both item meshes use the straight shape, so a corner or upside-down value looks like a
        // plain upright stair in the hand.
        ModelBlockRecipe::AddPart(ItemMesh, shapes[0], ModelBlockRecipe::Item());
        ItemMesh.TransformTextureCoordinates(ModelBlockRecipe::AtlasTranslation(AtlasSlot), -1);
        ModelBlockRecipe::AddPart(PaintedItemMesh, shapes[0], ModelBlockRecipe::Item());
        PaintedItemMesh.TransformTextureCoordinates(ModelBlockRecipe::AtlasTranslation(paintedAtlasSlot), -1);
        ItemMesh.Sides.reset();
        PaintedItemMesh.Sides.reset();
        BlockType::Initialize();
    }

    // Answers true where the stair leaves part of that cell side open. An upright stair fills the
    // bottom and an upside-down one fills the top; the sides depend on shape and rotation alone.
    bool StairBlockBase::SeeThroughFace(TerrainMesher*, int face, int value) const
    {
        int data = CellValue::Data(value);
        bool upsideDown = GetIsUpsideDown(data);
        if (face == 4)
            return !upsideDown;
        if (face == 5)
            return upsideDown;
        int rotation = GetRotation(data);
        int back = (rotation + 2) & 3;
        switch (GetShape(data))
        {
        // A straight stair fills only its back side, and an outer corner fills none.
        case 0: return face != back;
        case 1: return true;
        // An inner corner fills two adjoining sides. With rotation 3 these are face 1, its back,
        // and face 0, since (3 + 1) & 3 = 0.
        default: return face != back && face != ((rotation + 1) & 3);
        }
    }

    void StairBlockBase::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                             int y, int z) const
    {
        int data = CellValue::Data(value);
        int variant = GetVariant(data);
        // The variant bits can hold up to 31 but the arrays have 24 entries, so this check guards
        // the index.
        if (variant >= VariantCount)
            return;
        auto index = static_cast<std::size_t>(variant);
        // This tests whether a colour is present, not its number, so colour 0 still takes the
        // painted mesh.
        if (std::optional<int> colour = GetColour(data))
            generator.GenerateShadedMeshVertices(x, y, z, PaintedStairMeshes[index],
                                                 PaletteSubsystem::WorldPaletteColourColourIndex(generator, colour),
                                                 std::nullopt, nullptr, *geometry.SubsetOpaque);
        else
            generator.GenerateShadedMeshVertices(x, y, z, StairMeshes[index], Engine::Color::White, std::nullopt,
                                                 nullptr, *geometry.SubsetOpaque);
    }

    BlockPlacement StairBlockBase::GetPlacement(TerrainSubsystem*, MinerComponent* miner, int value,
                                                const TerrainRaycastHit& hit) const
    {
        // The low side of the step faces the player; aimed at an underside, the stair hangs upside
        // down.
        int rotation = ModelBlockRecipe::HorizontalFacing(miner);
        int data = CellValue::Data(value);
        // Shape and paint bits are kept. With data 0xE0 and rotation 2, aiming at an underside
        // gives 0xE6 and any other face gives 0xE2; the second mask also clears an old upside-down
        // bit.
        int newData = hit.CellFace.Face == 5 ? (data & ~3) | rotation | 4 : (data & ~7) | rotation;
        BlockPlacement placement;
        placement.Value = CellValue::Make(BlockIndex, 0, newData);
        placement.CellFace = hit.CellFace;
        return placement;
    }

    std::span<const Engine::BoundingBox> StairBlockBase::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        int variant = GetVariant(CellValue::Data(value));
        if (variant >= VariantCount)
            return DefaultCollisionBoxes();
        // The result is a view into StairBoxes, so it stays valid only while that vector is
        // unchanged.
        return StairBoxes[static_cast<std::size_t>(variant)];
    }

    void StairBlockBase::CollectDrops(TerrainSubsystem*, int oldValue, int, int,
                                      Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        showDebris = true;
        // Starting from data 0 keeps the paint and drops rotation, flip and shape: 0xF5, an
        // upside-down inner corner in colour 3, drops as 0xE0. Stairs of one colour therefore drop
        // equal values however they stood.
        drops.Add(BlockDropEntry{CellValue::Make(BlockIndex, 0, SetColour(0, GetColour(CellValue::Data(oldValue)))), 1});
    }

    std::unique_ptr<ParticleSystemBase> StairBlockBase::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const
    {
        return ModelBlockRecipe::PaintableDebris(terrain, position, strength, DebrisSize, GetColour(CellValue::Data(value)),
                                                 paintedAtlasSlot, AtlasSlot);
    }

    void StairBlockBase::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                         const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        ModelBlockRecipe::DrawPaintable(renderer, ItemMesh, PaintedItemMesh, GetColour(CellValue::Data(value)), color,
                                        size, matrix, context);
    }

    std::string StairBlockBase::GetDisplayName(TerrainSubsystem* terrain, int value) const
    {
        return PaletteSubsystem::PaintedDisplayName(terrain, GetPaintColor(value), DisplayName);
    }

    std::string StairBlockBase::GetCategory(int value) const
    {
        return GetPaintColor(value) ? ModelBlockRecipe::PaintedCategory : Category;
    }

    std::vector<int> StairBlockBase::EnumerateCatalogValues() const
    {
        // SetColour is handed over so that the helper can write colours in this class's bit
        // layout.
        return ModelBlockRecipe::PaintableCatalogue(BlockIndex, &SetColour);
    }

    std::optional<int> StairBlockBase::GetPaintColor(int value) const
    {
        return GetColour(CellValue::Data(value));
    }

    int StairBlockBase::Paint(TerrainSubsystem*, int value, std::optional<int> colour) const
    {
        // Rotation, flip and shape survive, and an empty colour strips the paint.
        return CellValue::Make(BlockIndex, 0, SetColour(CellValue::Data(value), colour));
    }

    // Through this override the inherited display name and category also treat the stair as
    // unpainted.
    std::optional<int> UnpaintableStairBlock::GetPaintColor(int) const
    {
        return std::nullopt;
    }

    int UnpaintableStairBlock::Paint(TerrainSubsystem*, int value, std::optional<int>) const
    {
        // The value comes back untouched, so painting has no effect.
        return value;
    }

    std::vector<int> UnpaintableStairBlock::EnumerateCatalogValues() const
    {
        // A single unpainted entry, with data 0, replaces the inherited paintable list.
        return {CellValue::Make(BlockIndex, 0, SetColour(0, std::nullopt))};
    }
} // namespace Game
