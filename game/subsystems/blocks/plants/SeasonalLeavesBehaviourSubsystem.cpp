/*
 * Changes seasonal leaves with the time of year, lays ground cover under leaves that turn bare,
 * and shows falling leaves near the views. Generated and polled leaves take the same path:
 * UpdateLeaf queues the new data and any ground cover, then ScheduleParticles may note a later
 * particle effect. Update goes through those notes once per game second and starts the effects
 * that are due. The ground cover's own handler removes it when its support goes or in certain
 * seasons, and its block tests also guide the search for a place to lay it.
 */
#include "game/subsystems/blocks/plants/SeasonalLeavesBehaviourSubsystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/cubes/TintedCubeBlock.h"
#include "game/common/IntervalUtils.h"
#include "game/subsystems/particles/FallingLeavesParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SeasonSubsystem.h"
#include "game/subsystems/world/CellChangeQueueSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    namespace
    {
        const SeasonalTintedCubeBlock* SeasonalLeaves(int value)
        {
            return dynamic_cast<const SeasonalTintedCubeBlock*>(BlockRegistry::Block(value));
        }

        Engine::Vector3 CellCorner(const Engine::Point3& cell)
        {
            return Engine::Vector3(static_cast<float>(cell.X), static_cast<float>(cell.Y), static_cast<float>(cell.Z));
        }
    } // namespace

    std::span<const int> SeasonalLeavesBehaviourSubsystem::HandledBlocks() const
    {
        // The list is built on the first call, so the block registry must be filled by then. The
        // returned span points into the list, which must not change afterwards. If no block
        // matches, the list stays empty and the next call searches again.
        if (leafContents.empty())
            for (const BlockType* block : BlockRegistry::GetBlocks())
                if (block->BlockIndex != Contents::Air &&
                    dynamic_cast<const SeasonalTintedCubeBlock*>(block) != nullptr &&
                    std::find(leafContents.begin(), leafContents.end(), block->BlockIndex) == leafContents.end())
                    leafContents.push_back(block->BlockIndex);
        return leafContents;
    }

    void SeasonalLeavesBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
        Container()->FindSubsystem<SeasonSubsystem>(true);
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        views = Container()->FindSubsystem<GameViewsSubsystem>(true);
        particles = Container()->FindSubsystem<ParticleSubsystem>(true);
        cellChanges = Container()->FindSubsystem<CellChangeQueueSubsystem>(true);
    }

    // Each cell gets a fixed offset from a hash of its position, so neighbouring leaves turn at
    // different times while one cell keeps its place in the order. The sum wraps round the year:
    // 0.98 with an offset of 0.05 gives 0.03. The unsigned arithmetic lets negative coordinates
    // wrap in a defined way.
    float SeasonalLeavesBehaviourSubsystem::CellPhase(float timeOfYear, int x, int y, int z)
    {
        std::uint32_t key = static_cast<std::uint32_t>(x) + 59u * static_cast<std::uint32_t>(y) +
                            3319u * static_cast<std::uint32_t>(z);
        float t = PhaseJitter * static_cast<float>(static_cast<double>(Engine::MathHelpers::Hash(key)) / 4294967296.0);
        float phase = timeOfYear + t;
        phase -= std::floor(phase);
        // A sum just below a whole number can round up to 1 itself.
        return phase >= 1.0f ? 0.0f : phase;
    }

    void SeasonalLeavesBehaviourSubsystem::UpdateLeaf(int value, int x, int y, int z, bool immediate)
    {
        const SeasonalTintedCubeBlock* leaves = SeasonalLeaves(value);
        if (leaves == nullptr)
            throw Engine::InvalidCastException("The seasonal leaves' handler was given a cell of another block.");
        float phase = CellPhase(worldInfo->WorldSettings->TimeOfYear, x, y, z);
        int oldData = CellValue::Data(value);
        int newData = leaves->GetSeasonalData(oldData, phase);
        if (newData == oldData)
            return;
        cellChanges->QueueCellChange(x, y, z, CellValue::WithData(value, newData), immediate);
        // Only the step into the bare state drops ground cover; a leaf that is already bare adds
        // no more on later polls.
        if (SeasonalTintedCubeBlock::GetState(newData) == BareState &&
            SeasonalTintedCubeBlock::GetState(oldData) != BareState)
            DropGroundCover(Engine::Point3(x, y, z), immediate);
    }

    // Walks down from the leaf while remembering the value one cell higher. With a leaf at 70, air
    // from 69 to 65 and opaque ground at 64, the result is the cell at 65. Without a fitting place
    // the result is empty.
    std::optional<Engine::Point3> SeasonalLeavesBehaviourSubsystem::FindGroundCoverCell(const Terrain& terrain,
                                                                                         const Engine::Point3& leaf)
    {
        int above = terrain.ReadCell(leaf.X, leaf.Y, leaf.Z);
        for (int y = leaf.Y - 1; y >= 1 && y < 256; --y)
        {
            int value = terrain.ReadCell(leaf.X, y, leaf.Z);
            // This test must come before the next one, because ordinary opaque ground would also
            // end the search there.
            if (GroundCoverBehaviourSubsystem::IsSupport(value) && GroundCoverBehaviourSubsystem::IsEmpty(above))
                return Engine::Point3(leaf.X, y + 1, leaf.Z);
            // Despite the name, true here ends the search: the block is neither air nor a tinted
            // cube. Air and tinted cubes, such as foliage further down, are passed through.
            if (GroundCoverBehaviourSubsystem::IsWalkThrough(value))
                return std::nullopt;
            above = value;
        }
        return std::nullopt;
    }

    void SeasonalLeavesBehaviourSubsystem::DropGroundCover(const Engine::Point3& leaf, bool immediate)
    {
        // Worlds whose block table has no ground cover get none.
        if (BlockRegistry::Block(GroundCoverContent)->BlockIndex != GroundCoverContent)
            return;
        if (auto cell = FindGroundCoverCell(*TerrainSubsystem()->Terrain(), leaf))
            cellChanges->QueueCellChange(cell->X, cell->Y, cell->Z, CellValue::Make(GroundCoverContent, 0, 0),
                                         immediate);
    }

    void SeasonalLeavesBehaviourSubsystem::ScheduleParticles(int value, int x, int y, int z)
    {
        if (scheduled.size() >= ScheduleLimit)
            return;
        const SeasonalTintedCubeBlock* leaves = SeasonalLeaves(value);
        float rate = leaves ? leaves->GetParticleProbability(value) : 0.0f;
        Engine::Point3 cell(x, y, z);
        // The draw comes first, so the distance is worked out only for leaves that pass it. The
        // random delay spreads the effects of leaves polled together.
        if (Random.Bool(rate) && views->CalculateDistanceFromNearestView(CellCorner(cell)) < ScheduleDistance)
            scheduled.push_back({gameClock->GameTime() + static_cast<double>(Random.Float(0.0f, MaxDelay)), cell});
    }

    void SeasonalLeavesBehaviourSubsystem::OnBlockGenerated(int value, int x, int y, int z, bool)
    {
        // Generated leaves ask for an immediate change, polled ones do not. The particles are then
        // judged by the value handed in, not by the newly queued one.
        UpdateLeaf(value, x, y, z, true);
        ScheduleParticles(value, x, y, z);
    }

    void SeasonalLeavesBehaviourSubsystem::OnPoll(int value, int x, int y, int z, int)
    {
        UpdateLeaf(value, x, y, z, false);
        ScheduleParticles(value, x, y, z);
    }

    void SeasonalLeavesBehaviourSubsystem::Update(float)
    {
        if (!gameClock->PeriodicGameTimeEvent(1.0, 0.0))
            return;
        double now = gameClock->GameTime();
        Terrain* terrain = TerrainSubsystem()->Terrain();
        for (const ScheduledParticles& record : scheduled)
        {
            // Records not yet due are carried over in pending. A due record is used up here
            // whether or not it leads to an effect.
            if (now < record.Time)
            {
                pending.push_back(record);
                continue;
            }
            // The distance is measured again because the views may have moved since the record was
            // made.
            if (!(views->CalculateDistanceFromNearestView(CellCorner(record.Cell)) < DrawDistance))
                continue;
            // The cell is read afresh, since the leaves may have changed or gone during the delay.
            int value = terrain->ReadCell(record.Cell.X, record.Cell.Y, record.Cell.Z);
            const SeasonalTintedCubeBlock* leaves = SeasonalLeaves(value);
            if (leaves == nullptr || !(leaves->GetParticleProbability(value) > 0.0f))
                continue;
            particles->AddParticleSystem(std::make_unique<FallingLeavesParticleSystem>(
                TerrainSubsystem(), record.Cell, Random.Int(1, 2), true, nullptr, value));
        }
        // The swap keeps the records still waiting, and the clear leaves pending empty, as the
        // next pass needs. Both vectors keep their storage for reuse.
        std::swap(scheduled, pending);
        pending.clear();
    }

    void GroundCoverBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        seasons = Container()->FindSubsystem<SeasonSubsystem>(true);
    }

    bool GroundCoverBehaviourSubsystem::IsSupport(int value)
    {
        return !BlockRegistry::Block(value)->IsTransparent;
    }

    bool GroundCoverBehaviourSubsystem::IsWalkThrough(int value)
    {
        // Holds for every block that is neither air nor a tinted cube, solid ground included.
        return !IsEmpty(value) && dynamic_cast<const TintedCubeBlock*>(BlockRegistry::Block(value)) == nullptr;
    }

    bool GroundCoverBehaviourSubsystem::IsEmpty(int value)
    {
        return CellValue::Content(value) == Contents::Air;
    }

    void GroundCoverBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int, int)
    {
        if (!IsSupport(TerrainSubsystem()->Terrain()->ReadCell(x, y - 1, z)))
            TerrainSubsystem()->DestroyCell(0, x, y, z, 0, false, false);
    }

    void GroundCoverBehaviourSubsystem::OnBlockGenerated(int, int x, int y, int z, bool)
    {
        SeasonCheck(x, y, z);
    }

    void GroundCoverBehaviourSubsystem::OnPoll(int, int x, int y, int z, int)
    {
        // The random draw makes polled ground cover vanish bit by bit instead of all at once;
        // freshly generated cover is checked without it.
        if (Random.Float(0.0f, 1.0f) < SeasonCheckChance)
            SeasonCheck(x, y, z);
    }

    void GroundCoverBehaviourSubsystem::SeasonCheck(int x, int y, int z)
    {
        int season = seasons->Season();
        // Ground cover survives the check only in seasons other than 0 and 3.
        if (season == 0 || season == 3)
            TerrainSubsystem()->DestroyCell(0, x, y, z, 0, true, true);
    }
} // namespace Game
