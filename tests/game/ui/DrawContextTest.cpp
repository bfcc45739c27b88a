/*
 * Checks how a widget tree becomes a sorted list of draw items, and that drawing cleans up after
 * an exception. The helpers build small trees with known rectangles, Collect lays the tree out and
 * gathers its items, and Describe turns them into text, so one comparison covers content, order
 * and layer. The device's scissor rectangle is shared state: the fixture sets it before each test
 * and puts the old one back afterwards.
 */
#include "engine/core/Exceptions.h"
#include "engine/graphics/GraphicsDevice.h"
#include "game/ui/DrawContext.h"
#include "game/ui/panels/CanvasWidget.h"
#include "tests/game/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace DrawContextTests
{
    using namespace Game;
    using Engine::Rectangle;
    using Engine::Vector2;

    namespace
    {
        // A drawn widget of a fixed size at a position in its canvas.
        std::shared_ptr<UiTests::ProbeWidget> Drawn(CanvasWidget& canvas, const std::string& name, Vector2 position,
                                                    Vector2 size)
        {
            auto w = UiTests::Probe(name, size);
            // Without this flag a probe yields no item, as NothingToDrawGivesNoItems shows.
            w->IsDrawRequired(true);
            canvas.Children().Add(w);
            CanvasWidget::SetPosition(*w, position);
            return w;
        }

        // A canvas that clips its children. It is not marked for drawing itself, so in the
        // expected lists it shows up through its scissor rectangles and not by name.
        std::shared_ptr<CanvasWidget> Clamping(CanvasWidget& parent, const std::string& name, Vector2 position,
                                               Vector2 size)
        {
            auto c = std::make_shared<CanvasWidget>();
            c->Name(name);
            c->Size(size);
            c->ClampToBounds(true);
            parent.Children().Add(c);
            CanvasWidget::SetPosition(*c, position);
            return c;
        }

        // Each item as text: "name@layer", "name/over@layer" or "[x,y,w,h]@layer".
        std::vector<std::string> Describe(const DrawContext& dc)
        {
            std::vector<std::string> result;
            for (const DrawContext::DrawItem& item : dc.DrawItems())
            {
                std::string text;
                if (item.Widget)
                    text = item.Widget->Name() + (item.IsOverdraw ? "/over" : "");
                else
                {
                    // An item without a widget must carry a scissor rectangle, since it is
                    // dereferenced here without a test.
                    const Rectangle& r = *item.ScissorRectangle;
                    text = "[" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Width) +
                           "," + std::to_string(r.Height) + "]";
                }
                result.push_back(text + "@" + std::to_string(item.Layer));
            }
            return result;
        }

        class DrawContextTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                // Collection starts from the device's current scissor, so a known one is set. Its
                // 400 by 300 matches the layout size in Collect and comes back in the results as
                // the rectangle restored after a clamp.
                saved = Engine::GraphicsDevice::ScissorRectangle();
                Engine::GraphicsDevice::ScissorRectangle(Rectangle(0, 0, 400, 300));
                root->Name("root");
            }
            void TearDown() override { Engine::GraphicsDevice::ScissorRectangle(saved); }

            std::vector<std::string> Collect()
            {
                // Layout has to run first, because it gives the widgets the places that overlap
                // and clipping are judged by. The context is reused between calls, and each result
                // holds the items of the latest collection alone.
                WidgetBase::LayoutWidgetsHierarchy(*root, {400.0f, 300.0f});
                dc.CollectAndSort(*root);
                return Describe(dc);
            }

            Rectangle saved;
            std::shared_ptr<CanvasWidget> root = std::make_shared<CanvasWidget>();
            DrawContext dc;
        };
    } // namespace

    TEST_F(DrawContextTest, NothingToDrawGivesNoItems)
    {
        root->Children().Add(UiTests::Probe("plain", {10.0f, 10.0f}));
        EXPECT_TRUE(Collect().empty());
    }

    TEST_F(DrawContextTest, OverlappingItemsGoToLaterLayers)
    {
        Drawn(*root, "a", {0, 0}, {10, 10});
        Drawn(*root, "b", {20, 0}, {10, 10}); // beside a: same layer
        Drawn(*root, "c", {5, 5}, {10, 10});  // over a
        Drawn(*root, "d", {25, 5}, {10, 10}); // over b only
        // The first child is a. Its overdraw takes layer 1 above a, which pushes c, overlapping a
        // from (5,5), on to layer 2. The widget d touches only b and so stays on layer 1.
        root->Children()[0]->IsOverdrawRequired(true);
        // a's overdraw comes after a; c is over both of them.
        EXPECT_EQ(Collect(), (std::vector<std::string>{"a@0", "b@0", "a/over@1", "d@1", "c@2"}));
    }

    TEST_F(DrawContextTest, ClampingWrapsItsSubtreeInScissorItems)
    {
        auto clamp = Clamping(*root, "clamp", {10.2f, 20.7f}, {40.3f, 39.8f});
        Drawn(*clamp, "x", {0, 0}, {5, 5});
        // x and y lie apart and share a layer, yet both must come after the scissor item on layer
        // 0. For the same reason "after" lands on layer 3 although it overlaps nothing.
        Drawn(*clamp, "y", {20, 0}, {5, 5});
        Drawn(*root, "after", {300, 200}, {5, 5});
        // The pixel rectangle of (10.2, 20.7)-(50.5, 60.5) is left 9, top 20, 41 by 40.
        EXPECT_EQ(Collect(), (std::vector<std::string>{"[9,20,41,40]@0", "x@1", "y@1", "[0,0,400,300]@2", "after@3"}));
    }

    TEST_F(DrawContextTest, NestedClampsIntersectAndRestoreTheOuterScissor)
    {
        auto outer = Clamping(*root, "outer", {0, 0}, {100, 100});
        auto inner = Clamping(*outer, "inner", {50, 50}, {100, 100});
        Drawn(*inner, "z", {0, 0}, {10, 10});
        // Added after inner, so w must be drawn under the outer rectangle again; that is why a
        // scissor item on layer 3 stands between z and w. The inner width is 51 because its right
        // side is cut from 150 to 100, and 100 - 49 = 51.
        Drawn(*outer, "w", {0, 0}, {10, 10});
        // The inner pixel rectangle (49, 49)-(150, 150) cut to the outer one.
        EXPECT_EQ(Collect(), (std::vector<std::string>{"[0,0,100,100]@0", "[49,49,51,51]@1", "z@2", "[0,0,100,100]@3",
                                                       "w@4", "[0,0,400,300]@5"}));
    }

    TEST_F(DrawContextTest, OutsideTheScissorOnlyNonClampingWidgetsPassTheirChildrenOn)
    {
        // An undrawn canvas out of sight with a child in sight.
        auto away = std::make_shared<CanvasWidget>();
        away->Name("away");
        away->Size({10.0f, 10.0f});
        // Marked for drawing, so its absence from the result shows that a widget outside the
        // scissor loses its own item while its child is still visited.
        away->IsDrawRequired(true);
        root->Children().Add(away);
        CanvasWidget::SetPosition(*away, {1000.0f, 1000.0f});
        // The offsets add up to (10, 10) on the screen, well inside the scissor.
        Drawn(*away, "back", {-990.0f, -990.0f}, {10.0f, 10.0f});
        // The same arrangement with clamping on: "lost" would sit at (10, 0), but a clamp whose
        // rectangle is out of sight cuts off its whole subtree.
        auto clampAway = Clamping(*root, "clampAway", {1000.0f, 0.0f}, {10.0f, 10.0f});
        Drawn(*clampAway, "lost", {-990.0f, 0.0f}, {10.0f, 10.0f});
        EXPECT_EQ(Collect(), (std::vector<std::string>{"back@0"}));

        // Hidden or not drawn: nothing of the subtree.
        Drawn(*root, "hidden", {0, 0}, {5, 5})->IsVisible(false);
        // Switching off drawing for "away" takes "back" with it, though "back" itself is unchanged
        // and was listed a moment ago.
        away->IsDrawEnabled(false);
        EXPECT_TRUE(Collect().empty());
    }

    TEST_F(DrawContextTest, AWidgetThatFailsToDrawEndsThePassAndRestoresTheScissor)
    {
        struct Failing : UiTests::ProbeWidget
        {
            void Draw(DrawContext&) override { throw Engine::InvalidOperationException("drawing failed"); }
        };
        auto clamp = Clamping(*root, "clamp", {10, 10}, {50, 50});
        auto failing = std::make_shared<Failing>();
        // The size gives the widget an area inside the clamp, so that its Draw is reached.
        failing->DesiredSize({10.0f, 10.0f});
        failing->IsDrawRequired(true);
        clamp->Children().Add(failing);
        WidgetBase::LayoutWidgetsHierarchy(*root, {400.0f, 300.0f});
        // The exception must come through to the caller, not be swallowed. By then the pass is
        // inside the clamp, so the next check would find its smaller rectangle if the scissor were
        // not restored.
        EXPECT_THROW(WidgetBase::DrawWidgetsHierarchy(*root), Engine::InvalidOperationException);
        EXPECT_TRUE(Engine::GraphicsDevice::ScissorRectangle().Equals(Rectangle(0, 0, 400, 300)));
        // The pooled context is usable again.
        failing->IsVisible(false);
        // Hiding the failing widget removes the cause, so a second pass can only fail through
        // something left over from the first.
        EXPECT_NO_THROW(WidgetBase::DrawWidgetsHierarchy(*root));
    }
} // namespace DrawContextTests
