/*
 * Drives the screen that edits one stored world. The edits go straight into the settings record
 * handed to Enter, which also keeps a value tree and a second record of how the world stood on
 * entry. On each Update the record is saved into another tree and compared with the entry tree;
 * that comparison and the name check decide which buttons work and whether leaving asks a
 * question. The widgets are then filled from the record, so the record and not the widgets holds
 * the truth. Enter must have supplied a record before Update does anything.
 */
#include "game/screens/worlds/WorldPropertiesScreen.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/TextFormat.h"
#include "entity/ValueTree.h"
#include "game/common/EnumHelpers.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/GameModeDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/settings/SettingsScreen.h"
#include "game/screens/worlds/WorldOptionsScreen.h"
#include "game/shell/content/ExternalContentManager.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"

#include <pugixml.hpp>

#include <typeinfo>

namespace Game
{
    WorldPropertiesScreen::WorldPropertiesScreen()
        : currentValues(std::make_unique<Entities::ValueTree>()), entryValues(std::make_unique<Entities::ValueTree>())
    {
        // The layout has to be loaded first, since the lookups below search the children it
        // creates. The pointers kept are plain ones and do not own the widgets.
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        const WidgetList& c = Children();
        nameBox = FindChild<TextBoxWidget>(c, "NameBox");
        seedLabel = FindChild<LabelWidget>(c, "SeedLabel");
        gameModeButton = FindChild<ButtonWidget>(c, "GameModeButton");
        worldOptionsButton = FindChild<ButtonWidget>(c, "WorldOptionsButton");
        invalidNameLabel = FindChild<LabelWidget>(c, "InvalidNameLabel");
        descriptionLabel = FindChild<LabelWidget>(c, "Description");
        saveButton = FindChild<ButtonWidget>(c, "SaveButton");
        deleteButton = FindChild<ButtonWidget>(c, "DeleteButton");
        uploadButton = FindChild<ButtonWidget>(c, "UploadButton");
        FindChild<ButtonWidget>(c, SettingsScreen::BackButtonName);
        nameBox->TextChanged.Add(
            [this](TextBoxWidget& box)
            {
                // The screen is built before any world is entered, so text can change while there
                // is no record to receive it.
                if (settings)
                    settings->Name = box.Text();
            });
    }

    // Defined here because the header only forward-declares ValueTree, and destroying the
    // unique_ptr members needs the complete type.
    WorldPropertiesScreen::~WorldPropertiesScreen() = default;

    void WorldPropertiesScreen::Enter(const ScreenParameters& parameters)
    {
        // Back from the world options: the snapshot of the first entry stays.
        Screen* previous = ScreenManager::PreviousScreen();
        // The typeid comparison matches that exact class, not one derived from it. Returning here
        // also keeps the directory, the edited record and the game mode lock from the first entry.
        if (previous && typeid(*previous) == typeid(WorldOptionsScreen))
            return;
        auto name = Parameter<std::string>(parameters, 0);
        auto record = Parameter<std::shared_ptr<WorldSettings>>(parameters, 1);
        // Checked before any member changes, so a failed entry leaves the previous world's state
        // as it was.
        if (!record)
            throw Engine::ArgumentNullException("The world properties need the world's settings.");
        directory = std::move(name);
        settings = std::move(record);
        // The tree is reused between worlds; keys left from the last one would disturb the count
        // and the comparison in SameValues.
        entryValues->Clear();
        settings->Save(*entryValues, true);
        // A separate record rebuilt from the snapshot, so edits to the shared one do not reach it.
        // The delete question takes the stored name from it, and saving passes it to ResetOptions.
        entrySettings = std::make_shared<WorldSettings>();
        entrySettings->Load(*entryValues);
        // Decided once per entry: a world that arrives in Harsh keeps its mode, while a mode
        // picked during the visit does not change the lock.
        gameModeEditable = settings->GameMode != GameMode::Harsh;
        focus.Reset();
    }

    std::string WorldPropertiesScreen::SeedText() const
    {
        // A typed seed wins. Otherwise the world list is searched for this directory, and the
        // result is empty text when no entry there has a seed number.
        if (!settings->Seed.empty())
            return settings->Seed;
        // A world made with no seed text got its number at random: that number is its seed.
        for (const std::unique_ptr<WorldInfo>& info : WorldStore::WorldInfos())
            if (info->DirectoryName == directory && info->SeedNumber)
                return Engine::TextFormat::Format(TextTable::Get("WorldProperties.RandomSeed"), *info->SeedNumber);
        return std::string();
    }

    void WorldPropertiesScreen::Leave()
    {
        focus.Reset();
    }

    bool WorldPropertiesScreen::SameValues(const Entities::ValueTree& a, const Entities::ValueTree& b)
    {
        // The loop walks the keys of the first tree alone, so a key found just in the second would
        // go unnoticed without this count. For example, {A=1} against {A=1, B=2} fails here with 1
        // against 2.
        if (a.Count() != b.Count())
            return false;
        for (const Entities::ValueTree::Entry& entry : a)
        {
            const Entities::AnyValue* other = b.Find(entry.Key);
            const Entities::AnyValue& mine = entry.Value;
            if (!other || !other->HasValue())
            {
                // A missing key and a key without a value are treated alike: an entry that has no
                // value either matches, one that has a value does not.
                if (mine.HasValue())
                    return false;
                continue;
            }
            // Trees are compared by recursion and not by text; a tree against a plain value is a
            // difference.
            if (other->IsTree())
            {
                if (!mine.IsTree() || !SameValues(*mine.Tree(), *other->Tree()))
                    return false;
                continue;
            }
            // The type is compared before the text because different types can read the same: the
            // number 1 and the text "1" would both give "1".
            if (!mine.HasValue() || mine.IsTree() || mine.CppType() != other->CppType())
                return false;
            // Every setting a world keeps has a text form, which tells its values apart.
            if (mine.ToText() != other->ToText())
                return false;
        }
        return true;
    }

    void WorldPropertiesScreen::Update()
    {
        // Without a record there is nothing to show, and the code below dereferences it freely.
        if (!settings)
            return;
        focus.Update(*this, Input());
        if (gameModeButton->IsClicked() && gameModeEditable)
        {
            // The dialog's callback holds the record weakly, so an open dialog does not keep it
            // alive; if the record is gone by the time a mode is chosen, the choice is dropped.
            std::weak_ptr<WorldSettings> edited = settings;
            DialogManager::ShowDialog(
                nullptr, std::make_shared<GameModeDialog>(TextTable::Get("WorldProperties.GameModeTitle"), true,
                                                          [edited](GameMode mode)
                                                          {
                                                              if (auto s = edited.lock())
                                                                  s->GameMode = mode;
                                                          }));
        }
        // Rebuilt on each update, so an edit from the name box, the dialog or the options screen
        // is noticed without any change flag. Putting a value back to what it was makes the world
        // count as unchanged again.
        currentValues->Clear();
        settings->Save(*currentValues, true);
        bool unchanged = SameValues(*entryValues, *currentValues);
        bool valid = WorldStore::IsWorldNameValid(settings->Name);
        nameBox->Text(settings->Name);
        seedLabel->Text(SeedText());
        // The enum name is part of the text keys: Creative looks up "GameMode.Creative" here and
        // "GameMode.Creative.Description" below.
        std::string modeName = EnumHelpers::GetName(settings->GameMode);
        gameModeButton->Text(TextTable::Get("GameMode." + modeName));
        gameModeButton->IsEnabled(gameModeEditable);
        invalidNameLabel->IsVisible(!valid);
        descriptionLabel->IsVisible(valid);
        // Upload and save exclude each other. Export gets just the directory, so edits still in
        // memory would not be passed along; they have to be saved first. An invalid name disables
        // both.
        uploadButton->IsEnabled(valid && unchanged);
        saveButton->IsEnabled(valid && !unchanged);
        descriptionLabel->Text(TextTable::Get("GameMode." + modeName + ".Description"));
        if (worldOptionsButton->IsClicked())
            ScreenManager::SwitchScreen(ScreenManager::WorldOptionsScreenName, {settings, true});
        if (deleteButton->IsClicked())
        {
            // Copied so that the callback relies on neither the screen nor its current directory
            // when the answer comes.
            std::string target = directory;
            // The callback must hide a dialog that does not exist yet when the callback is made.
            // This shared box is filled in once the dialog is built, and its weak pointer avoids a
            // cycle in which dialog and callback keep each other alive.
            auto shown = std::make_shared<std::weak_ptr<MessageDialog>>();
            auto dialog = std::make_shared<MessageDialog>(
                TextTable::Get("Common.Warning"),
                // Named as it was stored: a name typed and not saved is no name of the world.
                Engine::TextFormat::Format(TextTable::Get("WorldProperties.DeleteText"), entrySettings->Name),
                TextTable::Get("Common.Yes"), TextTable::Get("Common.No"),
                [target, shown](MessageDialogButton button)
                {
                    if (button == MessageDialogButton::Button1)
                    {
                        // The world is deleted before the switch, so the list is requested after
                        // the world has been removed.
                        WorldStore::DeleteWorld(target);
                        ScreenManager::SwitchScreen(ScreenManager::WorldListScreenName);
                    }
                    if (auto d = shown->lock())
                        DialogManager::HideDialog(d.get());
                });
            // The callback hides the dialog itself, for Yes and No alike.
            dialog->AutoHide(false);
            *shown = dialog;
            DialogManager::ShowDialog(nullptr, dialog);
        }
        if (uploadButton->IsClicked() && valid && unchanged)
            ExternalContentManager::ExportItem(ExternalContentType::World, directory);
        if (saveButton->IsClicked() && valid && !unchanged)
        {
            // Runs before ChangeWorld so that whatever it alters in the record is part of what
            // gets stored. Worlds saved in Creative or Checkpoint skip it and keep their options
            // as edited.
            if (settings->GameMode != GameMode::Creative && settings->GameMode != GameMode::Checkpoint)
                settings->ResetOptions(entrySettings.get());
            WorldStore::ChangeWorld(directory, *settings);
            ScreenManager::SwitchScreen(ScreenManager::WorldListScreenName);
            // The comparison above still says changed, so a back press in the same update would
            // otherwise ask about dropping edits that were just saved.
            return;
        }
        WidgetInputState& input = Input();
        if (input.Back() || input.Cancel() ||
            FindChild<ButtonWidget>(Children(), SettingsScreen::BackButtonName)->IsClicked())
        {
            // An invalid name does not block leaving; it merely counts as a change like any other.
            // Answering No leaves the screen and its edits in place.
            if (!unchanged)
                DialogManager::ShowDialog(
                    nullptr, std::make_shared<MessageDialog>(TextTable::Get("WorldProperties.DiscardTitle"),
                                                             TextTable::Get("WorldProperties.DiscardText"),
                                                             TextTable::Get("Common.Yes"), TextTable::Get("Common.No"),
                                                             [](MessageDialogButton button)
                                                             {
                                                                 if (button == MessageDialogButton::Button1)
                                                                     ScreenManager::SwitchScreen(
                                                                         ScreenManager::WorldListScreenName);
                                                             }));
            else
                ScreenManager::SwitchScreen(ScreenManager::WorldListScreenName);
        }
    }
} // namespace Game
