// Feeds arbitrary bytes to the region store as the file of region (0, 0): reading every chunk must
// end in a blob or one of the engine's exceptions, and a blob written into the damaged region must
// read back as written whenever the write succeeds.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/terrain/RegionChunkStore.h"
#include "tests/fuzz/StorageFuzzSupport.h"

using Game::RegionChunkStore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto world = StorageFuzz::FreshWorld();
    StorageFuzz::WriteFile(world / "Regions" / "Region_0_0.dat", std::vector<std::uint8_t>(data, data + size));
    static std::vector<std::uint8_t> buffer(RegionChunkStore::MaxBlobLength);
    RegionChunkStore store;
    store.Open("data:World", "");
    for (int index = 0; index < RegionChunkStore::EntryCount; ++index)
    {
        try
        {
            store.ReadBlob(Engine::Point2(index & 15, index >> 4), buffer);
        }
        catch (const Engine::Exception&)
        {
        }
    }
    std::vector<std::uint8_t> blob(size % 3000);
    for (std::size_t i = 0; i < blob.size(); ++i)
        blob[i] = static_cast<std::uint8_t>(i * 7 + size);
    for (Engine::Point2 chunk : {Engine::Point2(0, 0), Engine::Point2(static_cast<int>(size % 16), 3)})
    {
        try
        {
            store.WriteBlob(chunk, blob.data(), static_cast<int>(blob.size()));
        }
        catch (const Engine::Exception&)
        {
            continue;
        }
        int length = store.ReadBlob(chunk, buffer);
        if (length != static_cast<int>(blob.size()) || !std::equal(blob.begin(), blob.end(), buffer.begin()))
            abort();
    }
    return 0;
}
