// Feeds a damaged chunk sector file to its reader. The input is compact: the 12 header bytes, a
// 16-bit slot count n, n directory slots of 12 bytes, then the bytes of the sectors; the slots not
// given are unused. Reading every chunk, dumping and writing must end in a result or one of the
// engine's exceptions, and a blob that was written must read back as written.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/terrain/ChunkSectorFile.h"
#include "tests/fuzz/StorageFuzzSupport.h"

using Game::ChunkSectorFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StorageFuzz::Reader input(data, size);
    // A directory of unused slots, made once; the header and the given slots are copied over it.
    static const std::vector<std::uint8_t> emptyFile = []
    {
        std::vector<std::uint8_t> f(static_cast<std::size_t>(ChunkSectorFile::SectorsStart), 0);
        for (std::size_t slot = 0; slot < ChunkSectorFile::SlotCount; ++slot)
            std::memset(f.data() + 12 + 12 * slot + 8, 0xFF, 4);
        return f;
    }();
    std::vector<StorageFuzz::Patch> patches;
    std::uint8_t header[12] = {};
    std::memcpy(header, input.Here(), std::min<std::size_t>(12, input.Left()));
    patches.push_back({0, header, 12});
    input.Skip(12);
    int given = static_cast<int>(input.Take(2));
    std::vector<Engine::Point2> points;
    for (int slot = 0; slot < given && input.Left() >= 12; ++slot)
    {
        patches.push_back({12 + 12 * static_cast<std::size_t>(slot), input.Here(), 12});
        int x = static_cast<int>(input.Take(4));
        int z = static_cast<int>(input.Take(4));
        input.Take(4);
        points.emplace_back(x, z);
    }
    auto world = StorageFuzz::FreshWorld();
    StorageFuzz::WritePatchedFile(world / std::string(ChunkSectorFile::FileName), emptyFile, patches, input.Here(),
                                  input.Left());

    static std::vector<std::uint8_t> buffer(ChunkSectorFile::MaxBlobLength);
    ChunkSectorFile sectors;
    try
    {
        sectors.Open("data:World", "");
    }
    catch (const Engine::Exception&)
    {
        return 0;
    }
    for (Engine::Point2 point : points)
    {
        try
        {
            sectors.ReadBlob(point, buffer);
        }
        catch (const Engine::Exception&)
        {
        }
    }
    try
    {
        sectors.Dump();
    }
    catch (const Engine::Exception&)
    {
    }
    std::vector<std::uint8_t> blob(size % 2500);
    for (std::size_t i = 0; i < blob.size(); ++i)
        blob[i] = static_cast<std::uint8_t>(i * 13 + size);
    Engine::Point2 targets[] = {points.empty() ? Engine::Point2(1, 1) : points.front(), Engine::Point2(-77, 78)};
    for (Engine::Point2 chunk : targets)
    {
        try
        {
            sectors.WriteBlob(chunk, blob.data(), static_cast<int>(blob.size()));
        }
        catch (const Engine::Exception&)
        {
            continue;
        }
        // A damaged free chain may hand out sectors that other chains still use; the blob just
        // written must still be intact, since nothing was written after it.
        int length = sectors.ReadBlob(chunk, buffer);
        if (length != static_cast<int>(blob.size()) || !std::equal(blob.begin(), blob.end(), buffer.begin()))
            abort();
    }
    return 0;
}
