#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/blocks/BlockTintMap.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/terrain/ChunkGeometryPass.h"
#include "game/terrain/ChunkLightPass.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/blocks/BlockTerrainTest.h"

namespace FluidLikeBlockTests
{
    namespace
    {
        using Game::CellValue;
        using Game::FluidLikeBlock;

        constexpr int Water = 18;
        constexpr int Magma = 92;
        constexpr int Granite = 3;
        constexpr int X = 5, Y = 10, Z = 6;

        int Surface(int level)
        {
            return FluidLikeBlock::SetIsTop(FluidLikeBlock::SetLevel(0, level), true);
        }

        struct Neighbour
        {
            int Dx, Dz, Content, Data;
        };

        struct SurfaceCase
        {
            std::string Name;
            // Cells around the fluid; the others stay granite unless `open` makes them air.
            std::vector<Neighbour> Around;
            bool Open;
            // Top corners (x, z), (x+1, z), (x+1, z+1), (x, z+1).
            float Corners[4];
            // The top tile's offset from the fluid's own slot.
            int SlotShift;
        };

        class FluidLikeBlockTest : public BlockTests::BlockTerrainTest
        {
        protected:
            FluidLikeBlock& Fluid(int content)
            {
                return dynamic_cast<FluidLikeBlock&>(*Game::BlockRegistry::Block(content));
            }
        };
    } // namespace

    // A surface cell at level 3 (height 0.5): each top corner takes the four cells that touch it.
    TEST_F(FluidLikeBlockTest, SurfaceCornersAndTheTileFollowTheNeighbours)
    {
        const int covered = 0;
        const std::vector<SurfaceCase> cases{
            {"among stone", {}, false, {0.5f, 0.5f, 0.5f, 0.5f}, 0},
            {"open to the air all round", {}, true, {0.0f, 0.0f, 0.0f, 0.0f}, 0},
            {"air to the west", {{-1, -1, 0, 0}, {-1, 0, 0, 0}, {-1, 1, 0, 0}}, false, {0.0f, 0.5f, 0.5f, 0.0f}, -1},
            {"covered water to the east", {{1, 0, Water, covered}}, false, {0.5f, 1.0f, 1.0f, 0.5f}, -1},
            {"covered water to the south", {{0, 1, Water, covered}}, false, {0.5f, 0.5f, 1.0f, 1.0f}, -16},
            {"a higher surface to the north", {{0, -1, Water, Surface(1)}}, false, {0.75f, 0.75f, 0.5f, 0.5f}, 16},
            {"a lower surface to the west", {{-1, 0, Water, Surface(5)}}, false, {0.5f, 0.5f, 0.5f, 0.5f}, -1},
            {"covered water only across a corner", {{1, -1, Water, covered}}, false, {0.5f, 1.0f, 0.5f, 0.5f}, 0},
            {"another fluid counts as ground",
             {{1, 0, Magma, covered}, {0, 1, Magma, Surface(0)}},
             false,
             {0.5f, 0.5f, 0.5f, 0.5f},
             0},
        };
        FluidLikeBlock& water = Fluid(Water);
        for (const SurfaceCase& c : cases)
        {
            SCOPED_TRACE(c.Name);
            for (int dx = -1; dx <= 1; ++dx)
                for (int dz = -1; dz <= 1; ++dz)
                    Set(X + dx, Y, Z + dz, c.Open ? 0 : Granite);
            for (const Neighbour& n : c.Around)
                Set(X + n.Dx, Y, Z + n.Dz, n.Content, n.Data);
            Set(X, Y, Z, Water, Surface(3));
            ClearFaces();
            water.EmitFluid(mesher, Cell(X, Y, Z), X, Y, Z, Engine::Color::White, Engine::Color::White, byFace);
            ASSERT_EQ(Face(4).Vertices->Count(), 4);
            EXPECT_FLOAT_EQ(TopHeight(X, Y, Z, 0, 0), c.Corners[0]);
            EXPECT_FLOAT_EQ(TopHeight(X, Y, Z, 1, 0), c.Corners[1]);
            EXPECT_FLOAT_EQ(TopHeight(X, Y, Z, 1, 1), c.Corners[2]);
            EXPECT_FLOAT_EQ(TopHeight(X, Y, Z, 0, 1), c.Corners[3]);
            EXPECT_EQ(SlotOf(Face(4), 0), water.AtlasSlot + c.SlotShift);
        }
    }

    TEST_F(FluidLikeBlockTest, ACoveredCellIsAFullCubeAtAnyLevel)
    {
        FluidLikeBlock& water = Fluid(Water);
        for (int level : {0, 3, 6})
        {
            SCOPED_TRACE(level);
            Set(X, Y, Z, Water, FluidLikeBlock::SetLevel(0, level));
            ClearFaces();
            water.EmitFluid(mesher, Cell(X, Y, Z), X, Y, Z, Engine::Color::White, Engine::Color::White, byFace);
            for (int dx : {0, 1})
                for (int dz : {0, 1})
                    EXPECT_FLOAT_EQ(TopHeight(X, Y, Z, dx, dz), 1.0f);
            EXPECT_EQ(SlotOf(Face(4), 0), water.AtlasSlot);
            EXPECT_EQ(SlotOf(Face(0), 0), water.AtlasSlot + 16);
        }
    }

    // Water goes into the transparent pass in the colour of its climate, magma into the opaque one.
    TEST_F(FluidLikeBlockTest, TheTwoFluidsChooseTheirPassAndColour)
    {
        // A lone covered cell: its six faces in face order, the top (face 4) at full light.
        Set(X, Y, Z, Water, FluidLikeBlock::SetLevel(0, 2));
        auto topColours = [&]
        {
            geometry.SubsetTransparent->Clear();
            Emit(X, Y, Z);
            EXPECT_EQ(Count(geometry.SubsetOpaque), 0);
            EXPECT_EQ(Count(geometry.SubsetAlphaTest), 0);
            std::vector<Engine::Color> colours;
            if (Count(geometry.SubsetTransparent) != 24)
            {
                ADD_FAILURE() << Count(geometry.SubsetTransparent) << " vertices";
                return colours;
            }
            for (int i = 16; i < 20; ++i)
            {
                const Game::TerrainVertex& v = (*geometry.SubsetTransparent->Vertices)[i];
                EXPECT_EQ(v.Y, static_cast<float>(Y + 1));
                colours.push_back(Engine::Color(v.Color));
            }
            return colours;
        };
        // The colour of the cell's climate: a cold, dry one and a warm, humid one differ.
        terrain.SetTemperature(X, Z, 0);
        terrain.SetHumidity(X, Z, 0);
        const Engine::Color cold = Game::BlockTintMap::FluidTintMap.Lookup(terrain, X, Y, Z);
        for (Engine::Color c : topColours())
            EXPECT_EQ(c, Engine::Color(cold, 255));
        terrain.SetTemperature(X, Z, 15);
        terrain.SetHumidity(X, Z, 15);
        const Engine::Color warm = Game::BlockTintMap::FluidTintMap.Lookup(terrain, X, Y, Z);
        EXPECT_NE(warm, cold);
        for (Engine::Color c : topColours())
            EXPECT_EQ(c, Engine::Color(warm, 255));

        Set(X + 3, Y, Z, Magma, Surface(1));
        Emit(X + 3, Y, Z);
        EXPECT_GT(Count(geometry.SubsetOpaque), 0);
        EXPECT_EQ(Count(geometry.SubsetAlphaTest), 0);

        // In a chain of explosions a fluid always sets fire.
        EXPECT_TRUE(Fluid(Water).GetExplosionIncendiary(Water));
        EXPECT_TRUE(Fluid(Magma).GetExplosionIncendiary(Magma));
    }

    // The still water of a pool that reaches over the chunk's +Z edge and a row of flowing water beside
    // it, in compact slices and in slices of a quad per cell face: every point of the surface lies at
    // the same height under the same tile both ways; the pool's level tops are merged along z up to the
    // chunk's edge, and the sloping tops of the flowing water keep a quad each.
    TEST_F(FluidLikeBlockTest, CompactSlicesMergeStillWaterToTheChunksEdgeAndKeepFlowingWaterAsItIs)
    {
        // Granite up to y 10 with the water in it: the pool at x 2..13, z 8..19 (z 16 on in the next
        // chunk), the flowing row at x 2..8, z 2..3, each column a level lower than the last.
        for (int x = -16; x < 32; ++x)
            for (int z = -16; z < 32; ++z)
                for (int y = 1; y <= Y; ++y)
                    Set(x, y, z, Granite);
        for (int x = 2; x <= 13; ++x)
            for (int z = 8; z <= 19; ++z)
                Set(x, Y, z, Water, Surface(0));
        for (int x = 2; x <= 8; ++x)
            for (int z = 2; z <= 3; ++z)
                Set(x, Y, z, Water, Surface(x - 2));
        Game::ChunkLightPass light(terrain);
        Game::ChunkGeometryPass pass(terrain, mesher);
        Game::TerrainChunk& chunk = *terrain.ChunkAtCoords(0, 0);
        for (int cx = -1; cx <= 1; ++cx)
            for (int cz = -1; cz <= 1; ++cz)
                light.GenerateChunkSunLightAndHeight(*terrain.ChunkAtCoords(cx, cz), 15);

        // The water's triangles that do not stand upright, with their corners.
        struct Top
        {
            Game::TerrainVertex V[3];
        };
        auto build = [&](bool compact)
        {
            pass.Compact = compact;
            pass.CalculateChunkSliceContentsHashes(chunk);
            pass.GenerateChunkVertices(chunk, 0);
            pass.GenerateChunkVertices(chunk, 1);
            std::vector<Top> tops;
            for (const auto& slice : chunk.Geometry->Slices)
            {
                const Game::TerrainGeometrySubset& subset = *slice->SubsetTransparent;
                for (int i = 0; i + 2 < subset.Indices->Count(); i += 3)
                {
                    Top t;
                    for (int k = 0; k < 3; ++k)
                    {
                        t.V[k] = (*subset.Vertices)[(*subset.Indices)[i + k]];
                        EXPECT_TRUE(t.V[k].X >= 0.0f && t.V[k].X <= 16.0f && t.V[k].Z >= 0.0f && t.V[k].Z <= 16.0f)
                            << "a face of the chunk reaches out of it";
                    }
                    const float ax = t.V[1].X - t.V[0].X, az = t.V[1].Z - t.V[0].Z;
                    const float bx = t.V[2].X - t.V[0].X, bz = t.V[2].Z - t.V[0].Z;
                    if (std::abs(ax * bz - az * bx) > 1e-4f)
                        tops.push_back(t);
                }
            }
            return tops;
        };
        // A texture coordinate's atlas tile along one axis, plain or wrapped.
        auto tileOf = [](const Top& t, bool v)
        {
            int low = 32767;
            for (const Game::TerrainVertex& vertex : t.V)
            {
                const int stored = v ? vertex.Ty : vertex.Tx;
                if (stored < 0)
                    return (-1 - stored) / 2048;
                low = std::min(low, stored);
            }
            return static_cast<int>(std::floor(static_cast<float>(low) / 32767.0f * 16.0f));
        };
        // Height and atlas slot of every top over the point, as a list.
        auto sample = [&](const std::vector<Top>& tops, float px, float pz)
        {
            std::vector<float> found;
            for (const Top& t : tops)
            {
                const Game::TerrainVertex &a = t.V[0], &b = t.V[1], &c = t.V[2];
                const float d = (b.X - a.X) * (c.Z - a.Z) - (b.Z - a.Z) * (c.X - a.X);
                const float u = ((px - a.X) * (c.Z - a.Z) - (pz - a.Z) * (c.X - a.X)) / d;
                const float w = ((b.X - a.X) * (pz - a.Z) - (b.Z - a.Z) * (px - a.X)) / d;
                if (u < 0.0f || w < 0.0f || u + w > 1.0f)
                    continue;
                found.push_back(a.Y + u * (b.Y - a.Y) + w * (c.Y - a.Y));
                found.push_back(static_cast<float>(tileOf(t, false) + 16 * tileOf(t, true)));
            }
            return found;
        };
        // The tops lying wholly over the cells x0..x1, z0..z1.
        auto count = [](const std::vector<Top>& tops, float x0, float x1, float z0, float z1)
        {
            int n = 0;
            for (const Top& t : tops)
            {
                bool in = true;
                for (const Game::TerrainVertex& v : t.V)
                    in = in && v.X >= x0 && v.X <= x1 + 1.0f && v.Z >= z0 && v.Z <= z1 + 1.0f;
                n += in ? 1 : 0;
            }
            return n;
        };
        struct Restore
        {
            Game::ChunkGeometryPass& Pass;
            ~Restore() { Pass.Compact = true; }
        } restore{pass};
        const std::vector<Top> perCell = build(false);
        const std::vector<Top> compact = build(true);
        // Off the cells' edges and off every merged quad's diagonal.
        for (int x = 2; x <= 13; ++x)
            for (int z = 2; z <= 15; ++z)
            {
                const float px = static_cast<float>(x) + 0.37f, pz = static_cast<float>(z) + 0.71f;
                const std::vector<float> want = sample(perCell, px, pz);
                EXPECT_EQ(sample(compact, px, pz), want) << x << ", " << z;
                EXPECT_EQ(want.size(), (z >= 8 || (z <= 3 && x <= 8)) ? 2u : 0u) << x << ", " << z;
            }
        // The pool: a quad per cell, or one over its twelve columns of eight cells up to the chunk's edge.
        EXPECT_EQ(count(perCell, 2, 13, 8, 15), 2 * 12 * 8);
        EXPECT_EQ(count(compact, 2, 13, 8, 15), 2);
        // The flowing row: its sloping tops stay a quad per cell; the level one at its head may merge.
        EXPECT_EQ(count(perCell, 3, 8, 2, 3), 2 * 6 * 2);
        EXPECT_EQ(count(compact, 3, 8, 2, 3), 2 * 6 * 2);
        EXPECT_LE(count(compact, 2, 2, 2, 3), 4);
    }

    TEST(FluidCornerTest, CornerHeightRule)
    {
        struct Case
        {
            float A, B, C, D, Expected;
        };
        const Case cases[]{
            {0.5f, 0.25f, 0.0f, 0.75f, 0.75f}, // the highest
            {1.0f, 0.01f, 0.5f, 0.0f, 1.0f},   // covered fluid wins over empty
            {0.5f, 0.01f, 0.75f, 0.0f, 0.0f},  // empty pulls the corner down
            {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        };
        for (const Case& c : cases)
            EXPECT_FLOAT_EQ(FluidLikeBlock::CornerHeight(c.A, c.B, c.C, c.D), c.Expected);
    }
} // namespace FluidLikeBlockTests
