// Feeds arbitrary bytes as a stored world of an older format to the world upgrade: the first
// byte picks the format, the next two the length of the world file, and the rest is the world's
// raw chunk data of that format (the one chunk file of the oldest format's chunk folder, or the
// chunks file of the later ones). A world from an imported archive is hostile: bad input must end
// in one of the engine's exceptions, never a crash, a hang, an unbounded allocation or a file
// outside the world's folder; a refused upgrade step leaves the world at its format.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/shell/GameTypes.h"
#include "game/terrain/ChunkFile.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldFormatVersions.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/fuzz/StorageFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool prepared = []
    {
        StorageFuzz::DataRoot();
        Game::RegisterGameTypes();
        return true;
    }();
    (void)prepared;
    if (size < 3)
        return 0;
    int format = data[0] % Game::WorldFormatVersions::Current;
    std::size_t worldLength = std::min<std::size_t>(size - 3, data[1] | data[2] << 8);
    const uint8_t* world = data + 3;
    const uint8_t* chunks = world + worldLength;
    std::size_t chunksLength = size - 3 - worldLength;

    auto worlds = StorageFuzz::DataRoot() / "cellworld" / "Worlds";
    auto folder = worlds / "Fuzz";
    std::error_code error;
    std::filesystem::remove_all(StorageFuzz::DataRoot() / "cellworld", error);
    StorageFuzz::WriteFile(folder / Game::WorldFile::FileName, std::vector<std::uint8_t>(world, world + worldLength));
    std::vector<std::uint8_t> chunkBytes(chunks, chunks + chunksLength);
    if (format == 0)
        StorageFuzz::WriteFile(folder / "Chunks" / "Chunk_1_-2.dat", chunkBytes);
    else if (format <= 25)
        StorageFuzz::WriteFile(folder / std::string(Game::ChunkFileV2::FileName), chunkBytes);
    else if (format <= 29)
        StorageFuzz::WriteFile(folder / std::string(Game::ChunkFileV1::FileName), chunkBytes);
    else
        StorageFuzz::WriteFile(folder / std::string(Game::ChunkFileV3::FileName), chunkBytes);
    try
    {
        Game::WorldVersionManager::UpgradeWorld("data:Worlds/Fuzz");
    }
    catch (const Engine::Exception&)
    {
    }
    // Nothing was written outside the world's folder.
    for (const auto& entry : std::filesystem::directory_iterator(StorageFuzz::DataRoot() / "cellworld"))
        if (entry.path().filename() != "Worlds")
            abort();
    for (const auto& entry : std::filesystem::directory_iterator(worlds))
        if (entry.path().filename() != "Fuzz")
            abort();
    return 0;
}
