#include "game/view/ScriptedCamera.h"

namespace Game
{
    ScriptedCamera::ScriptedCamera(GameViewWidget& gameWidget) : PerspectiveCamera(gameWidget) {}

    void ScriptedCamera::Activate(Camera& previousCamera)
    {
        SetupView(previousCamera.ViewPosition(), previousCamera.ViewDirection(), previousCamera.ViewUp());
    }

    void ScriptedCamera::Update(float dt)
    {
        float d = Engine::Vector3::Distance(Position, Destination);
        float step = Speed * dt;
        // The last step lands exactly on the destination, where the camera then stays.
        if (d <= step)
            Position = Destination;
        else
            Position = Position + Engine::Vector3::Normalize(Destination - Position) * step;
        SetupView(Position, TargetPosition - Position, Engine::Vector3(0.0f, 1.0f, 0.0f));
    }
} // namespace Game
