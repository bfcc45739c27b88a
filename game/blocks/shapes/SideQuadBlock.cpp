#include "game/blocks/shapes/SideQuadBlock.h"

#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    namespace
    {
        // Per side face: the direction (dx, dz) it looks to, and its quad's corners relative to the
        // cell's minimum corner with their tile corners.
        struct SideQuad
        {
            int Dx, Dz;
            int Corner[4][3];
            int TextureCorner[4];
        };
        constexpr SideQuad sideQuads[4] = {
            {0, 1, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, {0, 1, 2, 3}},
            {1, 0, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, {0, 3, 2, 1}},
            {0, -1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 3}},
            {-1, 0, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}, {0, 3, 2, 1}},
        };
        // Both windings of the two triangles, so the quad shows from either side.
        constexpr std::uint16_t quadIndices[12] = {0, 1, 2, 2, 1, 0, 2, 3, 0, 0, 3, 2};

        // Whether a cell carries the quad on the plane of the given face of its own.
        bool Continues(int value, int face)
        {
            return CellValue::Content(value) == SideQuadBlock::Index &&
                   SideQuadBlock::HasFace(CellValue::Data(value), face);
        }
    } // namespace

    bool SideQuadBlock::ShouldAvoid(int) const
    {
        return true;
    }

    void SideQuadBlock::DrawAsItem(Engine::BatchRenderer3D&, int, Engine::Color, float, const Engine::Matrix&,
                                   const BlockDrawContext*) const
    {
    }

    void SideQuadBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                            int y, int z) const
    {
        const Game::Terrain& terrain = *generator.Terrain();
        const int data = CellValue::Data(value);
        // Reads above the world give 0.
        const int above1 = terrain.ReadCell(x, y + 1, z);
        const int above2 = terrain.ReadCell(x, y + 2, z);
        for (int face = 0; face < 4; ++face)
        {
            if (!HasFace(data, face))
                continue;
            const SideQuad& quad = sideQuads[face];
            // The same plane seen from the neighbouring cell is that cell's opposite face.
            const int opposite = (face + 2) % 4;
            const int beyond1 = terrain.ReadCell(x + quad.Dx, y + 1, z + quad.Dz);
            const int beyond2 = terrain.ReadCell(x + quad.Dx, y + 2, z + quad.Dz);
            int slot = AtlasSlot;
            if (Continues(above1, face) || Continues(beyond1, opposite))
                slot += Continues(above2, face) || Continues(beyond2, opposite) ? 32 : 16;

            TerrainGeometrySubset& subset = *geometry.AlphaTestSubsetsByFace[static_cast<std::size_t>(face)];
            int first;
            TerrainVertex* out = TerrainMesher::AppendVertices(subset, 4, first);
            for (int i = 0; i < 4; ++i)
            {
                const int* c = quad.Corner[i];
                TerrainMesher::SetupCornerVertex(static_cast<float>(x + c[0]), static_cast<float>(y + c[1]),
                                                 static_cast<float>(z + c[2]), Engine::Color::White, slot,
                                                 quad.TextureCorner[i], out[i]);
            }
            std::uint16_t* indices = TerrainMesher::AppendIndices(subset, 12);
            for (int i = 0; i < 12; ++i)
                indices[i] = static_cast<std::uint16_t>(first + quadIndices[i]);
        }
    }
} // namespace Game
