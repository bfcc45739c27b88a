// Feeds arbitrary bytes as a world archive to the world import. An archive is hostile: entries
// whose names would leave the new world's folder are refused, and a failed import leaves no folder
// behind. Bad input must end in one of the engine's exceptions, never a crash, a hang, an unbounded
// allocation or a file outside the worlds folder.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "game/worlds/WorldStore.h"
#include "tests/fuzz/StorageFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto cellworld = StorageFuzz::DataRoot() / "cellworld";
    std::error_code error;
    std::filesystem::remove_all(cellworld, error);
    std::filesystem::create_directories(cellworld / "Worlds");
    std::stringstream archive(std::string(reinterpret_cast<const char*>(data), size));
    try
    {
        std::string directory = Game::WorldStore::ImportWorld(archive);
        if (directory.rfind(Game::WorldStore::WorldsFolder, 0) != 0)
            abort();
    }
    catch (const Engine::Exception&)
    {
        // A refused import leaves nothing in the worlds folder.
        if (!std::filesystem::is_empty(cellworld / "Worlds"))
            abort();
    }
    // Nothing was written beside the worlds folder.
    for (const auto& entry : std::filesystem::directory_iterator(cellworld))
        if (entry.path().filename() != "Worlds")
            abort();
    return 0;
}
