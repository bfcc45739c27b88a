/*
 * Connects voxel-design cells to circuits as switches, buttons and state outputs. The faces of an
 * element come from the wires on the outer layers of its design, turned by the rotation of the
 * cell, and are worked out before the base class is constructed. The switch acts on its inputs and
 * changes the design of the cell, the button drives a timed pulse through the step queue, and the
 * state element fixes its output at construction from the order of two linked designs. All of them
 * keep the cell point in the base class, because the face list can be empty.
 */
#include "game/subsystems/circuits/FurnitureElements.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/DesignBlock.h"
#include "game/blocks/VoxelDesign.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/subsystems/circuits/CircuitWorld.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    namespace
    {
        // Gives null for a cell that is not a design block, so callers must test the result before
        // using it.
        std::shared_ptr<VoxelDesign> DesignOf(const VoxelDesignSubsystem& designs, int value)
        {
            if (CellValue::Content(value) != DesignBlock::Index)
                return nullptr;
            return designs.GetDesign(DesignBlock::GetDesignIndex(CellValue::Data(value)));
        }

        bool IsWire(int value)
        {
            return dynamic_cast<const WireBlockInterface*>(BlockRegistry::Block(value)) != nullptr;
        }
    }

    // Scans every voxel and collects the sides it touches. A voxel on an edge or corner sets
    // several bits: with a resolution of 16, a wire at x 15, y 0, z 7 sets bits 1 and 5, giving
    // mask 34.
    int FurnitureElement::GetConnectorFaceMask(const VoxelDesign& design)
    {
        const int n = design.Resolution();
        const std::span<const int> values = design.Values();
        int mask = 0;
        for (int z = 0; z < n; ++z)
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                {
                    const int value = values[static_cast<std::size_t>(x + n * y + n * n * z)];
                    // Zero voxels are passed over before the registry lookup and the cast in
                    // IsWire.
                    if (value == 0 || !IsWire(value))
                        continue;
                    if (z == n - 1)
                        mask |= 1 << 0;
                    if (x == n - 1)
                        mask |= 1 << 1;
                    if (z == 0)
                        mask |= 1 << 2;
                    if (x == 0)
                        mask |= 1 << 3;
                    if (y == n - 1)
                        mask |= 1 << 4;
                    if (y == 0)
                        mask |= 1 << 5;
                }
        return mask;
    }

    // Static because its result is an argument to the CircuitElement constructor, when no element
    // exists yet to ask.
    std::vector<Game::CellFace> FurnitureElement::GetFaces(CircuitSubsystem& subsystem, const Engine::Point3& point)
    {
        std::vector<Game::CellFace> faces;
        const int value = CircuitWorld::ReadCell(subsystem, point.X, point.Y, point.Z);
        const auto design = DesignOf(CircuitWorld::Find<VoxelDesignSubsystem>(subsystem), value);
        if (!design)
            return faces;
        return MaskFaces(point, GetConnectorFaceMask(*design), DesignBlock::GetRotation(CellValue::Data(value)));
    }

    std::vector<Game::CellFace> FurnitureElement::MaskFaces(const Engine::Point3& point, int mask, int rotation)
    {
        std::vector<Game::CellFace> faces;
        for (int i = 0; i < 6; ++i)
        {
            // Only sides 0-3 turn; 4 and 5 stay in place. Adding 4 keeps the remainder
            // non-negative for rotations 0-3: for i 0 and rotation 1, j is 3, so mask 8 connects
            // side 0 of the cell.
            const int j = i < 4 ? (i - rotation + 4) % 4 : i;
            if ((mask & (1 << j)) != 0)
                faces.emplace_back(point.X, point.Y, point.Z, Game::CellFace::OppositeFace(i));
        }
        return faces;
    }

    FurnitureElement::FurnitureElement(CircuitSubsystem& subsystem, const Engine::Point3& point)
        : CircuitElement(subsystem, GetFaces(subsystem, point)), cell(point)
    {
    }

    VoxelDesignSubsystem& FurnitureElement::Designs() const
    {
        return CircuitWorld::Find<VoxelDesignSubsystem>(OwnerSubsystem());
    }

    void FurnitureElement::Click()
    {
        CircuitWorld::PlaySound(OwnerSubsystem(), CircuitWorld::ClickSound, 1.0f, 0.0f,
                                Engine::Vector3(static_cast<float>(cell.X), static_cast<float>(cell.Y),
                                                static_cast<float>(cell.Z)),
                                2.0f);
    }

    FurnitureSwitchElement::FurnitureSwitchElement(CircuitSubsystem& subsystem, const Engine::Point3& point)
        : FurnitureElement(subsystem, point)
    {
    }

    // Returns false on each path because the element has no output of its own to report as
    // changed.
    bool FurnitureSwitchElement::Simulate()
    {
        if (CountHighInputs() < 1)
        {
            armed = true;
            return false;
        }
        if (!armed)
            return false;
        const double now = CircuitWorld::GameTime(OwnerSubsystem());
        // Leaving here keeps the element armed, so a later run with the input still high can make
        // the switch once more than 0.1 s has passed.
        if (lastSwitch && now - *lastSwitch <= 0.1)
            return false;
        armed = false;
        lastSwitch = now;
        Designs().SwitchToNextDesign(Cell().X, Cell().Y, Cell().Z, false);
        return false;
    }

    FurnitureButtonElement::FurnitureButtonElement(CircuitSubsystem& subsystem, const Engine::Point3& point)
        : FurnitureElement(subsystem, point)
    {
    }

    float FurnitureButtonElement::GetOutputVoltage(int) const
    {
        return outputVoltage;
    }

    // Only records the press and queues a run for the next step; the output changes in Simulate.
    // Testing both the pending flag and the output ignores a second press before or during the
    // pulse.
    void FurnitureButtonElement::Press()
    {
        if (pressed || IsHigh(outputVoltage))
            return;
        pressed = true;
        Click();
        OwnerSubsystem().QueueElement(*this, OwnerSubsystem().CurrentStep() + 1);
    }

    // Runs twice per pulse. A press at step 100 raises the output at 101, which queues step 111,
    // where no press is pending and the output falls to 0.
    bool FurnitureButtonElement::Simulate()
    {
        const float previous = outputVoltage;
        if (pressed)
        {
            pressed = false;
            outputVoltage = 1.0f;
            OwnerSubsystem().QueueElement(*this, OwnerSubsystem().CurrentStep() + 10);
        }
        else
            outputVoltage = 0.0f;
        return outputVoltage != previous;
    }

    bool FurnitureButtonElement::OnInteract(const TerrainRaycastHit&, MinerComponent&)
    {
        // The interaction is reported as handled even when Press ignores it.
        Press();
        return true;
    }

    void FurnitureButtonElement::OnHitByProjectile(const Game::CellFace&, WorldItem&)
    {
        Press();
    }

    // Looks the design up from the value passed in, while the base class reads the cell for its
    // faces. With linked designs 5 and 9, the cell showing 9 gives 1 and the one showing 5 gives
    // 0; without a link the output stays 0.
    FurnitureStateElement::FurnitureStateElement(CircuitSubsystem& subsystem, const Engine::Point3& point, int value)
        : FurnitureElement(subsystem, point)
    {
        const auto design = DesignOf(CircuitWorld::Find<VoxelDesignSubsystem>(subsystem), value);
        const auto linked = design ? design->Next() : nullptr;
        if (design && linked)
            outputVoltage = design->Index >= linked->Index ? 1.0f : 0.0f;
    }

    float FurnitureStateElement::GetOutputVoltage(int) const
    {
        return outputVoltage;
    }

    bool FurnitureStateElement::OnInteract(const TerrainRaycastHit&, MinerComponent&)
    {
        Designs().SwitchToNextDesign(Cell().X, Cell().Y, Cell().Z, false);
        Click();
        return true;
    }
}
