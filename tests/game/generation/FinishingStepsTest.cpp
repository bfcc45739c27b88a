// The steps of the last pass (and the fallen logs of the third) on the real block table: small
// hand-made chunks where a rule is to be seen, generated chunks where the steps work together.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <string_view>
#include <vector>

#include "engine/math/Point2.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/common/GameRandom.h"
#include "game/common/SimplexNoise.h"
#include "game/generation/BottomLayer.h"
#include "game/generation/ClimatePatchPlants.h"
#include "game/generation/CoveredPits.h"
#include "game/generation/FallenLogStep.h"
#include "game/generation/FinishingPass.h"
#include "game/generation/FreezingAndFluidSettling.h"
#include "game/generation/HangingPlants.h"
#include "game/generation/MarkerGroups.h"
#include "game/generation/NoiseTerrainGenerator.h"
#include "game/generation/PlantGenerationData.h"
#include "game/generation/SeabedPlants.h"
#include "game/generation/SummitMark.h"
#include "game/generation/SurfacePlants.h"
#include "game/generation/TerrainGeneratorD.h"
#include "game/generation/TreePlacement.h"
#include "game/generation/WaterGrowths.h"
#include "game/generation/WaterStems.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainBrush.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/generation/GenerationWorld.h"
#include "tests/game/support/TestWorld.h"

namespace FinishingStepsTests
{
    using Game::CellValue;
    using Game::ContentGeneratorKind;
    using Game::TerrainChunk;
    using Game::TerrainGeneratorD;
    using GenerationTests::MakeGenerationWorld;

    namespace
    {
        // The tests that rebuild a step's random numbers start from this seed, so it has to be the
        // one the world was made with.
        constexpr int Seed = 90210;

        // A generation world with a D generator on it. Generator is built from World.Owner, and
        // members are built in the order they are declared, so World has to stay above it.
        struct Fixture
        {
            Fixture() { GameTests::InitializeBlocks(); }
            GenerationTests::GenerationWorld World = MakeGenerationWorld(Seed);
            TerrainGeneratorD Generator{*World.Owner};

            // A chunk whose corner column lies between from and to cells inland.
            Engine::Point2 ChunkAtShoreDistance(float from, float to) const
            {
                // Scans row by row and takes the first chunk strictly between the two distances.
                // The corner column alone is measured; the other columns of the chunk may lie
                // nearer to the shore or farther from it.
                for (int cz = -20; cz <= 20; ++cz)
                    for (int cx = -60; cx <= 60; ++cx)
                    {
                        float d = Generator.ShoreDistance(static_cast<float>(16 * cx), static_cast<float>(16 * cz));
                        if (d > from && d < to)
                            return Engine::Point2(cx, cz);
                    }
                // ADD_FAILURE marks the test as failed but does not stop it, so a usable chunk
                // position is still returned.
                ADD_FAILURE() << "no chunk at that distance from the shore";
                return Engine::Point2(0, 0);
            }
        };

        // Every column: `ground` up to y `top`, then `fluid` up to `fluidTop`, the given climate.
        void Fill(TerrainChunk& chunk, int ground, int top, int fluid = 0, int fluidTop = 0, int temperature = 10,
                  int humidity = 10)
        {
            for (int x = 0; x < 16; ++x)
                for (int z = 0; z < 16; ++z)
                {
                    // All 256 cells of the column are written, the air too, so nothing is left of
                    // earlier contents. Fill(chunk, 2, 70, 18, 72) gives content 2 up to y 70, 18
                    // at 71 and 72, and 0 above. With the default fluidTop of 0 no fluid is
                    // placed, since y 0 already belongs to the ground.
                    for (int y = 0; y < 256; ++y)
                        chunk.WriteCellLocal(x, y, z, y <= top ? ground : (y <= fluidTop ? fluid : 0));
                    chunk.SetTemperatureLocal(x, z, temperature);
                    chunk.SetHumidityLocal(x, z, humidity);
                }
        }

        // A copy, so that it can be held against the chunk after a step has changed it.
        std::vector<int> Cells(const TerrainChunk& chunk)
        {
            return std::vector<int>(chunk.Cells.begin(), chunk.Cells.end());
        }

        // All four passes.
        std::vector<int> Generate(const TerrainGeneratorD& generator, Engine::Point2 c, int* brushes = nullptr)
        {
            // The passes run in their fixed order, each on the cells the one before it left. The
            // chunk lives only inside this function, so the number of queued brushes has to be
            // read before it returns.
            TerrainChunk chunk(nullptr, c.X, c.Y);
            generator.GenerateChunkPass1(chunk);
            generator.GenerateChunkPass2(chunk);
            generator.GenerateChunkPass3(chunk);
            generator.GenerateChunkPass4(chunk);
            if (brushes)
                *brushes = chunk.BrushPaints.Count();
            return Cells(chunk);
        }
    } // namespace

    TEST(FinishingSteps, EachVersionRunsItsStepsInOrder)
    {
        std::vector<std::string_view> newer, older;
        for (const auto& step : Game::FinishingPass::Steps(ContentGeneratorKind::D))
            newer.push_back(step.Name);
        for (const auto& step : Game::FinishingPass::Steps(ContentGeneratorKind::A))
            older.push_back(step.Name);
        const std::vector<std::string_view> expected{
            "PlaceTrees",        "LayBottomLayer",        "PlaceSurfacePlants",
            "PlaceWaterGrowths", "PlaceDryClimatePlants", "PlaceHumidClimatePlants",
            "PlaceWaterStems",   "PlaceSeabedPlants",     "PlaceHangingPlants",
            "DigCoveredPits",    "PlaceMarkerGroups",     "MarkHighestSummit",
            "FreezeSurfaces",    "LetFluidsFall",         "MarkFluidSurfaces"};
        EXPECT_EQ(newer, expected);
        // The older list is made from the newer one by leaving out two names, which also checks
        // that the remaining thirteen keep their order. B has thirteen steps as well, and C has
        // fifteen like D.
        std::vector<std::string_view> withoutTreesAndSummit;
        for (std::string_view name : expected)
            if (name != "PlaceTrees" && name != "MarkHighestSummit")
                withoutTreesAndSummit.push_back(name);
        EXPECT_EQ(older, withoutTreesAndSummit);
        EXPECT_EQ(Game::FinishingPass::Steps(ContentGeneratorKind::C).size(), 15u);
        EXPECT_EQ(Game::FinishingPass::Steps(ContentGeneratorKind::B).size(), 13u);
        EXPECT_TRUE(Game::FinishingPass::Steps(ContentGeneratorKind::Flat).empty());
        // The switch gates all but the bottom layer, the summit mark and the last three.
        for (const auto& step : Game::FinishingPass::Steps(ContentGeneratorKind::D))
            EXPECT_EQ(step.Gated, step.Name.starts_with("Place") || step.Name == "DigCoveredPits") << step.Name;
    }

    TEST(FinishingSteps, TheSwitchedOffStepsLeaveTheChunkAlone)
    {
        Fixture f;
        // With the switch off a gated step must return without writing. The ungated steps are
        // skipped below, as they run whatever the switch says.
        f.Generator.FinishingStepsEnabled = false;
        for (ContentGeneratorKind version : {ContentGeneratorKind::D, ContentGeneratorKind::A})
            for (const auto& step : Game::FinishingPass::Steps(version))
            {
                if (!step.Gated)
                    continue;
                TerrainChunk chunk(nullptr, 3, -2);
                // Humid ground beside water: something for every step to do.
                Fill(chunk, 2, 70, 18, 72, 12, 14);
                // The west half loses its water, which leaves bare ground under air there and
                // flooded ground in the east half. Plants of dry land and of water both find a
                // place, so an unchanged chunk is due to the switch and not to a lack of room.
                for (int x = 0; x < 8; ++x)
                    for (int z = 0; z < 16; ++z)
                        for (int y = 71; y <= 72; ++y)
                            chunk.WriteCellLocal(x, y, z, 0);
                std::vector<int> before = Cells(chunk);
                step.Run(f.Generator, version, chunk);
                EXPECT_EQ(Cells(chunk), before) << step.Name;
            }
        // Fallen logs belong to the third pass and are not in the lists of steps, so their call is
        // checked by hand, on bare dry ground.
        TerrainChunk logs(nullptr, 3, -2);
        Fill(logs, 2, 70);
        std::vector<int> before = Cells(logs);
        Game::FallenLogStep::PlaceFallenLogs(f.Generator, ContentGeneratorKind::B, logs);
        EXPECT_EQ(Cells(logs), before);
    }

    TEST(FinishingSteps, BottomLayerFollowsTheWorldNoiseAndEmptiesTheTop)
    {
        TerrainChunk chunk(nullptr, -7, 12);
        // Content 18 all the way up shows both effects at once: the layer replaces it at the
        // bottom, and the cell at y 255 is emptied.
        Fill(chunk, 18, 255);
        Game::BottomLayer::LayBottomLayer(chunk);
        std::set<int> thicknesses;
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
            {
                // The noise is sampled at world coordinates: chunk -7 starts at x -112 and chunk
                // 12 at z 192. The layer therefore runs on across chunk edges without a seam.
                float n = Game::SimplexNoise::OctavedNoise2(1, static_cast<float>(-112 + x),
                                                            static_cast<float>(192 + z), 0.1f, 1.0f, 1.0f);
                // The cast cuts the fraction off: noise 0.6 gives 2.4, so 2 + 2 = 4 cells, y 0 to
                // 3, and the first cell left alone is at y 4.
                int h = static_cast<int>(4.0f * n) + 2;
                thicknesses.insert(h);
                for (int y = 0; y < h; ++y)
                    ASSERT_EQ(chunk.ReadCellLocal(x, y, z), 1) << x << ", " << y << ", " << z;
                EXPECT_EQ(chunk.ReadCellContentLocal(x, h, z), 18) << "the water above the layer stays";
                EXPECT_EQ(chunk.ReadCellLocal(x, 255, z), 0);
            }
        // The bounds hold the thickness to 2 to 6 cells, and more than one value must occur, so a
        // layer of constant thickness would fail.
        EXPECT_GE(*thicknesses.begin(), 2);
        EXPECT_LE(*thicknesses.rbegin(), 6);
        EXPECT_GT(thicknesses.size(), 1u);
    }

    TEST(FinishingSteps, SurfacePlantsGrowOnGroundButNotOnWater)
    {
        Fixture f;
        TerrainChunk chunk(nullptr, 4, 9);
        Fill(chunk, 2, 69, 0, 0, 10, 15);
        // A shaft of water whose top is level with the ground around it, so that this column
        // differs from its neighbours in content and not in height.
        for (int y = 61; y <= 69; ++y)
            chunk.WriteCellLocal(6, y, 6, 18);
        Game::SurfacePlants::PlaceSurfacePlants(f.Generator, chunk);

        // The first column's plant is the first choice of the step's own random source.
        Game::GameRandom random(Seed + 4 + 3943 * 9);
        // The source is seeded from the world seed and the chunk: 90210 + 4 + 3943 * 9 = 125701.
        // Column (0, 0) matches only while the step visits it first and draws nothing before
        // choosing its plant, so a change in the order of draws shows up here.
        EXPECT_EQ(chunk.ReadCellLocal(0, 70, 0), Game::PlantGenerationData::ChoosePlantValue(random, 2, 10, 15, 70));
        // These are whole cell values, data included. 0 belongs to the set because a column may
        // stay bare.
        const std::set<int> plants{0, 19, 20, 24, 25, CellValue::Make(174, 0, 15), CellValue::Make(204, 0, 10)};
        int grown = 0;
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
            {
                if (x == 6 && z == 6)
                {
                    EXPECT_EQ(chunk.ReadCellLocal(x, 69, z), 18);
                    EXPECT_EQ(chunk.ReadCellLocal(x, 70, z), 0);
                    continue;
                }
                EXPECT_EQ(chunk.ReadCellLocal(x, 69, z), 8) << "the top ground becomes content 8";
                EXPECT_EQ(chunk.ReadCellLocal(x, 68, z), 2);
                EXPECT_TRUE(plants.count(chunk.ReadCellLocal(x, 70, z)));
                grown += chunk.ReadCellLocal(x, 70, z) != 0;
            }
        // One in four of the 255 ground columns would be about 64, so 20 leaves a wide margin for
        // chance.
        EXPECT_GT(grown, 20) << "humidity 15: about one column in four";
    }

    TEST(FinishingSteps, SummitMarkStandsOnTheHighestInnerSummit)
    {
        struct Case
        {
            int X, Z, Height; // the one column raised to Height (the rest at 100)
            int Expected;     // level of the mark at (X, Height + 1, Z), or -1 for none
        };
        // The heights come in pairs on both sides of a change of level: 205 and 206, 221 and 222,
        // 238 and 239. Height 254 is the last one with room for a mark, at y 255. The last three
        // get none: x 0 and z 15 lie on the chunk's edge, and 189 is too low.
        const Case cases[] = {
            {5, 6, 205, 0},  {5, 6, 206, 1}, {9, 2, 221, 1},  {9, 2, 222, 2},   {3, 13, 238, 2},
            {3, 13, 239, 3}, {7, 7, 254, 3}, {0, 7, 240, -1}, {7, 15, 240, -1}, {7, 7, 189, -1},
        };
        for (const Case& c : cases)
        {
            TerrainChunk chunk(nullptr, 0, 0);
            Fill(chunk, 3, 100);
            for (int y = 101; y <= c.Height; ++y)
                chunk.WriteCellLocal(c.X, y, c.Z, 3);
            Game::SummitMark::MarkHighestSummit(chunk);
            int mark = chunk.ReadCellLocal(c.X, c.Height + 1, c.Z);
            // Where no mark is due, the content above the raised column is all that is looked at.
            // Otherwise the whole value must match, so the level in the data counts too.
            if (c.Expected < 0)
                EXPECT_NE(CellValue::Content(mark), 258) << c.X << ", " << c.Height << ", " << c.Z;
            else
                EXPECT_EQ(mark, CellValue::Make(258, 0, c.Expected)) << c.Height;
        }
        // A column solid up to 255 does not move the summit; a lower inner one is marked instead.
        TerrainChunk chunk(nullptr, 0, 0);
        Fill(chunk, 3, 100);
        for (int y = 101; y <= 210; ++y)
            chunk.WriteCellLocal(4, y, 4, 3);
        // This column is the tallest of all but has no free cell above it for a mark.
        for (int y = 101; y <= 255; ++y)
            chunk.WriteCellLocal(8, y, 8, 3);
        // The column at (4, 4) ends at 210, within the range of level 1 (206 to 221), so its mark
        // at y 211 carries 1.
        Game::SummitMark::MarkHighestSummit(chunk);
        EXPECT_EQ(chunk.ReadCellLocal(4, 211, 4), CellValue::Make(258, 0, 1));
    }

    TEST(FinishingSteps, FluidsFallIntoGapsAndOnlyTheirTopsAreMarked)
    {
        GameTests::InitializeBlocks();
        TerrainChunk chunk(nullptr, 0, 0);
        Fill(chunk, 3, 50);
        // Column (1, 1): water at 100 over air down to the ground; (2, 2): magma over water.
        chunk.WriteCellLocal(1, 100, 1, 18);
        // Water at 60 and 61 with magma at 62, hanging over air. The water falls from 60 down to
        // the ground at 50, while the two fluids keep their places above it.
        for (int y = 60; y <= 62; ++y)
            chunk.WriteCellLocal(2, y, 2, y == 62 ? 92 : 18);
        // Column (3, 3): water whose top already carries the flag, and a lower cell without it.
        chunk.WriteCellLocal(3, 51, 3, 18);
        // Data 16 is the surface flag. Marking sets the bit rather than adding to the data, so a
        // cell that has it already comes out the same.
        chunk.WriteCellLocal(3, 52, 3, CellValue::Make(18, 0, 16));
        Game::FreezingAndFluidSettling::LetFluidsFall(chunk);
        for (int y = 51; y <= 100; ++y)
            ASSERT_EQ(chunk.ReadCellLocal(1, y, 1), 18) << y;
        EXPECT_EQ(chunk.ReadCellLocal(1, 50, 1), 3);
        // Marking has to come after falling. With magma over air over water, marking first would
        // flag the water, and the magma would then come down onto it and leave the flag in the
        // middle of the fluid.
        Game::FreezingAndFluidSettling::MarkFluidSurfaces(chunk);
        EXPECT_EQ(chunk.ReadCellLocal(1, 100, 1), CellValue::Make(18, 0, 16));
        EXPECT_EQ(chunk.ReadCellLocal(1, 99, 1), 18);
        EXPECT_EQ(chunk.ReadCellLocal(2, 62, 2), CellValue::Make(92, 0, 16));
        EXPECT_EQ(chunk.ReadCellLocal(2, 61, 2), 18) << "a fluid under another fluid is no surface";
        EXPECT_EQ(chunk.ReadCellLocal(3, 52, 3), CellValue::Make(18, 0, 16));
        EXPECT_EQ(chunk.ReadCellLocal(3, 51, 3), 18);
    }

    TEST(FinishingSteps, FluidSettlingAndTheTopSearchAgreeWithACellByCellWalkOnEveryKindOfColumn)
    {
        GameTests::InitializeBlocks();
        // Columns of runs of ground, water, magma, air and leaves of random lengths (from a fixed seed),
        // so that runs start and end at every height, the top of the world included.
        Game::GameRandom random(4711);
        // Air and content 3 stand twice among the eight entries, so each is drawn a quarter of the
        // time and every other content an eighth.
        const int contents[] = {0, 0, 3, 3, 18, 92, 2, 12};
        TerrainChunk chunk(nullptr, 0, 0);
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
            {
                int y = 0;
                // Numbers the columns 0 to 255 by x first, then z. The special cases and the
                // lengths of the runs go by this number.
                int column = x + 16 * z;
                // A few columns stay empty, or hold a single cell at the top or bottom.
                if (column == 0)
                    continue;
                // Column 1 gets a single fluid cell at y 255, which has to fall the whole height
                // of the world. Column 2 gets one at y 0, with nothing below it to fall into.
                if (column == 1 || column == 2)
                {
                    chunk.WriteCellLocal(x, column == 1 ? 255 : 0, z, 18);
                    continue;
                }
                while (y < 256)
                {
                    int content = contents[random.Int(0, 7)];
                    // Every third column is made of runs of 1 to 3 cells, which gives many borders
                    // between contents; the others have runs of up to 20. The inner loop cuts a
                    // run off at the top of the world. The random data of 0 to 3 shows whether a
                    // step keeps or drops it.
                    int length = random.Int(1, column % 3 == 0 ? 3 : 20);
                    for (int i = 0; i < length && y < 256; ++i, ++y)
                        chunk.WriteCellLocal(x, y, z, CellValue::Make(content, 0, random.Int(0, 3)));
                }
            }
        auto isFluid = [](int content) { return Game::BlockRegistry::Fluid(content) != nullptr; };

        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
            {
                // The search starts at 254 and ignores the cell at 255. Column 1, with its one
                // cell at 255, therefore gives -1 just like the empty column 0, and column 2 gives
                // 0.
                int top = 254;
                while (top >= 0 && chunk.ReadCellContentLocal(x, top, z) == 0)
                    --top;
                EXPECT_EQ(Game::FinishingPass::TopBelowWorldTop(chunk, x, z), top) << x << ", " << z;
            }

        // The rules walked down every column one cell at a time: visit(cell, content above) gives the
        // content that counts as above the next cell down.
        std::vector<int> expected = chunk.Cells;
        auto walkDown = [&expected](auto visit)
        {
            for (int column = 0; column < 256; ++column)
            {
                // The cells of a column lie one after another by y, so a pointer to its cell at y
                // 0 can be indexed with the height. This rests on the layout behind CellIndex.
                int* cells = expected.data() + TerrainChunk::CellIndex(column % 16, 0, column / 16);
                // Above the top of the world counts as air, so a fluid at y 255 can be a surface.
                int above = 0;
                for (int y = 255; y >= 0; --y)
                    above = visit(cells[y], above);
            }
        };
        // Returning the fluid that was just written, instead of the air that was there, carries it
        // on through the whole gap. What is carried is the content alone: water with data 2 at y
        // 100 over air leaves 18 with data 0 in the cells below, and keeps its own data.
        walkDown(
            [&](int& cell, int above)
            {
                int c = CellValue::Content(cell);
                if (c == 0 && above != 0 && isFluid(above))
                {
                    cell = above;
                    return above;
                }
                return c;
            });
        Game::FreezingAndFluidSettling::LetFluidsFall(chunk);
        // Stops here on a difference, because the second walk goes on from this result. Comparing
        // to a bool keeps a failure from printing the 65536 values on both sides.
        ASSERT_TRUE(chunk.Cells == expected);

        walkDown(
            [&](int& cell, int above)
            {
                int c = CellValue::Content(cell);
                // A fluid is a surface when what lies above it is not a fluid, so water under
                // magma is none. Setting the bit keeps the other data: 2 becomes 18.
                if (c != above && isFluid(c) && !isFluid(above))
                    cell = CellValue::Make(c, 0, CellValue::Data(cell) | 16);
                return c;
            });
        Game::FreezingAndFluidSettling::MarkFluidSurfaces(chunk);
        // The columns were made with data of 0 to 3, so a set bit 16 can come from the marking
        // alone. The count makes sure that the two ways do not agree merely because neither marked
        // anything.
        int marked = 0;
        for (int value : chunk.Cells)
            marked += (CellValue::Data(value) & 16) != 0;
        EXPECT_GT(marked, 100);
        EXPECT_TRUE(chunk.Cells == expected);
    }

    TEST(FinishingSteps, FrozenSurfacesTakeIceAndSnowWhereTheyCan)
    {
        Fixture f;
        Engine::Point2 c = f.ChunkAtShoreDistance(30.0f, 1000.0f);
        TerrainChunk chunk(nullptr, c.X, c.Y);
        // Temperature 0 at y 64 freezes; a lake in column (2, 2), grass elsewhere, leaves and a plant on
        // top of two columns, and a warm column.
        Fill(chunk, 8, 64, 0, 0, 0, 8);
        // The lake is five cells deep and level with the grass, so the ice can be seen to end
        // somewhere in it.
        for (int y = 60; y <= 64; ++y)
            chunk.WriteCellLocal(2, y, 2, 18);
        chunk.WriteCellLocal(4, 65, 4, 12);
        chunk.WriteCellLocal(5, 65, 5, 19);
        // At y 64 height does not shift the temperature, so 0 freezes and 3 stays above freezing.
        chunk.SetTemperatureLocal(7, 7, 3);
        Game::FreezingAndFluidSettling::FreezeSurfaces(f.Generator, chunk);

        EXPECT_EQ(chunk.ReadCellLocal(0, 65, 0), 61) << "snow on grass";
        // Grass that gets snow on it changes as well: its data becomes 1.
        EXPECT_EQ(chunk.ReadCellLocal(0, 64, 0), CellValue::Make(8, 0, 1));
        EXPECT_EQ(chunk.ReadCellLocal(4, 66, 4), 61) << "snow on leaves";
        EXPECT_EQ(chunk.ReadCellLocal(5, 66, 5), 0) << "no snow on a see-through plant";
        EXPECT_EQ(chunk.ReadCellLocal(5, 64, 5), 8) << "the grass under the plant is not the top";
        EXPECT_EQ(chunk.ReadCellLocal(7, 65, 7), 0) << "warm enough";
        EXPECT_EQ(chunk.ReadCellLocal(7, 64, 7), 8);

        float n = Game::SimplexNoise::OctavedNoise2(1, static_cast<float>(16 * c.X + 2),
                                                    static_cast<float>(16 * c.Y + 2), 0.2f, 2.0f, 1.0f);
        // The depth of the ice comes from noise at the column's world position. With n = 0.8 it is
        // 2 * 0.64 = 1.28, cut to 1, plus 1, so 2 cells: y 63 and 64 become content 62 and the
        // water from 62 down stays. At least one cell freezes whatever the noise gives.
        int depth = static_cast<int>(2.0f * n * n) + 1;
        for (int y = 60; y <= 64; ++y)
            EXPECT_EQ(chunk.ReadCellLocal(2, y, 2), y > 64 - depth ? 62 : 18) << y;
    }

    TEST(FinishingSteps, SeabedPlantsStandOnTheirFloorsUnderEnoughWater)
    {
        Fixture f;
        int stacks = 0;
        // One chunk may hold few of these plants or none, so the stacks are counted over thirty
        // chunks in a row.
        for (int cx = 0; cx < 30; ++cx)
        {
            TerrainChunk chunk(nullptr, cx, 5);
            // Two cells of water over content 2 in the west half, over content 4 in the east half.
            Fill(chunk, 2, 40, 18, 42);
            for (int x = 8; x < 16; ++x)
                for (int z = 0; z < 16; ++z)
                    chunk.WriteCellLocal(x, 40, z, 4);
            Game::SeabedPlants::PlaceSeabedPlants(f.Generator, ContentGeneratorKind::D, chunk);
            bool nearShore = false;
            for (int x = 0; x < 16; ++x)
                for (int z = 0; z < 16; ++z)
                {
                    // a is the water cell on the floor and b the one above it, just under the
                    // surface.
                    int a = chunk.ReadCellLocal(x, 41, z), b = chunk.ReadCellLocal(x, 42, z);
                    if (x >= 8)
                    {
                        EXPECT_TRUE(a == 18 && b == 18) << "content 4 is no floor for them";
                    }
                    EXPECT_TRUE(a == 18 || a == 233);
                    // Content 233 in the upper cell needs 233 below it: a stack grows up from the
                    // floor and does not float.
                    EXPECT_TRUE(b == 18 || (b == 233 && a == 233));
                    stacks += a == 233;
                    nearShore |= b == 233;
                }
            (void)nearShore;
        }
        EXPECT_GT(stacks, 10);
    }

    TEST(FinishingSteps, CoveredPitsAreLevelRectanglesFarInland)
    {
        Fixture f;
        Engine::Point2 c = f.ChunkAtShoreDistance(200.0f, 100000.0f);
        int pits = 0;
        // Pits are rare, so chunks are tried along z until one has a pit, eighty at most.
        for (int k = 0; k < 80 && pits == 0; ++k)
        {
            TerrainChunk chunk(nullptr, c.X, c.Y + k);
            Fill(chunk, 2, 69);
            for (int x = 0; x < 16; ++x)
                for (int z = 0; z < 16; ++z)
                    chunk.WriteCellLocal(x, 70, z, 8);
            // Walking along z may come back towards the shore, so the distance is measured again
            // for each chunk and those too near are passed over.
            if (!(f.Generator.ShoreDistance(16.0f * c.X, 16.0f * (c.Y + k)) > 50.0f))
                continue;
            Game::CoveredPits::DigCoveredPits(f.Generator, ContentGeneratorKind::D, chunk);
            for (int x = 0; x < 16; ++x)
                for (int z = 0; z < 16; ++z)
                {
                    // Content 87 at y 70 is the roof and tells which columns belong to a pit. All
                    // others must still have their untouched top and the ground below it.
                    if (chunk.ReadCellLocal(x, 70, z) != 87)
                    {
                        EXPECT_EQ(chunk.ReadCellLocal(x, 70, z), 8);
                        EXPECT_EQ(chunk.ReadCellLocal(x, 69, z), 2);
                        continue;
                    }
                    // Counts columns, not pits, so the closing check asks for at least four roofed
                    // columns.
                    ++pits;
                    EXPECT_TRUE(x >= 1 && x <= 13 && z >= 1 && z <= 13) << "the ring around a pit is level ground";
                    // Air below the roof down to the bottom, which may hold content 86, over ground.
                    int y = 69;
                    // Ends at the latest on the ground, which Fill laid down to y 0.
                    while (chunk.ReadCellLocal(x, y, z) == 0)
                        --y;
                    int bottom = CellValue::Content(chunk.ReadCellLocal(x, y, z));
                    // Content 86 stands inside the pit, so its cell counts towards the depth. Air
                    // at 69 to 67 over ground at 66 gives 69 - 66 = 3; with 86 at 67 instead of
                    // air the result is still 3.
                    if (bottom == 86)
                        --y;
                    EXPECT_EQ(chunk.ReadCellLocal(x, y, z), 2);
                    EXPECT_GE(69 - y, 2);
                    EXPECT_LE(69 - y, 4);
                }
        }
        EXPECT_GT(pits, 3);
    }

    TEST(FinishingSteps, MarkerPlotsStandOnLevelGround)
    {
        Fixture f;
        Engine::Point2 c = f.ChunkAtShoreDistance(200.0f, 100000.0f);
        int markers = 0, onStrips = 0;
        // Goes through a field of 20 by 20 chunks, row by row, and stops at the first with a
        // marker. A chunk without any is no failure as long as one of them has some.
        for (int k = 0; k < 400 && markers == 0; ++k)
        {
            TerrainChunk chunk(nullptr, c.X + k % 20, c.Y + k / 20);
            Fill(chunk, 2, 70);
            Game::MarkerGroups::PlaceMarkerGroups(f.Generator, ContentGeneratorKind::D, chunk);
            for (int x = 0; x < 16; ++x)
                for (int z = 0; z < 16; ++z)
                    for (int y = 71; y <= 72; ++y)
                    {
                        int v = chunk.ReadCellLocal(x, y, z);
                        if (CellValue::Content(v) != 189)
                            continue;
                        ++markers;
                        // Markers keep two cells away from the chunk's edges.
                        EXPECT_TRUE(x >= 2 && x <= 13 && z >= 2 && z <= 13);
                        EXPECT_LT(CellValue::Data(v), 16);
                        // The strip lies two cells under the marker (unless a later plot covered it).
                        onStrips += chunk.ReadCellLocal(x, y - 2, z) == 190;
                    }
        }
        EXPECT_GT(markers, 0);
        // At least half of the markers must still have their strip, which leaves room for the
        // plots that were covered later. A marker at y 71 has it at y 69.
        EXPECT_GE(2 * onStrips, markers);
    }

    TEST(FinishingSteps, GeneratedChunksCarryTreesLogsAndPlantsTheSameEveryTime)
    {
        Fixture f;
        // A second world from the same seed, with a generator of its own, so that equal chunks
        // cannot come from anything the first generator has kept.
        auto other = MakeGenerationWorld(Seed);
        TerrainGeneratorD second(*other.Owner);
        // Inland, mild and humid, and dense with trees.
        Engine::Point2 land(0, 0);
        bool found = false;
        // Looks for a chunk whose corner meets all the conditions; found stands in both loop
        // headers so that both end at the first hit.
        for (int cz = -40; cz <= 40 && !found; ++cz)
            for (int cx = -40; cx <= 60 && !found; ++cx)
            {
                float x = 16.0f * cx, z = 16.0f * cz;
                int t = f.Generator.Temperature(x, z), h = f.Generator.Humidity(x, z);
                if (f.Generator.ShoreDistance(x, z) > 40.0f && t >= 6 && t <= 12 && h >= 8 &&
                    f.Generator.PatchDensity(x, z) > 0.5f && f.Generator.SurfaceHeight(x, z) > 68.0f &&
                    f.Generator.SurfaceHeight(x, z) < 80.0f)
                {
                    land = Engine::Point2(cx, cz);
                    found = true;
                }
            }
        ASSERT_TRUE(found);
        std::vector<Engine::Point2> chunks;
        for (int dz = 0; dz < 4; ++dz)
            for (int dx = 0; dx < 4; ++dx)
                chunks.push_back(Engine::Point2(land.X + dx, land.Y + dz));
        std::vector<std::vector<int>> first;
        int brushes = 0;
        std::set<int> contents;
        for (Engine::Point2 c : chunks)
        {
            int n = 0;
            first.push_back(Generate(f.Generator, c, &n));
            brushes += n;
            for (int v : first.back())
                contents.insert(CellValue::Content(v));
        }
        // Made from the last chunk to the first, the other way round than before. Equal cells then
        // show that a chunk depends on the seed and its place, not on which chunks were made
        // earlier. The condition i-- > 0 lets the unsigned index run from 15 down to 0 without
        // wrapping.
        for (std::size_t i = chunks.size(); i-- > 0;)
            EXPECT_EQ(Generate(second, chunks[i]), first[i]) << i;
        EXPECT_GT(brushes, 0) << "standing trees are queued for their neighbours";
        bool leaves = false;
        // One of the six kinds of leaves is enough, since which of them grow depends on the
        // climate of the place.
        for (int k = 0; k < 6; ++k)
            leaves |= contents.count(CellValue::Content(Game::PlantGenerationData::LeafValue(k))) > 0;
        EXPECT_TRUE(leaves);
        EXPECT_TRUE(contents.count(1)) << "the bottom layer";
        // Every content the generators place has a block class of its own.
        for (int content : contents)
            EXPECT_TRUE(content == 0 || Game::BlockRegistry::Block(content)->BlockIndex == content) << content;
    }

    TEST(FinishingSteps, TreesAcrossAChunkEdgeAreWholeOnBothSides)
    {
        Fixture f;
        // A 6 x 6 block of land dense with trees, made from its last chunk to its first
        // (a chunk is made before the neighbours whose trees reach into it, and after others).
        Engine::Point2 land(0, 0);
        bool found = false;
        for (int cz = -40; cz <= 40 && !found; ++cz)
            for (int cx = -40; cx <= 60 && !found; ++cx)
            {
                float x = 16.0f * cx, z = 16.0f * cz;
                if (f.Generator.ShoreDistance(x, z) > 40.0f && f.Generator.PatchDensity(x, z) > 0.8f &&
                    f.Generator.SurfaceHeight(x, z) > 68.0f && f.Generator.SurfaceHeight(x, z) < 90.0f)
                {
                    land = Engine::Point2(cx, cz);
                    found = true;
                }
            }
        ASSERT_TRUE(found);
        constexpr int Size = 6;
        // The chunks are kept until the end, because both their cells and their queued brushes are
        // read once the whole block is made.
        std::vector<std::unique_ptr<TerrainChunk>> chunks(Size * Size);
        for (int i = Size * Size; i-- > 0;)
        {
            // Index i stands for x offset i % 6 and z offset i / 6, so 35, the first one made, is
            // the corner at (5, 5). cellAt turns this around with i + Size * k.
            auto chunk = std::make_unique<TerrainChunk>(nullptr, land.X + i % Size, land.Y + i / Size);
            f.Generator.GenerateChunkPass1(*chunk);
            f.Generator.GenerateChunkPass2(*chunk);
            f.Generator.GenerateChunkPass3(*chunk);
            f.Generator.GenerateChunkPass4(*chunk);
            chunks[static_cast<std::size_t>(i)] = std::move(chunk);
        }
        auto cellAt = [&](int x, int y, int z) -> std::optional<int>
        {
            // The shift rounds down for negative coordinates too: x -1 lies in chunk -1, and x &
            // 15 gives its local column 15. Cells outside the block or the world's height give no
            // value.
            int i = (x >> 4) - land.X, k = (z >> 4) - land.Y;
            if (i < 0 || i >= Size || k < 0 || k >= Size || y < 0 || y > 255)
                return std::nullopt;
            return chunks[static_cast<std::size_t>(i + Size * k)]->ReadCellLocal(x & 15, y, z & 15);
        };

        // Every tree cell as the trees of the block paint it, in order of their chunks (by z, then x),
        // and which of them lie outside the chunk the tree stands in.
        std::map<std::tuple<int, int, int>, int> treeCells;
        std::set<std::tuple<int, int, int>> acrossAnEdge;
        for (const auto& chunk : chunks)
            for (const Game::BrushPaint& paint : chunk->BrushPaints)
                for (const Game::TerrainBrush::Cell& cell : *paint.Brush->Cells())
                {
                    int x = paint.Position.X + cell.X, y = paint.Position.Y + cell.Y, z = paint.Position.Z + cell.Z;
                    // Where trees overlap, the later one overwrites the earlier, so the map holds
                    // what should stand there at the end. The order of the chunks in this loop
                    // therefore matters.
                    treeCells[{x, y, z}] = cell.Value;
                    // Compares the chunk of the cell with the chunk whose list holds the tree; the
                    // two differ where a tree reaches over the edge.
                    if ((x >> 4) != chunk->Coords.X || (z >> 4) != chunk->Coords.Y)
                        acrossAnEdge.insert({x, y, z});
                }
        int inBlock = 0, whole = 0;
        for (const auto& [x, y, z] : acrossAnEdge)
        {
            // Trees at the rim of the block reach into chunks that were not made here, and those
            // cells cannot be checked.
            std::optional<int> value = cellAt(x, y, z);
            if (!value)
                continue;
            ++inBlock;
            whole += *value == treeCells[{x, y, z}];
        }
        // Without a fair number of such cells the share below would say little. It is worked out
        // in integers: for 51 cells, 51 * 95 / 100 is 48, so three may be missing.
        EXPECT_GT(inBlock, 50) << "tree cells that reach into a neighbour of the block";
        // (A few may be covered by a tree standing outside the block.)
        EXPECT_GE(whole, inBlock * 95 / 100) << whole << " of " << inBlock << " are there";
    }

    TEST(FinishingSteps, EveryNoiseVersionFinishesItsChunksWithItsOwnSteps)
    {
        GameTests::InitializeBlocks();
        struct Case
        {
            ContentGeneratorKind Kind;
            // Whether its standing trees are queued whole for the neighbours (in the last pass) or only
            // painted inside their chunk (with the fallen logs).
            bool QueuesTrees;
        };
        // D is left out, as the tests above run it through all its passes.
        for (const Case& c : {Case{ContentGeneratorKind::C, true}, Case{ContentGeneratorKind::B, false},
                              Case{ContentGeneratorKind::A, false}})
        {
            auto world = MakeGenerationWorld(Seed, GenerationTests::SettingsOfKind(c.Kind));
            auto generator = GenerationTests::MakeGenerator(world, c.Kind);
            // Casting to a reference throws if the generator is of another class, so the test
            // cannot go on with the wrong one.
            auto& noise = dynamic_cast<const Game::NoiseTerrainGenerator&>(*generator);
            EXPECT_EQ(noise.Version(), c.Kind);
            // Walk inland from the spawn until a chunk carries leaves.
            Engine::Vector3 spawn = generator->FindSpawnPosition();
            int cx0 = static_cast<int>(spawn.X) >> 4, cz0 = static_cast<int>(spawn.Z) >> 4;
            bool leaves = false, plants = false;
            int brushes = 0;
            // Tries up to 64 chunks, eight in a row, and stops once both leaves and plants have
            // been seen, though not necessarily in the same chunk.
            for (int n = 0; n < 64 && !(leaves && plants); ++n)
            {
                TerrainChunk chunk(nullptr, cx0 + n % 8, cz0 + n / 8);
                generator->GenerateChunkPass1(chunk);
                generator->GenerateChunkPass2(chunk);
                generator->GenerateChunkPass3(chunk);
                generator->GenerateChunkPass4(chunk);
                brushes += chunk.BrushPaints.Count();
                std::set<int> contents;
                for (int v : chunk.Cells)
                    contents.insert(CellValue::Content(v));
                ASSERT_TRUE(contents.count(1)) << static_cast<int>(c.Kind) << ": the bottom layer";
                for (int k = 0; k < 6; ++k)
                    leaves |= contents.count(CellValue::Content(Game::PlantGenerationData::LeafValue(k))) > 0;
                plants |= contents.count(19) > 0;
            }
            EXPECT_TRUE(leaves) << static_cast<int>(c.Kind);
            EXPECT_TRUE(plants) << static_cast<int>(c.Kind) << ": tall grass";
            // Works in both directions: C must have queued at least one tree in the chunks
            // visited, and B and A none at all.
            EXPECT_EQ(brushes > 0, c.QueuesTrees) << static_cast<int>(c.Kind);
        }
    }

    TEST(FinishingSteps, AChunkWorkedOutForANeighboursTreesStartsFromThoseCellsAndComesOutTheSame)
    {
        GameTests::InitializeBlocks();
        for (ContentGeneratorKind kind : {ContentGeneratorKind::C, ContentGeneratorKind::D})
        {
            SCOPED_TRACE(static_cast<int>(kind));
            auto world = MakeGenerationWorld(Seed, GenerationTests::SettingsOfKind(kind));
            // The second world gives the chunk for comparison. Its generator has not made the
            // neighbour, so it has no kept cells to start from.
            auto other = MakeGenerationWorld(Seed, GenerationTests::SettingsOfKind(kind));
            auto made = GenerationTests::MakeGenerator(world, kind);
            auto fresh = GenerationTests::MakeGenerator(other, kind);
            // C and D are both made by this class, so the cast holds for either kind.
            auto& generator = dynamic_cast<const TerrainGeneratorD&>(*made);
            // Inland, where trees stand.
            Engine::Point2 c(0, 0);
            // Walks along the row z 0 and moves c one chunk past each corner that is still less
            // than 60 cells inland.
            for (int cx = -60; cx <= 60 && generator.ShoreDistance(16.0f * cx, 0.0f) < 60.0f; ++cx)
                c = Engine::Point2(cx + 1, 0);

            // The neighbour at -x first: its tree step works the chunk out through the first three passes.
            Generate(generator, Engine::Point2(c.X - 1, c.Y));
            TerrainChunk chunk(nullptr, c.X, c.Y);
            generator.GenerateChunkPass1(chunk);
            EXPECT_TRUE(generator.FirstPasses().Taken(chunk, false)) << "the first pass took the kept cells";
            generator.GenerateChunkPass2(chunk);
            generator.GenerateChunkPass3(chunk);
            // The taken state lasts from the first pass to the third. The fourth pass then runs as
            // usual, since the kept cells reach no further than the third.
            EXPECT_FALSE(generator.FirstPasses().Taken(chunk, false));
            generator.GenerateChunkPass4(chunk);
            EXPECT_EQ(Cells(chunk), Generate(dynamic_cast<const TerrainGeneratorD&>(*fresh), c))
                << "the same cells as a chunk made through all its passes";

            // Kept cells serve once: the chunk made again runs its passes.
            TerrainChunk again(nullptr, c.X, c.Y);
            // A new chunk object at the same place: its first pass finds nothing kept any more,
            // because the chunk above has used it up.
            generator.GenerateChunkPass1(again);
            EXPECT_FALSE(generator.FirstPasses().Taken(again, false));
        }
    }
} // namespace FinishingStepsTests
