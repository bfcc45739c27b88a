#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/Point2.h"
#include "engine/math/Point3.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class FluidLikeBlock;
    class GameClockSubsystem;

    // The handler of one fluid: keeps its cells flowing and answers where its surface lies, which way
    // it flows and how near it is. A cell whose surroundings changed is queued; each simulation step
    // decides for every queued cell whether it dries up, becomes a source, falls into the cell below
    // or spreads sideways towards the nearest place where it can fall. A fluid cell's data holds its
    // level in bits 0-3 (0 = source, larger = farther from it) and in bit 4 whether its top is free.
    class FluidBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        // The search's answer when no place to fall lies within reach.
        static constexpr int NoPlaceToFall = 2147483647;
        // The four horizontal neighbours as (dx, dz).
        static constexpr int Directions[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

        FluidBehaviourSubsystem(FluidLikeBlock* fluidBlock, bool generateSources);

        FluidLikeBlock* FluidBlock() const { return fluidBlock; }
        bool GenerateSources() const { return generateSources; }

        GameClockSubsystem* GameClock() const { return gameClock; }
        void GameClock(GameClockSubsystem* value) { gameClock = value; }
        AudioSubsystem* Audio() const { return audio; }
        void Audio(AudioSubsystem* value) { audio = value; }

        // Also finds the game clock and the audio subsystem (required), and takes back the cells that
        // were still waiting to flow when the world was saved: they flow on once their chunks are ready.
        void Load(Entities::ValueTree& values) override;
        // Keeps the cells waiting to flow, so that a world saved mid-flow flows on when reopened.
        void Save(Entities::ValueTree& values) override;
        // The saved or set-aside cells of the chunk are queued again.
        void OnChunkInitialized(TerrainChunk& chunk) override;
        // The chunk's queued cells are set aside until it comes back.
        void OnChunkDiscarding(TerrainChunk& chunk) override;

        void OnBlockAdded(int value, int oldValue, int x, int y, int z) override;
        void OnBlockModified(int value, int oldValue, int x, int y, int z) override;
        // Queues the cell for the next step; a change above also corrects its top flag.
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;
        // A dug cell of this fluid drops nothing and becomes a source of it.
        void OnItemHarvested(int x, int y, int z, int value, BlockDropEntry& drop, int& newValue) override;

        // Writes the value into the chunk with its top flag set from the cell above, quietly (no
        // change is told to anyone); nothing at y >= 255 or in an unloaded chunk.
        void UpdateIsTop(int value, int x, int y, int z);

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

        // The distance from the point to the nearest cell of this fluid within radius cells (to the
        // centre of the cell's top); with flowingSurfaceOnly, sources and covered cells do not count.
        std::optional<float> GetNearestFluidDistance(const Engine::Vector3& position, int radius,
                                                     bool flowingSurfaceOnly) const;

        // Two flow steps over the queued cells; the fluid's own update calls it at its own pace.
        void SimulateFlow();
        // One flow step: decides for every queued cell, writes the decisions and lets the terrain tell
        // the neighbours of the changed cells, which queues them for the next step.
        void SimulateStep();

        // The cells waiting for the next step.
        std::size_t QueuedCellCount() const { return cellsToUpdate.size(); }
        // The queued cells all the flow steps so far have looked at.
        std::uint64_t SteppedCellCount() const { return steppedCells; }
        // The cells set aside until their chunks are ready.
        std::size_t SetAsideCellCount() const;

    protected:
        // The fluid arrives in a cell of another content: a block that does not stop fluids is
        // destroyed with its drops and the fluid takes its place; true when the fluid went in.
        virtual bool FlowInto(int cellValue, int x, int y, int z, int fluidValue);
        void FlowTo(int x, int y, int z, int level);
        int FlowDistance(int x, int y, int z, int level);
        // The first value decided for a cell in a step wins.
        void SetPendingValue(int x, int y, int z, int value);

    private:
        struct PointHash
        {
            std::size_t operator()(const Engine::Point3& p) const { return static_cast<std::size_t>(p.GetHashCode()); }
            std::size_t operator()(const Engine::Point2& p) const { return static_cast<std::size_t>(p.GetHashCode()); }
        };
        void Queue(const Engine::Point3& cell);
        using PointSet = std::unordered_map<Engine::Point3, bool, PointHash>;

        bool IsSame(int value) const;

        FluidLikeBlock* fluidBlock;
        // The queued cells, in the order they were queued (the set keeps them unique).
        std::vector<Engine::Point3> cellsToUpdate;
        std::uint64_t steppedCells = 0;
        PointSet queued;
        // The values decided in the current step, in the order decided.
        std::vector<std::pair<Engine::Point3, int>> pendingValues;
        PointSet pending;
        // Cells to queue once their chunk (by chunk coordinates) is ready.
        std::unordered_map<Engine::Point2, std::vector<Engine::Point3>, PointHash> setAside;
        // The best level at which the current flow-distance search reached each cell.
        std::unordered_map<Engine::Point3, int, PointHash> visitedCells;
        // The wander of each surface cell, kept once computed; emptied when it grows past 1000.
        std::unordered_map<Engine::Point3, Engine::Vector2, PointHash> flowDisturbanceCache;
        GameClockSubsystem* gameClock = nullptr;
        AudioSubsystem* audio = nullptr;
        bool generateSources;
    };
} // namespace Game
