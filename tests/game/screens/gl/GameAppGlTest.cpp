// The game's frame handler: the presentation interval from the settings, URLs handed on in order
// and a failing URL handler, the updates and draws of a frame and the recovery after a failure, and
// the two frame times.
#include "engine/platform/Window.h"
#include "game/shell/GameApp.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GameAppGlTests
{
    using namespace Game;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        // A screen that counts its updates and draws, and can fail in either.
        class CountingScreen : public Screen
        {
        public:
            CountingScreen() { IsDrawRequired(true); }
            void Update() override
            {
                // Counted before the throw, so a failed update still shows in the count.
                ++updates;
                if (failUpdate)
                    throw Engine::InvalidOperationException("update failed");
            }
            void Draw(DrawContext&) override { ++draws; }
            int updates = 0;
            int draws = 0;
            bool failUpdate = false;
        };

        class GameAppGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                // The base set-up resets the screen manager and creates its root, so the screens
                // have to be added after it.
                InterfaceGlTest::SetUp();
                // The setting is static and outlives the test, so its value is kept here and
                // written back in TearDown.
                savedInterval = SettingsManager::PresentationInterval();
                ScreenManager::AddScreen("Playing", playing);
                ScreenManager::AddScreen(ScreenManager::TitleScreenName, title);
                ScreenManager::SwitchScreen("Playing");
            }

            void TearDown() override
            {
                SettingsManager::PresentationInterval(savedInterval);
                InterfaceGlTest::TearDown();
            }

            std::shared_ptr<CountingScreen> playing = std::make_shared<CountingScreen>();
            std::shared_ptr<CountingScreen> title = std::make_shared<CountingScreen>();
            int savedInterval = 1;
        };
    } // namespace

    TEST_F(GameAppGlTest, ThePresentationIntervalIsTheSettingKeptWithinOneToFour)
    {
        // Each pair is a setting and the interval expected from it: 0 and -3 are raised to 1, 5 is
        // lowered to 4, while 2 and 4 pass unchanged. The frame handler hands the value to the
        // window, hence the call before each check.
        for (auto [setting, interval] : std::vector<std::pair<int, int>>{{0, 1}, {-3, 1}, {2, 2}, {5, 4}, {4, 4}})
        {
            SettingsManager::PresentationInterval(setting);
            GameApp::FrameHandler();
            EXPECT_EQ(Engine::Window::PresentationInterval(), interval) << setting;
        }
    }

    TEST_F(GameAppGlTest, UrlsAreHandedOnInOrderAndAFailingHandlerKeepsTheRest)
    {
        std::vector<std::string> received;
        GameApp::EnqueueUrl("cellworld://one");
        GameApp::EnqueueUrl("cellworld://two");
        // Without a handler a URL is dropped.
        GameApp::FrameHandler();
        EXPECT_TRUE(GameApp::PendingUrls().empty());

        // The handler refers to a local of the test, so it has to be removed before the test
        // returns.
        auto token = GameApp::UrlReceived.Add(
            [&](const std::string& url)
            {
                // Recorded before the throw, so the bad URL counts as received.
                received.push_back(url);
                if (url == "cellworld://bad")
                    throw Engine::FormatException("bad url");
            });
        GameApp::EnqueueUrl("cellworld://one");
        GameApp::EnqueueUrl("cellworld://bad");
        GameApp::EnqueueUrl("cellworld://three");
        // Earlier frames may have moved the counters already, so the checks compare with their
        // values just before this frame.
        int updates = playing->updates, draws = playing->draws;
        GameApp::FrameHandler();
        // The failure skipped the updates of this frame but not its drawing, and goes to the title.
        EXPECT_EQ(received, (std::vector<std::string>{"cellworld://one", "cellworld://bad"}));
        // The bad URL has left the queue although its handler threw, so it is not tried again; the
        // one behind it waits for the next frame.
        EXPECT_EQ(GameApp::PendingUrls(), std::vector<std::string>{"cellworld://three"});
        EXPECT_EQ(playing->updates, updates);
        EXPECT_EQ(playing->draws, draws + 1);
        EXPECT_EQ(ScreenManager::CurrentScreen(), title.get());
        GameApp::FrameHandler();
        EXPECT_EQ(received.back(), "cellworld://three");
        GameApp::UrlReceived.Remove(token);
    }

    TEST_F(GameAppGlTest, AFailingUpdateIsReportedAndTheGameGoesToTheTitleScreen)
    {
        GameApp::FrameHandler();
        playing->failUpdate = true;
        GameApp::FrameHandler();
        EXPECT_EQ(ScreenManager::CurrentScreen(), title.get());
        playing->failUpdate = false;
        for (int i = 0; i < 30; ++i)
        {
            // Set anew before each call, so that every frame starts from the same step: thirty of
            // 1/60 s give the switch half a second of game time to end.
            Engine::Time::FrameDuration = 1.0f / 60.0f;
            GameApp::FrameHandler();
        }
        EXPECT_FALSE(ScreenManager::IsTransitioning());
        EXPECT_GT(title->updates, 0);
        EXPECT_GT(title->draws, 0);
    }

    TEST_F(GameAppGlTest, TheFrameTimesMeasureTheWholeFrameAndTheHandlersShare)
    {
        // The first call gives the second a frame start to measure from. The sleep lies between
        // the two, so it counts into the frame time but not into the handler's own share.
        GameApp::FrameHandler();
        Engine::Time::Sleep(0.02);
        GameApp::FrameHandler();
        EXPECT_GE(GameApp::FrameDuration(), 0.02f);
        EXPECT_GT(GameApp::ProcessingDuration(), 0.0f);
        EXPECT_LT(GameApp::ProcessingDuration(), GameApp::FrameDuration());
    }
} // namespace GameAppGlTests
