/*
 * Shows the view from the spawn position for as long as this camera is active. Activation takes
 * over the previous camera's view, so the picture doesn't change until an update finds player
 * data.
 */
#include "game/view/SpawnPositionCamera.h"

#include "game/subsystems/world/PlayerData.h"
#include "game/ui/views/GameViewWidget.h"

namespace Game
{
    SpawnPositionCamera::SpawnPositionCamera(GameViewWidget& gameWidget) : PerspectiveCamera(gameWidget) {}

    void SpawnPositionCamera::Activate(Camera& previousCamera)
    {
        SetupView(previousCamera.ViewPosition(), previousCamera.ViewDirection(), previousCamera.ViewUp());
    }

    void SpawnPositionCamera::Update(float /*dt*/)
    {
        if (PlayerData* player = GameWidget()->PlayerData())
            SetupView(player->SpawnPosition(), Engine::Vector3(1.0f, 0.0f, 0.0f), Engine::Vector3(0.0f, 1.0f, 0.0f));
    }
} // namespace Game
