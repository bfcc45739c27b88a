/*
 * Pulls a straying creature back to its herd and calls herd members against an attacker. About
 * once a second the Inactive state compares the creature's position with the herd's centre and
 * turns the distance into importance; once active, Regroup walks to the centre, passing through
 * Stuck when the way is blocked. Members are found by walking the spawner's creatures and
 * comparing herd names, so no list of members is kept. The call for help comes from the attack
 * event and does not depend on the state.
 */
#include "game/components/creatures/behaviours/HerdBehaviour.h"

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/behaviours/ChaseBehaviour.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/CreatureSpawnSubsystem.h"
#include "game/worlds/WorldLimits.h"

using Engine::Vector3;

namespace Game
{
    namespace
    {
        using BehaviourStates::Inactive;
        using BehaviourStates::Stuck;
        constexpr const char* Regroup = "Regroup";
    } // namespace

    void HerdBehaviour::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        spawner = Container()->FindSubsystem<CreatureSpawnSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        herdName = values.GetValue<std::string>("HerdName");
        herdingRange = values.GetBoundedValue("HerdingRange", 0.0f, WorldLimits::MaxRange);
        defendsHerd = values.GetValue<bool>("DefendsHerd");
        hub->Health()->AttackedBy.Add(
            [this](CreatureHub* attacker)
            {
                // Harm without an attacker gives nobody to chase.
                if (attacker != nullptr)
                    CallForHelp(attacker, false, 20.0f, 30.0f);
            });
        machine.AddState(Inactive, nullptr, [this] { UpdateInactive(); });
        // A passing state: its entry goes straight back to Regroup, which orders a new walk. Half
        // the time it also makes a sound and gives up its importance.
        machine.AddState(Stuck,
                         [this]
                         {
                             machine.TransitionTo(Regroup);
                             if (random.Bool(0.5f))
                             {
                                 hub->Sounds()->PlaySound1(false);
                                 importance = 0.0f;
                             }
                         });
        machine.AddState(Regroup, [this] { EnterRegroup(); }, [this] { UpdateRegroup(); });
    }

    void HerdBehaviour::Update(float dt)
    {
        // Load enters no state, so the empty name on the first update starts the machine. Later
        // this line ends Regroup as soon as the behaviour is no longer active.
        if (machine.CurrentStateName().empty() || !IsActive())
            machine.TransitionTo(Inactive);
        // The state callbacks take no arguments, so UpdateRegroup reads the frame time from here.
        lastDt = dt;
        machine.Update();
    }

    std::optional<Vector3> HerdBehaviour::HerdCentre() const
    {
        if (herdName.empty())
            return std::nullopt;
        Vector3 p0 = hub->Body()->Position();
        Vector3 sum(0.0f, 0.0f, 0.0f);
        int count = 0;
        for (CreatureHub* c : spawner->Creatures())
        {
            // The distance first: most creatures of the world are out of range, and the body is the
            // one part of them that this reads in any case.
            Vector3 p = c->Body()->Position();
            // The creature itself passes at distance 0 only if the range is above 0. With a range
            // of 0 nobody counts and there is no centre.
            if (!(Vector3::DistanceSquared(p0, p) < herdingRange * herdingRange))
                continue;
            if (!(c->Health()->Health() > 0.0f))
                continue;
            HerdBehaviour* herd = c->Herd();
            if (herd == nullptr || herd->herdName != herdName)
                continue;
            sum += p;
            ++count;
        }
        // A creature alone in its herd gets its own position as the centre, so it never seems to
        // have strayed.
        if (count < 1)
            return std::nullopt;
        return sum / static_cast<float>(count);
    }

    // The members are those near the target, not near the caller. The caller can be among them if
    // it defends the herd too.
    void HerdBehaviour::CallForHelp(CreatureHub* target, bool isPersistent, float maxRange, float maxChaseTime)
    {
        Vector3 pt = target->Body()->Position();
        // The chases only take the target: the collection does not change while it is walked.
        for (CreatureHub* c : spawner->Creatures())
        {
            if (Vector3::DistanceSquared(pt, c->Body()->Position()) >= 256.0f)
                continue;
            HerdBehaviour* herd = c->Herd();
            if (herd == nullptr || herd->herdName != herdName || !herd->defendsHerd)
                continue;
            ChaseBehaviour* chase = c->Chase();
            // A member already chasing something keeps its target.
            if (chase != nullptr && chase->Target() == nullptr)
                chase->Attack(target, isPersistent, maxRange, maxChaseTime);
        }
    }

    void HerdBehaviour::UpdateInactive()
    {
        // The creatures' checks spread over the second by their phases in (-1, 1).
        double phase = static_cast<double>(InstanceHash() % 256) / 256.0;
        if (clock->PeriodicGameTimeEvent(1.0, phase))
        {
            if (std::optional<Vector3> c = HerdCentre())
            {
                // The last threshold passed wins: 14 gives 3 and 18 gives 50. The creature's own
                // position is part of the mean, so two members 24 apart are each 12 from the
                // centre and get 1. At 10 or less the importance is left as it is.
                float d = Vector3::Distance(*c, hub->Body()->Position());
                if (d > 10.0f)
                    importance = 1.0f;
                if (d > 12.0f)
                    importance = 3.0f;
                if (d > 16.0f)
                    importance = 50.0f;
                if (d > 20.0f)
                    importance = 250.0f;
            }
        }
        if (IsActive())
            machine.TransitionTo(Regroup);
    }

    void HerdBehaviour::EnterRegroup()
    {
        // The centre is worked out anew, since the herd may have moved since the check. Within 6
        // there is nothing to walk for. Starting beyond 10 and being content at 6 keeps the
        // creature from setting off again at once.
        std::optional<Vector3> c = HerdCentre();
        if (!c || Vector3::Distance(hub->Body()->Position(), *c) <= 6.0f)
        {
            importance = 0.0f;
            return;
        }
        // The importance stands for the distance here: 11 away gives 1 and a slow walk, 18 gives
        // 50 and near full speed, and 22 gives 250 and also 100 steps instead of 0.
        float speed = importance > 10.0f ? random.Float(0.9f, 1.0f) : random.Float(0.25f, 0.35f);
        int steps = importance > 200.0f ? 100 : 0;
        locomotion->SetMoveTarget(*c, speed, 7.0f, steps, false, true, false, nullptr);
    }

    void HerdBehaviour::UpdateRegroup()
    {
        BodyMotionComponent* motion = hub->BodyMotion();
        // The order is relative, so the current angles are subtracted from the wanted ones.
        motion->LookOrder(lookTarget - motion->LookAngles());
        if (locomotion->IsStuck())
            machine.TransitionTo(Stuck);
        // No destination means that the walk has ended or was never ordered. Dropping the
        // importance lets Update return to Inactive once the behaviour is no longer active.
        if (!locomotion->Target())
            importance = 0.0f;
        if (random.Float(0.0f, 1.0f) < 0.05f * lastDt)
            hub->Sounds()->PlaySound1(false);
        // A new direction comes about every 0.7 s on average, within 45 degrees to either side and
        // 10 degrees up or down, given in radians.
        if (random.Float(0.0f, 1.0f) < 1.5f * lastDt)
            lookTarget = Engine::Vector2(0.7853982f * random.Float(-1.0f, 1.0f), 0.17453294f * random.Float(-1.0f, 1.0f));
    }
} // namespace Game
