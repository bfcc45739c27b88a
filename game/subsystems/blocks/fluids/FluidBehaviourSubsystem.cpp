/*
 * Terrain events put fluid cells into a queue without duplicates, and each step takes the whole
 * queue, works out new values from the levels around each cell, collects them and writes them once
 * all cells are decided. The notices that follow those writes refill the queue, so a flow carries
 * on until a step changes nothing. Cells of a chunk that leaves move to a list kept per chunk and
 * return to the queue with it; saving writes both stores. Queue and decisions are each a vector
 * for the order plus a map for uniqueness, and the two must change together. The surface and
 * distance queries work on the terrain directly and do not touch the queue.
 */
#include "game/subsystems/blocks/fluids/FluidBehaviourSubsystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/platform/Log.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/common/SimplexNoise.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        // Load and Save share this key; changing it would lose the waiting cells of worlds already
        // saved.
        constexpr const char* queuedCellsKey = "QueuedCells";
    }

    // The block is kept as a bare pointer and used without a null test, so it must be valid for as
    // long as the handler is used. The clock and audio pointers stay null until Load or their
    // setters fill them.
    FluidBehaviourSubsystem::FluidBehaviourSubsystem(FluidLikeBlock* fluidBlock, bool generateSources)
        : fluidBlock(fluidBlock), generateSources(generateSources)
    {
    }

    std::optional<float> FluidBehaviourSubsystem::GetSurfaceHeight(int x, int y, int z,
                                                                   FluidLikeBlock*& surfaceFluidBlock) const
    {
        surfaceFluidBlock = nullptr;
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        // The cell above is read next, so y may be at most 254.
        if (y < 0 || y >= 255 || !terrain.ChunkAtCell(x, z))
            return std::nullopt;
        // Climbs through fluid of any kind, so the fluid reported is the one at the top of the
        // column, which may differ from the one at the starting height.
        while (y < 255 && BlockRegistry::Fluid(terrain.ReadCell(x, y + 1, z)))
            ++y;
        if (y >= 255)
            return std::nullopt;
        int value = terrain.ReadCell(x, y, z);
        auto* fluid = BlockRegistry::FluidLike(value);
        if (!fluid)
            return std::nullopt;
        surfaceFluidBlock = fluid;
        // The height is the bottom of the top cell plus the height of its level: a level height of
        // 0.8 in the cell at y = 62 gives 62.8.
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
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        const Entities::ValueTree* saved = values.FindTree(queuedCellsKey);
        if (!saved)
            return;
        for (const auto& entry : *saved)
        {
            const auto* cell = entry.Value.TryGet<Engine::Point3>();
            if (!cell)
            {
                // A stray entry costs only its own cell: the rest of the world flows on.
                Engine::Log::Warning("A waiting fluid cell of the saved world is not a cell position: skipped.");
                continue;
            }
            // Nothing is queued here: the cells wait under their chunk's coordinates until
            // OnChunkInitialized moves them to the queue.
            Engine::Point2 chunk = Terrain::ToChunk(cell->X, cell->Z);
            setAside[chunk].push_back(*cell);
        }
    }

    void FluidBehaviourSubsystem::Save(Entities::ValueTree& values)
    {
        auto cells = std::make_shared<Entities::ValueTree>();
        int index = 0;
        // The keys are running numbers that merely keep the entries apart; Load looks at the
        // values alone.
        auto add = [&](const Engine::Point3& cell) { cells->SetValue(std::to_string(index++), cell); };
        for (const Engine::Point3& cell : cellsToUpdate)
            add(cell);
        for (const auto& [chunk, list] : setAside)
            for (const Engine::Point3& cell : list)
                add(cell);
        values.SetValue(queuedCellsKey, cells);
    }

    void FluidBehaviourSubsystem::Queue(const Engine::Point3& cell)
    {
        // The map refuses a cell that is already waiting, so however many of its neighbours
        // change, it is stepped once.
        if (queued.emplace(cell, true).second)
            cellsToUpdate.push_back(cell);
    }

    std::size_t FluidBehaviourSubsystem::SetAsideCellCount() const
    {
        std::size_t count = 0;
        for (const auto& [chunk, list] : setAside)
            count += list.size();
        return count;
    }

    void FluidBehaviourSubsystem::OnChunkInitialized(TerrainChunk& chunk)
    {
        auto found = setAside.find(chunk.Coords);
        if (found == setAside.end())
            return;
        // Queue does not touch the set-aside lists, so walking one while queuing is sound; the
        // entry is erased afterwards so that the cells are not counted, saved or queued a second
        // time.
        for (const Engine::Point3& cell : found->second)
            Queue(cell);
        setAside.erase(found);
    }

    void FluidBehaviourSubsystem::OnChunkDiscarding(TerrainChunk& chunk)
    {
        std::vector<Engine::Point3> kept;
        for (const Engine::Point3& cell : cellsToUpdate)
        {
            if (Terrain::ToChunk(cell.X, cell.Z) == chunk.Coords)
            {
                setAside[chunk.Coords].push_back(cell);
                // Without this, Queue would take the cell for one still waiting and refuse it when
                // its chunk comes back.
                queued.erase(cell);
            }
            else
                kept.push_back(cell);
        }
        // The remaining cells keep their order.
        cellsToUpdate.swap(kept);
    }

    std::optional<Engine::Vector2> FluidBehaviourSubsystem::GetFlowVector(int x, int y, int z,
                                                                          FluidLikeBlock*& surfaceFluidBlock,
                                                                          std::optional<float>& surfaceHeight)
    {
        surfaceHeight = GetSurfaceHeight(x, y, z, surfaceFluidBlock);
        if (!surfaceHeight)
            return std::nullopt;
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        int ys = static_cast<int>(*surfaceHeight);
        int value = terrain.ReadCell(x, ys, z);
        if (!BlockRegistry::FluidLike(value))
            return std::nullopt;
        int content = CellValue::Content(value);
        int level = FluidLikeBlock::GetLevel(CellValue::Data(value));
        // A neighbour of another content counts as having the cell's own level, so walls and air
        // neither pull nor push.
        auto levelAt = [&](int cx, int cz)
        {
            int neighbour = terrain.ReadCell(cx, ys, cz);
            return CellValue::Content(neighbour) == content ? FluidLikeBlock::GetLevel(CellValue::Data(neighbour))
                                                            : level;
        };
        auto sign = [](int v) { return static_cast<float>((v > 0) - (v < 0)); };
        int l1 = levelAt(x - 1, z), l2 = levelAt(x + 1, z), l3 = levelAt(x, z - 1), l4 = levelAt(x, z + 1);
        // Each axis adds the slopes of both sides. At level 3 with 2 at x - 1 and 4 at x + 1, X is
        // 1 - (-1) = 2, which is then normalized to 1: the flow runs towards the higher level.
        Engine::Vector2 flow(sign(level - l1) - sign(level - l2), sign(level - l3) - sign(level - l4));
        if (flow.LengthSquared() > 1.0f)
            flow = Engine::Vector2::Normalize(flow);

        Engine::Point3 cell(x, ys, z);
        Engine::Vector2 disturbance;
        if (auto found = flowDisturbanceCache.find(cell); found != flowDisturbanceCache.end())
            disturbance = found->second;
        else
        {
            // The clock is read when the cell is not in the cache, so a cell's wander stays fixed
            // until the cache is emptied. The clock must have been set by then.
            auto t = static_cast<float>(gameClock->GameTime());
            auto fx = static_cast<float>(x), fz = static_cast<float>(z);
            disturbance.X = 0.05f * (2.0f * SimplexNoise::OctavedNoise2(1, fx + 0.2f * t, fz, 0.1f, 1.0f, 1.0f) - 1.0f);
            // The offset of 100 samples another part of the noise, so that the two components do
            // not move as one.
            disturbance.Y =
                0.05f * (2.0f * SimplexNoise::OctavedNoise2(1, fx + 0.2f * t + 100.0f, fz, 0.1f, 1.0f, 1.0f) - 1.0f);
            // With 1000 cells stored, the next new one empties the cache and is itself not stored,
            // which bounds the memory and lets the wander be computed afresh.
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
    bool FluidBehaviourSubsystem::IsSame(int value) const
    {
        return fluidBlock->IsSameFluid(CellValue::Content(value));
    }

    void FluidBehaviourSubsystem::OnBlockAdded(int value, int, int x, int y, int z)
    {
        UpdateIsTop(value, x, y, z);
    }

    void FluidBehaviourSubsystem::OnBlockModified(int value, int, int x, int y, int z)
    {
        UpdateIsTop(value, x, y, z);
    }

    void FluidBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int neighborY, int)
    {
        Queue(Engine::Point3(x, y, z));
        // The top flag depends on the cell above alone, so changes at the sides or below need no
        // correction.
        if (neighborY == y + 1)
            UpdateIsTop(TerrainSubsystem()->Terrain()->ReadCell(x, y, z), x, y, z);
    }

    void FluidBehaviourSubsystem::OnItemHarvested(int, int, int, int, BlockDropEntry& drop, int& newValue)
    {
        if (CellValue::Content(drop.Value) != fluidBlock->BlockIndex)
            return;
        // Data 0 means level 0, a source. A drop of any other content leaves both the drop and the
        // new value as they were.
        newValue = CellValue::Make(fluidBlock->BlockIndex, 0, 0);
        drop = BlockDropEntry{0, 0};
    }

    void FluidBehaviourSubsystem::UpdateIsTop(int value, int x, int y, int z)
    {
        // The cell above must exist, hence the limit of 254.
        if (y < 0 || y >= 255)
            return;
        Terrain& terrain = *TerrainSubsystem()->Terrain();
        TerrainChunk* chunk = terrain.ChunkAtCell(x, z);
        if (!chunk)
            return;
        int above = chunk->ReadCellContentLocal(x & 15, y + 1, z & 15);
        int data = FluidLikeBlock::SetIsTop(CellValue::Data(value), !fluidBlock->IsSameFluid(above));
        // The whole value is written back, so it must be the cell's current one. The mask gives
        // the place within the chunk: x = 35 becomes 3, and x = -1 becomes 15.
        chunk->StoreCellLocal(x & 15, y, z & 15, CellValue::WithData(value, data));
    }

    void FluidBehaviourSubsystem::SimulateFlow()
    {
        // Cells queued by the changes of the first step are already taken up by the second.
        SimulateStep();
        SimulateStep();
    }

    void FluidBehaviourSubsystem::SimulateStep()
    {
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        const int maxLevel = fluidBlock->MaxLevel;
        const int content = fluidBlock->BlockIndex;
        // Cells queued while this step runs wait for the next one.
        std::vector<Engine::Point3> cells;
        cells.swap(cellsToUpdate);
        // Emptied along with the list: a cell left here would be refused by Queue although it no
        // longer waits.
        queued.clear();
        steppedCells += cells.size();
        for (const Engine::Point3& cell : cells)
        {
            const int x = cell.X, y = cell.Y, z = cell.Z;
            int value = terrain.ReadCell(x, y, z);
            if (!IsSame(value))
                continue;
            int data = CellValue::Data(value);
            int level = FluidLikeBlock::GetLevel(data);
            int below = terrain.ReadCell(x, y - 1, z);

            // One past the last level stands for having no neighbour of this fluid.
            int minLevel = maxLevel + 1;
            int sources = 0;
            for (const auto& d : Directions)
            {
                int neighbour = terrain.ReadCell(x + d[0], y, z + d[1]);
                if (!IsSame(neighbour))
                    continue;
                int neighbourLevel = FluidLikeBlock::GetLevel(CellValue::Data(neighbour));
                minLevel = std::min(minLevel, neighbourLevel);
                if (neighbourLevel == 0)
                    ++sources;
            }

            // Nothing feeds the cell: it drops a level, or dries up past the last.
            if (level != 0 && level <= minLevel && !IsSame(terrain.ReadCell(x, y + 1, z)))
            {
                // With a MaxLevel of 7, a cell at level 3 whose lowest neighbour is also 3 becomes
                // 4. If the lowest neighbour is 7, or there is none, the result would pass 7 and
                // the cell is emptied. Fluid above counts as a feed, which is why falling columns
                // do not dry up.
                if (minLevel + 1 > maxLevel)
                    SetPendingValue(x, y, z, 0);
                else
                    SetPendingValue(x, y, z, CellValue::Make(CellValue::Content(value), 0, (data & ~15) | (minLevel + 1)));
                continue;
            }
            // Between two sources a flowing cell becomes one.
            if (generateSources && level != 0 && sources >= 2)
            {
                // Clearing the four level bits gives level 0 and keeps the top flag. Two sources
                // make minLevel 0, so the drying branch above cannot have caught this cell.
                SetPendingValue(x, y, z, CellValue::Make(CellValue::Content(value), 0, data & ~15));
                continue;
            }
            // Standing on its own fluid: fill that cell up, and never spread sideways.
            if (IsSame(below))
            {
                // A level of 5 below is raised to 1, while a source or a level 1 is left alone, so
                // falling fluid never turns a source into flowing fluid.
                if (FluidLikeBlock::GetLevel(CellValue::Data(below)) > 1)
                    SetPendingValue(x, y - 1, z,
                                    CellValue::Make(CellValue::Content(below), 0, (CellValue::Data(below) & ~15) | 1));
                continue;
            }
            // Falling fluid arrives at level 1 whatever level it fell from, so it regains its
            // reach at the bottom without becoming a source.
            if (FlowInto(below, x, y - 1, z, CellValue::Make(content, 0, 1)))
                continue;
            if (level >= maxLevel)
                continue;

            // One map serves all four searches and must start empty, since levels left from
            // another cell would cut them short.
            visitedCells.clear();
            int d1 = FlowDistance(x + 1, y, z, level + 1);
            int d2 = FlowDistance(x - 1, y, z, level + 1);
            int d3 = FlowDistance(x, y, z + 1, level + 1);
            int d4 = FlowDistance(x, y, z - 1, level + 1);
            int m = std::min(std::min(d1, d2), std::min(d3, d4));
            // Ties run several branches; with nowhere to fall all four distances are equal and the
            // fluid heads every way. Beside the chosen direction, the two side cells get the
            // thinnest level. Where branches name the same cell, the earlier branch's value
            // stands.
            if (d1 == m)
            {
                FlowTo(x + 1, y, z, level + 1);
                FlowTo(x, y, z - 1, maxLevel);
                FlowTo(x, y, z + 1, maxLevel);
            }
            if (d2 == m)
            {
                FlowTo(x - 1, y, z, level + 1);
                FlowTo(x, y, z - 1, maxLevel);
                FlowTo(x, y, z + 1, maxLevel);
            }
            if (d3 == m)
            {
                FlowTo(x, y, z + 1, level + 1);
                FlowTo(x - 1, y, z, maxLevel);
                FlowTo(x + 1, y, z, maxLevel);
            }
            if (d4 == m)
            {
                FlowTo(x, y, z - 1, level + 1);
                FlowTo(x - 1, y, z, maxLevel);
                FlowTo(x + 1, y, z, maxLevel);
            }
        }

        std::vector<std::pair<Engine::Point3, int>> decided;
        decided.swap(pendingValues);
        // Emptied with the list, or the next step's decisions for these cells would be dropped.
        pending.clear();
        for (const auto& [cell, value] : decided)
        {
            // Read again because FlowInto may have emptied the cell since the decision was made.
            int current = terrain.ReadCell(cell.X, cell.Y, cell.Z);
            auto* currentFluid = BlockRegistry::FluidLike(current);
            if (currentFluid && !currentFluid->IsSameFluid(CellValue::Content(value)))
                TerrainSubsystem()->DestroyCell(0, cell.X, cell.Y, cell.Z, value, false, false);
            else
                TerrainSubsystem()->ChangeCell(cell.X, cell.Y, cell.Z, value, true);
        }
        // Called once after all the writes, so the neighbours are told when the whole step is in
        // place.
        TerrainSubsystem()->ProcessModifiedCells();
    }

    void FluidBehaviourSubsystem::SetPendingValue(int x, int y, int z, int value)
    {
        Engine::Point3 cell(x, y, z);
        if (pending.emplace(cell, true).second)
            pendingValues.emplace_back(cell, value);
    }

    void FluidBehaviourSubsystem::FlowTo(int x, int y, int z, int level)
    {
        if (level > fluidBlock->MaxLevel)
            return;
        int value = TerrainSubsystem()->Terrain()->ReadCell(x, y, z);
        if (IsSame(value))
        {
            int data = CellValue::Data(value);
            // Fluid can only strengthen its own kind: level 2 arriving at a 5 makes it 2, while 5
            // arriving at a 2 changes nothing.
            if (level < FluidLikeBlock::GetLevel(data))
                SetPendingValue(x, y, z, CellValue::Make(CellValue::Content(value), 0, (data & ~15) | level));
            return;
        }
        (void)FlowInto(value, x, y, z, CellValue::Make(fluidBlock->BlockIndex, 0, level));
    }

    // Searches depth first and returns the level the fluid would have at the nearest place to
    // fall, so a smaller answer means a nearer drop. Started at level 3, a hole under the first
    // cell gives 3 and one two cells further gives 5. MaxLevel bounds the recursion.
    int FluidBehaviourSubsystem::FlowDistance(int x, int y, int z, int level)
    {
        if (level > fluidBlock->MaxLevel)
            return NoPlaceToFall;
        Engine::Point3 cell(x, y, z);
        auto [found, added] = visitedCells.emplace(cell, level);
        if (!added)
        {
            // An equal or shorter way here was already searched. A longer one is searched again,
            // because the lower level now leaves more reach.
            if (found->second <= level)
                return NoPlaceToFall;
            found->second = level;
        }
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        int value = terrain.ReadCell(x, y, z);
        if (IsSame(value))
        {
            // That cell is already nearer to a source than this flow would make it, so the flow
            // cannot enter.
            if (FluidLikeBlock::GetLevel(CellValue::Data(value)) < level)
                return NoPlaceToFall;
        }
        else if (BlockRegistry::Block(value)->IsFluidBlocker)
            return NoPlaceToFall;
        int below = terrain.ReadCell(x, y - 1, z);
        // Going on could only give larger levels, so the search stops here.
        if (IsSame(below) || !BlockRegistry::Block(below)->IsFluidBlocker)
            return level;
        int d1 = FlowDistance(x - 1, y, z, level + 1);
        int d2 = FlowDistance(x + 1, y, z, level + 1);
        int d3 = FlowDistance(x, y, z - 1, level + 1);
        int d4 = FlowDistance(x, y, z + 1, level + 1);
        return std::min(std::min(d1, d2), std::min(d3, d4));
    }

    bool FluidBehaviourSubsystem::FlowInto(int cellValue, int x, int y, int z, int fluidValue)
    {
        // The answer steers SimulateStep: false for the cell below lets the fluid spread sideways
        // instead.
        if (BlockRegistry::Block(cellValue)->IsFluidBlocker)
            return false;
        // The cell is emptied at once, while the fluid itself is written at the end of the step;
        // cells decided in between read it as empty.
        TerrainSubsystem()->DestroyCell(0, x, y, z, 0, false, false);
        SetPendingValue(x, y, z, fluidValue);
        return true;
    }

    // Scans a cube of cells, so the cost grows with the third power of the radius (8 means up to
    // 17 x 17 x 17 = 4913 cells), and a cell near a corner can give a distance larger than the
    // radius.
    std::optional<float> FluidBehaviourSubsystem::GetNearestFluidDistance(const Engine::Vector3& position, int radius,
                                                                          bool flowingSurfaceOnly) const
    {
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        int px = Terrain::ToCell(position.X), py = Terrain::ToCell(position.Y), pz = Terrain::ToCell(position.Z);
        // Only the height is bounded by the world; the columns reach wherever the chunks are.
        int x0 = px - radius, x1 = px + radius, z0 = pz - radius, z1 = pz + radius;
        // Stops at 254 because the covered test reads the cell above.
        int y0 = std::clamp(py - radius, 0, 254), y1 = std::clamp(py + radius, 0, 254);
        std::optional<float> best;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
            {
                TerrainChunk* chunk = terrain.ChunkAtCell(x, z);
                if (!chunk)
                    continue;
                for (int y = y0; y <= y1; ++y)
                {
                    int value = chunk->ReadCellLocal(x & 15, y, z & 15);
                    if (!IsSame(value))
                        continue;
                    if (flowingSurfaceOnly && (FluidLikeBlock::GetLevel(CellValue::Data(value)) == 0 ||
                                               IsSame(chunk->ReadCellLocal(x & 15, y + 1, z & 15))))
                        continue;
                    float dx = position.X - (static_cast<float>(x) + 0.5f);
                    // The top of a cell at y = 1 is at 2, so a point at height 3 straight above
                    // its centre is 1 away.
                    float dy = position.Y - (static_cast<float>(y) + 1.0f);
                    float dz = position.Z - (static_cast<float>(z) + 0.5f);
                    float d2 = dx * dx + dy * dy + dz * dz;
                    if (!best || d2 < *best)
                        best = d2;
                }
            }
        // Squared distances compare in the same order, so one root at the end is enough.
        if (best)
            return std::sqrt(*best);
        return std::nullopt;
    }
} // namespace Game
