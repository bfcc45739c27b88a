/*
 * Answers path requests on a worker thread. QueueRequest puts a request in a bounded queue under
 * the mutex; WorkerLoop takes one at a time, and ProcessRequest runs PathSearch over
 * PathfindingWorld, which judges from the terrain's blocks where a walker can step, then
 * straightens the path with IsWalkable. The outcome travels through the shared result: its path
 * and numbers are written before IsCompleted is stored with release order, so another thread may
 * read them only after seeing that flag with acquire order. Load starts the worker and Dispose
 * stops and joins it.
 */
#include "game/subsystems/world/PathfindingSubsystem.h"

#include <algorithm>
#include <bit>
#include <initializer_list>
#include <optional>
#include <chrono>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/math/BoundingBox.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/circuits/HingedHatchBlocks.h"
#include "game/blocks/models/HingedDoorBlockBase.h"
#include "game/blocks/models/HingedPanelBlockBase.h"
#include "game/subsystems/world/PathSearch.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

using Engine::Vector3;

namespace Game
{
    namespace
    {
        // Hashes the exact bits of the coordinates. TryStep builds X and Z as cell + 0.5, so two
        // ways into one column at one height give identical floats and meet in one entry.
        struct Vector3Hash
        {
            std::size_t operator()(const Vector3& v) const
            {
                std::size_t h = std::bit_cast<uint32_t>(v.X);
                h = h * 31 + std::bit_cast<uint32_t>(v.Y);
                return h * 31 + std::bit_cast<uint32_t>(v.Z);
            }
        };
        struct Vector3Equal
        {
            bool operator()(const Vector3& a, const Vector3& b) const { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }
        };

        // The hinged families a path treats apart: a door or a gate has no height to climb onto, and a
        // door or a hatch lets a walker through where the request ignores doors. Without the
        // sanitizer's dynamic type check: it needs the block types' type information in every
        // program that links this file.
        __attribute__((no_sanitize("vptr"))) bool IsDoor(const BlockType& block)
        {
            return dynamic_cast<const HingedDoorBlockBase*>(&block) != nullptr;
        }
        __attribute__((no_sanitize("vptr"))) bool IsGate(const BlockType& block)
        {
            return dynamic_cast<const HingedPanelBlockBase*>(&block) != nullptr;
        }
        __attribute__((no_sanitize("vptr"))) bool IsTrapdoor(const BlockType& block)
        {
            return dynamic_cast<const HingedHatchBlockBase*>(&block) != nullptr;
        }

        // An answer of no path.
        void CompleteWithoutPath(PathfindingResult& result)
        {
            result.Path.clear();
            result.PathCost = 0.0f;
            result.PositionsChecked = 0;
            result.IsInProgress.store(false, std::memory_order_relaxed);
            result.IsCompleted.store(true, std::memory_order_release);
        }

        class PathfindingStorage final : public PathSearchStorage<Vector3>
        {
        public:
            void Clear() override { map.clear(); }
            PathSearchNode<Vector3>* Get(const Vector3& position) override
            {
                auto it = map.find(position);
                return it != map.end() ? it->second : nullptr;
            }
            void Set(const Vector3& position, PathSearchNode<Vector3>* node) override { map[position] = node; }
            int Count() const { return static_cast<int>(map.size()); }

        private:
            std::unordered_map<Vector3, PathSearchNode<Vector3>*, Vector3Hash, Vector3Equal> map;
        };

        // Walking over the terrain: steps to the eight neighbouring columns, onto a block or down by up
        // to three cells, where the walker's box fits along the way.
        class PathfindingWorld final : public PathSearchWorld<Vector3>
        {
        public:
            // The terrain is read through its subsystem, which may load after this one.
            explicit PathfindingWorld(TerrainSubsystem& subsystem) : subsystem(&subsystem) {}

            const PathRequest* Request = nullptr;

            bool IsGoal(const Vector3& p) override
            {
                return Vector3::DistanceSquared(p, Request->End) <= Request->MinDistance * Request->MinDistance;
            }

            float Cost(const Vector3& a, const Vector3& b) override
            {
                // A step costs the same whatever its length, and less when it heads for the end:
                // 0.899 straight towards it, 0.999 across, 1.099 straight away.
                return 0.999f - 0.1f * Vector3::Dot(Vector3::Normalize(b - a), Vector3::Normalize(Request->End - a));
            }

            float Heuristic(const Vector3& p, const Vector3& goal) override
            {
                // Diagonal steps for the shorter side, then straight ones; height is ignored. For
                // dx 5 and dz 2 that is 2.82 + 3 = 5.82.
                float dx = std::fabs(p.X - goal.X), dz = std::fabs(p.Z - goal.Z);
                return dx > dz ? 1.41f * dz + (dx - dz) : 1.41f * dx + (dz - dx);
            }

            void Neighbors(const Vector3& p, std::vector<Vector3>& list) override
            {
                list.clear();
                static constexpr int Steps[8][2]{{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                for (const auto& step : Steps)
                    TryStep(list, p, step[0], step[1]);
            }

        private:
            // Adds the place in the neighbouring column if the walker can get there. The cell at
            // foot height decides the case: a collidable block is climbed, anything else means
            // walking out at the present height and dropping to the ground below. The walker's box
            // is then tested along the way at that height.
            void TryStep(std::vector<Vector3>& list, const Vector3& p, int dx, int dz) const
            {
                int x = Terrain::ToCell(p.X) + dx, y = Terrain::ToCell(p.Y), z = Terrain::ToCell(p.Z) + dz;
                int value = ReadCell(x, y, z);
                const BlockType* block = BlockRegistry::Block(value);
                if (block->ShouldAvoid(value))
                    return;
                float standY, sweepY;
                if (block->IsCollidable)
                {
                    float h = BlockHeight(*block, value);
                    // The flags matter only above half a cell: a block 0.5 high can be stepped
                    // onto whatever they say, one 1.0 high cannot when either is set.
                    if (h > 0.5f && (block->NoClimbFlagA || block->NoClimbFlagB))
                        return;
                    standY = sweepY = static_cast<float>(y) + h;
                }
                else
                {
                    std::optional<float> ground;
                    // Looks four cells down, for a drop of at most three. From y = 10 with 9 and 8
                    // open and 7 solid, the ground is found at k = 3 and is 8. The top of the cell
                    // is taken, whatever the block's own height.
                    for (int k = 1; k <= 4 && !ground; ++k)
                    {
                        int below = ReadCell(x, y - k, z);
                        const BlockType* belowBlock = BlockRegistry::Block(below);
                        // A cell to avoid ends the step even if solid ground lies under it, since
                        // the walker would drop through it.
                        if (belowBlock->ShouldAvoid(below))
                            return;
                        if (belowBlock->IsCollidable)
                            ground = static_cast<float>(y - k + 1);
                    }
                    if (!ground)
                        return;
                    standY = *ground;
                    sweepY = p.Y;
                }
                // Between cell centres a diagonal is about 1.41 long, so three samples lie about
                // as close together (0.47) as two on a straight step (0.5). The last sample is the
                // destination itself.
                int samples = dx != 0 && dz != 0 ? 3 : 2;
                Vector3 from(p.X, sweepY + 0.01f, p.Z);
                Vector3 to(static_cast<float>(x) + 0.5f, sweepY + 0.01f, static_cast<float>(z) + 0.5f);
                Vector3 size = Request->BoxSize;
                for (int i = 1; i <= samples; ++i)
                {
                    Vector3 c = from + (to - from) * (static_cast<float>(i) / static_cast<float>(samples));
                    // The box is lifted and narrowed by 0.01, so that the floor it stands on and
                    // walls it merely touches do not block it.
                    Engine::BoundingBox box(c - Vector3(size.X / 2.0f - 0.01f, 0.0f, size.Z / 2.0f - 0.01f),
                                            c + Vector3(size.X / 2.0f - 0.01f, size.Y, size.Z / 2.0f - 0.01f));
                    if (IsBoxBlocked(box))
                        return;
                }
                list.emplace_back(static_cast<float>(x) + 0.5f, standY, static_cast<float>(z) + 0.5f);
            }

            float BlockHeight(const BlockType& block, int value) const
            {
                // At height 0 they are not refused as a climb; whether they bar the way is left to
                // the box test.
                if (IsDoor(block) || IsGate(block))
                    return 0.0f;
                float top = 0.0f;
                for (const Engine::BoundingBox& box : block.GetCollisionBoxes(subsystem, value))
                    top = std::max(top, box.Max.Y);
                return top;
            }

            bool IsBoxBlocked(const Engine::BoundingBox& box) const
            {
                const Terrain::CellSpan xs = Terrain::ToCellSpan(box.Min.X, box.Max.X);
                const Terrain::CellSpan zs = Terrain::ToCellSpan(box.Min.Z, box.Max.Z);
                for (int x = xs.First; x <= xs.Last; ++x)
                    for (int z = zs.First; z <= zs.Last; ++z)
                    {
                        // A column without a chunk is skipped and so does not block.
                        if (!Cells().ChunkAtCell(x, z))
                            continue;
                        for (int y = std::max(Terrain::ToCell(box.Min.Y), 0); y <= std::min(Terrain::ToCell(box.Max.Y), 255);
                             ++y)
                        {
                            int value = ReadCell(x, y, z);
                            if (CellValue::Content(value) == 0)
                                continue;
                            const BlockType* block = BlockRegistry::Block(value);
                            // Tested before collidability: a block to avoid bars the way with its
                            // whole cell, even if it is not collidable.
                            if (block->ShouldAvoid(value))
                                return true;
                            if (!block->IsCollidable)
                                continue;
                            // Gates are left out, so their collision boxes still count when doors
                            // are ignored.
                            if (Request->IgnoreDoors && (IsDoor(*block) || IsTrapdoor(*block)))
                                continue;
                            Vector3 corner(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                            for (const Engine::BoundingBox& b : block->GetCollisionBoxes(subsystem, value))
                                if (Engine::BoundingBox(b.Min + corner, b.Max + corner).Intersects(box))
                                    return true;
                        }
                    }
                return false;
            }

            // Follows the pointer without a test, because ProcessRequest makes sure the terrain
            // exists before a search starts.
            const Terrain& Cells() const { return *subsystem->Terrain(); }

            // The search runs beside the main thread, which changes cells meanwhile.
            int ReadCell(int x, int y, int z) const { return Cells().ReadCellShared(x, y, z); }

            TerrainSubsystem* subsystem;
        };
    } // namespace

    // One search with its world and storages, wired together by pointers to its own members, so it
    // must stay at one address. The parts are reused for each request, and the mutex lets one
    // request at a time use them.
    class PathfindingSubsystem::Search
    {
    public:
        explicit Search(TerrainSubsystem& terrain) : world(terrain)
        {
            search.World = &world;
            search.OpenStorage = &open;
            search.ClosedStorage = &closed;
        }

        PathfindingWorld world;
        PathfindingStorage open;
        PathfindingStorage closed;
        PathSearch<Vector3> search;
        std::mutex mutex;
    };

    PathfindingSubsystem::PathfindingSubsystem() = default;

    PathfindingSubsystem::~PathfindingSubsystem()
    {
        // A thread must be joined before it is destroyed, so the worker has to end before the
        // members go.
        Dispose();
    }

    void PathfindingSubsystem::Load(Entities::ValueTree&)
    {
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        search = std::make_unique<Search>(*terrain);
        // Started last, since the worker uses terrain and search without testing them.
        worker = std::thread([this] { WorkerLoop(); });
    }

    void PathfindingSubsystem::Dispose()
    {
        {
            std::lock_guard lock(mutex);
            if (stopping)
                return;
            stopping = true;
            requests.clear();
            // The worker sleeps until the queue is non-empty, so a null entry is what wakes it to
            // leave. A search already running is finished before join returns.
            requests.push_back(nullptr);
        }
        wake.notify_all();
        if (worker.joinable())
            worker.join();
    }

    void PathfindingSubsystem::QueueRequest(const std::shared_ptr<PathfindingResult>& shared, const Vector3& start, const Vector3& end,
                                            float minDistance, const Vector3& boxSize, bool ignoreDoors,
                                            int maxPositionsToCheck)
    {
        PathfindingResult& result = *shared;
        {
            std::lock_guard lock(mutex);
            if (static_cast<int>(requests.size()) < MaxQueued && !stopping)
            {
                // The flags are set before the worker can take the request; set afterwards, they
                // could overwrite its finished answer.
                result.IsCompleted.store(false, std::memory_order_relaxed);
                result.IsInProgress.store(true, std::memory_order_relaxed);
                requests.push_back(std::make_unique<PathRequest>(
                    PathRequest{shared, start, end, minDistance, boxSize, ignoreDoors, maxPositionsToCheck}));
            }
            else
            {
                // A full queue answers at once: an empty path, which the caller may ask for again later.
                CompleteWithoutPath(result);
                return;
            }
        }
        wake.notify_one();
    }

    void PathfindingSubsystem::WorkerLoop()
    {
        for (;;)
        {
            std::unique_ptr<PathRequest> request;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return !requests.empty(); });
                request = std::move(requests.front());
                requests.pop_front();
            }
            // The lock is already released here, so callers of QueueRequest do not wait for a
            // running search.
            if (!request)
                return;
            ProcessRequest(*request);
            // At most four searches a second, so that the worker never competes with the frame.
            std::unique_lock lock(mutex);
            // New requests signal the same condition, but only stopping ends this pause early.
            // They stay queued, and the next wait finds them at once because it tests the queue
            // before sleeping.
            wake.wait_for(lock, std::chrono::milliseconds(250), [this] { return stopping; });
            if (stopping)
                return;
        }
    }

    void PathfindingSubsystem::ProcessRequest(const PathRequest& request)
    {
        std::lock_guard lock(search->mutex);
        PathfindingResult& result = *request.Result;
        // No chunk is freed or allocated while the search reads them.
        std::lock_guard chunks(terrain->ChunkReadersLock());
        // Tested with the readers' lock held, which is kept until the path is straightened,
        // because IsWalkable reads cells too.
        if (!terrain->Terrain())
        {
            // The world is closing: no way is found.
            CompleteWithoutPath(result);
            return;
        }
        search->world.Request = &request;
        search->search.Path = &result.Path;
        search->search.FindPath(request.Start, request.End, request.MaxPositionsToCheck);
        // Cut the corners that a straight walk can take, from the end of the list towards its start.
        std::vector<Vector3>& path = result.Path;
        // The first and last entries stay. With 5 entries, i = 3 tests 4 against 2; if 3 is
        // erased, i = 2 tests the former 4, now at 3, against 1, so one straight stretch can
        // swallow several points.
        for (int i = static_cast<int>(path.size()) - 2; i >= 1; --i)
            if (i + 1 < static_cast<int>(path.size()) &&
                IsWalkable(path[static_cast<std::size_t>(i + 1)], path[static_cast<std::size_t>(i - 1)], request.BoxSize))
                path.erase(path.begin() + i);
        // The cost of the route as searched; the cuts above do not lower it.
        result.PathCost = search->search.PathCost;
        result.PositionsChecked = search->closed.Count();
        result.IsInProgress.store(false, std::memory_order_relaxed);
        result.IsCompleted.store(true, std::memory_order_release);
    }

    // Tells whether the walker can go straight from a to b. Along three parallel lines, the middle
    // and one on each side, it looks for an obstacle half a cell above the feet and for a gap in
    // the ground half a cell below them; one hit is enough to refuse. With the feet at 8 the lines
    // run at 8.5 and 7.5.
    bool PathfindingSubsystem::IsWalkable(const Vector3& a, const Vector3& b, const Vector3& boxSize) const
    {
        Vector3 from = a + Vector3(0.0f, 0.5f, 0.0f), to = b + Vector3(0.0f, 0.5f, 0.0f);
        // Half the width plus 0.1 to spare: a box 0.6 wide gives 0.4. Only X is read, so the box
        // is taken to be as wide along Z.
        float side = 0.5f * boxSize.X + 0.1f;
        Vector3 offset = Vector3::Normalize(Vector3::Cross(Vector3(0.0f, 1.0f, 0.0f), to - from)) * side;
        auto blocking = [](int value, float)
        {
            const BlockType* block = BlockRegistry::Block(value);
            return block->ShouldAvoid(value) || block->IsCollidable;
        };
        auto hole = [](int value, float)
        {
            const BlockType* block = BlockRegistry::Block(value);
            return block->ShouldAvoid(value) || !block->IsCollidable;
        };
        // Points up despite its name; it is subtracted below, which takes the line from 0.5 above
        // the feet to 0.5 under them.
        Vector3 down(0.0f, 1.0f, 0.0f);
        for (const Vector3& shift : {Vector3(0.0f, 0.0f, 0.0f), offset, -offset})
        {
            if (terrain->RaycastSharedCells(from + shift, to + shift, false, true, blocking))
                return false;
            if (terrain->RaycastSharedCells(from - down + shift, to - down + shift, false, false, hole))
                return false;
        }
        return true;
    }
} // namespace Game
