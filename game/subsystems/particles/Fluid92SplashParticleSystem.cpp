/*
 * Starts a fixed number of drops through the base class FloatingDropsParticleSystem and tells it,
 * through FloatsOn, which blocks the drops can float on.
 */
#include "game/subsystems/particles/Fluid92SplashParticleSystem.h"

#include "game/blocks/shapes/FluidLikeBlock.h"

namespace Game
{
    Fluid92SplashParticleSystem::Fluid92SplashParticleSystem(TerrainSubsystem* terrainSubsystem,
                                                             const Engine::Vector3& position, bool large)
        : FloatingDropsParticleSystem(Count, terrainSubsystem, position, TextureName, 0.015f)
    {
        StartDrops(DropStart{0.2f, 0.5f, 3.5f, 4.0f, 0.1f, 4.0f}, large);
    }

    bool Fluid92SplashParticleSystem::FloatsOn(const BlockType& block) const
    {
        // The cast also accepts classes derived from Fluid92Block.
        return dynamic_cast<const Fluid92Block*>(&block) != nullptr;
    }
} // namespace Game
