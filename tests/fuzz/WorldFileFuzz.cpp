// Feeds arbitrary bytes as a world's world file to what reads it: the world list's description of
// the world, the repair check, and the game session, which opens the world (the game's world
// template without the parts that need a GL context), saves it again and closes it. Bad input
// must end in one of the engine's exceptions or a logged error, never a crash, a hang or an
// unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "entity/TemplateDatabaseXml.h"
#include "entity/XmlHelpers.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/GameSession.h"
#include "game/shell/GameTypes.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldStore.h"
#include "tests/fuzz/StorageFuzzSupport.h"
#include "tests/game/support/LightDatabase.h"

namespace
{
    const std::string Directory = "data:Worlds/Fuzz";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool prepared = []
    {
        StorageFuzz::DataRoot();
        Game::RegisterGameTypes();
        auto document = Entities::XmlHelpers::LoadXmlFromString(
            GameTests::LightDatabaseXml(
                {}, R"(<EntityTemplate Name="Thing" Guid="00000000-0000-0000-0000-000000000020"/>)"),
            false);
        Game::ContentTableManager::Initialize(Entities::TemplateDatabaseXml::Load(document.Root()));
        return true;
    }();
    (void)prepared;

    auto folder = StorageFuzz::DataRoot() / "cellworld" / "Worlds" / "Fuzz";
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    StorageFuzz::WriteFile(folder / Game::WorldFile::FileName, std::vector<std::uint8_t>(data, data + size));

    // The world list reads what it can and logs the rest.
    std::unique_ptr<Game::WorldInfo> info = Game::WorldStore::GetWorldInfo(Directory);
    if (!info)
        abort();
    try
    {
        Game::WorldStore::RepairWorldFile(Directory);
    }
    catch (const Engine::Exception&)
    {
    }
    try
    {
        Game::GameSession::LoadWorld(*info, nullptr);
        Game::GameSession::UpdateWorld();
        Game::GameSession::SaveWorld(true, false);
    }
    catch (const Engine::Exception&)
    {
    }
    Game::GameSession::CloseWorld();
    return 0;
}
