// The settings hub and its six screens with their shipped layouts, reached from the real title menu:
// each is entered and left with the mouse and with the keyboard alone, one setting of each group is
// changed and acts at once, every change survives a restart (a new load of the settings file the hub
// wrote when it was left), and values typed into the settings file outside their ranges are clamped.
#include "engine/math/Vector2.h"
#include "engine/platform/FileStorage.h"
#include "game/dialogs/MessageDialog.h"
#include "game/screens/settings/ControlsSettingsScreen.h"
#include "game/screens/settings/GraphicsSettingsScreen.h"
#include "game/screens/settings/InterfaceSettingsScreen.h"
#include "game/screens/settings/SettingsMenuScreen.h"
#include "game/screens/settings/SoundSettingsScreen.h"
#include "game/screens/settings/TerrainThreadSettingsScreen.h"
#include "game/screens/TitleMenuScreen.h"
#include "game/screens/settings/ViewSettingsScreen.h"
#include "game/shell/LightingTables.h"
#include "game/shell/MusicPlayer.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/SliderWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"
#include "tests/game/support/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace SettingsScreensGlTests
{
    using namespace Game;
    using Engine::Key;
    using Engine::Vector2;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        // Works the settings screens as a player would, through simulated mouse and key input, and
        // reads the outcome from the static SettingsManager, the widgets' texts and the systems
        // that follow the settings. The fixture starts from default settings and registers the
        // title, the hub and the six screens behind it. A typical test opens a screen with Open,
        // changes something, then calls BackOutAndRestart, which leaves through the hub so that
        // the settings file is written, and loads that file over fresh defaults. Input takes
        // effect in frames, so the helpers run frames between the steps of a gesture, and checks
        // made right after a direct change of a setting need a frame first.
        class SettingsScreensGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                // The settings are static and outlast a test, so each one begins with defaults.
                // The next two lines come after the reset so that it cannot undo them.
                SettingsManager::ResetToDefaults();
                // With the count already at its limit, entering the title menu does not run its
                // first-visits action.
                SettingsManager::TitleVisitCount(TitleMenuScreen::FirstVisits);
                SettingsManager::SoundsVolume(0.0f);
                title = std::make_shared<TitleMenuScreen>();
                ScreenManager::AddScreen(ScreenManager::TitleScreenName, title);
                menu = std::make_shared<SettingsMenuScreen>();
                // Both the fixture and the screen manager know each screen: the manager finds it
                // by name when a button asks for it, the tests reach its widgets through the typed
                // pointer.
                ScreenManager::AddScreen(ScreenManager::SettingsMenuScreenName, menu);
                graphics = std::make_shared<GraphicsSettingsScreen>();
                ScreenManager::AddScreen(ScreenManager::GraphicsSettingsScreenName, graphics);
                view = std::make_shared<ViewSettingsScreen>();
                ScreenManager::AddScreen(ScreenManager::ViewSettingsScreenName, view);
                interface = std::make_shared<InterfaceSettingsScreen>();
                ScreenManager::AddScreen(ScreenManager::InterfaceSettingsScreenName, interface);
                terrain = std::make_shared<TerrainThreadSettingsScreen>();
                ScreenManager::AddScreen(ScreenManager::TerrainThreadSettingsScreenName, terrain);
                sound = std::make_shared<SoundSettingsScreen>();
                ScreenManager::AddScreen(ScreenManager::SoundSettingsScreenName, sound);
                controls = std::make_shared<ControlsSettingsScreen>();
                ScreenManager::AddScreen(ScreenManager::ControlsSettingsScreenName, controls);
            }

            void TearDown() override
            {
                InterfaceGlTest::TearDown();
                // Reset last, so that anything the base's teardown may still change in the
                // settings is put back too.
                SettingsManager::ResetToDefaults();
            }

            // Until the switch is over, and two frames more; only the last of them is drawn (the fade's
            // frames are looked at by nothing).
            void Settle()
            {
                // A failure here ends only this helper, which is why the callers check the current
                // screen themselves where it matters.
                ASSERT_TRUE(StepsUntil([] { return !ScreenManager::IsTransitioning(); }));
                Step();
                Frame();
            }

            void Switch(const std::string& name)
            {
                // Goes to the screen by its name, past the buttons and the questions a click on
                // them could raise.
                ScreenManager::SwitchScreen(name);
                Settle();
            }

            static std::string Current() { return ScreenManager::GetScreenName(ScreenManager::CurrentScreen()); }

            static ButtonWidget& Button(Screen& screen, const char* name)
            {
                // The result of the search is dereferenced unchecked, so the name must be that of
                // a button in the screen's layout.
                return *FindChild<ButtonWidget>(screen.Children(), name);
            }

            // The hub and the screens behind it share one name for their Back button, so this
            // serves them all.
            static ButtonWidget& Back(Screen& screen) { return Button(screen, SettingsScreen::BackButtonName); }

            // Tab until the widget has the keyboard's focus (at most once round the screen's widgets).
            void TabTo(KeyboardFocus& focus, WidgetBase& widget)
            {
                // No key is pressed if the widget has the focus already. The bound of 40 turns a
                // widget that Tab never reaches into a failure instead of an endless loop. Before
                // the two colons Key can only mean the type, so the call of the same name and the
                // key's name do not clash.
                for (int i = 0; i < 40 && focus.Focused() != &widget; ++i)
                    Key(Key::Tab);
                ASSERT_EQ(focus.Focused(), &widget);
            }

            // The title menu, then the hub through its settings button, with the mouse.
            void OpenHub()
            {
                Switch(ScreenManager::TitleScreenName);
                // The hub remembers the screen it was opened from, so it is opened from the title
                // menu here and not switched to directly.
                Click(Button(*title, TitleMenuScreen::SettingsMenuScreenName));
                Settle();
                ASSERT_EQ(ScreenManager::CurrentScreen(), menu.get());
            }

            // From the title menu through the hub to the settings screen behind the hub's button.
            void Open(ButtonWidget& (SettingsMenuScreen::*button)() const, Screen& screen)
            {
                // Starts over at the title menu, so Open can be called from any screen, also from
                // another settings screen.
                OpenHub();
                // The call binds tighter than the member pointer operator, hence the outer
                // brackets; the shared pointer has no such operator of its own, hence the
                // dereference first.
                Click(((*menu).*button)());
                Settle();
                ASSERT_EQ(ScreenManager::CurrentScreen(), &screen);
            }

            // Backs out of the screen and the hub to the title menu with Escape, then starts the settings
            // afresh: defaults, then the file the hub wrote.
            void BackOutAndRestart()
            {
                // The hub needs one Escape and a screen behind it two. The bound ends the loop if
                // a screen refuses to close, and the check after it then fails.
                for (int i = 0; i < 4 && ScreenManager::CurrentScreen() != title.get(); ++i)
                {
                    Key(Key::Escape);
                    Settle();
                }
                ASSERT_EQ(ScreenManager::CurrentScreen(), title.get());
                ASSERT_TRUE(Engine::FileStorage::FileExists(SettingsManager::FilePath));
                // Without the reset a setting missing from the file would keep its value in memory
                // and look as if it had survived.
                SettingsManager::ResetToDefaults();
                SettingsManager::Load();
            }

            // Presses the slider's thumb and drags its centre to the fraction of its way along the track
            // (beyond the ends for fractions outside 0..1); the frames run with the thumb still held,
            // then it is let go.
            void Drag(SliderWidget& slider, float fraction, const std::function<void()>& whileHeld = nullptr)
            {
                WidgetBase& thumb = slider.Thumb();
                Vector2 from = thumb.WidgetToScreen(thumb.ActualSize() / 2.0f);
                Vector2 track = slider.Track().ActualSize();
                // The thumb's centre can travel from half a thumb's length after the track's start
                // to half a length before its end. With a track of 300 and a thumb of 40, fraction
                // 0.5 aims at 20 + 0.5 * 260 = 150, the middle, and fraction 2 at 540, far beyond
                // the end.
                float length = thumb.ActualSize().X;
                Vector2 to = slider.Track().WidgetToScreen(
                    Vector2(length / 2.0f + fraction * (track.X - length), track.Y / 2.0f));
                // Mouse positions are whole pixels, so the aim can be off by a fraction of one;
                // exact values after a drag depend on the slider's own steps or ends.
                Engine::Point2 a(static_cast<int>(from.X), static_cast<int>(from.Y));
                Engine::Point2 b(static_cast<int>(to.X), static_cast<int>(to.Y));
                // Press, move and release each get a frame of their own, so that the slider sees
                // them as separate stages of one drag.
                Frame(
                    [a]
                    {
                        Engine::Mouse::ProcessMouseMove(a);
                        Engine::Mouse::ProcessMouseDown(Engine::MouseButton::Left, a);
                    });
                Frame([b] { Engine::Mouse::ProcessMouseMove(b); });
                Frame();
                // Called between the move and the release, for settings that must not change
                // before the thumb is let go.
                if (whileHeld)
                    whileHeld();
                // Released where the move ended, so that letting go does not shift the value
                // again.
                Frame([b] { Engine::Mouse::ProcessMouseUp(Engine::MouseButton::Left, b); });
                Frame();
            }

            // As a member it is made before SetUp and destroyed after TearDown, so it is there for
            // all the reading and writing of settings in between.
            GameTests::UserDataFolder data;
            std::shared_ptr<TitleMenuScreen> title;
            std::shared_ptr<SettingsMenuScreen> menu;
            std::shared_ptr<GraphicsSettingsScreen> graphics;
            std::shared_ptr<ViewSettingsScreen> view;
            std::shared_ptr<InterfaceSettingsScreen> interface;
            std::shared_ptr<TerrainThreadSettingsScreen> terrain;
            std::shared_ptr<SoundSettingsScreen> sound;
            std::shared_ptr<ControlsSettingsScreen> controls;
        };

        // One button of the hub and what it must lead to. The button is a pointer to a member
        // function, so the table can be a constant that exists before any hub does.
        struct HubEntry
        {
            ButtonWidget& (SettingsMenuScreen::*Button)() const;
            const char* ScreenName;
            const char* Picture;
        };

        // Both tests that visit all the screens walk through this table; the picture names are
        // used by the mouse test alone. A new screen behind the hub needs a row here and its
        // registration in SetUp.
        const HubEntry HubEntries[] = {
            {&SettingsMenuScreen::GraphicsButton, ScreenManager::GraphicsSettingsScreenName,
             "screen_settings_graphics.png"},
            {&SettingsMenuScreen::ViewButton, ScreenManager::ViewSettingsScreenName, "screen_settings_view.png"},
            {&SettingsMenuScreen::InterfaceButton, ScreenManager::InterfaceSettingsScreenName,
             "screen_settings_interface.png"},
            {&SettingsMenuScreen::TerrainThreadButton, ScreenManager::TerrainThreadSettingsScreenName,
             "screen_settings_terrain.png"},
            {&SettingsMenuScreen::SoundButton, ScreenManager::SoundSettingsScreenName, "screen_settings_sound.png"},
            {&SettingsMenuScreen::ControlsButton, ScreenManager::ControlsSettingsScreenName,
             "screen_settings_controls.png"},
        };
    } // namespace

    TEST_F(SettingsScreensGlTest, EverySettingsScreenIsReachedAndLeftWithTheMouse)
    {
        OpenHub();
        Save(*Picture(), "screen_settings_menu.png");
        for (const HubEntry& entry : HubEntries)
        {
            // Each pass starts on the hub, which the check at the end of the pass before makes
            // sure of.
            Click(((*menu).*entry.Button)());
            Settle();
            ASSERT_EQ(Current(), entry.ScreenName);
            Save(*Picture(), entry.Picture);
            Click(Back(*ScreenManager::CurrentScreen()));
            Settle();
            ASSERT_EQ(ScreenManager::CurrentScreen(), menu.get()) << entry.ScreenName;
            // Coming back from a settings screen keeps the screen the hub was opened from.
            EXPECT_EQ(menu->ReturnScreen(), title.get());
        }
        Click(Back(*menu));
        Settle();
        EXPECT_EQ(ScreenManager::CurrentScreen(), title.get());
        // Leaving the hub forgets the screen it was opened from, so a later visit cannot return to
        // an outdated one.
        EXPECT_EQ(menu->ReturnScreen(), nullptr);
    }

    TEST_F(SettingsScreensGlTest, EverySettingsScreenIsReachedAndLeftWithTheKeyboardAlone)
    {
        Switch(ScreenManager::TitleScreenName);
        // Each screen has its own focus object, so the one of the screen now shown must be passed.
        TabTo(title->Focus(), Button(*title, TitleMenuScreen::SettingsMenuScreenName));
        Save(*Picture(), "screen_title_menu_focus.png");
        Key(Key::Enter);
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), menu.get());
        for (const HubEntry& entry : HubEntries)
        {
            // The search goes round the hub's widgets, so it does not matter where the focus
            // stands after coming back.
            TabTo(menu->Focus(), ((*menu).*entry.Button)());
            Key(Key::Enter);
            Settle();
            ASSERT_EQ(Current(), entry.ScreenName);
            Key(Key::Escape);
            Settle();
            ASSERT_EQ(ScreenManager::CurrentScreen(), menu.get()) << entry.ScreenName;
        }
        // The up arrow walks backwards and wraps: from nothing to the last of the hub's buttons.
        Key(Key::UpArrow);
        EXPECT_EQ(menu->Focus().Focused(), &menu->ControlsButton());
        Save(*Picture(), "screen_settings_menu_focus.png");
        // The focus is shown through the button's colour transform, which has to be white again
        // once the hub is left.
        EXPECT_EQ(menu->ControlsButton().ColorTransform(), KeyboardFocus::HighlightColor);
        Key(Key::Escape);
        Settle();
        EXPECT_EQ(ScreenManager::CurrentScreen(), title.get());
        EXPECT_EQ(menu->ControlsButton().ColorTransform(), Engine::Color::White) << "the highlight goes with the focus";
    }

    TEST_F(SettingsScreensGlTest, AHubShownWithNothingBeforeItGoesHomeWhenLeft)
    {
        ScreenManager::SwitchScreen(ScreenManager::SettingsMenuScreenName);
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), menu.get());
        // With no screen to return to, Escape has to fall back to the title screen.
        EXPECT_EQ(menu->ReturnScreen(), nullptr);
        Key(Key::Escape);
        Settle();
        EXPECT_EQ(ScreenManager::CurrentScreen(), title.get());
    }

    TEST_F(SettingsScreensGlTest, TheSoundVolumesFollowTheirSlidersAtOnceAndSurviveARestart)
    {
        // Set before the screen is opened, so that the text shows whether the slider takes its
        // value from the setting on entry. The text counts in tenths: 0.5 reads as 5.
        SettingsManager::MusicVolume(0.5f);
        Open(&SettingsMenuScreen::SoundButton, *sound);
        EXPECT_EQ(sound->MusicVolumeSlider().Text(), "5");
        // The music player's gain is the setting's at once.
        Drag(sound->MusicVolumeSlider(), 2.0f);
        // Fraction 2 lies beyond the track's end, so the value stops at exactly 1.
        EXPECT_EQ(SettingsManager::MusicVolume(), 1.0f);
        EXPECT_EQ(sound->MusicVolumeSlider().Text(), "10");
        EXPECT_FLOAT_EQ(MusicPlayer::Volume(), MusicPlayer::VolumeFactor);
        Drag(sound->MusicVolumeSlider(), 0.3f);
        // The pointer lands on a whole pixel, so a value this close to 0.3 shows that the slider
        // rounds to its steps.
        EXPECT_NEAR(SettingsManager::MusicVolume(), 0.3f, 1e-5f);
        EXPECT_EQ(sound->MusicVolumeSlider().Text(), "3");
        // The player's gain is the setting times a constant factor, so 0.3 gives three tenths of
        // the full gain.
        EXPECT_NEAR(MusicPlayer::Volume(), 0.3f * MusicPlayer::VolumeFactor, 1e-5f);
        // The keyboard steps the sounds' volume down to nothing and no further.
        TabTo(sound->Focus(), sound->SoundVolumeSlider());
        SettingsManager::SoundsVolume(0.2f);
        // The setting was changed behind the slider's back; the frame lets the slider take it over
        // before its text is read.
        Frame();
        EXPECT_EQ(sound->SoundVolumeSlider().Text(), "2");
        // Two steps of 0.1 bring 0.2 to nothing; the other two must leave it there and not go
        // below.
        for (int i = 0; i < 4; ++i)
            Key(Key::LeftArrow);
        EXPECT_EQ(SettingsManager::SoundsVolume(), 0.0f);
        EXPECT_EQ(sound->SoundVolumeSlider().Text(), "0");

        BackOutAndRestart();
        EXPECT_NEAR(SettingsManager::MusicVolume(), 0.3f, 1e-5f);
        EXPECT_EQ(SettingsManager::SoundsVolume(), 0.0f);
    }

    TEST_F(SettingsScreensGlTest, AViewDistanceRaisedAboveTheUsualIsKeptOnlyWhenTheQuestionIsAnswered)
    {
        Open(&SettingsMenuScreen::GraphicsButton, *graphics);
        EXPECT_EQ(graphics->RangeAtEnter(), 128);
        // The slider's value is a position in the list of ranges, not a number of blocks: 128
        // stands at position 6, and one step to the right gives 160.
        EXPECT_EQ(graphics->VisibilityRangeSlider().Value(), 6.0f);
        TabTo(graphics->Focus(), graphics->VisibilityRangeSlider());
        Key(Key::RightArrow);
        EXPECT_EQ(SettingsManager::VisibilityRange(), 160);
        EXPECT_TRUE(graphics->VisibilityNoteLabel().IsVisible());
        EXPECT_EQ(graphics->VisibilityNoteLabel().Text(), TextTable::Get("Graphics.RangeNote3"));

        // Leaving asks; refusing stays on the screen.
        Key(Key::Escape);
        MessageDialog* question = Top<MessageDialog>();
        ASSERT_NE(question, nullptr);
        Frames(20);
        Save(*Picture(), "screen_settings_graphics_question.png");
        // The second button refuses, the first one keeps the new range.
        Click(question->Button2());
        Settle();
        EXPECT_EQ(ScreenManager::CurrentScreen(), graphics.get());
        // Keeping it leaves for the hub.
        Click(Back(*graphics));
        // Asking again opens a new dialog, so it is fetched afresh and the earlier pointer is not
        // used any more.
        question = Top<MessageDialog>();
        ASSERT_NE(question, nullptr);
        Frames(20);
        Click(question->Button1());
        // Settle's wait is over at once when no switch is running, so the answer gets two frames
        // in which to start one.
        Frames(2);
        Settle();
        EXPECT_EQ(ScreenManager::CurrentScreen(), menu.get());

        // Entered with 160, leaving with 160 asks nothing; nor does lowering it.
        Click(menu->GraphicsButton());
        Settle();
        Click(Back(*graphics));
        Settle();
        EXPECT_EQ(ScreenManager::CurrentScreen(), menu.get());
        // Counts the dialogs as well as checking the screen, since a question left open is what
        // must not happen here.
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0);

        BackOutAndRestart();
        EXPECT_EQ(SettingsManager::VisibilityRange(), 160);
    }

    TEST_F(SettingsScreensGlTest, TheGraphicsButtonsCycleAndToggleTheirSettings)
    {
        Open(&SettingsMenuScreen::GraphicsButton, *graphics);
        std::vector<int> resolutions;
        std::vector<std::string> texts;
        // The mode starts at its last value, 2, so three clicks give 0, 1 and 2 and end where they
        // began, which is the value expected after the restart.
        for (int i = 0; i < 3; ++i)
        {
            Click(graphics->ResolutionButton());
            resolutions.push_back(SettingsManager::ResolutionMode());
            texts.push_back(graphics->ResolutionButton().Text());
        }
        EXPECT_EQ(resolutions, (std::vector<int>{0, 1, 2})) << "from the last value to the first";
        EXPECT_EQ(texts, (std::vector<std::string>{TextTable::Get("Graphics.Resolution0"),
                                                   TextTable::Get("Graphics.Resolution1"),
                                                   TextTable::Get("Graphics.Resolution2")}));
        // One click each. The settings behind them have other names: detailed textures set
        // TerrainShaderSwitch, the view effects GraphicsSwitchB, and the sky button moves
        // SkyRenderingMode to 1.
        Click(graphics->DetailedTexturesButton());
        Click(graphics->SkyRenderingButton());
        Click(graphics->ViewEffectsButton());
        Click(graphics->FrameStatisticsButton());
        EXPECT_TRUE(SettingsManager::TerrainShaderSwitch());
        EXPECT_EQ(SettingsManager::SkyRenderingMode(), 1);
        EXPECT_FALSE(SettingsManager::GraphicsSwitchB());
        EXPECT_TRUE(SettingsManager::DisplayFrameTimeGraph());
        // The first click on the statistics button turns on the graph alone; the text stays off.
        EXPECT_FALSE(SettingsManager::DisplayStatisticsText());
        EXPECT_EQ(graphics->DetailedTexturesButton().Text(), SettingsScreen::OnOffText(true));

        // The interval slider's left end is the longest interval; its right end shows the zero text.
        Drag(graphics->PresentationIntervalSlider(), -1.0f);
        // The slider runs against the number: its left end gives 2 and its right end 0.
        EXPECT_EQ(SettingsManager::PresentationInterval(), 2);
        Drag(graphics->PresentationIntervalSlider(), 2.0f);
        EXPECT_EQ(SettingsManager::PresentationInterval(), 0);
        EXPECT_EQ(graphics->PresentationIntervalSlider().Text(), TextTable::Get("Graphics.IntervalZero"));

        BackOutAndRestart();
        // Read from the settings and not from the screen, which has been left by now.
        EXPECT_EQ(SettingsManager::ResolutionMode(), 2);
        EXPECT_TRUE(SettingsManager::TerrainShaderSwitch());
        EXPECT_EQ(SettingsManager::SkyRenderingMode(), 1);
        EXPECT_FALSE(SettingsManager::GraphicsSwitchB());
        EXPECT_TRUE(SettingsManager::DisplayFrameTimeGraph());
        EXPECT_EQ(SettingsManager::PresentationInterval(), 0);
    }

    TEST_F(SettingsScreensGlTest, TheDragDistanceActsOnTheNextGestureAndSurvivesARestart)
    {
        Open(&SettingsMenuScreen::ControlsButton, *controls);
        EXPECT_EQ(controls->HoldDurationSlider().Text(), "500 ms");
        EXPECT_EQ(controls->CreativeDigTimeSlider().Text(), "200 ms");
        // The root widget's input state is where a gesture is judged, so the test can ask it
        // directly without a widget that reacts to drags.
        WidgetInputState& input = ScreenManager::RootWidget()->Input();
        // A press that moves 20 pixels, far from every control: whether the input calls it a drag.
        auto isDrag = [&]
        {
            Engine::Point2 a(20, 560), b(40, 560);
            Frame(
                [a]
                {
                    Engine::Mouse::ProcessMouseMove(a);
                    Engine::Mouse::ProcessMouseDown(Engine::MouseButton::Left, a);
                });
            Frame([b] { Engine::Mouse::ProcessMouseMove(b); });
            // Asked while the button is still down, so that the gesture in progress is judged and
            // not what is left after its end.
            bool drag = input.Drag().has_value();
            Frame([b] { Engine::Mouse::ProcessMouseUp(Engine::MouseButton::Left, b); });
            Frame();
            return drag;
        };
        // One unit is 1.2 pixels at this size. The same 20 pixels exceed the 12 of the default
        // distance here and fall short of 24 further down.
        EXPECT_TRUE(isDrag()) << "10 units are 12 pixels here";

        TabTo(controls->Focus(), controls->DragThresholdSlider());
        // Ten steps of one unit each take the distance from its default of 10 to 20.
        for (int i = 0; i < 10; ++i)
            Key(Key::RightArrow);
        EXPECT_EQ(SettingsManager::DragDistance(), 20.0f);
        EXPECT_EQ(controls->DragThresholdSlider().Text(), "20 units");
        EXPECT_FALSE(isDrag()) << "20 units are 24 pixels";

        // The mode buttons wrap from their last value to the first.
        Click(controls->LookModeButton());
        Click(controls->LookModeButton());
        EXPECT_EQ(SettingsManager::ControlsModeB(), 0);
        Click(controls->InvertLookButton());
        // The invert button writes ControlsSwitchC, as the look mode button writes ControlsModeB.
        EXPECT_TRUE(SettingsManager::ControlsSwitchC());

        BackOutAndRestart();
        EXPECT_EQ(SettingsManager::DragDistance(), 20.0f);
        EXPECT_EQ(SettingsManager::ControlsModeB(), 0);
        EXPECT_TRUE(SettingsManager::ControlsSwitchC());
    }

    TEST_F(SettingsScreensGlTest, TheInterfaceSizeIsAppliedWhenTheThumbIsLetGo)
    {
        Open(&SettingsMenuScreen::InterfaceButton, *interface);
        // The root widget's width in interface units: the smaller the interface scale, the more
        // units fit across the same window.
        auto width = [] { return ScreenManager::RootWidget()->ActualSize().X; };
        EXPECT_NEAR(width(), ScreenManager::InterfaceWidth, 0.5f);
        SliderWidget& slider = interface->InterfaceScaleSlider();
        Drag(slider, -1.0f,
             [&]
             {
                 // The text follows the thumb, the setting and the interface stay until it is let go.
                 EXPECT_EQ(slider.Text(), "50%");
                 // The scale must hold still during the drag; applied at once, it would resize the
                 // slider under the pointer that is dragging it.
                 EXPECT_EQ(SettingsManager::UIScale(), 1.0f);
                 EXPECT_NEAR(width(), ScreenManager::InterfaceWidth, 0.5f);
             });
        EXPECT_EQ(SettingsManager::UIScale(), 0.5f);
        // At half the scale twice as many units fit across the window.
        EXPECT_NEAR(width(), 2.0f * ScreenManager::InterfaceWidth, 1.0f);
        Save(*Picture(), "screen_settings_interface_half.png");

        // One keyboard step is a drag of one frame, applied on the next.
        TabTo(interface->Focus(), slider);
        Key(Key::RightArrow);
        // One key step is 0.05, so 0.5 becomes 0.55.
        EXPECT_NEAR(SettingsManager::UIScale(), 0.55f, 1e-5f);

        Click(interface->UpsideDownButton());
        EXPECT_TRUE(SettingsManager::DisplaySwitch());
        for (int i = 0; i < 3; ++i)
            Click(interface->CommunityContentButton());
        EXPECT_EQ(SettingsManager::CommunityContentMode(), 2) << "from 2 round to 2";

        BackOutAndRestart();
        EXPECT_NEAR(SettingsManager::UIScale(), 0.55f, 1e-5f);
        EXPECT_TRUE(SettingsManager::DisplaySwitch());
    }

    TEST_F(SettingsScreensGlTest, SettingsADesktopCannotUseSayWhyAndTheCommunityModeSaysWhatItDoes)
    {
        // The greyed view switch and the touch pads' switch each have a line on the screen that says why.
        Open(&SettingsMenuScreen::ViewButton, *view);
        EXPECT_FALSE(view->ViewModeButton().IsEnabled());
        // Looked up by its name in the layout, as the other note below is.
        auto& viewNote = *FindChild<LabelWidget>(view->Children(), "ViewModeNoteLabel");
        EXPECT_TRUE(viewNote.IsVisibleGlobal());
        EXPECT_EQ(viewNote.Text(), TextTable::Get("View.ModeNote"));
        Save(*Picture(), "screen_settings_view_note.png");
        Open(&SettingsMenuScreen::InterfaceButton, *interface);
        auto& hudNote = *FindChild<LabelWidget>(interface->Children(), "HudButtonsNoteLabel");
        EXPECT_TRUE(hudNote.IsVisibleGlobal());
        EXPECT_EQ(hudNote.Text(), TextTable::Get("Interface.HudButtonsNote"));

        // Each community mode has its own line, changed with the mode.
        std::vector<std::string> lines;
        // Three clicks pass through all three modes whatever the first one is, so each mode adds
        // one line.
        for (int i = 0; i < 3; ++i)
        {
            Click(interface->CommunityContentButton());
            Frame();
            EXPECT_TRUE(interface->CommunityHelpLabel().IsVisibleGlobal());
            // The key is built from the mode after the click; mode 0, for example, reads
            // Interface.Community0.Help.
            EXPECT_EQ(interface->CommunityHelpLabel().Text(),
                      TextTable::Get("Interface.Community" + std::to_string(SettingsManager::CommunityContentMode()) +
                                     ".Help"));
            // If the key were missing from the table, label and table could agree on the fallback
            // text and the check above would pass; this one would not.
            EXPECT_NE(interface->CommunityHelpLabel().Text(), TextTable::FallbackText);
            lines.push_back(interface->CommunityHelpLabel().Text());
            if (SettingsManager::CommunityContentMode() == 0)
                Save(*Picture(), "screen_settings_interface_community_off.png");
        }
        // Three lines need three comparisons, as the first and the last could still be equal when
        // both differ from the middle one.
        EXPECT_NE(lines[0], lines[1]);
        EXPECT_NE(lines[1], lines[2]);
        EXPECT_NE(lines[0], lines[2]);
    }

    TEST_F(SettingsScreensGlTest, TheBrightnessRelightsTheWorldAtOnceAndSurvivesARestart)
    {
        // The tables are set up before the screen is opened, because the checks below read them
        // before and after the brightness is changed.
        LightingTables::Initialize();
        Open(&SettingsMenuScreen::ViewButton, *view);
        EXPECT_FALSE(view->ViewModeButton().IsEnabled());
        EXPECT_EQ(view->BrightnessSlider().Text(), "5");
        EXPECT_EQ(view->ViewAngleSlider().Text(), "100%");
        // The darkest level's intensity is a tenth of the brightness in both checks: 0.05 at 0.5
        // and 0.06 at 0.6.
        EXPECT_NEAR(LightingTables::LightIntensity(0), 0.05f, 1e-6f);
        TabTo(view->Focus(), view->BrightnessSlider());
        Key(Key::RightArrow);
        EXPECT_NEAR(SettingsManager::Brightness(), 0.6f, 1e-6f);
        EXPECT_EQ(view->BrightnessSlider().Text(), "6");
        EXPECT_NEAR(LightingTables::LightIntensity(0), 0.06f, 1e-6f);

        BackOutAndRestart();
        EXPECT_NEAR(SettingsManager::Brightness(), 0.6f, 1e-6f);
        // Nothing sets up the tables again after the restart, so loading the settings must itself
        // bring the light up to date.
        EXPECT_NEAR(LightingTables::LightIntensity(0), 0.06f, 1e-6f);
    }

    TEST_F(SettingsScreensGlTest, TheTerrainScreenShowsItsNoticeAfterAChangeAndRestoresBackgroundUpdates)
    {
        Open(&SettingsMenuScreen::TerrainThreadButton, *terrain);
        EXPECT_EQ(terrain->DescriptionLabel().Text(), "");
        // There is nothing to restore while background updates are on; the button comes to life
        // only once they are off.
        EXPECT_FALSE(terrain->RestoreButton().IsEnabled());
        Click(terrain->BackgroundTerrainButton());
        // The click changes the setting; the frame then lets the screen bring its notice and its
        // restore button into line.
        Frame();
        EXPECT_FALSE(SettingsManager::TerrainUpdateSwitch());
        EXPECT_EQ(terrain->DescriptionLabel().Text(), TextTable::Get("Terrain.Notice"));
        EXPECT_TRUE(terrain->RestoreButton().IsEnabled());
        Save(*Picture(), "screen_settings_terrain_notice.png");

        Click(terrain->InfoDialogButton());
        MessageDialog* info = Top<MessageDialog>();
        ASSERT_NE(info, nullptr);
        Key(Key::Escape);
        // The dialog may take some frames to go, so its end is waited for before the current
        // screen is checked.
        ASSERT_TRUE(FramesUntil([] { return DialogManager::Dialogs().Count() == 0; }));
        EXPECT_EQ(ScreenManager::CurrentScreen(), terrain.get()) << "Escape closed the dialog, not the screen";

        // Off survives a restart; the notice is gone on the next entry.
        BackOutAndRestart();
        EXPECT_FALSE(SettingsManager::TerrainUpdateSwitch());
        Open(&SettingsMenuScreen::TerrainThreadButton, *terrain);
        EXPECT_EQ(terrain->DescriptionLabel().Text(), "");
        Click(terrain->RestoreButton());
        EXPECT_TRUE(SettingsManager::TerrainUpdateSwitch());
        // Again a frame before the button is read, since it follows the setting.
        Frame();
        EXPECT_FALSE(terrain->RestoreButton().IsEnabled());
    }

    // Values typed into the settings file outside their ranges: what the settings keep and what the game
    // and the screens make of them.
    TEST_F(SettingsScreensGlTest, OutOfRangeValuesTypedIntoTheFileAreClamped)
    {
        struct Case
        {
            const char* Name;
            const char* Typed;
            // A function and not a stored value, so that it is called after the file is loaded,
            // and so that each row can look where the clamping shows: at the setting, the music
            // player or the interface size.
            std::function<float()> Read;
            float Expected;
        };
        float scale = 0.0f;
        // InterfaceSize writes the scale into its last argument, which lives outside the lambda.
        // Dividing by 1024 / InterfaceWidth, the scale that fills this width, leaves the interface
        // scale alone: 1 for full size, 0.5 for half.
        auto interfaceScale = [&scale]
        {
            ScreenManager::InterfaceSize(1024.0f, 576.0f, scale);
            return scale * ScreenManager::InterfaceWidth / 1024.0f;
        };
        // Each of the four settings has one value typed above its range and one below.
        const Case cases[] = {
            {"SoundsVolume", "3", [] { return SettingsManager::SoundsVolume(); }, 1.0f},
            {"SoundsVolume", "-0.5", [] { return SettingsManager::SoundsVolume(); }, 0.0f},
            {"MusicVolume", "1.7", [] { return SettingsManager::MusicVolume(); }, 1.0f},
            {"MusicVolume", "-4", [] { return MusicPlayer::Volume(); }, 0.0f},
            {"Brightness", "9", [] { return SettingsManager::Brightness(); }, 1.0f},
            {"Brightness", "-2", [] { return SettingsManager::Brightness(); }, 0.0f},
            {"UIScale", "4", interfaceScale, 1.0f},
            {"UIScale", "0.1", interfaceScale, 0.5f},
        };
        for (const Case& c : cases)
        {
            // The file written next holds a single setting, so without the reset the values of the
            // row before would still be there.
            SettingsManager::ResetToDefaults();
            Engine::FileStorage::WriteAllText(SettingsManager::FilePath, std::string("<Settings><Setting Name=\"") +
                                                                             c.Name + "\" Value=\"" + c.Typed +
                                                                             "\"/></Settings>");
            SettingsManager::Load();
            EXPECT_NEAR(c.Read(), c.Expected, 1e-5f) << c.Name << " typed as " << c.Typed;
        }

        // The screens show the clamped values: the sound screen's 3 as 10, with the thumb at the end.
        Engine::FileStorage::WriteAllText(SettingsManager::FilePath,
                                          R"(<Settings><Setting Name="SoundsVolume" Value="3"/>
                                         <Setting Name="VisibilityRange" Value="100"/></Settings>)");
        // Reset again, so that the last row of the table does not reach the screens.
        SettingsManager::ResetToDefaults();
        SettingsManager::Load();
        Open(&SettingsMenuScreen::SoundButton, *sound);
        EXPECT_EQ(sound->SoundVolumeSlider().Text(), "10");
        EXPECT_EQ(sound->SoundVolumeSlider().Value(), 1.0f);
        Key(Key::Escape);
        Settle();
        // A range between the list's entries stands at the nearest entry (96), not at the list's end,
        // and keeps its own number until the player slides.
        Click(menu->GraphicsButton());
        Settle();
        // Position 4 is the range 96, while the text below still shows the 100 from the file.
        EXPECT_EQ(graphics->VisibilityRangeSlider().Value(), 4.0f);
        EXPECT_EQ(graphics->VisibilityRangeSlider().Text(), "100 blocks");
        // Merely opening the screen must not write the slider's rounded position back into the
        // setting.
        EXPECT_EQ(SettingsManager::VisibilityRange(), 100);
    }

    // These rules are static functions that need neither a screen nor a window, so the test does
    // without the fixture.
    TEST(SettingsScreenRules, RangeIndicesAndNotes)
    {
        struct Case
        {
            int Range;
            int Index;
            const char* Note;
        };
        // The rows sit at the edges of the rules: 64 has no note while 65 has one, 65 still stands
        // at the position of 64, and everything from 320 up stays at position 11. A range of 0
        // gives the first position and the first note.
        const Case cases[] = {
            {32, 0, "Graphics.RangeNote1"},   {48, 1, "Graphics.RangeNote1"},   {64, 2, ""},
            {65, 2, "Graphics.RangeNote2"},   {100, 4, "Graphics.RangeNote2"},  {104, 4, "Graphics.RangeNote2"},
            {128, 6, "Graphics.RangeNote3"},  {225, 9, "Graphics.RangeNote4"},  {320, 11, "Graphics.RangeNote4"},
            {400, 11, "Graphics.RangeNote5"}, {513, 11, "Graphics.RangeNote6"}, {0, 0, "Graphics.RangeNote1"},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(GraphicsSettingsScreen::RangeIndex(c.Range), c.Index) << c.Range;
            // Compares the characters; a plain comparison of the two pointers would compare
            // addresses.
            EXPECT_STREQ(GraphicsSettingsScreen::RangeNoteKey(c.Range), c.Note) << c.Range;
        }
        EXPECT_EQ(SettingsScreen::NextValue(2, 3), 0);
        EXPECT_EQ(SettingsScreen::NextValue(0, 3), 1);
        // A value outside the modes starts again at the first. Simply adding one and taking the
        // remainder would give 8 % 3 = 2 here.
        EXPECT_EQ(SettingsScreen::NextValue(7, 3), 0);
        EXPECT_EQ(SettingsScreen::NextValue(-1, 3), 0);
    }
} // namespace SettingsScreensGlTests
