// Value bars: how much of the value each cell shows (smooth, whole, halves, from the far end, with a
// gradient), the blinks, the limits of the value and the cell count, and bars drawn from a layout.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/platform/Time.h"
#include "entity/XmlHelpers.h"
#include "game/ui/WidgetList.h"
#include "game/ui/controls/ValueBarWidget.h"
#include "game/ui/panels/CanvasWidget.h"
#include "tests/game/ui/gl/UiGlTestSupport.h"

namespace ValueBarWidgetGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector2;

    namespace
    {
        // The tests never set these two colours on the bars that they compare with them, so they
        // pin the widget's default colours.
        const Color Filled(16, 140, 0, 255);
        const Color Empty(48, 48, 48, 255);

        class ValueBarWidgetGlTest : public UiGlTests::WidgetTreeGlTest
        {
        protected:
            // The target must hold every bar of the layout test: the column reaches x = 200 + 14 =
            // 214 and y = 10 + 64 = 74.
            ValueBarWidgetGlTest() : WidgetTreeGlTest(220, 130) {}
        };

        ::testing::AssertionResult CloseColour(Color a, Color b)
        {
            // The channels are subtracted as ints, larger minus smaller, so a difference can't
            // wrap around.
            auto d = [](int x, int y) { return x > y ? x - y : y - x; };
            // One step of difference per channel is allowed, because a blended colour may be
            // rounded either way.
            if (d(a.R(), b.R()) <= 1 && d(a.G(), b.G()) <= 1 && d(a.B(), b.B()) <= 1 && d(a.A(), b.A()) <= 1)
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure()
                   << "(" << int(a.R()) << "," << int(a.G()) << "," << int(a.B()) << "," << int(a.A()) << ") is not ("
                   << int(b.R()) << "," << int(b.G()) << "," << int(b.B()) << "," << int(b.A()) << ")";
        }

        // The colours of the whole cells (every second half-step) or of every half.
        std::vector<Color> Cells(const ValueBarWidget& bar)
        {
            std::vector<Color> colours;
            // CellColor counts in half cells, so whole cell n is read at 2n. Eight whole cells are
            // read at 0, 2 to 14 and give 8 colours; ten cells by halves give 20.
            for (int i = 0; i < 2 * bar.CellCount(); i += bar.HalfCells() ? 1 : 2)
                colours.push_back(bar.CellColor(i));
            return colours;
        }
    } // namespace

    TEST_F(ValueBarWidgetGlTest, EachCellShowsItsShareOfTheValue)
    {
        struct Case
        {
            const char* Name;
            int Count;
            float Value;
            bool Smooth, Halves, Flip;
            // 'F' filled, 'E' empty, 'P' partly: the blend the case names.
            const char* Expected;
            float Partly;
        };
        // The value times the count gives the filled length in cells: 0.55 * 8 = 4.4 fills cells 0
        // to 3 and leaves 0.4 for cell 4. By halves, 0.35 * 10 = 3.5 cells are seven letters of
        // the expected string.
        const Case cases[] = {
            {"half of eight", 8, 0.5f, true, false, false, "FFFFEEEE", 0.0f},
            {"0.55 of eight: cell 4 at 40 %", 8, 0.55f, true, false, false, "FFFFPEEE", 0.4f},
            {"not smooth: any fill is whole", 8, 0.55f, false, false, false, "FFFFFEEE", 0.0f},
            {"from the far end", 8, 0.25f, true, false, true, "EEEEEEFF", 0.0f},
            {"3.5 of ten by halves, whole", 10, 0.35f, false, true, false, "FFFFFFFEEEEEEEEEEEEE", 0.0f},
            // Each half takes the whole-cell formula: the first half of cell 3 is half blended.
            {"3.5 of ten by halves, smooth", 10, 0.35f, true, true, false, "FFFFFFPEEEEEEEEEEEEE", 0.5f},
        };
        for (const Case& c : cases)
        {
            // A new bar for each case keeps the settings of one case out of the next.
            ValueBarWidget bar;
            bar.CellCount(c.Count);
            bar.Value(c.Value);
            bar.SmoothFill(c.Smooth);
            bar.HalfCells(c.Halves);
            bar.FlipDirection(c.Flip);
            std::vector<Color> colours = Cells(bar);
            // This has to stop the test on a mismatch, since the loop below indexes the expected
            // string by the number of colours.
            ASSERT_EQ(colours.size(), std::strlen(c.Expected)) << c.Name;
            for (size_t i = 0; i < colours.size(); ++i)
            {
                // Partly is read only for 'P', so the other cases leave it at zero.
                Color expected = c.Expected[i] == 'F'   ? Filled
                                 : c.Expected[i] == 'E' ? Empty
                                                        : Color::Lerp(Empty, Filled, c.Partly);
                EXPECT_TRUE(CloseColour(colours[i], expected)) << c.Name << ", cell " << i;
            }
        }
    }

    TEST_F(ValueBarWidgetGlTest, AGradientRunsFromTheFirstCellToTheLastAndLimitsHold)
    {
        ValueBarWidget bar;
        bar.CellCount(5);
        bar.Value(1.0f);
        bar.FilledColor(Color(255, 0, 0));
        bar.FilledColorEnd(Color(0, 0, 255));
        EXPECT_EQ(bar.CellColor(0), Color(255, 0, 0));
        // Index 4 is cell 2 of cells 0 to 4, which lies 2/4 of the way along the gradient. The
        // last cell is at index 8.
        EXPECT_EQ(bar.CellColor(4), Color::Lerp(Color(255, 0, 0), Color(0, 0, 255), 0.5f));
        EXPECT_TRUE(CloseColour(bar.CellColor(8), Color(0, 0, 255)));
        bar.CellCount(1);
        EXPECT_EQ(bar.CellColor(0), Color(255, 0, 0)) << "one cell has no gradient";

        // Out-of-range input is clamped, not refused: the cell count to 1 to 1000 and the value to
        // 0 to 1.
        bar.CellCount(0);
        EXPECT_EQ(bar.CellCount(), 1);
        bar.CellCount(5000);
        EXPECT_EQ(bar.CellCount(), 1000);
        bar.Value(1.7f);
        EXPECT_EQ(bar.Value(), 1.0f);
        bar.Value(-0.2f);
        EXPECT_EQ(bar.Value(), 0.0f);
    }

    TEST_F(ValueBarWidgetGlTest, ABarBlinksWhileDrawnAndFewerBlinksChangeNothing)
    {
        auto root = std::make_shared<CanvasWidget>();
        auto bar = std::make_shared<ValueBarWidget>();
        bar->Value(1.0f);
        root->Children().Add(bar);
        // The frame duration is shared by the whole program, so it is put back at the end. The
        // checks between are all EXPECTs, which don't leave the test early and skip that.
        float saved = Engine::Time::FrameDuration;
        Engine::Time::FrameDuration = 1.0f / 60.0f;

        bar->Flash(3);
        EXPECT_EQ(bar->FlashCount(), 3.0f);
        // A quarter of a second is one blink: half-way through it the filled cells are dark.
        for (int i = 0; i < 8; ++i)
            DrawTree(*root, Color::Black);
        // Each drawn frame takes 4/60 off the count, so eight frames leave about 2.47, close to
        // the middle of the first blink.
        EXPECT_NEAR(bar->FlashCount(), 3.0f - 8.0f * 4.0f / 60.0f, 1e-4f);
        EXPECT_LT(bar->CellColor(0).G(), Filled.G() / 4);
        for (int i = 0; i < 7; ++i)
            DrawTree(*root, Color::Black);
        // Fifteen frames have now used exactly one blink (15 * 4 / 60 = 1). A request smaller than
        // what remains neither adds to the count nor shortens it.
        bar->Flash(1);
        EXPECT_NEAR(bar->FlashCount(), 2.0f, 1e-4f) << "two blinks remain, one more asked: unchanged";
        // Thirty more frames use up the last two blinks, 45 frames in all, and the cell returns to
        // its plain colour.
        for (int i = 0; i < 30; ++i)
            DrawTree(*root, Color::Black);
        EXPECT_NEAR(bar->FlashCount(), 0.0f, 1e-4f) << "three blinks over 0.75 s of drawn frames";
        EXPECT_TRUE(CloseColour(bar->CellColor(0), Filled));
        Engine::Time::FrameDuration = saved;
    }

    TEST_F(ValueBarWidgetGlTest, BarsFromALayoutAreOutlinedAndLaidOutAlongTheirDirection)
    {
        const char* layout = R"(<Layout xmlns="widgets:Game">
  <ValueBarWidget Name="row" CellCount="8" CellSize="20,20" Spacing="4" Value="0.55" CanvasWidget.Position="10,10"/>
  <ValueBarWidget Name="halves" CellCount="10" CellSize="16,16" Spacing="2" Value="0.35" HalfCells="true" SmoothFill="false" FilledColor="220,180,40" FilledColorEnd="220,40,40" CanvasWidget.Position="10,44"/>
  <ValueBarWidget Name="column" CellCount="4" CellSize="14,14" Spacing="2" Value="0.25" LayoutDirection="1" FlipDirection="true" FilledColor="60,120,230" CanvasWidget.Position="200,10"/>
</Layout>)";
        auto root = std::make_shared<CanvasWidget>();
        auto document = Entities::XmlHelpers::LoadXmlFromString(layout, false);
        WidgetBase::LoadContents(*root, document.Root());
        auto image = DrawTree(*root, Color(90, 90, 90));
        UiGlTests::SavePng(*image, "value_bars.png");

        auto* row = FindChild<ValueBarWidget>(root->Children(), "row");
        auto* column = FindChild<ValueBarWidget>(root->Children(), "column");
        // Every cell brings a full gap with it, half on each side, so eight cells take 8 * 24 and
        // not 8 * 20 + 7 * 4. The sizes are read after DrawTree because its layout pass measures
        // the widgets.
        EXPECT_EQ(row->DesiredSize(), Vector2(24.0f * 8.0f, 20.0f));
        EXPECT_EQ(column->DesiredSize(), Vector2(14.0f, 16.0f * 4.0f));
        // Each cell sits centred in its slot: the first starts half a gap in. Inside, the fill; on the
        // edge, the outline in a darker shade of the cell's own colour.
        EXPECT_EQ(image->GetPixel(10 + 2 + 10, 20), Filled);
        // The terms are the bar's position, half a gap, four slots of 24 and half a cell: x = 118,
        // the middle of cell 4.
        EXPECT_TRUE(CloseColour(image->GetPixel(10 + 2 + 4 * 24 + 10, 20), Color::Lerp(Empty, Filled, 0.4f)));
        EXPECT_EQ(image->GetPixel(10 + 2 + 7 * 24 + 10, 20), Empty);
        // The first cell spans x = 12 to 32. Pixels around both edges are tried and one match is
        // enough, so the test doesn't depend on the exact pixel the line lands on.
        bool outlined = false;
        for (int x : {11, 12, 13, 30, 31, 32})
            outlined = outlined || CloseColour(image->GetPixel(x, 20), Color::MultiplyRgb(Filled, 0.75f));
        EXPECT_TRUE(outlined);
        EXPECT_EQ(image->GetPixel(10, 20), Color(90, 90, 90)) << "the half gap before the first cell";
        // By halves: the first half of cell 3 filled, its second half empty.
        EXPECT_NE(image->GetPixel(10 + 1 + 3 * 18 + 4, 52), Empty);
        // Cell 3 starts at 10 + 1 + 3 * 18 = 65 and each half is 8 wide, so 69 lies in the first
        // half and 77 in the second.
        EXPECT_EQ(image->GetPixel(10 + 1 + 3 * 18 + 12, 52), Empty);
        // The column fills from its bottom cell.
        EXPECT_EQ(image->GetPixel(207, 10 + 1 + 7), Empty);
        // A value of 0.25 fills one cell of four, and the flip makes it the last: y = 10 + 1 + 48
        // + 7 = 66, while the top cell at y = 18 stays empty.
        EXPECT_EQ(image->GetPixel(207, 10 + 1 + 3 * 16 + 7), Color(60, 120, 230));
    }
} // namespace ValueBarWidgetGlTests
