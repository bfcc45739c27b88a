#pragma once

#include <memory>
#include <string_view>

#include "entity/Entity.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/online/ValueConversionHelper.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetTypes.h"
#include "game/ui/panels/CanvasWidget.h"

namespace GameTests
{
    // Registers the widget classes and loads the display texts that the shipped layouts name.
    inline void EnsureInterfaceTexts()
    {
        Game::WidgetTypes::EnsureRegistered();
        Game::TextTable::Load();
        Game::ValueConversionHelper::SetTextLookup([](std::string_view key) { return Game::TextTable::Get(key); });
    }

    // Gives a player of a test world its interface: the shipped layout with its texts, bound under
    // root, which the caller keeps until the player has left the world. The player's interface
    // component is answered.
    inline Game::PlayerGuiComponent& BindPlayerInterface(Game::PlayerComponent& player,
                                                         std::shared_ptr<Game::CanvasWidget>& root)
    {
        EnsureInterfaceTexts();
        auto* gui = player.Entity()->FindComponent<Game::PlayerGuiComponent>(true);
        player.PlayerGui(gui);
        root = std::make_shared<Game::CanvasWidget>();
        gui->BindWidgets(*root);
        return *gui;
    }
} // namespace GameTests
