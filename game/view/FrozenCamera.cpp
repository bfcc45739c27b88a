#include "game/view/FrozenCamera.h"

namespace Game
{
    FrozenCamera::FrozenCamera(GameViewWidget& gameWidget) : PerspectiveCamera(gameWidget) {}

    void FrozenCamera::Activate(Camera& previousCamera)
    {
        SetupView(previousCamera.ViewPosition(), previousCamera.ViewDirection(), previousCamera.ViewUp());
    }

    void FrozenCamera::Update(float /*dt*/) {}
} // namespace Game
