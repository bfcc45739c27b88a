#include "game/shell/UpdateSubsystem.h"

namespace Game
{
    void UpdateSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        passCount = 1;
    }
} // namespace Game
