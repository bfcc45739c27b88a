#include "game/blocks/shapes/WallPlaneBlock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/MathHelpers.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockTintMap.h"
#include "game/shell/LightingTables.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        struct PlaneCorner
        {
            float X, Y, Z;
            int TextureCorner;
        };

        struct PlaneLayout
        {
            std::array<PlaneCorner, 4> Corners;
            std::array<std::uint16_t, 12> Indices;
        };

        // Per facing, the quad on that side of the cell (offsets from the cell's corner) and both
        // windings of its two triangles. The top edge takes the top of the tile.
        constexpr std::array<PlaneLayout, 4> Layouts{{
            {{{{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 1, 2}, {0, 1, 1, 3}}}, {0, 1, 2, 2, 1, 0, 2, 3, 0, 0, 3, 2}},
            {{{{1, 0, 0, 0}, {1, 1, 0, 3}, {1, 1, 1, 2}, {1, 0, 1, 1}}}, {0, 1, 2, 2, 1, 0, 2, 3, 0, 0, 3, 2}},
            {{{{0, 0, 0, 0}, {1, 0, 0, 1}, {1, 1, 0, 2}, {0, 1, 0, 3}}}, {0, 2, 1, 1, 2, 0, 2, 0, 3, 3, 0, 2}},
            {{{{0, 0, 0, 0}, {0, 1, 0, 3}, {0, 1, 1, 2}, {0, 0, 1, 1}}}, {0, 2, 1, 1, 2, 0, 2, 0, 3, 3, 0, 2}},
        }};
    } // namespace

    WallPlaneBlock::WallPlaneBlock()
    {
        constexpr float t = 0.0625f;
        CollisionBoxesByFacing[0][0] = Engine::BoundingBox(Engine::Vector3(0, 0, 1 - t), Engine::Vector3(1, 1, 1));
        CollisionBoxesByFacing[1][0] = Engine::BoundingBox(Engine::Vector3(1 - t, 0, 0), Engine::Vector3(1, 1, 1));
        CollisionBoxesByFacing[2][0] = Engine::BoundingBox(Engine::Vector3(0, 0, 0), Engine::Vector3(1, 1, t));
        CollisionBoxesByFacing[3][0] = Engine::BoundingBox(Engine::Vector3(0, 0, 0), Engine::Vector3(t, 1, 1));
    }

    bool WallPlaneBlock::IsSelectedCell(int x, int y, int z)
    {
        std::uint32_t key = static_cast<std::uint32_t>(x) + 451u * static_cast<std::uint32_t>(y) +
                            77437u * static_cast<std::uint32_t>(z);
        return Engine::MathHelpers::Hash(key) % 5u == 0u;
    }

    std::span<const Engine::BoundingBox> WallPlaneBlock::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        return CollisionBoxesByFacing[static_cast<std::size_t>(GetFacing(CellValue::Data(value)))];
    }

    std::unique_ptr<ParticleSystemBase> WallPlaneBlock::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                              const Engine::Vector3& position, int,
                                                                              float strength) const
    {
        const Engine::Color color = BlockTintMap::TintMap8.LookupAtCell(
            terrain ? terrain->Terrain() : nullptr, static_cast<int>(std::floor(position.X)),
            static_cast<int>(std::floor(position.Y)), static_cast<int>(std::floor(position.Z)));
        return std::make_unique<BlockDebrisParticleSystem>(terrain, position, strength, DebrisSize, color, AtlasSlot);
    }

    BlockPlacement WallPlaneBlock::GetPlacement(TerrainSubsystem*, MinerComponent*, int,
                                                const TerrainRaycastHit& hit) const
    {
        BlockPlacement placement;
        if (hit.CellFace.Face == 4 || hit.CellFace.Face == 5)
            return placement;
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
        TerrainGeometrySubset& subset = *geometry.SubsetAlphaTest;
        const int facing = GetFacing(CellValue::Data(value));
        const int light = CellValue::Light(value);
        const float brightness =
            LightingTables::FaceLightBrightness(16 * CellFace::OppositeFace(facing) + light);
        const Engine::Color color(
            Engine::Color::MultiplyRgb(BlockTintMap::TintMap8.Lookup(*generator.Terrain(), x, y, z), brightness), 255);

        const PlaneLayout& layout = Layouts[static_cast<std::size_t>(facing)];
        auto& vertices = *subset.Vertices;
        const int first = vertices.Count();
        // Doubling, so that a slice's many small appends stay linear.
        if (first + 4 > vertices.Capacity())
            vertices.Capacity(std::max({first + 4, 2 * vertices.Capacity(), 64}));
        vertices.Count(first + 4);
        const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
        for (int k = 0; k < 4; ++k)
        {
            const PlaneCorner& c = layout.Corners[static_cast<std::size_t>(k)];
            TerrainMesher::SetupCornerVertex(fx + c.X, fy + c.Y, fz + c.Z, color, AtlasSlot, c.TextureCorner,
                                             vertices[first + k]);
        }
        auto& indices = *subset.Indices;
        for (std::uint16_t i : layout.Indices)
            indices.Add(static_cast<std::uint16_t>(first + i));
    }
} // namespace Game
