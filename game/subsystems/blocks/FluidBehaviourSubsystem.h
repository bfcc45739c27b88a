#pragma once

#include <optional>
#include <unordered_map>

#include "engine/math/Point3.h"
#include "engine/math/Vector2.h"

#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class FluidLikeBlock;
    class GameClockSubsystem;

    // The handler of one fluid. For now its surface and flow queries, which the sky, the bodies and
    // dropped items ask; the flow simulation and the other queries come with the fluids' handlers.
    class FluidBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        FluidBehaviourSubsystem(FluidLikeBlock* fluidBlock, bool generateSources);

        FluidLikeBlock* FluidBlock() const { return fluidBlock; }
        bool GenerateSources() const { return generateSources; }

        // The height of the surface of the fluid in whose column of fluid cells the cell (x, y, z) lies,
        // and that fluid's block (either fluid, not only this handler's); none, and a null block, when
        // the cell holds no fluid, the column of fluid reaches the top of the world, y lies outside
        // 0..254 or the chunk is not loaded.
        std::optional<float> GetSurfaceHeight(int x, int y, int z, FluidLikeBlock*& surfaceFluidBlock) const;
        std::optional<float> GetSurfaceHeight(int x, int y, int z) const;

        // The horizontal flow (X along x, Y along z) of the fluid at the surface above the cell, away
        // from the side nearer to its source, with a small slow wander, doubled; none where there is
        // no surface. Also gives the fluid's block and the surface height (none with no surface).
        std::optional<Engine::Vector2> GetFlowVector(int x, int y, int z, FluidLikeBlock*& surfaceFluidBlock,
                                                     std::optional<float>& surfaceHeight);
        std::optional<Engine::Vector2> GetFlowVector(int x, int y, int z);

        // Also finds the game clock (required), whose time moves the flow's wander.
        void Load(Entities::ValueTree& values) override;

    private:
        struct PointHash
        {
            std::size_t operator()(const Engine::Point3& p) const { return static_cast<std::size_t>(p.GetHashCode()); }
        };

        FluidLikeBlock* fluidBlock;
        GameClockSubsystem* gameClock = nullptr;
        // The wander of each surface cell, kept once computed; emptied when it grows past 1000.
        std::unordered_map<Engine::Point3, Engine::Vector2, PointHash> flowDisturbanceCache;
        bool generateSources;
    };
} // namespace Game
