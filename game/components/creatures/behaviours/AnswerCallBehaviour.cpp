/*
 * Runs a two-state machine that brings a creature to whoever called it. The inactive state waits
 * for a caller and gives the answer, which raises the importance; once the behaviour is active,
 * the second state walks to the caller and keeps renewing the move target. Ending the walk is
 * indirect: a step sets the importance to 0, and the machine goes back only when it finds the
 * behaviour no longer active, which clears the caller.
 */
#include "game/components/creatures/behaviours/AnswerCallBehaviour.h"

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

using Engine::Vector3;

namespace Game
{
    namespace
    {
        using BehaviourStates::Inactive;
        constexpr const char* GoToCaller = "GoToCaller";
    } // namespace

    void AnswerCallBehaviour::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        answersCalls = values.GetValue<bool>("AnswersCalls", values.GetValue<bool>("IsEnabled", true));
        machine.AddState(
            Inactive,
            [this]
            {
                importance = 0.0f;
                caller = nullptr;
                answerTime = 0.0;
            },
            [this]
            {
                if (answersCalls && caller.Get() != nullptr && answerTime == 0.0)
                    clock->QueueGameTimeDelayedExecution(clock->GameTime() + 0.5,
                                                         [this, alive = Entity()->weak_from_this()]
                                                         {
                                                             // The delayed call can outlive the entity, and this
                                                             // behaviour with it, so the weak pointer is tested
                                                             // before any member is touched.
                                                             if (alive.expired())
                                                                 return;
                                                             hub->Sounds()->PlaySound1(true);
                                                             importance = 270.0f;
                                                             answerTime = clock->GameTime();
                                                         });
                if (IsActive())
                    machine.TransitionTo(GoToCaller);
            });
        machine.AddState(GoToCaller, [this] { MoveToCaller(true); }, [this] { UpdateGoToCaller(); });
        machine.TransitionTo(Inactive);
    }

    // Entering the walking state forces a move order; the later calls from UpdateGoToCaller only
    // renew it now and then, so that the creature follows a caller who moves.
    void AnswerCallBehaviour::MoveToCaller(bool force)
    {
        FrameComponent* c = caller;
        if (c == nullptr)
            return;
        // The chance scales with the frame time, which gives about five renewals a second at any
        // frame rate: at 0.02 s a frame it is 0.1.
        if (!force && !(random.Float(0.0f, 1.0f) < 5.0f * clock->FrameDelta()))
            return;
        Vector3 own = hub->Body()->Position();
        float d = Vector3::Distance(own, c->Position());
        // Within 4 of the caller the present move target stays, so a creature that has come close
        // is not sent off again.
        if (d <= 4.0f)
            return;
        Vector3 side = Vector3::Normalize(Vector3::Cross(Vector3(0.0f, 1.0f, 0.0f), c->Position() - own));
        int h = InstanceHash();
        // The instance hash fixes the creature's side and distance, so several creatures called
        // together spread out. A hash of 4 gives -0.75 * 2 = -1.5, a hash of 5 gives 0.75 * 3 =
        // 2.25.
        float sign = (h % 2) == 1 ? 1.0f : -1.0f;
        Vector3 offset = side * (0.75f * sign * static_cast<float>(h % 3 + 1));
        // The speed is 0.4 up to a distance of 5 and grows to 1 at 9; at 7 it is 0.4 + 0.6 * 0.5 =
        // 0.7.
        float speed = 0.4f + (1.0f - 0.4f) * Engine::MathHelpers::Saturate(0.25f * (d - 5.0f));
        locomotion->SetMoveTarget(c->Position() + offset, speed, 3.75f, 2000, true, false, true, nullptr);
        // A negative time marks the creature as still on its way; UpdateGoToCaller replaces it
        // with the time at which the move target is gone.
        arrivalTime = -1.0;
    }

    void AnswerCallBehaviour::UpdateGoToCaller()
    {
        double now = clock->GameTime();
        if (!IsActive())
            machine.TransitionTo(Inactive);
        else if (caller.Get() == nullptr || locomotion->IsStuck() || now - answerTime > 30.0)
            importance = 0.0f;
        else if (!locomotion->Target())
        {
            if (arrivalTime < 0.0)
                arrivalTime = now;
            if (now - arrivalTime > 6.0)
                importance = 0.0f;
        }
        MoveToCaller(false);
        hub->CreatureModel()->LookRandomOrder(true);
    }
} // namespace Game
