#include "game/subsystems/WorldInfoSubsystem.h"

#include "game/worlds/WorldSettings.h"

namespace Game
{
    WorldInfoSubsystem::WorldInfoSubsystem() : WorldSettings(std::make_shared<Game::WorldSettings>()) {}

    WorldInfoSubsystem::~WorldInfoSubsystem() = default;
} // namespace Game
