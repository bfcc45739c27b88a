/*
 * Fills one row of the player list from a layout and rewrites its contents from the player's
 * record at each update. The constructor loads the layout and keeps plain pointers to the named
 * children. Update pushes the class and skin into the figure, builds the text of the labels, and
 * then acts on a click of the edit button.
 */
#include "game/ui/views/PlayerItemWidget.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/TextFormat.h"
#include "entity/EntityContainer.h"
#include "game/screens/worlds/PlayerEditScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/views/PlayerModelWidget.h"

#include <pugixml.hpp>

namespace Game
{
    PlayerItemWidget::PlayerItemWidget(std::shared_ptr<PlayerData> shown, SkinTextureCache* skinCache)
        : player(std::move(shown))
    {
        // The children exist only once the layout is loaded, so the lookups have to follow, and
        // their names must match those in the layout.
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        playerModel = FindChild<PlayerModelWidget>(Children(), "PlayerModel");
        nameLabel = FindChild<LabelWidget>(Children(), "NameLabel");
        detailsLabel = FindChild<LabelWidget>(Children(), "DetailsLabel");
        editButton = FindChild<ButtonWidget>(Children(), "EditButton");
        // Null is allowed: the figure then uses its own cache.
        playerModel->SkinCache(skinCache);
    }

    void PlayerItemWidget::Update()
    {
        auto* info = player->Registry()->Container()->FindSubsystem<WorldInfoSubsystem>(true);
        playerModel->PlayerClass(player->PlayerClass());
        playerModel->CharacterSkinName(player->AppearanceName());
        nameLabel->Text(player->Name());
        // Any class other than 0 gets the second text.
        std::string details = TextTable::Get(player->PlayerClass() == 0 ? "PlayerClass.0" : "PlayerClass.1");
        details += "\n" + TextTable::Get("PlayerItem.Devices") +
                   PlayerEditScreen::GetPlayedDevicesText(*player) + "\n";
        // A negative time marks a player who has not spawned yet and so has no age. Otherwise the
        // age is in game days: 3000 seconds since the first spawn give 2.5.
        if (player->FirstSpawnTime() < 0.0)
            details += TextTable::Get("PlayerItem.NotSpawned");
        else
            details += Engine::TextFormat::Format(TextTable::Get("PlayerItem.Age"),
                                                  (info->TotalGameTime() - player->FirstSpawnTime()) / DayLength);
        detailsLabel->Text(details);
        if (editButton->IsClicked())
            ScreenManager::SwitchScreen(ScreenManager::PlayerEditScreenName, {PlayerEditMode::EditPlayer, player});
    }
} // namespace Game
