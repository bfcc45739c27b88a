// Feeds arbitrary bytes to the region store as the journal of a world whose regions hold a few
// blobs: the first byte tells whether the world file belongs to the save the journal names (odd) or
// to the one before it, the rest is the journal. Applying or dropping the journal, reading every
// chunk and writing one must end in blobs or in one of the engine's exceptions, and a blob written
// afterwards must read back as written.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/terrain/ChunkStoreFile.h"
#include "game/terrain/RegionChunkStore.h"
#include "tests/fuzz/StorageFuzzSupport.h"

using Game::RegionChunkStore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    auto world = StorageFuzz::FreshWorld();
    static std::vector<std::uint8_t> buffer(RegionChunkStore::MaxBlobLength);
    {
        // Save 1: four chunks in two regions, committed.
        RegionChunkStore store;
        store.Open("data:World", "");
        store.BeginSaves(0);
        std::vector<std::uint8_t> blob(500);
        for (int i = 0; i < 4; ++i)
        {
            for (std::size_t k = 0; k < blob.size(); ++k)
                blob[k] = static_cast<std::uint8_t>(k * 3 + static_cast<std::size_t>(i));
            store.WriteBlob(Engine::Point2(i * 9, 1), blob.data(), static_cast<int>(blob.size()));
        }
        store.SealSave(1);
        store.WriteJournal(store.PrepareSave(1));
        store.CloseJournal(store.ApplySave(1));
        store.EndSave(1);
    }
    bool committed = (data[0] & 1) != 0;
    ++data;
    --size;
    StorageFuzz::WriteFile(world / "Regions" / "Journal.dat", std::vector<std::uint8_t>(data, data + size));
    std::int64_t save = std::int64_t(size >= 8 ? Game::ChunkStoreFile::GetInt32(data + 4) : 1) - (committed ? 0 : 1);
    RegionChunkStore store;
    store.Open("data:World", "");
    try
    {
        store.BeginSaves(save);
    }
    catch (const Engine::Exception&)
    {
        return 0;
    }
    for (int i = 0; i < 32; ++i)
    {
        try
        {
            store.ReadBlob(Engine::Point2(i, 1), buffer);
        }
        catch (const Engine::Exception&)
        {
        }
    }
    std::vector<std::uint8_t> blob(size % 3000);
    for (std::size_t i = 0; i < blob.size(); ++i)
        blob[i] = static_cast<std::uint8_t>(i * 7 + size);
    try
    {
        store.WriteBlob(Engine::Point2(2, 1), blob.data(), static_cast<int>(blob.size()));
    }
    catch (const Engine::Exception&)
    {
        return 0;
    }
    int length = store.ReadBlob(Engine::Point2(2, 1), buffer);
    if (length != static_cast<int>(blob.size()) || !std::equal(blob.begin(), blob.end(), buffer.begin()))
        abort();
    return 0;
}
