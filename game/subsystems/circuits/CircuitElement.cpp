/*
 * Gives circuit elements their default behaviour, and gives block-mounted and rotatable elements
 * their reactions to the world. An element pulls its inputs: a link asks the neighbour for its
 * output voltage when it is read, and CountHighInputs tallies the answers. Mounted and rotatable
 * elements act on the world by changing or destroying their cell through the terrain subsystem,
 * not by changing themselves.
 */
#include "game/subsystems/circuits/CircuitElement.h"

#include <cmath>
#include <string_view>

#include "engine/math/Vector3.h"
#include "game/blocks/BlockRegistry.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    std::unique_ptr<CircuitElement> CircuitBlockInterface::CreateCircuitElement(CircuitSubsystem&, int, int, int,
                                                                                int) const
    {
        return nullptr;
    }

    // Asks for the voltage on the neighbour's own connector of this link. Nothing is cached here,
    // so NeighborElement must point to an element that still exists.
    float CircuitConnection::NeighborVoltage() const
    {
        return NeighborElement->GetOutputVoltage(NeighborConnectorFace);
    }

    CircuitElement::CircuitElement(CircuitSubsystem& subsystem, std::vector<Game::CellFace> faces)
        : ownerSubsystem(&subsystem), cellFaces(std::move(faces))
    {
    }

    CircuitElement::CircuitElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : ownerSubsystem(&subsystem), cellFaces{cellFace}
    {
    }

    void CircuitElement::OnHitByProjectile(const Game::CellFace&, WorldItem&) {}
    void CircuitElement::OnCollide(const Game::CellFace&, float, BodyComponent&) {}
    bool CircuitElement::OnInteract(const TerrainRaycastHit&, MinerComponent&) { return false; }
    void CircuitElement::OnNeighborBlockChanged(const Game::CellFace&, int, int, int) {}
    void CircuitElement::OnRemoved() {}
    void CircuitElement::OnAdded() {}
    // An element that keeps this default reports no change, so simulating it queues none of its
    // receivers.
    bool CircuitElement::Simulate() { return false; }
    float CircuitElement::GetOutputVoltage(int) const { return 0.0f; }

    // Halves round away from zero, so 0.5 gives 7.5 and then level 8. The result is not clamped:
    // 1.2 gives 18.
    int CircuitElement::VoltageToLevel(float voltage)
    {
        return static_cast<int>(std::lround(voltage * 15.0f));
    }

    // Counts links, not neighbours, so an element joined by two high inputs counts twice. With the
    // threshold at 0.5, level 7 (about 0.47) is low and level 8 (about 0.53) is high.
    int CircuitElement::CountHighInputs() const
    {
        int count = 0;
        for (const CircuitConnection& c : connections)
            if (c.IsInput() && IsHigh(c.NeighborVoltage()))
                ++count;
        return count;
    }

    namespace
    {
        // The click of a circuit block turned or switched by hand, heard within a couple of cells.
        constexpr std::string_view ClickSoundName = "Audio/UI/Click";
        constexpr float ClickSoundRange = 2.0f;

        void PlayCircuitClick(CircuitSubsystem& subsystem, const Engine::Point3& cell)
        {
            if (!subsystem.Audio)
                return;
            // At the cell's corner, as the other sounds of placed blocks.
            subsystem.Audio->PlayPositionedSound(std::string(ClickSoundName), 1.0f, 0.0f,
                                                 Engine::Vector3(static_cast<float>(cell.X), static_cast<float>(cell.Y),
                                                                 static_cast<float>(cell.Z)),
                                                 ClickSoundRange, true);
        }
    }

    // Checks the support again whichever neighbour changed. The support lies one step against the
    // face's direction: a cell at (5, 10, 5) on a face pointing (0, 1, 0) rests on (5, 9, 5).
    void MountedElement::OnNeighborBlockChanged(const Game::CellFace& cellFace, int, int, int)
    {
        CircuitSubsystem& subsystem = OwnerSubsystem();
        const Engine::Point3 support = cellFace.Point() - CellFace::FaceToPoint3(cellFace.Face);
        if (support.Y < 0 || support.Y > 255 || !subsystem.WorldCells || !subsystem.WorldTerrain)
            return;
        // A support whose chunk is not loaded is not known to be gone.
        if (!subsystem.WorldCells->ChunkAtCell(support.X, support.Z))
            return;
        const int value = subsystem.WorldCells->ReadCell(support.X, support.Y, support.Z);
        const BlockType* block = BlockRegistry::Block(value);
        // The support holds while it is collidable and its face towards the element is not
        // see-through.
        if (block->GetIsCollidable(value) && !block->SeeThroughFace(nullptr, cellFace.Face, value))
            return;
        subsystem.WorldTerrain->DestroyCell(0, cellFace.X, cellFace.Y, cellFace.Z, 0, false, false);
    }

    int RotateableElement::GetRotation() const
    {
        const Game::CellFace& home = CellFaces().front();
        const CircuitSubsystem& subsystem = OwnerSubsystem();
        if (!subsystem.WorldCells)
            return 0;
        // The rotation is read from the cell on each call, so it follows the terrain and not a
        // copy in the element.
        return CellValue::Data(subsystem.WorldCells->ReadCell(home.X, home.Y, home.Z)) & 3;
    }

    // Keeps the data bits above the lowest two and wraps the rotation to 0..3: data 13 with
    // rotation 2 becomes 12 | 2 = 14, and rotation 4 is stored as 0. OnInteract relies on that
    // wrap when it steps on from 3.
    void RotateableElement::SetRotation(int rotation)
    {
        const Game::CellFace& home = CellFaces().front();
        CircuitSubsystem& subsystem = OwnerSubsystem();
        if (!subsystem.WorldCells || !subsystem.WorldTerrain)
            return;
        const int value = subsystem.WorldCells->ReadCell(home.X, home.Y, home.Z);
        const int data = (CellValue::Data(value) & ~3) | (rotation & 3);
        subsystem.WorldTerrain->ChangeCell(home.X, home.Y, home.Z, CellValue::WithData(value, data));
        PlayCircuitClick(subsystem, home.Point());
    }

    bool RotateableElement::OnInteract(const TerrainRaycastHit&, MinerComponent&)
    {
        SetRotation(GetRotation() + 1);
        return true;
    }
}
