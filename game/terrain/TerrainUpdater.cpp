/*
 * Brings terrain chunks step by step from state 0, without cells, to state 9, with light and
 * geometry finished, nearest to a viewer first. The steps run on a worker thread, or in time
 * slices inside Update when the terrain update switch is off. Update and the drawing side work
 * with a chunk's State and the stepping code with its ThreadState; the two meet only in the
 * SendReceive methods, under chunkStatesLock. The updateEvent lock is held through each worker
 * step, so chunks can be allocated and freed between steps. Update has to run first, since it
 * makes the geometry pass that the last steps use.
 */
#include "game/terrain/TerrainUpdater.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/graphics/Texture.h"
#include "engine/math/MathHelpers.h"
#include "engine/media/data/Image.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "entity/EntityContainer.h"
#include "game/blocks/Contents.h"
#include "game/generation/ContentGenerator.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/textures/BlocksTextureSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/AtlasTileTrims.h"
#include "game/terrain/ChunkGeometryPass.h"
#include "game/terrain/ChunkLightPass.h"
#include "game/terrain/CompressedChunkStore.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/Camera.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    namespace
    {
        // Left squared to spare the root, so callers compare it with the square of their radius.
        float DistanceSquared(const Engine::Vector2& a, const Engine::Vector2& b)
        {
            float dx = a.X - b.X;
            float dy = a.Y - b.Y;
            return dx * dx + dy * dy;
        }

        // One slice of work: about 10 ms.
        constexpr double SliceSeconds = static_cast<double>(0.01f);

        // A lit chunk whose handlers have not heard of it yet: its first geometry waits for them.
        bool WaitsForHandlers(const TerrainChunk& chunk)
        {
            // The acquire pairs with the release store in Update: a worker that reads true here
            // also sees what the handlers wrote into the cells before it.
            return chunk.ThreadState == 7 && !chunk.HandlersHaveSeenCells.load(std::memory_order_acquire);
        }
    }

    // Tests the content distance alone, which is enough because SetUpdateLocation never lets it be
    // smaller than the visibility distance. A centre exactly on the edge counts as inside.
    bool UpdateLocation::IsChunkInRange(const Engine::Vector2& point) const
    {
        return DistanceSquared(Center, point) <= ContentDistance * ContentDistance;
    }

    // With no locations at all nothing is in range, so AllocateAndFreeChunks then saves and frees
    // every chunk it can.
    bool UpdateLocation::IsChunkInRange(const Engine::Vector2& point, const std::vector<UpdateLocation>& locations)
    {
        for (const UpdateLocation& location : locations)
            if (location.IsChunkInRange(point))
                return true;
        return false;
    }

    void UpdateStatistics::Log(int reportNumber) const
    {
        // Indexed by kind, so the texts have to stay in the order of the Kind values; a kind added
        // in the middle needs its text at the same place.
        static const char* names[KindCount] = {"find best chunk", "load chunk",  "generate pass 1", "generate pass 2",
                                               "generate pass 3", "generate pass 4", "sun light", "light sources",
                                               "propagation",     "hash slices", "geometry stage 0", "geometry stage 1"};
        Engine::Log::Information("Terrain update statistics #" + std::to_string(reportNumber));
        for (int kind = 0; kind < KindCount; ++kind)
        {
            if (Count[kind] == 0)
                continue;
            Engine::Log::Information(std::string("  ") + names[kind] + ": " + std::to_string(Time[kind] * 1000.0) +
                                     " ms, " + std::to_string(Count[kind]) + " times");
        }
        Engine::Log::Information("  light sources propagated: " + std::to_string(LightSourcesPropagated) +
                                 ", slices generated: " + std::to_string(SlicesGenerated) +
                                 ", slices skipped: " + std::to_string(SlicesSkipped));
    }

    // Terrain() must exist already, as the light pass takes a reference to it. The temperature
    // curve maps the time of year to an offset that starts at 0, falls to -24 at 0.625 and is back
    // at 0 at 1, so one year runs into the next without a jump.
    TerrainUpdater::TerrainUpdater(TerrainSubsystem* terrainSubsystem)
        : seasonalTemperatureCurve({{0.0f, 0.0f},
                                    {0.125f, 0.0f},
                                    {0.25f, 0.0f},
                                    {0.375f, -4.0f},
                                    {0.5f, -12.0f},
                                    {0.625f, -24.0f},
                                    {0.75f, -12.0f},
                                    {0.875f, -4.0f},
                                    {1.0f, 0.0f}}),
          seasonalHumidityCurve({{0.0f, 0.0f}, {0.25f, 0.0f}, {0.5f, 0.0f}, {0.75f, 0.0f}, {1.0f, 0.0f}}),
          terrainSubsystem(terrainSubsystem)
    {
        Entities::EntityContainer* container = terrainSubsystem->Container();
        gameInfo = container->FindSubsystem<WorldInfoSubsystem>(true);
        sky = container->FindSubsystem<SkySubsystem>(true);
        behaviourRegistry = container->FindSubsystem<BlockBehaviourRegistry>(true);
        // The one subsystem here that may be absent: Update tests it for null, while the others
        // are used without a test.
        blocksTexture = container->FindSubsystem<BlocksTextureSubsystem>(false);
        terrain = terrainSubsystem->Terrain();
        light = std::make_unique<ChunkLightPass>(*terrain);
        // The handler captures this, so the token is kept for Dispose to take the handler off
        // before the object goes.
        settingChangedToken = SettingsManager::SettingChanged.Add([this](const std::string& name) { SettingChanged(name); });
    }

    TerrainUpdater::~TerrainUpdater()
    {
        Dispose();
    }

    // Can be called more than once; the destructor calls it again. The settings handler is removed
    // before the worker is joined.
    void TerrainUpdater::Dispose()
    {
        if (disposed)
            return;
        disposed = true;
        SettingsManager::SettingChanged.Remove(settingChangedToken);
        StopWorker();
    }

    void TerrainUpdater::StartWorker()
    {
        // Cleared before the thread starts, or a worker started again after StopWorker would leave
        // at its first test of the flag.
        quitUpdateThread.store(false, std::memory_order_seq_cst);
        updateTask.emplace([this] { ThreadUpdateFunction(); });
        // An earlier worker may have left pauseEvent reset when it ran out of work; without this
        // the new one would sleep until something else changed.
        UnpauseUpdateThread();
        updateEvent.Set();
    }

    // Must not be called while holding updateEvent or chunkStatesLock: the worker may need either
    // to finish its step, and join would then never return.
    void TerrainUpdater::StopWorker()
    {
        // Set before the wake-up. In the other order the worker could use up the request, find no
        // work, pause again and never see the flag.
        quitUpdateThread.store(true, std::memory_order_seq_cst);
        UnpauseUpdateThread();
        updateEvent.Set();
        if (updateTask)
        {
            updateTask->join();
            updateTask.reset();
        }
    }

    void TerrainUpdater::SettingChanged(const std::string& name)
    {
        // The cells are the same after a change of brightness, so the slice hashes are invalidated
        // as well; otherwise slices could pass as unchanged and keep their old geometry.
        if (name == "Brightness")
            DowngradeAllChunksState(7, true);
    }

    void TerrainUpdater::UnpauseUpdateThread()
    {
        // The flag and the event change under one lock, the same one the worker takes to go to
        // sleep. A request that comes while the worker is finding nothing to do is therefore kept:
        // it sees the flag, leaves the event set and looks once more.
        std::lock_guard lock(unpauseLock);
        unpauseRequested = true;
        pauseEvent.Set();
    }

    // Only records a wish in pendingLocations; the chunk set follows when Update gets both locks
    // it needs.
    void TerrainUpdater::SetUpdateLocation(int key, const Engine::Vector2& center, float visibilityDistance,
                                           float contentDistance)
    {
        contentDistance = std::max(contentDistance, visibilityDistance);
        UpdateLocation current;
        if (auto it = updateParameters.Locations->find(key); it != updateParameters.Locations->end())
            current = it->second;
        // Small moves are ignored until the centre is more than 8 cells from the one last applied:
        // a move by (6, 5) gives 61 and is dropped, one by (7, 4) gives 65 and is taken. The
        // comparison is with the applied location, so while a request is still pending further
        // calls replace it with a newer centre.
        if (current.VisibilityDistance == visibilityDistance && current.ContentDistance == contentDistance &&
            current.LastChunksUpdateCenter && DistanceSquared(*current.LastChunksUpdateCenter, center) <= 64.0f)
            return;
        UpdateLocation location;
        location.Center = center;
        location.LastChunksUpdateCenter = center;
        location.VisibilityDistance = visibilityDistance;
        location.ContentDistance = contentDistance;
        pendingLocations[key] = location;
    }

    void TerrainUpdater::RemoveUpdateLocation(int key)
    {
        // An empty entry stands for removal. A SetUpdateLocation for the same key before Update
        // applies it replaces the removal.
        pendingLocations[key] = std::nullopt;
    }

    // The share of chunks around the location that are ready, from 0 to 1. A location not yet
    // applied by Update gives 0.
    float TerrainUpdater::GetUpdateProgress(int key, float visibilityDistance, float contentDistance) const
    {
        auto it = updateParameters.Locations->find(key);
        if (it == updateParameters.Locations->end())
            return 0.0f;
        const UpdateLocation& location = it->second;
        // The smaller of the asked and the applied distance counts, since chunks outside the
        // applied one are not allocated and would be missing for good. The radius is then drawn in
        // by half a chunk and a little more: 64 becomes 55.9, and anything below 8.1 becomes 0.
        float r1 = std::max(std::min(visibilityDistance, location.VisibilityDistance) - 8.0f - 0.1f, 0.0f);
        float r2 = std::max(std::min(contentDistance, location.ContentDistance) - 8.0f - 0.1f, 0.0f);
        float m = std::max(r1, r2);
        Engine::Point2 from = Terrain::ToChunk(Engine::Vector2(location.Center.X - m, location.Center.Y - m));
        Engine::Point2 to = Terrain::ToChunk(Engine::Vector2(location.Center.X + m, location.Center.Y + m));
        int done = 0;
        int missing = 0;
        for (int cx = from.X; cx <= to.X; ++cx)
        {
            for (int cz = from.Y; cz <= to.Y; ++cz)
            {
                Engine::Vector2 p((static_cast<float>(cx) + 0.5f) * 16.0f, (static_cast<float>(cz) + 0.5f) * 16.0f);
                float d = DistanceSquared(location.Center, p);
                TerrainChunk* chunk = terrain->ChunkAtCoords(cx, cz);
                // The inner circle asks for finished geometry (9), the ring outside it only for
                // cells that are there (5). A chunk that is not allocated counts as missing in
                // both.
                if (d <= r1 * r1)
                    (chunk && chunk->State >= 9 ? done : missing) += 1;
                else if (d <= r2 * r2)
                    (chunk && chunk->State >= 5 ? done : missing) += 1;
            }
        }
        // Also covers radii so small that no chunk centre falls inside, where the division below
        // would be 0 by 0.
        if (missing == 0)
            return 1.0f;
        return static_cast<float>(done) / static_cast<float>(done + missing);
    }

    void TerrainUpdater::RequestSynchronousUpdate()
    {
        // Holds for this frame only: PrepareForDrawing compares it with the current frame index,
        // so a request not used by then lapses.
        synchronousUpdateFrame = Engine::Time::FrameIndex;
    }

    // Runs in a fixed order: settings that lower chunk states, then work or the worker's start,
    // then changes to the chunk set, then the exchange of states, and last the news to the block
    // handlers, which relies on the states just received.
    void TerrainUpdater::Update()
    {
        // The mesher is made after the updater when the world loads.
        if (!geometry)
            geometry = std::make_unique<ChunkGeometryPass>(*terrain, *terrainSubsystem->Mesher());
        int skyLightValue = sky->SkyLightValue();
        if (skyLightValue != lastSkyLightValue)
        {
            lastSkyLightValue = skyLightValue;
            // State 5 is the one before sun light, so light and geometry are redone while the
            // cells stay.
            DowngradeAllChunksState(5, false);
        }

        float timeOfYear = gameInfo->WorldSettings->TimeOfYear;
        // Rounded to whole steps, so the chunks are rebuilt when the whole number changes and not
        // in every frame of a slowly moving season: -3.6 and -4.2 both give -4.
        int temperatureOffset = static_cast<int>(Engine::MathHelpers::Round(seasonalTemperatureCurve.Evaluate(timeOfYear)));
        int humidityOffset = static_cast<int>(Engine::MathHelpers::Round(seasonalHumidityCurve.Evaluate(timeOfYear)));
        if (temperatureOffset != terrain->TemperatureOffset || humidityOffset != terrain->HumidityOffset)
        {
            terrain->TemperatureOffset = temperatureOffset;
            terrain->HumidityOffset = humidityOffset;
            DowngradeAllChunksState(7, false);
        }

        // The detailed textures take a face per cell face; a change rebuilds the chunks' geometry.
        geometry->Compact = !SettingsManager::TerrainShaderSwitch();
        if (bool compact = geometry->IsCompact(); compact != lastCompactGeometry)
        {
            lastCompactGeometry = compact;
            DowngradeAllChunksState(7, false);
        }

        // The crossed sprites keep to the texels of the atlas in use: another atlas (a texture pack,
        // the atlas reloaded after a device reset) is read again, and trims that differ rebuild the
        // chunks' geometry. An atlas without its image keeps whole quads.
        const std::shared_ptr<Engine::Texture>* atlas = blocksTexture ? &blocksTexture->AtlasTexture() : nullptr;
        // The image is compared by its address. Keeping the shared pointer in trimmedAtlasImage
        // holds the old image alive, so a new one cannot turn up at the same address and be taken
        // for it.
        std::shared_ptr<void> atlasImage = atlas && *atlas ? (*atlas)->Tag : nullptr;
        if (atlasImage != trimmedAtlasImage)
        {
            trimmedAtlasImage = atlasImage;
            // The tag carries no type; the cast relies on the atlas texture's tag being an
            // Engine::Image.
            geometry->SpriteTrims(atlasImage ? std::make_shared<const AtlasTileTrims>(
                                                   *std::static_pointer_cast<const Engine::Image>(atlasImage))
                                             : nullptr);
        }
        if (std::uint32_t trimsHash = geometry->SpriteTrimsHash(); trimsHash != lastSpriteTrimsHash)
        {
            lastSpriteTrimsHash = trimsHash;
            DowngradeAllChunksState(7, false);
        }
        // Leaves of two kinds joined or not (the picture tests compare both ways).
        if (bool joined = ChunkGeometryPass::JoinedLeavesAllowed.load(std::memory_order_relaxed);
            joined != lastJoinedLeaves)
        {
            lastJoinedLeaves = joined;
            DowngradeAllChunksState(7, false);
        }

        if (SettingsManager::TerrainUpdateSwitch())
        {
            if (!updateTask)
                StartWorker();
        }
        else
        {
            if (updateTask)
                StopWorker();
            double t0 = Engine::Time::RealTime();
            // At least one call is made, and the time is tested only between calls. Each call may
            // itself fill a slice, so a first call that ends after 9 ms is followed by another,
            // and the frame can spend about 20 ms here.
            while (!SynchronousUpdateFunction() && Engine::Time::RealTime() < t0 + SliceSeconds)
            {
            }
        }

        // Chunks kept in memory because they could not be stored are freed once a later save works.
        bool retrySaves = !keptChunks.empty() && Engine::Time::RealTime() >= nextSaveRetryTime;
        // The chunk set changes only while no other thread reads chunks (the path finder); while one
        // does, the change waits for a later frame.
        std::unique_lock readersLock(terrainSubsystem->ChunkReadersLock(), std::defer_lock);
        if ((!pendingLocations.empty() || retrySaves) && readersLock.try_lock())
        {
            // Asks the worker to stop before its next step. If the lock below cannot be had
            // because a step is running, the event stays reset, so that a later frame finds the
            // worker waiting and the lock free.
            pauseEvent.Reset();
            std::unique_lock updateLock(updateEvent, std::try_to_lock);
            if (updateLock.owns_lock())
            {
                // The worker may wake now but still has to wait for updateEvent, which is held
                // until the chunk set is complete.
                pauseEvent.Set();
                for (const auto& [key, location] : pendingLocations)
                {
                    if (location)
                        (*updateParameters.Locations)[key] = *location;
                    else
                        updateParameters.Locations->erase(key);
                }
                std::vector<UpdateLocation> locations;
                for (const auto& [key, location] : *updateParameters.Locations)
                    locations.push_back(location);
                AllocateAndFreeChunks(locations);
                // Cleared last: if saving or allocating throws, the requests are still there and
                // the next frame applies them again.
                pendingLocations.clear();
            }
        }

        {
            // Only tried, so a frame does not wait for the worker's own exchange; what is missed
            // is exchanged in a later frame.
            std::unique_lock statesLock(chunkStatesLock, std::try_to_lock);
            if (statesLock.owns_lock())
            {
                bool changed = SendReceiveChunkStates();
                // Released before the wake-up, so that the worker does not run straight into a
                // lock still held here.
                statesLock.unlock();
                if (changed)
                    UnpauseUpdateThread();
            }
        }

        auto chunks = terrain->AllChunks();
        bool firstHeard = false;
        for (TerrainChunk* chunk : *chunks)
        {
            if (chunk->State >= 7 && !chunk->AreBehavioursNotified)
            {
                // Set before the handlers run, so a handler that throws does not make the whole
                // chunk be announced a second time.
                chunk->AreBehavioursNotified = true;
                NotifyBlockBehaviors(*chunk);
            }
            // Also a chunk marked as told by other means (a world made by hand) is meshed.
            if (chunk->AreBehavioursNotified && !chunk->HandlersHaveSeenCells.load(std::memory_order_relaxed))
            {
                chunk->HandlersHaveSeenCells.store(true, std::memory_order_release);
                firstHeard = true;
            }
        }
        // The worker waits with a lit chunk's first geometry until its handlers have heard of it.
        if (firstHeard)
            UnpauseUpdateThread();
    }

    // One round is one slice of work under updateEvent. The lock is dropped between rounds, which
    // gives Update and PrepareForDrawing their chance to take it.
    void TerrainUpdater::ThreadUpdateFunction()
    {
        while (!quitUpdateThread.load(std::memory_order_seq_cst))
        {
            // Waits before taking updateEvent; a worker asleep with the lock held would keep the
            // main thread from ever changing the chunk set.
            pauseEvent.Wait();
            std::lock_guard updateLock(updateEvent);
            try
            {
                // Tested again because StopWorker may be the one that ended the wait or came while
                // the lock was awaited.
                if (!quitUpdateThread.load(std::memory_order_seq_cst) && SynchronousUpdateFunction())
                {
                    std::lock_guard lock(unpauseLock);
                    // Sleeps only if nobody asked for work since the last idle round; otherwise
                    // the request is used up and one more round is made.
                    if (!unpauseRequested)
                        pauseEvent.Reset();
                    unpauseRequested = false;
                }
            }
            catch (const std::exception& e)
            {
                // A failed step keeps the state its chunk had reached; the worker goes on.
                Engine::Log::Warning(std::string("Terrain update step failed: ") + e.what());
            }
            catch (...)
            {
                Engine::Log::Warning("Terrain update step failed with an unknown error.");
            }
        }
    }

    // Does one slice of work and returns true when there was none to do. Progress is handed over
    // at the start of the following call, so the idle call that precedes the worker's sleep has
    // already sent off the last results.
    bool TerrainUpdater::SynchronousUpdateFunction()
    {
        {
            std::lock_guard lock(chunkStatesLock);
            threadUpdateParameters = updateParameters;
            SendReceiveChunkStatesThread();
        }
        double findStart = Engine::Time::RealTime();
        int target = 0;
        TerrainChunk* chunk = FindBestChunkToUpdate(target);
        statistics.Add(UpdateStatistics::FindBestChunk, Engine::Time::RealTime() - findStart);
        if (chunk)
        {
            double t0 = Engine::Time::RealTime();
            // At least one step is made however long it takes. A step may go to a lagging
            // neighbour and leave this chunk where it was, so the loop tests the state reached and
            // does not count steps.
            do
            {
                UpdateChunkSingleStep(*chunk, sky->SkyLightValue());
            } while (chunk->ThreadState < target && !WaitsForHandlers(*chunk) &&
                     Engine::Time::RealTime() < t0 + SliceSeconds);
            return false;
        }
        if (LogStatistics)
        {
            statistics.LightSourcesPropagated = light->LightSourcesPropagated;
            statistics.SlicesGenerated = geometry->SlicesGenerated;
            statistics.SlicesSkipped = geometry->SlicesSkipped;
            statistics.Log(++statisticsReport);
            statistics = UpdateStatistics();
        }
        return true;
    }

    // Picks the nearest unfinished chunk over all locations and gives the state to bring it to, or
    // null when none needs work.
    TerrainChunk* TerrainUpdater::FindBestChunkToUpdate(int& targetState)
    {
        std::vector<UpdateLocation> locations;
        for (const auto& [key, location] : *threadUpdateParameters.Locations)
            locations.push_back(location);
        float best = std::numeric_limits<float>::max();
        TerrainChunk* result = nullptr;
        targetState = 0;
        for (TerrainChunk* chunk : *threadUpdateParameters.Chunks)
        {
            // A chunk waiting for its handlers must be left out here: the caller always makes one
            // step before testing, and that step would mesh it.
            if (chunk->ThreadState >= 9 || WaitsForHandlers(*chunk))
                continue;
            for (const UpdateLocation& location : locations)
            {
                float d = DistanceSquared(location.Center, chunk->Center);
                // One best distance serves all locations and both targets, so a near chunk that
                // needs only light goes before a farther one that needs geometry. On a tie the
                // first found stays.
                if (!(d < best))
                    continue;
                // With a visibility distance of 48 and a content distance of 64, a chunk 40 cells
                // away is taken to 9, and one 60 cells away only to 7, after which it is no longer
                // picked for this location.
                if (d <= location.VisibilityDistance * location.VisibilityDistance)
                {
                    result = chunk;
                    targetState = 9;
                    best = d;
                }
                else if (chunk->ThreadState < 7 && d <= location.ContentDistance * location.ContentDistance)
                {
                    result = chunk;
                    targetState = 7;
                    best = d;
                }
            }
        }
        return result;
    }

    // Does a single step, on the chunk or on a neighbour that holds it up. The caller must hold
    // updateEvent or be sure that no worker runs, since the light and geometry passes are shared
    // by all chunks.
    void TerrainUpdater::UpdateChunkSingleStep(TerrainChunk& chunk, int skyLightValue)
    {
        auto advance = [&chunk](int state) {
            chunk.ThreadState = state;
            // Marks the state for the next SendReceiveChunkStatesThread; without it State would
            // never learn of the progress.
            chunk.WasUpgraded = true;
        };
        // Light and geometry wait until every existing neighbour has caught up with the chunk.
        auto laggingNeighbour = [this, &chunk](int state) -> TerrainChunk* {
            // The chunk itself is among the nine but never lags behind its own state. Places
            // without a chunk do not hold it up: when one is allocated there later,
            // AllocateAndFreeChunks lowers the chunks around it to 5 and they are lit again.
            for (int dx = -1; dx <= 1; ++dx)
                for (int dz = -1; dz <= 1; ++dz)
                {
                    TerrainChunk* neighbour = terrain->ChunkAtCoords(chunk.Coords.X + dx, chunk.Coords.Y + dz);
                    if (neighbour && neighbour->ThreadState < state)
                        return neighbour;
                }
            return nullptr;
        };

        double t0 = Engine::Time::RealTime();
        switch (chunk.ThreadState)
        {
        case 0:
            // A stored chunk has its cells already and skips the four generation passes; IsLoaded
            // later tells the handlers that its blocks are not new.
            if (terrainSubsystem->ChunkStore()->LoadChunk(chunk))
            {
                chunk.IsLoaded = true;
                advance(5);
            }
            else
                advance(1);
            statistics.Add(UpdateStatistics::LoadChunk, Engine::Time::RealTime() - t0);
            break;
        case 1:
        case 2:
        case 3:
        case 4:
        {
            // Content generation, one pass a step.
            static constexpr void (ContentGenerator::*passes[4])(TerrainChunk&) const = {
                &ContentGenerator::GenerateChunkPass1, &ContentGenerator::GenerateChunkPass2,
                &ContentGenerator::GenerateChunkPass3, &ContentGenerator::GenerateChunkPass4};
            // The state is also the number of the pass: state 3 runs passes[2], is timed as the
            // third pass and leads to state 4; the fourth leads to 5, where loaded chunks join.
            int pass = chunk.ThreadState;
            (terrainSubsystem->ContentGenerator()->*passes[pass - 1])(chunk);
            advance(pass + 1);
            statistics.Add(static_cast<UpdateStatistics::Kind>(UpdateStatistics::GeneratePass1 + pass - 1),
                           Engine::Time::RealTime() - t0);
            break;
        }
        case 5:
            light->GenerateChunkSunLightAndHeight(chunk, skyLightValue);
            advance(6);
            statistics.Add(UpdateStatistics::SunLight, Engine::Time::RealTime() - t0);
            break;
        case 6:
            if (TerrainChunk* neighbour = laggingNeighbour(6))
            {
                // The recursion is short: a chunk at 7 may step a neighbour at 6, which may step
                // one at 5 or below, and those states look at no neighbours.
                UpdateChunkSingleStep(*neighbour, skyLightValue);
                break;
            }
            // The list belongs to the shared light pass and would otherwise still hold the sources
            // of the chunk lit before.
            light->LightSources.Clear();
            light->GenerateChunkLightSources(chunk);
            for (int face = 0; face < 4; ++face)
                light->GenerateChunkEdgeLightSources(chunk, face);
            statistics.Add(UpdateStatistics::LightSources, Engine::Time::RealTime() - t0);
            // Restarted so that the time of gathering the sources is not counted again as
            // propagation.
            t0 = Engine::Time::RealTime();
            light->PropagateLightSources();
            statistics.Add(UpdateStatistics::Propagation, Engine::Time::RealTime() - t0);
            advance(7);
            break;
        case 7:
        {
            if (TerrainChunk* neighbour = laggingNeighbour(7))
            {
                UpdateChunkSingleStep(*neighbour, skyLightValue);
                break;
            }
            // Comes before the vertices are made, and outside the geometry lock, which is held
            // only while the geometry itself is written.
            geometry->CalculateChunkSliceContentsHashes(chunk);
            statistics.Add(UpdateStatistics::HashSlices, Engine::Time::RealTime() - t0);
            t0 = Engine::Time::RealTime();
            {
                std::lock_guard lock(chunk.Geometry->Lock);
                // The geometry is half made until the second stage. The flag goes down under the
                // lock here and up again in state 8, so whoever reads it under that lock and finds
                // it set has both stages.
                chunk.NewGeometryData = false;
                geometry->GenerateChunkVertices(chunk, 0);
            }
            statistics.Add(UpdateStatistics::GeometryStage0, Engine::Time::RealTime() - t0);
            advance(8);
            break;
        }
        case 8:
        {
            {
                std::lock_guard lock(chunk.Geometry->Lock);
                geometry->GenerateChunkVertices(chunk, 1);
                chunk.NewGeometryData = true;
            }
            statistics.Add(UpdateStatistics::GeometryStage1, Engine::Time::RealTime() - t0);
            advance(9);
            break;
        }
        default:
            break;
        }
    }

    // The main thread's half of the exchange; chunkStatesLock must be held. Returns true when a
    // chunk was lowered, which means new work for the worker.
    bool TerrainUpdater::SendReceiveChunkStates()
    {
        bool changed = false;
        for (TerrainChunk* chunk : *updateParameters.Chunks)
        {
            // A lowered chunk wins over progress reported at the same time, since that was made
            // from what has changed since: if State fell from 9 to 5 while the worker reported 9,
            // the 9 is dropped and the worker is sent back to 5.
            if (chunk->WasDowngraded)
            {
                chunk->DowngradedState = chunk->State;
                chunk->WasDowngraded = false;
                changed = true;
            }
            else if (chunk->UpgradedState)
                chunk->State = *chunk->UpgradedState;
            chunk->UpgradedState.reset();
        }
        return changed;
    }

    // The stepping side's half; needs chunkStatesLock, and updateEvent too if a worker exists.
    void TerrainUpdater::SendReceiveChunkStatesThread()
    {
        for (TerrainChunk* chunk : *threadUpdateParameters.Chunks)
        {
            if (chunk->DowngradedState)
            {
                // Progress not yet sent is given up here: WasUpgraded is cleared below without
                // being reported.
                chunk->ThreadState = *chunk->DowngradedState;
                chunk->DowngradedState.reset();
            }
            else if (chunk->WasUpgraded)
            {
                chunk->UpgradedState = chunk->ThreadState;
                // The main thread takes the cells of a chunk of state 5 or more as there to change.
                if (chunk->ThreadState >= 5)
                {
                    chunk->MainThreadSeesCells = true;
                    // The release lets a thread that reads false with acquire see the cells
                    // written before it.
                    chunk->AreCellsBeingMade.store(false, std::memory_order_release);
                }
            }
            chunk->WasUpgraded = false;
        }
    }

    // The caller holds the chunk readers' lock and updateEvent, as chunks are freed here that
    // other threads could be using. Out-of-range chunks go first, then the missing ones in range
    // are allocated.
    bool TerrainUpdater::AllocateAndFreeChunks(const std::vector<UpdateLocation>& locations)
    {
        bool changed = false;
        // The shared chunk list follows every chunk freed or allocated here, also when a handler or
        // the store throws half-way.
        struct ChunkListRefresh
        {
            TerrainUpdater& Updater;
            bool& Changed;
            ~ChunkListRefresh()
            {
                if (Changed)
                    Updater.updateParameters.Chunks = Updater.terrain->AllChunks();
            }
        } refresh{*this, changed};

        // Collected afresh in each pass, so a kept chunk that has come back into range drops out
        // of the set by itself.
        std::set<std::pair<int, int>> stillKept;
        auto chunks = terrain->AllChunks();
        for (TerrainChunk* chunk : *chunks)
        {
            std::pair<int, int> key(chunk->Coords.X, chunk->Coords.Y);
            if (UpdateLocation::IsChunkInRange(chunk->Center, locations))
            {
                // A chunk kept back from a failed save whose handlers were told it was leaving comes
                // into a view again: they hear of it anew, as of a chunk just loaded.
                if (keptChunks.count(key))
                    chunk->AreBehavioursNotified = false;
                continue;
            }
            auto name = [&key]
            {
                std::string text = "(";
                text += std::to_string(key.first);
                text += ", ";
                text += std::to_string(key.second);
                return text + ")";
            };
            // The handlers hear of the chunk first: what they write into it as they let go of its
            // cells (the cells a piston moves set down, a campfire put out, leaves checked) is then
            // part of what is saved. A chunk kept back from a failed save has been told already.
            if (!keptChunks.count(key))
                for (BlockBehaviourSubsystem* handler : behaviourRegistry->AllBlockBehaviors())
                    handler->OnChunkDiscarding(*chunk);
            // A chunk whose changes could not be stored stays in memory (out of every viewer's range,
            // so the worker leaves it alone) and is saved again later; freeing it would lose them.
            if (!terrainSubsystem->ChunkStore()->SaveChunk(*chunk))
            {
                stillKept.insert(key);
                if (!keptChunks.count(key))
                    Engine::Log::Warning("The chunk " + name() + " left the view but could not be saved: it stays in "
                                         "memory and saving it is tried again.");
                continue;
            }
            if (keptChunks.count(key))
                Engine::Log::Information("The chunk " + name() + " has been saved after all and leaves memory.");
            terrain->FreeChunk(chunk);
            changed = true;
        }
        keptChunks = std::move(stillKept);
        // Pushed on after every pass, so failed saves are retried at intervals and not in each
        // frame.
        nextSaveRetryTime = Engine::Time::RealTime() + SaveRetrySeconds;
        for (const UpdateLocation& location : locations)
        {
            // The square around the circle of the content distance; the range test below cuts its
            // corners. With a distance of 64 around (0, 0), chunk (3, 3) has its centre at (56,
            // 56), and 6272 is more than 4096, so it is left out.
            Engine::Point2 from = Terrain::ToChunk(Engine::Vector2(location.Center.X - location.ContentDistance,
                                                                   location.Center.Y - location.ContentDistance));
            Engine::Point2 to = Terrain::ToChunk(Engine::Vector2(location.Center.X + location.ContentDistance,
                                                                 location.Center.Y + location.ContentDistance));
            for (int cx = from.X; cx <= to.X; ++cx)
            {
                for (int cz = from.Y; cz <= to.Y; ++cz)
                {
                    if (terrain->ChunkAtCoords(cx, cz))
                        continue;
                    Engine::Vector2 p((static_cast<float>(cx) + 0.5f) * 16.0f, (static_cast<float>(cz) + 0.5f) * 16.0f);
                    if (!location.IsChunkInRange(p))
                        continue;
                    // Stays set until SendReceiveChunkStatesThread reports state 5 or more.
                    // Relaxed order is enough because chunk readers are locked out while the set
                    // changes.
                    terrain->AllocateChunk(cx, cz)->AreCellsBeingMade.store(true, std::memory_order_relaxed);
                    // The first call marks the new chunk, so that the stepping side receives its
                    // state 0. The second sends the eight chunks around it back to 5 to be lit and
                    // meshed with it; the new chunk stays at 0, as a state is never raised here.
                    DowngradeChunkNeighborhoodState(Engine::Point2(cx, cz), 0, 0, false);
                    DowngradeChunkNeighborhoodState(Engine::Point2(cx, cz), 1, 5, false);
                    changed = true;
                }
            }
        }
        return changed;
    }

    // Covers a square of chunks: radius 0 is the chunk alone, radius 1 is three by three. The
    // worker learns of it at the next exchange of states.
    void TerrainUpdater::DowngradeChunkNeighborhoodState(const Engine::Point2& coords, int radius, int state,
                                                         bool forceGeometryRegeneration)
    {
        for (int dx = -radius; dx <= radius; ++dx)
        {
            for (int dz = -radius; dz <= radius; ++dz)
            {
                TerrainChunk* chunk = terrain->ChunkAtCoords(coords.X + dx, coords.Y + dz);
                if (!chunk)
                    continue;
                if (chunk->State > state)
                {
                    chunk->State = state;
                    if (forceGeometryRegeneration)
                        chunk->Geometry->InvalidateSliceContentsHashes();
                }
                // Marked even when State was low enough already: ThreadState may have run ahead of
                // it, and that progress rests on the old data. The worker is then set back to
                // State.
                chunk->WasDowngraded = true;
            }
        }
    }

    void TerrainUpdater::DowngradeAllChunksState(int state, bool forceGeometryRegeneration)
    {
        auto chunks = terrain->AllChunks();
        for (TerrainChunk* chunk : *chunks)
        {
            if (chunk->State > state)
            {
                chunk->State = state;
                if (forceGeometryRegeneration)
                    chunk->Geometry->InvalidateSliceContentsHashes();
            }
            chunk->WasDowngraded = true;
        }
    }

    void TerrainUpdater::PrepareForDrawing(Camera& camera)
    {
        Engine::Vector3 position = camera.ViewPosition();
        // Each player index has its own location. The content distance of 64 is a minimum: when
        // the sky can be seen farther, SetUpdateLocation raises it to that range.
        SetUpdateLocation(camera.PlayerIndex(), Engine::Vector2(position.X, position.Z), sky->VisibilityRange(), 64.0f);
        if (synchronousUpdateFrame != Engine::Time::FrameIndex)
            return;
        std::vector<TerrainChunk*> list = DetermineSynchronousUpdateChunks(position, camera.ViewDirection());
        if (list.empty())
            return;
        // Unlike Update this waits for the worker's current step to end, as the chunks are needed
        // in this frame. The order, updateEvent first and chunkStatesLock second, is the worker's
        // own; the reverse could leave both waiting for each other.
        std::lock_guard updateLock(updateEvent);
        std::lock_guard lock(chunkStatesLock);
        threadUpdateParameters = updateParameters;
        // Before the work the main side goes first, so that its lowered states reach ThreadState;
        // after the work the order is turned round, so that the results reach State before this
        // frame is drawn.
        SendReceiveChunkStates();
        SendReceiveChunkStatesThread();
        for (TerrainChunk* chunk : list)
        {
            // Does not wait for the block handlers as the worker does: they are told from Update,
            // which cannot run in the meantime, so such a wait would not end.
            while (chunk->ThreadState < 9)
                UpdateChunkSingleStep(*chunk, sky->SkyLightValue());
        }
        SendReceiveChunkStatesThread();
        SendReceiveChunkStates();
    }

    // Samples the viewer's place and five points around a spot 6 cells ahead, and returns the
    // unfinished chunks they fall in, each once, so at most six.
    std::vector<TerrainChunk*> TerrainUpdater::DetermineSynchronousUpdateChunks(const Engine::Vector3& p,
                                                                                const Engine::Vector3& d)
    {
        Engine::Vector3 right = Engine::Vector3::Normalize(Engine::Vector3::Cross(d, Engine::Vector3(0.0f, 1.0f, 0.0f)));
        // Both directions are used with either sign below, so it does not matter which way each of
        // them points.
        Engine::Vector3 upward = Engine::Vector3::Normalize(Engine::Vector3::Cross(d, right));
        Engine::Vector3 f = p + d * 6.0f;
        Engine::Vector3 points[] = {p, f, f - right * 6.0f, f + right * 6.0f, f - upward * 2.0f, f + upward * 2.0f};
        std::vector<TerrainChunk*> list;
        for (const Engine::Vector3& point : points)
        {
            // The shift rounds down for negative cells too: cell 37 lies in chunk 2 and cell -1 in
            // chunk -1, where a division by 16 would give 0.
            TerrainChunk* chunk = terrain->ChunkAtCoords(Terrain::ToCell(point.X) >> 4, Terrain::ToCell(point.Z) >> 4);
            if (chunk && chunk->State < 9 && std::find(list.begin(), list.end(), chunk) == list.end())
                list.push_back(chunk);
        }
        return list;
    }

    // Handlers hear of the chunk as a whole before they get its single blocks, so what they set up
    // for the chunk is there when the blocks come.
    void TerrainUpdater::NotifyBlockBehaviors(TerrainChunk& chunk)
    {
        ChunkInitialized.Raise(chunk);
        for (BlockBehaviourSubsystem* handler : behaviourRegistry->AllBlockBehaviors())
            handler->OnChunkInitialized(chunk);
        for (int x = 0; x < 16; ++x)
        {
            for (int z = 0; z < 16; ++z)
            {
                for (int y = 0; y < 255; ++y)
                {
                    // Read once per cell, so all handlers of the cell get the same value even if
                    // one of them changes it. A change to a cell still ahead is seen when the loop
                    // gets there.
                    int value = chunk.Cells[static_cast<std::size_t>(TerrainChunk::CellIndex(x, y, z))];
                    int content = CellValue::Content(value);
                    if (content == Contents::Air)
                        continue;
                    // Handlers get world coordinates: with an Origin.X of 32, x 5 becomes 37. The
                    // origin is a flat point, so its Y is added to z.
                    for (BlockBehaviourSubsystem* handler : behaviourRegistry->HandlersOf(content))
                        handler->OnBlockGenerated(value, chunk.Origin.X + x, y, chunk.Origin.Y + z, chunk.IsLoaded);
                }
            }
        }
    }
}
