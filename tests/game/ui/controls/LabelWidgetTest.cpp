/*
 * Measures a label with a monospace font, so that line breaks and sizes can be worked out by
 * counting characters. Text goes in through the fixture's Measure helper, which returns the laid
 * out lines; DesiredSize then tells how much room they take. Settings stay on the label within a
 * test, so later expectations build on the setters called before them, while GoogleTest makes a
 * new fixture, and so a new label and font, for the next test.
 */
#include "game/ui/controls/LabelWidget.h"
#include "tests/game/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace LabelWidgetTests
{
    using namespace Game;
    using Engine::Vector2;

    namespace
    {
        // Every character 10 wide, lines 20 high: "..." is 30 wide.
        class LabelWidgetTest : public ::testing::Test
        {
        protected:
            void SetUp() override { label.Font(font); }

            // Sets the text, measures it and returns the lines by value, so a later measure cannot
            // change a result already taken. Wrapping, ellipsis and the like must be set before
            // the call.
            std::vector<std::u16string> Measure(const std::string& text, Vector2 available)
            {
                label.Text(text);
                label.Measure(available);
                return label.Lines();
            }

            std::shared_ptr<Engine::GlyphFont> font = UiTests::MakeMonospaceFont();
            LabelWidget label;
        };

        using Lines = std::vector<std::u16string>;
    } // namespace

    TEST_F(LabelWidgetTest, EmptyTextIsOneEmptyLineAndNothingToDraw)
    {
        EXPECT_EQ(Measure("", {100.0f, 100.0f}), Lines{u""});
        EXPECT_FALSE(label.IsDrawRequired());
        // No width, but the one empty line still counts with its full height of 20.
        EXPECT_EQ(label.DesiredSize(), Vector2(0.0f, 20.0f));
        EXPECT_FALSE(label.IsHitTestVisible());

        Measure("text", {100.0f, 100.0f});
        EXPECT_TRUE(label.IsDrawRequired());
        // The text stays; an alpha of 0 alone is enough to make drawing unnecessary.
        label.Color(Engine::Color(255, 255, 255, 0));
        label.Measure({100.0f, 100.0f});
        EXPECT_FALSE(label.IsDrawRequired());
    }

    TEST_F(LabelWidgetTest, LineFeedsSplitLinesAndTheLastLineIsOneGlyphHigh)
    {
        EXPECT_EQ(Measure("one\nlonger", {1000.0f, 1000.0f}), (Lines{u"one", u"longer"}));
        // The widest line counts: "longer" is 6 x 10 = 60, and two lines are 2 x 20 = 40.
        EXPECT_EQ(label.DesiredSize(), Vector2(60.0f, 40.0f));
        label.FontSpacing({1.0f, 5.0f});
        label.FontScale(2.0f);
        label.Measure({1000.0f, 1000.0f});
        // Line step (20 + 5) x 2; the last line 20 x 2; widths (6 x (10 + 1)) x 2.
        EXPECT_FLOAT_EQ(label.LineStep(), 50.0f);
        EXPECT_EQ(label.DesiredSize(), Vector2(132.0f, 90.0f));
        // The fixed width of 100 replaces the measured 132, while the negative height leaves the
        // measured 90 in force.
        label.Size({100.0f, -1.0f});
        label.Measure({1000.0f, 1000.0f});
        EXPECT_EQ(label.DesiredSize(), Vector2(100.0f, 90.0f));
    }

    TEST_F(LabelWidgetTest, WrapsAtBlanksOrInsideLongWords)
    {
        label.WordWrap(true);
        // "hello world" would need 110 and "world foo" 90, both over 80. The blank at a break
        // belongs to neither line.
        EXPECT_EQ(Measure("hello world foo", {80.0f, 1000.0f}), (Lines{u"hello", u"world", u"foo"}));
        EXPECT_EQ(Measure("abcdefghij", {45.0f, 1000.0f}), (Lines{u"abcd", u"efgh", u"ij"}));
        // At least one character per line, however narrow.
        EXPECT_EQ(Measure("abc", {1.0f, 1000.0f}), (Lines{u"a", u"b", u"c"}));
        // Seven characters would fit, but the break goes after the hyphen, which stays on the
        // first line.
        EXPECT_EQ(Measure("well-known", {75.0f, 1000.0f}), (Lines{u"well-", u"known"}));
        // The empty paragraph keeps its line, and the blanks at the end of the text are dropped.
        EXPECT_EQ(Measure("a\n\nb  ", {100.0f, 1000.0f}), (Lines{u"a", u"", u"b"}));
    }

    TEST_F(LabelWidgetTest, EllipsisEndsTheLastLineThatFitsTheHeight)
    {
        label.WordWrap(true);
        label.Ellipsis(true);
        // Two lines of 20 fit the height of 40. The second is cut so that the marker fits too:
        // "bbb..." is 60 of the 65 available.
        EXPECT_EQ(Measure("aaa bbb ccc ddd eee\nzzz", {65.0f, 40.0f}), (Lines{u"aaa", u"bbb..."}));
        // Less than one line high: still one line.
        EXPECT_EQ(Measure("aaa bbb ccc ddd eee\nzzz", {65.0f, 10.0f}), (Lines{u"aaa..."}));
        // A last line that fits whole gets no marker, even though a paragraph is dropped.
        EXPECT_EQ(Measure("aaa\nbbb\nccc", {100.0f, 40.0f}), (Lines{u"aaa", u"bbb"}));
    }

    TEST_F(LabelWidgetTest, EllipsisWithoutWrappingCutsEachParagraph)
    {
        label.Ellipsis(true);
        // Three characters and the marker fill the 60 exactly; "ab" fits and stays whole.
        EXPECT_EQ(Measure("abcdefgh\nab", {60.0f, 1000.0f}), (Lines{u"abc...", u"ab"}));
        // Text that fits the width keeps every character, even where the marker would not fit beside it.
        EXPECT_EQ(Measure("abcdefgh", {85.0f, 1000.0f}), (Lines{u"abcdefgh"}));
    }

    TEST_F(LabelWidgetTest, MaxLinesKeepsTheFirstLines)
    {
        label.MaxLines(1);
        EXPECT_EQ(Measure("a\nb\nc", {100.0f, 100.0f}), (Lines{u"a"}));
        label.MaxLines(0);
        label.Measure({100.0f, 100.0f});
        // Zero lines differs from empty text: there is not even an empty line, so the height is 0
        // as well.
        EXPECT_TRUE(label.Lines().empty());
        EXPECT_EQ(label.DesiredSize(), Vector2(0.0f, 0.0f));
    }

    TEST_F(LabelWidgetTest, KeptLayoutServesNearbyWidths)
    {
        label.WordWrap(true);
        Measure("some words to wrap here", {300.0f, 100.0f});
        Vector2 first = label.DesiredSize();
        // A change the label cannot see shows whether the lines were laid out again.
        font->Scale = 2.0f;
        label.Measure({300.05f, 100.0f});
        EXPECT_EQ(label.DesiredSize(), first);
        // The text is 23 characters, 230 wide, so at 231 the kept lines still fit.
        label.Measure({231.0f, 100.0f});
        EXPECT_EQ(label.DesiredSize(), first) << "between the widest line and the last width";
        label.Measure({300.0f, 120.0f});
        EXPECT_NE(label.DesiredSize(), first) << "another height lays out again";
        font->Scale = 1.0f;
        label.FontScale(1.0f);
        label.Text("other");
        label.Measure({300.0f, 120.0f});
        // The available size is that of the measure before, so the new result comes from the
        // setters: 5 x 10 = 50 by one line of 20.
        EXPECT_EQ(label.DesiredSize(), Vector2(50.0f, 20.0f));
    }

    TEST_F(LabelWidgetTest, TurnedTextWrapsAlongTheHeight)
    {
        label.WordWrap(true);
        label.TextOrientation(1);
        EXPECT_EQ(Measure("ab cd", {200.0f, 40.0f}), (Lines{u"ab", u"cd"}));
        // The height of 40 limits the line length here, and "ab cd" needs 50. Two lines of 20 side
        // by side give the width, two characters the height.
        EXPECT_EQ(label.DesiredSize(), Vector2(40.0f, 20.0f));
        label.TextOrientation(5);
        label.DesiredSize({1.0f, 2.0f});
        label.Measure({200.0f, 40.0f});
        // With orientation 5 Measure leaves DesiredSize alone, so the value put in beforehand
        // comes back.
        EXPECT_EQ(label.DesiredSize(), Vector2(1.0f, 2.0f));
    }
} // namespace LabelWidgetTests
