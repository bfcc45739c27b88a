#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Point2.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/WaitHandle.h"
#include "game/common/Curve.h"

namespace Game
{
    class BlockBehaviourRegistry;
    class BlocksTextureSubsystem;
    class Camera;
    class ChunkGeometryPass;
    class ChunkLightPass;
    class SkySubsystem;
    class Terrain;
    class TerrainChunk;
    class TerrainSubsystem;
    class WorldInfoSubsystem;

    // A place the game looks at: chunks whose centre lies within the visibility distance are brought
    // to state 9 (drawn), those within the content distance exist and reach at least state 7.
    struct UpdateLocation
    {
        Engine::Vector2 Center;
        std::optional<Engine::Vector2> LastChunksUpdateCenter;
        float VisibilityDistance = 0.0f;
        float ContentDistance = 0.0f;

        bool IsChunkInRange(const Engine::Vector2& point) const;
        static bool IsChunkInRange(const Engine::Vector2& point, const std::vector<UpdateLocation>& locations);
    };

    // The chunk list and viewer table one side of the updater works on. Both sides share the same two
    // objects; they are replaced or changed only while the update lock is held.
    struct UpdateParameters
    {
        std::shared_ptr<const std::vector<TerrainChunk*>> Chunks = std::make_shared<std::vector<TerrainChunk*>>();
        std::shared_ptr<std::map<int, UpdateLocation>> Locations = std::make_shared<std::map<int, UpdateLocation>>();
    };

    // Time spent per kind of step, logged only when TerrainUpdater::LogStatistics is set.
    struct UpdateStatistics
    {
        enum Kind
        {
            FindBestChunk,
            LoadChunk,
            GeneratePass1,
            GeneratePass2,
            GeneratePass3,
            GeneratePass4,
            SunLight,
            LightSources,
            Propagation,
            HashSlices,
            GeometryStage0,
            GeometryStage1,
            KindCount
        };
        double Time[KindCount] = {};
        int Count[KindCount] = {};
        long long LightSourcesPropagated = 0;
        long long SlicesGenerated = 0;
        long long SlicesSkipped = 0;

        void Add(Kind kind, double seconds)
        {
            Time[kind] += seconds;
            ++Count[kind];
        }
        void Log(int reportNumber) const;
    };

    // Decides which chunks exist around the places the game looks at and advances every chunk from an
    // empty allocation (state 0) through loading or generation (1..5), sky light (6), light (7) and
    // geometry (8, 9). The heavy work runs on one background worker in slices of about 10 ms; the main
    // thread talks to it through the two state halves of each chunk, the update lock (UpdateEvent), the
    // pause handle and the chunk-state lock. Without the multithreaded setting the main thread does
    // the same work in a 10 ms slice per frame.
    class TerrainUpdater
    {
    public:
        static inline bool LogStatistics = false;
        // How long a chunk that left every viewer's range but could not be saved waits before the
        // next try.
        static inline double SaveRetrySeconds = 5.0;

        explicit TerrainUpdater(TerrainSubsystem* terrainSubsystem);
        ~TerrainUpdater();
        TerrainUpdater(const TerrainUpdater&) = delete;
        TerrainUpdater& operator=(const TerrainUpdater&) = delete;

        void Dispose();

        // The update lock: taken by whoever runs an update turn and by the world's save.
        Engine::WaitHandle& UpdateEvent() { return updateEvent; }
        // Raised on the main thread once per chunk when it first reaches state 7.
        Engine::Event<TerrainChunk&> ChunkInitialized;

        void SetUpdateLocation(int key, const Engine::Vector2& center, float visibilityDistance, float contentDistance);
        void RemoveUpdateLocation(int key);
        float GetUpdateProgress(int key, float visibilityDistance, float contentDistance) const;
        void RequestSynchronousUpdate();
        void Update();
        void PrepareForDrawing(Camera& camera);
        void DowngradeChunkNeighborhoodState(const Engine::Point2& coords, int radius, int state, bool forceGeometryRegeneration);
        void DowngradeAllChunksState(int state, bool forceGeometryRegeneration);

        Game::Terrain* Terrain() const { return terrain; }
        const UpdateStatistics& Statistics() const { return statistics; }

        // One update turn (the caller holds the update lock or no worker runs): advances the chunk
        // nearest to a viewer by up to about 10 ms of steps; true when nothing was left to do.
        bool SynchronousUpdateFunction();
        // One step of a chunk, on its thread state.
        void UpdateChunkSingleStep(TerrainChunk& chunk, int skyLightValue);

    private:
        void SettingChanged(const std::string& name);
        void UnpauseUpdateThread();
        void ThreadUpdateFunction();
        void StartWorker();
        void StopWorker();
        bool SendReceiveChunkStates();
        void SendReceiveChunkStatesThread();
        TerrainChunk* FindBestChunkToUpdate(int& targetState);
        bool AllocateAndFreeChunks(const std::vector<UpdateLocation>& locations);
        std::vector<TerrainChunk*> DetermineSynchronousUpdateChunks(const Engine::Vector3& viewPosition,
                                                                    const Engine::Vector3& viewDirection);
        void NotifyBlockBehaviors(TerrainChunk& chunk);

        Curve seasonalTemperatureCurve;
        Curve seasonalHumidityCurve;
        TerrainSubsystem* terrainSubsystem;
        WorldInfoSubsystem* gameInfo;
        SkySubsystem* sky;
        BlockBehaviourRegistry* behaviourRegistry;
        Game::Terrain* terrain;
        // The light and geometry steps of a chunk.
        std::unique_ptr<ChunkLightPass> light;
        std::unique_ptr<ChunkGeometryPass> geometry;
        UpdateStatistics statistics;
        int statisticsReport = 0;
        std::optional<std::thread> updateTask;
        Engine::WaitHandle updateEvent{true, true};
        Engine::WaitHandle pauseEvent{false, true};
        std::mutex chunkStatesLock;
        std::mutex unpauseLock;
        UpdateParameters updateParameters;
        UpdateParameters threadUpdateParameters;
        std::map<int, std::optional<UpdateLocation>> pendingLocations;
        // The chunks out of range that are kept because their save failed, and when to try again.
        std::set<std::pair<int, int>> keptChunks;
        double nextSaveRetryTime = 0.0;
        std::atomic<bool> quitUpdateThread = false;
        bool unpauseRequested = false;
        int lastSkyLightValue = 0;
        // Whether the geometry pass last built compact slices.
        bool lastCompactGeometry = true;
        // The atlas image the sprite trims were read from, and the trims' hash the slices were last
        // asked to follow.
        BlocksTextureSubsystem* blocksTexture = nullptr;
        std::shared_ptr<void> trimmedAtlasImage;
        std::uint32_t lastSpriteTrimsHash = 0;
        // Whether the slices were last built with the leaves of two kinds joined.
        bool lastJoinedLeaves = true;
        int synchronousUpdateFrame = -1;
        std::uint64_t settingChangedToken = 0;
        bool disposed = false;
    };
}
