/*
 * Holds the world's terrain together: it loads and saves the chunks, passes the frame's updating
 * and drawing on to the updater and renderer, casts rays through the cells and changes cells. Load
 * looks up the neighbouring subsystems first and then builds the parts it owns, since several of
 * them take those services or each other. Cell changes come in through ChangeCell, which writes
 * the cell, marks the chunks around it for new work, queues its position and tells the block
 * behaviours. Update later drains that queue and tells the behaviours of the adjoining cells.
 * DestroyCell adds drops and debris before it makes the same change.
 */
#include "game/terrain/TerrainSubsystem.h"

#include <cmath>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/graphics/DrawPasses.h"
#include "engine/platform/Log.h"
#include "entity/EntityContainer.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/generation/ContentGenerator.h"
#include "game/generation/FlatTerrainGenerator.h"
#include "game/generation/TerrainGeneratorA.h"
#include "game/generation/TerrainGeneratorB.h"
#include "game/generation/TerrainGeneratorC.h"
#include "game/generation/TerrainGeneratorD.h"
#include "game/shell/ExceptionReporter.h"
#include "game/shell/GameSession.h"
#include "game/subsystems/blocks/textures/AnimatedBlockTextures.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/ParticleSystemBase.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CompressedChunkStore.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainRenderer.h"
#include "game/terrain/TerrainUpdater.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/view/PaletteSubsystem.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    namespace
    {
        // The changed cell itself first, then its six face neighbours.
        constexpr int neighbourOffsets[7][3] = {{0, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
        // The first order prepares the view and draws the opaque and cut-out cells, the second the
        // transparent ones. Draw and DrawCovered compare with these entries, so a changed number
        // needs no other edit here.
        constexpr int drawOrders[] = {0, 100};
    }

    TerrainSubsystem::TerrainSubsystem() = default;

    TerrainSubsystem::~TerrainSubsystem()
    {
        // A subsystem that failed to load is never disposed by its container.
        Dispose();
    }

    void TerrainSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        Entities::EntityContainer* container = Container();
        views = container->FindSubsystem<GameViewsSubsystem>(true);
        gameInfo = container->FindSubsystem<WorldInfoSubsystem>(true);
        particles = container->FindSubsystem<ParticleSubsystem>(true);
        droppedItems = container->FindSubsystem<DroppedItemSubsystem>(true);
        blockBehaviours = container->FindSubsystem<BlockBehaviourRegistry>(true);
        blockTextures = container->FindSubsystem<AnimatedBlockTextures>(true);
        auto* palette = container->FindSubsystem<PaletteSubsystem>(true);
        terrain = std::make_unique<Game::Terrain>();
        // The renderer's constructor takes the texture service from this object, so blockTextures
        // has to be set before this point.
        renderer = std::make_unique<TerrainRenderer>(this);
        updater = std::make_unique<TerrainUpdater>(this);
        chunkStore = std::make_unique<CompressedChunkStore>(gameInfo->DirectoryName, "");
        // The chunks and the world file of one save commit together; the world file names its save.
        lastSave = values.GetValue<int32_t>(SaveNumberKey, 0);
        // A world file without a save number counts as save 0, and its first Save then seals
        // number 1.
        chunkStore->BeginSaves(lastSave);
        auto* circuits = container->FindSubsystem<CircuitSubsystem>(true);
        // The circuits and the mesher only borrow the terrain; it stays owned here and ends with
        // Dispose. Both are given the same cells, so the mesher and the circuits it asks see one
        // world.
        circuits->WorldCells = terrain.get();
        circuits->WorldTerrain = this;
        mesher = std::make_unique<TerrainMesher>(terrain.get(), this, circuits, nullptr, nullptr, palette);
        contentGenerator = CreateContentGenerator(*this);
    }

    // The kind is worked out from the world settings, so the world info must have been found
    // already. Kind D leaves the switch by break and shares the final return, which also gives a
    // value outside the listed kinds a generator instead of none.
    std::unique_ptr<Game::ContentGenerator> TerrainSubsystem::CreateContentGenerator(TerrainSubsystem& terrainSubsystem)
    {
        ContentGeneratorKind kind = ContentGenerator::SelectKind(*terrainSubsystem.GameInfo()->WorldSettings);
        switch (kind)
        {
        case ContentGeneratorKind::Flat:
            return std::make_unique<FlatTerrainGenerator>(terrainSubsystem);
        case ContentGeneratorKind::A:
            return std::make_unique<TerrainGeneratorA>(terrainSubsystem);
        case ContentGeneratorKind::B:
            return std::make_unique<TerrainGeneratorB>(terrainSubsystem);
        case ContentGeneratorKind::C:
            return std::make_unique<TerrainGeneratorC>(terrainSubsystem);
        case ContentGeneratorKind::D:
            break;
        }
        return std::make_unique<TerrainGeneratorD>(terrainSubsystem);
    }

    // The updater's lock is held until the method returns, so it covers both the storing of the
    // chunks and the sealing of the save.
    void TerrainSubsystem::Save(Entities::ValueTree& values)
    {
        std::lock_guard updateLock(updater->UpdateEvent());
        auto chunks = terrain->AllChunks();
        int failed = 0;
        // The loop goes on after a chunk that fails, so one failure does not keep the remaining
        // chunks from being stored. The failures are counted for the message below.
        for (TerrainChunk* chunk : *chunks)
            failed += chunkStore->SaveChunk(*chunk) ? 0 : 1;
        // The chunks stored now and those stored as they left memory since the last save are this
        // save's; they reach the region directories only once the world file of this snapshot is in
        // place. A chunk that could not be stored keeps its changes and stops the save's commit.
        std::string failure;
        if (failed > 0)
            failure = std::to_string(failed) + (failed == 1 ? " chunk" : " chunks") +
                      " of the world could not be written. " + chunkStore->LastStoreFailure();
        // The number is raised before either use, so the sealed chunks and the world file carry
        // the same one: a world loaded with save 7 seals 8 and writes 8 into its values.
        ++lastSave;
        GameSession::AddSaveStep(chunkStore->SealSave(lastSave, failure));
        values.SetValue(SaveNumberKey, lastSave);
    }

    // May be called repeatedly, or after a Load that failed halfway: each part is tested before it
    // is disposed and its pointer is emptied afterwards, so the destructor's call finds nothing
    // left to do. The renderer, updater and chunk store go before the terrain whose chunks they
    // work on.
    void TerrainSubsystem::Dispose()
    {
        // A path search under way ends before the chunks it reads go.
        std::lock_guard readers(chunkReadersLock);
        if (renderer)
        {
            renderer->Dispose();
            renderer.reset();
        }
        if (updater)
        {
            updater->Dispose();
            updater.reset();
        }
        if (chunkStore)
        {
            // A store that cannot close its files (a full disk) is reported; the rest of the world is
            // released all the same.
            try
            {
                chunkStore->Dispose();
            }
            catch (const std::exception& e)
            {
                Engine::Log::Error(ExceptionReporter::MakeFullErrorMessage(
                    "The world's chunk store could not be closed: changes made since its last save may be lost.", e));
            }
            chunkStore.reset();
        }
        if (terrain)
        {
            terrain->Dispose();
            terrain.reset();
        }
        contentGenerator.reset();
        mesher.reset();
    }

    // Queued cells are handled after the updater's step, so changes that step makes through
    // ChangeCell reach their neighbours in the same update.
    void TerrainSubsystem::Update(float)
    {
        updater->Update();
        ProcessModifiedCells();
    }

    std::span<const int> TerrainSubsystem::DrawOrders() const
    {
        return drawOrders;
    }

    void TerrainSubsystem::Draw(Camera& camera, int drawOrder)
    {
        // The preparation here also chooses the chunks for the transparent pass, which comes with
        // the second order and prepares nothing itself. For each camera the first order therefore
        // has to run before the second.
        if (drawOrder == drawOrders[0])
        {
            updater->PrepareForDrawing(camera);
            renderer->PrepareForDrawing(camera);
            // A profiler sees the opaque and the cut-out cells as passes of their own.
            Engine::DrawPasses::Begin("opaque terrain");
            renderer->DrawOpaque(camera);
            Engine::DrawPasses::Begin("cut-out terrain");
            renderer->DrawAlphaTested(camera);
            // The sky behind the world, where no cell was drawn.
            if (auto* sky = Container()->FindSubsystem<SkySubsystem>(false))
                sky->DrawBehindTerrain(camera);
        }
        else if (drawOrder == drawOrders[1])
            renderer->DrawTransparent(camera);
    }

    void TerrainSubsystem::DrawCovered(Camera& camera, int drawOrder)
    {
        // The chunks around the eye still load, take their new meshes and fade in, unseen.
        if (drawOrder == drawOrders[0])
        {
            updater->PrepareForDrawing(camera);
            renderer->PrepareForDrawing(camera);
        }
    }

    std::optional<TerrainRaycastHit> TerrainSubsystem::Raycast(const Engine::Vector3& start, const Engine::Vector3& end,
                                                               bool useInteractionBoxes, bool skipEmptyCells,
                                                               const std::function<bool(int, float)>& predicate) const
    {
        return RaycastWith(start, end, useInteractionBoxes, skipEmptyCells, predicate,
                           [this](int x, int y, int z) { return terrain->ReadCell(x, y, z); });
    }

    // Takes the same walk as Raycast and differs only in how a cell is read. The reader is a
    // template parameter, so the two cannot drift apart in their hit rules.
    std::optional<TerrainRaycastHit>
    TerrainSubsystem::RaycastSharedCells(const Engine::Vector3& start, const Engine::Vector3& end, bool useInteractionBoxes,
                                         bool skipEmptyCells, const std::function<bool(int, float)>& predicate) const
    {
        return RaycastWith(start, end, useInteractionBoxes, skipEmptyCells, predicate,
                           [this](int x, int y, int z) { return terrain->ReadCellShared(x, y, z); });
    }

    // Walks the grid cell by cell from the start and returns the first accepted hit, or nothing
    // once the end cell has been passed over. tMax holds, per axis, the fraction of the segment at
    // which the next cell border is crossed, and tDelta the fraction that one whole cell takes.
    // The axis with the smallest tMax is stepped next.
    template <typename Read>
    std::optional<TerrainRaycastHit> TerrainSubsystem::RaycastWith(const Engine::Vector3& start, const Engine::Vector3& end,
                                                                   bool useInteractionBoxes, bool skipEmptyCells,
                                                                   const std::function<bool(int, float)>& predicate,
                                                                   Read read) const
    {
        float distance = Engine::Vector3::Distance(start, end);
        Engine::Vector3 direction = Engine::Vector3::Normalize(end - start);
        Engine::Vector3 segmentEnd = end;
        if (distance > 1000.0f)
            segmentEnd = start + direction * 1000.0f;
        Engine::Ray3 ray(start, direction);

        int cell[3] = {Terrain::ToCell(start.X), Terrain::ToCell(start.Y), Terrain::ToCell(start.Z)};
        int endCell[3] = {Terrain::ToCell(segmentEnd.X), Terrain::ToCell(segmentEnd.Y), Terrain::ToCell(segmentEnd.Z)};
        float s[3] = {start.X, start.Y, start.Z};
        float e[3] = {segmentEnd.X, segmentEnd.Y, segmentEnd.Z};
        int step[3];
        float tMax[3];
        float tDelta[3];
        for (int i = 0; i < 3; ++i)
        {
            step[i] = s[i] < e[i] ? 1 : (s[i] > e[i] ? -1 : 0);
            float d = std::fabs(e[i] - s[i]);
            float fl = std::floor(s[i]);
            // For x from 0.25 to 4.25, d is 4, the first border lies at 0.75 / 4 = 0.1875 and the
            // following ones 0.25 apart. An axis without movement divides a positive number by
            // zero and gets infinity, so it is not chosen while another axis still has a border
            // ahead.
            tMax[i] = s[i] > e[i] ? (s[i] - fl) / d : (fl + 1.0f - s[i]) / d;
            tDelta[i] = 1.0f / d;
        }

        // A walk through every cell of a segment of 1000 cells crosses at most about 3000 cells;
        // the bound only guards against a walk that NaN coordinates would never end.
        for (int guard = 0; guard < 4000; ++guard)
        {
            int value = read(cell[0], cell[1], cell[2]);
            int content = CellValue::Content(value);
            // With skipEmptyCells off, air cells are tested too, and the predicate can see them if
            // their block reports a hit.
            if (content != Contents::Air || !skipEmptyCells)
            {
                Engine::Vector3 cellCorner(static_cast<float>(cell[0]), static_cast<float>(cell[1]), static_cast<float>(cell[2]));
                // The block's boxes are relative to the cell's corner, so the ray is moved into
                // the cell's own space. Its direction is unchanged, which keeps the hit distance
                // valid for the world ray.
                Engine::Ray3 localRay(ray.Position - cellCorner, ray.Direction);
                int boxIndex = 0;
                Engine::BoundingBox box;
                std::optional<float> hit = BlockRegistry::Block(value)->RaycastBoxes(
                    localRay, const_cast<TerrainSubsystem*>(this), value, useInteractionBoxes, boxIndex, box);
                // A hit beyond the segment's end, or one the predicate turns down, does not end
                // the cast: the walk goes on with the next cell, not with another box of this one.
                if (hit && *hit <= distance && (!predicate || predicate(value, *hit)))
                {
                    Engine::Vector3 p = localRay.Position + ray.Direction * *hit;
                    float differences[6] = {std::fabs(p.X - box.Min.X), std::fabs(p.X - box.Max.X), std::fabs(p.Y - box.Min.Y),
                                            std::fabs(p.Y - box.Max.Y), std::fabs(p.Z - box.Min.Z), std::fabs(p.Z - box.Max.Z)};
                    // Face numbers in the order of the differences: low x, high x, low y, high y,
                    // low z, high z. The hit belongs to the box side it lies closest to: in a unit
                    // box the point (1, 0.4, 0.5) has difference 0 at index 1, which gives face 1.
                    // On an edge, where two are equal, the earlier one wins.
                    constexpr int faces[6] = {3, 1, 5, 4, 2, 0};
                    float best = std::numeric_limits<float>::max();
                    int face = 0;
                    for (int i = 0; i < 6; ++i)
                    {
                        if (differences[i] < best)
                        {
                            best = differences[i];
                            face = faces[i];
                        }
                    }
                    TerrainRaycastHit result;
                    result.Ray = ray;
                    result.Value = value;
                    result.CellFace = Game::CellFace(cell[0], cell[1], cell[2], face);
                    result.CollisionBoxIndex = boxIndex;
                    result.Distance = *hit;
                    return result;
                }
            }
            int axis;
            if (tMax[0] <= tMax[1] && tMax[0] <= tMax[2])
                axis = 0;
            else if (tMax[1] <= tMax[0] && tMax[1] <= tMax[2])
                axis = 1;
            else
                axis = 2;
            // This test follows the box test, so the end cell is examined before the walk stops.
            // Equal tMax values are settled in favour of x, then y.
            if (cell[axis] == endCell[axis])
                return std::nullopt;
            tMax[axis] += tDelta[axis];
            cell[axis] += step[axis];
        }
        return std::nullopt;
    }

    // A height outside 0 to 255, or a value that differs from the old one in its light alone,
    // changes nothing and calls no behaviour. Otherwise the cell is stored with light 0, and the
    // behaviours run after the write, so they read the new cell.
    void TerrainSubsystem::ChangeCell(int x, int y, int z, int value, bool countModification)
    {
        if (y < 0 || y > 255)
            return;
        value = CellValue::WithLight(value, 0);
        int oldValue = CellValue::WithLight(terrain->ReadCellUnchecked(x, y, z), 0);
        if (value == oldValue)
            return;
        terrain->WriteCellUnchecked(x, y, z, value);
        if (TerrainChunk* chunk = terrain->ChunkAtCell(x, z))
        {
            if (countModification)
                ++chunk->ModificationCounter;
            // The light depends on a cell's block and the light it sends out: a change of data only
            // that keeps both (the leaves taking the season's colours, all at once in a new chunk)
            // leaves the light as it is, and the chunks around are only meshed again.
            const BlockType* block = BlockRegistry::Block(oldValue);
            // The emitted light is compared only once the contents are known to be equal, which is
            // why the old value's block can answer for both values.
            const bool sameLight = CellValue::Content(value) == CellValue::Content(oldValue) &&
                                   block->GetEmittedLight(value) == block->GetEmittedLight(oldValue);
            updater->DowngradeChunkNeighborhoodState(chunk->Coords, 1, sameLight ? 7 : 5, false);
        }
        Engine::Point3 point(x, y, z);
        // The set keeps out duplicates and the vector keeps the order of first change. A cell
        // changed three times between two updates is queued once, though its behaviours are told
        // of each change right away.
        if (modifiedCells.insert(point).second)
            modifiedCellsOrder.push_back(point);

        int content = CellValue::Content(value);
        int oldContent = CellValue::Content(oldValue);
        if (content == oldContent)
        {
            for (BlockBehaviourSubsystem* handler : blockBehaviours->HandlersOf(content))
                handler->OnBlockModified(value, oldValue, x, y, z);
        }
        else
        {
            // The old block's behaviours hear of the removal before the new block's hear of the
            // addition, so a behaviour that handles both can drop its old state first.
            for (BlockBehaviourSubsystem* handler : blockBehaviours->HandlersOf(oldContent))
                handler->OnBlockRemoved(oldValue, value, x, y, z);
            for (BlockBehaviourSubsystem* handler : blockBehaviours->HandlersOf(content))
                handler->OnBlockAdded(value, oldValue, x, y, z);
        }
    }

    // For an air cell there are no drops or debris, but newValue is still placed. With noDrops
    // set, CollectDrops is not asked, so showDebris stays true and only noDebris or the distance
    // to the views can hold the debris back.
    void TerrainSubsystem::DestroyCell(int toolLevel, int x, int y, int z, int newValue, bool noDrops, bool noDebris)
    {
        int value = terrain->ReadCell(x, y, z);
        int content = CellValue::Content(value);
        BlockType* block = BlockRegistry::Block(value);
        if (content != Contents::Air)
        {
            bool showDebris = true;
            if (!noDrops)
            {
                dropsList.Clear();
                block->CollectDrops(this, value, newValue, toolLevel, dropsList, showDebris);
                for (int i = 0; i < dropsList.Count(); ++i)
                {
                    // The entry is taken by reference, so a behaviour can alter the drop or cancel
                    // it. Its count and content are therefore tested again after the calls.
                    BlockDropEntry& drop = dropsList[i];
                    if (drop.Count <= 0)
                        continue;
                    for (BlockBehaviourSubsystem* handler : blockBehaviours->HandlersOf(CellValue::Content(drop.Value)))
                        handler->OnItemHarvested(x, y, z, value, drop, newValue);
                    if (drop.Count > 0 && CellValue::Content(drop.Value) != Contents::Air)
                        droppedItems->AddDroppedItem(drop.Value, drop.Count,
                                                     Engine::Vector3(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                                                     static_cast<float>(z) + 0.5f),
                                                     std::nullopt, std::nullopt);
                }
            }
            if (showDebris && !noDebris)
            {
                Engine::Vector3 cellPosition(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                // Debris is made only when a view is less than 16 cells away, and a block may
                // still return none.
                if (views->CalculateDistanceFromNearestView(cellPosition) < 16.0f)
                {
                    Engine::Vector3 centre = cellPosition + Engine::Vector3(0.5f);
                    if (auto debris = block->CreateDebrisParticles(this, centre, value, 1.0f))
                        particles->AddParticleSystem(std::move(debris));
                }
            }
        }
        // The cell is replaced last, so the drop rules and harvest behaviours above run while the
        // old block is still in place.
        ChangeCell(x, y, z, newValue, true);
    }

    void TerrainSubsystem::ProcessModifiedCells()
    {
        modifiedCellsList.clear();
        // The queue is swapped out and the set cleared before any behaviour runs. Cells that
        // behaviours change during the loop are queued afresh for the next update, so a chain of
        // changes advances step by step and cannot keep this loop going. The swap also lets both
        // vectors reuse their memory.
        modifiedCellsList.swap(modifiedCellsOrder);
        modifiedCells.clear();
        for (const Engine::Point3& p : modifiedCellsList)
        {
            for (const auto& o : neighbourOffsets)
            {
                int nx = p.X + o[0], ny = p.Y + o[1], nz = p.Z + o[2];
                // The content is read just before the calls, so it reflects changes made by
                // behaviours earlier in this loop. A change at (5, 64, 5) is told first to that
                // cell's own behaviours, then to those of (4, 64, 5), (6, 64, 5) and so on, each
                // time with (5, 64, 5) as the source.
                int content = terrain->ReadCellContent(nx, ny, nz);
                for (BlockBehaviourSubsystem* handler : blockBehaviours->HandlersOf(content))
                    handler->OnNeighborBlockChanged(nx, ny, nz, p.X, p.Y, p.Z);
            }
        }
    }
}
