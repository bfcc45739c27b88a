/*
 * Circuit elements that bring the world into a circuit or let a circuit act on the world. The
 * sensors keep their last reading in outputVoltage, which Simulate refreshes and GetOutputVoltage
 * merely returns; Simulate's result tells whether that value changed. The thermometer and the
 * target queue their own later simulations, while the humidity sensor does not. The two triggers
 * have no output, so their Simulate returns false and works only through its effect on the fuse or
 * explosion subsystem.
 */
#include "game/subsystems/circuits/TriggerSensorElements.h"

#include <algorithm>
#include <cmath>

#include "game/subsystems/blocks/fire/FuseBehaviourSubsystem.h"
#include "game/subsystems/blocks/temperature/TemperatureSubsystem.h"
#include "game/subsystems/circuits/CircuitWorld.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "game/terrain/Terrain.h"

namespace Game
{
    ThermometerElement::ThermometerElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : CircuitElement(subsystem, cellFace), temperature(&CircuitWorld::Find<TemperatureSubsystem>(subsystem))
    {
    }

    float ThermometerElement::GetOutputVoltage(int) const
    {
        return outputVoltage;
    }

    int ThermometerElement::PollSteps() const
    {
        return CircuitWorld::SpreadPollSteps(this, 0.5f);
    }

    bool ThermometerElement::Simulate()
    {
        const float previous = outputVoltage;
        const Game::CellFace& home = CellFaces()[0];
        const int t = temperature->GetTemperature(home.X, home.Y, home.Z);
        // A temperature of 9 gives 0.6; the clamp keeps readings outside 0 to 15 within the
        // voltage range.
        outputVoltage = std::clamp(static_cast<float>(t) / 15.0f, 0.0f, 1.0f);
        // Each run queues the next one, whether or not the reading changed. Without this line the
        // polling would stop after one reading.
        OwnerSubsystem().QueueElement(*this, OwnerSubsystem().CurrentStep() + PollSteps());
        return outputVoltage != previous;
    }

    HumiditySensorElement::HumiditySensorElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : CircuitElement(subsystem, cellFace)
    {
    }

    float HumiditySensorElement::GetOutputVoltage(int) const
    {
        return outputVoltage;
    }

    bool HumiditySensorElement::Simulate()
    {
        const float previous = outputVoltage;
        const Game::CellFace& home = CellFaces()[0];
        const Terrain* cells = OwnerSubsystem().WorldCells;
        // Humidity is looked up by X and Z alone, so the height of the cell has no influence.
        // Without a terrain the output is 0.
        outputVoltage = cells ? static_cast<float>(cells->Humidity(home.X, home.Z)) / 15.0f : 0.0f;
        return outputVoltage != previous;
    }

    TargetElement::TargetElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : MountedElement(subsystem, cellFace)
    {
    }

    float TargetElement::GetOutputVoltage(int) const
    {
        return outputVoltage;
    }

    void TargetElement::OnHitByProjectile(const Game::CellFace& cellFace, WorldItem& worldItem)
    {
        // Two states block a new strike: a hit stored but not yet simulated, and a pulse already
        // on the output. Testing only the voltage would let a second projectile replace the first
        // hit before its step came.
        if (hit != 0 || IsHigh(outputVoltage))
            return;
        const Game::CellFace& home = CellFaces()[0];
        const Engine::Vector3 p = worldItem.Position;
        // Offsets are measured from the centre of the cell, hence the 0.5.
        const float dy = p.Y - static_cast<float>(home.Y) - 0.5f;
        float d;
        if (cellFace.Face == 0 || cellFace.Face == 2)
        {
            const float dx = p.X - static_cast<float>(home.X) - 0.5f;
            d = std::sqrt(dx * dx + dy * dy) / 0.707f;
        }
        else
        {
            const float dz = p.Z - static_cast<float>(home.Z) - 0.5f;
            d = std::sqrt(dz * dz + dy * dy) / 0.5f;
        }
        // The distance becomes a score from 8 at the centre to 1 at the edge: d = 0.5 gives 4. The
        // lower bound of 1 matters, since 0 means that no hit is waiting.
        hit = std::clamp(static_cast<int>(std::lround(8.0f * (1.0f - d))), 1, 8);
        OwnerSubsystem().QueueElement(*this, OwnerSubsystem().CurrentStep() + 1);
    }

    bool TargetElement::Simulate()
    {
        const float previous = outputVoltage;
        if (hit <= 0)
            outputVoltage = 0.0f;
        else
        {
            // Scores 1 to 8 become levels 8 to 15, so a score of 4 puts out 11 / 15.
            outputVoltage = static_cast<float>(hit + 7) / 15.0f;
            // Clearing the hit here makes the run queued 50 steps later take the other branch and
            // end the pulse. Any run without a waiting hit sets the output to 0.
            hit = 0;
            OwnerSubsystem().QueueElement(*this, OwnerSubsystem().CurrentStep() + 50);
        }
        return outputVoltage != previous;
    }

    HandlerTriggerElement::HandlerTriggerElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : CircuitElement(subsystem, cellFace)
    {
    }

    bool HandlerTriggerElement::Simulate()
    {
        // Reacts to the level and not to its rise, so every simulation with a high input asks
        // again.
        if (CountHighInputs() > 0)
        {
            const Game::CellFace& home = CellFaces()[0];
            (void)CircuitWorld::Find<FuseBehaviourSubsystem>(OwnerSubsystem()).Ignite(home.X, home.Y, home.Z);
        }
        return false;
    }

    CellValueTriggerElement::CellValueTriggerElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : MountedElement(subsystem, cellFace)
    {
    }

    // Shared by the circuit input and the projectile hit. Both callers drop the result, so a
    // refused explosion has no effect on the circuit.
    bool CellValueTriggerElement::Trigger()
    {
        const Game::CellFace& home = CellFaces()[0];
        return CircuitWorld::Find<ExplosionSubsystem>(OwnerSubsystem())
            .TryExplodeBlock(home.X, home.Y, home.Z, TriggerValue);
    }

    bool CellValueTriggerElement::Simulate()
    {
        if (CountHighInputs() > 0)
            (void)Trigger();
        return false;
    }

    void CellValueTriggerElement::OnHitByProjectile(const Game::CellFace&, WorldItem&)
    {
        (void)Trigger();
    }
}
