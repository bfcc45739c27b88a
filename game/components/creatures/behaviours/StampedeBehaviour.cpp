/*
 * Turns loud noises into a flee vector and that vector into a run with the herd. HearNoise
 * lengthens the vector, DecayFlee shortens it in both states, and the machine built in Load sets
 * importance by its length. While running, HerdMoveDirection reads the positions and flee vectors
 * of nearby herd mates, so instances read each other's state directly. The mates only bend the
 * heading: whether this creature bolts depends on its own vector.
 */
#include "game/components/creatures/behaviours/StampedeBehaviour.h"

#include <algorithm>

#include "engine/math/MathHelpers.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/behaviours/HerdBehaviour.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/CreatureSpawnSubsystem.h"

using Engine::Vector3;

namespace Game
{
    namespace
    {
        using BehaviourStates::Inactive;
        constexpr const char* Stampede = "Stampede";
    } // namespace

    void StampedeBehaviour::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        spawner = Container()->FindSubsystem<CreatureSpawnSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        herd = Entity()->FindComponent<HerdBehaviour>(true);
        machine.AddState(
            Inactive,
            [this]
            {
                importance = 0.0f;
                // With the vector cleared, a run that ended early because the creature was stuck
                // needs fresh noise to start again.
                fleeVector = Vector3(0.0f, 0.0f, 0.0f);
            },
            [this]
            {
                if (IsActive())
                    machine.TransitionTo(Stampede);
                if (fleeVector.Length() > 3.0f)
                    importance = 7.0f;
                DecayFlee();
            });
        machine.AddState(
            Stampede, [] {},
            [this]
            {
                float dt = clock->FrameDelta();
                if (!IsActive())
                    machine.TransitionTo(Inactive);
                // A run starts above length 3 and ends below 1; the gap keeps it from flickering
                // on and off around one threshold.
                if (fleeVector.LengthSquared() < 1.0f || locomotion->IsStuck())
                    importance = 0.0f;
                if (random.Float(0.0f, 1.0f) < 0.1f * dt)
                    hub->Sounds()->PlaySound1(true);
                // Scaled by the frame time, this gives about three new headings a second whatever
                // the frame rate.
                if (random.Float(0.0f, 1.0f) < 3.0f * dt)
                    if (Vector3 v = HerdMoveDirection(); v.LengthSquared() > 0.0f)
                {
                    Vector3 destination = hub->Body()->Position() + Vector3::Normalize(v) * 15.0f;
                    // Speed follows the vector's length: 2 gives 0.4, and 5 or more gives the full
                    // 1.
                    locomotion->SetMoveTarget(destination, Engine::MathHelpers::Saturate(0.2f * v.Length()), 5.0f, 0,
                                              false, true, false, nullptr);
                }
                DecayFlee();
            });
        machine.TransitionTo(Inactive);
    }

    void StampedeBehaviour::HearNoise(BodyComponent*, const Vector3& position, float loudness)
    {
        if (loudness < 0.5f)
            return;
        Vector3 d = hub->Body()->Position() - position;
        // A noise 8 units away adds 6, one 12 away adds 5, and from 28 units on each adds 1. From
        // rest, a single noise must therefore be nearer than 20 units to pass the threshold of 3.
        float w = std::max(8.0f - 0.25f * d.Length(), 1.0f);
        fleeVector += Vector3::Normalize(d) * w;
        // The cap bounds how long a run lasts after the last noise: decaying from 15 to 1 takes
        // about 14 s.
        float cap = 12.0f + random.Float(0.0f, 3.0f);
        if (fleeVector.Length() > cap)
            fleeVector = Vector3::Normalize(fleeVector) * cap;
    }

    void StampedeBehaviour::DecayFlee()
    {
        float length = fleeVector.Length();
        // Subtracts the unit direction times the frame time, so the length falls by 1 a second;
        // the 0.1 floor avoids dividing by a length near zero.
        if (length > 0.1f)
            fleeVector -= fleeVector * (clock->FrameDelta() / length);
    }

    Vector3 StampedeBehaviour::HerdMoveDirection() const
    {
        Vector3 own = hub->Body()->Position();
        // Counting the creature itself keeps both divisions below valid when it has no mates near.
        int count = 1;
        Vector3 sumPosition = own, sumFlee = fleeVector;
        for (CreatureHub* c : spawner->Creatures())
        {
            if (c == hub)
                continue;
            // The distance first, as for the herd's centre: it reads the least.
            Vector3 p = c->Body()->Position();
            // Within 25 units and alive. The negated comparisons also drop a creature whose
            // distance or health is NaN.
            if (!(Vector3::DistanceSquared(p, own) < 625.0f) || !(c->Health()->Health() > 0.0f))
                continue;
            StampedeBehaviour* other = c->Stampede();
            if (other == nullptr || other->herd->HerdName() != herd->HerdName())
                continue;
            sumPosition += p;
            sumFlee += other->fleeVector;
            ++count;
        }
        Vector3 centre = sumPosition / static_cast<float>(count);
        Vector3 meanFlee = sumFlee / static_cast<float>(count);
        Vector3 toCentre = centre - own;
        // No pull within 2 units of the centre; at 4 units it is 3. The test below thus also
        // avoids normalizing a zero vector.
        float pull = std::max(1.5f * toCentre.Length() - 3.0f, 0.0f);
        Vector3 result = fleeVector * 0.33f + meanFlee * 0.66f;
        if (pull > 0.0f)
            result += Vector3::Normalize(toCentre) * pull;
        return result;
    }
} // namespace Game
