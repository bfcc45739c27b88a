// The open/close actuators of the doors and the gates: each acting simulation flips the block's open
// bit through its handler.
#include "entity/EntityContainer.h"
#include "game/subsystems/blocks/mechanisms/DoorBehaviourSubsystem.h"
#include "game/subsystems/blocks/mechanisms/GateBehaviourSubsystem.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/circuits/OpenCloseElements.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"

namespace Game
{
    namespace
    {
        // Whether the block in the element's cell is closed: the flag that toggles it.
        bool IsClosed(const CircuitElement& element)
        {
            const CellFace& f = element.CellFaces()[0];
            const Terrain* cells = element.OwnerSubsystem().WorldCells;
            return !cells || (CellValue::Data(cells->ReadCell(f.X, f.Y, f.Z)) & 4) == 0;
        }

        // The handler is looked up when the element acts: a world without it leaves the block alone.
        template <typename THandler> void Toggle(CircuitElement& element)
        {
            Entities::EntityContainer* container = element.OwnerSubsystem().Container();
            THandler* handler = container ? container->template FindSubsystem<THandler>(false) : nullptr;
            if (!handler)
                return;
            const CellFace& f = element.CellFaces()[0];
            handler->SetOpen(f.X, f.Y, f.Z, IsClosed(element));
        }
    } // namespace

    OpenToggleElementA::OpenToggleElementA(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : CircuitElement(subsystem, cellFace), edge(subsystem.CurrentStep())
    {
    }

    bool OpenToggleElementA::Simulate()
    {
        if (edge.Update(*this))
            Toggle<DoorBehaviourSubsystem>(*this);
        return false;
    }

    OpenToggleElementB::OpenToggleElementB(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : CircuitElement(subsystem, cellFace), edge(subsystem.CurrentStep())
    {
    }

    bool OpenToggleElementB::Simulate()
    {
        if (edge.Update(*this))
            Toggle<GateBehaviourSubsystem>(*this);
        return false;
    }
} // namespace Game
