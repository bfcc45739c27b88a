// The settings in the whole game, through SDL's keyboard events alone: from the title menu to the
// settings hub and its sound screen, the volume of sounds raised with the arrow keys and Escape back
// out; a second run of the game in the same user data folder starts with that volume.
#include "engine/platform/Keyboard.h"
#include "game/screens/SettingsMenuScreen.h"
#include "game/screens/SoundSettingsScreen.h"
#include "game/screens/TitleMenuScreen.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/controls/SliderWidget.h"
#include "tests/app/game/GameDriver.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Game;
using namespace GameTests;

namespace
{
    // The user data folder both runs share: the test's own, handed to the processes that play.
    constexpr const char* DataHomeVariable = "CW_SETTINGS_E2E_DATA";

    void UseSharedDataHome()
    {
        ASSERT_EQ(setenv("XDG_DATA_HOME", std::getenv(DataHomeVariable), 1), 0);
    }

    // A step that presses Tab, a frame at a time, until the screen's keyboard focus is on the widget.
    template <typename S>
    void AddTabTo(std::vector<Step>& script, const std::string& name, std::function<WidgetBase*(S&)> widget)
    {
        script.push_back({"the focus on " + name, 120,
                          [widget]
                          {
                              S* screen = Shown<S>();
                              if (!screen || DialogManager::Dialogs().Count() != 0)
                                  return false;
                              if (screen->Focus().Focused() == widget(*screen))
                                  return true;
                              PushKey(SDL_SCANCODE_TAB);
                              return false;
                          }});
    }

    template <typename S> void AddKeyUntilShown(std::vector<Step>& script, SDL_Scancode key, const std::string& name)
    {
        auto pressed = std::make_shared<bool>(false);
        script.push_back({name, 120,
                          [key, pressed]
                          {
                              if (!*pressed)
                              {
                                  PushKey(key);
                                  *pressed = true;
                                  return false;
                              }
                              return Shown<S>() != nullptr;
                          }});
    }

    void SetTheVolume()
    {
        UseSharedDataHome();
        std::vector<Step> script;
        script.push_back({"the title menu is shown", 3000, [] { return IdleTitleMenu() != nullptr; }});
        AddTabTo<TitleMenuScreen>(
            script, "the settings button",
            [](TitleMenuScreen& title) -> WidgetBase*
            { return FindChild<ButtonWidget>(title.Children(), TitleMenuScreen::SettingsMenuScreenName); });
        AddKeyUntilShown<SettingsMenuScreen>(script, SDL_SCANCODE_RETURN, "Enter opens the settings");
        AddTabTo<SettingsMenuScreen>(script, "the sound button",
                                     [](SettingsMenuScreen& menu) -> WidgetBase* { return &menu.SoundButton(); });
        AddKeyUntilShown<SoundSettingsScreen>(script, SDL_SCANCODE_RETURN, "Enter opens the sound settings");
        AddTabTo<SoundSettingsScreen>(script, "the sounds' slider",
                                      [](SoundSettingsScreen& sound) -> WidgetBase*
                                      { return &sound.SoundVolumeSlider(); });
        script.push_back({"the volume raised to 8", 120,
                          []
                          {
                              if (SettingsManager::SoundsVolume() > 0.75f)
                                  return true;
                              PushKey(SDL_SCANCODE_RIGHT);
                              return false;
                          }});
        script.push_back({"the slider shows 8", 10,
                          []
                          {
                              SoundSettingsScreen* sound = Shown<SoundSettingsScreen>();
                              return sound && sound->SoundVolumeSlider().Text() == "8";
                          }});
        AddPicture(script, "e2e_settings_sound.png");
        AddKeyUntilShown<SettingsMenuScreen>(script, SDL_SCANCODE_ESCAPE, "Escape goes back to the hub");
        AddKeyUntilShown<TitleMenuScreen>(script, SDL_SCANCODE_ESCAPE, "Escape goes back to the title menu");
        std::string failure;
        size_t current = 0;
        RunScript(script, failure, current, nullptr, false);
        EXPECT_EQ(failure, "");
        EXPECT_NEAR(SettingsManager::SoundsVolume(), 0.8f, 1e-5f);
    }

    void FindTheVolume()
    {
        UseSharedDataHome();
        std::vector<Step> script;
        float found = -1.0f;
        script.push_back({"the title menu is shown", 3000,
                          [&found]
                          {
                              if (!IdleTitleMenu())
                                  return false;
                              found = SettingsManager::SoundsVolume();
                              return true;
                          }});
        std::string failure;
        size_t current = 0;
        RunScript(script, failure, current, nullptr, false);
        EXPECT_EQ(failure, "");
        EXPECT_NEAR(found, 0.8f, 1e-5f) << "the volume set in the first run";
    }
} // namespace

TEST(SettingsEndToEndTest, AVolumeSetWithTheKeyboardAloneIsThereWhenTheGameStartsAgain)
{
    // The processes that play run this test again: they find the folder of the one that started them.
    std::optional<Tests::TempFolder> data;
    if (!std::getenv(DataHomeVariable))
    {
        data.emplace();
        ASSERT_EQ(setenv(DataHomeVariable, data->Path().c_str(), 1), 0);
    }
    ExpectPlayEndsCleanly(&SetTheVolume);
    ExpectPlayEndsCleanly(&FindTheVolume);
    if (data)
        unsetenv(DataHomeVariable);
}
