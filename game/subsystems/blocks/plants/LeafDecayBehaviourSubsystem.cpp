/*
 * Queues leaves around a removed trunk and later empties those with no trunk in reach.
 * OnBlockRemoved fills the queue through ScanCube and AddPending, Update works it off in batches,
 * and OnChunkDiscarding settles nearby cells early; both end in CheckCell, which looks at the
 * terrain afresh. The queue is a set, which says what is waiting, plus a deque, which gives the
 * order. Each cell in the set must also be in the deque, while the deque may hold leftovers.
 */
#include "game/subsystems/blocks/plants/LeafDecayBehaviourSubsystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/Exceptions.h"
#include "engine/serialization/ValueTextConverter.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/cubes/AxisCubeBlock.h"
#include "game/blocks/cubes/TintedCubeBlock.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    std::span<const int> LeafDecayBehaviourSubsystem::HandledBlocks() const
    {
        // Built on the first call and kept, so the block registry must be filled by then. Later
        // calls return the same list, which keeps the returned span valid.
        if (trunkContents.empty())
            for (const BlockType* block : BlockRegistry::GetBlocks())
                if (block->BlockIndex != Contents::Air && dynamic_cast<const AxisCubeBlock*>(block) != nullptr &&
                    std::find(trunkContents.begin(), trunkContents.end(), block->BlockIndex) == trunkContents.end())
                    trunkContents.push_back(block->BlockIndex);
        return trunkContents;
    }

    bool LeafDecayBehaviourSubsystem::IsTrunk(int value)
    {
        return dynamic_cast<const AxisCubeBlock*>(BlockRegistry::Block(value)) != nullptr;
    }

    bool LeafDecayBehaviourSubsystem::IsLeaves(int value)
    {
        return dynamic_cast<const TintedCubeBlock*>(BlockRegistry::Block(value)) != nullptr;
    }

    int LeafDecayBehaviourSubsystem::BatchSize(std::size_t queued)
    {
        // A tenth of the queue within fixed bounds: 50 queued cells give 5, raised to 10; 1,234
        // give 123; 5,000 give 500, cut to 200.
        return std::clamp(static_cast<int>(0.1 * static_cast<double>(queued)), MinBatch, MaxBatch);
    }

    void LeafDecayBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
        pending.clear();
        order.clear();
        // Going through AddPending keeps the saved order and drops repeated cells.
        for (const Engine::Point3& cell : ParsePoints(values.GetValue<std::string>(PendingCellsKey, std::string())))
            AddPending(cell);
    }

    void LeafDecayBehaviourSubsystem::Save(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Save(values);
        std::vector<Engine::Point3> points;
        points.reserve(pending.size());
        for (const Engine::Point3& cell : order)
            if (pending.contains(cell) && std::find(points.begin(), points.end(), cell) == points.end())
                points.push_back(cell);
        values.SetValue<std::string>(PendingCellsKey, PointsText(points));
    }

    std::string LeafDecayBehaviourSubsystem::PointsText(const std::vector<Engine::Point3>& points)
    {
        return Engine::ValueTextConverter::JoinToText(Separator, points);
    }

    std::vector<Engine::Point3> LeafDecayBehaviourSubsystem::ParsePoints(std::string_view text)
    {
        try
        {
            return Engine::ValueTextConverter::SplitFromText<Engine::Point3>(Separator, text);
        }
        catch (const std::exception&)
        {
            // The original error stays nested inside, so the cause of the failed read is not lost.
            std::throw_with_nested(Engine::FormatException("The world's list of leaves waiting to fall does not read."));
        }
    }

    bool LeafDecayBehaviourSubsystem::IsPending(const Engine::Point3& cell) const
    {
        return pending.contains(cell);
    }

    void LeafDecayBehaviourSubsystem::AddPending(const Engine::Point3& cell)
    {
        // The set decides whether the cell is new, so queueing a waiting cell again does not
        // change its place.
        if (pending.insert(cell).second)
            order.push_back(cell);
    }

    void LeafDecayBehaviourSubsystem::RemovePending(const Engine::Point3& cell)
    {
        pending.erase(cell);
        // Cells taken off the set stay in the order until they reach its front.
        while (!order.empty() && !pending.contains(order.front()))
            order.pop_front();
    }

    // Covers a cube of 7 x 7 x 7 cells, the centre included, with the height cut to 0 to 255.
    // Columns of chunks that are not loaded are skipped, so a trunk standing there does not count.
    template <typename TVisit> bool LeafDecayBehaviourSubsystem::ScanCube(int x, int y, int z, TVisit&& visit) const
    {
        const Terrain* terrain = TerrainSubsystem()->Terrain();
        for (int cx = x - Radius; cx <= x + Radius; ++cx)
            for (int cz = z - Radius; cz <= z + Radius; ++cz)
            {
                TerrainChunk* chunk = terrain->ChunkAtCell(cx, cz);
                if (!chunk)
                    continue;
                for (int cy = std::max(0, y - Radius); cy <= std::min(255, y + Radius); ++cy)
                {
                    int value = chunk->ReadCellLocal(cx & 15, cy, cz & 15);
                    if (CellValue::Content(value) != Contents::Air && visit(value, cx, cy, cz))
                        return true;
                }
            }
        return false;
    }

    void LeafDecayBehaviourSubsystem::OnBlockRemoved(int value, int, int x, int y, int z)
    {
        if (worldInfo->WorldSettings->ModeSetting1 != EnvironmentBehaviour::Living)
            return;
        // Checked once before the scan: at 4,999 waiting cells a whole cube of leaves may still be
        // added, taking the queue past the limit.
        if (pending.size() >= QueueLimit)
            return;
        if (!IsTrunk(value))
            return;
        ScanCube(x, y, z, [this](int cell, int cx, int cy, int cz) {
            if (IsLeaves(cell))
                AddPending(Engine::Point3(cx, cy, cz));
            // Returning false keeps the scan going, so that it reaches all the leaves and not just
            // the first.
            return false;
        });
    }

    void LeafDecayBehaviourSubsystem::CheckCell(int x, int y, int z)
    {
        // Taken off first, whatever the outcome, which is what lets the loop in Update move on to
        // the next cell.
        RemovePending(Engine::Point3(x, y, z));
        // The cell may have changed while it waited; anything but leaves is left alone.
        if (!IsLeaves(TerrainSubsystem()->Terrain()->ReadCell(x, y, z)))
            return;
        bool trunkNear = ScanCube(x, y, z, [](int cell, int, int, int) { return IsTrunk(cell); });
        if (!trunkNear)
            TerrainSubsystem()->ChangeCell(x, y, z, 0, true);
    }

    void LeafDecayBehaviourSubsystem::Update(float)
    {
        // With an empty queue the clock is not even asked. The environment mode is tested only
        // when cells are queued, so those already waiting are still worked off after it changes.
        if (pending.empty() || !gameClock->PeriodicGameTimeEvent(CheckPeriod, 0.0))
            return;
        int n = BatchSize(pending.size());
        for (int i = 0; i < n && !pending.empty(); ++i)
        {
            // Cannot run off the end: the set is not empty, and its cells are all in the order.
            while (!pending.contains(order.front()))
                order.pop_front();
            // Copied, because CheckCell removes this entry from the front of the deque.
            Engine::Point3 cell = order.front();
            CheckCell(cell.X, cell.Y, cell.Z);
        }
    }

    void LeafDecayBehaviourSubsystem::OnChunkDiscarding(TerrainChunk& chunk)
    {
        Engine::Point2 origin = chunk.Origin;
        std::vector<Engine::Point3> near;
        // Collected before any check, since CheckCell pops entries from the deque and would break
        // this loop. The area is the chunk plus 16 cells on each side, more than the search radius
        // of 3: for an origin X of 32 it runs from 16 to 63. The Y of the origin holds the Z
        // coordinate.
        for (const Engine::Point3& cell : order)
            if (pending.contains(cell) && cell.X >= origin.X - 16 && cell.X < origin.X + 32 &&
                cell.Z >= origin.Y - 16 && cell.Z < origin.Y + 32 &&
                std::find(near.begin(), near.end(), cell) == near.end())
                near.push_back(cell);
        for (const Engine::Point3& cell : near)
            CheckCell(cell.X, cell.Y, cell.Z);
    }
} // namespace Game
