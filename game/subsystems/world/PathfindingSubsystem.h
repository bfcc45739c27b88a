#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"

namespace Game
{
    class TerrainSubsystem;

    // Where the answer to a path request goes. The caller owns it and reads Path, PathCost and
    // PositionsChecked only once it sees IsCompleted; the worker sets IsCompleted last.
    class PathfindingResult
    {
    public:
        // The way from the end back towards the start; the start itself is left out.
        std::vector<Engine::Vector3> Path;
        std::atomic<bool> IsCompleted{false};
        std::atomic<bool> IsInProgress{false};
        float PathCost = 0.0f;
        int32_t PositionsChecked = 0;
    };

    // One queued request: the result to fill, the ends of the walk, how near the end counts as there,
    // the walker's box, whether doors let it through and how many positions the search may close.
    struct PathRequest
    {
        // Shared, so that a creature removed while its request waits leaves the worker a live result.
        std::shared_ptr<PathfindingResult> Result;
        Engine::Vector3 Start;
        Engine::Vector3 End;
        float MinDistance = 0.0f;
        Engine::Vector3 BoxSize;
        bool IgnoreDoors = false;
        int32_t MaxPositionsToCheck = 0;
    };

    // Walking paths over the terrain, searched on a worker thread of its own, one request at a time
    // and at most four a second. At most 10 requests wait; one more is answered at once with an
    // empty path.
    class PathfindingSubsystem : public Entities::Subsystem
    {
    public:
        static constexpr int MaxQueued = 10;

        PathfindingSubsystem();
        ~PathfindingSubsystem() override;

        // Finds the terrain (required) and starts the worker.
        void Load(Entities::ValueTree& values) override;
        // Stops the worker; requests still waiting are dropped (their results stay in progress).
        void Dispose() override;

        void QueueRequest(const std::shared_ptr<PathfindingResult>& result, const Engine::Vector3& start, const Engine::Vector3& end,
                          float minDistance, const Engine::Vector3& boxSize, bool ignoreDoors,
                          int maxPositionsToCheck);

        // Serves one request on the calling thread, as the worker does (without its pause).
        void ProcessRequest(const PathRequest& request);
        // Whether a box of that width walks straight from a to b: nothing solid or to avoid at half
        // height, and solid ground all along one unit lower.
        bool IsWalkable(const Engine::Vector3& a, const Engine::Vector3& b, const Engine::Vector3& boxSize) const;

    private:
        class Search;

        void WorkerLoop();

        TerrainSubsystem* terrain = nullptr;
        std::mutex mutex;
        std::condition_variable wake;
        // An empty entry ends the worker.
        std::deque<std::unique_ptr<PathRequest>> requests;
        std::unique_ptr<Search> search;
        std::thread worker;
        bool stopping = false;
    };
} // namespace Game
