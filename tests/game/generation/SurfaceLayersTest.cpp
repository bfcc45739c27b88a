/*
 * Checks how the generator covers the ground of a chunk with a surface layer. A test fills columns
 * by hand, sets their climate, runs the layer step once and compares cells. The expected
 * thicknesses come from a second random source with the chunk's seed, replayed in the generator's
 * column order, x outside and z inside. A column that draws when it should not, or the reverse,
 * therefore breaks the columns after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/math/Point2.h"
#include "game/common/GameRandom.h"
#include "game/generation/TerrainGeneratorD.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/generation/GenerationWorld.h"

namespace SurfaceLayersTests
{
    using Game::TerrainChunk;
    using Game::TerrainGeneratorD;
    using GenerationTests::MakeGenerationWorld;

    namespace
    {
        // A chunk whose every column has a mountain factor of at most 0.9, so that up to y 100 a dry
        // column's layer is 4 to 7 cells thick.
        Engine::Point2 FindPlainChunk(const TerrainGeneratorD& generator)
        {
            // The search has no upper limit and goes along z at chunk x 5 until a chunk qualifies.
            // One column above 0.9 ends both inner loops.
            for (int cz = 0;; ++cz)
            {
                bool plain = true;
                for (int x = 0; x < 16 && plain; ++x)
                    for (int z = 0; z < 16 && plain; ++z)
                        plain = generator.MountainFactor(static_cast<float>(16 * 5 + x),
                                                         static_cast<float>(16 * cz + z)) <= 0.9f;
                if (plain)
                    return Engine::Point2(5, cz);
            }
        }

        // Fills y 0 to top inclusive and leaves the cells above as they are.
        void FillColumn(TerrainChunk& chunk, int x, int z, int top, int content)
        {
            for (int y = 0; y <= top; ++y)
                chunk.WriteCellLocal(x, y, z, content);
        }

        // Members are initialised in the order they are declared, and each of the later ones needs
        // an earlier one: the generator reads the world, the search uses the generator, and the
        // chunk takes the coordinates found. Reordering them would use members before they exist.
        struct Fixture
        {
            GenerationTests::GenerationWorld World = MakeGenerationWorld(4242);
            TerrainGeneratorD Generator{*World.Owner};
            Engine::Point2 Coords = FindPlainChunk(Generator);
            TerrainChunk Chunk{nullptr, Coords.X, Coords.Y};

            // The seed must be the one the generator uses for this chunk: world seed + x + 101 *
            // z. For chunk (5, 0) that is 4247. Every call returns a source at its first draw.
            Game::GameRandom ChunkRandom() const { return Game::GameRandom(4242 + Coords.X + 101 * Coords.Y); }
            void Lay() { Generator.LaySurfaceLayers(Chunk, GenerationTests::AirAndWater()); }
        };
    } // namespace

    TEST(SurfaceLayers, ColumnsDrawTheirThicknessInOrderAndEmptyColumnsDrawNothing)
    {
        Fixture f;
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
            {
                // Columns whose x + z is a multiple of 5 stay empty, and the tops of the others
                // vary from 40 to 89.
                if ((x + z) % 5 != 0)
                    FillColumn(f.Chunk, x, z, 40 + (7 * x + 3 * z) % 50, 3);
                // A cave just below some tops.
                if ((x + 2 * z) % 7 == 0 && (x + z) % 5 != 0)
                {
                    int top = 40 + (7 * x + 3 * z) % 50;
                    f.Chunk.WriteCellLocal(x, top - 1, z, 0);
                    f.Chunk.WriteCellLocal(x, top - 2, z, 0);
                }
                // Humidity 0 and temperature 10 everywhere (no band, no humid covering).
                f.Chunk.SetTemperatureLocal(x, z, 10);
            }
        // The copy has to be taken before laying, because the expected cells are derived from the
        // old ones.
        std::vector<int> before(f.Chunk.Cells.begin(), f.Chunk.Cells.end());
        f.Lay();

        Game::GameRandom random = f.ChunkRandom();
        int empty = 0;
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
            {
                if ((x + z) % 5 == 0)
                {
                    ++empty;
                    for (int y = 0; y < 256; ++y)
                        ASSERT_EQ(f.Chunk.ReadCellLocal(x, y, z), 0);
                    continue;
                }
                int top = 40 + (7 * x + 3 * z) % 50;
                // The draw comes after the check for an empty column, since drawing for those
                // would shift the thickness of the columns that follow.
                int thickness = random.Int(4, 7);
                for (int y = 0; y < 256; ++y)
                {
                    int old = before[static_cast<std::size_t>(TerrainChunk::CellIndex(x, y, z))];
                    // Thickness is counted in height, not in solid cells, and air stays air. With
                    // top 61, thickness 4 and a cave at 60 and 59, cells 61 and 58 change and the
                    // cave remains.
                    int expected = old != 0 && y > top - thickness && y <= top ? 2 : old;
                    ASSERT_EQ(f.Chunk.ReadCellLocal(x, y, z), expected) << x << ", " << y << ", " << z;
                }
            }
        // Remainder 0 occurs 4 times in 0 to 15 and the others 3 times, so 4 * 4 + 4 * (3 * 3) =
        // 52 columns are empty.
        EXPECT_EQ(empty, 52);
    }

    TEST(SurfaceLayers, TheFirstMatchingRuleChoosesTheContent)
    {
        struct Case
        {
            const char* Name;
            int Top, TopContent, Temperature, Humidity;
            int Expected;
            bool WaterAbove = false;
        };
        // Order matters where two rules could apply: shore ground at y 50 with humidity 9 gives 7
        // and not the band's 66, and a band wins over the water covering. Divisions are whole:
        // temperature 7 puts a band at 7 / 4 + 84 = 85, so 86 is one level off.
        const Case cases[] = {
            {"shore ground, temperature 5", 70, 4, 5, 0, 6},
            {"shore ground, temperature 6", 70, 4, 6, 12, 6},
            {"shore ground, temperature 7", 70, 4, 7, 0, 7},
            {"shore ground, temperature 0", 50, 4, 0, 9, 7},
            {"band below 66", 60, 3, 1, 9, 66},
            {"band at t / 4 + 84", 85, 3, 7, 9, 66},
            {"band at t / 4 + 103", 106, 67, 13, 9, 66},
            {"no band one level off", 86, 3, 7, 9, 2},
            {"no band at humidity 8", 60, 3, 1, 8, 2},
            {"humid water covering", 50, 3, 3, 10, 72, true},
            {"odd humidity under water", 50, 3, 3, 11, 2, true},
            {"temperature 4 under water", 50, 3, 4, 10, 2, true},
            {"band before water", 50, 3, 1, 9, 66, true},
            {"plain ground", 80, 67, 8, 4, 2},
        };
        for (const Case& c : cases)
        {
            // A fresh fixture keeps the columns of one case out of the next.
            Fixture f;
            FillColumn(f.Chunk, 3, 9, c.Top, c.TopContent);
            if (c.WaterAbove)
                for (int y = c.Top + 1; y <= 64; ++y)
                    f.Chunk.WriteCellLocal(3, y, 9, 18);
            f.Chunk.SetTemperatureLocal(3, 9, c.Temperature);
            f.Chunk.SetHumidityLocal(3, 9, c.Humidity);
            f.Lay();
            EXPECT_EQ(f.Chunk.ReadCellLocal(3, c.Top, 9), c.Expected) << c.Name;
            // The thickest layer is 7 cells and ends at top - 6, so the cell at top - 8 must be
            // untouched.
            EXPECT_EQ(f.Chunk.ReadCellLocal(3, c.Top - 8, 9), c.TopContent) << c.Name << ": below the layer";
            if (c.WaterAbove)
            {
                EXPECT_EQ(f.Chunk.ReadCellLocal(3, c.Top + 1, 9), 18) << c.Name;
            }
        }
    }

    TEST(SurfaceLayers, HighTopsFreezeToOneCellOrKeepTheirBareGround)
    {
        // At y 130 the height lowers the temperature by 3.
        ASSERT_EQ(Game::WeatherSubsystem::HeightTemperatureOffset(130), -3);
        Fixture f;
        // x = 0: frozen at 130 (no draw); x = 1: not frozen at 130; x = 2: shore ground in a frozen
        // column at 125; x = 3: an ordinary column at 60 whose thickness is the chunk's first draw
        // after the one of x = 1 and the one of x = 2.
        FillColumn(f.Chunk, 0, 0, 130, 3);
        // 3 - 3 = 0 counts as frozen, while the 4 - 3 = 1 of the next column does not.
        f.Chunk.SetTemperatureLocal(0, 0, 3);
        FillColumn(f.Chunk, 1, 0, 130, 3);
        f.Chunk.SetTemperatureLocal(1, 0, 4);
        FillColumn(f.Chunk, 2, 0, 125, 4);
        FillColumn(f.Chunk, 3, 0, 60, 3);
        f.Chunk.SetTemperatureLocal(3, 0, 10);
        f.Lay();

        EXPECT_EQ(f.Chunk.ReadCellLocal(0, 130, 0), 62);
        EXPECT_EQ(f.Chunk.ReadCellLocal(0, 129, 0), 3);
        EXPECT_EQ(f.Chunk.ReadCellLocal(1, 130, 0), 3);
        EXPECT_EQ(f.Chunk.ReadCellLocal(2, 125, 0), 4);
        Game::GameRandom random = f.ChunkRandom();
        // A range of one value still uses up a draw. Without these two calls the thickness below
        // would be taken from the first draw instead of the third.
        EXPECT_EQ(random.Int(0, 0), 0); // x = 1
        EXPECT_EQ(random.Int(0, 0), 0); // x = 2
        int thickness = random.Int(4, 7);
        for (int y = 50; y <= 60; ++y)
            EXPECT_EQ(f.Chunk.ReadCellLocal(3, y, 0), y > 60 - thickness ? 2 : 3) << y;
    }

    TEST(SurfaceLayers, TheSearchStartsBelowTheTopCellAndTheLayerStopsAboveTheBottom)
    {
        Fixture f;
        // A solid cell at y 255 over air is not looked at.
        FillColumn(f.Chunk, 0, 0, 70, 3);
        f.Chunk.WriteCellLocal(0, 255, 0, 3);
        // A top at y 3 gets at most three layer cells.
        FillColumn(f.Chunk, 0, 1, 3, 3);
        // A top at y 254 takes the cell above as empty, not as the water there; any column freezes
        // that high, so it gets the frozen covering.
        FillColumn(f.Chunk, 0, 2, 254, 3);
        f.Chunk.WriteCellLocal(0, 255, 2, 18);
        // Temperature 3 and humidity 10 are the values that give covering 72 under water in the
        // rule table, so mistaking the cell above for water could show here.
        f.Chunk.SetTemperatureLocal(0, 2, 3);
        f.Chunk.SetHumidityLocal(0, 2, 10);
        f.Lay();

        Game::GameRandom random = f.ChunkRandom();
        int thickness = random.Int(4, 7);
        EXPECT_EQ(f.Chunk.ReadCellLocal(0, 255, 0), 3);
        EXPECT_EQ(f.Chunk.ReadCellLocal(0, 70, 0), 2);
        // These two lines pin the lower edge: with thickness 4, y 66 keeps its ground and y 67 is
        // the lowest layer cell.
        EXPECT_EQ(f.Chunk.ReadCellLocal(0, 70 - thickness, 0), 3);
        EXPECT_EQ(f.Chunk.ReadCellLocal(0, 71 - thickness, 0), 2);
        for (int y = 1; y <= 3; ++y)
            EXPECT_EQ(f.Chunk.ReadCellLocal(0, y, 1), 2) << y;
        // Even the smallest thickness of 4 would reach y 0 from a top at 3, so this cell shows
        // that the layer stops at y 1.
        EXPECT_EQ(f.Chunk.ReadCellLocal(0, 0, 1), 3);
        EXPECT_EQ(f.Chunk.ReadCellLocal(0, 254, 2), 62);
        EXPECT_EQ(f.Chunk.ReadCellLocal(0, 253, 2), 3);
        EXPECT_EQ(f.Chunk.ReadCellLocal(0, 255, 2), 18);
    }

    TEST(SurfaceLayers, RidgesAndHeightThinTheLayer)
    {
        auto world = MakeGenerationWorld(4242);
        TerrainGeneratorD generator(*world.Owner);
        // A chunk on a ridge: where the mountain factor exceeds 0.9 a dry column's layer is thinner.
        for (int cx = 0; cx < 1000; ++cx)
        {
            float m = generator.MountainFactor(16.0f * cx, 0.0f);
            if (m < 0.99f)
                continue;
            TerrainChunk chunk(nullptr, cx, 0);
            FillColumn(chunk, 0, 0, 90, 3);
            generator.LaySurfaceLayers(chunk, GenerationTests::AirAndWater());
            // The factor runs from 0 at 0.9 to 1 at 1.0 and shrinks both bounds. At 0.99 it is
            // 0.9, so the bounds 0.4 and 0.7 both truncate to 0 and the ground stays bare.
            float f = (m - 0.9f) / 0.1f;
            Game::GameRandom random(4242 + cx);
            int thickness = random.Int(static_cast<int>(4.0f - 4.0f * f), static_cast<int>(7.0f - 7.0f * f));
            EXPECT_LE(thickness, 1);
            for (int y = 80; y <= 90; ++y)
                EXPECT_EQ(chunk.ReadCellLocal(0, y, 0), y > 90 - thickness ? 2 : 3) << y;
            // One ridge is enough; the failure below is reached only when no chunk of the row
            // qualifies.
            return;
        }
        FAIL() << "no ridge found";
    }
} // namespace SurfaceLayersTests
