// Switching screens: the fade out and in, Enter and Leave at the midpoint, switches that arrive in
// the middle of another, a failing Enter, and the size of the interface on a few screens.
#include "engine/platform/Time.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/panels/CanvasWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ScreenManagerTests
{
    using namespace Game;
    using Engine::Vector2;

    namespace
    {
        // All screens write into this one list, so it shows the order of calls across screens, not
        // just within one. SetUp empties it for each test.
        std::vector<std::string> events;

        // A screen that notes Enter, Leave and its updates.
        class NoteScreen : public Screen
        {
        public:
            explicit NoteScreen(std::string name) : name(std::move(name)) {}
            void Enter(const ScreenParameters& parameters) override
            {
                // The note is written before the throw below, so a failing Enter still appears in
                // the events. The first parameter, if there is one, must be a string.
                events.push_back("enter " + name +
                                 (parameters.empty() ? "" : " " + Parameter<std::string>(parameters, 0)));
                if (failEnter)
                    throw Engine::InvalidOperationException("enter failed");
            }
            void Leave() override { events.push_back("leave " + name); }
            // Counts the updates that reach the screen through the widget tree, which shows
            // whether the tree is being updated during a fade.
            void Update() override { ++updates; }

            std::string name;
            int updates = 0;
            bool failEnter = false;
        };

        // A second screen class, there so that lookups and parameters can be tried with a type
        // other than NoteScreen.
        class OtherScreen : public Screen
        {
        };

        // Starts each test with a new root and three known but unshown screens, A, B and C at
        // indices 0 to 2. The frame duration and the interface scale are global to the process, so
        // they are saved before a test changes them and put back afterwards.
        class ScreenManagerTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                events.clear();
                savedDuration = Engine::Time::FrameDuration;
                savedScale = SettingsManager::UIScale();
                ScreenManager::Reset();
                ScreenManager::CreateRoot();
                for (const char* name : {"A", "B", "C"})
                {
                    auto screen = std::make_shared<NoteScreen>(name);
                    // Only a plain pointer is kept here. The manager holds the shared one, so
                    // these pointers last until the Reset in TearDown.
                    screens.push_back(screen.get());
                    ScreenManager::AddScreen(name, screen);
                }
                // The counts of updates in the tests rest on this fixed frame length.
                Engine::Time::FrameDuration = 1.0f / 60.0f;
            }

            void TearDown() override
            {
                ScreenManager::Reset();
                Engine::Time::FrameDuration = savedDuration;
                SettingsManager::UIScale(savedScale);
            }

            // Within the tests this method hides the class of the same name: Screen(1) is screen
            // B, while Screen:: still means the class, because a name before the two colons is
            // never looked up as a function.
            NoteScreen& Screen(int i) { return *screens[static_cast<size_t>(i)]; }
            static WidgetList& RootChildren() { return ScreenManager::RootWidget()->Children(); }

            // Runs updates until no switch is pending; the number of updates it took.
            static int Settle()
            {
                // The limit ends the loop when a switch never finishes. The result is then 1000,
                // and the caller's own checks have to notice it.
                int frames = 0;
                while (ScreenManager::IsTransitioning() && frames < 1000)
                {
                    ScreenManager::Update();
                    ++frames;
                }
                return frames;
            }

            std::vector<NoteScreen*> screens;
            float savedDuration = 0.0f;
            float savedScale = 1.0f;
        };
    } // namespace

    TEST_F(ScreenManagerTest, TheFirstSwitchIsImmediateAndLaterOnesFadeOutThenIn)
    {
        // No screen is shown yet, so there is nothing to fade out and Enter runs inside the call.
        ScreenManager::SwitchScreen("A", {std::string("first")});
        EXPECT_FALSE(ScreenManager::IsTransitioning());
        EXPECT_EQ(ScreenManager::CurrentScreen(), &Screen(0));
        ASSERT_EQ(RootChildren().Count(), 1);
        EXPECT_EQ(RootChildren()[0], &Screen(0));
        EXPECT_EQ(Screen(0).ColorTransform(), Engine::Color::White);
        EXPECT_EQ(events, (std::vector<std::string>{"enter A first"}));

        // With no switch pending, an update of the manager reaches the shown screen.
        ScreenManager::Update();
        EXPECT_EQ(Screen(0).updates, 1);
        ScreenManager::SwitchScreen("B");
        // The names change at once; the old screen stays shown and nothing is updated while it fades out.
        EXPECT_EQ(ScreenManager::CurrentScreen(), &Screen(1));
        EXPECT_EQ(ScreenManager::PreviousScreen(), &Screen(0));
        EXPECT_FALSE(ScreenManager::RootWidget()->IsUpdateEnabled());
        // Compared with the count after the next update, which must be the same because the root
        // is not updating.
        int updatesBefore = Screen(0).updates;
        ScreenManager::Update();
        EXPECT_EQ(Screen(0).updates, updatesBefore);
        EXPECT_LT(Screen(0).ColorTransform().A(), 255);
        EXPECT_TRUE(RootChildren().Contains(Screen(0)));
        // 0.125 s each way at 60 frames a second: 15 steps, the switch's own and one update among them.
        int frames = Settle() + 2;
        EXPECT_EQ(frames, 15);
        // The old screen is left before the new one is entered, and each of the two happens once.
        EXPECT_EQ(events, (std::vector<std::string>{"enter A first", "leave A", "enter B"}));
        EXPECT_FALSE(RootChildren().Contains(Screen(0)));
        EXPECT_EQ(RootChildren()[0], &Screen(1));
        EXPECT_EQ(Screen(1).ColorTransform(), Engine::Color::White);
        EXPECT_TRUE(ScreenManager::RootWidget()->IsUpdateEnabled());
        EXPECT_EQ(ScreenManager::GetScreenName(&Screen(1)), "B");
    }

    TEST_F(ScreenManagerTest, ASlowFrameCannotSkipTheFade)
    {
        ScreenManager::SwitchScreen("A");
        ScreenManager::SwitchScreen("B");
        // The step of the switch itself ran with a normal frame; from here every frame lasts 0.5 s but
        // counts as 0.1 s.
        Engine::Time::FrameDuration = 0.5f;
        // Both halves take 0.25 s together. The switch's own step gives 0.017 s, and three capped
        // frames bring it to 0.117, 0.217 and 0.317 s. Without the cap a single frame of 0.5 s
        // would pass both halves at once.
        EXPECT_EQ(Settle(), 3);
        EXPECT_EQ(events, (std::vector<std::string>{"enter A", "leave A", "enter B"}));
    }

    TEST_F(ScreenManagerTest, AnUnknownNameFadesTheScreenOutAndShowsNone)
    {
        ScreenManager::SwitchScreen("A");
        // The pass for the empty name starts with no screen shown, so each pass first switches to
        // A to have something to fade out.
        for (const char* name : {"Nobody", ""})
        {
            ScreenManager::SwitchScreen("A");
            Settle();
            ScreenManager::SwitchScreen(name);
            Settle();
            EXPECT_EQ(ScreenManager::CurrentScreen(), nullptr) << name;
            EXPECT_EQ(RootChildren().Count(), 0) << name;
            EXPECT_FALSE(ScreenManager::RootWidget()->IsUpdateEnabled()) << name;
        }
        // A later switch puts a screen in and lets the tree update again.
        ScreenManager::SwitchScreen("C");
        Settle();
        EXPECT_TRUE(ScreenManager::RootWidget()->IsUpdateEnabled());
        EXPECT_EQ(RootChildren()[0], &Screen(2));
    }

    TEST_F(ScreenManagerTest, SwitchesThatArriveDuringAnotherSwitchLeaveOneScreenEnteredAndLeftInTurn)
    {
        ScreenManager::SwitchScreen("A");
        // During the fade-in half: B gets full colour, then fades out in turn.
        ScreenManager::SwitchScreen("B");
        // With the step of the switch itself this makes 11 steps, or 0.183 s: past the midpoint at
        // 0.125 s, where B is put in, and before the end at 0.25 s.
        for (int i = 0; i < 10; ++i)
            ScreenManager::Update();
        ASSERT_TRUE(ScreenManager::IsTransitioning());
        ASSERT_TRUE(RootChildren().Contains(Screen(1)));
        ScreenManager::SwitchScreen("C");
        Settle();
        // During the fade-out half: the cut-short switch still swaps its screens before the next begins.
        ScreenManager::SwitchScreen("A");
        // Two steps, 0.033 s, are well before the midpoint, so A has not been entered when the
        // switch to B arrives. The events below still hold both its enter and its leave.
        ScreenManager::Update();
        ScreenManager::SwitchScreen("B");
        Settle();
        EXPECT_EQ(events, (std::vector<std::string>{"enter A", "leave A", "enter B", "leave B", "enter C", "leave C",
                                                    "enter A", "leave A", "enter B"}));
        ASSERT_EQ(RootChildren().Count(), 1);
        EXPECT_EQ(RootChildren()[0], &Screen(1));
        EXPECT_EQ(Screen(1).ColorTransform(), Engine::Color::White);
    }

    TEST_F(ScreenManagerTest, AFailingEnterLeavesTheSwitchPendingUntilTheRecoverySwitch)
    {
        ScreenManager::SwitchScreen("A");
        Screen(1).failEnter = true;
        ScreenManager::SwitchScreen("B");
        // The exception comes out of the update that passes the midpoint and leaves Settle early.
        EXPECT_THROW(Settle(), Engine::InvalidOperationException);
        EXPECT_TRUE(ScreenManager::IsTransitioning());
        EXPECT_FALSE(ScreenManager::RootWidget()->IsUpdateEnabled());
        // The game's recovery: a switch to the title screen.
        ScreenManager::SwitchScreen("C");
        Settle();
        EXPECT_EQ(events.back(), "enter C");
        // B is left although its Enter threw, so Leave has to cope with a screen that was only
        // partly entered.
        EXPECT_EQ(events[events.size() - 2], "leave B");
        ASSERT_EQ(RootChildren().Count(), 1);
        EXPECT_EQ(RootChildren()[0], &Screen(2));
        EXPECT_TRUE(ScreenManager::RootWidget()->IsUpdateEnabled());
    }

    TEST_F(ScreenManagerTest, ScreensAreFoundByNameAndClass)
    {
        // An unknown name gives null, but a known name with the wrong class throws, and so does an
        // empty name.
        EXPECT_EQ(ScreenManager::FindScreen<NoteScreen>("B"), &Screen(1));
        EXPECT_EQ(ScreenManager::FindScreen<NoteScreen>("Nobody"), nullptr);
        EXPECT_THROW(ScreenManager::FindScreen<OtherScreen>("B"), Engine::InvalidCastException);
        EXPECT_THROW(ScreenManager::FindScreen<NoteScreen>(""), Engine::ArgumentException);
        // SetUp has already added a screen named A, and a name can be taken only once.
        EXPECT_THROW(ScreenManager::AddScreen("A", std::make_shared<OtherScreen>()), Engine::ArgumentException);
        EXPECT_THROW(ScreenManager::AddScreen("", std::make_shared<OtherScreen>()), Engine::ArgumentException);
        // This screen was never added to the manager, so its name comes back empty.
        OtherScreen stranger;
        EXPECT_EQ(ScreenManager::GetScreenName(&stranger), "");
        // Parameters are read by position and type.
        ScreenParameters parameters{std::string("text"), 3};
        EXPECT_EQ(Screen::Parameter<int>(parameters, 1), 3);
        EXPECT_THROW(Screen::Parameter<int>(parameters, 0), Engine::InvalidCastException);
        EXPECT_THROW(Screen::Parameter<int>(parameters, 2), Engine::IndexOutOfRangeException);
        // An empty value read as a shared pointer gives null instead of a failed cast, so a caller
        // can pass no object.
        EXPECT_EQ(Screen::Parameter<std::shared_ptr<OtherScreen>>(ScreenParameters{std::any()}, 0), nullptr);
    }

    TEST_F(ScreenManagerTest, TheInterfaceIs850UnitsWideAndAtLeastSixteenNinthsHigh)
    {
        // K is the number of pixels to one interface unit, and Size is the screen's size in those
        // units.
        struct Case
        {
            float Scale, Width, Height;
            Vector2 Size;
            float K;
        };
        // The first screen sets k by its width: 2048 / 850 = 2.41, and 1536 / 2.41 = 637.5 units.
        // The second is wider than 16:9, so the least height of 850 * 9 / 16 = 478.125 units
        // decides and the width grows to about 1035. The last two expect one pixel to a unit: 1700
        // pixels give k 2 at full scale, yet a scale of 0.3 ends at 1 and not 0.6, and a scale of
        // 1.2 does not raise k above 1.
        for (const Case& c :
             {Case{1.0f, 2048, 1536, {850.0f, 637.5f}, 2048.0f / 850.0f},
              Case{1.0f, 2436, 1125, {2436.0f / (1125.0f / 478.125f), 478.125f}, 1125.0f / 478.125f},
              Case{0.3f, 1700, 1000, {1700.0f, 1000.0f}, 1.0f}, Case{1.2f, 850, 600, {850.0f, 600.0f}, 1.0f}})
        {
            SettingsManager::UIScale(c.Scale);
            float k = 0.0f;
            Vector2 size = ScreenManager::InterfaceSize(c.Width, c.Height, k);
            EXPECT_NEAR(size.X, c.Size.X, 0.01f) << c.Width;
            EXPECT_NEAR(size.Y, c.Size.Y, 0.01f) << c.Width;
            EXPECT_NEAR(k, c.K, 0.0001f) << c.Width;
        }
    }
} // namespace ScreenManagerTests
