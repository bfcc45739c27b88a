// The reversible stack panel: children one after another at their own lengths, fillers sharing the
// rest, and the inverted order that the left-handed layout uses.
#include "tests/game/ui/UiTestSupport.h"

#include "game/ui/inventory/HotBarWidget.h"
#include "game/ui/panels/ReversibleStackPanelWidget.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace ReversibleStackPanelWidgetTests
{
    using namespace Game;
    using Engine::Vector2;
    using UiTests::ProbeWidget;

    namespace
    {
        // A filler is a child with an infinite desired length, so a case marks one by listing this
        // value among its lengths.
        constexpr float Infinity = std::numeric_limits<float>::infinity();

        // One child's extent along the main axis. The panel is arranged at the origin, so global
        // bounds can be compared directly with offsets in the panel.
        struct Cell
        {
            float From;
            float To;
        };

        // Lays a panel of children of the given main-axis lengths (infinity fills) out in a slot of the
        // length and answers each child's cell along the main axis.
        std::vector<Cell> Arrange(const std::vector<float>& lengths, float length, bool inverted, int direction)
        {
            ReversibleStackPanelWidget panel;
            panel.Direction(direction);
            panel.IsInverted(inverted);
            std::vector<ProbeWidget*> children;
            for (float l : lengths)
            {
                auto child = std::make_shared<ProbeWidget>(direction == 0 ? Vector2(l, 10.0f) : Vector2(10.0f, l));
                // Stretched on both axes, the child takes up its whole cell, so its bounds show
                // the cell's edges and not just its own size.
                child->HorizontalAlignment(WidgetAlignment::Stretch);
                child->VerticalAlignment(WidgetAlignment::Stretch);
                // These pointers are read after the loop's shared_ptr is gone; the panel's child
                // list keeps the children alive until the function returns.
                children.push_back(child.get());
                panel.Children().Add(child);
            }
            Vector2 slot = direction == 0 ? Vector2(length, 50.0f) : Vector2(50.0f, length);
            // Measuring comes first because arranging works from the desired lengths found here.
            panel.Measure(slot);
            panel.Arrange(Vector2(0.0f, 0.0f), slot);
            // Cells follow the order in which children were added, not their order in space, so an
            // inverted panel lists its highest coordinates first.
            std::vector<Cell> cells;
            for (ProbeWidget* child : children)
            {
                const Engine::BoundingRectangle& box = child->GlobalBounds();
                cells.push_back(direction == 0 ? Cell{box.Min.X, box.Max.X} : Cell{box.Min.Y, box.Max.Y});
            }
            return cells;
        }
    } // namespace

    TEST(ReversibleStackPanelWidgetTest, ChildrenTakeTheirLengthsAndFillersShareTheRest)
    {
        struct Case
        {
            const char* What;
            std::vector<float> Lengths;
            float Length;
            bool Inverted;
            std::vector<Cell> Cells;
        };
        // Inverted, the 40 long child ends at 200, the 60 long one takes 100 to 160, and the
        // filler gets the remaining 200 - 40 - 60 = 100 at the start. Two fillers beside a fixed
        // 100 in 300 get (300 - 100) / 2 = 100 each. Without a filler the rest stays empty:
        // inverted, 600 - 84 = 516 and 516 - 84 = 432.
        const Case cases[] = {
            {"two fixed and a filler", {40, 60, Infinity}, 200, false, {{0, 40}, {40, 100}, {100, 200}}},
            {"the same inverted", {40, 60, Infinity}, 200, true, {{160, 200}, {100, 160}, {0, 100}}},
            {"two fillers share", {Infinity, 100, Infinity}, 300, false, {{0, 100}, {100, 200}, {200, 300}}},
            {"fixed only, packed at the start", {84, 84, 84}, 600, false, {{0, 84}, {84, 168}, {168, 252}}},
            {"fixed only, inverted packs at the end", {84, 84}, 600, true, {{516, 600}, {432, 516}}},
        };
        // Both axes must give the same cells, so one table serves the two directions.
        for (int direction : {0, 1})
            for (const Case& c : cases)
            {
                std::vector<Cell> cells = Arrange(c.Lengths, c.Length, c.Inverted, direction);
                // Stops here on a mismatch, because the loop below indexes both lists with the
                // same i.
                ASSERT_EQ(cells.size(), c.Cells.size()) << c.What;
                for (size_t i = 0; i < cells.size(); ++i)
                {
                    EXPECT_FLOAT_EQ(cells[i].From, c.Cells[i].From) << c.What << " " << i << " direction " << direction;
                    EXPECT_FLOAT_EQ(cells[i].To, c.Cells[i].To) << c.What << " " << i << " direction " << direction;
                }
            }
    }

    TEST(ReversibleStackPanelWidgetTest, DesiredSizeCountsVisibleChildrenOnly)
    {
        ReversibleStackPanelWidget panel;
        panel.Measure(Vector2(500.0f, 500.0f));
        EXPECT_EQ(panel.DesiredSize(), Vector2(0.0f, 0.0f)) << "no children";
        auto a = std::make_shared<ProbeWidget>(Vector2(40.0f, 10.0f));
        auto b = std::make_shared<ProbeWidget>(Vector2(60.0f, 30.0f));
        // A margin counts on both sides: the length is 40 + 60 + 2 * 5 = 110, the cross size the
        // larger of 10 and 30 + 2 * 2 = 34.
        b->Margin(Vector2(5.0f, 2.0f));
        panel.Children().Add(a);
        panel.Children().Add(b);
        panel.Measure(Vector2(500.0f, 500.0f));
        EXPECT_EQ(panel.DesiredSize(), Vector2(110.0f, 34.0f))
            << "lengths and margins add up; the cross size is the widest";
        // A hidden child drops out together with its margin, which leaves the first child's 40 by
        // 10.
        b->IsVisible(false);
        panel.Measure(Vector2(500.0f, 500.0f));
        EXPECT_EQ(panel.DesiredSize(), Vector2(40.0f, 10.0f));
        a->DesiredSize(Vector2(Infinity, 10.0f));
        panel.Measure(Vector2(500.0f, 500.0f));
        EXPECT_EQ(panel.DesiredSize().X, Infinity) << "a filler asks for all the room there is";
    }

    TEST(HotBarWidgetTest, TheBarIsAsWideAsTheViewAllows)
    {
        struct Case
        {
            float Width;
            int Ordinary;
            int Creative;
        };
        // The ordinary bar keeps 7 columns at every width listed. The creative one grows from 7 at
        // 800 to 9 at 1000 and 10 at 1200, stays at 10 for 1280, and does not drop below 7 at 400.
        const Case cases[] = {{800, 7, 7}, {1000, 7, 9}, {1200, 7, 10}, {1280, 7, 10}, {400, 7, 7}};
        for (const Case& c : cases)
        {
            EXPECT_EQ(HotBarWidget::ColumnsForWidth(c.Width, false), c.Ordinary) << c.Width;
            EXPECT_EQ(HotBarWidget::ColumnsForWidth(c.Width, true), c.Creative) << c.Width;
        }
    }
} // namespace ReversibleStackPanelWidgetTests
