#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/math/Point3.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class GameClockSubsystem;
    class WorldInfoSubsystem;

    // Leaves vanish once no trunk is left near them. When a trunk block (the wood family) goes, every
    // leaves cell within 3 cells of it is queued; every 20 seconds of game time a share of the queue is
    // checked, and a queued leaves cell with no trunk within 3 cells on any axis becomes empty, without
    // drops. The queue is saved with the world. The handler serves every content of the wood family.
    class LeafDecayBehaviourSubsystem : public BlockBehaviourSubsystem, public Updatable
    {
    public:
        static constexpr int Radius = 3;
        static constexpr std::size_t QueueLimit = 5000;
        static constexpr double CheckPeriod = 20.0;
        static constexpr int MinBatch = 10;
        static constexpr int MaxBatch = 200;
        static constexpr std::string_view PendingCellsKey = "PendingCells";
        static constexpr char Separator = ';';

        // The contents of the trunk family.
        std::span<const int> HandledBlocks() const override;
        int UpdateOrder() const override { return 0; }

        // Finds the game clock and the world information (required), then reads the queue; a queue
        // that does not read is a format error.
        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;

        void OnBlockRemoved(int value, int newValue, int x, int y, int z) override;
        // The queued cells near a chunk that is about to go are checked while it is still loaded.
        void OnChunkDiscarding(TerrainChunk& chunk) override;
        void Update(float dt) override;

        // Takes the cell off the queue; leaves there without a trunk near become empty.
        void CheckCell(int x, int y, int z);

        static bool IsTrunk(int value);
        static bool IsLeaves(int value);
        // The number of cells checked in one period for a queue of this size.
        static int BatchSize(std::size_t queued);

        std::size_t PendingCount() const { return pending.size(); }
        bool IsPending(const Engine::Point3& cell) const;
        void AddPending(const Engine::Point3& cell);

        static std::string PointsText(const std::vector<Engine::Point3>& points);
        static std::vector<Engine::Point3> ParsePoints(std::string_view text);

    private:
        // Calls visit(value) for every non-empty cell of loaded chunks in the cube around the cell until
        // it returns true; true when it did.
        template <typename TVisit> bool ScanCube(int x, int y, int z, TVisit&& visit) const;
        void RemovePending(const Engine::Point3& cell);

        WorldInfoSubsystem* worldInfo = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        struct PointHash
        {
            std::size_t operator()(const Engine::Point3& p) const { return static_cast<std::size_t>(p.GetHashCode()); }
        };
        // The queue: a set, and the order of adding so that the checks go oldest first (cells taken
        // off the set are skipped there).
        std::unordered_set<Engine::Point3, PointHash> pending;
        std::deque<Engine::Point3> order;
        mutable std::vector<int> trunkContents;
    };
} // namespace Game
