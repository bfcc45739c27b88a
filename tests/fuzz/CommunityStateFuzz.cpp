// Feeds arbitrary bytes as the community state file to the community client, then saves and loads the
// state again. Bad input must end in a clear error, never a crash, a hang or an unbounded allocation;
// whatever loads must save and load again to the same memories.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "game/online/CommunityContentClient.h"
#include "tests/fuzz/StorageFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto cellworld = StorageFuzz::DataRoot() / "cellworld";
    StorageFuzz::WriteFile(cellworld / "CommunityState.xml", std::vector<std::uint8_t>(data, data + size));
    Game::CommunityContentClient::ResetState();
    try
    {
        Game::CommunityContentClient::LoadState();
    }
    catch (const Engine::Exception&)
    {
        return 0;
    }
    Game::CommunityContentClient::SaveState();
    std::vector<std::uint8_t> saved = Engine::FileStorage::ReadAllBytes(Game::CommunityContentClient::StatePath);
    Game::CommunityContentClient::ResetState();
    Game::CommunityContentClient::LoadState();
    Game::CommunityContentClient::SaveState();
    if (Engine::FileStorage::ReadAllBytes(Game::CommunityContentClient::StatePath) != saved)
        std::abort();
    return 0;
}
