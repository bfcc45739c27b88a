#include "game/components/PlayerComponent.h"

#include "game/subsystems/PlayerData.h"
#include "game/ui/GameViewWidget.h"
#include "game/view/GameViewsSubsystem.h"

namespace Game
{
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
