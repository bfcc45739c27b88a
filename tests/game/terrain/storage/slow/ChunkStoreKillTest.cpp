#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "game/terrain/ChunkSectorFile.h"
#include "game/terrain/CompressedChunkStore.h"
#include "tests/game/terrain/storage/StorageTestSupport.h"

namespace ChunkStoreKillTests
{
    using Game::CompressedChunkStore;
    using Game::TerrainChunk;
    using namespace StorageTests;

    // A writer process saves chunks through the compressed store and is killed (SIGKILL) at a random
    // moment; the store is then opened again and every chunk must read back whole, as the content of its
    // last finished save or of the save that was under way. Each chunk's content carries its own number
    // and the generation that made it, and differs in size from one generation to the next, so that
    // saves append, reuse freed space, and now and then pack a region anew.
    namespace
    {
        constexpr int ChunkCount = 8;
        // Rounds each writer would make if it were not killed first.
        constexpr int RoundsPerWriter = 1;

        Engine::Point2 ChunkPoint(int i)
        {
            // Two regions: (-1, -1) and (0, -1).
            return Engine::Point2((i % 4) * 9 - 14, (i / 4) * 9 - 14);
        }

        // The content of chunk i in generation g, as it reads back from the store (no light, climate-only
        // columns). The top cells name the chunk and the generation.
        void MakeContent(TerrainChunk& chunk, int i, int g)
        {
            auto seed = static_cast<std::uint32_t>(i * 7919 + g * 104729);
            // Mostly small blobs of a few KiB, some of tens of KiB and some of about 200 KiB.
            int kind = static_cast<int>(Mix(seed) % 8);
            int noisyBelow = kind >= 6 ? 200 : kind >= 4 ? 40 : 0;
            int oreEvery = 20 + static_cast<int>(Mix(seed + 1) % 200);
            for (int x = 0; x < 16; ++x)
            {
                for (int z = 0; z < 16; ++z)
                {
                    std::uint32_t column = Mix(seed ^ static_cast<std::uint32_t>(x * 16 + z));
                    int height = 50 + static_cast<int>(column % 20);
                    int* cells = chunk.Cells.data() + TerrainChunk::CellIndex(x, 0, z);
                    for (int y = 0; y < 256; ++y)
                    {
                        std::uint32_t h = Mix(column + static_cast<std::uint32_t>(y) * 0x9E3779B9u);
                        int content = y < height - 3 ? 3 : y < height ? 2 : y == height ? 8 : y < 62 ? 18 : 0;
                        if (content == 3 && h % static_cast<std::uint32_t>(oreEvery) == 0)
                            content = 14 + static_cast<int>(h % 4);
                        if (y < noisyBelow)
                            content = static_cast<int>(h % 1024) | static_cast<int>((h >> 14) << 14);
                        cells[y] = content & ~0x3C00;
                    }
                    chunk.Columns[static_cast<std::size_t>(x + 16 * z)] = static_cast<int>(column & 0xFF00);
                }
            }
            chunk.WriteCellLocal(0, 255, 0, 1 | (g << 14));
            chunk.WriteCellLocal(1, 255, 0, 1 | (i << 14));
        }

        // Contents by chunk and generation, made once.
        using ContentCache = std::map<std::pair<int, int>, std::shared_ptr<TerrainChunk>>;

        std::shared_ptr<TerrainChunk> Content(ContentCache& cache, int i, int g)
        {
            auto& slot = cache[{i, g}];
            if (!slot)
            {
                slot = std::make_shared<TerrainChunk>(nullptr, ChunkPoint(i).X, ChunkPoint(i).Y);
                MakeContent(*slot, i, g);
            }
            return slot;
        }

        // The generation a chunk holds, -1 when it has none; a chunk that is not exactly some generation's
        // content is a failure.
        int ReadGeneration(CompressedChunkStore& store, ContentCache& cache, int i, std::string& problem)
        {
            Engine::Point2 point = ChunkPoint(i);
            TerrainChunk loaded(nullptr, point.X, point.Y);
            if (!store.LoadChunk(loaded))
                return -1;
            int marker = loaded.ReadCellLocal(0, 255, 0);
            int g = Game::CellValue::Data(marker);
            if (Game::CellValue::Content(marker) != 1 || loaded.ReadCellLocal(1, 255, 0) != (1 | (i << 14)))
            {
                problem = "chunk " + std::to_string(i) + " lost its markers";
                return -2;
            }
            auto expected = Content(cache, i, g);
            if (loaded.Cells != expected->Cells || loaded.Columns != expected->Columns)
            {
                problem = "chunk " + std::to_string(i) + " is not whole generation " + std::to_string(g);
                return -2;
            }
            return g;
        }

        class ChunkStoreKillTest : public StorageTest
        {
        protected:
            using StoreMaker = std::function<std::unique_ptr<CompressedChunkStore>()>;

            // Runs the given number of writers, each killed at a random moment, and checks the store
            // after each.
            void KillWriters(int kills, const StoreMaker& makeStore)
            {
                std::mt19937 random(20261216);
                std::vector<int> generations(ChunkCount, -1);
                int next = 0;
                int landedInsideAWrite = 0;
                // The kill moments spread over the time one writer takes for all its saves, measured on
                // the first writer, which is left to finish (the machine's speed decides the span).
                std::chrono::microseconds span{0};
                ContentCache cache;
                for (int kill = -1; kill < kills; ++kill)
                {
                    int first = next;
                    std::vector<std::shared_ptr<TerrainChunk>> planned;
                    for (int g = first; g < first + RoundsPerWriter; ++g)
                    {
                        for (int i = 0; i < ChunkCount; ++i)
                            planned.push_back(Content(cache, i, g));
                    }
                    auto delay = std::chrono::microseconds(
                        std::uniform_int_distribution<std::int64_t>(0, span.count() * 11 / 10)(random));
                    auto start = std::chrono::steady_clock::now();
                    pid_t child = fork();
                    ASSERT_GE(child, 0);
                    if (child == 0)
                    {
                        // The writer never returns into the test.
                        alarm(60);
                        auto store = makeStore();
                        for (const auto& chunk : planned)
                        {
                            if (!store->SaveChunkData(*chunk))
                                _exit(2);
                        }
                        if (kill < 0)
                            _exit(0);
                        for (;;)
                            pause();
                    }
                    if (kill < 0)
                    {
                        int status = 0;
                        waitpid(child, &status, 0);
                        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                        span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                                     start);
                    }
                    else
                    {
                        std::this_thread::sleep_for(delay);
                        int status = kill_and_wait(child);
                        ASSERT_FALSE(WIFEXITED(status)) << "kill " << kill << ": the writer could not save a chunk";
                    }

                    auto store = makeStore();
                    std::vector<int> found(ChunkCount);
                    std::string problem;
                    auto log = LogCapture::Start();
                    for (int i = 0; i < ChunkCount; ++i)
                        found[static_cast<std::size_t>(i)] = ReadGeneration(*store, cache, i, problem);
                    log->Stop(log);
                    store->Dispose();
                    ASSERT_TRUE(problem.empty()) << "kill " << kill << " after " << delay.count() << " us: " << problem;
                    ASSERT_TRUE(log->Messages.empty()) << "kill " << kill << ": " << log->Messages[0];

                    // The writer's saves form one sequence; its finished saves are a prefix of it, and only
                    // the save after that prefix may also have landed.
                    int total = RoundsPerWriter * ChunkCount;
                    bool consistent = false;
                    int prefix = 0;
                    for (; prefix <= total && !consistent; ++prefix)
                    {
                        consistent = true;
                        for (int i = 0; i < ChunkCount && consistent; ++i)
                        {
                            auto expectedAfter = [&](int done)
                            {
                                int last = -1;
                                for (int s = i; s < done; s += ChunkCount)
                                    last = first + s / ChunkCount;
                                return last >= 0 ? last : generations[static_cast<std::size_t>(i)];
                            };
                            int seen = found[static_cast<std::size_t>(i)];
                            bool inFlight = prefix < total && prefix % ChunkCount == i;
                            consistent =
                                seen == expectedAfter(prefix) || (inFlight && seen == expectedAfter(prefix + 1));
                        }
                    }
                    ASSERT_TRUE(consistent) << "kill " << kill << ": the chunks are no prefix of the writer's saves";
                    --prefix;
                    if (prefix < total &&
                        found[static_cast<std::size_t>(prefix % ChunkCount)] == first + prefix / ChunkCount)
                        ++landedInsideAWrite;
                    generations = found;
                    next = first + RoundsPerWriter;
                    // Only what the chunks hold now can be found again.
                    for (auto it = cache.begin(); it != cache.end();)
                    {
                        if (generations[static_cast<std::size_t>(it->first.first)] == it->first.second)
                            ++it;
                        else
                            it = cache.erase(it);
                    }
                }
                RecordProperty("writes_caught_between_blob_and_entry", landedInsideAWrite);
            }

            static int kill_and_wait(pid_t child)
            {
                ::kill(child, SIGKILL);
                int status = 0;
                waitpid(child, &status, 0);
                return status;
            }
        };
    } // namespace

    TEST_F(ChunkStoreKillTest, RegionStoreKeepsEveryChunkWholeThrough100Kills)
    {
        KillWriters(100, [this] { return std::make_unique<CompressedChunkStore>(World, ""); });
    }

    TEST_F(ChunkStoreKillTest, SectorFileKeepsEveryChunkWholeThrough30Kills)
    {
        Engine::FileStorage::CreateDirectory(World);
        KillWriters(30,
                    [this]
                    {
                        auto sectors = std::make_unique<Game::ChunkSectorFile>();
                        sectors->Open(World, "");
                        return std::make_unique<CompressedChunkStore>(std::move(sectors));
                    });
    }
} // namespace ChunkStoreKillTests
