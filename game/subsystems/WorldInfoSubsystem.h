#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "entity/Subsystem.h"

namespace Game
{
    class WorldSettings;

    // The open world's settings and seed, for the parts of the world that read them (the terrain
    // generators among them). Starts with the settings of a new world and seed 0.
    class WorldInfoSubsystem : public Entities::Subsystem
    {
    public:
        WorldInfoSubsystem();
        ~WorldInfoSubsystem() override;

        // Reads the settings (when the values hold a world's settings), the directory and the seed.
        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;

        // Never null.
        std::shared_ptr<Game::WorldSettings> WorldSettings;
        // The world seed, made from the settings' seed text when the world was created.
        int32_t StoredInt = 0;
        // The folder of the world's files (a storage path); the chunk store keeps its regions there.
        std::string DirectoryName;
    };
} // namespace Game
