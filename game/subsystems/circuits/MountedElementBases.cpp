// The mounted and rotateable element bases: a mounted element breaks its cell when the block behind it
// stops carrying it; a rotateable one keeps its rotation in data bits 0-1 and turns on interaction.
// The circuit core's CircuitElement.cpp is their home; when it defines them, this file goes.
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/circuits/CircuitWorld.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    void MountedElement::OnNeighborBlockChanged(const Game::CellFace& cellFace, int, int, int)
    {
        const Engine::Point3 d = Game::CellFace::FaceToPoint3(cellFace.Face);
        const int x = cellFace.X - d.X, y = cellFace.Y - d.Y, z = cellFace.Z - d.Z;
        if (y < 0 || y > 255)
            return;
        const int value = CircuitWorld::ReadCell(OwnerSubsystem(), x, y, z);
        const BlockType* block = BlockRegistry::Block(value);
        if (block && block->IsCollidable && !block->SeeThroughFace(nullptr, cellFace.Face, value))
            return;
        CircuitWorld::DestroyCell(OwnerSubsystem(), cellFace.X, cellFace.Y, cellFace.Z);
    }

    int RotateableElement::GetRotation() const
    {
        const Game::CellFace& home = CellFaces()[0];
        return CellValue::Data(CircuitWorld::ReadCell(OwnerSubsystem(), home.X, home.Y, home.Z)) & 3;
    }

    void RotateableElement::SetRotation(int rotation)
    {
        const Game::CellFace& home = CellFaces()[0];
        const int value = CircuitWorld::ReadCell(OwnerSubsystem(), home.X, home.Y, home.Z);
        CircuitWorld::ChangeCell(OwnerSubsystem(), home.X, home.Y, home.Z,
                                 CellValue::WithData(value, (CellValue::Data(value) & ~3) | (rotation & 3)));
        CircuitWorld::PlaySound(OwnerSubsystem(), CircuitWorld::ClickSound, 1.0f, 0.0f, CircuitWorld::Corner(home), 2.0f);
    }

    bool RotateableElement::OnInteract(const TerrainRaycastHit&, MinerComponent&)
    {
        SetRotation(GetRotation() + 1);
        return true;
    }
}
