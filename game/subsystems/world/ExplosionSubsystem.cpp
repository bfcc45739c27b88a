#include "game/subsystems/world/ExplosionSubsystem.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"

namespace Game
{
    bool ExplosionSubsystem::TryExplodeBlock(int x, int y, int z, int value)
    {
        const BlockType* block = BlockRegistry::Block(value);
        float pressure = block->GetExplosionPressure(value);
        if (!(pressure > 0.0f))
            return false;
        AddExplosion(x, y, z, pressure, block->GetExplosionIncendiary(value), false);
        return true;
    }

    void ExplosionSubsystem::AddExplosion(int x, int y, int z, float pressure, bool isIncendiary,
                                          bool noExplosionSound)
    {
        if (!(pressure > 0.0f))
            return;
        requests.push_back(ExplosionRequest{x, y, z, pressure, isIncendiary, noExplosionSound});
    }
} // namespace Game
