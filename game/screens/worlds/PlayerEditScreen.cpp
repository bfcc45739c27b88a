/*
 * Edits one PlayerData in place: Enter takes a registered player or makes a new one, and the
 * pickers, the class button and the name box write straight into it. Update first refreshes the
 * widgets from the player, then handles clicks, and last the ways out. A new player joins the
 * registry only through the add, play or add-another buttons, so leaving by back drops it. Edits
 * to a registered player have already taken effect by then, and back does not undo them. Leave
 * clears the player, and the methods that callbacks reach check for that.
 */
#include "game/screens/worlds/PlayerEditScreen.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/GamePadInput.h"
#include "engine/platform/MultiKeyboard.h"
#include "engine/platform/TextFormat.h"
#include "entity/EntityContainer.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/settings/SettingsScreen.h"
#include "game/shell/GameSession.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/ui/views/PlayerModelWidget.h"

#include <pugixml.hpp>

namespace Game
{
    namespace
    {
        // Cuts white space at both ends and keeps it inside: " a b " has its first kept character
        // at 1 and its last at 3, so 3 characters from 1 give "a b".
        std::string Trim(const std::string& text)
        {
            const char* space = " \t\r\n";
            size_t first = text.find_first_not_of(space);
            // Text of white space only has no first character to start from; substr would throw on
            // npos, so the result is empty here.
            if (first == std::string::npos)
                return std::string();
            size_t last = text.find_last_not_of(space);
            return text.substr(first, last - first + 1);
        }

        // Every class value other than 0 gets the second text.
        std::string ClassName(int playerClass)
        {
            return TextTable::Get(playerClass == 0 ? "PlayerClass.0" : "PlayerClass.1");
        }
    } // namespace

    PlayerEditScreen::DeviceLabelWidget::DeviceLabelWidget(std::int32_t device) : device(device)
    {
        HorizontalAlignment(WidgetAlignment::Center);
        VerticalAlignment(WidgetAlignment::Center);
        Text(GetInputDeviceName(device));
    }

    // The name is built anew on each update because the not-connected suffix depends on the
    // device's present state.
    void PlayerEditScreen::DeviceLabelWidget::Update()
    {
        Text(GetInputDeviceName(device));
    }

    PlayerEditScreen::PlayerEditScreen()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        const WidgetList& c = Children();
        playerModel = FindChild<PlayerModelWidget>(c, "PlayerModel");
        playerClassButton = FindChild<ButtonWidget>(c, "PlayerClassButton");
        nameTextBox = FindChild<TextBoxWidget>(c, "NameTextBox");
        skinLabel = FindChild<LabelWidget>(c, "SkinLabel");
        skinButton = FindChild<ButtonWidget>(c, "SkinButton");
        deviceLabel = FindChild<LabelWidget>(c, "DeviceLabel");
        deviceButton = FindChild<ButtonWidget>(c, "DeviceButton");
        descriptionLabel = FindChild<LabelWidget>(c, "Description");
        addButton = FindChild<ButtonWidget>(c, "AddButton");
        addAnotherButton = FindChild<ButtonWidget>(c, "AddAnotherButton");
        deleteButton = FindChild<ButtonWidget>(c, "DeleteButton");
        playButton = FindChild<ButtonWidget>(c, "PlayButton");
        FindChild<ButtonWidget>(c, SettingsScreen::BackButtonName);
        // The model keeps using this one cache object, so Leave empties it instead of replacing
        // it. CreateSkinItem draws its textures from the same cache.
        playerModel->SkinCache(&skinCache);
        // Typed text reaches the player only here, when the box loses focus. The buttons that
        // leave the screen check the name but do not store it.
        nameTextBox->FocusLost.Add([this](TextBoxWidget&) { ApplyName(); });
    }

    // Everything is checked in local variables before mode and player are assigned, so a throw
    // leaves the screen's own state as it was. The type of the second parameter depends on the
    // mode in the first.
    void PlayerEditScreen::Enter(const ScreenParameters& parameters)
    {
        auto newMode = Parameter<PlayerEditMode>(parameters, 0);
        if (parameters.size() < 2)
            throw Engine::IndexOutOfRangeException("The screen was given too few parameters.");
        std::shared_ptr<PlayerData> edited;
        if (newMode == PlayerEditMode::EditPlayer)
            edited = Parameter<std::shared_ptr<PlayerData>>(parameters, 1);
        else
        {
            auto* container = Parameter<Entities::EntityContainer*>(parameters, 1);
            if (!container)
                throw Engine::ArgumentNullException("A new player needs the world's entities.");
            // The new player is tied to the world's entities but is not yet in the registry, so
            // the player count below does not include it.
            edited = std::make_shared<PlayerData>(*container);
        }
        if (!edited || !edited->Registry())
            throw Engine::ArgumentNullException("The player edit screen needs a player of a world.");
        mode = newMode;
        player = std::move(edited);
        auto n = static_cast<int>(player->Registry()->Players().size());
        playerClassButton->IsEnabled(mode != PlayerEditMode::EditPlayer);
        addButton->IsVisible(mode == PlayerEditMode::AddPlayer);
        // The last remaining player cannot be deleted: the button needs at least two registered.
        deleteButton->IsVisible(mode == PlayerEditMode::EditPlayer && n > 1);
        playButton->IsVisible(mode == PlayerEditMode::FirstPlayers);
        // The count leaves out the player being made. With 2 registered, this one is the third and
        // a fourth may follow; with 3 registered, this one is the fourth and the button is hidden.
        addAnotherButton->IsVisible(mode == PlayerEditMode::FirstPlayers && n < 3);
        nameCheckFailed = false;
        focus.Reset();
    }

    // A null player turns Update, ApplyName and the picker callbacks into no-ops, so a late call
    // after leaving changes nothing. The shared pointer is also released, which ends a new player
    // that was never added.
    void PlayerEditScreen::Leave()
    {
        skinCache.Clear();
        player = nullptr;
        focus.Reset();
    }

    // Matches the whole mask, not single bits, so callers must pass one device group at a time. A
    // combined mask such as 0x21 with 0x800 matches no case and gets the no-device text, as 0
    // does.
    std::string PlayerEditScreen::GetInputDeviceName(std::int32_t device)
    {
        const std::string& suffix = TextTable::Get("PlayerEdit.NotConnected");
        switch (device)
        {
        case 33:
            return TextTable::Get("PlayerEdit.Device.KeyboardMouse");
        case 66:
        case 132:
        case 264:
        case 528:
        {
            // The keyboard sets are numbered from 0, and the same number picks both the text and
            // the keyboard whose connection is tested.
            int n = device == 66 ? 0 : device == 132 ? 1 : device == 264 ? 2 : 3;
            return TextTable::Get("PlayerEdit.Device.KeyboardSet" + std::to_string(n)) +
                   (Engine::MultiKeyboard::IsKeyboardConnected(n) ? std::string() : suffix);
        }
        case 2048:
        case 4096:
        case 8192:
        case 16384:
        {
            int n = device == 2048 ? 0 : device == 4096 ? 1 : device == 8192 ? 2 : 3;
            return TextTable::Get("PlayerEdit.Device.GamePad" + std::to_string(n)) +
                   (Engine::GamePadInput::IsGamePadConnected(n) ? std::string() : suffix);
        }
        case 32768:
            // The suffix is added without a test, since these controllers are always treated as
            // absent here.
            return TextTable::Get("PlayerEdit.Device.Vr") + suffix;
        default:
            return TextTable::Get("PlayerEdit.Device.None");
        }
    }

    std::string PlayerEditScreen::GetPlayedDevicesText(const PlayerData& player)
    {
        int devices = GameViewWidget::GetInputDevices(&player);
        std::string text;
        for (std::int32_t device : InputDeviceChoices)
        {
            // A group counts only when the player has all of its bits. With devices 0x820, the
            // keyboard group 0x21 leaves just 0x20 and is skipped, while 0x800 matches in full.
            if ((devices & device) != device)
                continue;
            // The range takes in the four pad masks. For other devices padIndex falls through to
            // 3, which does no harm because it is read only when pad is true.
            bool pad = device >= 0x800 && device <= 0x4000;
            int padIndex = device == 0x800 ? 0 : device == 0x1000 ? 1 : device == 0x2000 ? 2 : 3;
            // Head-mounted controllers are never there, and a pad only counts while connected.
            if (device == 0x8000 || (pad && !Engine::GamePadInput::IsGamePadConnected(padIndex)))
                continue;
            text += (text.empty() ? "" : ", ") + GetInputDeviceName(device);
        }
        // Device 0 reaches the default case of GetInputDeviceName, which supplies the no-device
        // text.
        return text.empty() ? GetInputDeviceName(0) : text;
    }

    std::string PlayerEditScreen::TrimmedName() const
    {
        return Trim(nameTextBox->Text());
    }

    // Checks the text in the box, not the name stored in the player, and shows the message itself
    // when the text is not valid. Callers only need to stop on false.
    bool PlayerEditScreen::ValidateName()
    {
        // A failed check on focus loss has already shown its message, so a second one is held
        // back. The early false also matters because Update may by now have put the stored, valid
        // name back in the box; testing that text would let the click through.
        if (nameCheckFailed)
            return false;
        if (PlayerData::IsValidName(TrimmedName()))
            return true;
        DialogManager::ShowDialog(nullptr,
                                  std::make_shared<MessageDialog>(TextTable::Get("PlayerEdit.InvalidNameTitle"),
                                                                  TextTable::Get("PlayerEdit.InvalidNameText"),
                                                                  TextTable::Get("Common.Ok"), std::string(), nullptr));
        return false;
    }

    // Stores the trimmed name, or marks the failure so that a button clicked in the same update
    // cannot leave the screen. A rejected name never reaches the player.
    void PlayerEditScreen::ApplyName()
    {
        if (!player)
            return;
        if (ValidateName())
            player->Name(TrimmedName());
        else
            nameCheckFailed = true;
    }

    void PlayerEditScreen::OnSkinChosen(const std::string& skin)
    {
        if (!player)
            return;
        player->AppearanceName(skin);
        // A default name is set again after the new skin is in place, while a name of the player's
        // own is left alone.
        if (player->NameIsDefault())
            player->SetDefaultName();
    }

    // Replaces the player's whole device mask, then takes the chosen bits from every other
    // registered player, so no device group is shared. If another player has 0x1800 and 0x800 is
    // chosen here, that player keeps 0x1000. This happens at once, even when the edited player is
    // never added.
    void PlayerEditScreen::OnDeviceChosen(std::int32_t device)
    {
        if (!player)
            return;
        player->InputDevices(device);
        for (const std::shared_ptr<PlayerData>& other : player->Registry()->Players())
            if (other != player && (other->InputDevices() & device) != 0)
                other->InputDevices(other->InputDevices() & ~device);
    }

    std::shared_ptr<WidgetBase> PlayerEditScreen::CreateSkinItem(const std::string& skin)
    {
        std::shared_ptr<WidgetBase> widget =
            WidgetBase::LoadWidget(this, Engine::ContentCache::GetXml(SkinItemLayoutName), nullptr);
        ContainerWidget* container = widget->AsContainer();
        if (!container)
            throw Engine::InvalidCastException("The skin item layout is not a container.");
        // The texture can be null, in which case the size label stays empty and the model is given
        // the null texture.
        const std::shared_ptr<Engine::Texture>& texture = skinCache.GetTexture(skin);
        FindChild<LabelWidget>(container->Children(), "Name")->Text(SkinPackManager::GetDisplayName(skin));
        FindChild<LabelWidget>(container->Children(), "Size")
            ->Text(texture ? Engine::TextFormat::Format(TextTable::Get("PlayerEdit.SkinSize"), texture->Width(),
                                                        texture->Height())
                           : std::string());
        auto* model = FindChild<PlayerModelWidget>(container->Children(), "Model");
        // The list may ask for an item after Leave has cleared the player; class 0 stands in then.
        model->PlayerClass(player ? player->PlayerClass() : 0);
        model->Texture(texture);
        return widget;
    }

    void PlayerEditScreen::Update()
    {
        if (!player)
            return;
        focus.Update(*this, Input());
        PlayerData& p = *player;
        // The result is dropped; the call is made for the cache, which the model shares, before
        // the model is given the skin's name.
        skinCache.GetTexture(p.AppearanceName());
        playerModel->PlayerClass(p.PlayerClass());
        playerModel->CharacterSkinName(p.AppearanceName());
        playerClassButton->Text(ClassName(p.PlayerClass()));
        // While the box has focus its text is left alone, or each update would overwrite what is
        // being typed. Once focus is gone the stored name returns, which also discards a rejected
        // entry.
        if (!nameTextBox->HasFocus())
            nameTextBox->Text(p.Name());
        skinLabel->Text(SkinPackManager::GetDisplayName(p.AppearanceName()));
        // Shows one device group only: the first in the order of the choices that shares any bit
        // with the player's mask. A mask of 0x1800 therefore shows the 0x800 pad, not both.
        std::int32_t shown = 0;
        for (std::int32_t choice : InputDeviceChoices)
            if ((choice & p.InputDevices()) != 0)
            {
                shown = choice;
                break;
            }
        // A player who chose nothing is named as the player list names it: a first player plays with
        // what nobody else took.
        deviceLabel->Text(shown != 0 ? GetInputDeviceName(shown) : GetPlayedDevicesText(p));
        descriptionLabel->Text(
            TextTable::Get(p.PlayerClass() == 0 ? "PlayerClass.0.Description" : "PlayerClass.1.Description"));
        if (playerClassButton->IsClicked() && mode != PlayerEditMode::EditPlayer)
        {
            // The class changes first so that the appearance and the default name are picked for a
            // player who already has the new class.
            p.PlayerClass(p.PlayerClass() == 0 ? 1 : 0);
            p.PickAppearance();
            if (p.NameIsDefault())
                p.SetDefaultName();
        }
        if (skinButton->IsClicked())
        {
            // The pack list is refreshed on each opening, before PackNames is read, so the dialog
            // works from the current list.
            SkinPackManager::UpdatePackList();
            std::vector<ListItem> items;
            for (const std::string& skin : SkinPackManager::PackNames())
            {
                // True stands for class 0 and false for class 1; a skin with no value fits both.
                // For a class 1 player, a skin that says true gives 0 and is left out, and one
                // that says false gives 1 and is listed.
                std::optional<bool> first = SkinPackManager::IsFirstPlayerClass(skin);
                if (!first || (*first ? 0 : 1) == p.PlayerClass())
                    items.emplace_back(skin);
            }
            DialogManager::ShowDialog(nullptr,
                                      std::make_shared<ListSelectionDialog>(
                                          TextTable::Get("PlayerEdit.SkinTitle"), items, 64.0f,
                                          [this](const ListItem& item) -> std::shared_ptr<WidgetBase>
                                          {
                                              const std::string* skin = item.As<std::string>();
                                              if (!skin)
                                                  throw Engine::InvalidCastException("A skin item is not a skin name.");
                                              return CreateSkinItem(*skin);
                                          },
                                          [this](const ListItem& item)
                                          {
                                              if (const std::string* skin = item.As<std::string>())
                                                  OnSkinChosen(*skin);
                                          }));
        }
        if (deviceButton->IsClicked())
        {
            // All groups are offered whether connected or not; the label of each row tells which
            // ones are missing.
            std::vector<ListItem> items(InputDeviceChoices.begin(), InputDeviceChoices.end());
            DialogManager::ShowDialog(nullptr, std::make_shared<ListSelectionDialog>(
                                                   TextTable::Get("PlayerEdit.DeviceTitle"), items, 56.0f,
                                                   [](const ListItem& item) -> std::shared_ptr<WidgetBase>
                                                   {
                                                       const std::int32_t* device = item.As<std::int32_t>();
                                                       return std::make_shared<DeviceLabelWidget>(device ? *device : 0);
                                                   },
                                                   [this](const ListItem& item)
                                                   {
                                                       if (const std::int32_t* device = item.As<std::int32_t>())
                                                           OnDeviceChosen(*device);
                                                   }));
        }
        PlayerRegistrySubsystem* registry = p.Registry();
        // ValidateName stands last in the condition because it can open a dialog: it must run only
        // after a real click in the right mode. The play and add-another buttons below follow the
        // same order.
        if (addButton->IsClicked() && mode == PlayerEditMode::AddPlayer && ValidateName())
        {
            registry->AddPlayer(player);
            ScreenManager::SwitchScreen(ScreenManager::PlayerListScreenName, {registry});
        }
        if (deleteButton->IsClicked() && mode == PlayerEditMode::EditPlayer)
        {
            // The dialog's callback runs later, when the screen may have let go of its player, so
            // it holds its own shared pointer. The registry is held by plain pointer and must
            // still exist when the answer comes.
            std::shared_ptr<PlayerData> doomed = player;
            DialogManager::ShowDialog(
                nullptr, std::make_shared<MessageDialog>(
                             TextTable::Get("PlayerEdit.DeleteTitle"), TextTable::Get("PlayerEdit.DeleteText"),
                             TextTable::Get("Common.Yes"), TextTable::Get("Common.No"),
                             [doomed, registry](MessageDialogButton button)
                             {
                                 // Only the first button, yes, deletes. Any other answer leaves
                                 // the player and the screen as they are.
                                 if (button != MessageDialogButton::Button1)
                                     return;
                                 registry->RemovePlayer(*doomed);
                                 ScreenManager::SwitchScreen(ScreenManager::PlayerListScreenName, {registry});
                             }));
        }
        if (playButton->IsClicked() && mode == PlayerEditMode::FirstPlayers && ValidateName())
        {
            registry->AddPlayer(player);
            ScreenManager::SwitchScreen(ScreenManager::GameScreenName);
        }
        if (addAnotherButton->IsClicked() && mode == PlayerEditMode::FirstPlayers && ValidateName())
        {
            registry->AddPlayer(player);
            // Opens this same screen again with the world's entities, so Enter makes a fresh
            // player and counts the one just added.
            ScreenManager::SwitchScreen(ScreenManager::PlayerEditScreenName,
                                        {PlayerEditMode::FirstPlayers, registry->Container()});
        }
        WidgetInputState& input = Input();
        bool back = input.Back() || input.Cancel() ||
                    FindChild<ButtonWidget>(Children(), SettingsScreen::BackButtonName)->IsClicked();
        if (back && ValidateName())
        {
            // With no game screen or player list to return to yet, the world itself is saved and
            // closed before the title screen. In the other modes the world stays open.
            if (mode == PlayerEditMode::FirstPlayers)
            {
                GameSession::SaveAndCloseWorld();
                ScreenManager::SwitchScreen(ScreenManager::TitleScreenName);
            }
            else
                ScreenManager::SwitchScreen(ScreenManager::PlayerListScreenName, {registry});
        }
        // The failure mark lasts for one update only, and is cleared after the last exit check so
        // that it blocks all of them. The next attempt then checks the name afresh.
        nameCheckFailed = false;
    }
} // namespace Game
