#pragma once

#include <map>

#include "engine/math/Point3.h"
#include "entity/Subsystem.h"
#include "game/subsystems/blocks/VoxelDesignSubsystem.h"

namespace Game
{
    // The power level 0..8 that circuits feed into cells; what powered cells do with it belongs to
    // their blocks. A cell without power is not kept.
    class CellPowerSubsystem : public Entities::Subsystem
    {
    public:
        // Levels outside 0..8 are clamped.
        void SetPower(const Engine::Point3& point, int level);
        int GetPower(const Engine::Point3& point) const;
        const std::map<Engine::Point3, int, CellOrder>& PoweredCells() const { return levels; }

    private:
        std::map<Engine::Point3, int, CellOrder> levels;
    };
}
