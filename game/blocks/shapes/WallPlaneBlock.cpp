/*
 * Handles a climbing plant that lies flat on one side of its cell, from placement to mesh, item
 * and debris. Placement stores the covered side in the data bits, from which the aim slab and the
 * quad are both chosen. World mesh, item and debris take their tint from the same climate map,
 * looked up by cell or by draw context. The mesh also bakes the cell's light into the colour, as
 * the quad is written directly and not through the mesher.
 */
#include "game/blocks/shapes/WallPlaneBlock.h"

#include <cmath>
#include <cstdint>

#include "engine/math/MathHelpers.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockTintMap.h"
#include "game/blocks/shapes/WallQuad.h"
#include "game/shell/LightingTables.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    WallPlaneBlock::WallPlaneBlock() : CollisionBoxesByFacing(WallQuad::SideSlabs(0.0625f)) {}

    // The answer comes from a hash of the position alone, so it can be asked again at any time
    // without being stored. The unsigned casts let negative coordinates wrap in a defined way
    // before hashing.
    bool WallPlaneBlock::IsSelectedCell(int x, int y, int z)
    {
        std::uint32_t key = static_cast<std::uint32_t>(x) + 451u * static_cast<std::uint32_t>(y) +
                            77437u * static_cast<std::uint32_t>(z);
        return Engine::MathHelpers::Hash(key) % 5u == 0u;
    }

    std::span<const Engine::BoundingBox> WallPlaneBlock::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        // GetFacing keeps only two bits, so the index stays within the four slabs whatever the
        // other data bits hold. The span points into this block's own array and must not outlive
        // it.
        return CollisionBoxesByFacing[static_cast<std::size_t>(GetFacing(CellValue::Data(value)))];
    }

    std::unique_ptr<ParticleSystemBase> WallPlaneBlock::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                              const Engine::Vector3& position, int,
                                                                              float strength) const
    {
        // The tint belongs to the cell holding the position. Floor is needed for negative
        // coordinates, where a cast alone would round towards zero and pick the next cell.
        const Engine::Color color = BlockTintMap::TintMap8.LookupAtCell(
            terrain ? terrain->Terrain() : nullptr, static_cast<int>(std::floor(position.X)),
            static_cast<int>(std::floor(position.Y)), static_cast<int>(std::floor(position.Z)));
        return std::make_unique<BlockDebrisParticleSystem>(terrain, position, strength, DebrisSize, color, AtlasSlot);
    }

    BlockPlacement WallPlaneBlock::GetPlacement(TerrainSubsystem*, MinerComponent*, int,
                                                const TerrainRaycastHit& hit) const
    {
        BlockPlacement placement;
        // A plant cannot hang from a floor or ceiling, so these two faces return the placement
        // with no value set.
        if (hit.CellFace.Face == 4 || hit.CellFace.Face == 5)
            return placement;
        // The new cell touches the clicked block with the opposite face: clicking face 1 stores
        // side 3.
        placement.Value = CellValue::Make(Index, 0, CellFace::OppositeFace(hit.CellFace.Face) & 3);
        placement.CellFace = hit.CellFace;
        return placement;
    }

    void WallPlaneBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                    const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawFlatBlock(renderer, value, size, matrix, nullptr,
                                     color * BlockTintMap::TintMap8.LookupForDrawContext(context), false, context);
    }

    void WallPlaneBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                             int y, int z) const
    {
        const int facing = GetFacing(CellValue::Data(value));
        const int light = CellValue::Light(value);
        // The plant is lit as the face looking away from its wall, at this cell's own light level.
        // Each face has 16 entries in the table, so side 3 at light 10 reads 16 * 1 + 10 = 26.
        const float brightness =
            LightingTables::FaceLightBrightness(16 * CellFace::OppositeFace(facing) + light);
        const Engine::Color color(
            Engine::Color::MultiplyRgb(BlockTintMap::TintMap8.Lookup(*generator.Terrain(), x, y, z), brightness), 255);

        // Offset 0 puts the quad exactly on the side plane of the cell.
        WallQuad::Emit(geometry, facing, 0.0f, color, AtlasSlot, x, y, z);
    }
} // namespace Game
