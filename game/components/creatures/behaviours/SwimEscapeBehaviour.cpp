/*
 * Lets a swimmer flee from an attacker or after losing health. The health component's event
 * records a threat, the inactive state weighs it and raises importance, and entering Escape picks
 * one destination from random candidates and swims there. Returning to Inactive clears the threat,
 * so each run must be justified anew. The threat has to survive until Escape is entered, because
 * scoring the destinations reads it.
 */
#include "game/components/creatures/behaviours/SwimEscapeBehaviour.h"

#include <limits>

#include "engine/math/BoundingBox.h"
#include "engine/math/Vector2.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/common/Segment2.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/behaviours/HerdBehaviour.h"
#include "game/components/creatures/behaviours/RandomSwimBehaviour.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/TerrainSubsystem.h"

using Engine::Vector2;
using Engine::Vector3;

namespace Game
{
    namespace
    {
        using BehaviourStates::Inactive;
        constexpr const char* Escape = "Escape";

        Vector2 SwimFlat(const Vector3& v)
        {
            return Vector2(v.X, v.Z);
        }
    } // namespace

    void SwimEscapeBehaviour::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        // Optional, unlike the others: a swimmer without a herd flees with no regard to a centre.
        herd = Entity()->FindComponent<HerdBehaviour>();
        // The health belongs to the same entity: the handler never outlives this component. It is
        // found directly, as the hub may not have found its siblings yet.
        Entity()->FindComponent<HealthComponent>(true)->AttackedBy.Add(
            [this](CreatureHub* attacker)
            {
                if (attacker != nullptr)
                    SetThreat(attacker->Body());
            });

        machine.AddState(
            Inactive,
            [this]
            {
                importance = 0.0f;
                SetThreat(nullptr);
            },
            [this]
            {
                BodyComponent* current = Threat();
                if (current != nullptr)
                {
                    // Memory runs down only in this state, from the 10 to 20 s drawn in SetThreat;
                    // after that the attacker is forgotten even if it is near.
                    threatMemory -= gameClock->FrameDelta();
                    if (threatMemory <= 0.0f)
                        current = nullptr;
                }
                if (current == nullptr)
                    SetThreat(nullptr);
                const HealthComponent& health = *hub->Health();
                // Losing health triggers a flight even with no known attacker, and more urgently
                // below a third of full health. Otherwise a remembered threat must be within 5
                // units.
                if (health.HealthChange() < 0.0f)
                    importance = health.Health() < 0.33f ? 300.0f : 100.0f;
                else if (current != nullptr &&
                         Vector3::DistanceSquared(current->Position(), hub->Body()->Position()) < 25.0f)
                    importance = 100.0f;
                if (IsActive())
                    machine.TransitionTo(Escape);
            });
        machine.AddState(
            Escape,
            [this] { locomotion->SetMoveTarget(FindEscapeDestination(), 1.0f, 1.0f, 0, false, true, false, nullptr); },
            [this]
            {
                // One run ends on arrival, when stuck or when deselected; Inactive decides afresh.
                if (!(IsActive() && locomotion->Target() && !locomotion->IsStuck()))
                    machine.TransitionTo(Inactive);
            });
        machine.TransitionTo(Inactive);
    }

    void SwimEscapeBehaviour::Update(float)
    {
        machine.Update();
    }

    // A body passed here must belong to an entity. Setting the same threat again draws a new
    // memory time, so repeated attacks keep it alive.
    void SwimEscapeBehaviour::SetThreat(BodyComponent* body)
    {
        threat = body;
        threatEntity.reset();
        if (body != nullptr)
        {
            threatEntity = body->Entity()->shared_from_this();
            threatMemory = random.Float(10.0f, 20.0f);
        }
    }

    // The raw pointer is handed out only while its entity still exists and is in the world;
    // otherwise the threat reads as null, though its fields stay set.
    BodyComponent* SwimEscapeBehaviour::Threat() const
    {
        std::shared_ptr<Entities::Entity> entity = threatEntity.lock();
        return entity && entity->IsAddedToContainer() ? threat : nullptr;
    }

    // Higher is better, measured on X and Z only. With a threat, both the end point's distance
    // from it and the whole way's clearance count. From (0, 0) with the threat at (5, 0), swimming
    // to (0, 10) scores about 11.2 + 7.5 = 18.7, while (10, 0), straight through the threat,
    // scores 5. With no threat the longest way wins. The way's distance from the herd's centre is
    // subtracted in both cases.
    float SwimEscapeBehaviour::ScoreEscapeDestination(const Vector3& origin, const Vector3& candidate,
                                                      const std::optional<Vector3>& herdCentre) const
    {
        Vector2 o = SwimFlat(origin), c = SwimFlat(candidate);
        Segment2 way(o, c);
        float penalty = herdCentre ? way.Distance(SwimFlat(*herdCentre)) : 0.0f;
        if (BodyComponent* current = Threat())
        {
            Vector2 t = SwimFlat(current->Position());
            return Vector2::Distance(t, c) + 1.5f * way.Distance(t) - penalty;
        }
        return 1.5f * Vector2::Distance(o, c) - penalty;
    }

    Vector3 SwimEscapeBehaviour::FindEscapeDestination()
    {
        Engine::BoundingBox box = hub->Body()->BoundingBox();
        Vector3 centre = (box.Min + box.Max) * 0.5f;
        // A creature of a herd flees towards the others.
        const std::optional<Vector3> herdCentre = herd != nullptr ? herd->HerdCentre() : std::nullopt;
        // Scores can be negative when the herd is far away, so the search can't start from zero.
        float bestScore = -std::numeric_limits<float>::infinity();
        Vector3 result = centre;
        for (int i = 0; i < 40; ++i)
        {
            Vector2 flat = random.UnitVector2();
            // The flat part has length 1, so the way never climbs or dives more steeply than 0.4
            // to 1, about 22 degrees.
            float y = 0.4f * random.Float(-1.0f, 1.0f);
            Vector3 direction = Vector3::Normalize(Vector3(flat.X, y, flat.Y));
            float length = random.Float(10.0f, 20.0f);
            Vector3 candidate = centre + direction * length;
            auto hit = terrain->Raycast(centre, candidate, false, false, WaterPassingPredicate::Instance());
            // A blocked way is cut at the hit and still scored, so a short way out can win if the
            // others are worse.
            if (hit)
                candidate = centre + direction * hit->Distance;
            float score = ScoreEscapeDestination(centre, candidate, herdCentre);
            if (score > bestScore)
            {
                bestScore = score;
                result = candidate;
            }
        }
        return result;
    }
} // namespace Game
