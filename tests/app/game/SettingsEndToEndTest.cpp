// The menus in the whole game, through SDL's keyboard and mouse events alone. From the title menu
// the keyboard opens the settings hub and each of its six screens and backs out of every one with
// Escape, raising the volume of sounds on the way; the mouse opens the help, its block catalogue
// (whose categories the arrow keys step through, down to a block's recipes) and the content menu, and
// Escape leaves them. A new world is given a
// name and options on the world options screen (keys for a rule and the year's length, a chooser for the terrain), its
// first player a name and a skin on the player screen, and the world opened has them; in the game the game menu leads
// to the settings and to the player list (which names the keyboard and mouse the player plays with, and where the
// player is renamed, as the menu left open then shows) and back into the game, and F1 to the help. The world is then
// renamed and turned to the checkpoint mode from its properties, and the title menu's Quit ends the game. A second run
// of the game in the same user data folder starts with that volume and finds the renamed world with its player; in it
// the game menu leads back to the checkpoint, and its Leave the game ends the game with the world saved.
#include "engine/platform/Keyboard.h"
#include "engine/platform/TextFormat.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/LogDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/world/GameMenuDialog.h"
#include "game/screens/help/BlockCatalogScreen.h"
#include "game/screens/help/BlockDescriptionScreen.h"
#include "game/screens/help/BlockRecipesScreen.h"
#include "game/screens/content/ContentMenuScreen.h"
#include "game/screens/help/HelpIndexScreen.h"
#include "game/screens/worlds/PlayerEditScreen.h"
#include "game/screens/settings/SettingsMenuScreen.h"
#include "game/screens/settings/SoundSettingsScreen.h"
#include "game/screens/TitleMenuScreen.h"
#include "game/screens/worlds/WorldCreationScreen.h"
#include "game/screens/worlds/WorldOptionsScreen.h"
#include "game/screens/worlds/WorldPropertiesScreen.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/MovePadWidget.h"
#include "game/ui/controls/SliderWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/ui/inventory/CraftingRecipeWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "tests/app/SdlEvents.h"
#include "tests/app/game/GameDriver.h"
#include "tests/app/game/WorldOpening.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace SettingsEndToEndTests
{
    using namespace Game;
    using namespace GameTests;

    namespace
    {
        // The user data folder both runs share: the test's own, handed to the processes that play.
        constexpr const char* DataHomeVariable = "CW_SETTINGS_E2E_DATA";
        // The first run types these names into text boxes, and the later steps compare them with
        // what the game kept. Renaming must show a change, so the new name of a pair has to differ
        // from the old one.
        constexpr const char* WorldName = "Menu World";
        constexpr const char* NewWorldName = "Renamed";
        constexpr const char* PlayerName = "Robin";
        constexpr const char* NewPlayerName = "Robin Two";

        // Both runs call this before they build or run their script, so the game finds the shared
        // folder when it looks for its user data. The variable has to be set by then: the test
        // sets it before it starts the first run. The function returns void because ASSERT_EQ may
        // only stand in such a function.
        void UseSharedDataHome()
        {
            ASSERT_EQ(setenv("XDG_DATA_HOME", std::getenv(DataHomeVariable), 1), 0);
        }

        // No dialog over the current screen (the game menu opened over a player's view stays with the
        // view while the view's screen is away).
        bool NoDialogs()
        {
            return !DialogManager::HasDialogs(nullptr);
        }

        // The screen of that name, once its switch has ended and no dialog is over it; else null.
        Screen* Idle(const char* name)
        {
            // Answers a pointer the screen manager keeps owning, so the steps ask again in every
            // frame and do not store it. While another screen is up or a dialog is open the answer
            // is null, and the widget finders below then answer null too, which keeps a tap from
            // going to a widget of the wrong screen.
            Screen* screen = Shown<Screen>();
            return screen && NoDialogs() && ScreenManager::GetScreenName(screen) == name ? screen : nullptr;
        }

        // A step that presses Tab, a frame at a time, until the screen's keyboard focus is on the widget.
        template <typename S>
        void AddTabTo(std::vector<Step>& script, const std::string& name, std::function<WidgetBase*(S&)> widget)
        {
            // The widget function is captured by value because the step runs long after this
            // function has returned. It is asked again each frame, so it may look its widget up in
            // the screen and need not know it when the script is built.
            script.push_back({"the focus on " + name, 120,
                              [widget]
                              {
                                  S* screen = Shown<S>();
                                  if (!screen || !NoDialogs())
                                      return false;
                                  // The focus is compared before a key is sent. A focus that is
                                  // already on the widget costs no Tab, and the frame after the
                                  // last Tab ends the step without pushing the focus one widget
                                  // too far.
                                  if (screen->Focus().Focused() == widget(*screen))
                                      return true;
                                  // One Tab per frame at most, so the game can handle the key
                                  // before the focus is looked at again. With 120 frames the
                                  // widget has to be within 120 Tabs of where the focus starts.
                                  PushKey(SDL_SCANCODE_TAB);
                                  return false;
                              }});
        }

        // A key pressed once, then frames until the screen of that name is shown.
        void AddKeyUntilShown(std::vector<Step>& script, SDL_Scancode key, const char* screenName,
                              const std::string& name)
        {
            // The flag lives behind a shared pointer: the lambda is not mutable, so it could not
            // change a bool of its own, and copies of the step's function would each carry their
            // own. One flag is made per call, so each step of this kind presses its key afresh.
            auto pressed = std::make_shared<bool>(false);
            script.push_back({name, 120,
                              [key, pressed, screenName]
                              {
                                  // The key goes out in the step's first frame, whatever is shown
                                  // then, so the step before must have ended with the screen or
                                  // dialog that should receive it. It is never repeated: a second
                                  // Escape could leave the target screen as well.
                                  if (!*pressed)
                                  {
                                      PushKey(key);
                                      *pressed = true;
                                      return false;
                                  }
                                  // Because Idle also wants no dialog, the helper serves for
                                  // closing a dialog too: given the name of the screen below, it
                                  // waits until the dialog has gone, as with the log over the
                                  // help.
                                  return Idle(screenName) != nullptr;
                              }});
        }

        // Taps the button of the screen until the screen of the target name is shown.
        void AddTapToScreen(std::vector<Step>& script, const char* from, const char* button, const char* to,
                            int maxFrames = 300)
        {
            // The finder answers null until the starting screen is idle, and again once the switch
            // has begun, so the button is offered for tapping only while it can be used. The step
            // ends when the target is idle, which is the state the next step needs.
            AddTapUntil(
                script, std::string("the ") + button + " button",
                [from, button]() -> WidgetBase*
                {
                    Screen* screen = Idle(from);
                    return screen ? FindChild<ButtonWidget>(screen->Children(), button) : nullptr;
                },
                [to] { return Idle(to) != nullptr; }, maxFrames);
        }

        // The last dialog of the collection is taken as the top one. The answer is null with no
        // dialog open and also when the top one is of another kind, so a null here does not prove
        // that all dialogs have closed.
        ListSelectionDialog* TopList()
        {
            auto dialogs = DialogManager::Dialogs();
            return dialogs.Count() > 0 ? dynamic_cast<ListSelectionDialog*>(dialogs[dialogs.Count() - 1].get())
                                       : nullptr;
        }

        LogDialog* TopLog()
        {
            auto dialogs = DialogManager::Dialogs();
            return dialogs.Count() > 0 ? dynamic_cast<LogDialog*>(dialogs[dialogs.Count() - 1].get()) : nullptr;
        }

        // Taps the row of the open list dialog whose item the predicate picks, once the dialog stands,
        // until the dialog has gone.
        void AddPickFromList(std::vector<Step>& script, const std::string& name,
                             std::function<bool(const ListItem&)> pick)
        {
            // A dialog may already be the top one while it is still sliding or fading in. The tap
            // waits for an animation factor of 1, when the rows have come to rest; a dialog with
            // no factor counts as 0 and is waited for as well.
            script.push_back({"the list of " + name + " stands", 120,
                              []
                              {
                                  ListSelectionDialog* list = TopList();
                                  return list && DialogManager::AnimationFactor(*list).value_or(0.0f) >= 1.0f;
                              }});
            AddTapUntil(
                script, "the row of " + name,
                [pick]() -> WidgetBase*
                {
                    ListSelectionDialog* dialog = TopList();
                    if (!dialog)
                        return nullptr;
                    // The panel has child widgets for the rows in view alone, so an item's index
                    // must be turned into a child's index. With the first visible index at 5, item
                    // 7 is child 2, while item 3 gives -2 and is passed over.
                    ListPanelWidget& list = dialog->List();
                    for (int i = 0; i < list.Items().Count(); ++i)
                    {
                        int row = i - list.FirstVisibleIndex();
                        // The predicate sees the item's value and not its text. If it accepts
                        // several items, the first one in view is tapped; an accepted item that is
                        // scrolled out of view is skipped and the search goes on.
                        if (pick(list.Items()[i]) && row >= 0 && row < list.Children().Count())
                            return list.Children()[row];
                    }
                    // Null means there is nothing to tap in this frame. The step does not scroll,
                    // so a list longer than its panel must already show the wanted item.
                    return nullptr;
                },
                [] { return TopList() == nullptr; });
        }

        // The label with that text: the widget itself or one below it; else null.
        LabelWidget* LabelWithText(WidgetBase* widget, const std::string& text)
        {
            // The text has to match exactly, so "Robin" does not match a label reading "Robin
            // Two". A dynamic_cast of a null pointer gives null, which is why a null widget needs
            // no test of its own here.
            if (auto* label = dynamic_cast<LabelWidget*>(widget); label && label->Text() == text)
                return label;
            // The search goes depth first in the order of the children and stops at the first
            // match. A widget that is no container, or a null one, ends its branch.
            if (ContainerWidget* container = widget ? widget->AsContainer() : nullptr)
                for (WidgetBase* child : container->Children())
                    if (LabelWidget* found = LabelWithText(child, text))
                        return found;
            return nullptr;
        }

        // Taps the row of the open list dialog that shows the text of the key, until the dialog has gone.
        void AddPickRowWithText(std::vector<Step>& script, const std::string& key)
        {
            // The same wait as in AddPickFromList. The two functions differ in how they know the
            // row: there by the value of the list's item, here by the label the row shows, which
            // suits entries whose values the test does not know.
            script.push_back({"the list with " + key + " stands", 120,
                              []
                              {
                                  ListSelectionDialog* list = TopList();
                                  return list && DialogManager::AnimationFactor(*list).value_or(0.0f) >= 1.0f;
                              }});
            AddTapUntil(
                script, "the row " + key,
                [key]() -> WidgetBase*
                {
                    ListSelectionDialog* dialog = TopList();
                    if (!dialog)
                        return nullptr;
                    // Looked up as the game runs: its texts are loaded by then.
                    const std::string& text = TextTable::Get(key);
                    // Only the panel's present rows are searched. An entry further down must be
                    // brought into view first, as AddScrollListToItsEnd does before the checkpoint
                    // mode is picked.
                    for (WidgetBase* row : dialog->List().Children())
                        if (LabelWithText(row, text))
                            return row;
                    return nullptr;
                },
                [] { return TopList() == nullptr; });
        }

        // From the hub to one of its screens with Tab and Return, and back with Escape.
        void AddSettingsScreenAndBack(std::vector<Step>& script, ButtonWidget& (SettingsMenuScreen::*button)() const,
                                      const char* screenName, const std::function<void(std::vector<Step>&)>& there)
        {
            // The button comes as a pointer to a member function and is called on the hub shown in
            // that frame. The brackets around menu.*button are needed, since a call binds more
            // tightly than the .* operator.
            AddTabTo<SettingsMenuScreen>(script, std::string("the hub's button of ") + screenName,
                                         [button](SettingsMenuScreen& menu) -> WidgetBase*
                                         { return &(menu.*button)(); });
            AddKeyUntilShown(script, SDL_SCANCODE_RETURN, screenName, std::string("Return opens ") + screenName);
            // A nullptr given for this parameter becomes an empty function, which tests false, so
            // the screen is merely opened and left. Steps added here run between Return and
            // Escape, and must end on the same screen with no dialog open, or Escape would go
            // elsewhere.
            if (there)
                there(script);
            AddKeyUntilShown(script, SDL_SCANCODE_ESCAPE, ScreenManager::SettingsMenuScreenName,
                             std::string("Escape leaves ") + screenName);
        }

        // Starts and ends at the idle title menu. Each call in between starts and ends at the hub,
        // so the screens could be visited in another order without changing the steps.
        void AddAllSettingsScreens(std::vector<Step>& script)
        {
            // The title menu's button carries the name of the screen it opens, so the constant for
            // the screen also finds the button.
            AddTabTo<TitleMenuScreen>(
                script, "the settings button",
                [](TitleMenuScreen& title) -> WidgetBase*
                { return FindChild<ButtonWidget>(title.Children(), TitleMenuScreen::SettingsMenuScreenName); });
            AddKeyUntilShown(script, SDL_SCANCODE_RETURN, ScreenManager::SettingsMenuScreenName,
                             "Return opens the settings");
            AddSettingsScreenAndBack(script, &SettingsMenuScreen::GraphicsButton,
                                     ScreenManager::GraphicsSettingsScreenName, nullptr);
            AddSettingsScreenAndBack(script, &SettingsMenuScreen::ViewButton, ScreenManager::ViewSettingsScreenName,
                                     nullptr);
            AddSettingsScreenAndBack(script, &SettingsMenuScreen::InterfaceButton,
                                     ScreenManager::InterfaceSettingsScreenName, nullptr);
            AddSettingsScreenAndBack(script, &SettingsMenuScreen::TerrainThreadButton,
                                     ScreenManager::TerrainThreadSettingsScreenName, nullptr);
            AddSettingsScreenAndBack(script, &SettingsMenuScreen::ControlsButton,
                                     ScreenManager::ControlsSettingsScreenName, nullptr);
            // The sound screen is the one with work to do inside: its steps leave a value in the
            // settings that the end of this run and the whole second run check.
            AddSettingsScreenAndBack(script, &SettingsMenuScreen::SoundButton, ScreenManager::SoundSettingsScreenName,
                                     [](std::vector<Step>& s)
                                     {
                                         AddTabTo<SoundSettingsScreen>(s, "the sounds' slider",
                                                                       [](SoundSettingsScreen& sound) -> WidgetBase*
                                                                       { return &sound.SoundVolumeSlider(); });
                                         s.push_back({"the volume raised to 8", 120,
                                                      []
                                                      {
                                                          // The limit lies halfway between 0.7 and 0.8, so the
                                                          // rounding of the float cannot decide the outcome:
                                                          // 0.7 still gets a key press and 0.8 ends the step,
                                                          // however the tenths were added up. The check comes
                                                          // before the press, so no further key follows once
                                                          // 0.8 is there.
                                                          if (SettingsManager::SoundsVolume() > 0.75f)
                                                              return true;
                                                          PushKey(SDL_SCANCODE_RIGHT);
                                                          return false;
                                                      }});
                                         s.push_back({"the slider shows 8", 10,
                                                      []
                                                      {
                                                          // The step before accepts any volume above 0.75, so
                                                          // this one makes sure that the slider stopped at 8
                                                          // and did not go on to 9. It also shows that the
                                                          // widget's text follows the setting.
                                                          SoundSettingsScreen* sound = Shown<SoundSettingsScreen>();
                                                          return sound && sound->SoundVolumeSlider().Text() == "8";
                                                      }});
                                         AddPicture(s, "e2e_settings_sound.png");
                                     });
            AddKeyUntilShown(script, SDL_SCANCODE_ESCAPE, ScreenManager::TitleScreenName,
                             "Escape goes back to the title menu");
        }

        // The help and the content menu with the mouse, each left with Escape; from the help the block
        // catalogue, whose categories the arrow keys step through.
        void AddHelpAndContent(std::vector<Step>& script)
        {
            // One constant is used three times over: for the starting screen comes the title's
            // name, then the help's name stands for both the button and the screen it leads to.
            AddTapToScreen(script, ScreenManager::TitleScreenName, ScreenManager::HelpScreenName,
                           ScreenManager::HelpScreenName);
            // The log is a dialog over the help and no screen of its own, so AddTapToScreen cannot
            // wait for it. Once the log is open, Idle answers null and the button is no longer
            // offered.
            AddTapUntil(
                script, "the help's log button",
                []() -> WidgetBase*
                {
                    Screen* help = Idle(ScreenManager::HelpScreenName);
                    return help ? FindChild<ButtonWidget>(help->Children(), "LogButton") : nullptr;
                },
                [] { return TopLog() != nullptr; });
            // Standing alone would also be true of an empty log. At least one item is wanted,
            // which shows that the lines the game wrote while it started and ran have reached the
            // list.
            script.push_back({"the log stands with the game's lines", 120,
                              []
                              {
                                  LogDialog* log = TopLog();
                                  return log && DialogManager::AnimationFactor(*log).value_or(0.0f) >= 1.0f &&
                                         log->List().Items().Count() > 0;
                              }});
            AddPicture(script, "e2e_menus_log.png");
            AddKeyUntilShown(script, SDL_SCANCODE_ESCAPE, ScreenManager::HelpScreenName, "Escape closes the log");
            AddTapToScreen(script, ScreenManager::HelpScreenName, "CatalogButton",
                           ScreenManager::BlockCatalogScreenName);
            // Idle answers the base class, and the cast turns a null into a null. The lambda
            // captures nothing and is copied into the steps below, which each ask it anew.
            auto catalog = []
            { return dynamic_cast<BlockCatalogScreen*>(Idle(ScreenManager::BlockCatalogScreenName)); };
            script.push_back({"the right arrow goes to the next category", 60,
                              [catalog]
                              {
                                  if (!catalog())
                                      return false;
                                  // The step ends on the category with index 1 and presses nothing
                                  // more from then on, so the steps after it all work on that
                                  // category's blocks.
                                  if (catalog()->CategoryIndex() == 1)
                                      return true;
                                  PushKey(SDL_SCANCODE_RIGHT);
                                  return false;
                              }});
            // The finder in the next step reads this list, so it must have items first. This also
            // proves that changing the category filled the list again or kept it filled.
            script.push_back({"the category's blocks are listed", 60,
                              [catalog] { return catalog() && catalog()->BlocksList().Items().Count() > 0; }});
            // A listed block with a recipe, selected with the mouse, and its recipes.
            AddTapUntil(
                script, "a block with a recipe",
                [catalog]() -> WidgetBase*
                {
                    if (!catalog())
                        return nullptr;
                    ListPanelWidget& list = catalog()->BlocksList();
                    // Both limits are needed: the loop keeps to the rows in view, since only those
                    // have a widget to tap, and it keeps to the items that exist, since a short
                    // list may end before the last row that would fit.
                    for (int i = list.FirstVisibleIndex(); i <= list.LastVisibleIndex() && i < list.Items().Count();
                         ++i)
                    {
                        // As answers a pointer to the value when the item holds an int and null
                        // otherwise, so an item of another kind is passed over and not misread.
                        const int* value = list.Items()[i].As<int>();
                        int row = i - list.FirstVisibleIndex();
                        // A block with no recipe is no use here: the step waits for the recipes
                        // button to become enabled, and the steps after it open that block's
                        // recipes.
                        if (value && BlockCatalogScreen::RecipeCount(*value) > 0 && row < list.Children().Count())
                            return list.Children()[row];
                    }
                    return nullptr;
                },
                [catalog] { return catalog() && catalog()->RecipesButton().IsEnabled(); });
            AddPicture(script, "e2e_menus_catalogue.png");
            AddTapToScreen(script, ScreenManager::BlockCatalogScreenName, "RecipesButton",
                           BlockCatalogScreen::BlockRecipesScreenName);
            // A recipe is shown by one of two widgets, for crafting or for smelting. Which block
            // was picked depends on the category's list, so either widget being visible will do,
            // as long as the screen has at least one recipe.
            script.push_back(
                {"the block's first recipe", 30,
                 []
                 {
                     auto* recipes =
                         dynamic_cast<BlockRecipesScreen*>(Idle(BlockCatalogScreen::BlockRecipesScreenName));
                     return recipes && !recipes->Recipes().empty() &&
                            (recipes->CraftingRecipeView().IsVisible() || recipes->SmeltingRecipeView().IsVisible());
                 }});
            AddPicture(script, "e2e_menus_recipes.png");
            AddKeyUntilShown(script, SDL_SCANCODE_ESCAPE, ScreenManager::BlockCatalogScreenName,
                             "Escape leaves the recipes");
            // The block picked earlier is still the list's choice after the return from the
            // recipes, so nothing is selected again before the details are opened.
            AddTapToScreen(script, ScreenManager::BlockCatalogScreenName, "DetailsButton",
                           BlockCatalogScreen::BlockDescriptionScreenName);
            auto description = []
            { return dynamic_cast<BlockDescriptionScreen*>(Idle(BlockCatalogScreen::BlockDescriptionScreenName)); };
            // Holds the index of the block described first: written by the next step and read by
            // the one after it. It starts at -1, which is no index, so the step that writes it can
            // tell that a real one was found.
            auto firstIndex = std::make_shared<int>(-1);
            // Both labels must have text before the index is taken, so the picture that follows
            // shows a filled sheet. The index is kept here because it says from which block the
            // arrow key starts.
            script.push_back({"the block described with its sheet", 30,
                              [description, firstIndex]
                              {
                                  if (!description() || description()->NameLabel().Text().empty() ||
                                      description()->LeftNamesLabel().Text().empty())
                                      return false;
                                  *firstIndex = description()->Index();
                                  return *firstIndex >= 0;
                              }});
            AddPicture(script, "e2e_menus_description.png");
            auto pressed = std::make_shared<bool>(false);
            script.push_back({"an arrow key steps to the neighbouring block", 60,
                              [description, firstIndex, pressed]
                              {
                                  // While the screen is not idle the step just waits; no key goes
                                  // out, and the flag stays unset so the press is not lost.
                                  if (!description())
                                      return false;
                                  // Right, unless the block is the last of the list.
                                  bool last = *firstIndex + 1 >= static_cast<int>(description()->Values().size());
                                  // With 5 values and a first index of 2 the key is Right and the
                                  // index must become 3. With a first index of 4 the block is the
                                  // last, since 4 + 1 >= 5, so the key is Left and 3 is expected
                                  // again. A step to any other block never satisfies the test, and
                                  // the frames run out.
                                  if (description()->Index() != *firstIndex)
                                      return description()->Index() == *firstIndex + (last ? -1 : 1);
                                  if (!*pressed)
                                      PushKey(last ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT);
                                  *pressed = true;
                                  return false;
                              }});
            // Three presses unwind the way in: description to catalogue, catalogue to help, help
            // to title. Each waits for its screen before the next is sent, so no Escape is
            // swallowed by a screen that is still switching.
            AddKeyUntilShown(script, SDL_SCANCODE_ESCAPE, ScreenManager::BlockCatalogScreenName,
                             "Escape leaves the description");
            AddKeyUntilShown(script, SDL_SCANCODE_ESCAPE, ScreenManager::HelpScreenName, "Escape leaves the catalogue");
            AddKeyUntilShown(script, SDL_SCANCODE_ESCAPE, ScreenManager::TitleScreenName, "Escape leaves the help");
            AddTapToScreen(script, ScreenManager::TitleScreenName, ScreenManager::ContentMenuScreenName,
                           ScreenManager::ContentMenuScreenName);
            AddKeyUntilShown(script, SDL_SCANCODE_ESCAPE, ScreenManager::TitleScreenName,
                             "Escape leaves the content menu");
        }

        // A new world named and given options, with the options screen worked by the keyboard and the
        // terrain chooser by the mouse; then its first player named and dressed; then the game.
        void AddNewWorldWithOptions(std::vector<Step>& script, std::string& chosenSkin)
        {
            // Starts at the title menu and ends with the player in the new world. The reference to
            // chosenSkin is captured by two of the steps, so the caller's string must live until
            // the script has been run and not just until it has been built.
            AddToWorldList(script);
            AddTapToScreen(script, ScreenManager::WorldListScreenName, "NewWorldButton",
                           ScreenManager::WorldCreationScreenName);
            auto creation = []
            { return dynamic_cast<WorldCreationScreen*>(Idle(ScreenManager::WorldCreationScreenName)); };
            // The finder answers null until the creation screen is idle, so the typing cannot
            // begin in a box of a screen that is still coming in.
            AddTypeInto(
                script, "world name",
                [creation]() -> TextBoxWidget* { return creation() ? &creation()->NameBox() : nullptr; }, WorldName);
            AddTapToScreen(script, ScreenManager::WorldCreationScreenName, "WorldOptions",
                           ScreenManager::WorldOptionsScreenName);
            auto options = []
            { return dynamic_cast<WorldOptionsScreen*>(Idle(ScreenManager::WorldOptionsScreenName)); };
            // Waits for the options screen, then checks once. A failed EXPECT is recorded and the
            // step still answers true, so the script goes on to the screens that follow.
            script.push_back(
                {"the options show no rule that acts on nothing", 30,
                 [options]
                 {
                     if (!options())
                         return false;
                     // The last argument lets a missing child be answered with null instead of
                     // being treated as an error, and a missing child is just what is expected for
                     // these two names.
                     EXPECT_EQ(FindChild<ButtonWidget>(options()->Children(), "RuleFlag4Button", false), nullptr);
                     EXPECT_EQ(FindChild<ButtonWidget>(options()->Children(), "RuleFlag5Button", false), nullptr);
                     return true;
                 }});
            AddTabTo<WorldOptionsScreen>(script, "the year's length",
                                         [](WorldOptionsScreen& o) -> WidgetBase*
                                         { return FindChild<SliderWidget>(o.Children(), "YearDaysSlider"); });
            script.push_back({"the right arrow lengthens the year to 32 days", 30,
                              [options]
                              {
                                  if (!options())
                                      return false;
                                  // Comparing floats for equality works here because 32 has an
                                  // exact binary form. The value must be reached on the dot: a
                                  // slider whose steps jumped over 32 would never end this step.
                                  if (options()->Settings()->AdjustableValue == 32.0f)
                                      return true;
                                  PushKey(SDL_SCANCODE_RIGHT);
                                  return false;
                              }});
            // The terrain button opens a list dialog and not a screen, so the step waits for
            // TopList. After that options() answers null until the list has closed again.
            AddTapUntil(
                script, "the terrain button",
                [options]() -> WidgetBase* {
                    return options() ? FindChild<ButtonWidget>(options()->Children(), "TerrainGenerationButton")
                                     : nullptr;
                },
                [] { return TopList() != nullptr; });
            AddPickFromList(script, "terrains",
                            [](const ListItem& item)
                            {
                                // The items carry the mode as a 32-bit integer and not as the enum
                                // itself, so the enum value is cast before the comparison. An item
                                // of another type gives null and is not picked.
                                const std::int32_t* mode = item.As<std::int32_t>();
                                return mode && *mode == static_cast<std::int32_t>(TerrainGenerationMode::Island);
                            });
            // The pick step ends when the list has gone; this one waits until the choice has
            // arrived in the settings, so the picture shows the screen with its new value.
            script.push_back({"an island", 30, [options] {
                                  return options() &&
                                         options()->Settings()->TerrainGenerationMode == TerrainGenerationMode::Island;
                              }});
            AddPicture(script, "e2e_menus_world_options.png");
            AddKeyUntilShown(script, SDL_SCANCODE_ESCAPE, ScreenManager::WorldCreationScreenName,
                             "Escape goes back to the world creation");
            // Given a single frame, as the Escape step has already waited for this screen to be
            // idle. The lambda relies on that and uses creation() without testing it for null.
            script.push_back({"the creation keeps the options", 1,
                              [creation]
                              {
                                  // The options screen and the creation screen must share or hand
                                  // back the same values: what was set there is read here through
                                  // the creation screen, together with the name typed before the
                                  // options were opened.
                                  const WorldSettings& s = *creation()->Settings();
                                  EXPECT_EQ(s.Name, WorldName);
                                  EXPECT_EQ(s.AdjustableValue, 32.0f);
                                  EXPECT_EQ(s.TerrainGenerationMode, TerrainGenerationMode::Island);
                                  return true;
                              }});
            // The first player is ours to make.
            script.push_back({"the first player is the test's", 1,
                              []
                              {
                                  // The flag is cleared by a step, so the change happens when the
                                  // script reaches this point and not when it is built. It has to
                                  // come before the Create button, because the player screen
                                  // follows from it. WalkThroughTheMenus sets the flag back to
                                  // true after the run.
                                  PlayFirstPlayerAsOffered() = false;
                                  return true;
                              }});
            // Ten times the usual number of frames, since the way from this button to the player
            // screen includes making the new world.
            AddTapToScreen(script, ScreenManager::WorldCreationScreenName, "Create",
                           ScreenManager::PlayerEditScreenName, 3000);
            auto edit = [] { return dynamic_cast<PlayerEditScreen*>(Idle(ScreenManager::PlayerEditScreenName)); };
            // The first test of the player screen: it must hold a player already and be in the
            // mode for a world's first players, on which the play button and the later steps
            // depend.
            script.push_back({"a first player of the new world", 1, [edit] {
                                  return edit() && edit()->Player() && edit()->Mode() == PlayerEditMode::FirstPlayers;
                              }});
            // It has chosen no device, and plays with the keyboard and the mouse: the screen says so, as
            // the player list does later.
            script.push_back({"the first player's controls", 10,
                              [edit]
                              {
                                  if (!edit())
                                      return false;
                                  // The text is looked up in the game's own table, so the test
                                  // holds whatever the wording or language of the label.
                                  EXPECT_EQ(FindChild<LabelWidget>(edit()->Children(), "DeviceLabel")->Text(),
                                            TextTable::Get("PlayerEdit.Device.KeyboardMouse"));
                                  return true;
                              }});
            AddTypeInto(
                script, "player name", [edit]() -> TextBoxWidget* { return edit() ? &edit()->NameTextBox() : nullptr; },
                PlayerName);
            // Typing changes the text box; this waits until the name has also reached the player
            // behind the screen.
            script.push_back(
                {"the player is named", 10, [edit] { return edit() && edit()->Player()->Name() == PlayerName; }});
            AddTapUntil(
                script, "the skin button",
                [edit]() -> WidgetBase*
                { return edit() ? FindChild<ButtonWidget>(edit()->Children(), "SkinButton") : nullptr; },
                [] { return TopList() != nullptr; });
            // The skin the player had before the choice. One step writes it, and the pick and the
            // check after it read it, so they share it through the pointer.
            auto previous = std::make_shared<std::string>();
            script.push_back({"the skin before", 1,
                              [previous]
                              {
                                  // The skin list is open at this point, so edit() would answer
                                  // null because Idle allows no dialog. The screen below is
                                  // therefore fetched by its name. This must run before the pick,
                                  // which needs the old skin to choose a different one.
                                  auto* screen =
                                      ScreenManager::FindScreen<PlayerEditScreen>(ScreenManager::PlayerEditScreenName);
                                  *previous = screen->Player()->AppearanceName();
                                  return true;
                              }});
            AddPickFromList(script, "skins",
                            [previous](const ListItem& item)
                            {
                                const std::string* skin = item.As<std::string>();
                                // Whatever skin the player was offered, the first visible one with
                                // another name is taken. The test thus names no skin and does not
                                // depend on which one a new player gets.
                                return skin && *skin != *previous;
                            });
            script.push_back({"another skin", 30,
                              [edit, previous, &chosenSkin]
                              {
                                  // Waits for the list to close, when edit() answers again, and
                                  // for the player to have the new skin. Only then is the name
                                  // stored for the comparison in the running world.
                                  if (!edit() || edit()->Player()->AppearanceName() == *previous)
                                      return false;
                                  chosenSkin = edit()->Player()->AppearanceName();
                                  // The name was typed: a new skin keeps it.
                                  EXPECT_EQ(edit()->Player()->Name(), PlayerName);
                                  return true;
                              }});
            AddPicture(script, "e2e_menus_player.png");
            // Two signs end the tapping: the player is already playing, or the terrain at the
            // spawn point is made. Either one means the button has done its work, so it is not
            // tapped again, and the next step waits for the play itself.
            AddTapUntil(
                script, "the play button",
                [edit]() -> WidgetBase*
                { return edit() ? FindChild<ButtonWidget>(edit()->Children(), "PlayButton") : nullptr; },
                [] { return Playing() || SpawnTerrainMade(); }, 3000);
            script.push_back({"the player is in the new world", 300, Playing, 0.1f});
            // The same three values as on the creation screen, now read from the running session,
            // so this covers the way from the menus into the world. Exactly one player is
            // expected, as the first player's entry is read by index 0.
            script.push_back({"the world has its options and its player", 1,
                              [&chosenSkin]
                              {
                                  const WorldSettings& s = GameSession::WorldInfo()->WorldSettings;
                                  EXPECT_EQ(s.Name, WorldName);
                                  EXPECT_EQ(s.AdjustableValue, 32.0f);
                                  EXPECT_EQ(s.TerrainGenerationMode, TerrainGenerationMode::Island);
                                  auto* registry =
                                      GameSession::Container()->FindSubsystem<PlayerRegistrySubsystem>(true);
                                  EXPECT_EQ(registry->Players().size(), 1u);
                                  EXPECT_EQ(registry->Players()[0]->Name(), PlayerName);
                                  // Compared with what the player screen had at the end, because
                                  // the skin was picked from the list and is not known beforehand.
                                  EXPECT_EQ(registry->Players()[0]->AppearanceName(), chosenSkin);
                                  return true;
                              }});
        }

        // A finger put down, moved or lifted at a point of the drawable.
        void PushFinger(Uint32 type, Engine::Vector2 pixel)
        {
            // SDL gives finger positions as fractions of the window from 0 to 1, and not in
            // pixels. On a drawable 1280 wide a pixel X of 640 becomes 0.5. The drawable's size is
            // used, as the points passed in are pixels of the drawable, which can differ from the
            // window's units on dense displays.
            int dw, dh;
            SDL_GL_GetDrawableSize(App::ApplicationDelegate::Window(), &dw, &dh);
            SDL_Event event{};
            event.type = type;
            // The same touch and finger numbers are used for each event, so an SDL_FINGERUP
            // belongs to the SDL_FINGERDOWN before it. Two fingers at once cannot be played with
            // this function.
            event.tfinger.touchId = 1;
            event.tfinger.fingerId = 3;
            event.tfinger.x = pixel.X / static_cast<float>(dw);
            event.tfinger.y = pixel.Y / static_cast<float>(dh);
            event.tfinger.pressure = 1.0f;
            Push(event);
        }

        // Null while there is no player or the player has no interface component yet; the steps
        // that use it treat that as a reason to wait.
        MovePadWidget* DirectionPad()
        {
            PlayerComponent* player = FirstPlayer();
            return player && player->PlayerGui() ? player->PlayerGui()->MoveButtonsWidget() : nullptr;
        }

        // A tap on the sky shows the touch controls; a finger held on the direction pad's upper
        // triangle walks the player forward.
        void AddWalkWithTheDirectionPad(std::vector<Step>& script)
        {
            // The frame counter times the taps, and last holds where the pad was one frame
            // earlier. Both outlive a single call of the step, so they are shared.
            auto frame = std::make_shared<int>(0);
            auto last = std::make_shared<Engine::Vector2>();
            script.push_back({"a tap on the sky brings the direction pad in", 300,
                              [frame, last]
                              {
                                  MovePadWidget* pad = DirectionPad();
                                  // Shown and slid in: still for two frames.
                                  if (pad && pad->IsVisibleGlobal())
                                  {
                                      // The pad slides in, and a finger aimed at it while it moves
                                      // could land beside it. Its corner is compared with the
                                      // position of the frame before, and an equal position ends
                                      // the step.
                                      Engine::Vector2 at = pad->WidgetToScreen(Engine::Vector2(0.0f, 0.0f));
                                      bool still = at == *last;
                                      *last = at;
                                      if (still)
                                          return true;
                                  }
                                  // A tap repeats in a cycle of 30 frames: finger down at 0, up at
                                  // 1, then 28 frames in which the controls can appear before the
                                  // next tap. Down and up are in separate frames, so the game sees
                                  // a touch that begins and ends.
                                  int k = (*frame)++ % 30;
                                  int dw, dh;
                                  SDL_GL_GetDrawableSize(App::ApplicationDelegate::Window(), &dw, &dh);
                                  // The middle of the picture, a fifth of the way down: on a
                                  // drawable of 1280 by 720 this is the point (640, 144), away
                                  // from the lower part of the screen.
                                  Engine::Vector2 sky(static_cast<float>(dw) / 2.0f, static_cast<float>(dh) * 0.2f);
                                  if (k == 0)
                                      PushFinger(SDL_FINGERDOWN, sky);
                                  else if (k == 1)
                                      PushFinger(SDL_FINGERUP, sky);
                                  return false;
                              }});
            auto start = std::make_shared<Engine::Vector3>();
            auto held = std::make_shared<int>(0);
            auto finger = std::make_shared<Engine::Vector2>();
            script.push_back({"the finger held on the pad walks the player forward", 240,
                              [start, held, finger]
                              {
                                  MovePadWidget* pad = DirectionPad();
                                  if (!pad)
                                      return false;
                                  // The counter is raised by the test itself, so it is 1 after the
                                  // first frame. That frame notes where the view is and puts the
                                  // finger down; from then on the finger simply stays, as no other
                                  // event for it is sent.
                                  if ((*held)++ == 0)
                                  {
                                      *start = ViewPosition();
                                      Engine::Vector2 size = pad->ActualSize();
                                      *finger = pad->WidgetToScreen(Engine::Vector2(size.X / 2.0f, size.Y * 0.2f));
                                      PushFinger(SDL_FINGERDOWN, *finger);
                                      return false;
                                  }
                                  // By the 30th frame the walk has had time to begin, so the
                                  // picture shows the pad in use. The distance is looked at from
                                  // this same frame onwards and not before.
                                  if (*held == 30)
                                      SavePicture(ReadPicture(), "e2e_menus_direction_pad.png");
                                  if (*held < 30)
                                      return false;
                                  Engine::Vector3 moved = ViewPosition() - *start;
                                  // Only the way along the ground counts, so falling or climbing
                                  // does not pass for walking. A move of 0.6 in X and 0.8 in Z
                                  // makes a distance of 1 and is enough, whatever happened to Y.
                                  if (std::hypot(moved.X, moved.Z) < 1.0f)
                                      return false;
                                  // Read while the finger is still down, since the pad's direction
                                  // goes back to zero when it lifts. The vector must be purely
                                  // forward, so a finger in the middle of the upper triangle may
                                  // not add a sideways part.
                                  EXPECT_EQ(pad->Direction(), Engine::Vector3(0.0f, 0.0f, 1.0f));
                                  PushFinger(SDL_FINGERUP, *finger);
                                  return true;
                              }});
            // Ends the walk before the menus are used again: the pad must report no direction, or
            // the player would go on walking under the following steps.
            script.push_back({"the player stops when the finger lifts", 120,
                              []
                              {
                                  MovePadWidget* pad = DirectionPad();
                                  return pad && pad->Direction() == Engine::Vector3(0.0f, 0.0f, 0.0f);
                              }});
        }

        // The menu counts only when it is the sole dialog. With the More list over it the answer
        // is null, so finders that use this stop offering the menu's buttons as soon as the list
        // is open.
        GameMenuDialog* GameMenu()
        {
            return DialogManager::Dialogs().Count() == 1
                       ? dynamic_cast<GameMenuDialog*>(DialogManager::Dialogs()[0].get())
                       : nullptr;
        }

        // The game menu standing: still open (it stays with the view while another screen is shown), or
        // opened with Escape.
        void AddGameMenu(std::vector<Step>& script)
        {
            auto pressed = std::make_shared<bool>(false);
            script.push_back({"the game menu, still open or opened with Escape", 120,
                              [pressed]
                              {
                                  // An open menu is looked for first and no key is sent for it,
                                  // since Escape is meant for opening it here. The step then ends
                                  // when the menu's animation is complete.
                                  if (GameMenu())
                                      return DialogManager::AnimationFactor(*GameMenu()).value_or(0.0f) >= 1.0f;
                                  // Escape is held back while any dialog is open, for instance a
                                  // list that is still closing, because that dialog might take the
                                  // key. It is sent once, in the first frame with none left.
                                  if (!*pressed && DialogManager::Dialogs().Count() == 0)
                                  {
                                      PushKey(SDL_SCANCODE_ESCAPE);
                                      *pressed = true;
                                  }
                                  return false;
                              }});
        }

        // The game menu, More, the entry of the key: its screen over the running world, where the picture
        // is taken; Escape goes back into the game.
        void AddFromTheGameMenu(std::vector<Step>& script, const char* key, const char* screenName, const char* picture,
                                const std::function<void(std::vector<Step>&)>& there = nullptr)
        {
            // Starts with the world running and ends with it running again, so several of these
            // calls can follow one another. The steps of there run after the picture and must come
            // back to the named screen.
            AddGameMenu(script);
            AddTapUntil(
                script, "the menu's more button",
                []() -> WidgetBase*
                { return GameMenu() ? FindChild<ButtonWidget>(GameMenu()->Children(), "MoreButton") : nullptr; },
                [] { return TopList() != nullptr; });
            AddPickRowWithText(script, key);
            // The session's container must still exist while the menu screen is up: that shows the
            // world was kept and not closed to reach the screen.
            script.push_back({std::string(screenName) + " over the running world", 120,
                              [screenName] { return Idle(screenName) && GameSession::Container(); }});
            AddPicture(script, picture);
            if (there)
                there(script);
            AddKeyUntilShown(script, SDL_SCANCODE_ESCAPE, ScreenManager::GameScreenName,
                             "Escape goes back into the game");
            // The game screen being shown is not yet play. This waits for the world to run again
            // before another menu is opened.
            script.push_back({"the world plays on", 120, Playing});
        }

        // The label below the widget whose text holds the part, or null.
        LabelWidget* LabelHolding(WidgetBase* widget, const std::string& part)
        {
            // Finds a part of the text where LabelWithText wants the whole. It suits labels that
            // put several things in one line, such as a player's details or the report of the game
            // menu.
            if (auto* label = dynamic_cast<LabelWidget*>(widget);
                label && label->Text().find(part) != std::string::npos)
                return label;
            if (ContainerWidget* container = widget ? widget->AsContainer() : nullptr)
                for (WidgetBase* child : container->Children())
                    if (LabelWidget* found = LabelHolding(child, part))
                        return found;
            return nullptr;
        }

        // The last step of a run: taps the widget that find answers every ten frames until the game has
        // ended by itself (RunScript is told so).
        void AddTapUntilTheGameEnds(std::vector<Step>& script, const std::string& name,
                                    std::function<WidgetBase*()> find)
        {
            // The end condition is false in every frame, so the step cannot finish by itself. It
            // ends when the game does, and a game that goes on running uses up its 120 frames.
            AddTapUntil(
                script, name + " ends the game", std::move(find), [] { return false; }, 120);
            // The mark is set while the script is being built and speaks of its last step, so
            // nothing may be added to the script after this call, and RunScript must come later.
            LastStepQuits() = true;
        }

        // The row of the standing list dialog on top that shows the text of the key, or null.
        WidgetBase* ListRowWithText(const std::string& key)
        {
            // Usable in two ways: as a condition that waits for the list to stand with that entry,
            // and as the finder of a tap. Only rows in view are searched.
            ListSelectionDialog* dialog = TopList();
            if (!dialog || DialogManager::AnimationFactor(*dialog).value_or(0.0f) < 1.0f)
                return nullptr;
            for (WidgetBase* row : dialog->List().Children())
                if (LabelWithText(row, TextTable::Get(key)))
                    return row;
            return nullptr;
        }

        // The list dialog on top, once it stands, turned with the mouse wheel until its last row is
        // wholly in view.
        void AddScrollListToItsEnd(std::vector<Step>& script, const std::string& name)
        {
            script.push_back({"the wheel turns " + name + " to the end", 240,
                              []
                              {
                                  ListSelectionDialog* list = TopList();
                                  if (!list || DialogManager::AnimationFactor(*list).value_or(0.0f) < 1.0f)
                                      return false;
                                  ListPanelWidget& rows = list->List();
                                  // The end is the height of all rows together. With 6 rows of 60
                                  // and a panel 240 high it is 360, so a scroll position of 120 is
                                  // the end, as 120 + 240 reaches it. The half unit allows for
                                  // rounding, and a list that fits in its panel passes at once
                                  // without a turn of the wheel.
                                  float end = static_cast<float>(rows.Items().Count()) * rows.ItemSize();
                                  if (rows.ScrollPosition() + rows.ActualSize().Y >= end - 0.5f)
                                      return true;
                                  // The wheel acts where the pointer is, so the pointer is put
                                  // over the rows before each turn. One notch per frame lets the
                                  // list move before its position is read again.
                                  PushMouse(SDL_MOUSEMOTION, Centre(rows));
                                  Push(Tests::SdlEvents::Wheel(-1));
                                  return false;
                              }});
        }

        // The world list's only world renamed from its properties, with the mouse and the text entry.
        void AddRenameTheWorld(std::vector<Step>& script)
        {
            // Starts at the title menu and ends there. It runs after the world has been left, so
            // the list and the store show the world as it was saved.
            AddToWorldList(script);
            AddTapUntil(
                script, "the world's row",
                []() -> WidgetBase*
                {
                    WorldListScreen* list = IdleWorldList();
                    // The row is taken only when it is the sole one, which holds because the
                    // shared folder starts out new and the run makes one world.
                    return list && list->WorldsList().Children().Count() == 1 ? list->WorldsList().Children()[0]
                                                                              : nullptr;
                },
                []
                {
                    WorldListScreen* list = IdleWorldList();
                    // A selection is what the tap is for: the properties button pressed next works
                    // on the selected world.
                    return list && !list->WorldsList().SelectedItem().IsNull();
                });
            AddTapToScreen(script, ScreenManager::WorldListScreenName, "PropertiesButton",
                           ScreenManager::WorldPropertiesScreenName);
            auto properties = []
            { return dynamic_cast<WorldPropertiesScreen*>(Idle(ScreenManager::WorldPropertiesScreenName)); };
            AddTypeInto(
                script, "new world name",
                [properties]() -> TextBoxWidget* { return properties() ? &properties()->NameBox() : nullptr; },
                NewWorldName);
            // An existing world is offered all six modes: the checkpoint mode, scrolled to with the wheel.
            AddTapUntil(
                script, "the world's game mode button",
                [properties]() -> WidgetBase* { return properties() ? &properties()->GameModeButton() : nullptr; },
                [] { return TopList() != nullptr; });
            // The count is of the list's items and not of the rows in view, so it holds although
            // not all of them may fit in the panel.
            script.push_back({"the chooser offers six modes", 120,
                              []
                              {
                                  ListSelectionDialog* list = TopList();
                                  return list && list->List().Items().Count() == 6;
                              }});
            // The checkpoint entry is searched among the rows in view, so the list has to be
            // turned to its end before the pick.
            AddScrollListToItsEnd(script, "the modes");
            AddPickRowWithText(script, "GameMode.Checkpoint");
            AddPicture(script, "e2e_menus_world_properties.png");
            AddTapToScreen(script, ScreenManager::WorldPropertiesScreenName, "SaveButton",
                           ScreenManager::WorldListScreenName);
            // Four things must hold together: one world, its new name, its new mode, and a backup
            // under the checkpoint's name. The backup is what the second run returns to. The size
            // is tested first, as the entry at index 0 is read after it.
            script.push_back({"the list shows the new name", 600,
                              []
                              {
                                  WorldListScreen* list = IdleWorldList();
                                  return list && WorldStore::WorldInfos().size() == 1 &&
                                         WorldStore::WorldInfos()[0]->WorldSettings.Name == NewWorldName &&
                                         WorldStore::WorldInfos()[0]->WorldSettings.GameMode == GameMode::Checkpoint &&
                                         WorldStore::BackupExists(WorldStore::WorldInfos()[0]->DirectoryName,
                                                                  WorldStore::CheckpointBackupName);
                              }});
            AddKeyUntilShown(script, SDL_SCANCODE_ESCAPE, ScreenManager::TitleScreenName,
                             "Escape leaves the world list");
        }

        // The first of the two runs. The Add functions only collect steps, and nothing happens in
        // the game until RunScript. Each part begins where the one before it ended, so they cannot
        // be freely reordered: the world must exist before it is walked in, renamed or left.
        void WalkThroughTheMenus()
        {
            UseSharedDataHome();
            // Filled by one step and read by a later one through a reference, so it is declared
            // here, outside the script, and lives until the run is over.
            std::string chosenSkin;
            std::vector<Step> script;
            // Many frames are allowed because this wait covers the whole start of the game, with
            // its loading.
            script.push_back({"the title menu is shown", 3000, [] { return IdleTitleMenu() != nullptr; }});
            AddPicture(script, "e2e_menus_title.png");
            AddAllSettingsScreens(script);
            AddHelpAndContent(script);
            AddNewWorldWithOptions(script, chosenSkin);
            AddWalkWithTheDirectionPad(script);
            // F1 opens the help pages as the view's help button does; Escape goes back into the game.
            AddKeyUntilShown(script, SDL_SCANCODE_F1, ScreenManager::HelpScreenName, "F1 opens the help");
            AddKeyUntilShown(script, SDL_SCANCODE_ESCAPE, ScreenManager::GameScreenName, "Escape leaves the help");
            script.push_back({"the world plays on after the help", 120, Playing});
            AddFromTheGameMenu(script, "GameMenu.Settings", ScreenManager::SettingsMenuScreenName,
                               "e2e_menus_settings_from_game.png");
            AddFromTheGameMenu(
                script, "GameMenu.Players", ScreenManager::PlayerListScreenName, "e2e_menus_players.png",
                [](std::vector<Step>& s)
                {
                    // The one player, who took no device of its own, plays with the
                    // keyboard and the mouse, and the list says so.
                    s.push_back({"the player's controls", 30,
                                 []
                                 {
                                     // The list screen itself is handed to the search, which looks
                                     // through all that lies below it. Until the details are there
                                     // the answer is null and the step waits.
                                     Screen* list = Idle(ScreenManager::PlayerListScreenName);
                                     LabelWidget* details =
                                         list ? LabelHolding(list, TextTable::Get("PlayerItem.Devices")) : nullptr;
                                     if (!details)
                                         return false;
                                     // The heading and the device's name are joined and must stand
                                     // side by side in the label, so the device is known to belong
                                     // to that heading. The label's text is printed if they do
                                     // not.
                                     EXPECT_NE(details->Text().find(TextTable::Get("PlayerItem.Devices") +
                                                                    TextTable::Get("PlayerEdit.Device.KeyboardMouse")),
                                               std::string::npos)
                                         << details->Text();
                                     return true;
                                 }});
                    // The split of the screen for one player: its one pictured choice.
                    AddTapUntil(
                        s, "the screen layout button",
                        []() -> WidgetBase*
                        {
                            Screen* list = Idle(ScreenManager::PlayerListScreenName);
                            return list ? FindChild<ButtonWidget>(list->Children(), "ScreenLayoutButton") : nullptr;
                        },
                        [] { return TopList() != nullptr; });
                    // With one player a single split exists, so the list must have exactly one
                    // item. The picture is taken after the dialog stands.
                    s.push_back({"the one split is offered", 120,
                                 []
                                 {
                                     ListSelectionDialog* list = TopList();
                                     return list && DialogManager::AnimationFactor(*list).value_or(0.0f) >= 1.0f &&
                                            list->List().Items().Count() == 1;
                                 }});
                    AddPicture(s, "e2e_menus_screen_layout.png");
                    // The one that is in use, and says so.
                    s.push_back({"the split in use says so", 30,
                                 []
                                 {
                                     // The label is built in the same way as the game's: the name
                                     // of the split is put into the pattern for the one in use.
                                     // The whole text is compared, so a row with the name alone
                                     // would not do.
                                     ListSelectionDialog* list = TopList();
                                     return list && LabelWithText(list, Engine::TextFormat::Format(
                                                                            TextTable::Get("ScreenLayout.InUse"),
                                                                            TextTable::Get("ScreenLayout.Single")));
                                 }});
                    // The entry is known by its number, 0, and picking it again must be accepted
                    // although it is already in use. The next step reads that number back from the
                    // settings.
                    AddPickFromList(s, "splits",
                                    [](const ListItem& item)
                                    {
                                        const std::int32_t* layout = item.As<std::int32_t>();
                                        return layout && *layout == 0;
                                    });
                    s.push_back({"the split kept for one player", 60, [] {
                                     return Idle(ScreenManager::PlayerListScreenName) &&
                                            SettingsManager::LayoutOptionA() == 0;
                                 }});
                    // The player renamed, while the game menu stays open under the list.
                    AddTapToScreen(s, ScreenManager::PlayerListScreenName, "EditButton",
                                   ScreenManager::PlayerEditScreenName);
                    auto edit = []
                    { return dynamic_cast<PlayerEditScreen*>(Idle(ScreenManager::PlayerEditScreenName)); };
                    AddTypeInto(
                        s, "new player name",
                        [edit]() -> TextBoxWidget* { return edit() ? &edit()->NameTextBox() : nullptr; },
                        NewPlayerName);
                    // Leaves the player screen only. The Escape that goes from the list back into
                    // the game is added by AddFromTheGameMenu after these steps.
                    AddKeyUntilShown(s, SDL_SCANCODE_ESCAPE, ScreenManager::PlayerListScreenName,
                                     "Escape goes back to the player list");
                });
            AddGameMenu(script);
            script.push_back({"the menu left open shows the new name", 1,
                              []
                              {
                                  // Both directions are checked: the new name is there and the old
                                  // one is gone. Since LabelWithText compares whole texts, "Robin
                                  // Two" is not taken for "Robin"; a search for a part would find
                                  // the old name inside the new one.
                                  EXPECT_NE(LabelWithText(&GameMenu()->ReportPanel(), NewPlayerName), nullptr);
                                  EXPECT_EQ(LabelWithText(&GameMenu()->ReportPanel(), PlayerName), nullptr);
                                  return true;
                              }});
            // The world is left here so that the title menu, from which the renaming starts, is
            // shown again.
            AddQuitThroughGameMenu(script);
            AddRenameTheWorld(script);
            script.push_back({"the title menu with its quit button", 120, [] { return IdleTitleMenu() != nullptr; }});
            AddPicture(script, "e2e_menus_title_quit.png");
            AddTapUntilTheGameEnds(script, "the title menu's quit button",
                                   []() -> WidgetBase* {
                                       return IdleTitleMenu()
                                                  ? FindChild<ButtonWidget>(IdleTitleMenu()->Children(), "QuitButton")
                                                  : nullptr;
                                   });
            // RunScript reports through these two: the text stays empty when the script went
            // through, and a failed step leaves its message, which the EXPECT below then shows.
            std::string failure;
            size_t current = 0;
            WindowSize().reset();
            RunScript(script, failure, current, nullptr, false);
            // Set back whatever the outcome of the script, as the flag is shared by everything
            // that runs in this process.
            PlayFirstPlayerAsOffered() = true;
            EXPECT_EQ(failure, "");
            // The slider's 8 stands for a volume of 0.8. A small tolerance is used because the
            // tenths are not exact as floats.
            EXPECT_NEAR(SettingsManager::SoundsVolume(), 0.8f, 1e-5f);
        }

        // The second run, which needs what the first one left in the folder: the volume, the
        // renamed world and its checkpoint. It sets no name or volume itself, so the values it
        // finds can only have been read from there.
        void FindWhatWasSet()
        {
            UseSharedDataHome();
            std::vector<Step> script;
            // A value no volume has. If the step that reads the volume is never reached, the
            // comparison at the end fails instead of passing by chance.
            float volume = -1.0f;
            script.push_back({"the title menu is shown", 3000,
                              [&volume]
                              {
                                  if (!IdleTitleMenu())
                                      return false;
                                  // Taken at the first idle title menu, before any input, so it is
                                  // the volume the game started with.
                                  volume = SettingsManager::SoundsVolume();
                                  return true;
                              }});
            AddToWorldList(script);
            script.push_back({"the renamed world with its player", 1,
                              []
                              {
                                  EXPECT_EQ(WorldStore::WorldInfos().size(), 1u);
                                  // An empty list has already been reported by the line above.
                                  // Leaving here keeps the lines below from reading an entry that
                                  // does not exist, and answering true lets the script go on.
                                  if (WorldStore::WorldInfos().empty())
                                      return true;
                                  const WorldInfo& world = *WorldStore::WorldInfos()[0];
                                  EXPECT_EQ(world.WorldSettings.Name, NewWorldName);
                                  EXPECT_EQ(world.PlayerInfos.size(), 1u);
                                  return true;
                              }});
            // The checkpoint world: its game menu leads back to the checkpoint, which opens the world
            // again as it was when it was turned into that mode.
            AddOpenOnlyWorld(script);
            // Loading the world and its terrain is part of this wait, hence the large number of
            // frames.
            AddUntilPlaying(script, "the checkpoint world plays", 3000);
            AddGameMenu(script);
            script.push_back(
                {"the report names the mode", 1,
                 []
                 {
                     // The mode's name is searched as a part of the text, because the report's
                     // label may hold more than the name. A null answer means that no label of the
                     // panel mentions it.
                     EXPECT_NE(LabelHolding(&GameMenu()->ReportPanel(), TextTable::Get("GameMode.Checkpoint")),
                               nullptr);
                     // Made with no seed text: the number chosen at random, as the world's
                     // properties show it.
                     const std::optional<std::int32_t>& seed = WorldStore::WorldInfos()[0]->SeedNumber;
                     EXPECT_TRUE(seed.has_value());
                     // With the missing seed replaced by 0 the line can still be built, so a world
                     // without one fails the expectation above and does not raise an exception
                     // here.
                     EXPECT_NE(LabelWithText(&GameMenu()->ReportPanel(),
                                             Engine::TextFormat::Format(TextTable::Get("WorldProperties.RandomSeed"),
                                                                        seed.value_or(0))),
                               nullptr);
                     return true;
                 }});
            AddPicture(script, "e2e_menus_game_menu.png");
            // Kept in a variable as the More button is tapped twice in this run, once for the way
            // back to the checkpoint and once to leave.
            auto more = []() -> WidgetBase*
            { return GameMenu() ? FindChild<ButtonWidget>(GameMenu()->Children(), "MoreButton") : nullptr; };
            AddTapUntil(script, "the menu's more button", more, [] { return TopList() != nullptr; });
            // Waits for the complete list before the picture. Finding the row also shows that this
            // entry is in view at the list's present position.
            script.push_back(
                {"the more list stands", 120, [] { return ListRowWithText("GameMenu.LeaveGame") != nullptr; }});
            AddPicture(script, "e2e_menus_game_menu_more.png");
            AddPickRowWithText(script, "GameMenu.BackToCheckpoint");
            // The question stands on top of whatever dialogs are open, so the last one is taken.
            // It is answered only when its animation has ended, which keeps the tap from hitting a
            // button that is still moving.
            auto question = []
            {
                auto dialogs = DialogManager::Dialogs();
                auto* message =
                    dialogs.Count() > 0 ? dynamic_cast<MessageDialog*>(dialogs[dialogs.Count() - 1].get()) : nullptr;
                return message && DialogManager::AnimationFactor(*message).value_or(0.0f) >= 1.0f ? message : nullptr;
            };
            // Ends as soon as the loading screen is shown. That screen is on the way only, so the
            // step looks at its name and does not ask that it be free of dialogs, as Idle would.
            AddTapUntil(
                script, "yes, back to the checkpoint",
                [question]() -> WidgetBase* { return question() ? &question()->Button1() : nullptr; },
                [] {
                    return Shown<Screen>() &&
                           ScreenManager::GetScreenName(Shown<Screen>()) == ScreenManager::WorldLoadingScreenName;
                },
                600);
            // Going back loads the world a second time, with as many frames allowed as for the
            // first opening. The menu steps that follow need the player in the world again.
            AddUntilPlaying(script, "the world opens again from its checkpoint", 3000);
            AddGameMenu(script);
            AddTapUntil(script, "the menu's more button again", more, [] { return TopList() != nullptr; });
            // The leave entry is looked for among the rows in view, and the list opened anew need
            // not show it. This waits for the list to stand before the wheel is turned.
            AddScrollListToItsEnd(script, "the more list");
            // Must be the last step added, as the game closes on it. RunScript then returns, and
            // the checks below run after the game has ended.
            AddTapUntilTheGameEnds(script, "the more list's leave entry",
                                   [] { return ListRowWithText("GameMenu.LeaveGame"); });
            std::string failure;
            size_t current = 0;
            WindowSize().reset();
            RunScript(script, failure, current);
            EXPECT_EQ(failure, "");
            // Compared here and not in the step, so a script that stopped early still reports what
            // volume it had read, or the -1 if it never got that far.
            EXPECT_NEAR(volume, 0.8f, 1e-5f) << "the volume set in the first run";
        }
    } // namespace

    TEST(SettingsEndToEndTest, EveryMenuIsReachedWithMouseAndKeysAndWhatIsSetIsThereWhenTheGameStartsAgain)
    {
        // The processes that play run this test again: they find the folder of the one that started them.
        std::optional<Tests::TempFolder> data;
        // Only the process that started the test finds the variable unset. It makes the folder and
        // sets the variable, which the processes it starts inherit, so these skip this block and
        // share the same folder.
        if (!std::getenv(DataHomeVariable))
        {
            // The folder belongs to this optional, which lives to the end of the test, so it is
            // there for both runs and goes away after the second.
            data.emplace();
            ASSERT_EQ(setenv(DataHomeVariable, data->Path().c_str(), 1), 0);
            // Done once, before the first run. Writing the settings again between the runs would
            // replace the volume the second run has to find.
            WriteSettings(data->Path(), 32);
        }
        // The order matters: the second function checks what the first has saved. Each plays in a
        // process of its own, so nothing but the files in the shared folder can carry the values
        // across.
        ExpectPlayEndsCleanly(&WalkThroughTheMenus);
        ExpectPlayEndsCleanly(&FindWhatWasSet);
        // Only the process that set the variable clears it, so a repeat of the test in the same
        // process starts with a new folder.
        if (data)
            unsetenv(DataHomeVariable);
    }
} // namespace SettingsEndToEndTests
