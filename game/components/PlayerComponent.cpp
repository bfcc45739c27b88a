/*
 * Extends the creature hub's loading with the player's miner and level component, and finds the
 * player's view by searching the record's views.
 */
#include "game/components/PlayerComponent.h"

#include "entity/Entity.h"
#include "game/components/MinerComponent.h"
#include "game/components/PlayerLevelComponent.h"
#include "game/subsystems/PlayerData.h"
#include "game/ui/GameViewWidget.h"
#include "game/view/GameViewsSubsystem.h"

namespace Game
{
    void PlayerComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        CreatureHub::Load(values, entities);
        miner = Entity()->FindComponent<MinerComponent>();
        playerLevel = Entity()->FindComponent<PlayerLevelComponent>();
    }

    // The view is searched for at each call and not kept, so callers must expect null before the
    // record is set or while no view belongs to it.
    GameViewWidget* PlayerComponent::ViewWidget() const
    {
        if (playerData == nullptr || playerData->Views() == nullptr)
            return nullptr;
        for (const auto& view : playerData->Views()->GameViews())
            if (view->PlayerData() == playerData)
                return view.get();
        return nullptr;
    }
} // namespace Game
