#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "game/blocks/BlockRegistry.h"
#include "game/shell/LightingTables.h"
#include "game/shell/SettingsManager.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "tests/game/blocks/BlockTestSupport.h"

namespace BlockTests
{
    // The shipped block table over 3 x 3 chunks around the origin, every cell empty with full light,
    // a mesher without circuits or palette, one subset per face for the emit operations that take
    // them and a whole geometry for EmitTerrainGeometry. The table is loaded once for the suite and
    // each test must leave it as it found it.
    class BlockTerrainTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { SharedShippedBlocks::Load(); }
        void TearDown() override { SharedShippedBlocks::ExpectUnchanged(); }

        BlockTerrainTest()
        {
            Game::SettingsManager::ResetToDefaults();
            Game::LightingTables::Initialize();
            for (int cx = -1; cx <= 1; ++cx)
                for (int cz = -1; cz <= 1; ++cz)
                {
                    Game::TerrainChunk* chunk = terrain.AllocateChunk(cx, cz);
                    std::fill(chunk->Cells.begin(), chunk->Cells.end(), Game::CellValue::Make(0, 15, 0));
                }
            for (std::size_t f = 0; f < 6; ++f)
            {
                ownSubsets[f] = std::make_unique<Game::TerrainGeometrySubset>();
                byFace[f] = ownSubsets[f].get();
            }
        }

        void Set(int x, int y, int z, int content, int data = 0)
        {
            terrain.WriteCellUnchecked(x, y, z, Game::CellValue::Make(content, 15, data));
        }
        int Cell(int x, int y, int z) const { return terrain.ReadCell(x, y, z); }
        Game::TerrainGeometrySubset& Face(int f) { return *ownSubsets[static_cast<std::size_t>(f)]; }
        void ClearFaces()
        {
            for (auto& subset : ownSubsets)
                subset->Clear();
        }
        // The block of the cell's content emits the cell into the whole geometry.
        void Emit(int x, int y, int z)
        {
            int value = Cell(x, y, z);
            Game::BlockRegistry::Block(value)->EmitTerrainGeometry(mesher, geometry, value, x, y, z);
        }
        int Count(const Game::TerrainGeometrySubset* subset) const { return subset->Vertices->Count(); }

        // The atlas slot a quad's texture coordinates lie in.
        static int SlotOf(const Game::TerrainGeometrySubset& subset, int firstVertex)
        {
            int minX = 32767, minY = 32767;
            for (int i = firstVertex; i < firstVertex + 4; ++i)
            {
                minX = std::min<int>(minX, (*subset.Vertices)[i].Tx);
                minY = std::min<int>(minY, (*subset.Vertices)[i].Ty);
            }
            auto cell = [](int t) { return static_cast<int>(std::floor(static_cast<float>(t) / 32767.0f * 16.0f)); };
            return cell(minX) + 16 * cell(minY);
        }

        // The height above the cell's floor of the top-face vertex at corner (x + dx, z + dz).
        float TopHeight(int x, int y, int z, int dx, int dz)
        {
            for (const Game::TerrainVertex& v : *Face(4).Vertices)
                if (v.X == static_cast<float>(x + dx) && v.Z == static_cast<float>(z + dz))
                    return v.Y - static_cast<float>(y);
            ADD_FAILURE() << "no top vertex at corner " << dx << ", " << dz;
            return -1.0f;
        }

        Game::Terrain terrain;
        Game::TerrainMesher mesher{&terrain, nullptr, nullptr, nullptr, nullptr, nullptr};
        Game::TerrainGeometry geometry;
        std::array<std::unique_ptr<Game::TerrainGeometrySubset>, 6> ownSubsets;
        Game::SubsetsByFace byFace{};
    };
} // namespace BlockTests
