/*
 * Places, aims at and draws a ladder on one side of its cell, for every kind of wall ladder.
 * Placement stores the wall's side in the data bits, and the aim slab and the mesh both read it
 * back, so they stay on the same wall.
 */
#include "game/blocks/shapes/WallLadderBlock.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/shapes/WallQuad.h"
#include "game/shell/LightingTables.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    // The slab that takes the aim reaches from the wall past the frame.
    WallLadderBlock::WallLadderBlock(Engine::Color tint)
        : Tint(tint), CollisionBoxesByFacing(WallQuad::SideSlabs(2.0f * Standoff))
    {
    }

    std::span<const Engine::BoundingBox> WallLadderBlock::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        return CollisionBoxesByFacing[static_cast<std::size_t>(GetFacing(CellValue::Data(value)))];
    }

    BlockPlacement WallLadderBlock::GetPlacement(TerrainSubsystem*, MinerComponent*, int,
                                                 const TerrainRaycastHit& hit) const
    {
        BlockPlacement placement;
        // Top and bottom faces give back the placement untouched, with no ladder value set.
        if (hit.CellFace.Face == 4 || hit.CellFace.Face == 5)
            return placement;
        // The clicked face looks out of the wall, so the wall lies on the opposite side of the new
        // cell: clicking face 0 stores facing 2. BlockIndex is used because several ladder classes
        // share this method.
        placement.Value = CellValue::Make(BlockIndex, 0, SetFacing(0, CellFace::OppositeFace(hit.CellFace.Face)));
        placement.CellFace = hit.CellFace;
        return placement;
    }

    void WallLadderBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                     const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawFlatBlock(renderer, value, size, matrix, nullptr, color * Tint, false, context);
    }

    void WallLadderBlock::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry& geometry, int value, int x, int y,
                                              int z) const
    {
        const int facing = GetFacing(CellValue::Data(value));
        // The table holds 16 light levels per face, and the visible face looks away from the wall.
        // Facing 2 at light 15 reads entry 16 * 0 + 15 = 15.
        const float brightness =
            LightingTables::FaceLightBrightness(16 * CellFace::OppositeFace(facing) + CellValue::Light(value));
        // Brightness dims only red, green and blue; alpha is set to 255.
        const Engine::Color color(Engine::Color::MultiplyRgb(Tint, brightness), 255);

        WallQuad::Emit(geometry, facing, Standoff, color, AtlasSlot, x, y, z);
    }
} // namespace Game
