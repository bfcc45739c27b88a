#include "game/blocks/shapes/WallLadderBlock.h"

#include <algorithm>
#include <cstdint>

#include "game/blocks/BlockRegistry.h"
#include "game/shell/LightingTables.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    namespace
    {
        struct FrameCorner
        {
            float X, Y, Z;
            int TextureCorner;
        };

        struct FrameLayout
        {
            std::array<FrameCorner, 4> Corners;
            std::array<std::uint16_t, 12> Indices;
        };

        constexpr float Near = WallLadderBlock::Standoff, Far = 1.0f - WallLadderBlock::Standoff;

        // Per facing, the frame's quad standing off that side of the cell (offsets from the cell's
        // corner) and both windings of its two triangles, so that it shows from either side. The
        // top edge takes the top of the tile.
        constexpr std::array<FrameLayout, 4> Layouts{{
            {{{{0, 0, Far, 0}, {1, 0, Far, 1}, {1, 1, Far, 2}, {0, 1, Far, 3}}}, {0, 1, 2, 2, 1, 0, 2, 3, 0, 0, 3, 2}},
            {{{{Far, 0, 0, 0}, {Far, 1, 0, 3}, {Far, 1, 1, 2}, {Far, 0, 1, 1}}}, {0, 1, 2, 2, 1, 0, 2, 3, 0, 0, 3, 2}},
            {{{{0, 0, Near, 0}, {1, 0, Near, 1}, {1, 1, Near, 2}, {0, 1, Near, 3}}}, {0, 2, 1, 1, 2, 0, 2, 0, 3, 3, 0, 2}},
            {{{{Near, 0, 0, 0}, {Near, 1, 0, 3}, {Near, 1, 1, 2}, {Near, 0, 1, 1}}}, {0, 2, 1, 1, 2, 0, 2, 0, 3, 3, 0, 2}},
        }};
    } // namespace

    WallLadderBlock::WallLadderBlock(Engine::Color tint) : Tint(tint)
    {
        constexpr float t = 2.0f * Standoff;
        CollisionBoxesByFacing[0][0] = Engine::BoundingBox(Engine::Vector3(0, 0, 1 - t), Engine::Vector3(1, 1, 1));
        CollisionBoxesByFacing[1][0] = Engine::BoundingBox(Engine::Vector3(1 - t, 0, 0), Engine::Vector3(1, 1, 1));
        CollisionBoxesByFacing[2][0] = Engine::BoundingBox(Engine::Vector3(0, 0, 0), Engine::Vector3(1, 1, t));
        CollisionBoxesByFacing[3][0] = Engine::BoundingBox(Engine::Vector3(0, 0, 0), Engine::Vector3(t, 1, 1));
    }

    std::span<const Engine::BoundingBox> WallLadderBlock::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        return CollisionBoxesByFacing[static_cast<std::size_t>(GetFacing(CellValue::Data(value)))];
    }

    BlockPlacement WallLadderBlock::GetPlacement(TerrainSubsystem*, MinerComponent*, int,
                                                 const TerrainRaycastHit& hit) const
    {
        BlockPlacement placement;
        if (hit.CellFace.Face == 4 || hit.CellFace.Face == 5)
            return placement;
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
        TerrainGeometrySubset& subset = *geometry.SubsetAlphaTest;
        const int facing = GetFacing(CellValue::Data(value));
        const float brightness =
            LightingTables::FaceLightBrightness(16 * CellFace::OppositeFace(facing) + CellValue::Light(value));
        const Engine::Color color(Engine::Color::MultiplyRgb(Tint, brightness), 255);

        const FrameLayout& layout = Layouts[static_cast<std::size_t>(facing)];
        auto& vertices = *subset.Vertices;
        const int first = vertices.Count();
        // Doubling, so that a slice's many small appends stay linear.
        if (first + 4 > vertices.Capacity())
            vertices.Capacity(std::max({first + 4, 2 * vertices.Capacity(), 64}));
        vertices.Count(first + 4);
        const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
        for (int k = 0; k < 4; ++k)
        {
            const FrameCorner& c = layout.Corners[static_cast<std::size_t>(k)];
            TerrainMesher::SetupCornerVertex(fx + c.X, fy + c.Y, fz + c.Z, color, AtlasSlot, c.TextureCorner,
                                             vertices[first + k]);
        }
        auto& indices = *subset.Indices;
        for (std::uint16_t i : layout.Indices)
            indices.Add(static_cast<std::uint16_t>(first + i));
    }
} // namespace Game
