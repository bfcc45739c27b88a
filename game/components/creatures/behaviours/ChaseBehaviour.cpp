/*
 * Lets a creature pick a target, run after it and hit it. A chase starts through Attack, called
 * when the creature is hurt, touched, or has seen prey long enough; Attack only sets the target,
 * the limits and the importance, and the machine follows once the behaviour is active. Update does
 * the looking and hitting every frame, while the states run in slower steps and steer the
 * movement. A chase ends by setting the importance to 0, after which the machine returns to
 * looking and clears the target. ScoreTarget decides both whom to pick and whether the current
 * target is lost.
 */
#include "game/components/creatures/behaviours/ChaseBehaviour.h"

#include <cmath>

#include "engine/math/Matrix.h"
#include "engine/math/Ray3.h"
#include "engine/math/Vector2.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/behaviours/WanderBehaviour.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "game/subsystems/world/NoiseSubsystem.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/worlds/WorldLimits.h"
#include "game/worlds/WorldSettings.h"

using Engine::Vector3;

namespace Game
{
    namespace
    {
        constexpr const char* LookForTarget = "LookForTarget";
        constexpr const char* Reposition = "Reposition";
        constexpr const char* Chase = "Chase";

        // Water creatures take only targets in the water.
        bool IsWaterCategory(int category)
        {
            return category == 4 || category == 8;
        }
    } // namespace

    void ChaseBehaviour::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        Entities::EntityContainer& container = *Container();
        worldInfo = container.FindSubsystem<WorldInfoSubsystem>(true);
        players = container.FindSubsystem<PlayerRegistrySubsystem>(true);
        sky = container.FindSubsystem<SkySubsystem>(true);
        bodies = container.FindSubsystem<BodyTrackingSubsystem>(true);
        clock = container.FindSubsystem<GameClockSubsystem>(true);
        noise = container.FindSubsystem<NoiseSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        miner = Entity()->FindComponent<MinerComponent>(true);
        // The wander behaviour is optional, so it has to be tested for null before use.
        wander = Entity()->FindComponent<WanderBehaviour>(false);
        model = Entity()->FindComponent<CreatureModelComponent>(true);
        dayChaseRange = values.GetBoundedValue("DayChaseRange", 0.0f, WorldLimits::MaxRange);
        nightChaseRange = values.GetBoundedValue("NightChaseRange", 0.0f, WorldLimits::MaxRange);
        dayChaseTime = values.GetBoundedValue("DayChaseTime", 0.0f, WorldLimits::MaxDuration);
        nightChaseTime = values.GetBoundedValue("NightChaseTime", 0.0f, WorldLimits::MaxDuration);
        autoChaseMask = values.GetValue<int>("AutoChaseMask");
        autoChaseProbability = values.GetBoundedValue("AutoChaseProbability", 0.0f, 1.0f);
        chaseWhenAttackedProbability = values.GetBoundedValue("ChaseWhenAttackedProbability", 0.0f, 1.0f);
        chaseOnTouchProbability = values.GetBoundedValue("ChaseOnTouchProbability", 0.0f, 1.0f);
        hub->Health()->AttackedBy.Add([this](CreatureHub* attacker) { OnAttacked(attacker); });
        hub->Body()->CollidedWithBody.Add([this](BodyComponent& other) { OnTouched(other); });

        machine.AddState(
            LookForTarget,
            [this]
            {
                importance = 0.0f;
                target = nullptr;
            },
            [this] { UpdateLookForTarget(); });
        machine.AddState(
            Reposition,
            [this]
            {
                // The detour goes to a random point up to 6 away along X and along Z, at the same
                // height.
                Vector3 p = hub->Body()->Position() +
                            Vector3(6.0f * random.Float(-1.0f, 1.0f), 0.0f, 6.0f * random.Float(-1.0f, 1.0f));
                locomotion->SetMoveTarget(p, 1.0f, 1.0f, 0, false, true, false, nullptr);
            },
            [this]
            {
                // Reaching the point and failing to reach it both lead back to the chase, because
                // the detour only serves to get the creature out of the spot where it was stuck.
                if (locomotion->IsStuck() || !locomotion->Target())
                    machine.TransitionTo(Chase);
                if (!IsActive())
                    machine.TransitionTo(LookForTarget);
            },
            [this] { locomotion->Stop(); });
        machine.AddState(
            Chase,
            [this]
            {
                noise->MakeNoise(hub->Body(), 0.25f, 6.0f);
                hub->Sounds()->PlaySound1(false);
                // A next step time of 0 is already past, so the first chase step comes at the next
                // Update instead of after a full step.
                steps.NextStepTime = 0.0;
            },
            [this] { UpdateChase(); });
        machine.TransitionTo(LookForTarget);
    }

    int ChaseBehaviour::GameMode() const
    {
        // Without world settings the mode counts as 0, which ScoreTarget and OnTouched treat as a
        // mode where players are not picked as new targets.
        return worldInfo->WorldSettings ? static_cast<int>(worldInfo->WorldSettings->GameMode) : 0;
    }

    // Replaces any chase in progress, and does not look at the cooldown, which the callers have to
    // respect if they want to. The state is not changed here: the importance of 200 has to make
    // the behaviour active first.
    void ChaseBehaviour::Attack(CreatureHub* newTarget, bool persistent, float maxRange, float maxChaseTime)
    {
        target = newTarget;
        steps.NextStepTime = 0.0;
        range = maxRange;
        chaseTimeLeft = maxChaseTime;
        isPersistent = persistent;
        importance = 200.0f;
    }

    void ChaseBehaviour::OnAttacked(CreatureHub* attacker)
    {
        if (attacker == nullptr || attacker == hub)
            return;
        if (random.Float(0.0f, 1.0f) < chaseWhenAttackedProbability)
        {
            // A creature that strikes back without fail also does so stubbornly, within 30 for 60
            // s; one that does so by chance gives up after 7 s or beyond a range of 7.
            if (chaseWhenAttackedProbability >= 1.0f)
                Attack(attacker, true, 30.0f, 60.0f);
            else
                Attack(attacker, false, 7.0f, 7.0f);
        }
    }

    void ChaseBehaviour::OnTouched(BodyComponent& other)
    {
        // A touch starts a chase only when there is no target and the cooldown is over; the random
        // draw comes last, so it is made only when it matters.
        if (target == nullptr && cooldown <= 0.0f && random.Float(0.0f, 1.0f) < chaseOnTouchProbability)
        {
            if (CreatureHub* otherHub = HubOfBody(&other))
            {
                bool isPlayer = otherHub->IsPlayer();
                // Players need a game mode above 1, other creatures a category that shares a bit
                // with the mask.
                if ((isPlayer && GameMode() > 1) || (!isPlayer && (otherHub->Category() & autoChaseMask) != 0))
                    Attack(otherHub, false, 7.0f, 7.0f);
            }
        }
        // A target standing on the creature's back is out of reach of its forward hit, so the
        // creature jumps to shake it off. This also covers a target set just above.
        if (target != nullptr && &other == target->Body() && other.StandingOnBody() == hub->Body())
            hub->BodyMotion()->JumpOrder(1.0f);
    }

    void ChaseBehaviour::Update(float dt)
    {
        // The cooldown runs on below 0, so the tests compare with 0 and not for equality.
        cooldown -= dt;
        if (IsActive() && target != nullptr)
        {
            chaseTimeLeft -= dt;
            if (target->CreatureModel() != nullptr)
                model->LookAtOrder(target->CreatureModel()->EyePosition());
            // The attack order is given anew in each frame in range; the hit itself is dealt only
            // at the moment the model reports.
            if (IsTargetInAttackRange(*target->Body()))
                model->AttackOrder(true);
            if (model->IsAttackHitMoment())
            {
                Vector3 hitPoint;
                // The target may have moved since the attack began, so a ray decides whether
                // anything is hit, and the body it meets takes the blow, which can be a mount
                // instead of the rider.
                if (BodyComponent* hitBody = FindHitPoint(*target->Body(), hitPoint))
                {
                    // A hit prolongs a chase that is about to run out but never shortens it: with
                    // 0.5 s left it gets 2 s, or 8 to 10 s when persistent, while 20 s stay 20 s.
                    chaseTimeLeft = std::max(chaseTimeLeft, isPersistent ? random.Float(8.0f, 10.0f) : 2.0f);
                    miner->Hit(*hitBody, hitPoint, hub->Body()->Matrix().Forward());
                    hub->Sounds()->PlaySound2();
                }
            }
        }
        // The random step length spreads the costly searches and path orders of many creatures
        // over different frames.
        if (steps.Due(clock->GameTime(), random.Float(0.25f, 0.35f)))
            machine.Update();
    }

    void ChaseBehaviour::UpdateLookForTarget()
    {
        if (IsActive())
        {
            machine.TransitionTo(Chase);
            return;
        }
        // After a chase that ran out of time the creature looks for nobody until the cooldown is
        // over.
        if (cooldown > 0.0f)
            return;
        // A target set by Attack that is still worth chasing is kept while the behaviour waits to
        // become active.
        if (target != nullptr && ScoreTarget(target) > 0.0f)
            return;
        // A creature with 0.4 of its health or less starts no chase of its own, though it can
        // still answer an attack.
        if (!(hub->Health()->Health() > 0.4f))
            return;
        float light = sky->SkyLightIntensity();
        range = light < 0.2f ? nightChaseRange : dayChaseRange;
        CreatureHub* candidate = FindTarget();
        // The time adds up while each step finds some candidate, not necessarily the same one, and
        // a single step without one starts it again from 0.
        if (candidate != nullptr)
            foundTime += steps.StepLength;
        else
            foundTime = 0.0f;
        // Passing 3 s also proves that the candidate is not null, since a missing one has just
        // reset the time.
        if (foundTime > 3.0f)
        {
            bool day = light >= 0.1f;
            // The extra 6 keeps a target found at the edge of the range from being lost at its
            // first step back: a range of 10 becomes 16. The time is cut by up to a quarter, so 20
            // s become 15 to 20.
            Attack(candidate, !day, (day ? dayChaseRange : nightChaseRange) + 6.0f,
                   (day ? dayChaseTime : nightChaseTime) * random.Float(0.75f, 1.0f));
        }
    }

    // The order of the tests matters: time and target are checked before the target is
    // dereferenced, and being stuck before a new move is ordered.
    void ChaseBehaviour::UpdateChase()
    {
        if (!IsActive())
        {
            machine.TransitionTo(LookForTarget);
            return;
        }
        if (chaseTimeLeft <= 0.0f)
        {
            // Of the ways a chase ends, this is the only one that sets a cooldown; after losing
            // its target or getting stuck the creature may look again at once.
            cooldown = random.Float(10.0f, 60.0f);
            importance = 0.0f;
            return;
        }
        if (target == nullptr)
        {
            importance = 0.0f;
            return;
        }
        if (target->Health()->Health() <= 0.0f)
        {
            if (wander != nullptr)
                clock->QueueGameTimeDelayedExecution(clock->GameTime() + random.Float(1.0f, 3.0f),
                                                     [this, alive = Entity()->weak_from_this()]
                                                     {
                                                         if (alive.expired() || target == nullptr)
                                                             return;
                                                         wander->AttractTo(target->Body()->Position());
                                                     });
            importance = 0.0f;
            return;
        }
        if (!isPersistent && locomotion->IsStuck())
        {
            importance = 0.0f;
            return;
        }
        if (isPersistent && locomotion->IsStuck())
        {
            // A persistent creature does not give up when stuck but tries from another spot,
            // keeping its target and its remaining time.
            machine.TransitionTo(Reposition);
            return;
        }
        // The score is 0 when the target is beyond the range or, for a water creature, out of the
        // water. Three seconds of this in a row end the chase, so a short leap out of reach does
        // not.
        if (ScoreTarget(target) <= 0.0f)
            lostTime += steps.StepLength;
        else
            lostTime = 0.0f;
        if (lostTime > 3.0f)
        {
            importance = 0.0f;
            return;
        }
        // A persistent chaser gets a larger figure for its move order, and a fixed time step
        // raises it from 500 to 2000; the others get 0.
        int searchSteps = !isPersistent ? 0 : (clock->FixedTimeStep() ? 2000 : 500);
        Vector3 own = hub->Body()->BoundingBox().Center();
        Vector3 other = target->Body()->BoundingBox().Center();
        float distance = Vector3::Distance(own, other);
        // Near the target the creature aims ahead of it by 0.2 s for each unit of distance: at 3
        // away and a target speed of 2 that is 0.6 s, or 1.2 ahead. From 4 on it heads for the
        // present position.
        float lead = distance < 4.0f ? 0.2f : 0.0f;
        Vector3 destination = other + target->Body()->Velocity() * (lead * distance);
        locomotion->SetMoveTarget(destination, 1.0f, 1.5f, searchSteps, true, false, true, target->Body());
        // Scaled by the step length, the chance comes to about one sound in three seconds.
        if (random.Float(0.0f, 1.0f) < 0.33f * steps.StepLength)
            hub->Sounds()->PlaySound2();
    }

    CreatureHub* ChaseBehaviour::FindTarget()
    {
        Vector3 position = hub->Body()->Position();
        // The search is given only X and Z; height comes in through the distance that ScoreTarget
        // measures.
        return FindBestCreature(*bodies, position.X, position.Z, range, bodyList,
                                [this](CreatureHub* candidate) { return ScoreTarget(candidate); });
    }

    // The score is what is left of the range, so the nearest candidate wins: with a range of 10,
    // one at 4 scores 6. It reads the shared range, which the search sets to the sight range and
    // Attack to the chase range.
    float ChaseBehaviour::ScoreTarget(CreatureHub* candidate) const
    {
        if (candidate == nullptr || candidate == hub)
            return 0.0f;
        bool isPlayer = IsPlayerCreature(*candidate);
        bool isCurrent = candidate == target;
        // The current target skips the game mode, mask and phase tests, so a creature can pursue
        // an attacker it would not have picked itself.
        bool playersAllowed = isCurrent || GameMode() > 1;
        bool isPrey = isCurrent;
        if (!isPrey && (candidate->Category() & autoChaseMask) != 0)
        {
            // Each pair of creatures has its own phase in every 200 s of game time.
            double phase = static_cast<double>(0.005f) * clock->GameTime() + (InstanceHash() % 1000) / 1000.0 +
                           (candidate->InstanceHash() % 1000) / 1000.0;
            // The phase is the same whichever of the two creatures asks. At 100 s with hash parts
            // 0.25 and 0.4 it is 1.15, which wraps to 0.15; a probability of 0.3 then accepts the
            // pair, as it does for 60 s out of 200.
            isPrey = std::fmod(phase, 1.0) < autoChaseProbability;
        }
        if (!((!isPlayer && isPrey) || (isPlayer && playersAllowed)))
            return 0.0f;
        if (!IsLiveCreature(*candidate))
            return 0.0f;
        if (IsWaterCategory(hub->Category()) && !IsBodyInWater(*candidate->Body()))
            return 0.0f;
        float d = Vector3::Distance(hub->Body()->Position(), candidate->Body()->Position());
        return d < range ? range - d : 0.0f;
    }

    // A body counts as in the water when it is itself immersed, or when the body it rides or
    // stands on is, so a player in a boat is within reach of a water creature.
    bool ChaseBehaviour::IsBodyInWater(const BodyComponent& body) const
    {
        if (body.ImmersionDepth() > 0.0f)
            return true;
        if (body.ParentBody() != nullptr && IsBodyInWater(*body.ParentBody()))
            return true;
        const BodyComponent* below = body.StandingOnBody();
        // The supporting body has to be lower, which makes each such step go down and keeps the
        // recursion from circling between bodies that touch.
        return below != nullptr && below->Position().Y < body.Position().Y && IsBodyInWater(*below);
    }

    bool ChaseBehaviour::IsBodyInAttackRange(const BodyComponent& body) const
    {
        Engine::BoundingBox a = hub->Body()->BoundingBox(), b = body.BoundingBox();
        Vector3 d = b.Center() - a.Center();
        float length = d.Length();
        Vector3 dir = d / length;
        float halfWidths = 0.5f * ((a.Max.X - a.Min.X) + (b.Max.X - b.Min.X));
        float halfHeights = 0.5f * ((a.Max.Y - a.Min.Y) + (b.Max.Y - b.Min.Y));
        // Bodies that overlap in height are side by side: the centres may be up to 0.99 farther
        // apart than the half widths, and the target has to lie within about 75 degrees of
        // straight ahead. Widths of 1 and 0.6, taken along X, give a reach of 0.8 + 0.99 = 1.79.
        if (std::fabs(d.Y) < 0.99f * halfHeights)
            return length < halfWidths + 0.99f && Vector3::Dot(dir, hub->Body()->Matrix().Forward()) > 0.25f;
        // Otherwise one is above the other: the gap may be at most 0.3, and the line between the
        // centres has to be within about 37 degrees of upright, in either direction.
        return length < halfHeights + 0.3f && std::fabs(Vector3::Dot(dir, Vector3(0.0f, 1.0f, 0.0f))) > 0.8f;
    }

    // A rider or a body standing on another also counts as in range when what carries it is, and
    // FindHitPoint accepts a hit on the carrier to match.
    bool ChaseBehaviour::IsTargetInAttackRange(const BodyComponent& body) const
    {
        if (IsBodyInAttackRange(body))
            return true;
        if (body.ParentBody() != nullptr && IsTargetInAttackRange(*body.ParentBody()))
            return true;
        const BodyComponent* below = body.StandingOnBody();
        return below != nullptr && below->Position().Y < body.Position().Y && IsTargetInAttackRange(*below);
    }

    BodyComponent* ChaseBehaviour::FindHitPoint(BodyComponent& targetBody, Vector3& hitPoint)
    {
        Vector3 ca = hub->Body()->BoundingBox().Center(), cb = targetBody.BoundingBox().Center();
        Engine::Ray3 ray(ca, Vector3::Normalize(cb - ca));
        std::optional<BodyRaycastResult> r = miner->RaycastBody(ray, MinerComponent::SolidRaycastMode);
        // The ray starts at the creature's centre, so 1.75 includes half its own body. Something
        // else standing between the two makes the blow miss, unless it is tied to the target as
        // parent, child or support.
        if (r && r->Distance < 1.75f &&
            (r->Body == &targetBody || r->Body->IsChildOf(&targetBody) || targetBody.IsChildOf(r->Body) ||
             targetBody.StandingOnBody() == r->Body))
        {
            hitPoint = r->HitPoint();
            return r->Body;
        }
        hitPoint = Vector3(0.0f, 0.0f, 0.0f);
        // Null is the sign of a miss; the zero point set above is not a position to use.
        return nullptr;
    }
} // namespace Game
