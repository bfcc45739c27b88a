/*
 * Makes a creature run from a player by scoring candidates by distance and turning the best score
 * into an importance. The inactive state keeps searching until the behaviour becomes active; the
 * move state then follows the one target found and renews the escape point at each step. Both
 * states run on the same slowed-down clock in Update, so importance and move target change about
 * twice a second and not every frame.
 */
#include "game/components/creatures/behaviours/AvoidPlayerBehaviour.h"

#include "engine/math/MathHelpers.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/subsystems/sky/GameClockSubsystem.h"

using Engine::Vector3;

namespace Game
{
    using BehaviourStates::Inactive;
    using BehaviourStates::Move;

    void AvoidPlayerBehaviour::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        LoadRanges(values);
        AddInactiveState(
            [this]
            {
                if (IsActive())
                    machine.TransitionTo(Move);
                float score = 0.0f;
                target = FindTarget(score);
                if (target.Get() == nullptr)
                    importance = 0.0f;
                else
                    SetImportance(score);
            });
        machine.AddState(Move, nullptr, [this] { UpdateMove(); });
        machine.TransitionTo(Inactive);
    }

    void AvoidPlayerBehaviour::Update(float)
    {
        // The step length is drawn anew between 0.4 and 0.6 s, which keeps creatures from falling
        // into step with each other.
        if (steps.Due(clock->GameTime(), random.Float(0.4f, 0.6f)))
            machine.Update();
    }

    float AvoidPlayerBehaviour::ScoreTarget(CreatureHub* candidate) const
    {
        float range = Range();
        // The range is tested first because it is the divisor below; a range of 0 makes every
        // candidate score 0.
        if (range <= 0.0f || !IsLiveCreature(*candidate) || !IsPlayerCreature(*candidate))
            return 0.0f;
        float d = Vector3::Distance(candidate->Body()->Position(), hub->Body()->Position());
        return Engine::MathHelpers::Saturate(1.0f - d / range);
    }

    CreatureHub* AvoidPlayerBehaviour::FindTarget(float& score)
    {
        return FindBest([this](CreatureHub* candidate) { return ScoreTarget(candidate); }, &score);
    }

    void AvoidPlayerBehaviour::SetImportance(float score)
    {
        // The importance runs from 4 to 8, and the root makes it rise quickly at the edge of the
        // range: a score of 0.25 already gives 4 + 4 * 0.5 = 6.
        importance = 4.0f + 4.0f * Engine::MathHelpers::Sqrt(score);
    }

    void AvoidPlayerBehaviour::UpdateMove()
    {
        if (!IsActive())
        {
            machine.TransitionTo(Inactive);
            return;
        }
        CreatureHub* t = target;
        // The target can have left the world since the last step, so it is tested before
        // ScoreTarget dereferences it.
        if (t == nullptr || locomotion->IsStuck() || !locomotion->Target())
        {
            importance = 0.0f;
            return;
        }
        float s = ScoreTarget(t);
        SetImportance(s);
        Vector3 own = hub->Body()->Position();
        Vector3 away = Vector3::Normalize(own - t->Body()->Position());
        Vector3 h = Vector3::Normalize(Vector3(away.X, 0.0f, away.Z));
        // The point lies 10 from the creature's own position, on the level line away from the
        // player. The speed grows with the score from 0.6 to 1; a score of 0.5 gives 0.8.
        locomotion->SetMoveTarget(own + h * 10.0f, 0.6f + 0.4f * s, 1.0f, 0, false, true, false, nullptr);
        MurmurAndLookAround();
    }
} // namespace Game
