#pragma once

#include <map>

#include "engine/math/Point3.h"
#include "entity/Subsystem.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"

namespace Game
{
    class PistonBehaviourSubsystem;

    // The power level 0..8 that circuits feed into cells; what powered cells do with it belongs to
    // their blocks. A cell without power is not kept. A piston (the circuit panel block) is asked
    // for an arm as long as its cell's power level.
    class CellPowerSubsystem : public Entities::Subsystem
    {
    public:
        // Finds the piston handler when the world has one.
        void Load(Entities::ValueTree& values) override;
        // Levels outside 0..8 are clamped.
        void SetPower(const Engine::Point3& point, int level);
        int GetPower(const Engine::Point3& point) const;
        const std::map<Engine::Point3, int, CellOrder>& PoweredCells() const { return levels; }

    private:
        std::map<Engine::Point3, int, CellOrder> levels;
        PistonBehaviourSubsystem* pistons = nullptr;
    };
}
