#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Point2.h"
#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class BlockBehaviourRegistry;
    class GameClockSubsystem;
    class PollableBlockBehaviourSubsystem;
    class TerrainChunk;
    class TerrainSubsystem;

    // Gives every non-empty cell of the loaded world a slow periodic visit: walks the allocated chunks
    // in the terrain's chunk order, column by column, and hands each cell to the pollable handlers of
    // its content. The walk is paced by a budget of columns that grows with game time, so that one
    // pass over all chunks takes about a minute however many there are. Where the walk stands is
    // saved with the world, so a pass goes on after reopening it.
    class BlockPollSubsystem : public Entities::Subsystem, public Updatable
    {
    public:
        // Seconds of updates for one pass over all chunks.
        static constexpr float PassDuration = 60.0f;
        // The most columns saved up at normal speed.
        static constexpr float MaxBudget = 500.0f;
        // What a chunk not yet ready costs.
        static constexpr float UnreadyChunkCost = 256.0f;

        // Polling runs before the terrain's update in each frame.
        int UpdateOrder() const override { return 99; }
        void Update(float dt) override;

        // Finds the clock, the terrain and the handler registry (required; the registry must have
        // loaded), reads the cursors and picks the pollable handlers of every content.
        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;

        // Raised when the walk leaves a chunk (also one skipped as not ready).
        Engine::Event<TerrainChunk&> ChunkPolled;

        Engine::Point2 ChunkCursor() const { return chunkCursor; }
        Engine::Point2 ColumnCursor() const { return columnCursor; }
        int PollPass() const { return pollPass; }
        float Budget() const { return budget; }

    private:
        void VisitColumn(TerrainChunk& chunk, int cx, int cz);

        std::vector<std::vector<PollableBlockBehaviourSubsystem*>> pollableByContent;
        // Whether a content has a handler (air never does): 1 or 0, by content.
        std::vector<unsigned char> polledContents;
        GameClockSubsystem* gameClock = nullptr;
        TerrainSubsystem* terrainSubsystem = nullptr;
        BlockBehaviourRegistry* registry = nullptr;
        Engine::Point2 chunkCursor;
        Engine::Point2 columnCursor;
        int pollPass = 0;
        float budget = 0.0f;
    };
} // namespace Game
