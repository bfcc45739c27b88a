/*
 * Checks a widget's behaviour apart from the panels' layout rules: starting state, input lookup
 * through the ancestors, change notifications, overlap and hit tests, ancestry and the update
 * walk. Overlap and hit tests read the bounds that layout leaves behind, so the widgets are placed
 * or laid out first. The update tests attach hooks that append names to a shared vector, whose
 * order is the result.
 */
#include "engine/core/Exceptions.h"
#include "engine/math/Matrix.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/WidgetInputState.h"
#include "tests/game/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace WidgetBaseTests
{
    using namespace Game;
    using Engine::Vector2;
    using UiTests::Probe;
    using UiTests::ProbeWidget;

    namespace
    {
        // A widget laid out at a given place with a given size by a parent-less arrange.
        void Place(WidgetBase& widget, Vector2 position, Vector2 size)
        {
            // Arranging builds on the measured result, so the two calls keep this order; one size
            // serves as both the offer and the final size.
            widget.Measure(size);
            widget.Arrange(position, size);
        }
    } // namespace

    TEST(WidgetBaseTest, StartsVisibleEnabledAndFillingWithIdentityTransforms)
    {
        WidgetBase w;
        EXPECT_TRUE(w.IsVisible());
        EXPECT_TRUE(w.IsEnabled());
        EXPECT_TRUE(w.IsHitTestVisible());
        EXPECT_TRUE(w.IsUpdateEnabled());
        EXPECT_TRUE(w.IsDrawEnabled());
        EXPECT_FALSE(w.IsDrawRequired());
        EXPECT_FALSE(w.ClampToBounds());
        EXPECT_EQ(w.DesiredSize(),
                  Vector2(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()));
        EXPECT_TRUE(w.GlobalTransform().Equals(Engine::Matrix::Identity));
        EXPECT_EQ(w.ColorTransform(), Engine::Color::White);
        // The widget's own colour starts white, but the global one is still zero because no layout
        // has run to derive it.
        EXPECT_EQ(w.GlobalColorTransform(), Engine::Color(0u));
        EXPECT_EQ(w.ParentWidget(), nullptr);
        EXPECT_EQ(&w.RootWidget(), &w);
    }

    TEST(WidgetBaseTest, InputIsTheNearestOwnStateOrTheDefault)
    {
        auto root = std::make_shared<CanvasWidget>();
        auto middle = std::make_shared<CanvasWidget>();
        auto leaf = Probe("leaf");
        root->Children().Add(middle);
        middle->Children().Add(leaf);
        // Neither leaf nor its ancestors own a state, so the lookup ends at the shared default,
        // compared by address.
        EXPECT_EQ(&leaf->Input(), &WidgetInputState::Default());

        auto state = std::make_shared<WidgetInputState>(WidgetInputDevices::Touch);
        root->OwnInput(state);
        EXPECT_EQ(state->Widget(), root.get());
        EXPECT_EQ(&leaf->Input(), state.get());

        auto near = std::make_shared<WidgetInputState>(WidgetInputDevices::Keyboard);
        // middle is closer to leaf than root is, so its state now hides the root's.
        middle->OwnInput(near);
        EXPECT_EQ(&leaf->Input(), near.get());

        // A state has one widget; binding it again to the same widget is fine.
        EXPECT_THROW(leaf->OwnInput(near), Engine::InvalidOperationException);
        // The refused call must leave leaf without a state of its own.
        EXPECT_EQ(leaf->OwnInput(), nullptr);
        EXPECT_NO_THROW(middle->OwnInput(near));
        // Giving up the state clears its Widget and frees it for leaf; without this step the last
        // call would throw like the earlier one.
        middle->OwnInput(nullptr);
        EXPECT_EQ(near->Widget(), nullptr);
        EXPECT_NO_THROW(leaf->OwnInput(near));
    }

    TEST(WidgetBaseTest, HidingOrDisablingCallsUpdateCeasesOncePerChange)
    {
        ProbeWidget w;
        w.IsVisible(false);
        // Setting the value it already has is no change, so the count stays at 1. Switching a flag
        // back on does not count either.
        w.IsVisible(false);
        EXPECT_EQ(w.Ceases, 1);
        w.IsVisible(true);
        EXPECT_EQ(w.Ceases, 1);
        w.IsEnabled(false);
        EXPECT_EQ(w.Ceases, 2);
        w.IsEnabled(true);
        EXPECT_EQ(w.Ceases, 2);
    }

    TEST(WidgetBaseTest, OverlapNeedsMoreThanATouch)
    {
        // The limit lies between the overlaps tried: 0.0005 still counts as touching, 0.01 as
        // overlapping. In the last case the second widget spans X from -10 to 0 and just meets the
        // left edge.
        struct Case
        {
            Vector2 secondPosition;
            bool overlaps;
        };
        // The first widget covers (0, 0)-(10, 10).
        const Case cases[] = {
            {{10.0f, 0.0f}, false},   // shares the right edge
            {{0.0f, 10.0f}, false},   // shares the bottom edge
            {{9.9995f, 0.0f}, false}, // overlaps by 0.0005
            {{9.99f, 9.99f}, true},   // overlaps by 0.01 on both axes
            {{-9.99f, -9.99f}, true}, {{-10.0f, 5.0f}, false},
        };
        for (const Case& c : cases)
        {
            WidgetBase a, b;
            Place(a, {0.0f, 0.0f}, {10.0f, 10.0f});
            Place(b, c.secondPosition, {10.0f, 10.0f});
            EXPECT_EQ(WidgetBase::TestOverlap(a, b), c.overlaps) << c.secondPosition.X << ", " << c.secondPosition.Y;
            // The answer must not depend on the order of the arguments.
            EXPECT_EQ(WidgetBase::TestOverlap(b, a), c.overlaps);
        }
    }

    TEST(WidgetBaseTest, HitTestIncludesTheEdgesAndFollowsTheTransforms)
    {
        WidgetBase w;
        // The widget covers (10, 20) to (40, 60). Both corners are hits, and 0.01 beyond an edge
        // is a miss.
        Place(w, {10.0f, 20.0f}, {30.0f, 40.0f});
        EXPECT_TRUE(w.HitTest({10.0f, 20.0f}));
        EXPECT_TRUE(w.HitTest({40.0f, 60.0f}));
        EXPECT_FALSE(w.HitTest({40.01f, 30.0f}));
        EXPECT_FALSE(w.HitTest({9.99f, 30.0f}));

        // A render transform scales what is hit but not the layout.
        w.RenderTransform(Engine::Matrix::CreateScale(2.0f));
        // Scaling starts from the widget's corner, so the far corner lands at (10 + 30 * 2, 20 +
        // 40 * 2) = (70, 100) on screen. ScreenToWidget goes back: (70 - 10) / 2 = 30 and (100 -
        // 20) / 2 = 40.
        Place(w, {10.0f, 20.0f}, {30.0f, 40.0f});
        EXPECT_EQ(w.ActualSize(), Vector2(30.0f, 40.0f));
        EXPECT_TRUE(w.HitTest({70.0f, 100.0f}));
        EXPECT_FALSE(w.HitTest({71.0f, 100.0f}));
        EXPECT_FLOAT_EQ(w.GlobalScale(), 2.0f);
        EXPECT_EQ(w.ScreenToWidget({70.0f, 100.0f}), Vector2(30.0f, 40.0f));
        EXPECT_EQ(w.WidgetToScreen({30.0f, 40.0f}), Vector2(70.0f, 100.0f));
    }

    TEST(WidgetBaseTest, HitTestGlobalFindsTheFrontMostAndRespectsClamping)
    {
        auto root = std::make_shared<CanvasWidget>();
        auto clamp = std::make_shared<CanvasWidget>();
        clamp->ClampToBounds(true);
        clamp->Size({100.0f, 100.0f});
        root->Children().Add(clamp);
        CanvasWidget::SetPosition(*clamp, {0.0f, 0.0f});
        // A child that reaches outside its clamping parent.
        auto outside = Probe("outside", {50.0f, 50.0f});
        clamp->Children().Add(outside);
        // The child covers 80 to 130 on both axes, while its parent ends at 100. Both (90, 90) and
        // (120, 120) lie within the child, but clamping rules out the second.
        CanvasWidget::SetPosition(*outside, {80.0f, 80.0f});
        // Two overlapping siblings of the root.
        auto back = Probe("back", {50.0f, 50.0f});
        auto front = Probe("front", {50.0f, 50.0f});
        root->Children().Add(back);
        // Added last, front lies over back where they share X from 220 to 250. The point (230, 10)
        // is in that strip; (205, 10) is on back alone.
        root->Children().Add(front);
        CanvasWidget::SetPosition(*back, {200.0f, 0.0f});
        CanvasWidget::SetPosition(*front, {220.0f, 0.0f});
        WidgetBase::LayoutWidgetsHierarchy(*root, {400.0f, 400.0f});

        EXPECT_EQ(root->HitTestGlobal({90.0f, 90.0f}), outside.get());
        // Outside the clamping parent nothing of its subtree is hit: the root itself is.
        EXPECT_EQ(root->HitTestGlobal({120.0f, 120.0f}), root.get());
        EXPECT_EQ(root->HitTestGlobal({230.0f, 10.0f}), front.get());
        EXPECT_EQ(root->HitTestGlobal({205.0f, 10.0f}), back.get());
        // When the filter turns front down, the search goes on to the widget behind it.
        EXPECT_EQ(root->HitTestGlobal({230.0f, 10.0f}, [&](WidgetBase& w) { return &w != front.get(); }), back.get());

        // Not hit-test visible: its children are still hit; invisible: nothing of it is.
        root->IsHitTestVisible(false);
        // No child covers (300, 300), so without the root nothing is left to hit.
        EXPECT_EQ(root->HitTestGlobal({300.0f, 300.0f}), nullptr);
        EXPECT_EQ(root->HitTestGlobal({230.0f, 10.0f}), front.get());
        front->IsVisible(false);
        EXPECT_EQ(root->HitTestGlobal({230.0f, 10.0f}), back.get());
    }

    TEST(WidgetBaseTest, IsChildOfLooksAboveOnly)
    {
        auto root = std::make_shared<CanvasWidget>();
        auto middle = std::make_shared<CanvasWidget>();
        auto leaf = Probe("leaf");
        root->Children().Add(middle);
        middle->Children().Add(leaf);
        EXPECT_TRUE(leaf->IsChildOf(root.get()));
        EXPECT_TRUE(leaf->IsChildOf(middle.get()));
        EXPECT_FALSE(leaf->IsChildOf(leaf.get()));
        EXPECT_FALSE(root->IsChildOf(leaf.get()));
        EXPECT_EQ(&leaf->RootWidget(), root.get());
        // Hiding an ancestor hides leaf globally although its own flag is unchanged; the enabled
        // state is followed separately.
        middle->IsVisible(false);
        EXPECT_FALSE(leaf->IsVisibleGlobal());
        EXPECT_TRUE(leaf->IsEnabledGlobal());
    }

    TEST(WidgetBaseTest, UpdateWalkGoesFrontToBackAndUpdatesParentsLast)
    {
        auto root = std::make_shared<UiTests::RecordingContainer>();
        std::vector<std::string> order;
        for (const char* name : {"a", "b", "c"})
        {
            auto child = Probe(name);
            // The hook captures the vector by reference, so the vector must exist for as long as
            // walks run.
            child->OnUpdate = [&order](ProbeWidget& w) { order.push_back(w.Name()); };
            root->Children().Add(child);
        }
        root->OnUpdate = [&order](UiTests::RecordingContainer&) { order.push_back("root"); };
        WidgetBase::UpdateWidgetsHierarchy(*root);
        EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a", "root"}));

        // Invisible or disabled widgets are skipped with their subtrees; a root that does not update
        // stops the walk.
        order.clear();
        // b is hidden and a is disabled; either flag alone is enough to skip a widget.
        root->Children()[1]->IsVisible(false);
        root->Children()[0]->IsEnabled(false);
        WidgetBase::UpdateWidgetsHierarchy(*root);
        EXPECT_EQ(order, (std::vector<std::string>{"c", "root"}));
        order.clear();
        // The children are not reached either, not even c, which is still visible and enabled.
        root->IsUpdateEnabled(false);
        WidgetBase::UpdateWidgetsHierarchy(*root);
        EXPECT_TRUE(order.empty());
    }

    TEST(WidgetBaseTest, UpdateWalkSurvivesChildrenRemovingThemselvesAndSiblings)
    {
        auto root = std::make_shared<UiTests::RecordingContainer>();
        std::vector<std::string> order;
        for (const char* name : {"a", "b", "c", "d"})
        {
            auto child = Probe(name);
            child->OnUpdate = [&order](ProbeWidget& w) { order.push_back(w.Name()); };
            root->Children().Add(child);
        }
        // d (visited first) removes itself and c; the walk goes on with b, a.
        auto* d = static_cast<ProbeWidget*>(root->Children()[3]);
        d->OnUpdate = [&](ProbeWidget& w)
        {
            order.push_back(w.Name());
            // Index 2 is c. Both removals leave just a and b, a list shorter than the index the
            // walk had reached, and the walk must neither visit c nor skip b.
            root->Children().Remove(*root->Children()[2]);
            root->Children().Remove(w);
        };
        WidgetBase::UpdateWidgetsHierarchy(*root);
        EXPECT_EQ(order, (std::vector<std::string>{"d", "b", "a"}));
        EXPECT_EQ(root->Children().Count(), 2);
    }
} // namespace WidgetBaseTests
