/*
 * Wears down the hit points of an object with a body and takes the object out of the world when
 * none are left. Update looks for used-up hit points first, so an object emptied by this frame's
 * harm breaks at its next update. Otherwise it sends the harm of embedding, landing, height and
 * fire through Damage, and last it records the change since the previous update.
 */
#include "game/components/creatures/DamageableObjectComponent.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/BurningComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    void DamageableObjectComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        Entities::EntityContainer& container = *Container();
        terrain = container.FindSubsystem<TerrainSubsystem>(true);
        audio = container.FindSubsystem<AudioSubsystem>(true);
        particles = container.FindSubsystem<ParticleSubsystem>(true);
        body = Entity()->FindComponent<BodyComponent>(true);
        burning = Entity()->FindComponent<BurningComponent>();
        // The range includes negative values; an object loaded with 0 or less breaks at its first
        // update.
        hitPoints = values.GetBoundedValue("HitPoints", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
        toughness = values.GetBoundedValue("Toughness", 0.0f, WorldLimits::MaxFactor);
        safeLandingSpeed = values.GetBoundedValue("SafeLandingSpeed", 0.0f, WorldLimits::MaxSpeed);
        burnResistance = values.GetBoundedValue("BurnResistance", 0.0f, WorldLimits::MaxFactor);
        breakEffectKind = values.GetValue<int>("BreakEffectKind");
        breakEffectSizeA = values.GetBoundedValue("BreakEffectSizeA", 0.0f, WorldLimits::MaxBoxSize);
        breakEffectSizeB = values.GetBoundedValue("BreakEffectSizeB", 0.0f, WorldLimits::MaxBoxSize);
        breakSound = values.GetValue<std::string>("BreakSound");
        // Starting from the loaded value keeps the first update from reporting the load itself as
        // a change.
        lastHitPoints = hitPoints;
    }

    void DamageableObjectComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids)
    {
        Component::Save(values, ids);
        values.SetValue("HitPoints", hitPoints);
    }

    void DamageableObjectComponent::Damage(float amount)
    {
        // The second test also matters for a negative value, which the max with 0 would otherwise
        // raise: -2 would become 0.
        if (amount > 0.0f && hitPoints > 0.0f)
            hitPoints = std::max(hitPoints - amount, 0.0f);
    }

    void DamageableObjectComponent::Update(float dt)
    {
        if (!IsAddedToContainer())
            return;
        if (hitPoints <= 0.0f)
        {
            // Broken: debris (the kind is the atlas tile of its fragments), a sound, and gone.
            Engine::Vector3 centre = body->Position() + Engine::Vector3(0.0f, 0.5f * body->BoxSize().Y, 0.0f);
            particles->AddParticleSystem(std::make_unique<BlockDebrisParticleSystem>(
                terrain, centre, breakEffectSizeA, breakEffectSizeB, Engine::Color::White, breakEffectKind));
            if (!breakSound.empty())
                audio->PlayPositionedSound(breakSound, 1.0f, 0.0f, body->Position(), 4.0f, true);
            (void)Container()->RemoveEntity(*Entity(), true);
            // Leaves at once, so that none of the harm below is worked out for an entity that has
            // been removed.
            return;
        }
        // The frame time is the amount, so being stuck costs one hit point per second.
        if (body->EmbeddedTime() > 0.0f)
            Damage(dt);
        // The absolute value makes a sudden stop on the way up count like a landing.
        float v = std::fabs(body->CollisionVelocityChange().Y);
        // Harm grows with the square of the excess speed: with a limit of 10, a change of 16 costs
        // 36 / 15 = 2.4 hit points.
        if (v > safeLandingSpeed)
            Damage((v - safeLandingSpeed) * (v - safeLandingSpeed) / 15.0f);
        float y = body->Position().Y;
        // Taking off all that is left brings the value to exactly 0, and the next update breaks
        // the object.
        if (y < -10.0f || y > 276.0f)
            Damage(hitPoints);
        // The resistance is the number of burning seconds that cost one hit point: at 5, one
        // second takes 0.2.
        if (burning != nullptr && (burning->BurnTime() > 0.0f || burning->IsTouchingFire()))
            Damage(dt / burnResistance);
        // Measured from the end of the previous update, so blows dealt through Damage between two
        // updates are included.
        hitPointsChange = hitPoints - lastHitPoints;
        lastHitPoints = hitPoints;
    }
} // namespace Game
