/*
 * Runs the three sides of riding: a tame mount that obeys its rider, a wild one that fights the
 * rider, and a hungry one that refuses for a while. Each behaviour has its own state machine and
 * sets an importance that states how strongly it claims the creature; MountComponent tells all
 * three whether somebody is on its back. Rider inputs arrive through the setters of
 * RiddenBehaviour, are used and cleared in its Update, and leave a flag that the unruly behaviour
 * reads. That behaviour in turn silences the ridden one through its importance.
 */
#include "game/components/creatures/behaviours/RidingBehaviours.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathHelpers.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/TemplateObject.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/MountComponent.h"
#include "game/components/creatures/RiderComponent.h"
#include "game/components/creatures/behaviours/EatBehaviour.h"
#include "game/components/creatures/behaviours/FleeBehaviour.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/worlds/WorldLimits.h"

using Engine::Vector2;
using Engine::Vector3;

namespace Game
{
    namespace
    {
        using BehaviourStates::Inactive;
        using BehaviourStates::Pause;
        constexpr const char* Ridden = "Ridden";
        constexpr const char* Buck = "Buck";
        constexpr const char* Bolt = "Bolt";
        constexpr const char* Stand = "Stand";
        constexpr const char* Unruly = "Unruly";
    } // namespace

    bool IsRideableVariant(const Entities::Entity& entity)
    {
        // An entity without a template counts as not tame. The suffix must end the name and match
        // in case: "Horse_Saddled" passes, "Saddled_Horse" does not.
        const Entities::TemplateObject* object = entity.Values().Template();
        return object != nullptr && object->Name().ends_with(RideableVariantSuffix);
    }

    // ---- Ridden ----

    float RiddenBehaviour::Importance() const
    {
        // Yields explicitly, because a ridden mount's 275 would otherwise outrank the unruly 210.
        return unruly != nullptr && unruly->Importance() > 0.0f ? 0.0f : importance;
    }

    void RiddenBehaviour::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        bodyTracking = Container()->FindSubsystem<BodyTrackingSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        mount = Entity()->FindComponent<MountComponent>(true);
        unruly = Entity()->FindComponent<UnrulyMountBehaviour>();
        isVariant = IsRideableVariant(*Entity());
        machine.AddState(Inactive, nullptr,
                         [this]
                         {
                             if (IsActive())
                                 machine.TransitionTo(Pause);
                         });
        machine.AddState(
            Pause,
            [this]
            {
                if (RiderComponent* rider = FindNearbyRider(6.0f))
                {
                    // Heads for where the rider stands on entering Pause; the target is not
                    // updated if the rider walks on.
                    locomotion->SetMoveTarget(rider->Hub()->Body()->Position(), random.Float(0.2f, 0.3f), 3.25f, 0,
                                              false, true, false, nullptr);
                    if (random.Float(0.0f, 1.0f) < 0.5f)
                        hub->Sounds()->PlaySound1(true);
                }
            },
            [this]
            {
                if (mount->Rider() != nullptr)
                    machine.TransitionTo(Ridden);
                hub->CreatureModel()->LookRandomOrder(true);
            });
        machine.AddState(
            Ridden,
            [this]
            {
                // Each ride starts afresh: the old route is dropped and speed begins at 0 with
                // step 1 selected, whatever the previous rider left behind.
                locomotion->Stop();
                speed = 0.0f;
                speedStep = 1;
            },
            [this] { SteerByRider(); });
        machine.TransitionTo(Inactive);
    }

    void RiddenBehaviour::Update(float)
    {
        // The machine must run before the inputs are cleared, since SteerByRider reads them inside
        // this call.
        machine.Update();
        // Inputs last for one update, so the rider's side has to set them again each frame.
        // hadInput keeps the fact that there were some until the next update, for the unruly mount
        // to read.
        if (speedStepInput != 0 || turnInput != 0.0f || jumpInput != 0.0f)
        {
            speedStepInput = 0;
            turnInput = 0.0f;
            jumpInput = 0.0f;
            hadInput = true;
        }
        else
            hadInput = false;
        // The offset spreads the once-a-second checks of different creatures over the second: a
        // hash of 1234 gives 0.34. Importance can therefore lag behind mounting or dismounting by
        // up to a second.
        if (clock->PeriodicGameTimeEvent(1.0, (InstanceHash() % 100) * 0.01))
        {
            importance = 0.0f;
            if (isVariant)
            {
                // Carrying a rider claims the creature strongly, while a rider within 7 is only a
                // mild reason to come closer. A kind that is not tame stays at 0.
                if (mount->Rider() != nullptr)
                    importance = 275.0f;
                else if (FindNearbyRider(7.0f) != nullptr)
                    importance = 7.0f;
            }
        }
        if (!IsActive())
            machine.TransitionTo(Inactive);
    }

    RiderComponent* RiddenBehaviour::FindNearbyRider(float radius)
    {
        bodies.clear();
        Vector3 own = hub->Body()->Position();
        // The tracker is asked with X and Z only, so the loop below measures again with height: a
        // body 3 across and 6 up has a squared distance of 45 and fails a radius of 6 (36).
        bodyTracking->FindBodiesAroundPoint(Vector2(own.X, own.Z), radius, bodies);
        RiderComponent* found = nullptr;
        // Takes the first rider in the tracker's order, not the nearest one.
        for (BodyComponent* body : bodies)
            if (body != hub->Body() && Vector3::DistanceSquared(own, body->Position()) < radius * radius)
                if ((found = body->Entity()->FindComponent<RiderComponent>(false)) != nullptr)
                    break;
        // Emptied so that no body pointers outlive the search; the vector is a member only to be
        // reused.
        bodies.clear();
        return found;
    }

    void RiddenBehaviour::SteerByRider()
    {
        float dt = clock->FrameDelta();
        // Out-of-range requests stick at the ends: one more step up at 4 stays at 4.
        speedStep = std::clamp(speedStep + speedStepInput, 0, 4);
        // A gallop lasts 8 to 12 s, and a further step up while galloping restarts the time. Steps
        // 0 and 4 can only be reached by an input that sets the timer, so a leftover negative
        // value does not end them at once.
        if (speedStep == 4 && speedStepInput > 0)
            stepTimer = random.Float(8.0f, 12.0f);
        // Backing off lasts 1.25 s after the latest step down, then gives way to step 1.
        if (speedStep == 0 && speedStepInput < 0)
            stepTimer = 1.25f;
        stepTimer -= dt;
        if (stepTimer <= 0.0f && speedStep == 4)
        {
            speedStep = 3;
            stepRate = 0.25f;
        }
        else if (stepTimer <= 0.0f && speedStep == 0)
        {
            speedStep = 1;
            stepRate = 100.0f;
        }
        else
            stepRate = 100.0f;

        BodyMotionComponent* motion = hub->BodyMotion();
        if (clock->PeriodicGameTimeEvent(0.25, 0.0))
        {
            // Pushing against something without getting on drops back to a walk.
            Vector3 change = hub->Body()->CollisionVelocityChange();
            float h = Vector2(change.X, change.Z).Length();
            float v = hub->Body()->Velocity().Length();
            // Stalled means a sideways push from a collision together with at most half the
            // intended speed: at speed 0.6 and a walk speed of 5 the limit is 1.5. Backing off is
            // exempt.
            bool stalled = speedStep != 0 && h >= 0.1f && v <= std::fabs(0.5f * speed * motion->WalkSpeed());
            double now = clock->GameTime();
            // Checks come four times a second and each one without a stall renews the time, so a
            // brief bump costs nothing; only more than 0.75 s without progress lowers the step.
            if (!stalled)
                lastProgressTime = now;
            else if (now - lastProgressTime > 0.75)
                speedStep = 1;
        }
        // Closes a share of the gap to the step's speed, limited to the whole gap: at rate 100 and
        // dt 0.02 the product 2 is cut to 1 and the speed is reached within the frame.
        speed +=
            Engine::MathHelpers::Saturate(stepRate * dt) * (SpeedSteps[static_cast<std::size_t>(speedStep)] - speed);
        // Eases towards the input by 2 a second, 4% of the gap at dt 0.02. As the input is cleared
        // after each update, the turn fades to 0 once the rider lets go.
        turn += 2.0f * dt * (std::clamp(turnInput, -0.5f, 0.5f) - turn);
        motion->TurnOrder(Vector2(turn, 0.0f));
        motion->WalkOrder(Vector2(0.0f, speed));
        // The look order is the gap between the wanted angle, twice the turn, and the present one,
        // so the head leads into the curve. Standing still leaves the look to others.
        if (std::fabs(speed) > 0.01f || std::fabs(turn) > 0.01f)
            motion->LookOrder(Vector2(2.0f * turn, 0.0f) - motion->LookAngles());
        // Keeps a stronger jump order that was already given.
        motion->JumpOrder(std::max(motion->JumpOrder(), jumpInput));
    }

    // ---- Bucking ----

    void BuckingBehaviour::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        mount = Entity()->FindComponent<MountComponent>(true);
        isWild = !IsRideableVariant(*Entity());
        machine.AddState(
            Inactive,
            [this]
            {
                // Forgetting the rider here, and not when it leaves the saddle, lets the other
                // states still know whom to run from.
                rider = nullptr;
                importance = 0.0f;
            },
            [this]
            {
                // The fight starts about a second after mounting on average, not at once.
                if (isWild && Chance(1.0f))
                    if (RiderComponent* on = mount->Rider())
                    {
                        importance = 220.0f;
                        // Counts from the start of the fight rather than from mounting, so the
                        // three seconds of ThrowChance begin here.
                        rideStartTime = clock->GameTime();
                        rider = on;
                    }
                if (IsActive())
                    machine.TransitionTo(Buck);
            });
        machine.AddState(
            Buck,
            [this]
            {
                hub->Sounds()->PlayHurtSound();
                locomotion->Stop();
            },
            [this] { UpdateBuck(); });
        machine.AddState(
            Bolt,
            [this]
            {
                hub->Sounds()->PlayHurtSound();
                // Bolts to a random point up to 15 away along X and along Z, at its present
                // height.
                Vector3 destination =
                    hub->Body()->Position() + Vector3(random.Float(-15.0f, 15.0f), 0.0f, random.Float(-15.0f, 15.0f));
                locomotion->SetMoveTarget(destination, 1.0f, 2.0f, 0, false, true, false, nullptr);
            },
            [this]
            {
                if (!IsActive())
                    machine.TransitionTo(Inactive);
                else if (mount->Rider() == nullptr)
                {
                    // Dropping the importance gives up the claim on the creature, and in the same
                    // update the flee behaviour learns whom to avoid.
                    importance = 0.0f;
                    RunFromRider();
                }
                else if (!locomotion->Target() || locomotion->IsStuck())
                    ChooseNextState();
                if (Chance(0.5f))
                {
                    hub->BodyMotion()->JumpOrder(1.0f);
                    hub->Sounds()->PlayHurtSound();
                }
            });
        machine.AddState(
            Stand,
            [this]
            {
                hub->Sounds()->PlayHurtSound();
                locomotion->Stop();
            },
            [this]
            {
                if (!IsActive())
                    machine.TransitionTo(Inactive);
                else if (mount->Rider() == nullptr)
                    importance = 0.0f;
                // Follows the clock rather than the entry into the state, so the first stand may
                // be shorter than two seconds. The draw can also pick Stand again.
                if (clock->PeriodicGameTimeEvent(2.0, 0.0))
                    ChooseNextState();
            });
        machine.TransitionTo(Inactive);
    }

    bool BuckingBehaviour::Chance(float rate)
    {
        // Turns a rate into a chance per frame: rate 3 at a frame of 0.02 s gives 0.06. Once the
        // product reaches 1 the event happens in each frame, so very long frames thin the events
        // out.
        return random.Float(0.0f, 1.0f) < rate * clock->FrameDelta();
    }

    void BuckingBehaviour::ChooseNextState()
    {
        float r = random.Float(0.0f, 1.0f);
        // Half of the draws buck, three in ten bolt and two in ten stand; 0.65, for example,
        // bolts. The present state may be drawn again.
        machine.TransitionTo(r < 0.5f ? Buck : r < 0.8f ? Bolt : Stand);
    }

    void BuckingBehaviour::RunFromRider()
    {
        // Uses the remembered rider, because the mount no longer has one by now. Without a
        // remembered rider, or without a flee behaviour, nothing happens.
        RiderComponent* former = rider;
        if (former == nullptr)
            return;
        if (auto* flee = Entity()->FindComponent<FleeBehaviour>(false))
            flee->RunAwayFrom(former->Hub()->Body());
    }

    void BuckingBehaviour::ThrowChance()
    {
        RiderComponent* on = mount->Rider();
        // No rider can be thrown or hurt during the first three seconds of the fight.
        if (on == nullptr || !(clock->GameTime() - rideStartTime > 3.0))
            return;
        HealthComponent* health = on->Hub()->Health();
        // Runs once per bucking jump, about twice a second, so a 0.05 chance throws the rider
        // after some ten seconds of bucking on average.
        if (random.Float(0.0f, 1.0f) < 0.05f)
        {
            on->StartDismounting();
            if (health != nullptr)
                health->Injure(random.Float(0.05f, 0.2f), hub, false, BuckedCause);
        }
        // A separate draw: a rider thrown just now may be hurt again, for 0.25 at most in one
        // call.
        if (random.Float(0.0f, 1.0f) < 0.25f && health != nullptr)
            health->Injure(0.05f, hub, false, BuckedCause);
    }

    void BuckingBehaviour::UpdateBuck()
    {
        if (!IsActive())
        {
            machine.TransitionTo(Inactive);
            return;
        }
        // The update goes on after the rider is gone, so ThrowChance below has to cope with an
        // empty saddle.
        if (mount->Rider() == nullptr)
        {
            importance = 0.0f;
            RunFromRider();
        }
        if (Chance(1.0f))
            hub->Sounds()->PlayHurtSound();
        // Walk, turn and look are redrawn at their own rates and held in between, which gives
        // jerks instead of a tremble. The forward part runs from -0.5 to 1.5 and so leans
        // forwards.
        if (Chance(3.0f))
            walkOrder = Vector2(random.Float(-0.5f, 0.5f), random.Float(-0.5f, 1.5f));
        if (Chance(2.5f))
            turnOrder.X = random.Float(-1.0f, 1.0f);
        BodyMotionComponent* motion = hub->BodyMotion();
        // The chance to throw is tied to the jump, so a rider comes off or is hurt only at a leap.
        if (Chance(2.0f))
        {
            motion->JumpOrder(random.Float(0.9f, 1.0f));
            ThrowChance();
        }
        if (Chance(4.0f))
            lookOrder.X = random.Float(-3.0f, 3.0f);
        if (Chance(0.25f))
            ChooseNextState();
        // Given again in each update from the held values, even when nothing was redrawn.
        motion->WalkOrder(walkOrder);
        motion->TurnOrder(turnOrder);
        motion->LookOrder(lookOrder);
    }

    // ---- Unruly mount ----

    void UnrulyMountBehaviour::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        mount = Entity()->FindComponent<MountComponent>(true);
        ridden = Entity()->FindComponent<RiddenBehaviour>(true);
        eat = Entity()->FindComponent<EatBehaviour>(true);
        unrulyProbability = values.GetBoundedValue("UnrulyProbability", 0.0f, 1.0f);
        unrulyUntil = values.GetBoundedValue("UnrulyUntil", -WorldLimits::MaxGameTime, WorldLimits::MaxGameTime);
        // A random phase spreads the checks of different mounts. The draw in Inactive and the
        // importance in Update share it, so they fall on the same tick.
        checkPhase = random.Float(0.0f, 100.0f);
        isVariant = IsRideableVariant(*Entity());
        machine.AddState(Inactive, nullptr,
                         [this]
                         {
                             // One draw a second while ridden: a probability of 0.05 starts an
                             // unruly time after about 20 s on average. A tame mount must also be
                             // hungry at the draw. Only Inactive draws, so a running Unruly state
                             // does not prolong itself.
                             if (clock->PeriodicGameTimeEvent(1.0, checkPhase) && mount->Rider() != nullptr &&
                                 random.Float(0.0f, 1.0f) < unrulyProbability)
                                 if (!isVariant || eat->Satiation() <= 0.0f)
                                     unrulyUntil = worldInfo->TotalGameTime() + random.Float(60.0f, 120.0f);
                             if (IsActive())
                                 machine.TransitionTo(Unruly);
                         });
        machine.AddState(Unruly, nullptr,
                         [this]
                         {
                             // RiddenBehaviour records inputs even while it yields, which is how
                             // the refused orders are noticed here.
                             if (ridden->HadInput())
                             {
                                 hub->CreatureModel()->HeadShakeOrder(random.Float(0.6f, 1.0f));
                                 hub->Sounds()->PlayHurtSound();
                             }
                         });
        machine.TransitionTo(Inactive);
    }

    void UnrulyMountBehaviour::Save(Entities::ValueTree& values, Entities::EntityIdIndex&)
    {
        // Stored as a point in total game time, not as time left, so Load can compare it directly
        // with the world's clock.
        values.SetValue("UnrulyUntil", unrulyUntil);
    }

    void UnrulyMountBehaviour::Update(float)
    {
        // Runs before the importance is set, so an unruly time drawn in this update already counts
        // in the check below.
        machine.Update();
        if (!IsActive())
            machine.TransitionTo(Inactive);
        // Feeding the mount or getting off ends the claim at the next check, though unrulyUntil
        // may still lie ahead; a new rider on a hungry mount before that time meets the same
        // refusal.
        if (clock->PeriodicGameTimeEvent(1.0, checkPhase))
            importance =
                worldInfo->TotalGameTime() < unrulyUntil && eat->Satiation() <= 0.0f && mount->Rider() != nullptr
                    ? 210.0f
                    : 0.0f;
    }
} // namespace Game
