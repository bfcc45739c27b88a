/*
 * Checks the lights a circuit can drive: lamps that store their level in the cell's data, and
 * LEDs, level lights and binary and seven-segment displays that show theirs through glow points.
 * Fed writes a cell, adds the element on it, links a test source and queues the element; after
 * that a test changes the voltage and runs one step before it looks. Glow points change at that
 * step, while a lamp's cell follows only ten steps after its level last changed, so the lamp tests
 * count steps exactly.
 */
#include <gtest/gtest.h>

#include "game/subsystems/circuits/GlowDisplayElements.h"
#include "game/subsystems/circuits/LampElements.h"
#include "game/terrain/CellValue.h"
#include "tests/game/subsystems/circuits/gl/CircuitWorldTest.h"

namespace LampElementsTests
{
    using namespace Game;
    using CircuitTests::CircuitWorldTest;
    using CircuitTests::TestSource;

    namespace
    {
        constexpr int Y = 5;
        constexpr int Granite = GameTests::Granite;
        const Engine::Color Transparent = Engine::Color::Transparent;

        class LampElementsTest : public CircuitWorldTest
        {
        protected:
            // An element on the floor of a cell, fed by a source of the given voltage.
            template <typename T, typename... Args>
            std::pair<T*, TestSource*> Fed(int x, int z, int data, float voltage, Args&&... args)
            {
                // The cell comes first because elements take colour, face or level from it when
                // they are made. The block is granite throughout: the type T decides what is
                // tested, not the cell's contents.
                SetCell(x, Y, z, CellValue::Make(Granite, 0, data));
                T& element = Add<T>(CellFace(x, Y, z, 4), std::forward<Args>(args)...);
                // The source takes the cell at x + 1, so tests with several elements place them
                // three cells apart to keep them from overlapping.
                TestSource& source = Source(CellFace(x + 1, Y, z, 4), voltage);
                Link(source, element);
                // Without this the element would not be asked to simulate at the next step, and
                // the step counts below would be off.
                circuits->QueueElement(element, circuits->CurrentStep() + 1);
                return {&element, &source};
            }
            // Bits 3-6 of the data hold the level and bits 0-2 the mounting face: 6 << 3 | 4 is
            // 52, and 52 >> 3 & 15 gives 6 again.
            int LampLevel(int x, int z) const { return (CellValue::Data(Cell(x, Y, z)) >> 3) & 15; }
        };
    } // namespace

    TEST_F(LampElementsTest, LampWritesItsLevelFromTheStrongestInput)
    {
        // The levels fit 30 * (voltage - 0.5), rounded and not below 0: 8/15 gives 1, 0.75 gives
        // 7.5 and so 8, and 1 gives 15. An input of exactly 0.5 still gives 0.
        const struct
        {
            float voltage;
            int level;
        } cases[] = {{0.0f, 0}, {0.5f, 0}, {8.0f / 15.0f, 1}, {0.75f, 8}, {1.0f, 15}};
        int x = 0;
        for (const auto& c : cases)
        {
            auto [lamp, source] =
                Fed<LampElement>(x, 0, 6 << 3 | 4, c.voltage, CellValue::Make(Granite, 0, 6 << 3 | 4));
            EXPECT_EQ(6, lamp->Level()) << "a new lamp starts at its cell's level";
            // Its level changes at its first step and is written ten steps later.
            Steps(10);
            EXPECT_EQ(6, LampLevel(x, 0)) << "voltage " << c.voltage;
            // The first step changes the level and the write follows ten steps after it, on the
            // eleventh. The cell starts at 6, a level none of the cases ends at, so each of them
            // has a write to see.
            Steps(1);
            EXPECT_EQ(c.level, LampLevel(x, 0)) << "voltage " << c.voltage;
            EXPECT_EQ(4, CellValue::Data(Cell(x, Y, 0)) & 7) << "the mounting face stays";
            x += 3;
        }
    }

    TEST_F(LampElementsTest, LampWritesItsCellTenStepsAfterItsLevelLastChanged)
    {
        auto [lamp, source] = Fed<LampElement>(0, 0, 0, 0.0f, CellValue::Make(Granite, 0, 0));
        // The steps below count from here: the level goes to 15 at made + 2, to 0 at made + 6 and
        // back to 15 at made + 7, so the write is due at made + 17.
        const int made = circuits->CurrentStep();
        Steps(1);
        SetVoltage(*source, 1.0f);
        Steps(1);
        EXPECT_EQ(15, lamp->Level());
        EXPECT_EQ(made + 2, lamp->LastChangeStep());
        // A flicker meanwhile holds the write back until ten steps after the last change.
        Steps(3);
        SetVoltage(*source, 0.0f);
        Steps(1);
        SetVoltage(*source, 1.0f);
        Steps(1);
        EXPECT_EQ(made + 7, lamp->LastChangeStep());
        // This passes made + 12, when the first change alone would have been written. The cell
        // must still hold 0 at made + 16, so a later change really does cancel the earlier date.
        Steps(9);
        EXPECT_EQ(0, LampLevel(0, 0)) << "nine steps after the last change";
        Steps(1);
        EXPECT_EQ(made + 17, circuits->CurrentStep());
        EXPECT_EQ(15, LampLevel(0, 0));
    }

    TEST_F(LampElementsTest, LedLightsInItsCellsColourWhileAnyInputIsHigh)
    {
        // The lowest and highest value of the three colour bits, and one between.
        const int colours[] = {0, 2, 7};
        int x = 0;
        for (int colour : colours)
        {
            auto [led, source] = Fed<LedElement>(x, 0, colour << 3 | 4, 0.0f);
            ASSERT_NE(nullptr, led->Point());
            EXPECT_EQ(CircuitLightColors[static_cast<std::size_t>(colour)], led->LitColor());
            // The reference is kept over the steps: the LED recolours this one point and does not
            // replace it.
            const GlowPoint& point = *led->Point();
            EXPECT_FLOAT_EQ(x + 0.5f, point.Position.X);
            EXPECT_FLOAT_EQ(Y + 0.0625f, point.Position.Y) << "just above the floor";
            EXPECT_EQ(1, point.Type);
            Steps(1);
            EXPECT_EQ(Transparent, point.Color);
            // The threshold belongs to the high side: 0.5 lights the LED and 0.4999 turns it off.
            SetVoltage(*source, 0.5f);
            Steps(1);
            EXPECT_EQ(led->LitColor(), point.Color) << "colour " << colour;
            SetVoltage(*source, 0.4999f);
            Steps(1);
            EXPECT_EQ(Transparent, point.Color);
            x += 3;
        }
        // Dark LEDs keep their point, so there is still one for each of the three.
        EXPECT_EQ(3, static_cast<int>(glow->GlowPoints().size()));
    }

    TEST_F(LampElementsTest, RemovingLightsGivesBackEveryGlowPoint)
    {
        auto [led, ledSource] = Fed<LedElement>(0, 0, 4, 1.0f);
        auto [seven, sevenSource] = Fed<SevenSegmentDisplayElement>(3, 0, 1, 1.0f);
        auto [binary, binarySource] = Fed<BinaryDisplayElement>(6, 0, 4, 1.0f);
        // Points are taken when the elements are made, before any step: 1 for the LED, 7 for the
        // segments and 4 for the binary display.
        EXPECT_EQ(12, static_cast<int>(glow->GlowPoints().size()));
        Steps(1);
        // The digit F has four bars.
        EXPECT_EQ(1 + 4 + 4, glow->LitCount());
        // The display gives back its dark bars as well as the four lit ones: 12 - 7 - 1 leaves the
        // 4 of the binary display.
        circuits->RemoveElement(*seven);
        circuits->RemoveElement(*led);
        EXPECT_EQ(4, static_cast<int>(glow->GlowPoints().size()));
        circuits->RemoveElement(*binary);
        EXPECT_TRUE(glow->GlowPoints().empty());
    }

    TEST_F(LampElementsTest, LevelLightsShowThePaletteColourOfTheirLevel)
    {
        // The palette starts at level 8, the first whose voltage is above 0.5, so the colour index
        // is level - 8: level 12 shows entry 4. Lower levels stay dark.
        const struct
        {
            int level;
            Engine::Color color;
        } cases[] = {{0, Transparent},
                     {7, Transparent},
                     {8, CircuitLightColors[0]},
                     {9, CircuitLightColors[1]},
                     {12, CircuitLightColors[4]},
                     {15, CircuitLightColors[7]}};
        auto [led, ledSource] = Fed<LevelLedElement>(0, 0, 4, 0.0f);
        auto [lamp, lampSource] = Fed<LevelLampElement>(3, 0, 4, 0.0f);
        EXPECT_FLOAT_EQ(0.0324f, led->Points()[0]->Size);
        EXPECT_FLOAT_EQ(0.52f, lamp->Points()[0]->Size);
        for (const auto& c : cases)
        {
            SetVoltage(*ledSource, c.level / 15.0f);
            SetVoltage(*lampSource, c.level / 15.0f);
            Steps(1);
            EXPECT_EQ(c.color, led->Points()[0]->Color) << "level " << c.level;
            EXPECT_EQ(c.color, lamp->Points()[0]->Color) << "level " << c.level;
        }
    }

    TEST_F(LampElementsTest, BinaryDisplayLightsTheBitsOfItsLevel)
    {
        // Red (colour 2), on the floor.
        auto [display, source] = Fed<BinaryDisplayElement>(0, 0, 2 << 3 | 4, 0.0f);
        const Engine::Color red = CircuitLightColors[2];
        // 5 and 10 light opposite pairs, 0101 and 1010, so a swapped or stuck light shows up; 1
        // and 8 light the first and the last alone.
        const int levels[] = {5, 10, 15, 0, 1, 8};
        for (int level : levels)
        {
            SetVoltage(*source, level / 15.0f);
            Steps(1);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(((level >> i) & 1) != 0 ? red : Transparent,
                          display->Points()[static_cast<std::size_t>(i)]->Color)
                    << "level " << level << " light " << i;
        }
        // Lights 0 and 1 on the upper row, 0 and 2 on the right column, a quarter cell from the middle.
        const auto& p = display->Points();
        // On the floor the lights lie in the X-Z plane. The sum allows the half cell on either
        // axis; the next check, equal X, puts all of it on Z.
        EXPECT_FLOAT_EQ(0.5f, std::fabs(p[0]->Position.X - p[1]->Position.X) +
                                  std::fabs(p[0]->Position.Z - p[1]->Position.Z));
        EXPECT_FLOAT_EQ(p[0]->Position.X, p[1]->Position.X);
        EXPECT_FLOAT_EQ(p[0]->Position.Z, p[2]->Position.Z);
        EXPECT_FLOAT_EQ(p[1]->Position.Z, p[3]->Position.Z);
        // Signed on purpose: light 0 must lie on the +X side of light 2, so a mirrored layout
        // fails.
        EXPECT_FLOAT_EQ(0.5f, p[0]->Position.X - p[2]->Position.X);
    }

    TEST_F(LampElementsTest, SevenSegmentDisplayShowsEachLevelAsOneDigit)
    {
        // On the +Z side of a post, facing +Z: data bits 0-1 hold the face.
        SetCell(0, Y, 0, CellValue::Make(Granite, 0, 0));
        auto [display, source] = Fed<SevenSegmentDisplayElement>(0, 1, 5 << 3 | 0, 0.0f);
        const Engine::Color green = CircuitLightColors[5];
        // The input never changed from 0, so this step shows that the first simulation draws the
        // digit without waiting for a new level.
        Steps(1);
        // Shown on its first simulation even at input 0: the digit 0 has every bar but the middle one.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(i == 6 ? Transparent : green, display->Points()[static_cast<std::size_t>(i)]->Color) << i;
        // The bars of each digit, by segment: top, upper left, lower left, bottom, lower right, upper right, middle.
        const char* digits[16] = {"1111110", "0000110", "1011011", "1001111", "0100111", "1101101",
                                  "1111101", "1000110", "1111111", "1101111", "1110111", "0111101",
                                  "1111000", "0011111", "1111001", "1110001"};
        // Counting down makes the first pass a real change, from the 0 shown above to 15.
        // Character i of a digit's string belongs to bar i: level 1 is "0000110", which lights
        // bars 4 and 5, the two on the right.
        for (int level = 15; level >= 0; --level)
        {
            SetVoltage(*source, level / 15.0f);
            Steps(1);
            for (int i = 0; i < 7; ++i)
                EXPECT_EQ(digits[level][i] == '1' ? green : Transparent,
                          display->Points()[static_cast<std::size_t>(i)]->Color)
                    << "level " << level << " segment " << i;
        }
        const auto& p = display->Points();
        // The top bar and the upper left bar have different types, one for lying and one for
        // upright bars.
        EXPECT_EQ(2, p[0]->Type);
        EXPECT_EQ(3, p[1]->Type);
        EXPECT_FLOAT_EQ(Y + 0.5f + 6.0f / 16.0f, p[0]->Position.Y);
        // The display's cell begins at z = 1, where the post ends, and the bars float 1/16 in
        // front of it.
        EXPECT_FLOAT_EQ(1.0625f, p[0]->Position.Z) << "just off the post";
        EXPECT_FLOAT_EQ(1.35f, p[6]->Size);
    }

    TEST_F(LampElementsTest, LedOnACellNamingAFaceThatDoesNotExistLightsAsOnTheFloor)
    {
        // Data bits 0-2 hold 7, which names no face: the light sits as if on the floor.
        SetCell(0, Y, 0, CellValue::Make(Granite, 0, 3 << 3 | 7));
        LedElement& led = Add<LedElement>(CellFace(0, Y, 0, 4));
        TestSource& source = Source(CellFace(1, Y, 0, 4), 1.0f);
        Link(source, led);
        circuits->QueueElement(led, circuits->CurrentStep() + 1);
        Steps(1);
        // The point must exist even for face 7; the checks after this one read through it.
        ASSERT_NE(nullptr, led.Point());
        // The bad face bits leave the colour alone: 3 << 3 | 7 is 31, and 31 >> 3 is still 3.
        EXPECT_EQ(CircuitLightColors[3], led.Point()->Color);
        EXPECT_FLOAT_EQ(Y + 0.0625f, led.Point()->Position.Y);
    }
} // namespace LampElementsTests
