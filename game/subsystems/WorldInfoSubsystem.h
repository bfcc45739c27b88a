#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class WorldSettings;

    // The open world's settings, seed and total game time, for the parts of the world that read them
    // (the terrain generators and the day cycle among them). Starts with the settings of a new world,
    // seed 0 and no time played.
    class WorldInfoSubsystem : public Entities::Subsystem, public Updatable
    {
    public:
        // The keys of the world's folder and seed beside the settings.
        static constexpr const char* DirectoryKey = "DirectoryName";
        static constexpr const char* SeedKey = "WorldSeed";

        WorldInfoSubsystem();
        ~WorldInfoSubsystem() override;

        // Reads the settings (when the values hold a world's settings), the directory, the seed and the
        // total game time.
        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;

        int UpdateOrder() const override { return 0; }
        // Adds the step to the total game time.
        void Update(float dt) override;

        // Seconds of game time played in this world, saved with it.
        double TotalGameTime() const { return totalGameTime; }
        void TotalGameTime(double value) { totalGameTime = value; }
        // The total game time that passed since the previous update; 0 at the first update after
        // loading.
        float TimeSinceLastUpdate() const { return timeSinceLastUpdate; }

        // Never null.
        std::shared_ptr<Game::WorldSettings> WorldSettings;
        // The world seed, made from the settings' seed text when the world was created.
        int32_t StoredInt = 0;
        // The folder of the world's files (a storage path); the chunk store keeps its regions there.
        std::string DirectoryName;

    private:
        double totalGameTime = 0.0;
        std::optional<double> lastUpdateTime;
        float timeSinceLastUpdate = 0.0f;
    };
} // namespace Game
