#include "game/view/FirstPersonCamera.h"

#include "game/components/creatures/CreatureHub.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/ui/views/GameViewWidget.h"

namespace Game
{
    FirstPersonCamera::FirstPersonCamera(GameViewWidget& gameWidget) : PerspectiveCamera(gameWidget) {}

    void FirstPersonCamera::Activate(Camera& previousCamera)
    {
        SetupView(previousCamera.ViewPosition(), previousCamera.ViewDirection(), previousCamera.ViewUp());
    }

    void FirstPersonCamera::Update(float /*dt*/)
    {
        CreatureHub* target = GameWidget()->Target();
        if (!target)
            return;
        const CreatureModelComponent& model = *target->CreatureModel();
        Engine::Matrix eye = Engine::Matrix::CreateFromQuaternion(model.EyeRotation());
        SetupView(model.EyePosition(), eye.Forward(), eye.Up());
    }
} // namespace Game
