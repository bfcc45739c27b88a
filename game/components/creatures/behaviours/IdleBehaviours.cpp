/*
 * Three creature behaviours that bid for control through an importance number and act once
 * IsActive is true. Update steps a state machine in each: the inactive state raises the bid, by
 * chance or after a bump, and the acting state gives move targets or look orders. The bid is
 * lowered again when the act is over. Load must run before Update, since it fills the pointers the
 * handlers use and enters the first state.
 */
#include "game/components/creatures/behaviours/IdleBehaviours.h"

#include <cmath>
#include <limits>

#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/blocks/Contents.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

using Engine::Vector2;
using Engine::Vector3;

namespace Game
{
    namespace
    {
        using BehaviourStates::Inactive;
        constexpr const char* IdleLookAround = "LookAround";
        using BehaviourStates::Move;
        constexpr const char* Walk = "Walk";
    } // namespace

    void LookAroundBehaviour::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        machine.AddState(
            Inactive, [this] { importance = random.Float(0.0f, 1.0f); },
            [this]
            {
                // Scaling the chance by the frame time makes the rate independent of the frame
                // rate: at 0.05 s per frame the chance is 0.0025, at 20 frames per second that is
                // 0.05 a second, or once in about 20 s.
                if (hub->Body()->StandingOnValue() && random.Float(0.0f, 1.0f) < 0.05f * clock->FrameDelta())
                    importance = random.Float(1.0f, 5.0f);
                if (IsActive())
                    machine.TransitionTo(IdleLookAround);
            });
        machine.AddState(
            IdleLookAround, [this] { lookTime = random.Float(8.0f, 15.0f); },
            [this]
            {
                float dt = clock->FrameDelta();
                // Running out of time only drops the bid to 0. The state is left when IsActive is
                // found false, so the creature keeps looking around past lookTime for as long as
                // the behaviour stays active.
                if (!IsActive())
                    machine.TransitionTo(Inactive);
                else if (lookTime <= 0.0f)
                    importance = 0.0f;
                else if (random.Float(0.0f, 1.0f) < 0.1f * dt)
                    hub->Sounds()->PlaySound1(false);
                hub->CreatureModel()->LookRandomOrder(true);
                lookTime -= dt;
            });
        machine.TransitionTo(Inactive);
    }

    void StepAsideBehaviour::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        // The handler captures this, so the behaviour must stay alive and in place for as long as
        // the body can raise the event.
        hub->Body()->CollidedWithBody.Add([this](BodyComponent& other) { OnCollidedWithBody(other); });
        machine.AddState(
            Inactive,
            [this]
            {
                importance = 0.0f;
                // Forgets the last bump. If it were kept, the next inactive update would find it
                // and bid for another step at once.
                bumper = nullptr;
            },
            [this]
            {
                if (IsActive())
                    machine.TransitionTo(Move);
                // The collision handler only records the bump; the bid is made here. At 6 it is
                // above the highest bids of the look-around (5) and the random walk (2).
                if (bumper.Get() != nullptr)
                    importance = 6.0f;
            });
        machine.AddState(
            Move, [this] { EnterMove(); },
            [this]
            {
                // A missing target counts as arrival. This also ends a step for which EnterMove
                // found no bumper and set no target.
                if (!IsActive())
                    machine.TransitionTo(Inactive);
                else if (locomotion->IsStuck() || !locomotion->Target())
                    importance = 0.0f;
                hub->CreatureModel()->LookRandomOrder(true);
            });
        machine.TransitionTo(Inactive);
    }

    void StepAsideBehaviour::OnCollidedWithBody(BodyComponent& other)
    {
        // A later collision replaces an earlier one. The faster of the two bodies decides: a
        // creature moving at 1 that is hit by a body moving at 4 gets a fast bump, while exactly 3
        // is still slow.
        bumper = &other;
        fastBump = std::max(other.Velocity().Length(), hub->Body()->Velocity().Length()) > 3.0f;
    }

    void StepAsideBehaviour::EnterMove()
    {
        if (random.Float(0.0f, 1.0f) < 0.5f)
            hub->Sounds()->PlaySound1(true);
        // The reference is read afresh because it can be null by now, and the code below needs the
        // other body's position and velocity.
        BodyComponent* other = bumper;
        if (other == nullptr)
            return;
        BodyComponent& body = *hub->Body();
        // Aims half a second ahead: a body at X 0 moving at 4 along X is avoided as if it stood at
        // X 2.
        Vector3 p = other->Position() + other->Velocity() * 0.5f;
        Vector2 away = Vector2::Normalize(Vector2(body.Position().X, body.Position().Z) - Vector2(p.X, p.Z));
        Vector3 f = body.Matrix().Forward();
        Vector2 best(0.0f, 0.0f);
        float bestScore = std::numeric_limits<float>::lowest();
        // Tries directions 0.1 rad apart around the circle. Those within about 78 degrees of
        // straight away (dot above 0.2) qualify, and the one closest to the facing wins. A
        // creature facing the bumper head-on therefore steps almost sideways instead of turning
        // its back.
        for (float a = 0.0f; a < 6.2831855f; a += 0.1f)
        {
            Vector2 v = Vector2::FromAngle(a);
            if (Vector2::Dot(v, away) > 0.2f)
            {
                float s = Vector2::Dot(Vector2(f.X, f.Z), v);
                if (s > bestScore)
                {
                    best = v;
                    bestScore = s;
                }
            }
        }
        float distance = random.Float(1.5f, 2.0f);
        float speed = fastBump ? 0.7f : 0.35f;
        locomotion->SetMoveTarget(body.Position() + Vector3(best.X, 0.0f, best.Y) * distance, speed, 1.0f, 0, false,
                                  true, false, nullptr);
    }

    void RandomWalkBehaviour::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        machine.AddState(
            Inactive, [this] { importance = random.Float(0.0f, 1.0f); },
            [this]
            {
                if (random.Float(0.0f, 1.0f) < 0.05f * clock->FrameDelta())
                    importance = random.Float(1.0f, 2.0f);
                if (IsActive())
                    machine.TransitionTo(Walk);
            });
        machine.AddState(
            Walk,
            [this]
            {
                // More than half immersed, the creature moves at full speed 1 instead of strolling
                // at 0.25 to 0.35.
                float speed = hub->Body()->ImmersionFactor() > 0.5f ? 1.0f : random.Float(0.25f, 0.35f);
                locomotion->SetMoveTarget(FindWalkDestination(), speed, 1.0f, 0, false, true, false, nullptr);
            },
            [this] { UpdateWalk(); });
        machine.TransitionTo(Inactive);
    }

    void RandomWalkBehaviour::UpdateWalk()
    {
        if (locomotion->IsStuck() || !IsActive())
            machine.TransitionTo(Inactive);
        if (!locomotion->Target())
        {
            if (random.Float(0.0f, 1.0f) < 0.5f)
                machine.TransitionTo(Inactive);
            else
            {
                // Passing through the empty state makes the return to Walk a real change of state,
                // so that its entry handler picks the next destination.
                machine.TransitionTo(std::string());
                machine.TransitionTo(Walk);
            }
        }
        if (random.Float(0.0f, 1.0f) < 0.1f * clock->FrameDelta())
            hub->Sounds()->PlaySound1(false);
        hub->CreatureModel()->LookRandomOrder(true);
    }

    // Higher is better: 8 less the height difference, less 5 over water. A dry spot 2 higher
    // scores 6 and water at the creature's own level scores 3, so water is chosen only when the
    // dry spots drawn are worse.
    float RandomWalkBehaviour::ScoreWalkDestination(float x, float y, float z) const
    {
        float score = 8.0f - std::fabs(hub->Body()->Position().Y - y);
        // The y passed in is one above the column top, so the cell below it is the surface itself:
        // for a top of 64, y is 65 and cell 64 is read.
        int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y)) - 1,
            cz = static_cast<int>(std::floor(z));
        if (terrain->Terrain()->ReadCellContent(cx, cy, cz) == Contents::Water)
            score -= 5.0f;
        return score;
    }

    Vector3 RandomWalkBehaviour::FindWalkDestination()
    {
        Vector3 own = hub->Body()->Position();
        Vector3 result = own;
        // Starting at 0 rejects spots that score 0 or less, such as dry ground 8 or more above or
        // below, or water 3 or more away in height. If all 16 draws fail, the creature's own
        // position is returned.
        float bestScore = 0.0f;
        for (int i = 0; i < 16; ++i)
        {
            Vector2 v = Vector2::Normalize(random.UnitVector2()) * random.Float(6.0f, 12.0f);
            float x = own.X + v.X, z = own.Z + v.Y;
            float y = static_cast<float>(terrain->Terrain()->TopHeight(static_cast<int>(std::floor(x)),
                                                                       static_cast<int>(std::floor(z))) +
                                         1);
            float s = ScoreWalkDestination(x, y, z);
            if (s > bestScore)
            {
                bestScore = s;
                result = Vector3(x, y, z);
            }
        }
        return result;
    }
} // namespace Game
