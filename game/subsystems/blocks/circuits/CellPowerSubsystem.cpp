/*
 * Keeps a sparse map of power levels: SetPower stores or erases an entry, then passes the same
 * clamped level on to the piston handler, and GetPower reads a missing entry as 0.
 */
#include "game/subsystems/blocks/circuits/CellPowerSubsystem.h"

#include <algorithm>

#include "entity/EntityContainer.h"
#include "game/subsystems/blocks/mechanisms/PistonBehaviourSubsystem.h"

namespace Game
{
    void CellPowerSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        pistons = Container()->FindSubsystem<PistonBehaviourSubsystem>(false);
    }

    void CellPowerSubsystem::SetPower(const Engine::Point3& point, int level)
    {
        level = std::clamp(level, 0, 8);
        if (level == 0)
            levels.erase(point);
        else
            levels[point] = level;
        // Level 0 is passed on too, so a piston also hears of lost power.
        if (pistons)
            pistons->AdjustPiston(point, level);
    }

    int CellPowerSubsystem::GetPower(const Engine::Point3& point) const
    {
        auto it = levels.find(point);
        return it == levels.end() ? 0 : it->second;
    }
}
