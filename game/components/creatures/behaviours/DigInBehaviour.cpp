/*
 * Makes a creature dig itself into one configured kind of block for a while. While idle it now and
 * then raises its importance if that block lies below; once the selector activates it, the
 * creature stops, waits until it lies still, and digs in until time runs out or something disturbs
 * it. Each way out leads through the idle state, whose entry sets the importance back to 0 and so
 * gives up the claim to act.
 */
#include "game/components/creatures/behaviours/DigInBehaviour.h"

#include <cmath>

#include "engine/core/Exceptions.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/behaviours/SwimEscapeBehaviour.h"
#include "game/components/models/CreatureModelB.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldLimits.h"

using Engine::Vector3;

namespace Game
{
    namespace
    {
        using BehaviourStates::Inactive;
        constexpr const char* Settle = "Settle";
        constexpr const char* DigIn = "DigIn";
    } // namespace

    void DigInBehaviour::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        miner = Entity()->FindComponent<MinerComponent>(true);
        model = Entity()->FindComponent<CreatureModelB>(true);
        escape = Entity()->FindComponent<SwimEscapeBehaviour>(true);
        std::string name = values.GetValue<std::string>("DigInBlockName");
        // Index 0 stands for no block: the idle state then never raises the importance, so the
        // creature does not dig in.
        blockIndex = name.empty() ? 0 : BlockRegistry::FindByName(name, true)->BlockIndex;
        digDepth = values.GetBoundedValue("DigInDepth", 0.0f, WorldLimits::MaxBoxSize);
        hub->Body()->CollidedWithBody.Add([this](BodyComponent& other) { OnTouched(other); });
        machine.AddState(
            Inactive, [this] { importance = 0.0f; },
            [this]
            {
                // Scaling the chance by the frame time gives about one success in two seconds at
                // any frame rate: 1% per update at 0.02 s. The 15 seconds count from the planned
                // end, so a dig drawn for 40 s but broken off after 5 s still blocks the next
                // until 55 s after its start.
                if (random.Float(0.0f, 1.0f) < 0.5f * clock->FrameDelta() && clock->GameTime() > digEnd + 15.0 &&
                    blockIndex != 0)
                {
                    Vector3 p = hub->Body()->Position();
                    // Rounding down, not truncating, picks the right cell at negative coordinates:
                    // -0.5 belongs to cell -1, not 0. A height of 64.0 looks at 63.1, thus cell
                    // 63.
                    int content = terrain->Terrain()->ReadCellContent(static_cast<int>(std::floor(p.X)),
                                                                      static_cast<int>(std::floor(p.Y - 0.9f)),
                                                                      static_cast<int>(std::floor(p.Z)));
                    if (content == blockIndex)
                        importance = random.Float(1.0f, 3.0f);
                }
                if (IsActive())
                    machine.TransitionTo(Settle);
            });
        machine.AddState(
            Settle,
            [this]
            {
                // Well above the 1 to 3 drawn while idle, so that a moderately important behaviour
                // does not interrupt; it holds through DigIn too.
                importance = 10.0f;
                settleStart = clock->GameTime();
                locomotion->Stop();
            },
            [this]
            {
                // Succeeds about half a second after the creature lies still, on average; after 6
                // seconds without success the attempt is dropped.
                if (random.Float(0.0f, 1.0f) < 2.0f * clock->FrameDelta() && LiesStillOnTheBlock(1.0f))
                    machine.TransitionTo(DigIn);
                else if (!IsActive() || clock->GameTime() > settleStart + 6.0)
                    machine.TransitionTo(Inactive);
            });
        machine.AddState(
            DigIn,
            [this]
            {
                digStart = clock->GameTime();
                digEnd = digStart + random.Float(30.0f, 60.0f);
            },
            [this] { UpdateDigIn(); });
        machine.TransitionTo(Inactive);
    }

    void DigInBehaviour::Update(float)
    {
        machine.Update();
        // Cleared after the machine has run, so a touch is seen by one step at most and an old one
        // cannot end a later dig.
        touchedBody = nullptr;
    }

    bool DigInBehaviour::LiesStillOnTheBlock(float maxSpeedSquared) const
    {
        const BodyComponent& body = *hub->Body();
        // The whole cell value: only the block with its data bits 0.
        return body.StandingOnValue() && *body.StandingOnValue() == blockIndex &&
               body.Velocity().LengthSquared() < maxSpeedSquared;
    }

    void DigInBehaviour::UpdateDigIn()
    {
        model->DigInOrder(digDepth);
        double now = clock->GameTime();
        if (BodyComponent* other = touchedBody)
        {
            Vector3 own = hub->Body()->Position();
            // The hit needs more than 2 seconds of digging and a light body, but any touch ends
            // the dig: a body of mass 1.2, or one arriving after 1.5 s, is only passed on as a
            // threat.
            if (now - digStart > 2.0 && other->Mass() < 0.95f)
                miner->Hit(*other, other->Position(), Vector3::Normalize(other->Position() - own));
            escape->SetThreat(other);
            machine.TransitionTo(Inactive);
        }
        const BodyComponent& body = *hub->Body();
        // The value is tested before it is read, since there may be none. A speed of exactly 1 is
        // tolerated here, though it is too fast to start digging in.
        bool stays = IsActive() && now < digEnd && body.StandingOnValue() && *body.StandingOnValue() == blockIndex &&
                     body.Velocity().LengthSquared() <= 1.0f;
        if (!stays)
            machine.TransitionTo(Inactive);
    }
} // namespace Game
