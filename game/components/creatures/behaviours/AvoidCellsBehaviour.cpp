/*
 * Drives a creature's distance from marked cells with three states that share one target cell. The
 * inactive state searches for the highest scoring cell and turns its score into an importance;
 * when the behaviour becomes active, that importance decides between hopping straight away and
 * circling. Both of these states order a single move on entry and then only watch it, dropping the
 * importance to 0 when it ends, gets stuck or the cell stops being a threat. The inactive state
 * clears the target, so each round starts with a new search.
 */
#include "game/components/creatures/behaviours/AvoidCellsBehaviour.h"

#include <cstdio>

#include "engine/math/MathHelpers.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/MarkedCellsSubsystem.h"
#include "game/worlds/WorldLimits.h"

using Engine::Vector3;

namespace Game
{
    namespace
    {
        using BehaviourStates::Inactive;
        using BehaviourStates::Move;
        constexpr const char* Circle = "Circle";
    } // namespace

    void AvoidCellsBehaviour::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        sky = Container()->FindSubsystem<SkySubsystem>(true);
        cells = Container()->FindSubsystem<MarkedCellsSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        dayRange = values.GetBoundedValue("DayRange", 0.0f, WorldLimits::MaxRange);
        nightRange = values.GetBoundedValue("NightRange", 0.0f, WorldLimits::MaxRange);
        // A phase of its own keeps the creatures loaded together from all searching at the same
        // moment.
        checkOffset = random.Float(0.0f, 10.0f);
        machine.AddState(
            Inactive,
            [this]
            {
                importance = 0.0f;
                target.reset();
            },
            [this] { UpdateInactive(); });
        machine.AddState(
            Move,
            [this]
            {
                if (!target)
                    return;
                // The direction away from the cell gets half a random unit vector added, so
                // repeated hops do not follow the same line.
                Vector3 away = Vector3::Normalize(hub->Body()->Position() - *target);
                locomotion->SetMoveTarget(HopFrom(away + random.UnitVector3() * 0.5f), random.Float(0.6f, 0.8f), 1.0f,
                                          0, false, true, false, nullptr);
            },
            [this]
            {
                if (!IsActive())
                    machine.TransitionTo(Inactive);
                else if (!(target && !locomotion->IsStuck() && locomotion->Target() && ScoreCell(*target) > 0.0f))
                    importance = 0.0f;
                // About one sound in ten seconds, whatever the frame rate.
                if (random.Float(0.0f, 1.0f) < 0.1f * clock->FrameDelta())
                    hub->Sounds()->PlaySound1(true);
                hub->CreatureModel()->LookRandomOrder(true);
            });
        machine.AddState(
            Circle,
            [this]
            {
                if (!target)
                    return;
                Vector3 away = Vector3::Normalize(hub->Body()->Position() - *target);
                // The cross product with the up axis is level and at right angles to the line from
                // the cell; the sign picks one of the two ways round.
                Vector3 side = Vector3::Cross(away, Vector3(0.0f, 1.0f, 0.0f)) * circleSign;
                locomotion->SetMoveTarget(HopFrom(side), random.Float(0.4f, 0.9f), 1.0f, 0, false, true, false, nullptr);
            },
            [this]
            {
                if (!IsActive())
                    machine.TransitionTo(Inactive);
                if (locomotion->IsStuck())
                {
                    // The sign outlives the state, so the next circling move goes the other way
                    // round and not into the same obstacle.
                    circleSign = -circleSign;
                    importance = 0.0f;
                }
                else if (!(target && locomotion->Target() && ScoreCell(*target) > 0.0f))
                    importance = 0.0f;
                if (random.Float(0.0f, 1.0f) < 0.1f * clock->FrameDelta())
                    hub->Sounds()->PlaySound1(true);
                hub->CreatureModel()->LookAtOrder(target);
            });
        machine.TransitionTo(Inactive);
    }

    std::string AvoidCellsBehaviour::DebugText() const
    {
        double left = restUntil - clock->GameTime();
        if (left <= 0.0)
            return std::string();
        char text[48];
        std::snprintf(text, sizeof text, "resting %.1f s", left);
        return text;
    }

    // Only the level part of the direction counts, and it is normalized again after the height is
    // dropped, so a slanting direction still gives a full 6 to 8.
    Vector3 AvoidCellsBehaviour::HopFrom(const Vector3& direction)
    {
        Vector3 h = Vector3::Normalize(Vector3(direction.X, 0.0f, direction.Z));
        return hub->Body()->Position() + h * random.Float(6.0f, 8.0f);
    }

    float AvoidCellsBehaviour::ScoreCell(const Vector3& p) const
    {
        float range = sky->SkyLightIntensity() > 0.2f ? dayRange : nightRange;
        // A range of 0 turns the behaviour off for that time of day, and leaving here also keeps
        // the division below from a zero divisor.
        if (!(range > 0.0f))
            return 0.0f;
        // With a range of 20, a cell at a distance of 8 scores 1 - 0.4 = 0.6 and one at 15 scores
        // 0.25.
        return Engine::MathHelpers::Saturate(1.0f - Vector3::Distance(hub->Body()->Position(), p) / range);
    }

    std::optional<Vector3> AvoidCellsBehaviour::FindBestCell(float& score) const
    {
        score = 0.0f;
        std::optional<Vector3> chosen;
        for (const auto& [cell, content] : cells->Cells())
        {
            Vector3 p(static_cast<float>(cell.X), static_cast<float>(cell.Y), static_cast<float>(cell.Z));
            float s = ScoreCell(p);
            // The strict comparison against a start of 0 leaves out cells at or beyond the range,
            // so the result is empty when nothing threatens; of equal scores the first one met
            // wins.
            if (s > score)
            {
                score = s;
                chosen = p;
            }
        }
        return chosen;
    }

    void AvoidCellsBehaviour::UpdateInactive()
    {
        if (IsActive())
        {
            // UpdateInactive sets either 250 or a value from 1 to 5, so the limit of 10 tells a
            // near threat from a distant one.
            machine.TransitionTo(importance >= 10.0f ? Move : Circle);
            return;
        }
        // Between two searches the target and the importance of the last one stay in force.
        if (!clock->PeriodicGameTimeEvent(1.0, checkOffset))
            return;
        float score = 0.0f;
        target = FindBestCell(score);
        if (!target)
        {
            importance = 0.0f;
            return;
        }
        // Each search that finds a cell has a chance of 1.5 % to start a rest of 20 s, during
        // which even a near cell gives no importance.
        if (random.Float(0.0f, 1.0f) < 0.015f)
            restUntil = clock->GameTime() + 20.0;
        if (clock->GameTime() < restUntil)
        {
            importance = 0.0f;
            return;
        }
        // A score above 0.5 means closer than half the range. For a farther cell a new low value
        // is drawn at each search, so circling wins over other behaviours only by chance.
        importance = score > 0.5f ? 250.0f : random.Float(1.0f, 5.0f);
    }
} // namespace Game
