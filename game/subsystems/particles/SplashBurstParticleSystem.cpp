/*
 * Hands its record count, drop sheet and start values to the floating-drops base, which runs the
 * burst, and lets drops float only on a Fluid18Block or a type derived from it.
 */
#include "game/subsystems/particles/SplashBurstParticleSystem.h"

#include "game/blocks/shapes/FluidLikeBlock.h"

namespace Game
{
    SplashBurstParticleSystem::SplashBurstParticleSystem(TerrainSubsystem* terrainSubsystem,
                                                         const Engine::Vector3& position, bool large)
        : FloatingDropsParticleSystem(Count, terrainSubsystem, position, TextureName, 0.1f)
    {
        StartDrops(DropStart{0.14f, 0.5f, 2.5f, 1.5f, 0.0f, 5.0f}, large);
    }

    bool SplashBurstParticleSystem::FloatsOn(const BlockType& block) const
    {
        return dynamic_cast<const Fluid18Block*>(&block) != nullptr;
    }
} // namespace Game
