// The scroll panel and the list panel on top of it: dragging with limits and coasting, the wheel,
// selection by click with the clicked event before the selection changes, the visible range of item
// widgets and their cache.
#include "engine/platform/Time.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/ui/panels/ScrollPanelWidget.h"
#include "game/ui/WidgetInputState.h"
#include "tests/engine/platform/InputTestWindow.h"
#include "tests/game/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace ListPanelWidgetTests
{
    using namespace Game;
    using Engine::MouseButton;
    using Engine::Point2;
    using Engine::Vector2;

    namespace
    {
        constexpr float Dt = 1.0f / 60.0f;

        // A root of 400 x 300 with the panel placed at (0, 0), 200 wide and 100 high, driven by the mouse
        // one frame at a time.
        class PanelTest : public Tests::InputTest
        {
        protected:
            void SetUp() override
            {
                InputTest::SetUp();
                savedDuration = Engine::Time::FrameDuration;
                savedVolume = SettingsManager::SoundsVolume();
                savedDrag = SettingsManager::DragDistance();
                SettingsManager::SoundsVolume(0.0f);
                SettingsManager::DragDistance(10.0f);
                Engine::Time::FrameDuration = Dt;
                root->OwnInput(std::make_shared<WidgetInputState>(WidgetInputDevices::All));
            }

            void TearDown() override
            {
                root->Children().Clear();
                Engine::Time::FrameDuration = savedDuration;
                SettingsManager::SoundsVolume(savedVolume);
                SettingsManager::DragDistance(savedDrag);
                InputTest::TearDown();
            }

            template <typename P> P& Place(std::shared_ptr<P> panel, LayoutDirection direction)
            {
                panel->Direction(direction);
                root->Children().Add(panel);
                root->SetWidgetPosition(*panel, Vector2(0, 0));
                panel->DesiredSize(Vector2(200, 100));
                // The hint of a new panel glides back to the start; a test starts from rest.
                panel->ScrollPosition(0.0f);
                panel->ScrollSpeed(0.0f);
                // The first layout gives the panel its size, the second fills it.
                Frame();
                Frame();
                return *panel;
            }

            // One frame: the events, the update walk, the layout, then the devices age.
            void Frame(const std::function<void()>& events = nullptr)
            {
                time += Dt;
                Engine::Time::FrameStartTime = time;
                if (events)
                    events();
                WidgetBase::UpdateWidgetsHierarchy(*root);
                WidgetBase::LayoutWidgetsHierarchy(*root, Vector2(400, 300));
                EndFrame();
            }

            void Click(Point2 at)
            {
                Frame(
                    [at]
                    {
                        Engine::Mouse::ProcessMouseMove(at);
                        Engine::Mouse::ProcessMouseDown(MouseButton::Left, at);
                    });
                Frame([at] { Engine::Mouse::ProcessMouseUp(MouseButton::Left, at); });
            }

            std::shared_ptr<CanvasWidget> root = std::make_shared<CanvasWidget>();
            double time = 0.0;
            float savedDuration = 0, savedVolume = 0, savedDrag = 0;
        };

        // A vertical list of items "0" .. "n-1" 20 high, whose widgets are fixed-size probes named after
        // their items; it counts the widgets its factory builds.
        std::shared_ptr<ListPanelWidget> MakeList(int count, int& built)
        {
            auto list = std::make_shared<ListPanelWidget>();
            list->ItemSize(20.0f);
            list->ItemWidgetFactory(
                [&built](const ListItem& item)
                {
                    ++built;
                    return std::shared_ptr<WidgetBase>(UiTests::Probe(item.ToString(), Vector2(50, 10)));
                });
            for (int i = 0; i < count; ++i)
                list->AddItem(std::to_string(i));
            return list;
        }
    } // namespace

    TEST_F(PanelTest, ADragMovesTheContentUpToFiftyPixelsPastAnEndAndItSpringsBack)
    {
        auto& panel = Place(std::make_shared<ScrollPanelWidget>(), LayoutDirection::Vertical);
        panel.Children().Add(UiTests::Probe("content", Vector2(180, 400)));
        Frame();
        Frame();
        EXPECT_EQ(panel.ScrollAreaLength(), 400.0f);
        Frame(
            []
            {
                Engine::Mouse::ProcessMouseMove({100, 50});
                Engine::Mouse::ProcessMouseDown(MouseButton::Left, {100, 50});
            });
        Frame([] { Engine::Mouse::ProcessMouseMove({100, 30}); });
        EXPECT_FLOAT_EQ(panel.ScrollPosition(), 20.0f) << "the content follows the pointer";
        // Past the start: held at -50 whatever the pointer does.
        Frame([] { Engine::Mouse::ProcessMouseMove({100, 200}); });
        EXPECT_FLOAT_EQ(panel.ScrollPosition(), -50.0f);
        Frame([] { Engine::Mouse::ProcessMouseUp(MouseButton::Left, {100, 200}); });
        EXPECT_EQ(panel.ScrollSpeed(), 0.0f) << "crossing a limit stops the coasting";
        for (int i = 0; i < 120; ++i)
            Frame();
        EXPECT_FLOAT_EQ(panel.ScrollPosition(), 0.0f);

        // A wheel step never leaves the range: 300 is the largest position.
        Frame([] { Engine::Mouse::ProcessMouseMove({100, 50}); });
        for (int i = 0; i < 10; ++i)
            Frame([] { Engine::Mouse::SetMouseWheelMovement(-120 * 3); });
        Engine::Mouse::SetMouseWheelMovement(0);
        EXPECT_FLOAT_EQ(panel.ScrollPosition(), 300.0f);
        EXPECT_GT(panel.BarTimer(), 0.0f);
    }

    TEST_F(PanelTest, AFlungPanelCoastsSlowerAndSlowerAndStops)
    {
        auto& panel = Place(std::make_shared<ScrollPanelWidget>(), LayoutDirection::Horizontal);
        panel.Children().Add(UiTests::Probe("content", Vector2(5000, 80)));
        Frame();
        Frame(
            []
            {
                Engine::Mouse::ProcessMouseMove({150, 50});
                Engine::Mouse::ProcessMouseDown(MouseButton::Left, {150, 50});
            });
        for (int x = 140; x >= 80; x -= 10)
            Frame([x] { Engine::Mouse::ProcessMouseMove({x, 50}); });
        Frame([] { Engine::Mouse::ProcessMouseUp(MouseButton::Left, {80, 50}); });
        float speed = panel.ScrollSpeed();
        EXPECT_GT(speed, 300.0f) << "moving left shows content further right";
        float position = panel.ScrollPosition();
        Frame();
        EXPECT_NEAR(panel.ScrollSpeed(), speed * std::pow(0.33f, Dt), 0.01f);
        EXPECT_GT(panel.ScrollPosition(), position);
        for (int i = 0; i < 600 && panel.ScrollSpeed() != 0.0f; ++i)
            Frame();
        EXPECT_EQ(panel.ScrollSpeed(), 0.0f);
    }

    TEST_F(PanelTest, ClicksSelectItemsAndTheClickedEventComesBeforeTheSelectionChanges)
    {
        int built = 0;
        auto& list = Place(MakeList(3, built), LayoutDirection::Vertical);
        std::vector<std::string> log;
        list.ItemClicked.Add(
            [&](const ListItem& item) {
                log.push_back("clicked " + item.ToString() + " while " + list.SelectedItem().ToString() + " selected");
            });
        list.SelectionChanged.Add([&] { log.push_back("changed"); });

        Click({100, 30});
        Click({100, 30});
        // Below the last item: nothing is selected.
        Click({100, 90});
        EXPECT_EQ(log, (std::vector<std::string>{"clicked 1 while  selected", "changed", "clicked 1 while 1 selected",
                                                 "changed"}));
        EXPECT_TRUE(list.SelectedItem().IsNull());

        list.SelectedIndex(2);
        log.clear();
        // A selection after a removed item keeps its number; removing the selected one clears it.
        list.RemoveItemAt(0);
        EXPECT_EQ(list.SelectedIndex(), 2);
        EXPECT_TRUE(list.SelectedItem().IsNull()) << "the index now lies past the last item";
        list.SelectedIndex(1);
        list.RemoveItem(std::string("2"));
        EXPECT_EQ(list.SelectedIndex(), std::nullopt);
        list.SelectedItem(std::string("1"));
        list.ClearItems();
        EXPECT_EQ(log, (std::vector<std::string>{"changed", "changed", "changed", "changed"}));
        EXPECT_THROW(list.RemoveItemAt(0), Engine::IndexOutOfRangeException);
        // Clicking an empty list selects nothing and tells no one.
        log.clear();
        Click({100, 10});
        EXPECT_TRUE(log.empty());
    }

    TEST_F(PanelTest, ATapThatStopsACoastingListDoesNotSelect)
    {
        int built = 0;
        auto& list = Place(MakeList(50, built), LayoutDirection::Vertical);
        list.ScrollSpeed(400.0f);
        Frame();
        ASSERT_NE(list.ScrollSpeed(), 0.0f);
        Click({100, 30});
        EXPECT_EQ(list.SelectedIndex(), std::nullopt);
        EXPECT_EQ(list.ScrollSpeed(), 0.0f);
        Click({100, 30});
        EXPECT_TRUE(list.SelectedIndex().has_value());
    }

    TEST_F(PanelTest, OnlyTheVisibleItemsHaveWidgetsAndScrollingReusesThem)
    {
        int built = 0;
        auto& list = Place(MakeList(100, built), LayoutDirection::Vertical);
        // 100 pixels of 20-pixel cells from 0: cells 0 .. 5, the last one only touched.
        EXPECT_EQ(list.FirstVisibleIndex(), 0);
        EXPECT_EQ(list.LastVisibleIndex(), 5);
        EXPECT_EQ(list.Children().Count(), 6);
        EXPECT_EQ(list.Children()[2]->Name(), "2");
        EXPECT_EQ(std::any_cast<ListItem>(list.Children()[2]->Tag()), ListItem(std::string("2")));
        EXPECT_EQ(list.CalculateScrollAreaLength(), 2000.0f);
        int afterFirst = built;
        // Below the view: the item's cell ends at the bottom edge. Above: it starts at the top.
        list.ScrollToItem(std::string("20"));
        EXPECT_FLOAT_EQ(list.ScrollPosition(), 20 * 20 - 100 + 20);
        list.ScrollToItem(std::string("3"));
        EXPECT_FLOAT_EQ(list.ScrollPosition(), 60.0f);
        Frame();
        list.ScrollPosition(0.0f);
        Frame();
        EXPECT_EQ(built, afterFirst + 3) << "items 6 to 8 were new; 0 to 5 came from the cache";
        // The same size changes nothing.
        list.ItemSize(20.0f);
        list.AddItem(std::string("extra"));
        Frame();
        EXPECT_EQ(built, afterFirst + 3);
    }

    TEST_F(PanelTest, AnItemSizeOfZeroOrNoNumberTakesOnePixelAndTheListStillLaysOut)
    {
        // A layout's ItemSize is outside input: 0 used to divide the view into infinitely many items.
        const float sizes[] = {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity()};
        for (float size : sizes)
        {
            int built = 0;
            auto list = MakeList(300, built);
            list->ItemSize(size);
            EXPECT_GE(list->ItemSize(), ListPanelWidget::MinItemSize) << size;
            EXPECT_LE(list->ItemSize(), ListPanelWidget::MaxItemSize) << size;
            auto& placed = Place(list, LayoutDirection::Vertical);
            // The 100 pixels of the view show at most 101 one-pixel cells, and a click finds an item.
            EXPECT_LE(placed.Children().Count(), 101) << size;
            EXPECT_GE(placed.Children().Count(), 1) << size;
            EXPECT_TRUE(std::isfinite(placed.CalculateScrollAreaLength())) << size;
            Click({100, 0});
            EXPECT_EQ(placed.SelectedIndex(), std::optional<std::int32_t>(0)) << size;
            root->Children().Clear();
        }
    }
} // namespace ListPanelWidgetTests
