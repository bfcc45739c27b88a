/*
 * Gives the mesher a small lit world and collects its output apart from the chunks' own geometry.
 * A test places cells with Set, lets the mesher write through byFace, and reads the vertices back
 * by face; Lit and Tex compute the packed values to compare with.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "game/shell/LightingTables.h"
#include "game/shell/SettingsManager.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "tests/game/terrain/support/TestBlocks.h"

namespace Game::Testing
{
    // 3 x 3 chunks around the origin chunk, all cells empty with full light, a block table and a
    // mesher without circuits or palette.
    class MesherTest : public ::testing::Test
    {
    protected:
        MesherTest()
        {
            SettingsManager::ResetToDefaults();
            LightingTables::Initialize();
            for (int cx = -1; cx <= 1; ++cx)
                for (int cz = -1; cz <= 1; ++cz)
                {
                    TerrainChunk* chunk = terrain.AllocateChunk(cx, cz);
                    std::fill(chunk->Cells.begin(), chunk->Cells.end(), CellValue::Make(0, 15, 0));
                }
            for (auto& subset : ownSubsets)
                subset = std::make_unique<TerrainGeometrySubset>();
            // byFace borrows its pointers from ownSubsets, so the subsets there must stay in place
            // while the mesher writes through byFace.
            for (int f = 0; f < 6; ++f)
                byFace[static_cast<std::size_t>(f)] = ownSubsets[static_cast<std::size_t>(f)].get();
        }

        // The write is unchecked, so x and z must stay within the nine chunks, from -16 to 31.
        void Set(int x, int y, int z, int content, int light = 15, int data = 0)
        {
            terrain.WriteCellUnchecked(x, y, z, CellValue::Make(content, light, data));
        }
        int Cell(int x, int y, int z) const { return terrain.ReadCell(x, y, z); }
        TerrainGeometrySubset& Face(int f) { return *ownSubsets[static_cast<std::size_t>(f)]; }
        int VertexCount(int f) { return Face(f).Vertices->Count(); }
        int TotalVertices()
        {
            int n = 0;
            for (int f = 0; f < 6; ++f)
                n += VertexCount(f);
            return n;
        }
        // The colour a white vertex of face f gets at light level l.
        static std::uint8_t Lit(int f, int l)
        {
            // The table holds sixteen light levels for each face: face 2 at level 15 reads entry
            // 47. The product is cut, not rounded.
            return static_cast<std::uint8_t>(
                static_cast<unsigned>(255.0f * LightingTables::FaceLightBrightness(16 * f + l)));
        }
        // Cuts toward zero: 0.5 gives 16383, and 1 gives 32767, the largest value that fits.
        static std::int16_t Tex(float v) { return static_cast<std::int16_t>(v * 32767.0f); }

        TestBlockTable blocks;
        Terrain terrain;
        TerrainMesher mesher{&terrain, nullptr, nullptr, nullptr, nullptr, nullptr};
        std::array<std::unique_ptr<TerrainGeometrySubset>, 6> ownSubsets;
        SubsetsByFace byFace{};
    };
}
