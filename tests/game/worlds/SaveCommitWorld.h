#pragma once

// A world whose state lives half in its chunks and half in its world file, as a chest's cells and
// its contents do: a fixed stock of items is spread over the chunks (each chunk keeps its share, and
// the generation in which it last changed, in its top cells) and the world file (the rest of the
// stock, and what it expects of every chunk). Its terrain stores the chunks through the compressed
// chunk store with saves made as one step, as the game's terrain does: chunks written outside a save
// (leaving memory), chunks written by the save's snapshot, and the save step handed to the session.
// A world that opens with chunks and a world file of different saves shows it at once: a chunk's
// generation differs from the one the world file expects, or items are missing or doubled.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "entity/EntityContainer.h"
#include "entity/EntityTypes.h"
#include "entity/Subsystem.h"
#include "entity/ValueTree.h"
#include "game/shell/GameSession.h"
#include "game/shell/WorldSaveStep.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/CompressedChunkStore.h"
#include "game/terrain/TerrainChunk.h"

namespace SaveCommitTests
{
    constexpr int ChunkCount = 8;
    constexpr int TotalItems = 100000;
    constexpr const char* SubsystemType = "SaveCommit::Terrain";

    // Chunks in three regions on both sides of the origin.
    inline Engine::Point2 ChunkPoint(int i) { return Engine::Point2(i * 5 - 12, 7 - i * 3); }

    // Chunk i in generation g holding n items (or marked n): noisy enough to take real work to
    // compress, of a size that changes from one generation to the next, with g and n in its top
    // cells.
    inline void Fill(Game::TerrainChunk& chunk, int i, int g, int n)
    {
        std::uint32_t state = static_cast<std::uint32_t>(i * 7919 + g * 104729 + 1);
        int noisyBelow = 4 + (g * 37 + i * 11) % 40;
        // Every cell of the chunk is written, through its array: the kill tests fill chunks by the
        // thousand.
        if (chunk.Cells.size() != 16u * 16u * 256u)
            throw std::logic_error("A chunk to fill has no cells.");
        int* cells = chunk.Cells.data();
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
                for (int y = 0; y < 256; ++y)
                {
                    state = state * 1664525u + 1013904223u;
                    int content = y < noisyBelow ? static_cast<int>((state >> 8) % 1024) : y < 64 ? 3 : 0;
                    cells[Game::TerrainChunk::CellIndex(x, y, z)] = content;
                }
        chunk.WriteCellLocal(0, 255, 0, 1 | (g << 14));
        chunk.WriteCellLocal(1, 255, 0, 1 | (n << 14));
    }

    struct StoredChunk
    {
        // -1: no blob; -2: a blob that is not a whole chunk of its generation.
        int Generation = -1;
        int Items = 0;
    };

    // What a process that kills the world sees of its save tasks (in memory it shares).
    struct SaveTaskWatch
    {
        // 1 from the start of a save step's preparation to the end of its finish.
        std::atomic<int> InTask{0};
        // The shortest time a save step took from the one to the other (0 before the first).
        std::atomic<long long> ShortestTaskMicroseconds{0};
    };

    class CommitTerrain : public Entities::Subsystem
    {
    public:
        static inline SaveTaskWatch* Watch = nullptr;

        void Load(Entities::ValueTree& values) override
        {
            directory = Container()->FindSubsystem<Game::WorldInfoSubsystem>(true)->DirectoryName;
            store = std::make_unique<Game::CompressedChunkStore>(directory, "");
            lastSave = values.GetValue<int32_t>("SaveNumber", 0);
            store->BeginSaves(lastSave);
            Generation = values.GetValue<int32_t>("Generation", 0);
            Items = values.GetValue<int32_t>("Items", TotalItems);
            for (int i = 0; i < ChunkCount; ++i)
            {
                ChunkGenerations[i] = values.GetValue<int32_t>("Generation" + std::to_string(i), -1);
                ChunkItems[i] = values.GetValue<int32_t>("Items" + std::to_string(i), 0);
                dirty[i] = false;
            }
        }

        void Save(Entities::ValueTree& values) override
        {
            int failed = 0;
            for (int i = 0; i < ChunkCount; ++i)
                failed += Store(i) ? 0 : 1;
            ++lastSave;
            std::string failure = failed > 0 ? "Chunks could not be written. " + store->LastStoreFailure() : "";
            std::shared_ptr<Game::WorldSaveStep> step = store->SealSave(lastSave, failure);
            Game::GameSession::AddSaveStep(Watch ? std::make_shared<WatchedStep>(step) : step);
            values.SetValue("SaveNumber", lastSave);
            values.SetValue("Generation", Generation);
            values.SetValue("Items", Items);
            for (int i = 0; i < ChunkCount; ++i)
            {
                values.SetValue("Generation" + std::to_string(i), ChunkGenerations[i]);
                values.SetValue("Items" + std::to_string(i), ChunkItems[i]);
            }
        }

        void Dispose() override
        {
            if (store)
                store->Dispose();
        }

        // Chunk i changes in the world's current generation, taking items from the world file's
        // stock (or giving them back when negative).
        void Change(int i, int items)
        {
            ChunkGenerations[i] = Generation;
            ChunkItems[i] += items;
            Items -= items;
            dirty[i] = true;
        }

        // Stores a changed chunk now, as the terrain does with a chunk that leaves memory; false
        // when it could not be stored (it stays changed).
        bool Store(int i)
        {
            if (!dirty[i])
                return true;
            Game::TerrainChunk chunk(nullptr, ChunkPoint(i).X, ChunkPoint(i).Y);
            Fill(chunk, i, ChunkGenerations[i], ChunkItems[i]);
            if (!store->SaveChunkData(chunk))
                return false;
            dirty[i] = false;
            return true;
        }

        StoredChunk Stored(int i)
        {
            Game::TerrainChunk loaded(nullptr, ChunkPoint(i).X, ChunkPoint(i).Y);
            if (!store->LoadChunk(loaded))
                return {};
            StoredChunk stored{Game::CellValue::Data(loaded.ReadCellLocal(0, 255, 0)),
                               Game::CellValue::Data(loaded.ReadCellLocal(1, 255, 0))};
            Game::TerrainChunk expected(nullptr, ChunkPoint(i).X, ChunkPoint(i).Y);
            Fill(expected, i, stored.Generation, stored.Items);
            if (loaded.Cells != expected.Cells)
                stored.Generation = -2;
            return stored;
        }

        // Empty when the stored chunks are what the world file expects and every item is there once.
        std::string Mismatch()
        {
            long long items = Items;
            for (int i = 0; i < ChunkCount; ++i)
            {
                StoredChunk stored = Stored(i);
                if (stored.Generation != ChunkGenerations[i] || (stored.Generation >= 0 && stored.Items != ChunkItems[i]))
                    return "chunk " + std::to_string(i) + " is of generation " + std::to_string(stored.Generation) +
                           " holding " + std::to_string(stored.Items) + " items; the world file of generation " +
                           std::to_string(Generation) + " expects generation " + std::to_string(ChunkGenerations[i]) +
                           " holding " + std::to_string(ChunkItems[i]);
                items += stored.Generation >= 0 ? stored.Items : 0;
            }
            if (items != TotalItems)
                return "the world holds " + std::to_string(items) + " items instead of " + std::to_string(TotalItems);
            return "";
        }

        Game::CompressedChunkStore& ChunkStore() { return *store; }

        int32_t Generation = 0;
        int32_t Items = TotalItems;
        int32_t ChunkGenerations[ChunkCount] = {};
        int32_t ChunkItems[ChunkCount] = {};

    private:
        class WatchedStep : public Game::WorldSaveStep
        {
        public:
            explicit WatchedStep(std::shared_ptr<Game::WorldSaveStep> inner) : inner(std::move(inner)) {}
            void Prepare() override
            {
                start = std::chrono::steady_clock::now();
                Watch->InTask.store(1);
                inner->Prepare();
            }
            void Finish() override
            {
                inner->Finish();
                // Save tasks follow one another: one writer at a time.
                long long took =
                    std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
                long long shortest = Watch->ShortestTaskMicroseconds.load();
                if (shortest == 0 || took < shortest)
                    Watch->ShortestTaskMicroseconds.store(took);
                Watch->InTask.store(0);
            }

        private:
            std::shared_ptr<Game::WorldSaveStep> inner;
            std::chrono::steady_clock::time_point start;
        };

        std::string directory;
        std::unique_ptr<Game::CompressedChunkStore> store;
        int32_t lastSave = 0;
        bool dirty[ChunkCount] = {};
    };

    inline void Register() { Entities::EntityTypes::RegisterSubsystem<CommitTerrain>(SubsystemType); }

    inline CommitTerrain& Terrain()
    {
        return *Game::GameSession::Container()->FindSubsystem<CommitTerrain>(true);
    }
} // namespace SaveCommitTests
