#include "game/subsystems/WorldInfoSubsystem.h"

#include <mutex>

#include "entity/EntityTypes.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    WorldInfoSubsystem::WorldInfoSubsystem() : WorldSettings(std::make_shared<Game::WorldSettings>()) {}

    WorldInfoSubsystem::~WorldInfoSubsystem() = default;

    void WorldInfoSubsystem::RegisterType()
    {
        static std::once_flag once;
        std::call_once(once, []
                       { Entities::EntityTypes::RegisterSubsystem<WorldInfoSubsystem>("Game::WorldInfoSubsystem"); });
    }
} // namespace Game
