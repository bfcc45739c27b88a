/*
 * Edits one shared WorldSettings record for a world about to be made and, on create, turns it into
 * a stored world and hands that to the loading screen. Enter decides whether the record is new or
 * carried over from the world options; the text boxes write into it through their change events,
 * and the buttons are polled in Update. After handling the mode and starting conditions buttons,
 * Update writes the record back to the widgets, so the record, not the widgets, is the state to
 * change.
 */
#include "game/screens/worlds/WorldCreationScreen.h"

#include "engine/media/ContentCache.h"
#include "game/common/EnumHelpers.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/GameModeDialog.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/worlds/WorldOptionsScreen.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"

#include <pugixml.hpp>

namespace Game
{
    WorldCreationScreen::WorldCreationScreen()
    {
        // The layout has to be loaded first: the lookups below find the widgets by name among the
        // children it creates.
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        nameBox = FindChild<TextBoxWidget>(Children(), "Name");
        seedBox = FindChild<TextBoxWidget>(Children(), "Seed");
        gameModeButton = FindChild<ButtonWidget>(Children(), "GameMode");
        creationChoiceButton = FindChild<ButtonWidget>(Children(), "CreationChoice");
        worldOptionsButton = FindChild<ButtonWidget>(Children(), "WorldOptions");
        seedHintLabel = FindChild<LabelWidget>(Children(), "SeedHint");
        descriptionLabel = FindChild<LabelWidget>(Children(), "Description");
        invalidNameLabel = FindChild<LabelWidget>(Children(), "InvalidName");
        createButton = FindChild<ButtonWidget>(Children(), "Create");
        // The handlers can run before the first Enter, when there is no record yet, hence the null
        // checks.
        nameBox->TextChanged.Add(
            [this](TextBoxWidget& box)
            {
                if (settings)
                    settings->Name = box.Text();
            });
        seedBox->TextChanged.Add(
            [this](TextBoxWidget& box)
            {
                if (settings)
                    settings->Seed = box.Text();
            });
    }

    void WorldCreationScreen::Enter(const ScreenParameters& /*parameters*/)
    {
        // Back from the world options the record goes on with what was set there.
        if (settings && dynamic_cast<WorldOptionsScreen*>(ScreenManager::PreviousScreen()))
            return;
        // The record is filled in under a local name and becomes the screen's only at the end, so
        // an exception on the way leaves the earlier one in place.
        auto fresh = std::make_shared<WorldSettings>();
        const std::vector<std::string>& names = WorldStore::DefaultWorldNames();
        // With five names the bounds passed are 0 and 4. An empty list would give an upper bound
        // of -1, so the name is then left as the record was constructed.
        if (!names.empty())
            fresh->Name = names[static_cast<size_t>(random.Int(0, static_cast<int32_t>(names.size()) - 1))];
        fresh->CreationFormatVersion = WorldVersionManager::CurrentWorldFormatVersion();
        settings = std::move(fresh);
    }

    void WorldCreationScreen::Update()
    {
        if (!settings)
            return;
        if (gameModeButton->IsClicked())
        {
            // The dialog's callback holds the record weakly: if the record has been replaced and
            // released by the time a mode is chosen, the choice is dropped instead of reaching a
            // dead object.
            std::weak_ptr<WorldSettings> edited = settings;
            DialogManager::ShowDialog(
                nullptr, std::make_shared<GameModeDialog>(TextTable::Get("WorldCreation.GameModeTitle"), false,
                                                          [edited](GameMode mode)
                                                          {
                                                              if (auto s = edited.lock())
                                                                  s->GameMode = mode;
                                                          }));
        }
        if (creationChoiceButton->IsClicked())
        {
            auto values = EnumHelpers::GetValues<StartingConditions>();
            // Steps to the next value and wraps round: with three values, index 2 gives (2 + 1) %
            // 3 = 0. A setting that is not among the values leaves the index at -1, which leads to
            // the first one.
            int index = -1;
            for (int i = 0; i < values.Count(); ++i)
                if (values[i] == static_cast<int32_t>(settings->CreationModeSetting))
                    index = i;
            settings->CreationModeSetting = static_cast<StartingConditions>(values[(index + 1) % values.Count()]);
        }
        bool valid = WorldStore::IsWorldNameValid(settings->Name);
        nameBox->Text(settings->Name);
        seedBox->Text(settings->Seed);
        std::string modeName = EnumHelpers::GetName(settings->GameMode);
        gameModeButton->Text(TextTable::Get("GameMode." + modeName));
        creationChoiceButton->Text(
            TextTable::Get("StartingConditions." + EnumHelpers::GetName(settings->CreationModeSetting)));
        createButton->IsVisible(valid);
        invalidNameLabel->IsVisible(!valid);
        // The hint gives way as soon as the box has the focus, even before anything is typed.
        seedHintLabel->IsVisible(settings->Seed.empty() && !seedBox->HasFocus());
        descriptionLabel->Text(TextTable::Get("GameMode." + modeName + ".Description"));
        // The options screen gets the shared record itself, not a copy, and Enter keeps that
        // record when the player comes back from there.
        if (worldOptionsButton->IsClicked())
            ScreenManager::SwitchScreen(ScreenManager::WorldOptionsScreenName, {settings, false});
        // The name is checked once more at the click, so hiding the button is not the only thing
        // that keeps an invalid name from the store.
        if (createButton->IsClicked() && WorldStore::IsWorldNameValid(nameBox->Text()))
        {
            // This has to come before CreateWorld, which is given the record as it stands after
            // the reset.
            if (settings->GameMode != GameMode::Creative)
                settings->ResetOptions(nullptr);
            std::shared_ptr<WorldInfo> world = WorldStore::CreateWorld(*settings);
            // The empty string is the backup name: the loading screen then skips its restore
            // state.
            ScreenManager::SwitchScreen(ScreenManager::WorldLoadingScreenName, {world, std::string()});
        }
        WidgetInputState& input = Input();
        if (input.Back() || input.Cancel() || FindChild<ButtonWidget>(Children(), "TopBar.Back")->IsClicked())
            ScreenManager::SwitchScreen(ScreenManager::WorldListScreenName);
    }
} // namespace Game
