/*
 * Sets up one player's view and guards its index, refusing values outside 0..3 at construction and
 * on every later change.
 */
#include "game/ui/GameViewWidget.h"

#include "engine/core/Exceptions.h"
#include "game/subsystems/PlayerData.h"
#include "game/ui/WorldViewWidget.h"

namespace Game
{
    GameViewWidget::GameViewWidget(Game::PlayerData* playerData, int viewIndex)
        : playerData(playerData), viewWidget(std::make_unique<WorldViewWidget>())
    {
        ViewIndex(viewIndex);
        // Read once: a later change of the player record leaves the views subsystem as it is.
        viewsSubsystem = playerData ? playerData->Views() : nullptr;
    }

    GameViewWidget::~GameViewWidget() = default;

    void GameViewWidget::ViewIndex(int value)
    {
        // Per-view tables elsewhere (the terrain's fade-in) hold four entries.
        if (value < 0 || value > 3)
            throw Engine::ArgumentOutOfRangeException("viewIndex");
        viewIndex = value;
    }
} // namespace Game
