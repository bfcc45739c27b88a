/*
 * Each update reads the wear and immersion, sets the body's density, then steers, pushes and
 * finally wears down a submerged hull. Both orders are zeroed at the end, so they must be written
 * again before the next update, or the turn speed eases back to zero and the push stops.
 */
#include "game/components/creatures/BoatComponent.h"

#include <cmath>

#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/DamageableObjectComponent.h"
#include "game/components/creatures/MountComponent.h"
#include "game/components/creatures/RiderComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"

namespace Game
{
    using Engine::Quaternion;
    using Engine::Vector3;

    void BoatComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        mount = Entity()->FindComponent<MountComponent>(true);
        body = Entity()->FindComponent<BodyComponent>(true);
        wear = Entity()->FindComponent<DamageableObjectComponent>(true);
    }

    bool BoatComponent::IsAfloat() const
    {
        float f = body->ImmersionFactor();
        return f <= 0.95f && f > 0.01f && !body->StandingOnValue() && body->StandingOnBody() == nullptr;
    }

    void BoatComponent::Update(float dt)
    {
        // Taking the change back off gives the earlier hit points, so the sound marks a crossing:
        // 0.30 after a change of -0.05 was 0.35, which is not below 0.33.
        float h = wear->HitPoints();
        float before = h - wear->HitPointsChange();
        float f = body->ImmersionFactor();
        // Worn boats sit lower, and sink once worn through a third time.
        for (float threshold : {0.33f, 0.66f})
            if (h < threshold)
            {
                // The lower threshold is tried first: 0.2 gets 1.15, and the break keeps the 0.66
                // pass from replacing it with 0.7. At 0.5 only the second pass matches.
                body->Density(threshold < 0.5f ? 1.15f : 0.7f);
                if (before >= threshold && f > 0.0f)
                    audio->PlayPositionedSound(SinkingSound, 1.0f, 0.0f, body->Position(), 4.0f, true);
                break;
            }

        bool submerged = f > 0.95f;
        bool afloat = IsAfloat();
        // Closes a share of the gap to the order: with a frame delta of 0.02, an order of 1 takes
        // the speed from 0 to 0.05.
        turnSpeed += 2.5f * clock->FrameDelta() * (turnOrder - turnSpeed);
        Quaternion q = body->Rotation();
        // Only the heading is kept; rebuilding the rotation around the vertical axis drops pitch
        // and roll, afloat or not.
        float yaw = std::atan2(2.0f * (q.Y * q.W - q.X * q.Z), 1.0f - 2.0f * q.Y * q.Y - 2.0f * q.Z * q.Z);
        if (afloat)
            yaw -= turnSpeed * dt;
        body->Rotation(Quaternion::CreateFromAxisAngle(Vector3(0.0f, 1.0f, 0.0f), yaw));
        if (afloat && moveOrder != 0.0f)
            body->Velocity(body->Velocity() + (3.0f * dt * moveOrder) * body->Matrix().Forward());
        if (submerged)
        {
            wear->Damage(0.005f * dt);
            if (RiderComponent* rider = mount->Rider())
                rider->StartDismounting();
        }
        moveOrder = 0.0f;
        turnOrder = 0.0f;
    }
} // namespace Game
