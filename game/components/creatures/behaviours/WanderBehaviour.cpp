/*
 * Drives two idle behaviours through state machines whose callbacks draw timers, targets and the
 * next state at random. The first one walks to a point mostly ahead of the creature, then looks
 * around, feeds or goes inactive, and it starts moving only once it is the active behaviour. The
 * second one picks points in any direction and alternates walking with short pauses and grazing.
 * Both hand the walk to the locomotion and learn that it is over when the locomotion has no target
 * left. Their importance is drawn at random, and the states read the time step from a shared place
 * because their callbacks take no arguments.
 */
#include "game/components/creatures/behaviours/WanderBehaviour.h"

#include <cmath>

#include "engine/math/Matrix.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"

using Engine::Vector3;

namespace Game
{
    using BehaviourStates::Inactive;
    using BehaviourStates::LookAround;
    using BehaviourStates::Move;
    using BehaviourStates::Stuck;

    namespace
    {
        constexpr const char* Feed = "Feed";
        using BehaviourStates::Pause;
        constexpr const char* Graze = "Graze";

        // The first free cell above the highest filled cell of the column under the point. Until the
        // column's chunk has its top heights (it is lit in state 6) the column tells nothing: the
        // height the creature is at stands in. (A world opens with its creatures before their terrain
        // is back; a top height of 0 there would send a creature in water swimming to the bottom.)
        float GroundTargetHeight(const TerrainSubsystem& terrain, float x, float z, float height)
        {
            // Floor, not a plain cast, picks the cell: x = -0.5 lies in cell -1, while a cast
            // would give 0.
            int cx = static_cast<int>(std::floor(x)), cz = static_cast<int>(std::floor(z));
            const TerrainChunk* chunk = terrain.Terrain()->ChunkAtCell(cx, cz);
            if (!chunk || chunk->State < 6)
                return height;
            return static_cast<float>(terrain.Terrain()->TopHeight(cx, cz) + 1);
        }

        // An everyday walk: arrival within 1 on the ground plane, no paths, no detours.
        void WalkTo(LocomotionComponent& locomotion, const Vector3& target, float speed)
        {
            locomotion.SetMoveTarget(target, speed, 1.0f, 0, false, true, false, nullptr);
        }
    } // namespace

    // The states must be registered before the closing transition, which enters Inactive and so
    // draws the first importance between 0 and 1.
    void WanderBehaviour::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        keepWandering = values.GetValue<bool>("KeepWandering");

        machine.AddState(
            Inactive, [this] { importance = random.Float(0.0f, 1.0f); },
            [this]
            {
                // A chance proportional to the time step makes the rate independent of the frame
                // rate: 0.05 per second is one redraw in about 20 seconds. With a step of 0.05 the
                // chance in one update is 0.0025.
                if (random.Float(0.0f, 1.0f) < 0.05f * Dt())
                    importance = random.Float(1.0f, 3.0f);
                if (IsActive())
                    machine.TransitionTo(Move);
            });
        // The last callback forgets the attraction target, so that one call of AttractTo steers
        // one walk and later walks are random again.
        machine.AddState(
            Move, [this] { EnterMove(); },
            [this]
            {
                if (!locomotion->Target())
                {
                    // One draw serves both comparisons, which gives the three outcomes about a
                    // third each: 0.5 fails the first test, passes the second and leads to
                    // LookAround.
                    float r = random.Float(0.0f, 1.0f);
                    machine.TransitionTo(r < 0.33f ? Inactive : (r < 0.66f ? LookAround : Feed));
                }
                else if (!IsActive() || locomotion->IsStuck())
                    machine.TransitionTo(Inactive);
            },
            [this] { attractTarget.reset(); });
        machine.AddState(
            LookAround, [this] { lookTime = random.Float(1.0f, 2.0f); }, [this] { UpdateLookAround(); });
        machine.AddState(
            Feed, [this] { feedTime = random.Float(4.0f, 6.0f); }, [this] { UpdateFeed(); });
        machine.TransitionTo(Inactive);
    }

    void WanderBehaviour::Update(float)
    {
        machine.Update();
    }

    // An importance of 5 exceeds the 3 that the random draws reach at most. It lasts until a
    // redraw in Inactive or the end of a feeding replaces it.
    void WanderBehaviour::AttractTo(const Vector3& position)
    {
        importance = 5.0f;
        attractTarget = position;
    }

    // The state callbacks receive no time step, so they fetch it from the clock here; the argument
    // of Update is not used.
    float WanderBehaviour::Dt() const
    {
        return gameClock->FrameDelta();
    }

    // Passing through the empty state name makes the machine enter the state anew even when it is
    // the current one, so its entry callback draws a fresh time.
    void WanderBehaviour::Restart(const char* state)
    {
        machine.TransitionTo(std::string());
        machine.TransitionTo(state);
    }

    void WanderBehaviour::EnterMove()
    {
        Vector3 p;
        if (attractTarget)
            p = *attractTarget;
        else
        {
            BodyComponent* body = hub->Body();
            Vector3 forward = body->Matrix().Forward();
            // One walk in five is long. With d = 5 the point is 5 ahead, shifted by up to 2.5
            // along x and along z; with d = 1.5 the shift is at most 0.75, so the creature keeps
            // roughly to its heading.
            float d = random.Float(0.0f, 1.0f) < 0.2f ? 5.0f : 1.5f;
            float x = random.Float(-1.0f, 1.0f);
            float z = random.Float(-1.0f, 1.0f);
            p = body->Position() + forward * d + Vector3(x, 0.0f, z) * (0.5f * d);
        }
        // The height is replaced for an attraction target too, so only the x and z given to
        // AttractTo matter.
        p.Y = GroundTargetHeight(*terrain, p.X, p.Z, hub->Body()->Position().Y);
        WalkTo(*locomotion, p, random.Float(0.25f, 0.35f));
    }

    void WanderBehaviour::UpdateLookAround()
    {
        hub->CreatureModel()->LookRandomOrder(true);
        lookTime -= Dt();
        if (lookTime <= 0.0f)
        {
            // Each outcome has a quarter of the range. A draw of 0.3, for example, restarts
            // LookAround for another 1 to 2 seconds.
            float r = random.Float(0.0f, 1.0f);
            if (r < 0.25f)
                machine.TransitionTo(Inactive);
            else if (r < 0.5f)
                Restart(LookAround);
            else if (r < 0.75f)
            {
                machine.TransitionTo(Move);
                if (random.Float(0.0f, 1.0f) < 0.1f * Dt())
                    hub->Sounds()->PlaySound1(false);
            }
            else
                machine.TransitionTo(Feed);
        }
        // Coming last, this check overrides the state drawn above when the behaviour is no longer
        // the active one.
        if (!IsActive())
            machine.TransitionTo(Inactive);
    }

    void WanderBehaviour::UpdateFeed()
    {
        float dt = Dt();
        feedTime -= dt;
        // Without ground underfoot there is no feeding pose and no sound, but the feeding time
        // still runs out.
        if (hub->Body()->StandingOnValue())
        {
            hub->CreatureModel()->FeedOrder(true);
            if (random.Float(0.0f, 1.0f) < 0.1f * dt)
                hub->Sounds()->PlaySound1(false);
            // About 1.5 footsteps a second, so a feeding of 4 to 6 seconds has some 6 to 9 of
            // them.
            if (random.Float(0.0f, 1.0f) < 1.5f * dt)
                hub->Sounds()->PlayFootstepSound(2.0f);
        }
        if (feedTime <= 0.0f)
        {
            // Without keepWandering the state is not left here. The importance of 0 lets other
            // behaviours win, and the check below moves to Inactive once this one is no longer
            // active.
            if (!keepWandering)
                importance = 0.0f;
            else
            {
                float r = random.Float(0.0f, 1.0f);
                machine.TransitionTo(r < 0.33f ? Inactive : (r < 0.66f ? Move : LookAround));
            }
        }
        if (!IsActive())
            machine.TransitionTo(Inactive);
    }

    // No state is entered here; the first Update finds the empty state name and starts with Move.
    void RoamBehaviour::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        model = Entity()->FindComponent<CreatureModelComponent>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);

        AddIdleState(machine, *this, Move);
        AddStuckState(machine, Move);
        machine.AddState(
            Move,
            [this]
            {
                Vector3 pos = hub->Body()->Position();
                // The offset reaches up to d either way on each axis: usually within 3, and within
                // 8 for one walk in five. The creature's heading plays no part.
                float d = random.Float(0.0f, 1.0f) < 0.2f ? 8.0f : 3.0f;
                float x = d * random.Float(-1.0f, 1.0f);
                float z = d * random.Float(-1.0f, 1.0f);
                Vector3 p = pos + Vector3(x, 0.0f, z);
                p.Y = GroundTargetHeight(*terrain, p.X, p.Z, pos.Y);
                WalkTo(*locomotion, p, random.Float(0.5f, 0.7f));
            },
            [this]
            {
                if (!locomotion->Target())
                    machine.TransitionTo(random.Float(0.0f, 1.0f) < 0.33f ? Pause : Graze);
                else if (locomotion->IsStuck())
                    machine.TransitionTo(Stuck);
            });
        machine.AddState(
            Pause, [this] { pauseTime = random.Float(0.75f, 1.0f); },
            [this]
            {
                pauseTime -= lastDt;
                if (pauseTime <= 0.0f)
                {
                    // A quarter of the pauses end in a walk and a third of those come with a
                    // sound, so roughly one pause in twelve is heard.
                    if (random.Float(0.0f, 1.0f) < 0.25f)
                    {
                        machine.TransitionTo(Move);
                        if (random.Float(0.0f, 1.0f) < 0.33f)
                            hub->Sounds()->PlaySound1(false);
                    }
                    else
                        machine.TransitionTo(Graze);
                }
            });
        machine.AddState(
            Graze, [this] { grazeTime = random.Float(2.0f, 6.0f); },
            [this]
            {
                grazeTime -= lastDt;
                if (hub->Body()->StandingOnValue())
                    model->FeedOrder(true);
                if (grazeTime <= 0.0f)
                    machine.TransitionTo(random.Float(0.0f, 1.0f) < 0.25f ? Move : Pause);
            });
    }

    void RoamBehaviour::Update(float dt)
    {
        if (machine.CurrentStateName().empty())
            machine.TransitionTo(Move);
        // Redrawn about every 30 seconds, whatever the state.
        if (random.Float(0.0f, 1.0f) < 0.033f * dt)
            importance = random.Float(1.0f, 2.5f);
        // Stored before the machine runs, because the Pause and Graze callbacks subtract it from
        // their timers.
        lastDt = dt;
        UpdateWhileActive(machine, *this);
    }
} // namespace Game
