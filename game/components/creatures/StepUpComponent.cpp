/*
 * Makes a creature that walks against a step one block high jump onto it. Update calls TryStepUp
 * when the setting or alwaysStepUp allows it; that method compares the body's last collision with
 * the walk order, looks at the cells ahead and raises the motion's jump order. Load subscribes to
 * the body's contact event, whose handler sets bodyContact; the flag suppresses stepping up until
 * the end of the next Update.
 */
#include "game/components/creatures/StepUpComponent.h"
#include "game/shell/SettingsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    using Engine::Vector2;
    using Engine::Vector3;

    StepUpComponent::StepUpComponent() = default;

    StepUpComponent::~StepUpComponent()
    {
        Dispose();
    }

    void StepUpComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        alwaysStepUp = values.GetValue<bool>("AlwaysStepUp");
        stepUpJumpOrder = values.GetBoundedValue("StepUpJumpOrder", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
        // Taking off the old handler first keeps a second Load from leaving two subscriptions.
        Dispose();
        if (BodyComponent* body = hub->Body())
        {
            subscribedBody = body;
            contactToken = body->CollidedWithBody.Add([this](BodyComponent&) { bodyContact = true; });
        }
    }

    void StepUpComponent::Dispose()
    {
        // The handler captures this, so it must be off the event before the component is gone;
        // subscribedBody remembers which body holds it.
        if (subscribedBody != nullptr)
            subscribedBody->CollidedWithBody.Remove(contactToken);
        subscribedBody = nullptr;
    }

    void StepUpComponent::Update(float)
    {
        if (SettingsManager::ControlsSwitchD() || alwaysStepUp)
            (void)TryStepUp();
        // Cleared even when no step was tried, so an old contact cannot block a later attempt.
        bodyContact = false;
    }

    bool StepUpComponent::TryStepUp()
    {
        BodyComponent* body = hub->Body();
        BodyMotionComponent* motion = hub->BodyMotion();
        if (body == nullptr || motion == nullptr)
            return false;
        double now = gameClock->GameTime();
        if (!(now - lastStepUpTime > 0.3) || body->CrouchFactor() != 0.0f)
            return false;
        std::optional<Vector2> order = motion->WalkOrder();
        if (!order)
            return false;
        Vector3 change = body->CollisionVelocityChange();
        Vector2 d(change.X, change.Z);
        if (d == Vector2(0.0f) || bodyContact)
            return false;
        Vector2 n = Vector2::Normalize(d);
        Engine::Matrix matrix = body->Matrix();
        Vector3 walk = matrix.Right() * order->X + matrix.Forward() * order->Y;
        Vector2 m = Vector2::Normalize(Vector2(walk.X, walk.Z));
        // The collision pushes the body away from the obstacle, so walking into it means pointing
        // against n, here within about 53 degrees. Written as a negation, the test also turns away
        // a NaN.
        if (!(Vector2::Dot(m, -n) > 0.6f))
            return false;
        Vector3 p = body->Position();
        // A diagonal walk can pass the 0.6 of two axes, and the first one tested wins: (0.7,
        // 0.714) takes +X although Z is larger.
        Vector3 centre, side;
        if (Vector2::Dot(m, Vector2(1.0f, 0.0f)) > 0.6f)
            centre = p + Vector3(1.0f, 0.0f, 0.0f), side = Vector3(0.0f, 0.0f, 1.0f);
        else if (Vector2::Dot(m, Vector2(-1.0f, 0.0f)) > 0.6f)
            centre = p - Vector3(1.0f, 0.0f, 0.0f), side = Vector3(0.0f, 0.0f, 1.0f);
        else if (Vector2::Dot(m, Vector2(0.0f, 1.0f)) > 0.6f)
            centre = p + Vector3(0.0f, 0.0f, 1.0f), side = Vector3(1.0f, 0.0f, 0.0f);
        else if (Vector2::Dot(m, Vector2(0.0f, -1.0f)) > 0.6f)
            centre = p - Vector3(0.0f, 0.0f, 1.0f), side = Vector3(1.0f, 0.0f, 0.0f);
        else
            return false;
        // Of the cell ahead and its two neighbours, one that is solid with a free cell above is
        // enough. A wall two blocks high gives no jump.
        const Terrain& cells = *terrain->Terrain();
        auto blockAt = [&](const Vector3& point, int dy)
        {
            return BlockRegistry::Block(
                cells.ReadCell(Terrain::ToCell(point.X), Terrain::ToCell(point.Y) + dy, Terrain::ToCell(point.Z)));
        };
        // No block of the game's table refuses to be stepped onto yet; one that does would stop here.
        for (const Vector3& probe : {centre, centre - side, centre + side})
            if (blockAt(probe, 0)->IsCollidable && !blockAt(probe, 1)->IsCollidable)
            {
                // The larger order wins, so a stronger jump already asked for is kept.
                motion->JumpOrder(std::max(motion->JumpOrder(), stepUpJumpOrder));
                lastStepUpTime = now;
                return true;
            }
        return false;
    }
} // namespace Game
