/*
 * Follows a creature with a camera that glides towards a spot behind and above it. An update
 * derives the wanted spot from the target's eye rotation, moves the stored position part of the
 * way there, and passes it to a ray test that shortens the view where terrain is in the way. The
 * stored position outlives the update, so activation has to seed it first.
 */
#include "game/view/ThirdPersonCamera.h"

#include <algorithm>

#include "game/blocks/BlockRegistry.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/GameViewsSubsystem.h"

namespace Game
{
    ThirdPersonCamera::ThirdPersonCamera(GameViewWidget& gameWidget) : PerspectiveCamera(gameWidget) {}

    void ThirdPersonCamera::Activate(Camera& previousCamera)
    {
        position = previousCamera.ViewPosition();
        SetupView(previousCamera.ViewPosition(), previousCamera.ViewDirection(), previousCamera.ViewUp());
    }

    void ThirdPersonCamera::Update(float dt)
    {
        CreatureHub* target = GameWidget()->Target();
        if (!target)
            return;
        Engine::Vector3 eyePoint = TargetEyePoint(*target);
        Engine::Matrix eye = Engine::Matrix::CreateFromQuaternion(target->CreatureModel()->EyeRotation());
        // Behind and above the creature in its own axes.
        Engine::Vector3 desired = eyePoint + eye.Forward() * -2.25f + eye.Up() * 1.75f;
        // At 60 updates a second one step covers 3 / 60 = 5% of the remaining way, so the glide
        // slows as it closes in. At 10 units or more the camera jumps.
        if (Engine::Vector3::Distance(position, desired) < 10.0f)
            position = position + (desired - position) * (3.0f * dt);
        else
            position = desired;
        // Only the view gets the pulled-in point. The stored position glides on unclipped, so a
        // wall that shortens the view for a moment doesn't throw the glide back.
        Engine::Vector3 p = PullInFrontOfWalls(*GameWidget()->ViewsSubsystem()->TerrainSubsystem(), eyePoint, position);
        SetupView(p, eyePoint - p, Engine::Vector3(0.0f, 1.0f, 0.0f));
    }

    Engine::Vector3 ThirdPersonCamera::TargetEyePoint(const CreatureHub& target)
    {
        const BodyComponent& body = *target.Body();
        return body.Position() + Engine::Vector3(0.0f, 1.0f, 0.0f) * (0.9f * body.BoxSize().Y);
    }

    Engine::Vector3 ThirdPersonCamera::PullInFrontOfWalls(const TerrainSubsystem& terrain,
                                                          const Engine::Vector3& eyePoint,
                                                          const Engine::Vector3& position)
    {
        Engine::Vector3 v = position - eyePoint;
        Engine::Vector3 direction = Engine::Vector3::Normalize(v);
        // A cell stops the view when any of its faces hides what lies behind it.
        TerrainMesher* mesher = terrain.Mesher();
        auto opaque = [mesher](int value, float)
        {
            BlockType* block = BlockRegistry::Block(value);
            for (int face = 0; face < 6; ++face)
                if (!block->SeeThroughFace(mesher, face, value))
                    return true;
            return false;
        };
        std::optional<TerrainRaycastHit> hit =
            terrain.Raycast(eyePoint, eyePoint + v + direction * 0.6f, false, true, opaque);
        if (!hit)
            return position;
        // A hit 3.0 away puts the camera at 2.4, short of the wall. A hit 0.5 away would give
        // -0.1, behind the eye point, so 0.2 is used.
        return eyePoint + direction * std::max(hit->Distance - 0.6f, 0.2f);
    }
} // namespace Game
