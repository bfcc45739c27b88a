// The chunk codec (run-length code, then raw deflate at the fastest level) against plain zlib
// deflate of the same chunk's raw cell and column bytes, on realistic cells: layered ground with
// ores and caves, a sea and trees under air, light in every cell as the game keeps it.
// Run: taskset -c 5 tools/bench bench_terrain --benchmark_filter='Codec|PlainZlib' --benchmark_repetitions=10
//          --benchmark_report_aggregates_only=true
// Compare "bytes" between the rows, and the times of the matching compress and decompress rows.
#include "engine/math/MathHelpers.h"
#include "game/terrain/CompressedChunkStore.h"
#include "game/terrain/TerrainChunk.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace ChunkCodecBenchTests
{
    namespace
    {
        using Game::CompressedChunkStore;
        using Game::TerrainChunk;

        std::uint32_t Hash(std::uint32_t x)
        {
            return Engine::MathHelpers::Hash(x);
        }

        // Packs one cell: the content id in the low ten bits, the light from bit 10 and the data
        // from bit 14. Nothing is masked, so an id must stay below 1024 and a light below 16 or
        // they spill into the next field. Water with light 13 is 18 | 13 << 10 = 13330.
        int Cell(int content, int light, int data = 0)
        {
            return content | (light << 10) | (data << 14);
        }

        // Contents as the game numbers them: air, stone, grass, dirt, sand, wood, leaves, gravel, coal,
        // iron, bedrock, water.
        enum : int
        {
            Air = 0,
            Stone = 1,
            Grass = 2,
            Dirt = 3,
            Sand = 7,
            Wood = 9,
            Leaves = 12,
            Gravel = 6,
            Coal = 16,
            Iron = 39,
            Bedrock = 31,
            Water = 18,
        };

        // One chunk of a world at chunk (cx, cz): rolling hills around sea level 64.
        void BuildChunk(TerrainChunk& chunk, int cx, int cz)
        {
            constexpr int SeaLevel = 64;
            for (int x = 0; x < 16; ++x)
            {
                for (int z = 0; z < 16; ++z)
                {
                    float wx = static_cast<float>(cx * 16 + x), wz = static_cast<float>(cz * 16 + z);
                    // The three waves add up to at most 13 either way, so the height stays within
                    // 49 to 75, and some columns end below the sea while others rise above it. At
                    // wx = wz = 0 the sum is 0 + 5 + 0, which gives 67.
                    int height = 62 + static_cast<int>(6.0f * std::sin(wx * 0.09f) + 5.0f * std::cos(wz * 0.07f) +
                                                       2.0f * std::sin((wx + wz) * 0.23f));
                    // One index lookup per column: the inner loop then writes cells[y] directly,
                    // which relies on the cells of a column lying next to each other in rising y.
                    int* cells = chunk.Cells.data() + TerrainChunk::CellIndex(x, 0, z);
                    for (int y = 0; y < 256; ++y)
                    {
                        // The hash depends on the world position alone, so a chunk comes out the
                        // same on each run and the compressed sizes can be compared between runs.
                        // The products are unsigned, so they wrap instead of overflowing.
                        std::uint32_t h = Hash(static_cast<std::uint32_t>(cx * 16 + x) * 73856093u ^
                                               static_cast<std::uint32_t>(y) * 19349663u ^
                                               static_cast<std::uint32_t>(cz * 16 + z) * 83492791u);
                        int cell;
                        // The branches run from the bottom up and the first match wins: bedrock,
                        // stone, four cells of sand or dirt, the surface cell, water, air. With
                        // height 60, stone ends at 55, sand fills 56 to 60 and water 61 to 64.
                        if (y == 0)
                            cell = Cell(Bedrock, 0);
                        else if (y < height - 4)
                        {
                            cell = Cell(Stone, 0);
                            // Ore clusters: a cell joins one when the hash of its 2x2x2 block says so.
                            std::uint32_t block = Hash(static_cast<std::uint32_t>((cx * 16 + x) >> 1) * 7919u ^
                                                       static_cast<std::uint32_t>(y >> 1) * 104729u ^
                                                       static_cast<std::uint32_t>((cz * 16 + z) >> 1) * 1299709u);
                            // All eight cells of a block share its hash, while h differs from cell
                            // to cell. The block test therefore places a cluster and the h test
                            // leaves gaps in it: coal skips the cells where h % 3 is 0, and these
                            // go on to the iron and gravel tests.
                            if (block % 61 == 0 && h % 3 != 0)
                                cell = Cell(Coal, 0);
                            else if (y < 40 && block % 97 == 1 && h % 2 == 0)
                                cell = Cell(Iron, 0);
                            else if (block % 89 == 2)
                                cell = Cell(Gravel, 0);
                            // Caves: a band of worm-like holes between 20 and 50.
                            float cave = std::sin(wx * 0.21f + static_cast<float>(y) * 0.17f) *
                                         std::cos(wz * 0.19f - static_cast<float>(y) * 0.13f);
                            // Tested after the ores, so a cave cuts through a cluster as well. It
                            // runs only below height - 4, which keeps the four cells of soil above
                            // it closed, and its air gets light 0, unlike the open air with 15.
                            if (y > 20 && y < 50 && cave > 0.75f)
                                cell = Cell(Air, 0);
                        }
                        else if (y < height)
                            cell = Cell(height <= SeaLevel + 1 ? Sand : Dirt, 0);
                        else if (y == height)
                            cell = height < SeaLevel ? Cell(Sand, 0) : Cell(Grass, 0, static_cast<int>(h % 4));
                        else if (y <= SeaLevel)
                            cell = Cell(Water, std::max(0, 15 - 2 * (SeaLevel - y)));
                        else
                            cell = Cell(Air, 15);
                        // Light in water falls by 2 with each cell of depth: 15 at y = 64, 13 at
                        // 63, 1 at 57. From 56 down the formula turns negative and is held at 0.
                        cells[y] = cell;
                    }
                    // The column word holds the height in the low byte, 8 from bit 8, 10 from bit
                    // 12, and from bit 24 the first y above both ground and sea. Height 67 puts 68
                    // in the top byte and height 50 puts 65 there. The top byte reaches 76 at
                    // most, so the int stays positive.
                    chunk.Columns[static_cast<std::size_t>(x + 16 * z)] =
                        height | (8 << 8) | (10 << 12) |
                        (static_cast<int>(height > SeaLevel ? height : SeaLevel) + 1) << 24;
                }
            }
            // A few trees on dry grass.
            for (int t = 0; t < 3; ++t)
            {
                std::uint32_t h = Hash(static_cast<std::uint32_t>(cx * 31 + cz * 17 + t));
                // Both coordinates fall within 2 to 13. The crown reaches two cells to each side,
                // so it stays within 0 to 15 and no write leaves the chunk.
                int x = 2 + static_cast<int>(h % 12), z = 2 + static_cast<int>((h >> 8) % 12);
                // The cell found here decides whether a tree is placed: anything but grass, such
                // as sand, drops this try, so a chunk gets three trees at most and perhaps none.
                int ground = chunk.ScanTopHeight(x, z);
                if (Game::CellValue::Content(chunk.ReadCellLocal(x, ground, z)) != Grass)
                    continue;
                for (int y = ground + 1; y <= ground + 5; ++y)
                    chunk.WriteCellLocal(x, y, z, Cell(Wood, 0));
                // The crown is three layers of 5 x 5 without the four corners, where |dx| + |dz|
                // is 4. The middle column is left out up to ground + 5 so that the leaves don't
                // replace the trunk, and is filled at ground + 6 to cap it.
                for (int dx = -2; dx <= 2; ++dx)
                    for (int dz = -2; dz <= 2; ++dz)
                        for (int y = ground + 4; y <= ground + 6; ++y)
                            if ((dx != 0 || dz != 0 || y > ground + 5) && std::abs(dx) + std::abs(dz) < 4)
                                chunk.WriteCellLocal(x + dx, y, z + dz, Cell(Leaves, 13));
            }
        }

        struct Fixture
        {
            std::filesystem::path folder;
            std::unique_ptr<CompressedChunkStore> store;
            std::vector<std::unique_ptr<TerrainChunk>> chunks;
            // Output buffer shared by the compress calls. Each call writes over the last result,
            // so a caller that wants to keep a blob has to copy it out first.
            std::vector<std::uint8_t> blob = std::vector<std::uint8_t>(CompressedChunkStore::BlobBufferSize);

            Fixture()
            {
                // mkdtemp writes the final name over the X characters, so the pattern has to be a
                // writable array and not a pointer to a literal.
                char pattern[] = "/tmp/cellworld-bench-XXXXXX";
                folder = mkdtemp(pattern);
                // Set before the store is built, because the variable has to be in place by the
                // time a data path is worked out from it.
                setenv("XDG_DATA_HOME", folder.c_str(), 1);
                store = std::make_unique<CompressedChunkStore>("data:World", "");
                // Sixteen neighbouring chunks, so that the figures are not one chunk's luck.
                for (int i = 0; i < 16; ++i)
                {
                    // Chunk coordinates run over a 4 x 4 square: i = 6 gives chunk (2, 1).
                    chunks.push_back(std::make_unique<TerrainChunk>(nullptr, i % 4, i / 4));
                    BuildChunk(*chunks.back(), i % 4, i / 4);
                }
            }
            ~Fixture()
            {
                // The store is shut down before its folder is deleted. The error_code overload
                // keeps a failed removal from throwing out of the destructor.
                store->Dispose();
                std::error_code error;
                std::filesystem::remove_all(folder, error);
            }
        };

        Fixture& GetFixture()
        {
            // Built on the first call and kept until the process ends, so the benchmarks work on
            // the same sixteen chunks. Callers fetch it ahead of their timing loop, which keeps
            // the building out of the figures.
            static Fixture fixture;
            return fixture;
        }

        // The chunk's cells and columns as plain bytes, as a store without a run code would keep them.
        std::vector<std::uint8_t> RawBytes(const TerrainChunk& chunk)
        {
            // Four bytes for each cell and column word, in the machine's byte order. The 65536
            // cells and 256 columns that BuildChunk fills come to 263168 bytes.
            std::vector<std::uint8_t> bytes((TerrainChunk::CellCount + TerrainChunk::ColumnCount) * 4);
            std::memcpy(bytes.data(), chunk.Cells.data(), TerrainChunk::CellCount * 4);
            std::memcpy(bytes.data() + TerrainChunk::CellCount * 4, chunk.Columns.data(),
                        TerrainChunk::ColumnCount * 4);
            return bytes;
        }

        // One deflate and one inflate state per level, reset for each chunk, as the codec keeps its own.
        struct PlainStreams
        {
            // The empty braces matter: zlib reads the allocator fields during init, and null there
            // selects its own allocator.
            z_stream Deflate{};
            z_stream Inflate{};
            explicit PlainStreams(int level)
            {
                // Negative window bits select raw deflate with a 32 KB window and no header or
                // checksum. The inflate side must be given the same -15, or it would look for a
                // zlib header.
                deflateInit2(&Deflate, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
                inflateInit2(&Inflate, -15);
            }
            ~PlainStreams()
            {
                deflateEnd(&Deflate);
                inflateEnd(&Inflate);
            }
        };

        PlainStreams& StreamsOf(int level)
        {
            // Both pairs are set up on the first call, whichever level is asked for. Any level
            // other than 1 gets the level 6 pair, so a further Arg needs streams of its own here.
            static PlainStreams fast(1), standard(6);
            return level == 1 ? fast : standard;
        }

        std::size_t PlainDeflate(const std::vector<std::uint8_t>& source, std::vector<std::uint8_t>& out, int level)
        {
            z_stream& z = StreamsOf(level).Deflate;
            // Reset keeps the level and the allocated memory but clears the totals, so total_out
            // at the end is the size of this chunk alone.
            deflateReset(&z);
            // With deflateBound bytes of room a single Z_FINISH call completes the stream. The
            // vector stays at that larger size, so the returned length, not out.size(), tells
            // where the data ends.
            out.resize(deflateBound(&z, source.size()));
            z.next_in = const_cast<Bytef*>(source.data());
            z.avail_in = static_cast<uInt>(source.size());
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, Z_FINISH);
            return z.total_out;
        }

        // The caller must size out to the full raw length beforehand, since it is not grown here.
        // The level only picks the stream pair; raw deflate data decodes the same way at each
        // level.
        void PlainInflate(const std::uint8_t* source, std::size_t size, std::vector<std::uint8_t>& out, int level)
        {
            z_stream& z = StreamsOf(level).Inflate;
            inflateReset(&z);
            z.next_in = const_cast<Bytef*>(source);
            z.avail_in = static_cast<uInt>(size);
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            inflate(&z, Z_FINISH);
        }

        // totalBytes is the sum of one pass over the chunks, so "bytes" is the mean size of a
        // chunk. The rate counter is divided by the elapsed time: 1000 iterations of 16 chunks in
        // 2 seconds show as 8000 chunks/s.
        void SetCounters(benchmark::State& state, std::size_t totalBytes, std::size_t chunks)
        {
            state.counters["bytes"] = static_cast<double>(totalBytes) / static_cast<double>(chunks);
            state.counters["chunks/s"] = benchmark::Counter(
                static_cast<double>(state.iterations()) * static_cast<double>(chunks), benchmark::Counter::kIsRate);
        }

        void CodecCompress(benchmark::State& state)
        {
            Fixture& f = GetFixture();
            std::size_t total = 0;
            for (auto _ : state)
            {
                // Started again in each iteration, so that after the loop it holds one pass and
                // not the sum of all iterations.
                total = 0;
                for (const auto& chunk : f.chunks)
                    total += static_cast<std::size_t>(f.store->CompressChunk(*chunk, f.blob));
                benchmark::DoNotOptimize(f.blob.data());
            }
            SetCounters(state, total, f.chunks.size());
        }
        BENCHMARK(CodecCompress)->Unit(benchmark::kMicrosecond);

        void CodecDecompress(benchmark::State& state)
        {
            Fixture& f = GetFixture();
            std::vector<std::vector<std::uint8_t>> blobs;
            std::size_t total = 0;
            for (const auto& chunk : f.chunks)
            {
                int length = f.store->CompressChunk(*chunk, f.blob);
                // Copied out because the next CompressChunk call reuses f.blob.
                blobs.emplace_back(f.blob.begin(), f.blob.begin() + length);
                total += static_cast<std::size_t>(length);
            }
            // One target takes every decoded chunk, so the loop times decoding without the
            // building of a chunk.
            TerrainChunk target(nullptr, 0, 0);
            for (auto _ : state)
            {
                for (const auto& blob : blobs)
                    f.store->DecompressChunk(target, blob.data(), static_cast<int>(blob.size()));
                benchmark::DoNotOptimize(target.Cells.data());
            }
            SetCounters(state, total, blobs.size());
        }
        BENCHMARK(CodecDecompress)->Unit(benchmark::kMicrosecond);

        // Plain deflate of the raw cell and column bytes, at the codec's level 1 and at zlib's default 6.
        void PlainZlibCompress(benchmark::State& state)
        {
            Fixture& f = GetFixture();
            int level = static_cast<int>(state.range(0));
            // The raw copies are made before timing starts, so the rows measure deflate alone and
            // not the memcpy.
            std::vector<std::vector<std::uint8_t>> sources;
            for (const auto& chunk : f.chunks)
                sources.push_back(RawBytes(*chunk));
            std::vector<std::uint8_t> out;
            std::size_t total = 0;
            for (auto _ : state)
            {
                total = 0;
                for (const auto& source : sources)
                    total += PlainDeflate(source, out, level);
                benchmark::DoNotOptimize(out.data());
            }
            SetCounters(state, total, sources.size());
        }
        BENCHMARK(PlainZlibCompress)->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);

        void PlainZlibDecompress(benchmark::State& state)
        {
            Fixture& f = GetFixture();
            int level = static_cast<int>(state.range(0));
            std::vector<std::vector<std::uint8_t>> blobs;
            std::size_t total = 0;
            std::vector<std::uint8_t> out;
            for (const auto& chunk : f.chunks)
            {
                std::size_t length = PlainDeflate(RawBytes(*chunk), out, level);
                // Only the first length bytes are kept; the rest of out is spare room from
                // deflateBound.
                blobs.emplace_back(out.begin(), out.begin() + static_cast<long>(length));
                total += length;
            }
            // Sized to the full raw length, as PlainInflate requires, and reused for each blob.
            std::vector<std::uint8_t> target((TerrainChunk::CellCount + TerrainChunk::ColumnCount) * 4);
            for (auto _ : state)
            {
                for (const auto& blob : blobs)
                    PlainInflate(blob.data(), blob.size(), target, level);
                benchmark::DoNotOptimize(target.data());
            }
            SetCounters(state, total, blobs.size());
        }
        BENCHMARK(PlainZlibDecompress)->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);
    } // namespace
} // namespace ChunkCodecBenchTests
