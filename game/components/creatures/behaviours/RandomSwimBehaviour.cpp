/*
 * Drives a swimmer through three states: Inactive waits for the behaviour to become active, Swim
 * picks a destination and watches the way there, and Stuck leads straight back to Swim.
 * Destinations come from rays cast through the terrain with a filter that lets water pass. Load
 * must run before Update, which puts the machine into its first state. Update also raises or
 * lowers the importance at random, while a failed search puts it back to 1.
 */
#include "game/components/creatures/behaviours/RandomSwimBehaviour.h"

#include "engine/math/BoundingBox.h"
#include "engine/math/Vector2.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainSubsystem.h"

using Engine::Vector3;

namespace Game
{
    namespace
    {
        using BehaviourStates::Inactive;
        using BehaviourStates::Stuck;
        constexpr const char* Swim = "Swim";
    } // namespace

    bool WaterPassingPredicate::Accepts(int value, float)
    {
        // Only the water itself lets the ray through.
        return CellValue::Content(value) != Fluid18Block::Index;
    }

    const std::function<bool(int, float)>& WaterPassingPredicate::Instance()
    {
        // Built on the first call and kept for the rest of the program, so the returned reference
        // stays valid and no function object is made per ray.
        static const std::function<bool(int, float)> instance = &WaterPassingPredicate::Accepts;
        return instance;
    }

    void RandomSwimBehaviour::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);

        machine.AddState(Inactive, nullptr,
                         [this]
                         {
                             if (IsActive())
                                 machine.TransitionTo(Swim);
                         });
        machine.AddState(Stuck,
                         [this]
                         {
                             // Passed through: loses interest half of the time, then looks again.
                             if (random.Float(0.0f, 1.0f) < 0.5f)
                                 importance = 1.0f;
                             machine.TransitionTo(Swim);
                         });
        machine.AddState(
            Swim, [this] { locomotion->Stop(); },
            [this]
            {
                // While a target is set the update only watches for being stuck; a new destination
                // is sought once the target is gone.
                if (locomotion->Target())
                {
                    if (locomotion->IsStuck())
                        machine.TransitionTo(Stuck);
                    return;
                }
                std::optional<Vector3> destination = FindSwimDestination();
                if (destination)
                    locomotion->SetMoveTarget(destination, random.Float(0.3f, 0.4f), 1.0f, 0, false, true, false,
                                              nullptr);
                else
                    importance = 1.0f;
            });
    }

    void RandomSwimBehaviour::Update(float dt)
    {
        // An empty name means that no state was entered yet, which holds until the first update.
        if (machine.CurrentStateName().empty())
            machine.TransitionTo(Inactive);
        // About once in twenty seconds: at dt 0.02 the chance is 0.001. The new value replaces the
        // old one, so it can also fall, say from 2.8 to 1.2.
        if (random.Float(0.0f, 1.0f) < 0.05f * dt)
            importance = random.Float(1.0f, 3.0f);
        if (IsActive())
            machine.Update();
        else
            machine.TransitionTo(Inactive);
    }

    std::optional<Vector3> RandomSwimBehaviour::FindSwimDestination()
    {
        Engine::BoundingBox box = hub->Body()->BoundingBox();
        Vector3 centre = (box.Min + box.Max) * 0.5f;
        // Doubles as the least useful distance: a hit at 2 or nearer never becomes the result.
        float best = 2.0f;
        std::optional<Vector3> result;
        float length = random.Float(10.0f, 16.0f);
        for (int i = 0; i < 16; ++i)
        {
            Engine::Vector2 flat = random.UnitVector2();
            // Keeps the course shallow: y lies between -0.27 and 0.3 against a horizontal part of
            // length 1, so the climb stays below 17 degrees.
            float y = 0.3f * random.Float(-0.9f, 1.0f);
            Vector3 direction = Vector3::Normalize(Vector3(flat.X, y, flat.Y));
            Vector3 candidate = centre + direction * length;
            auto hit = terrain->Raycast(centre, candidate, false, false, WaterPassingPredicate::Instance());
            if (!hit)
            {
                // Every free ray has the same length: the first one wins outright.
                if (length > best)
                {
                    result = candidate;
                    best = length;
                }
            }
            else if (hit->Distance > best)
            {
                // Blocked rays compete by distance. With a length of 12, hits at 5 and then 3
                // leave 5 as the best, and a later free ray replaces it with 12.
                result = centre + direction * hit->Distance;
                best = hit->Distance;
            }
        }
        return result;
    }
} // namespace Game
