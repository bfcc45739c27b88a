/*
 * Runs a half-height block whose whole state, upper or lower half plus optional paint, is packed
 * into the cell's data bits. Initialize must run first: it fills the mesh and box arrays that
 * drawing and collision queries later index with bit 0 of the data. Placement either picks a half
 * for a new cell or merges two halves into the full block, and CollectDrops recognises that merge
 * by the new content so that it yields no drop. Colour passes through GetColour and SetColour
 * throughout, so those two define the bit layout for the rest.
 */
#include "game/blocks/models/HalfBlockBase.h"

#include "engine/core/Exceptions.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/subsystems/particles/ParticleSystemBase.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/view/PaletteSubsystem.h"

namespace Game
{
    // The full block content is only stored here; its range is checked when a merge needs it, in
    // GetPlacement.
    HalfBlockBase::HalfBlockBase(int paintedAtlasSlot, int fullBlockContent)
        : paintedAtlasSlot(paintedAtlasSlot), fullBlockContent(fullBlockContent)
    {
        // A slab's top takes drop shadows fully.
        AreaEffectStrength = 1.0f;
    }

    std::optional<int> HalfBlockBase::GetColour(int data)
    {
        // Bit 1 tells unpainted from colour index 0, which would otherwise look the same.
        if ((data & 2) == 0)
            return std::nullopt;
        return (data >> 2) & 15;
    }

    // Bit 0 survives, so repainting never moves a half. An upper half (1) given colour 5 becomes 1
    // | 2 | 20 = 23, and GetColour(23) reads back 5.
    int HalfBlockBase::SetColour(int data, std::optional<int> colour)
    {
        // The mask clears the flag and the index together, so stripping the paint from 23 leaves
        // 1, equal to a half that was never painted.
        if (!colour)
            return data & ~0x3E;
        return (data & ~0x3E) | 2 | ((*colour & 15) << 2);
    }

    void HalfBlockBase::Initialize()
    {
        ModelMeshSource slab = ModelBlockRecipe::GetMesh(ModelName, MeshName);
        for (int i = 0; i < 2; ++i)
        {
            Engine::Matrix placement = ModelBlockRecipe::Raised(i == 0 ? 0.0f : 0.5f);
            // Holds the placed slab before any atlas slot is applied, so both the plain and the
            // painted mesh can be derived from the same geometry.
            BlockMesh scratch;
            ModelBlockRecipe::AddPart(scratch, slab, placement);
            ModelBlockRecipe::OnSlot(scratch, AtlasSlot, HalfMeshes[static_cast<std::size_t>(i)]);
            ModelBlockRecipe::OnSlot(scratch, paintedAtlasSlot, PaintedHalfMeshes[static_cast<std::size_t>(i)]);
        }
        ModelBlockRecipe::AddPart(ItemMesh, slab, ModelBlockRecipe::Item());
        ItemMesh.TransformTextureCoordinates(ModelBlockRecipe::AtlasTranslation(AtlasSlot), -1);
        ModelBlockRecipe::AddPart(PaintedItemMesh, slab, ModelBlockRecipe::Item());
        PaintedItemMesh.TransformTextureCoordinates(ModelBlockRecipe::AtlasTranslation(paintedAtlasSlot), -1);
        // Item meshes are never culled.
        ItemMesh.Sides.reset();
        PaintedItemMesh.Sides.reset();
        HalfBoxes[0][0] = Engine::BoundingBox(Engine::Vector3(0.0f), Engine::Vector3(1.0f, 0.5f, 1.0f));
        HalfBoxes[1][0] = Engine::BoundingBox(Engine::Vector3(0.0f, 0.5f, 0.0f), Engine::Vector3(1.0f));
        BlockType::Initialize();
    }

    // Face 4 is the top and face 5 the bottom. An upper half fills its cell's top side and a lower
    // half the bottom; the open side and the four half-covered walls must let the neighbour's face
    // be drawn.
    bool HalfBlockBase::SeeThroughFace(TerrainMesher*, int face, int value) const
    {
        // Only the full side of a half hides its neighbour's face.
        return face != (GetIsUpper(CellValue::Data(value)) ? 4 : 5);
    }

    void HalfBlockBase::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                            int y, int z) const
    {
        int data = CellValue::Data(value);
        // Masking to bit 0 keeps the index at 0 or 1 whatever the paint bits hold.
        auto half = static_cast<std::size_t>(data & 1);
        if (std::optional<int> colour = GetColour(data))
            generator.GenerateShadedMeshVertices(x, y, z, PaintedHalfMeshes[half],
                                                 PaletteSubsystem::WorldPaletteColourColourIndex(generator, colour),
                                                 std::nullopt, nullptr, *geometry.SubsetOpaque);
        else
            generator.GenerateShadedMeshVertices(x, y, z, HalfMeshes[half], Engine::Color::White, std::nullopt, nullptr,
                                                 *geometry.SubsetOpaque);
    }

    BlockPlacement HalfBlockBase::GetPlacement(TerrainSubsystem* terrain, MinerComponent*, int value,
                                               const TerrainRaycastHit& hit) const
    {
        int data = CellValue::Data(value);
        int hitData = CellValue::Data(hit.Value);
        int face = hit.CellFace.Face;
        bool sameContent = CellValue::Content(hit.Value) == CellValue::Content(value);
        // Merging needs a hit on the open side: the underside of an upper half or the top of a
        // lower one. A hit on another side places a separate half.
        if (sameContent && ((GetIsUpper(hitData) && face == 5) || (!GetIsUpper(hitData) && face == 4)))
        {
            // The second half fills the cell: the full block replaces the hit half, in the placed
            // half's paint when the full block takes paint.
            if (fullBlockContent < 0 || static_cast<std::size_t>(fullBlockContent) >= BlockRegistry::GetBlocks().size())
                throw Engine::IndexOutOfRangeException("The full block of a half lies outside the block table.");
            int merged = CellValue::Make(fullBlockContent, 0, 0);
            const BlockType* full = BlockRegistry::GetBlocks()[static_cast<std::size_t>(fullBlockContent)];
            // A full block that takes no paint stays as made above, and the colour is lost.
            if (const auto* paintable = dynamic_cast<const PaintableBlockInterface*>(full))
                merged = paintable->Paint(terrain, merged, GetColour(data));
            BlockPlacement placement;
            placement.Value = merged;
            placement.CellFace = hit.CellFace;
            Engine::Point3 step = CellFace::FaceToPoint3(face);
            // Placement targets the cell one step out from the returned face, so stepping back
            // first makes it land on the hit half. For a lower half at height 10 hit on top, the
            // face moves to 9 and the target is 10 again.
            placement.CellFace.X -= step.X;
            placement.CellFace.Y -= step.Y;
            placement.CellFace.Z -= step.Z;
            return placement;
        }
        bool upper;
        // On a floor the new half rests low, under a ceiling it hangs high. On a wall the height
        // of the hit decides: 10.7 in cell 10 gives 0.7 and an upper half, while exactly 0.5 gives
        // a lower one.
        if (face == 4 || face == 5)
            upper = face == 5;
        else
            upper = hit.HitPoint().Y - static_cast<float>(hit.CellFace.Y) > 0.5f;
        BlockPlacement placement;
        // The held value's paint is kept and only its half bit is replaced.
        placement.Value = CellValue::Make(BlockIndex, 0, SetIsUpper(data, upper));
        placement.CellFace = hit.CellFace;
        return placement;
    }

    std::span<const Engine::BoundingBox> HalfBlockBase::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        // The span views this block's own array, so it is valid only while the block exists.
        return HalfBoxes[static_cast<std::size_t>(CellValue::Data(value) & 1)];
    }

    void HalfBlockBase::CollectDrops(TerrainSubsystem*, int oldValue, int newValue, int,
                                     Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        if (CellValue::Content(newValue) == fullBlockContent)
        {
            // Merged into the full block: nothing was taken away.
            showDebris = false;
            return;
        }
        showDebris = true;
        // Starting from data 0 drops the half bit but keeps the paint, so upper and lower halves
        // yield the same item: 23 and 22 both drop as 22.
        drops.Add(BlockDropEntry{CellValue::Make(BlockIndex, 0, SetColour(0, GetColour(CellValue::Data(oldValue)))), 1});
    }

    std::unique_ptr<ParticleSystemBase> HalfBlockBase::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const
    {
        return ModelBlockRecipe::PaintableDebris(terrain, position, strength, DebrisSize, GetColour(CellValue::Data(value)),
                                                 paintedAtlasSlot, GetAtlasSlotOfFace(0, value));
    }

    void HalfBlockBase::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                         const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        ModelBlockRecipe::DrawPaintable(renderer, ItemMesh, PaintedItemMesh, GetColour(CellValue::Data(value)), color,
                                        size, matrix, context);
    }

    std::string HalfBlockBase::GetDisplayName(TerrainSubsystem* terrain, int value) const
    {
        // GetPaintColor is virtual, so a subclass that reports no paint gets the unpainted name
        // here, and its plain category below, whatever its data bits hold.
        return PaletteSubsystem::PaintedDisplayName(terrain, GetPaintColor(value), DisplayName);
    }

    std::string HalfBlockBase::GetCategory(int value) const
    {
        return GetPaintColor(value) ? ModelBlockRecipe::PaintedCategory : Category;
    }

    std::vector<int> HalfBlockBase::EnumerateCatalogValues() const
    {
        return ModelBlockRecipe::PaintableCatalogue(BlockIndex, &SetColour);
    }

    std::optional<int> HalfBlockBase::GetPaintColor(int value) const
    {
        return GetColour(CellValue::Data(value));
    }

    int HalfBlockBase::Paint(TerrainSubsystem*, int value, std::optional<int> colour) const
    {
        // The half bit is kept, and an empty colour strips the paint.
        return CellValue::Make(BlockIndex, 0, SetColour(CellValue::Data(value), colour));
    }

    std::optional<int> UnpaintableHalfBlock::GetPaintColor(int) const
    {
        return std::nullopt;
    }

    // Handing the value back unchanged makes painting a no-op.
    int UnpaintableHalfBlock::Paint(TerrainSubsystem*, int value, std::optional<int>) const
    {
        return value;
    }

    // Replaces the inherited catalogue, which is built with SetColour, by the single plain lower
    // half.
    std::vector<int> UnpaintableHalfBlock::EnumerateCatalogValues() const
    {
        return {CellValue::Make(BlockIndex, 0, 0)};
    }
} // namespace Game
