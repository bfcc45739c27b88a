/*
 * Drives two ways a creature takes notice of others: staring at one nearby, and walking up to a
 * player. Both follow the same path: the inactive state searches for a target and raises
 * importance, the active state gives the movement order on entry, and its update watches for
 * reasons to stop. StareBehaviour runs its machine on every update, while ApproachPlayerBehaviour
 * runs it in random steps, so its chances are scaled by the step length instead of the frame time.
 */
#include "game/components/creatures/behaviours/StareBehaviour.h"

#include <algorithm>

#include "engine/math/Vector2.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/SleepComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/worlds/WorldLimits.h"
#include "game/worlds/WorldSettings.h"

using Engine::Vector3;

namespace Game
{
    using BehaviourStates::Inactive;
    using BehaviourStates::Move;

    namespace
    {
        constexpr const char* Stare = "Stare";
    } // namespace

    void StareBehaviour::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        bodies = Container()->FindSubsystem<BodyTrackingSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        stareRange = values.GetBoundedValue("StareRange", 0.0f, WorldLimits::MaxRange);
        machine.AddState(
            Inactive, [this] { importance = 0.0f; },
            [this]
            {
                // Once the pause is over, the creature looks around about once a second on
                // average. The pause counts from the planned end: a stare planned to last until
                // 110 allows no new look before 118, even if it broke off at 103.
                if (clock->GameTime() > stareEndTime + 8.0 && random.Float(0.0f, 1.0f) < clock->FrameDelta())
                {
                    target = FindStareTarget();
                    if (CreatureHub* t = target)
                    {
                        // A player found is always stared at, another creature one time in four. A
                        // failed draw leaves the end time alone, so the next look may come about a
                        // second later.
                        float p = IsPlayerCreature(*t) ? 1.0f : 0.25f;
                        if (random.Bool(p))
                            importance = random.Float(3.0f, 5.0f);
                    }
                }
                if (IsActive())
                    machine.TransitionTo(Stare);
            });
        machine.AddState(
            Stare,
            [this]
            {
                // The end time is set even if the target has gone since it was chosen; UpdateStare
                // then returns to Inactive.
                stareEndTime = clock->GameTime() + random.Float(6.0f, 12.0f);
                if (CreatureHub* t = target)
                {
                    Vector3 own = hub->Body()->Position();
                    Vector3 d = Vector3::Normalize(t->Body()->Position() - own);
                    // The goal is only 1.1 units along the line to the target, so the creature
                    // hardly leaves its place.
                    locomotion->SetMoveTarget(own + d * 1.1f, random.Float(0.3f, 0.4f), 1.0f, 0, false, true, false,
                                              nullptr);
                    if (random.Float(0.0f, 1.0f) < 0.5f)
                        hub->Sounds()->PlaySound1(false);
                }
            },
            [this] { UpdateStare(); });
        machine.TransitionTo(Inactive);
    }

    void StareBehaviour::UpdateStare()
    {
        CreatureHub* t = target;
        if (!IsActive() || t == nullptr || locomotion->IsStuck() || clock->GameTime() > stareEndTime)
        {
            machine.TransitionTo(Inactive);
            return;
        }
        // Rechecks the target about once a second, not every frame. The random factor in the score
        // changes its size but never its sign, so this reliably tells whether the target is still
        // in range and in the world.
        if (random.Float(0.0f, 1.0f) < clock->FrameDelta() && ScoreStareTarget(t) <= 0.0f)
        {
            machine.TransitionTo(Inactive);
            return;
        }
        if (t->CreatureModel() != nullptr)
            hub->CreatureModel()->LookAtOrder(t->CreatureModel()->EyePosition());
    }

    // Scores by closeness, positive only inside stareRange. In about two of three calls a player's
    // score is multiplied by 100: with a range of 10, a creature at distance 2 scores 8, while a
    // player at 9 scores 1 or 100. A player thus usually wins over nearer creatures, but not every
    // time.
    float StareBehaviour::ScoreStareTarget(CreatureHub* candidate)
    {
        if (candidate == hub || !candidate->Entity()->IsAddedToContainer())
            return 0.0f;
        float score = stareRange - Vector3::Distance(hub->Body()->Position(), candidate->Body()->Position());
        if (random.Float(0.0f, 1.0f) < 0.66f && IsPlayerCreature(*candidate))
            score *= 100.0f;
        return score;
    }

    CreatureHub* StareBehaviour::FindStareTarget()
    {
        Vector3 own = hub->Body()->Position();
        // The search is given only X and Z, while the score measures the full distance, so height
        // counts there.
        return FindBestCreature(*bodies, own.X, own.Z, stareRange, bodyList,
                                [this](CreatureHub* candidate) { return ScoreStareTarget(candidate); });
    }

    void ApproachPlayerBehaviour::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
        LoadRanges(values);
        stopDistance = values.GetBoundedValue("StopDistance", 0.0f, WorldLimits::MaxRange);
        AddInactiveState([this] { UpdateInactive(); });
        machine.AddState(
            Move,
            [this]
            {
                // The order is given once per approach, with the player's position at that moment.
                // Without a target no order is given, and UpdateMove drops importance at its next
                // step.
                if (CreatureHub* t = target)
                    locomotion->SetMoveTarget(t->Body()->Position(), random.Float(0.5f, 0.7f), stopDistance, 500, true,
                                              true, false, nullptr);
            },
            [this] { UpdateMove(); });
        machine.TransitionTo(Inactive);
    }

    void ApproachPlayerBehaviour::Update(float)
    {
        // Drawing a new interval for each call keeps the steps irregular.
        if (steps.Due(clock->GameTime(), random.Float(1.25f, 1.75f)))
            machine.Update();
    }

    // Zero or less means not worth approaching: not a live player, out of range, or already within
    // stopDistance. With a range of 20 and a stop distance of 4, a player at 10 scores 300, one at
    // 3 scores 0 and one at 25 scores -225. UpdateMove uses the same score, so coming close enough
    // also ends the walk.
    float ApproachPlayerBehaviour::ScoreTarget(CreatureHub* candidate) const
    {
        float range = Range();
        if (!IsLiveCreature(*candidate) || !IsPlayerCreature(*candidate))
            return 0.0f;
        float d2 = Vector3::DistanceSquared(candidate->Body()->Position(), hub->Body()->Position());
        if (d2 < stopDistance * stopDistance)
            return 0.0f;
        return range * range - d2;
    }

    CreatureHub* ApproachPlayerBehaviour::FindTarget()
    {
        return FindBest([this](CreatureHub* candidate) { return ScoreTarget(candidate); });
    }

    void ApproachPlayerBehaviour::UpdateInactive()
    {
        if (IsActive())
            machine.TransitionTo(Move);
        // A world without settings counts as mode 0, in which no player is sought.
        int mode = worldInfo->WorldSettings ? static_cast<int>(worldInfo->WorldSettings->GameMode) : 0;
        if (mode <= 1)
            return;
        target = FindTarget();
        CreatureHub* t = target;
        if (t == nullptr)
        {
            importance = 0.0f;
            return;
        }
        // The player's component is itself a kind of CreatureHub, so the cast yields null for any
        // other creature.
        auto* player = dynamic_cast<PlayerComponent*>(t);
        SleepComponent* sleep = player != nullptr ? player->SleepControl() : nullptr;
        // A sleeping player draws the creature at this very step. For one awake the chance is 0.05
        // a second: a step of 1.5 s gives 0.075, or about one approach in 20 s.
        if (sleep != nullptr && sleep->IsSleeping())
            importance = 5.0f;
        else if (random.Float(0.0f, 1.0f) < 0.05f * steps.StepLength)
            importance = random.Float(1.0f, 4.0f);
    }

    // Giving up only drops importance; the change to Inactive waits until the behaviour is no
    // longer active.
    void ApproachPlayerBehaviour::UpdateMove()
    {
        CreatureHub* t = target;
        if (!IsActive())
            machine.TransitionTo(Inactive);
        else if (t == nullptr)
            importance = 0.0f;
        else if (locomotion->IsStuck() || !locomotion->Target() || ScoreTarget(t) <= 0.0f)
            importance = 0.0f;
        MurmurAndLookAround();
    }
} // namespace Game
