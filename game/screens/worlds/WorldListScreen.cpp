/*
 * Shows the stored worlds and leads on to playing, creating or editing one. Enter starts a
 * refresh: a background task copies and sorts the world records, then dispatches a callback to the
 * main thread, where Fill rebuilds the list and settles the selection. Worlds are matched between
 * refreshes by directory name, because each refresh makes new WorldInfo objects. A generation
 * number lets only the latest refresh fill the list. Update polls the buttons and works from the
 * list's current selection.
 */
#include "game/screens/worlds/WorldListScreen.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/Log.h"
#include "engine/platform/TextFormat.h"
#include "game/common/DataSizeFormat.h"
#include "game/common/EnumHelpers.h"
#include "game/common/LocalTimeFormat.h"
#include "game/dialogs/BusyDialog.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/MessageDialog.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"

#include <algorithm>
#include <ctime>
#include <pugixml.hpp>

namespace Game
{
    namespace
    {
        // The smallest time point stands for a world that was never saved and gets a text of its
        // own instead of a date.
        std::string LocalTimeText(std::chrono::system_clock::time_point time)
        {
            if (time == std::chrono::system_clock::time_point::min())
                return TextTable::Get("WorldList.NeverSaved");
            return FormatLocalTime(time);
        }
    } // namespace

    WorldListScreen::WorldListScreen()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        worldsList = FindChild<ListPanelWidget>(Children(), "WorldsList");
        // The factory is in place before any item is added, so the rows of the first fill are
        // already built by CreateItemWidget.
        worldsList->AppendItemWidgetFactory([this](const ListItem& item) { return CreateItemWidget(item); });
        worldsList->ScrollPosition(0.0f);
        worldsList->ScrollSpeed(0.0f);
        worldsList->ItemClicked.Add([this](const ListItem& item) { OnItemClicked(item); });
    }

    WorldListScreen::~WorldListScreen()
    {
        // A future that was never given a task is not valid, and waiting on it is undefined, so a
        // screen that was never entered skips the wait.
        if (refresh.valid())
            refresh.wait();
    }

    void WorldListScreen::Enter(const ScreenParameters& /*parameters*/)
    {
        StartRefresh();
    }

    void WorldListScreen::StartRefresh()
    {
        auto busy = std::make_shared<BusyDialog>(TextTable::Get("WorldList.Busy"), std::string());
        DialogManager::ShowDialog(nullptr, busy);
        // The selection is noted here, on the calling thread, since the task must not touch the
        // list. Only the directory name is kept: the selected object itself will not be among the
        // new ones.
        ListItem selected = worldsList->SelectedItem();
        std::string selectedDirectory;
        if (const auto* world = selected.As<std::shared_ptr<WorldInfo>>())
            selectedDirectory = (*world)->DirectoryName;
        bool hadSelection = !selected.IsNull();
        // An earlier task is waited for, so two refreshes from this screen do not read the store
        // at the same time. The caller blocks meanwhile.
        if (refresh.valid())
            refresh.wait();
        // Each refresh takes the next number. If visit 1 gets 1 and visit 2 gets 2 before the
        // first callback has run, that callback compares 1 with 2 and leaves the list to the
        // second.
        std::uint64_t generation = ++refreshGeneration;
        refreshing = true;
        // The task touches no widget: it reads the worlds and hands them to the main thread.
        refresh = std::async(std::launch::async,
                             [this, busy, hadSelection, selectedDirectory, generation]
                             {
                                 std::vector<std::shared_ptr<WorldInfo>> worlds;
                                 // A failure is logged and not passed on: the task still has to
                                 // reach the dispatch below, which closes the busy dialog and ends
                                 // the refresh. Worlds copied before the failure are still listed.
                                 try
                                 {
                                     WorldStore::RefreshWorldList();
                                     for (const auto& info : WorldStore::WorldInfos())
                                         worlds.push_back(std::make_shared<WorldInfo>(*info));
                                 }
                                 catch (const std::exception& e)
                                 {
                                     Engine::Log::Error(std::string("Reading the worlds failed: ") + e.what());
                                 }
                                 // Later save times come first, so never-saved worlds, with the
                                 // smallest time point, end up last. Worlds with equal times keep
                                 // the order the store gave them.
                                 std::stable_sort(worlds.begin(), worlds.end(),
                                                  [](const auto& a, const auto& b)
                                                  { return a->LastSaveTime > b->LastSaveTime; });
                                 Engine::Dispatcher::Dispatch(
                                     [this, busy, hadSelection, selectedDirectory, worlds, generation]
                                     {
                                         // Done before the generation is compared, so that an
                                         // outdated refresh still takes down its own busy dialog.
                                         DialogManager::HideDialog(busy.get());
                                         // A later visit started another refresh, which fills the list.
                                         if (generation != refreshGeneration)
                                             return;
                                         Fill(worlds, hadSelection, selectedDirectory);
                                     },
                                     false);
                             });
    }

    // Expects the worlds sorted newest first; the search for an arrived world relies on that
    // order. Runs on the main thread, as it changes the list widget.
    void WorldListScreen::Fill(const std::vector<std::shared_ptr<WorldInfo>>& worlds, bool hadSelection,
                               const std::string& selectedDirectory)
    {
        worldsList->ClearItems();
        totalSize = 0;
        for (const auto& world : worlds)
        {
            worldsList->AddItem(world);
            totalSize += world->Size;
        }
        // The newest of the worlds that came in since the last fill, if any.
        std::shared_ptr<WorldInfo> arrived;
        // Before the first fill there is nothing to compare with, and without this check all
        // worlds would count as arrived. Later, if A and B were listed and the worlds are now C,
        // A, B, the search stops at C.
        if (listedDirectories)
            for (const auto& world : worlds)
                if (std::find(listedDirectories->begin(), listedDirectories->end(), world->DirectoryName) ==
                    listedDirectories->end())
                {
                    arrived = world;
                    break;
                }
        // An arrived world is selected only if something was selected before; otherwise the list
        // stays without a selection. If the world selected earlier no longer exists and none
        // arrived, the loop below finds no match and selects nothing.
        if (hadSelection && arrived)
            worldsList->SelectedItem(arrived);
        else if (hadSelection)
            for (const auto& world : worlds)
                if (world->DirectoryName == selectedDirectory)
                {
                    worldsList->SelectedItem(world);
                    break;
                }
        // Replaced only after the comparison above, which needs the previous names. The names are
        // not accumulated: a directory that is missing from one fill and back in the next counts
        // as arrived.
        listedDirectories.emplace();
        for (const auto& world : worlds)
            listedDirectories->push_back(world->DirectoryName);
        // Cleared last, so IsRefreshing stays true until the list, the total and the selection are
        // all in place. An outdated callback never gets here and leaves it set for the newer
        // refresh.
        refreshing = false;
    }

    // Builds a row from the item layout and fills its two labels. Throws if the item does not hold
    // a world or the layout's root is not a container, as neither could be shown.
    std::shared_ptr<WidgetBase> WorldListScreen::CreateItemWidget(const ListItem& item)
    {
        const auto* world = item.As<std::shared_ptr<WorldInfo>>();
        if (!world || !*world)
            throw Engine::InvalidCastException("A world list item is not a world.");
        std::shared_ptr<WidgetBase> widget = LoadWidget(this, Engine::ContentCache::GetXml(ItemLayoutName), nullptr);
        auto* container = widget->AsContainer();
        if (!container)
            throw Engine::InvalidCastException("The world list's item layout is not a container.");
        auto* nameLabel = FindChild<LabelWidget>(container->Children(), "Name");
        auto* detailsLabel = FindChild<LabelWidget>(container->Children(), "Details");
        const WorldInfo& info = **world;
        widget->Tag(item);
        nameLabel->Text(info.WorldSettings.Name);
        // The number is appended only from two players up; a world with one player or none gets
        // the single-player text.
        std::string players = info.PlayerInfos.size() > 1
                                  ? TextTable::Get("WorldList.Players") + std::to_string(info.PlayerInfos.size())
                                  : TextTable::Get("WorldList.SinglePlayer");
        std::string details = Engine::TextFormat::Format(
            TextTable::Get("WorldList.Details"), FormatDataSize(info.Size, 3), LocalTimeText(info.LastSaveTime),
            players, TextTable::Get("GameMode." + EnumHelpers::GetName(info.WorldSettings.GameMode)),
            TextTable::Get("EnvironmentBehaviour." + EnumHelpers::GetName(info.WorldSettings.ModeSetting1)));
        // The version is mentioned only when it differs from the current format. A world without a
        // version gets a text of its own, since prefix and suffix would otherwise enclose nothing.
        if (info.FormatVersion != WorldVersionManager::CurrentWorldFormatVersion())
        {
            details += TextTable::Get("WorldList.VersionSeparator");
            if (info.FormatVersion.empty())
                details += TextTable::Get("WorldList.NoVersion");
            else
                details += TextTable::Get("WorldList.VersionPrefix") + info.FormatVersion +
                           TextTable::Get("WorldList.VersionSuffix");
        }
        detailsLabel->Text(details);
        return widget;
    }

    // Plays the item only if it is already the selected one when the event arrives. The first tap
    // on a world can therefore only select it as long as the list raises ItemClicked before it
    // moves the selection.
    void WorldListScreen::OnItemClicked(const ListItem& item)
    {
        if (!item.IsNull() && item == worldsList->SelectedItem())
            if (const auto* world = item.As<std::shared_ptr<WorldInfo>>())
                Play(*world);
    }

    // The loading screen shares this WorldInfo with the list and may update it after an upgrade.
    // The empty string means that no backup is restored. With the selection cleared, the next
    // visit's refresh has none to bring back.
    void WorldListScreen::Play(const std::shared_ptr<WorldInfo>& world)
    {
        ScreenManager::SwitchScreen(ScreenManager::WorldLoadingScreenName, {world, std::string()});
        worldsList->SelectedItem(nullptr);
    }

    void WorldListScreen::Update()
    {
        auto* totals = FindChild<LabelWidget>(Children(), "TotalsLabel");
        int count = worldsList->Items().Count();
        if (count == 0)
            totals->Text(TextTable::Get("WorldList.NoWorlds"));
        else
            totals->Text(Engine::TextFormat::Format(TextTable::Get("WorldList.Totals"), count,
                                                    TextTable::Get(count == 1 ? "WorldList.World" : "WorldList.Worlds"),
                                                    FormatDataSize(totalSize, 2)));
        auto* playButton = FindChild<ButtonWidget>(Children(), "PlayButton");
        auto* propertiesButton = FindChild<ButtonWidget>(Children(), "PropertiesButton");
        auto* newWorldButton = FindChild<ButtonWidget>(Children(), "NewWorldButton");
        // Read once, so the button states and the clicks below work from the same item even after
        // Play has cleared the list's selection.
        ListItem selected = worldsList->SelectedItem();
        playButton->IsEnabled(!selected.IsNull());
        propertiesButton->IsEnabled(!selected.IsNull());
        if (playButton->IsClicked() && !selected.IsNull())
            if (const auto* world = selected.As<std::shared_ptr<WorldInfo>>())
                Play(*world);
        if (newWorldButton->IsClicked())
        {
            // The limit is checked against the store and not the list's rows. With MaxWorldCount
            // worlds stored, the click brings up the message and the player stays here.
            if (static_cast<int>(WorldStore::WorldInfos().size()) < WorldStore::MaxWorldCount)
            {
                ScreenManager::SwitchScreen(ScreenManager::WorldCreationScreenName);
                worldsList->SelectedItem(nullptr);
            }
            else
                DialogManager::ShowDialog(nullptr, std::make_shared<MessageDialog>(
                                                       TextTable::Get("WorldList.LimitTitle"),
                                                       Engine::TextFormat::Format(TextTable::Get("WorldList.LimitText"),
                                                                                  WorldStore::MaxWorldCount),
                                                       TextTable::Get("Common.Ok"), std::string(), nullptr));
        }
        // Unlike the other ways out of this screen, this one keeps the selection, so that Fill can
        // find the same world by its directory name on return.
        if (propertiesButton->IsClicked() && !selected.IsNull())
        {
            const auto* world = selected.As<std::shared_ptr<WorldInfo>>();
            if (!world || !*world)
                throw Engine::InvalidCastException("The selected item is not a world.");
            // The properties edit a record of their own: the list reads the store again when it is
            // entered, so an edit that was not saved is gone.
            ScreenManager::SwitchScreen(
                ScreenManager::WorldPropertiesScreenName,
                {(*world)->DirectoryName, std::make_shared<WorldSettings>((*world)->WorldSettings)});
        }
        WidgetInputState& input = Input();
        if (input.Back() || input.Cancel() || FindChild<ButtonWidget>(Children(), "TopBar.Back")->IsClicked())
        {
            // Leaving for the title also drops the selection, so the next visit starts with none,
            // even if a world has arrived by then.
            ScreenManager::SwitchScreen(ScreenManager::TitleScreenName);
            worldsList->SelectedItem(nullptr);
        }
    }
} // namespace Game
