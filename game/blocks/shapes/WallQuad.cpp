#include "game/blocks/shapes/WallQuad.h"

#include <algorithm>
#include <cstdint>

#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game::WallQuad
{
    namespace
    {
        struct QuadCorner
        {
            float X, Y, Z;
            int TextureCorner;
        };

        // Per side, the corners of the quad (offsets from the cell's corner, with the coordinate
        // across the side left for the inset) and both windings of its two triangles.
        struct QuadLayout
        {
            std::array<QuadCorner, 4> Corners;
            std::array<std::uint16_t, 12> Indices;
        };

        constexpr std::array<QuadLayout, 4> Layouts{{
            {{{{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 1, 2}, {0, 1, 1, 3}}}, {0, 1, 2, 2, 1, 0, 2, 3, 0, 0, 3, 2}},
            {{{{1, 0, 0, 0}, {1, 1, 0, 3}, {1, 1, 1, 2}, {1, 0, 1, 1}}}, {0, 1, 2, 2, 1, 0, 2, 3, 0, 0, 3, 2}},
            {{{{0, 0, 0, 0}, {1, 0, 0, 1}, {1, 1, 0, 2}, {0, 1, 0, 3}}}, {0, 2, 1, 1, 2, 0, 2, 0, 3, 3, 0, 2}},
            {{{{0, 0, 0, 0}, {0, 1, 0, 3}, {0, 1, 1, 2}, {0, 0, 1, 1}}}, {0, 2, 1, 1, 2, 0, 2, 0, 3, 3, 0, 2}},
        }};
    } // namespace

    std::array<std::array<Engine::BoundingBox, 1>, 4> SideSlabs(float t)
    {
        return {{{Engine::BoundingBox(Engine::Vector3(0, 0, 1 - t), Engine::Vector3(1, 1, 1))},
                 {Engine::BoundingBox(Engine::Vector3(1 - t, 0, 0), Engine::Vector3(1, 1, 1))},
                 {Engine::BoundingBox(Engine::Vector3(0, 0, 0), Engine::Vector3(1, 1, t))},
                 {Engine::BoundingBox(Engine::Vector3(0, 0, 0), Engine::Vector3(t, 1, 1))}}};
    }

    void Emit(TerrainGeometry& geometry, int side, float inset, Engine::Color color, int slot, int x, int y, int z)
    {
        TerrainGeometrySubset& subset = *geometry.SubsetAlphaTest;
        const QuadLayout& layout = Layouts[static_cast<std::size_t>(side & 3)];
        auto& vertices = *subset.Vertices;
        const int first = vertices.Count();
        // Doubling, so that a slice's many small appends stay linear.
        if (first + 4 > vertices.Capacity())
            vertices.Capacity(std::max({first + 4, 2 * vertices.Capacity(), 64}));
        vertices.Count(first + 4);
        const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
        // The sides towards +Z and +X lie at 1 across, the others at 0; the inset moves them inwards.
        const float across = (side & 3) < 2 ? -inset : inset;
        for (int k = 0; k < 4; ++k)
        {
            const QuadCorner& c = layout.Corners[static_cast<std::size_t>(k)];
            const float cx = (side & 1) != 0 ? c.X + across : c.X, cz = (side & 1) == 0 ? c.Z + across : c.Z;
            TerrainMesher::SetupCornerVertex(fx + cx, fy + c.Y, fz + cz, color, slot, c.TextureCorner,
                                             vertices[first + k]);
        }
        auto& indices = *subset.Indices;
        for (std::uint16_t i : layout.Indices)
            indices.Add(static_cast<std::uint16_t>(first + i));
    }
} // namespace Game::WallQuad
