/*
 * Turns cube, sprite-item and invisible cells into draw calls, terrain faces and drops. Terrain
 * geometry goes out through the mesher, which gets the block itself, so a subclass changes its
 * look by overriding the atlas slot and its render pass by choosing another subset list. Items are
 * drawn by BlockRegistry helpers instead. The invisible classes override both paths with empty
 * bodies, and the sprite items bring back just the item half.
 */
#include "game/blocks/cubes/CubeBlock.h"

#include <algorithm>
#include <cstdint>

#include "game/blocks/BlockRegistry.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/view/PaletteSubsystem.h"

namespace Game
{
    void CubeBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                               const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawCubeBlock(renderer, value, Engine::Vector3(size), matrix, color, color, context);
    }

    void CubeBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                        int z) const
    {
        generator.GenerateCubeVertices(*this, value, x, y, z, Engine::Color::White, geometry.OpaqueSubsetsByFace);
    }

    // Differs from the base in the target list alone: opaque subsets would draw the holes of the
    // texture as solid pixels.
    void CutoutCubeBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                              int y, int z) const
    {
        generator.GenerateCubeVertices(*this, value, x, y, z, Engine::Color::White, geometry.AlphaTestSubsetsByFace);
    }

    int BottomSlotCutoutCubeBlock::GetAtlasSlotOfFace(int face, int) const
    {
        return face == 5 ? 4 : AtlasSlot;
    }

    // Replaces the ordinary drops at random, after the tool check, so a tool that is too weak
    // yields neither the block's own items nor flints.
    void AlternateDropCubeBlock::CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                                              Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        // Set before the early return, so a cell dug with too weak a tool still asks for debris.
        showDebris = true;
        if (toolLevel < RequiredToolLevel)
            return;
        if (Random.Float() < 0.33f)
        {
            // The qualified name calls the base version directly; an unqualified call would come
            // back to this override.
            BlockType::CollectDrops(terrain, oldValue, newValue, toolLevel, drops, showDebris);
            return;
        }
        int n = Random.Int(1, 3);
        // Each flint is an entry of its own with a count of 1: n = 3 adds three entries, not one
        // entry of three.
        for (int i = 0; i < n; ++i)
            drops.Add(BlockDropEntry{CellValue::Make(Contents::Flint, 0, 0), 1});
    }

    void InvisibleBlock::DrawAsItem(Engine::BatchRenderer3D&, int, Engine::Color, float, const Engine::Matrix&,
                                    const BlockDrawContext*) const
    {
    }

    void InvisibleBlock::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry&, int, int, int, int) const {}

    void FlatSpriteItemBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                         const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawFlatBlock(renderer, value, size, matrix, nullptr, color, false, context);
    }

    void PaletteSpriteItemBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color,
                                            float size, const Engine::Matrix& matrix,
                                            const BlockDrawContext* context) const
    {
        // The whole data names the colour: a value whose data passes the palette is refused.
        const int index = static_cast<int>(static_cast<std::uint32_t>(value) >> CellValue::DataShift);
        // The palette colour multiplies the colour passed in, so a shade the caller has already
        // applied is kept.
        BlockRegistry::DrawFlatBlock(renderer, value, size, matrix, nullptr,
                                     color * PaletteSubsystem::PaletteColourFromDrawContext(context, index), false,
                                     context);
    }

    void OffsetMarkerBlock::DrawAsItem(Engine::BatchRenderer3D&, int, Engine::Color, float, const Engine::Matrix&,
                                       const BlockDrawContext*) const
    {
    }

    void OffsetMarkerBlock::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry&, int, int, int, int) const {}

    // Takes the whole cell value, whereas MakeData returns bare data that must still be packed
    // into a value. Data 123 reads as 123 - 128 = -5.
    int OffsetMarkerBlock::GetOffset(int value)
    {
        // The unsigned cast makes the shift fill with zeros; a value with its top bit set would
        // otherwise give negative data.
        return static_cast<int>(static_cast<std::uint32_t>(value) >> CellValue::DataShift) - 128;
    }

    int OffsetMarkerBlock::MakeData(int offset)
    {
        // The bias keeps the stored number from going negative: -5 becomes 123, and 200 is first
        // clamped to 128 and stored as 256.
        return std::clamp(offset, -128, 128) + 128;
    }
} // namespace Game
