/*
 * Runs the measure and arrange passes on single widgets, plain containers and the canvas, stack
 * and grid panels. A test builds a small tree of probes with known desired sizes, lays it out and
 * compares sizes and global bounds with values worked out by hand. Layout goes either through
 * Measure and then Arrange on one widget, or through LayoutWidgetsHierarchy with a root and the
 * size to fill. Several tests change a property and lay out again, so the order of statements
 * matters.
 */
#include "engine/core/Exceptions.h"
#include "engine/math/Matrix.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/panels/GridPanelWidget.h"
#include "game/ui/panels/StackPanelWidget.h"
#include "tests/game/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace LayoutTestFile
{
    using namespace Game;
    using Engine::BoundingRectangle;
    using Engine::Vector2;
    using UiTests::Probe;

    namespace
    {
        // As a desired size, infinity asks for the room that is left: in a 200 wide cell with a
        // margin of 5 it becomes 190.
        constexpr float Inf = std::numeric_limits<float>::infinity();

        void ExpectBounds(const WidgetBase& w, BoundingRectangle expected)
        {
            EXPECT_FLOAT_EQ(w.GlobalBounds().Min.X, expected.Min.X) << w.Name();
            EXPECT_FLOAT_EQ(w.GlobalBounds().Min.Y, expected.Min.Y) << w.Name();
            EXPECT_FLOAT_EQ(w.GlobalBounds().Max.X, expected.Max.X) << w.Name();
            EXPECT_FLOAT_EQ(w.GlobalBounds().Max.Y, expected.Max.Y) << w.Name();
        }
    } // namespace

    TEST(LayoutTest, QuarterTurnLayoutTransformExchangesTheAxes)
    {
        auto w = Probe("turned", {100.0f, 40.0f});
        Engine::Matrix turn = Engine::Matrix::Identity;
        // Vectors are rows here, so (x, y) goes to (-y, x). The 100 x 40 box then spans X from -40
        // to 0 and Y from 0 to 100, and the layout offset of 40 brings its corner back to the
        // origin.
        turn.M11 = 0.0f;
        turn.M12 = 1.0f;
        turn.M21 = -1.0f;
        turn.M22 = 0.0f;
        w->LayoutTransform(turn);
        w->Measure({500.0f, 500.0f});
        EXPECT_EQ(w->ParentDesiredSize(), Vector2(40.0f, 100.0f));
        EXPECT_EQ(w->LayoutOffset(), Vector2(40.0f, 0.0f));
        // The parent arranges with the turned size, while ActualSize stays in the widget's own
        // axes.
        w->Arrange({0.0f, 0.0f}, {40.0f, 100.0f});
        EXPECT_EQ(w->ActualSize(), Vector2(100.0f, 40.0f));
        ExpectBounds(*w, {0.0f, 0.0f, 40.0f, 100.0f});

        // Infinity is passed on unchanged, even through the turn.
        auto filling = Probe("filling", {Inf, 30.0f});
        filling->LayoutTransform(turn);
        filling->Measure({500.0f, 500.0f});
        // The result is (Inf, 30), not (30, Inf): in a matrix product, zero times infinity would
        // give NaN.
        EXPECT_EQ(filling->ParentDesiredSize(), Vector2(Inf, 30.0f));
        EXPECT_EQ(filling->LayoutOffset(), Vector2(0.0f, 0.0f));
    }

    // Margins count on both sides. Far gives X = 100 - 50 - 10 = 40 and Y = 100 - 20 - 4 = 76,
    // stretch gives 100 - 2 * 10 = 80 by 100 - 2 * 4 = 92, and centring gives (100 - 50) / 2 = 25.
    TEST(LayoutTest, CellPlacementByMarginAndAlignment)
    {
        struct Case
        {
            const char* what;
            Vector2 desired;
            Vector2 margin;
            WidgetAlignment horizontal;
            WidgetAlignment vertical;
            Vector2 cell;
            Vector2 position;
            Vector2 size;
        };
        // The last two rows reach the limits. Margins of 60 in a 100 wide cell leave -20, floored
        // to a width of 0 at X = 60. An alignment outside the enumeration yields position 0 and
        // size 0 on its axis, while the other axis still gets its margin.
        const Case cases[] = {
            {"fill width, centred height",
             {Inf, 30},
             {5, 5},
             WidgetAlignment::Near,
             WidgetAlignment::Center,
             {200, 100},
             {5, 35},
             {190, 30}},
            {"centre ignores the margin",
             {50, 20},
             {10, 0},
             WidgetAlignment::Center,
             WidgetAlignment::Near,
             {100, 100},
             {25, 0},
             {50, 20}},
            {"far keeps the margin",
             {50, 20},
             {10, 4},
             WidgetAlignment::Far,
             WidgetAlignment::Far,
             {100, 100},
             {40, 76},
             {50, 20}},
            {"stretch fills inside the margins",
             {50, 20},
             {10, 4},
             WidgetAlignment::Stretch,
             WidgetAlignment::Stretch,
             {100, 100},
             {10, 4},
             {80, 92}},
            {"too wide shrinks to the cell",
             {150, 20},
             {10, 0},
             WidgetAlignment::Near,
             WidgetAlignment::Near,
             {100, 100},
             {10, 0},
             {80, 20}},
            {"margins wider than the cell",
             {150, 20},
             {60, 0},
             WidgetAlignment::Near,
             WidgetAlignment::Near,
             {100, 100},
             {60, 0},
             {0, 20}},
            {"unknown alignment",
             {50, 20},
             {10, 10},
             static_cast<WidgetAlignment>(7),
             WidgetAlignment::Near,
             {100, 100},
             {0, 10},
             {0, 20}},
        };
        for (const Case& c : cases)
        {
            auto w = Probe(c.what, c.desired);
            w->Margin(c.margin);
            w->HorizontalAlignment(c.horizontal);
            w->VerticalAlignment(c.vertical);
            // Arranging places the size that measuring found, so this call comes first.
            w->Measure(c.cell);
            ContainerWidget::ArrangeChildWidgetInCell({0.0f, 0.0f}, c.cell, *w);
            EXPECT_EQ(w->ActualSize(), c.size) << c.what;
            ExpectBounds(*w, {c.position.X, c.position.Y, c.position.X + c.size.X, c.position.Y + c.size.Y});
        }
    }

    TEST(LayoutTest, RootFillsTheLayoutSizeAndColoursMultiplyDownTheTree)
    {
        auto root = std::make_shared<ContainerWidget>();
        // This wish has no effect, because the hierarchy call arranges the root at the full size
        // passed in.
        root->DesiredSize({10.0f, 10.0f});
        root->ColorTransform(Engine::Color(255, 128, 0, 255));
        auto child = Probe("child", {20.0f, 20.0f});
        child->ColorTransform(Engine::Color(128, 255, 255, 128));
        root->Children().Add(child);
        WidgetBase::LayoutWidgetsHierarchy(*root, {640.0f, 480.0f});
        EXPECT_EQ(root->ActualSize(), Vector2(640.0f, 480.0f));
        ExpectBounds(*root, {0.0f, 0.0f, 640.0f, 480.0f});
        EXPECT_EQ(root->GlobalColorTransform(), Engine::Color(255, 128, 0, 255));
        // Channels multiply as fractions of 255: green is 255 * 128 / 255 = 128, and blue is 255 *
        // 0 / 255 = 0.
        EXPECT_EQ(child->GlobalColorTransform(), Engine::Color(128, 128, 0, 128));

        // The child's transform is its offset times the parent's.
        root->RenderTransform(Engine::Matrix::CreateTranslation(5.0f, 7.0f, 0.0f));
        child->Margin({3.0f, 2.0f});
        // A new layout brings the changes into the bounds. The corner is margin plus translation,
        // 3 + 5 = 8 and 2 + 7 = 9, and the 20 x 20 size leads to (28, 29).
        WidgetBase::LayoutWidgetsHierarchy(*root, {640.0f, 480.0f});
        ExpectBounds(*child, {8.0f, 9.0f, 28.0f, 29.0f});
    }

    TEST(LayoutTest, ContainerMeasuresEveryChildInsideItsMargins)
    {
        ContainerWidget container;
        auto a = Probe("a", {10.0f, 10.0f});
        a->Margin({20.0f, 300.0f});
        container.Children().Add(a);
        struct Recorder : WidgetBase
        {
            Vector2 Seen;
            void MeasureOverride(Vector2 available) override { Seen = available; }
        };
        auto recorder = std::make_shared<Recorder>();
        recorder->Margin({20.0f, 300.0f});
        recorder->IsVisible(false);
        container.Children().Add(recorder);
        // The width offered is 200 - 2 * 20 = 160; the height would be 400 - 2 * 300 = -200 and
        // becomes 0.
        container.Measure({200.0f, 400.0f});
        EXPECT_EQ(recorder->Seen, Vector2(160.0f, 0.0f)) << "invisible children are measured too, floored at 0";
        // A plain container does not size itself to its content: despite the 10 x 10 child it
        // still asks to fill.
        EXPECT_EQ(container.DesiredSize(), Vector2(Inf, Inf));
    }

    TEST(LayoutTest, CanvasSizesItselfToItsVisibleChildren)
    {
        CanvasWidget canvas;
        struct Recorder : WidgetBase
        {
            Vector2 Seen;
            void MeasureOverride(Vector2 available) override
            {
                Seen = available;
                // The size is known only once the child is measured, so the canvas has to measure
                // its children before it adds up its own size.
                DesiredSize({30.0f, 40.0f});
            }
        };
        auto child = std::make_shared<Recorder>();
        child->Margin({2.0f, 3.0f});
        canvas.Children().Add(child);
        canvas.SetWidgetPosition(*child, Vector2(10.0f, 20.0f));
        auto hidden = Probe("hidden", {500.0f, 500.0f});
        hidden->IsVisible(false);
        canvas.Children().Add(hidden);

        canvas.Measure({300.0f, 200.0f});
        // The child reaches to position + size + both margins: 10 + 30 + 4 = 44 and 20 + 40 + 6 =
        // 66. It is offered what remains without its own size: 300 - 10 - 4 = 286 and 200 - 20 - 6
        // = 174.
        EXPECT_EQ(canvas.DesiredSize(), Vector2(44.0f, 66.0f));
        EXPECT_EQ(child->Seen, Vector2(286.0f, 174.0f));

        // A negative component leaves that axis to the content. The fixed width replaces the 300
        // on offer, so the child now sees 100 - 10 - 4 = 86.
        canvas.Size({100.0f, -1.0f});
        canvas.Measure({300.0f, 200.0f});
        EXPECT_EQ(canvas.DesiredSize(), Vector2(100.0f, 66.0f));
        EXPECT_EQ(child->Seen, Vector2(86.0f, 174.0f));

        canvas.Size({-1.0f, -1.0f});
        canvas.Children().Clear();
        canvas.Measure({300.0f, 200.0f});
        EXPECT_EQ(canvas.DesiredSize(), Vector2(0.0f, 0.0f));
    }

    TEST(LayoutTest, CanvasPlacesPositionedChildrenWithoutMarginAndOthersInTheWhole)
    {
        auto canvas = std::make_shared<CanvasWidget>();
        auto near = Probe("near", {Inf, 10.0f});
        auto beyond = Probe("beyond", {Inf, 10.0f});
        auto far = Probe("far", {30.0f, 10.0f});
        far->HorizontalAlignment(WidgetAlignment::Far);
        far->Margin({5.0f, 0.0f});
        // The static SetPosition is given no canvas, so a child must already be in one when it is
        // called.
        canvas->Children().AddRange({near, beyond, far});
        CanvasWidget::SetPosition(*near, {150.0f, 0.0f});
        CanvasWidget::SetPosition(*beyond, {250.0f, 0.0f});
        // A positioned child ignores its margin: near still starts at 150, and its infinite width
        // gets the remaining 200 - 150 = 50.
        near->Margin({7.0f, 7.0f});
        WidgetBase::LayoutWidgetsHierarchy(*canvas, {200.0f, 100.0f});
        ExpectBounds(*near, {150.0f, 0.0f, 200.0f, 10.0f});
        // Starting at 250, past the 200 wide canvas, leaves a negative width, which is floored at
        // 0.
        EXPECT_EQ(beyond->ActualSize(), Vector2(0.0f, 10.0f));
        ExpectBounds(*far, {165.0f, 0.0f, 195.0f, 10.0f});

        // Positions are forgotten when a child leaves; a plain container ignores them.
        canvas->Children().Remove(*near);
        canvas->Children().Add(near);
        EXPECT_FALSE(canvas->GetWidgetPosition(*near).has_value());
        ContainerWidget plain;
        auto orphan = Probe("orphan");
        plain.Children().Add(orphan);
        CanvasWidget::SetPosition(*orphan, {1.0f, 1.0f});
        EXPECT_FALSE(canvas->GetWidgetPosition(*orphan).has_value());
        // far never had a position, so this checks that clearing an absent one is accepted.
        canvas->SetWidgetPosition(*far, std::nullopt);
        EXPECT_FALSE(canvas->GetWidgetPosition(*far).has_value());
    }

    TEST(LayoutTest, StackPanelSharesItsLengthAmongVisibleChildren)
    {
        auto stack = std::make_shared<StackPanelWidget>();
        auto a = Probe("a", {Inf, 10.0f});
        auto b = Probe("b", {20.0f, 30.0f});
        b->Margin({0.0f, 5.0f});
        auto c = Probe("c", {Inf, 10.0f});
        a->VerticalAlignment(WidgetAlignment::Stretch);
        c->VerticalAlignment(WidgetAlignment::Stretch);
        stack->Children().AddRange({a, b, c});
        // Three visible children share 300, so a slot is 100 wide whatever its child wants. b
        // keeps its width of 20 at the start of the second slot, and the height wanted is b's 30 +
        // 2 * 5 = 40.
        WidgetBase::LayoutWidgetsHierarchy(*stack, {300.0f, 50.0f});
        EXPECT_EQ(stack->DesiredSize(), Vector2(Inf, 40.0f));
        ExpectBounds(*a, {0.0f, 0.0f, 100.0f, 50.0f});
        ExpectBounds(*b, {100.0f, 5.0f, 120.0f, 35.0f});
        ExpectBounds(*c, {200.0f, 0.0f, 300.0f, 50.0f});

        // A hidden child gives up its slot, so a and c get 300 / 2 = 150 each.
        b->IsVisible(false);
        WidgetBase::LayoutWidgetsHierarchy(*stack, {300.0f, 50.0f});
        EXPECT_EQ(stack->VisibleCount(), 2);
        ExpectBounds(*a, {0.0f, 0.0f, 150.0f, 50.0f});
        ExpectBounds(*c, {150.0f, 0.0f, 300.0f, 50.0f});

        // Across the new direction the widest child decides, b with 20 + 2 * 4 = 28. Along it the
        // stack asks for infinity, although the heights of its children are finite.
        stack->Direction(LayoutDirection::Vertical);
        b->IsVisible(true);
        b->Margin({4.0f, 0.0f});
        a->DesiredSize({10.0f, 10.0f});
        c->DesiredSize({12.0f, 10.0f});
        stack->Measure({300.0f, 60.0f});
        EXPECT_EQ(stack->DesiredSize(), Vector2(28.0f, Inf));

        StackPanelWidget empty;
        empty.Measure({100.0f, 100.0f});
        EXPECT_EQ(empty.DesiredSize(), Vector2(Inf, 0.0f));
        // No expectation follows: the check is that sharing the length among zero children gets
        // through the call.
        empty.Arrange({0.0f, 0.0f}, {100.0f, 100.0f});
    }

    TEST(LayoutTest, GridColumnsAndRowsTakeTheLargestNeeds)
    {
        auto grid = std::make_shared<GridPanelWidget>();
        // The row count stays at its default of one, so cell (x, 0) names column x.
        grid->ColumnsCount(2);
        auto first = Probe("first", {50.0f, 20.0f});
        auto second = Probe("second", {30.0f, 40.0f});
        auto stray = Probe("stray", {10.0f, 10.0f});
        // Far tells the whole panel from a column: stray starts at 200 - 10 = 190, beyond the 80
        // that the columns cover.
        stray->HorizontalAlignment(WidgetAlignment::Far);
        grid->Children().AddRange({first, second, stray});
        GridPanelWidget::SetCell(*second, {1, 0});
        GridPanelWidget::SetCell(*stray, {5, 0});
        WidgetBase::LayoutWidgetsHierarchy(*grid, {200.0f, 100.0f});
        // The columns need 50 and 30, together 80, so column 1 starts at 50; the row takes the
        // larger of 20 and 40.
        EXPECT_EQ(grid->DesiredSize(), Vector2(80.0f, 40.0f));
        EXPECT_FLOAT_EQ(grid->Columns()[1].Position, 50.0f);
        ExpectBounds(*first, {0.0f, 0.0f, 50.0f, 20.0f});
        ExpectBounds(*second, {50.0f, 0.0f, 80.0f, 40.0f});
        // A child in a cell outside the grid is placed over the whole panel.
        ExpectBounds(*stray, {190.0f, 0.0f, 200.0f, 10.0f});

        // Invisible children still size their column; a filling child makes the grid fill.
        second->IsVisible(false);
        grid->Measure({200.0f, 100.0f});
        EXPECT_EQ(grid->DesiredSize(), Vector2(80.0f, 40.0f));
        first->DesiredSize({Inf, 20.0f});
        grid->Measure({200.0f, 100.0f});
        EXPECT_EQ(grid->DesiredSize().X, Inf);

        // A child that leaves forgets its cell.
        grid->Children().Remove(*second);
        grid->Children().Add(second);
        EXPECT_EQ(grid->GetWidgetCell(*second), Engine::Point2(0, 0));
    }

    TEST(LayoutTest, GridCountsKeepOrAppendRecords)
    {
        GridPanelWidget grid;
        grid.ColumnsCount(3);
        auto child = Probe("c", {10.0f, 10.0f});
        grid.Children().Add(child);
        grid.SetWidgetCell(*child, {2, 0});
        grid.Measure({100.0f, 100.0f});
        // Columns 0 and 1 are empty and take no width, so column 2 starts at 0.
        EXPECT_FLOAT_EQ(grid.Columns()[2].Position, 0.0f);
        EXPECT_FLOAT_EQ(grid.Columns()[2].Size, 10.0f);
        grid.ColumnsCount(2);
        EXPECT_EQ(grid.ColumnsCount(), 2);
        // Column 3 did not exist before, and no measure has run since, so its size is 0.
        grid.ColumnsCount(4);
        EXPECT_FLOAT_EQ(grid.Columns()[3].Size, 0.0f);
        // Four columns and one row make (0, 0) to (3, 0) valid; row 1 is outside.
        EXPECT_FALSE(grid.IsCellValid({2, 1}));
        EXPECT_TRUE(grid.IsCellValid({3, 0}));
        // A refused count must leave the grid as it was, which the row count of 1 confirms at the
        // end.
        EXPECT_THROW(grid.RowsCount(-1), Engine::ArgumentOutOfRangeException);
        EXPECT_THROW(grid.ColumnsCount(GridPanelWidget::MaxCount + 1), Engine::ArgumentOutOfRangeException);
        EXPECT_EQ(grid.RowsCount(), 1);
    }
} // namespace LayoutTestFile
