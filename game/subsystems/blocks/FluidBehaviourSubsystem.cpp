/*
 * Finds where a fluid's surface lies and which way it flows there. GetFlowVector builds on
 * GetSurfaceHeight: it takes the surface cell, compares its level with the four horizontal
 * neighbours and adds a small noise wander kept in a cache by cell. Load must come before flow
 * queries, since computing a wander reads the game clock.
 */
#include "game/subsystems/blocks/FluidBehaviourSubsystem.h"

#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/common/SimplexNoise.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    FluidBehaviourSubsystem::FluidBehaviourSubsystem(FluidLikeBlock* fluidBlock, bool generateSources)
        : fluidBlock(fluidBlock), generateSources(generateSources)
    {
    }

    std::optional<float> FluidBehaviourSubsystem::GetSurfaceHeight(int x, int y, int z,
                                                                   FluidLikeBlock*& surfaceFluidBlock) const
    {
        surfaceFluidBlock = nullptr;
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        // Height 255 is refused because the climb below reads the cell at y + 1.
        if (y < 0 || y >= 255 || !terrain.ChunkAtCell(x, z))
            return std::nullopt;
        // Climbs to the topmost cell of the fluid: with fluid in 60..63, a query at 61 ends at 63,
        // and the level's height is added to that.
        while (y < 255 && BlockRegistry::Fluid(terrain.ReadCell(x, y + 1, z)))
            ++y;
        if (y >= 255)
            return std::nullopt;
        int value = terrain.ReadCell(x, y, z);
        auto* fluid = dynamic_cast<FluidLikeBlock*>(BlockRegistry::Fluid(value));
        if (!fluid)
            return std::nullopt;
        surfaceFluidBlock = fluid;
        return static_cast<float>(y) + fluid->GetLevelHeight(FluidLikeBlock::GetLevel(CellValue::Data(value)));
    }

    std::optional<float> FluidBehaviourSubsystem::GetSurfaceHeight(int x, int y, int z) const
    {
        FluidLikeBlock* unused = nullptr;
        return GetSurfaceHeight(x, y, z, unused);
    }

    void FluidBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
    }

    std::optional<Engine::Vector2> FluidBehaviourSubsystem::GetFlowVector(int x, int y, int z,
                                                                          FluidLikeBlock*& surfaceFluidBlock,
                                                                          std::optional<float>& surfaceHeight)
    {
        surfaceHeight = GetSurfaceHeight(x, y, z, surfaceFluidBlock);
        if (!surfaceHeight)
            return std::nullopt;
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        // Truncating gives back the surface cell as long as the level height is below 1: 63.8
        // becomes 63.
        int ys = static_cast<int>(*surfaceHeight);
        int value = terrain.ReadCell(x, ys, z);
        // On this return the caller's block and surface height are already filled in, although
        // there is no flow.
        if (!dynamic_cast<FluidLikeBlock*>(BlockRegistry::Block(value)))
            return std::nullopt;
        int content = CellValue::Content(value);
        int level = FluidLikeBlock::GetLevel(CellValue::Data(value));
        // A neighbour of another content counts as having the cell's own level, so it adds nothing
        // to the flow.
        auto levelAt = [&](int cx, int cz)
        {
            int neighbour = terrain.ReadCell(cx, ys, cz);
            return CellValue::Content(neighbour) == content ? FluidLikeBlock::GetLevel(CellValue::Data(neighbour))
                                                            : level;
        };
        auto sign = [](int v) { return static_cast<float>((v > 0) - (v < 0)); };
        int l1 = levelAt(x - 1, z), l2 = levelAt(x + 1, z), l3 = levelAt(x, z - 1), l4 = levelAt(x, z + 1);
        // With level 2 here, 1 at x - 1 and 3 at x + 1, X is 1 - (-1) = 2, which is then shortened
        // to 1: the flow runs towards the higher level.
        Engine::Vector2 flow(sign(level - l1) - sign(level - l2), sign(level - l3) - sign(level - l4));
        if (flow.LengthSquared() > 1.0f)
            flow = Engine::Vector2::Normalize(flow);

        Engine::Point3 cell(x, ys, z);
        Engine::Vector2 disturbance;
        // Time enters only when a wander is computed, so a cached cell keeps the same wander until
        // the cache is emptied.
        if (auto found = flowDisturbanceCache.find(cell); found != flowDisturbanceCache.end())
            disturbance = found->second;
        else
        {
            auto t = static_cast<float>(gameClock->GameTime());
            auto fx = static_cast<float>(x), fz = static_cast<float>(z);
            // A noise value of 0..1 becomes -0.05..0.05. Time shifts the sampling point along x,
            // and the offset of 100 in the second sample keeps Y from repeating X.
            disturbance.X = 0.05f * (2.0f * SimplexNoise::OctavedNoise2(1, fx + 0.2f * t, fz, 0.1f, 1.0f, 1.0f) - 1.0f);
            disturbance.Y =
                0.05f * (2.0f * SimplexNoise::OctavedNoise2(1, fx + 0.2f * t + 100.0f, fz, 0.1f, 1.0f, 1.0f) - 1.0f);
            // At 1000 entries the whole cache is dropped and this result is used without being
            // stored; cells asked for afterwards get a wander for the current time.
            if (flowDisturbanceCache.size() < 1000)
                flowDisturbanceCache.emplace(cell, disturbance);
            else
                flowDisturbanceCache.clear();
        }
        return (flow + disturbance) * 2.0f;
    }

    std::optional<Engine::Vector2> FluidBehaviourSubsystem::GetFlowVector(int x, int y, int z)
    {
        FluidLikeBlock* surfaceFluidBlock = nullptr;
        std::optional<float> surfaceHeight;
        return GetFlowVector(x, y, z, surfaceFluidBlock, surfaceHeight);
    }
} // namespace Game
