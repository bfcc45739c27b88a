/*
 * Turns circuit inputs into light or into an action on a block entity. The lamp stores its level
 * in its own cell but spaces the writes by steps, queueing itself until one is due. The LED leaves
 * its cell alone and recolours a glow point that it holds from OnAdded to OnRemoved. The trigger
 * element fires once per rising input and then waits for the input to fall. None of them reports
 * an output change from Simulate.
 */
#include "game/subsystems/circuits/LampElements.h"

#include <algorithm>
#include <vector>
#include <cmath>

#include "entity/Entity.h"
#include "game/subsystems/blocks/BlockEntitiesSubsystem.h"
#include "game/subsystems/circuits/CircuitWorld.h"
#include "game/terrain/CellValue.h"
#include "game/view/GlowSubsystem.h"

namespace Game
{
    // Indexed by three colour bits of a cell or by a level less 8, so the order of the entries
    // decides which colour existing cells show.
    const std::array<Engine::Color, 8> CircuitLightColors = {
        Engine::Color(255, 255, 255), Engine::Color(0, 255, 255), Engine::Color(255, 0, 0),
        Engine::Color(0, 0, 255),     Engine::Color(255, 240, 0), Engine::Color(0, 255, 0),
        Engine::Color(255, 120, 0),   Engine::Color(255, 0, 255),
    };

    // Starts from the level already held in data bits 3-6, so an element made for a lit cell does
    // not count that level as a change.
    LampElement::LampElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace, int value)
        : MountedElement(subsystem, cellFace), level((CellValue::Data(value) >> 3) & 15),
          lastChangeStep(subsystem.CurrentStep())
    {
    }

    bool LampElement::Simulate()
    {
        CircuitSubsystem& circuits = OwnerSubsystem();
        // Measured before lastChangeStep can move below, so a change after a quiet spell of ten
        // steps is written in the same run.
        const int d = circuits.CurrentStep() - lastChangeStep;
        const float m = CircuitWorld::MaxInputVoltage(*this);
        const int previous = level;
        // Maps 0.5..1 volts onto 0..15 and clamps the rest: 0.75 gives 7.5, which rounds to 8, and
        // anything up to 0.5 gives 0.
        level = std::clamp(static_cast<int>(std::lround((m - 0.5f) * 30.0f)), 0, 15);
        if (level != previous)
            lastChangeStep = circuits.CurrentStep();
        if (d >= 10)
        {
            const Game::CellFace& home = CellFaces()[0];
            const int value = CircuitWorld::ReadCell(circuits, home.X, home.Y, home.Z);
            // Replaces only the four level bits, so the mounting face and other data survive.
            const int data = (CellValue::Data(value) & ~(15 << 3)) | (level << 3);
            CircuitWorld::ChangeCell(circuits, home.X, home.Y, home.Z, CellValue::WithData(value, data));
        }
        else
            circuits.QueueElement(*this, circuits.CurrentStep() + 10 - d);
        return false;
    }

    LedElement::LedElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : MountedElement(subsystem, cellFace), glow(&CircuitWorld::Find<GlowSubsystem>(subsystem))
    {
    }

    void LedElement::OnAdded()
    {
        point = &glow->AddGlowPoint();
        const Game::CellFace& home = CellFaces()[0];
        const int data = CellValue::Data(CircuitWorld::ReadCell(OwnerSubsystem(), home.X, home.Y, home.Z));
        // Faces 6 and 7 do not exist; such a cell shows its light as if on the floor.
        int face = data & 7;
        if (face > 5)
            face = 4;
        litColor = CircuitLightColors[static_cast<std::size_t>((data >> 3) & 7)];
        const Engine::Vector3 n = Game::CellFace::FaceToVector3(face);
        point->Position = CircuitWorld::Centre(home) - 0.4375f * n;
        point->Forward = n;
        // Y cannot serve as up for the vertical faces, since it would be parallel to Forward and
        // leave Right zero.
        point->Up = face < 4 ? Engine::Vector3::UnitY : Engine::Vector3::UnitX;
        point->Right = Engine::Vector3::Cross(point->Forward, point->Up);
        point->Color = Engine::Color::Transparent;
        point->Size = 0.0324f;
        point->FarSize = 0.0324f;
        point->FarDistance = 0.0f;
        point->Type = 1;
    }

    void LedElement::OnRemoved()
    {
        if (point)
            glow->RemoveGlowPoint(*point);
        // The null pointer stops Simulate from colouring a point that has been given back.
        point = nullptr;
    }

    bool LedElement::Simulate()
    {
        const float previous = voltage;
        voltage = CountHighInputs() > 0 ? 1.0f : 0.0f;
        // The point is touched only when the input crosses between low and high.
        if (point && IsHigh(voltage) != IsHigh(previous))
            point->Color = IsHigh(voltage) ? litColor : Engine::Color::Transparent;
        return false;
    }

    namespace
    {
        // Lists all six faces of the cell, so the trigger element takes part in the circuit on
        // each side.
        std::vector<Game::CellFace> CellFacesOf(const Engine::Point3& point)
        {
            std::vector<Game::CellFace> faces;
            for (int face = 0; face < 6; ++face)
                faces.emplace_back(point.X, point.Y, point.Z, face);
            return faces;
        }
    }

    BlockEntityTriggerElement::BlockEntityTriggerElement(CircuitSubsystem& subsystem, const Engine::Point3& point)
        : CircuitElement(subsystem, CellFacesOf(point)),
          blockEntities(&CircuitWorld::Find<BlockEntitiesSubsystem>(subsystem))
    {
    }

    bool BlockEntityTriggerElement::Simulate()
    {
        if (CountHighInputs() <= 0)
        {
            armed = true;
            return false;
        }
        if (!armed)
            return false;
        const double now = CircuitWorld::GameTime(OwnerSubsystem());
        // An input that comes too soon leaves the element armed, so a later run can still fire
        // while the input is high.
        if (lastTriggerTime && now - *lastTriggerTime <= 0.1)
            return false;
        armed = false;
        lastTriggerTime = now;
        const Game::CellFace& home = CellFaces()[0];
        // A cell without a block entity does nothing, though the firing still counts. Otherwise
        // the first component that is a BlockEntityTrigger is called, and the break passes over
        // further ones.
        if (Entities::Entity* entity = blockEntities->GetBlockEntityOwner(Engine::Point3(home.X, home.Y, home.Z)))
            for (const auto& component : entity->Components())
                if (auto* trigger = dynamic_cast<BlockEntityTrigger*>(component.get()))
                {
                    trigger->Trigger();
                    break;
                }
        return false;
    }
}
