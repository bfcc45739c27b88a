#include "game/blocks/cubes/FusedCubeBlocks.h"

namespace Game
{
    PowderKegBlock::PowderKegBlock()
    {
        ExplosionPressure = 80.0f;
        // Fire clinging to the keg lights its fuse.
        Flammability = 5.0f;
        FuseOffset = Engine::Vector3(0.5f, 1.05f, 0.5f);
    }

    BlastChargeBlock::BlastChargeBlock()
    {
        ExplosionPressure = 40.0f;
        Flammability = 5.0f;
    }
} // namespace Game
