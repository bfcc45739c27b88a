// Feeds arbitrary text to the entity storage's reader of the entities stored in an area, as a saved
// world holds them. Bad input must end in one of the engine's exceptions, never a crash, a hang or an
// unbounded allocation. A list that reads is written again, and that text reads back to itself.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Exceptions.h"
#include "game/subsystems/world/EntityStorageSubsystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<Game::StoredEntity> list;
    try
    {
        list = Game::EntityStorageSubsystem::ParseStoredEntities(
            std::string_view(reinterpret_cast<const char*>(data), size));
    }
    catch (const Engine::Exception&)
    {
        return 0;
    }
    std::string text = Game::EntityStorageSubsystem::FormatStoredEntities(list);
    std::string again =
        Game::EntityStorageSubsystem::FormatStoredEntities(Game::EntityStorageSubsystem::ParseStoredEntities(text));
    if (again != text)
        std::abort();
    return 0;
}
