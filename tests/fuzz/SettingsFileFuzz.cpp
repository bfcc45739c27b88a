// Feeds arbitrary bytes as the settings file to the settings store, then saves and loads the
// settings again. Bad input must end in a format error or skipped, logged entries, never a crash, a
// hang or an unbounded allocation; whatever loads must save and load again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/shell/SettingsManager.h"
#include "tests/fuzz/StorageFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto cellworld = StorageFuzz::DataRoot() / "cellworld";
    StorageFuzz::WriteFile(cellworld / "Settings.xml", std::vector<std::uint8_t>(data, data + size));
    Game::SettingsManager::ResetToDefaults();
    try
    {
        Game::SettingsManager::Load();
    }
    catch (const Engine::Exception&)
    {
        return 0;
    }
    // Whatever was accepted writes out and reads back.
    Game::SettingsManager::Save();
    Game::SettingsManager::Load();
    return 0;
}
