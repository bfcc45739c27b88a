/*
 * Makes a stranded swimmer flop about until it is back in the water. The inactive state times how
 * long the creature has been out and raises importance; UpdateFlop then gives bend, jump, turn and
 * walk orders each update, and drops importance once the creature is immersed again.
 */
#include "game/components/creatures/behaviours/StrandedBehaviour.h"

#include <cmath>

#include "engine/math/MathHelpers.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/common/SimplexNoise.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/models/CreatureModelB.h"
#include "game/subsystems/sky/GameClockSubsystem.h"

using Engine::MathHelpers;
using Engine::Vector2;

namespace Game
{
    namespace
    {
        using BehaviourStates::Inactive;
        constexpr const char* Flop = "Flop";
    } // namespace

    void StrandedBehaviour::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        fishModel = Entity()->FindComponent<CreatureModelB>(true);
        machine.AddState(Inactive, nullptr,
                         [this]
                         {
                             float dt = gameClock->FrameDelta();
                             // Any update back in the water resets the count, so the 3 seconds
                             // must be unbroken. Flop leaves the count alone, so a creature still
                             // stranded when it returns here need not wait again.
                             strandedTime = IsStranded() ? strandedTime + dt : 0.0f;
                             if (strandedTime > 3.0f)
                                 importance = 1000.0f;
                             if (IsActive())
                                 machine.TransitionTo(Flop);
                         });
        machine.AddState(Flop, nullptr, [this] { UpdateFlop(); });
        machine.TransitionTo(Inactive);
    }

    void StrandedBehaviour::Update(float)
    {
        machine.Update();
    }

    bool StrandedBehaviour::IsStranded() const
    {
        return hub->Body()->ImmersionFactor() < 0.33f;
    }

    void StrandedBehaviour::UpdateFlop()
    {
        float dt = gameClock->FrameDelta();
        BodyMotionComponent& motion = *hub->BodyMotion();
        // Wrapping the time at 1000 s before the cast to float keeps its small frame steps from
        // being lost to rounding in a long game.
        auto t = static_cast<float>(std::fmod(gameClock->GameTime(), 1000.0));
        float n = SimplexNoise::OctavedNoise1(1, t, 1.2f * motion.TurnSpeed(), 1.0f, 1.0f, false);
        // Maps noise from 0 to 1 onto a bend from -2 to 2: 0.5 gives 0 and 0.75 gives 1.
        float bend = 2.0f * (2.0f * MathHelpers::Saturate(n) - 1.0f);
        fishModel->BendOrder(bend);
        // Leaving Flop still finishes this update's orders.
        if (!IsActive())
            machine.TransitionTo(Inactive);
        if (!IsStranded())
            importance = 0.0f;
        // About two and a half jumps a second on average. The sideways direction is taken from the
        // bend at the jump and held until the next one.
        if (random.Float(0.0f, 1.0f) < 2.5f * dt)
        {
            motion.JumpOrder(random.Float(0.33f, 1.0f));
            flopDirection = Vector2(MathHelpers::Sign(bend), 0.0f);
        }
        // The turn and the push apply only while the body stands on nothing, as during a jump.
        if (!hub->Body()->StandingOnValue())
        {
            motion.TurnOrder(Vector2(-bend, 0.0f));
            motion.WalkOrder(flopDirection);
        }
    }
} // namespace Game
