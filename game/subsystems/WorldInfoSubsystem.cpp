/*
 * Moves the world's settings, seed and play time between a value tree and memory, and advances the
 * clock on each update. Loading replaces the settings object, so a pointer taken earlier still
 * refers to the old one.
 */
#include "game/subsystems/WorldInfoSubsystem.h"

#include "entity/ValueTree.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    WorldInfoSubsystem::WorldInfoSubsystem() : WorldSettings(std::make_shared<Game::WorldSettings>()) {}

    WorldInfoSubsystem::~WorldInfoSubsystem() = default;

    void WorldInfoSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        WorldSettings = std::make_shared<Game::WorldSettings>();
        // A world's values always hold its settings; a bare test world keeps the defaults of a new one.
        if (values.ContainsKey(Game::WorldSettings::Keys::Name))
            WorldSettings->Load(values);
        DirectoryName = values.GetValue<std::string>(DirectoryKey, "");
        StoredInt = values.GetValue<int32_t>(SeedKey, 0);
        totalGameTime = values.GetValue<double>("TotalGameTime", 0.0);
    }

    void WorldInfoSubsystem::Save(Entities::ValueTree& values)
    {
        Entities::Subsystem::Save(values);
        WorldSettings->Save(values, false);
        values.SetValue(SeedKey, StoredInt);
        values.SetValue("TotalGameTime", totalGameTime);
    }

    void WorldInfoSubsystem::Update(float dt)
    {
        totalGameTime += dt;
        // Measured from the stored total rather than from dt, so a jump made through the setter
        // counts too: moving 100 to 150 before a 0.05 step reports 50.05. The first update has
        // nothing to compare with.
        timeSinceLastUpdate = lastUpdateTime ? static_cast<float>(totalGameTime - *lastUpdateTime) : 0.0f;
        lastUpdateTime = totalGameTime;
    }
} // namespace Game
