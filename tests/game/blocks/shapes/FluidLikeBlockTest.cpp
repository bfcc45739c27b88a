#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/blocks/BlockTintMap.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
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
