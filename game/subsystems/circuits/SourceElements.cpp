/*
 * Provides the elements that feed voltage into a circuit, with their level taken from the cell's
 * data bits. The battery reads its cell on each query, whereas the switch and the button take
 * their level once at construction. The switch changes by rewriting its cell, while the button
 * keeps the cell as it is and sends a timed pulse through Press and Simulate.
 */
#include "game/subsystems/circuits/SourceElements.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/subsystems/circuits/CircuitWorld.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    namespace
    {
        // The level kept inverted in four data bits from the shift.
        float InvertedLevelVoltage(int value, int shift)
        {
            // Being inverted, data 0 means full voltage. Data 48 with shift 4 holds 3, which gives
            // (15 - 3) / 15 = 0.8.
            return static_cast<float>(15 - ((CellValue::Data(value) >> shift) & 15)) / 15.0f;
        }
    }

    BatteryElement::BatteryElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : CircuitElement(subsystem, cellFace)
    {
    }

    float BatteryElement::GetOutputVoltage(int) const
    {
        const Game::CellFace& home = CellFaces()[0];
        return InvertedLevelVoltage(CircuitWorld::ReadCell(OwnerSubsystem(), home.X, home.Y, home.Z), 0);
    }

    void BatteryElement::OnNeighborBlockChanged(const Game::CellFace& cellFace, int, int, int)
    {
        // At the bottom layer there is no cell below to check, so the battery stays.
        if (cellFace.Y - 1 < 0 || cellFace.Y - 1 > 255)
            return;
        const int below = CircuitWorld::ReadCell(OwnerSubsystem(), cellFace.X, cellFace.Y - 1, cellFace.Z);
        const BlockType* block = BlockRegistry::Block(below);
        if (!block || !block->IsCollidable || block->SeeThroughFace(nullptr, 4, below))
            CircuitWorld::DestroyCell(OwnerSubsystem(), cellFace.X, cellFace.Y, cellFace.Z);
    }

    // Bit 0 is the on state and the four bits from bit 4 are the level. The voltage is set only
    // here, so a flipped bit takes effect through an element built from the new cell value.
    SwitchElement::SwitchElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace, int value)
        : MountedElement(subsystem, cellFace),
          voltage((CellValue::Data(value) & 1) != 0 ? InvertedLevelVoltage(value, 4) : 0.0f)
    {
    }

    float SwitchElement::GetOutputVoltage(int) const
    {
        return voltage;
    }

    bool SwitchElement::OnInteract(const TerrainRaycastHit&, MinerComponent&)
    {
        const Game::CellFace& home = CellFaces()[0];
        const int value = CircuitWorld::ReadCell(OwnerSubsystem(), home.X, home.Y, home.Z);
        CircuitWorld::ChangeCell(OwnerSubsystem(), home.X, home.Y, home.Z,
                                 CellValue::WithData(value, CellValue::Data(value) ^ 1));
        CircuitWorld::PlaySound(OwnerSubsystem(), CircuitWorld::ClickSound, 1.0f, 0.0f, CircuitWorld::Corner(home),
                                2.0f);
        return true;
    }

    ButtonElement::ButtonElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace, int value)
        : MountedElement(subsystem, cellFace), voltage(InvertedLevelVoltage(value, 3))
    {
    }

    float ButtonElement::GetOutputVoltage(int) const
    {
        return outputVoltage;
    }

    void ButtonElement::Press()
    {
        // Presses during a waiting or running pulse are dropped, so they neither lengthen nor
        // restart it.
        if (pressed || outputVoltage != 0.0f)
            return;
        pressed = true;
        CircuitWorld::PlaySound(OwnerSubsystem(), CircuitWorld::ClickSound, 1.0f, 0.0f,
                                CircuitWorld::Corner(CellFaces()[0]), 2.0f);
        OwnerSubsystem().QueueElement(*this, OwnerSubsystem().CurrentStep() + 1);
    }

    // The first run after a press raises the output and the next one ends it: pressed at step 100,
    // the output rises at 101 and falls at 111. Any run without a waiting press clears the output,
    // so one arriving earlier for another reason cuts the pulse short.
    bool ButtonElement::Simulate()
    {
        const float previous = outputVoltage;
        if (pressed)
        {
            pressed = false;
            outputVoltage = voltage;
            OwnerSubsystem().QueueElement(*this, OwnerSubsystem().CurrentStep() + 10);
        }
        else
            outputVoltage = 0.0f;
        return outputVoltage != previous;
    }

    bool ButtonElement::OnInteract(const TerrainRaycastHit&, MinerComponent&)
    {
        Press();
        return true;
    }

    void ButtonElement::OnHitByProjectile(const Game::CellFace&, WorldItem&)
    {
        Press();
    }
}
