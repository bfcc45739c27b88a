/*
 * Turns the player's look and move input into a point on a sphere around the followed creature's
 * eye point, and views the creature from there. Each update changes the stored angles and
 * distance, glides the stored position towards the resulting point, then shifts only the drawn eye
 * in front of walls. Activation just takes over the previous camera's view and leaves the stored
 * values alone.
 */
#include "game/view/OrbitCamera.h"

#include <algorithm>

#include "engine/math/MathHelpers.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerInputComponent.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/view/ThirdPersonCamera.h"

namespace Game
{
    OrbitCamera::OrbitCamera(GameViewWidget& gameWidget) : PerspectiveCamera(gameWidget) {}

    void OrbitCamera::Activate(Camera& previousCamera)
    {
        SetupView(previousCamera.ViewPosition(), previousCamera.ViewDirection(), previousCamera.ViewUp());
    }

    void OrbitCamera::Update(float dt)
    {
        GameViewWidget& view = *GameWidget();
        PlayerData* player = view.PlayerData();
        Game::PlayerComponent* playerComponent = player ? player->PlayerComponent() : nullptr;
        PlayerInputComponent* input = playerComponent ? playerComponent->InputComponent() : nullptr;
        CreatureHub* target = view.Target();
        if (!input || !target)
            return;
        const PlayerInput& record = input->Input();
        using Engine::MathHelpers;
        angles.X =
            MathHelpers::WrapAngle(angles.X + 4.0f * record.CameraLook.X * dt + 0.5f * record.CameraCrouchMove.X * dt);
        // Clamped after wrapping, so the limits are applied to the wrapped angle and not to
        // accumulated turns.
        angles.Y =
            std::clamp(MathHelpers::WrapAngle(angles.Y + 4.0f * record.CameraLook.Y * dt), MinElevation, MaxElevation);
        distance = std::clamp(distance - 10.0f * record.CameraCrouchMove.Z * dt, 2.0f, 16.0f);
        // The point at that distance, azimuth and elevation above the horizontal.
        Engine::Vector3 offset = Engine::Vector3::Transform(
            Engine::Vector3(distance, 0.0f, 0.0f), Engine::Matrix::CreateFromYawPitchRoll(angles.X, 0.0f, angles.Y));
        Engine::Vector3 eyePoint = ThirdPersonCamera::TargetEyePoint(*target);
        // With the initial elevation of 30 degrees and distance 6, the offset lifts the camera 3
        // above the eye point.
        Engine::Vector3 desired = eyePoint + offset;
        // Within 10 the gap closes by ten times dt, at most wholly: half of it at dt 0.05, all of
        // it from 0.1 on. Farther away the camera jumps.
        if (Engine::Vector3::Distance(position, desired) < 10.0f)
            position = position + (desired - position) * MathHelpers::Saturate(10.0f * dt);
        else
            position = desired;
        // The result stays out of the stored position, so the next glide continues from the
        // unobstructed path and not from the wall.
        Engine::Vector3 p =
            ThirdPersonCamera::PullInFrontOfWalls(*view.ViewsSubsystem()->TerrainSubsystem(), eyePoint, position);
        SetupView(p, eyePoint - p, Engine::Vector3(0.0f, 1.0f, 0.0f));
    }
} // namespace Game
