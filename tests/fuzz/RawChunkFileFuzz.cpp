// Feeds a damaged raw chunk file of one of the three layouts to its reader. The input is compact:
// a layout byte (1, 2 or 3 by its value modulo 3), a 16-bit entry count n, n directory entries of 12
// bytes (the other entries empty), a 32-bit length of the record area after the directory (at most
// four records and a little more), then patches of that zero-filled area: a 32-bit offset, a 16-bit
// length and the bytes. Loading every listed chunk must end in a result or a logged failure, never a
// crash, and a new chunk saved into the file must load back as saved whenever the save succeeds.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/terrain/ChunkFile.h"
#include "game/terrain/Terrain.h"
#include "tests/fuzz/StorageFuzzSupport.h"

using namespace Game;

namespace
{
    // The harness's own passes over a chunk's 65,536 cells carry no coverage: the comparison hooks in
    // their loops took most of an input's time and guide nothing (the reader's and writer's code
    // keeps its counters).
#define CW_HARNESS_LOOP __attribute__((no_sanitize("coverage")))

    CW_HARNESS_LOOP void FillPattern(TerrainChunk& chunk)
    {
        int* cells = chunk.Cells.data();
        for (int i = 0; i < TerrainChunk::CellCount; ++i)
            cells[i] = static_cast<int>(static_cast<std::uint32_t>(i) * 2654435761u);
        int* columns = chunk.Columns.data();
        for (int i = 0; i < TerrainChunk::ColumnCount; ++i)
            columns[i] = i * 40503;
    }

    CW_HARNESS_LOOP void ClearCells(TerrainChunk& chunk)
    {
        std::memset(chunk.Cells.data(), 0, chunk.Cells.size() * sizeof(int));
    }

    // Whether the chunk's cells are the saved ones as the layout keeps them: the first layout keeps
    // the lower 128 cells of a column, the second the low 16 bits of each.
    CW_HARNESS_LOOP bool LoadedAsSaved(const TerrainChunk& chunk, const std::vector<int>& saved, int layout)
    {
        const int* cells = chunk.Cells.data();
        const int* expected = saved.data();
        for (int i = 0; i < TerrainChunk::CellCount; ++i)
        {
            int y = i & 255;
            int value = layout == 1 && y >= 128 ? 0 : layout == 2 ? expected[i] & 0xFFFF : expected[i];
            if (cells[i] != value)
                return false;
        }
        return true;
    }
#undef CW_HARNESS_LOOP
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StorageFuzz::Reader input(data, size);
    int layout = static_cast<int>(input.Take(1) % 3) + 1;
    const std::int64_t recordSize[] = {0, ChunkFileV1::RecordSize, ChunkFileV2::RecordSize, ChunkFileV3::RecordSize};
    // The empty directory of each layout, made once; the given entries are copied over it.
    static const std::vector<std::uint8_t> emptyDirectories[2] = {
        []
        {
            std::vector<std::uint8_t> d(static_cast<std::size_t>(ChunkFile::DirectorySize), 0);
            for (std::size_t i = 0; i < ChunkFile::DirectoryEntryCount; ++i)
                std::memset(d.data() + 12 * i + 8, 0xFF, 4);
            return d;
        }(),
        std::vector<std::uint8_t>(static_cast<std::size_t>(ChunkFile::DirectorySize), 0)};
    const auto& directory = emptyDirectories[layout == 2 ? 1 : 0];
    std::vector<StorageFuzz::Patch> patches;
    int given = static_cast<int>(input.Take(2));
    std::vector<Engine::Point2> points;
    for (int i = 0; i < given && input.Left() >= 12; ++i)
    {
        patches.push_back({12 * static_cast<std::size_t>(i), input.Here(), 12});
        int x = static_cast<int>(input.Take(4));
        int z = static_cast<int>(input.Take(4));
        input.Take(4);
        points.emplace_back(x, z);
    }
    std::size_t area = std::min<std::size_t>(input.Take(4), static_cast<std::size_t>(4 * recordSize[layout] + 100));
    static const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(4 * ChunkFileV3::RecordSize + 100));
    while (input.Left() >= 6)
    {
        std::size_t offset = input.Take(4);
        std::size_t length = std::min<std::size_t>(input.Take(2), input.Left());
        if (offset < area)
            patches.push_back({directory.size() + offset, input.Here(), std::min(length, area - offset)});
        input.Skip(length);
    }
    auto world = StorageFuzz::FreshWorld();
    std::string_view name = layout == 1   ? ChunkFileV1::FileName
                            : layout == 2 ? ChunkFileV2::FileName
                                          : ChunkFileV3::FileName;
    StorageFuzz::WritePatchedFile(world / std::string(name), directory, patches, zeros.data(), area);

    Terrain terrain;
    std::unique_ptr<ChunkFile> chunks;
    if (layout == 1)
        chunks = std::make_unique<ChunkFileV1>(terrain, "data:World");
    else if (layout == 2)
        chunks = std::make_unique<ChunkFileV2>(terrain, "data:World");
    else
        chunks = std::make_unique<ChunkFileV3>("data:World");

    // The chunks live in the terrain, which the first two layouts read and write columns through.
    std::set<std::pair<int, int>> seen;
    for (Engine::Point2 point : points)
    {
        if (seen.size() >= 16 || !ChunkFile::IsChunkPointValid(point.X, point.Y) ||
            !seen.insert({point.X, point.Y}).second)
            continue;
        TerrainChunk* chunk = terrain.AllocateChunk(point.X, point.Y);
        chunks->LoadChunk(*chunk);
    }

    // A chunk that is not in the file yet.
    int x = 1000000;
    while (seen.count({x, 0}))
        ++x;
    TerrainChunk* fresh = terrain.AllocateChunk(x, 0);
    FillPattern(*fresh);
    if (chunks->SaveChunkData(*fresh))
    {
        std::vector<int> cells = fresh->Cells;
        std::vector<int> columns = fresh->Columns;
        ClearCells(*fresh);
        if (!chunks->LoadChunk(*fresh) || fresh->Columns != columns)
            abort();
        if (!LoadedAsSaved(*fresh, cells, layout))
            abort();
    }

    // The static helpers on the raw input.
    std::stringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    try
    {
        ChunkFileV2::ReadDirectoryEntry(stream);
        ChunkFileV2::ReadHeader(stream);
    }
    catch (const Engine::Exception&)
    {
    }
    return 0;
}
