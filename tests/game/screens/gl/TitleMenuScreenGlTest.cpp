// The title menu with its shipped layout: each button switches to the screen it is named after (one
// whose screen is not registered, here the settings menu, is refused), the first-visits action runs
// on the first three entries ever made, also counted across a save and a load of the settings, and
// the logo pulses about its centre between 0.98 and 1.02.
#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "game/screens/TitleMenuScreen.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"
#include "tests/game/support/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>

namespace TitleMenuScreenGlTests
{
    using namespace Game;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        class TitleMenuScreenGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                SettingsManager::TitleVisitCount(0);
                TitleMenuScreen::FirstVisitsAction = [this] { ++actions; };
                title = std::make_shared<TitleMenuScreen>();
                ScreenManager::AddScreen(ScreenManager::TitleScreenName, title);
                for (const char* name : {ScreenManager::WorldListScreenName, ScreenManager::HelpScreenName,
                                         ScreenManager::ContentMenuScreenName})
                    ScreenManager::AddScreen(name, std::make_shared<Screen>());
            }

            void TearDown() override
            {
                InterfaceGlTest::TearDown();
                TitleMenuScreen::FirstVisitsAction = nullptr;
                SettingsManager::TitleVisitCount(0);
            }

            void Switch(const std::string& name)
            {
                ScreenManager::SwitchScreen(name);
                // The fade's frames are not drawn; the last of the two after it is.
                ASSERT_TRUE(StepsUntil([] { return !ScreenManager::IsTransitioning(); }));
                Step();
                Frame();
            }

            ButtonWidget& Button(const char* name) { return *FindChild<ButtonWidget>(title->Children(), name); }

            GameTests::UserDataFolder data;
            std::shared_ptr<TitleMenuScreen> title;
            int actions = 0;
        };
    } // namespace

    TEST_F(TitleMenuScreenGlTest, EachButtonOpensTheScreenItIsNamedAfter)
    {
        for (const char* name :
             {ScreenManager::WorldListScreenName, ScreenManager::HelpScreenName, ScreenManager::ContentMenuScreenName})
        {
            Switch(ScreenManager::TitleScreenName);
            Click(Button(name));
            ASSERT_TRUE(FramesUntil([] { return !ScreenManager::IsTransitioning(); }));
            EXPECT_EQ(ScreenManager::GetScreenName(ScreenManager::CurrentScreen()), name);
        }
    }

    TEST_F(TitleMenuScreenGlTest, OnATallWindowTheButtonsAreShownLargerAndStillOpenTheirScreens)
    {
        struct Case
        {
            int Width, Height;
            float Scale;
        };
        const char* names[] = {ScreenManager::WorldListScreenName, ScreenManager::HelpScreenName,
                               ScreenManager::ContentMenuScreenName, ScreenManager::SettingsMenuScreenName,
                               "QuitButton"};
        // A wide window keeps the buttons as they are; a narrow tall one shows them larger, whole and
        // apart on the screen, tall enough to hit as on a desktop.
        for (const Case& c :
             {Case{1280, 720, 1.0f}, Case{1024, 768, 1.0f}, Case{480, 720, 1.6f}, Case{720, 1280, 1.6f}})
        {
            std::string size = std::to_string(c.Width) + "x" + std::to_string(c.Height);
            SCOPED_TRACE(size);
            UseTargetSize(c.Width, c.Height);
            Switch(ScreenManager::TitleScreenName);
            EXPECT_FLOAT_EQ(TitleMenuScreen::ButtonsScale(title->ActualSize().Y), c.Scale);
            const float unit = static_cast<float>(c.Width) / ScreenManager::InterfaceWidth;
            for (size_t i = 0; i < std::size(names); ++i)
            {
                Engine::BoundingRectangle b = Button(names[i]).GlobalBounds();
                EXPECT_NEAR(b.Max.Y - b.Min.Y, Button(names[i]).ActualSize().Y * c.Scale * unit, 1.0f) << names[i];
                EXPECT_TRUE(b.Min.X >= 0.0f && b.Min.Y >= 0.0f && b.Max.X <= static_cast<float>(c.Width) &&
                            b.Max.Y <= static_cast<float>(c.Height))
                    << names[i];
                if (c.Width < c.Height)
                    EXPECT_GE(b.Max.Y - b.Min.Y, 40.0f) << names[i];
                for (size_t j = i + 1; j < std::size(names); ++j)
                    EXPECT_FALSE(Overlap(Button(names[i]), Button(names[j])).has_value())
                        << names[i] << " " << names[j];
            }
            Save(*Picture(), ("screen_title_" + size + ".png").c_str());
        }
        // A click where the larger button is shown opens its screen.
        Click(Button(ScreenManager::HelpScreenName));
        ASSERT_TRUE(FramesUntil([] { return !ScreenManager::IsTransitioning(); }));
        EXPECT_EQ(ScreenManager::GetScreenName(ScreenManager::CurrentScreen()), ScreenManager::HelpScreenName);
    }

    TEST_F(TitleMenuScreenGlTest, TheSettingsButtonDoesNothingWhileTheSettingsMenuIsNotInTheGame)
    {
        Switch(ScreenManager::TitleScreenName);
        Save(*Picture(), "screen_title_menu.png");
        EXPECT_EQ(FindChild<LabelWidget>(title->Children(), "VersionLabel")->Text(),
                  "Version " + WorldVersionManager::Version());
        Click(Button(TitleMenuScreen::SettingsMenuScreenName));
        Frames(20);
        EXPECT_EQ(ScreenManager::CurrentScreen(), title.get());
        EXPECT_FALSE(ScreenManager::IsTransitioning());

        // Once a settings menu is there, the same button leads to it.
        auto settings = std::make_shared<Screen>();
        ScreenManager::AddScreen(TitleMenuScreen::SettingsMenuScreenName, settings);
        Click(Button(TitleMenuScreen::SettingsMenuScreenName));
        ASSERT_TRUE(FramesUntil([] { return !ScreenManager::IsTransitioning(); }));
        EXPECT_EQ(ScreenManager::CurrentScreen(), settings.get());
    }

    TEST_F(TitleMenuScreenGlTest, TheFirstThreeEntriesEverMadeRunTheFirstVisitsAction)
    {
        Switch(ScreenManager::TitleScreenName);
        Switch(ScreenManager::WorldListScreenName);
        Switch(ScreenManager::TitleScreenName);
        EXPECT_EQ(actions, 2);
        EXPECT_EQ(SettingsManager::TitleVisitCount(), 2);
        // The count is kept with the settings: after a restart the third entry is the last that acts.
        SettingsManager::Save();
        SettingsManager::TitleVisitCount(0);
        SettingsManager::Load();
        EXPECT_EQ(SettingsManager::TitleVisitCount(), 2);
        for (int i = 0; i < 3; ++i)
        {
            Switch(ScreenManager::WorldListScreenName);
            Switch(ScreenManager::TitleScreenName);
        }
        EXPECT_EQ(actions, 3);
        EXPECT_EQ(SettingsManager::TitleVisitCount(), TitleMenuScreen::FirstVisits);
        SettingsManager::Save();
        SettingsManager::Load();
        Switch(ScreenManager::WorldListScreenName);
        Switch(ScreenManager::TitleScreenName);
        EXPECT_EQ(actions, 3);
    }

    TEST_F(TitleMenuScreenGlTest, TheLogoPulsesAboutItsCentreWithinTwoPercent)
    {
        struct Case
        {
            double time;
            float scale;
        };
        const double quarter = std::numbers::pi / 3.0; // 1.5 t = pi / 2
        for (const Case& c : {Case{0.0, 1.0f}, Case{2.0 * std::numbers::pi / 3.0, 1.0f}, Case{quarter, 1.02f},
                              Case{3.0 * quarter, 0.98f}, Case{10000.0 + quarter, 1.02f}})
            EXPECT_NEAR(TitleMenuScreen::LogoScale(c.time), c.scale, 2e-4f) << c.time;
        for (double t = 0.0; t < 20.0; t += 0.037)
        {
            float s = TitleMenuScreen::LogoScale(t);
            EXPECT_GE(s, 0.98f - 1e-6f);
            EXPECT_LE(s, 1.02f + 1e-6f);
        }

        // The logo of the screen: its centre stays where it is, its corner moves by the scale.
        Switch(ScreenManager::TitleScreenName);
        ImageWidget& logo = *FindChild<ImageWidget>(title->Children(), "Logo");
        ASSERT_NE(logo.Subtexture(), nullptr);
        Engine::Vector2 size = logo.ActualSize();
        ASSERT_GT(size.X, 0.0f);
        Engine::Matrix transform = logo.RenderTransform();
        float s = TitleMenuScreen::LogoScale(Engine::Time::FrameStartTime);
        Engine::Vector2 centre = Engine::Vector2::Transform(size / 2.0f, transform);
        EXPECT_NEAR(centre.X, size.X / 2.0f, 1e-3f);
        EXPECT_NEAR(centre.Y, size.Y / 2.0f, 1e-3f);
        Engine::Vector2 corner = Engine::Vector2::Transform(Engine::Vector2(0.0f, 0.0f), transform);
        EXPECT_NEAR(corner.X, size.X / 2.0f * (1.0f - s), 1e-3f);
        EXPECT_NEAR(corner.Y, size.Y / 2.0f * (1.0f - s), 1e-3f);
    }

    TEST_F(TitleMenuScreenGlTest, TheBackdropCoversTheScreenAfterTheFramebufferIsRebuilt)
    {
        Switch(ScreenManager::TitleScreenName);
        // A resized window's new framebuffer: black, and a depth buffer that holds nothing the game drew
        // (here nearer than anything). The game's frames clear nothing themselves outside a transition.
        Engine::GraphicsDevice::RenderTarget(target);
        Engine::GraphicsDevice::Clear(Engine::Color(0, 0, 0, 255), 0.0f);
        for (int i = 0; i < 3; ++i)
        {
            Engine::Time::FrameStartTime += 1.0 / 60.0;
            ScreenManager::Update();
            ScreenManager::Draw();
        }
        auto picture = Picture();
        Engine::GraphicsDevice::RenderTarget(nullptr);
        Save(*picture, "title_menu_after_resize.png");
        // Between the news and the buttons nothing but the backdrop is drawn (the texts' shadows are black).
        int black = 0;
        for (int y = 250; y < 390; ++y)
            for (int x = 0; x < picture->Width; ++x)
            {
                Engine::Color c = picture->GetPixel(x, y);
                black += c.R() + c.G() + c.B() < 6 ? 1 : 0;
            }
        EXPECT_EQ(black, 0) << "the backdrop is drawn over the whole screen";
    }
} // namespace TitleMenuScreenGlTests
