#include "game/dialogs/world/GameMenuDialog.h"

#include "engine/media/ContentCache.h"
#include "entity/EntityContainer.h"
#include "game/common/EnumHelpers.h"
#include "game/components/player/PlayerComponent.h"
#include "game/dialogs/ControlsHelpDialog.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/content/RateDialog.h"
#include "game/screens/Screen.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/content/CommunityUser.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/worlds/WorldSettings.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace Game
{
    namespace
    {
        // The mode's name as the world list and the world's settings show it.
        std::string ModeText(GameMode mode)
        {
            return TextTable::Get("GameMode." + EnumHelpers::GetName(mode));
        }

        // The users of the loaded world other than the current community user; none without one.
        std::vector<WorldUserEntry> OtherWorldUsers(const PlayerComponent& player)
        {
            std::vector<WorldUserEntry> others;
            std::shared_ptr<CommunityUser> current = CommunityUser::Current();
            auto* worldInfo =
                player.Container() ? player.Container()->FindSubsystem<WorldInfoSubsystem>(false) : nullptr;
            if (!current || !worldInfo)
                return others;
            for (const WorldUserEntry& user : worldInfo->Users())
                if (user.Id != current->Id)
                    others.push_back(user);
            return others;
        }
    } // namespace

    GameMenuDialog::GameMenuDialog(PlayerComponent& owner) : player(&owner)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        reportLabel = FindChild<LabelWidget>(Children(), "ReportLabel");
        resumeButton = FindChild<ButtonWidget>(Children(), "ResumeButton");
        quitButton = FindChild<ButtonWidget>(Children(), "QuitButton");
        moreButton = FindChild<ButtonWidget>(Children(), "MoreButton");
        std::string report;
        if (auto* worldInfo = owner.Container()->FindSubsystem<WorldInfoSubsystem>(false))
            report += worldInfo->WorldSettings->Name + "  -  " + ModeText(worldInfo->WorldSettings->GameMode);
        if (owner.PlayerData() != nullptr)
            report += "\n" + owner.PlayerData()->Name();
        reportLabel->Text(report);
    }

    void GameMenuDialog::Update()
    {
        if (moreButton->IsClicked())
        {
            struct Entry
            {
                std::string Text;
                std::function<void()> Action;
            };
            auto entries = std::make_shared<std::vector<Entry>>();
            ContainerWidget* parent = ParentWidget();
            if (std::vector<WorldUserEntry> others = OtherWorldUsers(*player); !others.empty())
                entries->push_back(
                    {TextTable::Get("GameMenu.RateUser"), [parent, others]
                     {
                         std::vector<ListItem> users;
                         for (const WorldUserEntry& user : others)
                             users.emplace_back(user);
                         DialogManager::ShowDialog(
                             parent, ListSelectionDialog::WithText(
                                         TextTable::Get("GameMenu.RateUserTitle"), users, 60.0f,
                                         [](const ListItem& item) { return item.As<WorldUserEntry>()->DisplayName; },
                                         [parent](const ListItem& item)
                                         {
                                             const auto* user = item.As<WorldUserEntry>();
                                             std::shared_ptr<CommunityUser> current = CommunityUser::Current();
                                             if (user && current)
                                                 DialogManager::ShowDialog(
                                                     parent, std::make_shared<RateDialog>(user->Id, user->DisplayName,
                                                                                          current->Id));
                                         }));
                     }});
            if (ScreenManager::FindScreen<Screen>(ScreenManager::PlayerListScreenName) != nullptr)
                entries->push_back({TextTable::Get("GameMenu.Players"), [world = player->Container()]
                                    {
                                        ScreenManager::SwitchScreen(
                                            ScreenManager::PlayerListScreenName,
                                            {world->FindSubsystem<PlayerRegistrySubsystem>(true)});
                                    }});
            if (ScreenManager::FindScreen<Screen>(ScreenManager::SettingsMenuScreenName) != nullptr)
                entries->push_back({TextTable::Get("GameMenu.Settings"),
                                    [] { ScreenManager::SwitchScreen(ScreenManager::SettingsMenuScreenName); }});
            if (ScreenManager::FindScreen<Screen>(ScreenManager::HelpScreenName) != nullptr)
                entries->push_back({TextTable::Get("GameMenu.Help"),
                                    [] { ScreenManager::SwitchScreen(ScreenManager::HelpScreenName); }});
            auto devices = static_cast<std::int32_t>(Input().Devices());
            if ((devices & 0x21) != 0)
                entries->push_back({TextTable::Get("GameMenu.KeyboardControls"), [parent]
                                    { DialogManager::ShowDialog(parent, std::make_shared<KeyboardHelpDialog>()); }});
            if ((devices & 0x7800) != 0)
                entries->push_back({TextTable::Get("GameMenu.GamepadControls"), [parent]
                                    { DialogManager::ShowDialog(parent, std::make_shared<GamepadHelpDialog>()); }});
            std::vector<ListItem> items;
            for (size_t i = 0; i < entries->size(); ++i)
                items.emplace_back(static_cast<int>(i));
            DialogManager::ShowDialog(parent, ListSelectionDialog::WithText(
                                                  TextTable::Get("GameMenu.More"), items, 60.0f,
                                                  [entries](const ListItem& item)
                                                  { return (*entries)[static_cast<size_t>(*item.As<int>())].Text; },
                                                  [entries](const ListItem& item)
                                                  {
                                                      if (const int* index = item.As<int>())
                                                          (*entries)[static_cast<size_t>(*index)].Action();
                                                  }));
        }
        WidgetInputState& input = Input();
        if (input.Back() || input.Cancel() || resumeButton->IsClicked())
            DialogManager::HideDialog(this);
        if (quitButton->IsClicked())
        {
            DialogManager::HideDialog(this);
            // Leaving the game screen saves the world and waits for the save.
            ScreenManager::SwitchScreen(ScreenManager::TitleScreenName);
        }
    }
} // namespace Game
