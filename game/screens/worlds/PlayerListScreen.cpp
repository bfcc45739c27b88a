/*
 * Shows the registered players of a world and lets the user add one or choose the split-screen
 * layout. Enter subscribes to the registry's added and removed events and builds the rows, each
 * event rebuilds them, and Leave unsubscribes and clears everything. Update acts only between
 * those two calls, while the registry pointer is set. The number of players decides which layouts
 * are offered and which setting holds the choice, so LayoutChoices, LayoutInUse and OnLayoutChosen
 * must agree on each count.
 */
#include "game/screens/worlds/PlayerListScreen.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/TextFormat.h"
#include "entity/EntityContainer.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/screens/worlds/PlayerEditScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/settings/SettingsScreen.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/shell/TextureAtlas.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/panels/ReversibleStackPanelWidget.h"
#include "game/ui/views/PlayerItemWidget.h"
#include "game/worlds/WorldSettings.h"

#include <pugixml.hpp>

#include <iterator>

namespace Game
{
    namespace
    {
        // The title is fixed to the one for adding a player, so this suits only the refusals of
        // the add button.
        void ShowMessage(const std::string& text)
        {
            DialogManager::ShowDialog(nullptr, std::make_shared<MessageDialog>(TextTable::Get("PlayerList.AddTitle"),
                                                                               text, TextTable::Get("Common.Ok"),
                                                                               std::string(), nullptr));
        }

        // The names of the layouts' texts, by layout value.
        constexpr const char* LayoutNames[] = {"Single",        "TwoSideBySide", "TwoStacked",        "TwoFacing",
                                               "ThreeLeftHalf", "ThreeTopHalf",  "ThreeBottomCentre", "ThreeFacing",
                                               "FourQuadrants", "FourFacing"};

        // A layout's picture beside its name over its description; the layout in use says so after its
        // name.
        std::shared_ptr<WidgetBase> CreateLayoutItem(std::int32_t layout, bool inUse)
        {
            // The value is used as an index into LayoutNames, so it must be 0 to 9, and the order
            // of that table must follow the layout values.
            if (layout < 0 || layout >= static_cast<std::int32_t>(std::size(LayoutNames)))
                throw Engine::ArgumentOutOfRangeException("There is no screen layout of that value.");
            // One name forms three keys. Layout 4 gives "ThreeLeftHalf", which picks the picture
            // behind the prefix, the title "ScreenLayout.ThreeLeftHalf" and the same key with
            // ".Description". A renamed entry needs all three renamed with it.
            std::string name = LayoutNames[layout];
            auto item = std::make_shared<ReversibleStackPanelWidget>();
            // Direction 0 sets the picture and the texts side by side; direction 1 below stacks
            // the title over the description.
            item->Direction(0);
            item->VerticalAlignment(WidgetAlignment::Center);
            auto picture = std::make_shared<ImageWidget>();
            picture->Size(Engine::Vector2(98.0f, 56.0f));
            picture->Subtexture(TextureAtlas::GetSubtexture(PlayerListScreen::LayoutPicturePrefix + name));
            picture->FillColor(Engine::Color::White);
            // An alpha of 0 leaves the picture without a visible outline.
            picture->OutlineColor(Engine::Color(0, 0, 0, 0));
            picture->Margin(Engine::Vector2(10.0f, 0.0f));
            auto texts = std::make_shared<ReversibleStackPanelWidget>();
            texts->Direction(1);
            texts->VerticalAlignment(WidgetAlignment::Center);
            texts->Margin(Engine::Vector2(10.0f, 0.0f));
            auto title = std::make_shared<LabelWidget>();
            const std::string& text = TextTable::Get("ScreenLayout." + name);
            title->Text(inUse ? Engine::TextFormat::Format(TextTable::Get("ScreenLayout.InUse"), text) : text);
            auto description = std::make_shared<LabelWidget>();
            description->Text(TextTable::Get("ScreenLayout." + name + ".Description"));
            description->FontScale(0.75f);
            description->Color(Engine::Color(200, 204, 212));
            texts->Children().Add(title);
            texts->Children().Add(description);
            item->Children().Add(picture);
            item->Children().Add(texts);
            return item;
        }
    } // namespace

    PlayerListScreen::PlayerListScreen()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        playersPanel = FindChild<ContainerWidget>(Children(), "PlayersPanel");
        addPlayerButton = FindChild<ButtonWidget>(Children(), "AddPlayerButton");
        screenLayoutButton = FindChild<ButtonWidget>(Children(), "ScreenLayoutButton");
        FindChild<ButtonWidget>(Children(), SettingsScreen::BackButtonName);
    }

    void PlayerListScreen::Enter(const ScreenParameters& parameters)
    {
        auto* registry = Parameter<PlayerRegistrySubsystem*>(parameters, 0);
        if (!registry)
            throw Engine::ArgumentNullException("The player list needs the world's players.");
        playerRegistry = registry;
        // The tokens are kept because Leave needs them to unsubscribe. A second Enter without a
        // Leave between would overwrite them and leave the first pair of handlers attached.
        addedToken = registry->PlayerAdded().Add([this](PlayerData&) { RebuildPlayers(); });
        removedToken = registry->PlayerRemoved().Add([this](PlayerData&) { RebuildPlayers(); });
        // The events report only later changes, so the players already registered are listed here.
        RebuildPlayers();
        focus.Reset();
    }

    // Handlers are removed while the registry pointer is still set, since they capture this screen
    // and the registry would go on calling them. The check for null lets Leave run without an
    // earlier Enter.
    void PlayerListScreen::Leave()
    {
        if (playerRegistry)
        {
            playerRegistry->PlayerAdded().Remove(addedToken);
            playerRegistry->PlayerRemoved().Remove(removedToken);
        }
        playerRegistry = nullptr;
        skinCache.Clear();
        // The rows were given a pointer to this screen's skin cache and show players of the world
        // being left, so none are kept.
        playersPanel->Children().Clear();
        focus.Reset();
    }

    // Clears the panel and fills it again in the registry's order, so a change never leaves a
    // doubled or stale row. Without a registry the panel just ends up empty.
    void PlayerListScreen::RebuildPlayers()
    {
        playersPanel->Children().Clear();
        if (!playerRegistry)
            return;
        for (const std::shared_ptr<PlayerData>& player : playerRegistry->Players())
            playersPanel->Children().Add(std::make_shared<PlayerItemWidget>(player, &skinCache));
    }

    // Each player count has its own run of layout values with no overlap: 0 for one player, 1 to 3
    // for two, 4 to 7 for three, 8 and 9 for four. Any other count yields an empty list, and
    // Update then opens no dialog.
    std::vector<std::int32_t> PlayerListScreen::LayoutChoices(int playerCount)
    {
        switch (playerCount)
        {
        case 1:
            return {0};
        case 2:
            return {1, 2, 3};
        case 3:
            return {4, 5, 6, 7};
        case 4:
            return {8, 9};
        default:
            return {};
        }
    }

    // Each count has a separate setting, so the choice for two players is still there after a
    // third has joined and left.
    std::int32_t PlayerListScreen::LayoutInUse(int playerCount)
    {
        switch (playerCount)
        {
        case 1:
            return SettingsManager::LayoutOptionA();
        case 2:
            return SettingsManager::LayoutOptionB();
        case 3:
            return SettingsManager::LayoutOptionC();
        case 4:
            return SettingsManager::LayoutOptionD();
        default:
            // No layout has the value -1, so nothing would be marked as in use.
            return -1;
        }
    }

    void PlayerListScreen::OnLayoutChosen(std::int32_t layout)
    {
        if (!playerRegistry)
            return;
        // The count is read again when the choice is made, not carried over from the opening of
        // the dialog. It decides which setting is written; the layout value itself is not checked
        // against it.
        switch (playerRegistry->Players().size())
        {
        case 1:
            SettingsManager::LayoutOptionA(layout);
            break;
        case 2:
            SettingsManager::LayoutOptionB(layout);
            break;
        case 3:
            SettingsManager::LayoutOptionC(layout);
            break;
        case 4:
            SettingsManager::LayoutOptionD(layout);
            break;
        default:
            break;
        }
    }

    void PlayerListScreen::Update()
    {
        if (!playerRegistry)
            return;
        focus.Update(*this, Input());
        auto count = static_cast<int>(playerRegistry->Players().size());
        if (addPlayerButton->IsClicked())
        {
            auto* info = playerRegistry->Container()->FindSubsystem<WorldInfoSubsystem>(true);
            GameMode mode = info->WorldSettings->GameMode;
            // The game mode is tested before the limit, so a full world in one of these two modes
            // still gives the mode's refusal.
            if (mode == GameMode::Harsh)
                ShowMessage(TextTable::Get("PlayerList.HarshRefusal"));
            else if (mode == GameMode::Checkpoint)
                ShowMessage(TextTable::Get("PlayerList.CheckpointRefusal"));
            else if (count < MaxPlayers)
                ScreenManager::SwitchScreen(ScreenManager::PlayerEditScreenName,
                                            {PlayerEditMode::AddPlayer, playerRegistry->Container()});
            else
                ShowMessage(Engine::TextFormat::Format(TextTable::Get("PlayerList.Limit"), MaxPlayers));
        }
        if (screenLayoutButton->IsClicked())
        {
            std::vector<std::int32_t> choices = LayoutChoices(count);
            if (!choices.empty())
            {
                // Copied into the row callback by value, so the mark stays on the layout that was
                // in use when the dialog opened. With two players and layout 2 in use, the rows
                // are 1, 2 and 3, and only 2 carries the mark.
                std::int32_t current = LayoutInUse(count);
                std::vector<ListItem> items(choices.begin(), choices.end());
                DialogManager::ShowDialog(
                    nullptr, std::make_shared<ListSelectionDialog>(
                                 TextTable::Get("PlayerList.LayoutTitle"), items, 80.0f,
                                 [current](const ListItem& item) -> std::shared_ptr<WidgetBase>
                                 {
                                     const std::int32_t* layout = item.As<std::int32_t>();
                                     if (!layout)
                                         throw Engine::InvalidCastException("A layout item is not a screen layout.");
                                     return CreateLayoutItem(*layout, *layout == current);
                                 },
                                 [this](const ListItem& item)
                                 {
                                     const std::int32_t* layout = item.As<std::int32_t>();
                                     if (!layout)
                                         throw Engine::InvalidCastException("A layout item is not a screen layout.");
                                     OnLayoutChosen(*layout);
                                 }));
            }
        }
        WidgetInputState& input = Input();
        // Returns to the game screen by name, not to the previous screen, which may be the player
        // edit screen that led back here.
        if (input.Back() || input.Cancel() ||
            FindChild<ButtonWidget>(Children(), SettingsScreen::BackButtonName)->IsClicked())
            ScreenManager::SwitchScreen(ScreenManager::GameScreenName);
    }
} // namespace Game
