/*
 * Draws and describes tilled soil from two independent parts of its data. The moist flag acts
 * through a colour multiplier, the fertiliser level through the top tile, and the display name
 * combines both. In the terrain the cube is lowered to Height, and its collision box uses the same
 * constant, so bodies rest on the surface that is drawn.
 */
#include "game/blocks/cubes/LowTopCubeBlock.h"

#include <algorithm>

#include "game/blocks/BlockRegistry.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    const std::array<Engine::BoundingBox, 1> LowTopCubeBlock::boxes{
        Engine::BoundingBox(0.0f, 0.0f, 0.0f, 1.0f, Height, 1.0f)};

    int LowTopCubeBlock::SetLevel(int data, int level)
    {
        // Mask 6 covers bits 1 and 2, so the moist flag survives: data 1 with level 3 gives 1 | 6
        // = 7. Without the clamp, level 4 would spill into bit 3.
        return (data & ~6) | (std::clamp(level, 0, 3) << 1);
    }

    std::span<const Engine::BoundingBox> LowTopCubeBlock::GetCollisionBoxes(TerrainSubsystem*, int) const
    {
        // The span points at a static array, so it stays valid after the call.
        return boxes;
    }

    void LowTopCubeBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                     const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        if (IsMoist(CellValue::Data(value)))
            color = color * MoistColor;
        // The base scales all three axes alike, so the item is a full-height cube, unlike the
        // cell.
        CubeBlock::DrawAsItem(renderer, value, color, size, matrix, context);
    }

    void LowTopCubeBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                              int y, int z) const
    {
        const Engine::Color c = IsMoist(CellValue::Data(value)) ? MoistColor : Engine::Color::White;
        // Four equal corner heights keep the top level.
        generator.GenerateCubeVerticesWithHeights(*this, value, x, y, z, Height, Height, Height, Height, c, c, c, c, c,
                                                  -1, geometry.OpaqueSubsetsByFace);
    }

    int LowTopCubeBlock::GetAtlasSlotOfFace(int face, int value) const
    {
        if (face != 4)
            return SideSlot;
        return GetLevel(CellValue::Data(value)) > 0 ? FertilisedTopSlot : TopSlot;
    }

    bool LowTopCubeBlock::SeeThroughFace(TerrainMesher*, int face, int) const
    {
        // The bottom alone fills its side of the cell; the others leave a gap at the top through
        // which a neighbour can be seen.
        return face != 5;
    }

    std::vector<int> LowTopCubeBlock::EnumerateCatalogValues() const
    {
        // Data 0, 1 and 7: dry, moist, and moist with the highest level.
        return {CellValue::Make(BlockIndex, 0, 0), CellValue::Make(BlockIndex, 0, 1),
                CellValue::Make(BlockIndex, 0, SetLevel(SetMoist(0, true), 3))};
    }

    std::string LowTopCubeBlock::GetDisplayName(TerrainSubsystem*, int value) const
    {
        const int data = CellValue::Data(value);
        const bool moist = IsMoist(data);
        if (GetLevel(data) > 0)
            return moist ? "Fertilised Wet Farmland" : "Fertilised Farmland";
        return moist ? "Wet Farmland" : "Farmland";
    }
} // namespace Game
