#pragma once

#include "entity/Subsystem.h"

namespace Game
{
    class TerrainSubsystem;

    // The temperature of a cell as the world's blocks and circuits see it: the seasonal temperature
    // of the cell's column. What a body feels of its surroundings comes from the thermometers
    // (ThermometerBehaviourSubsystem::CalculateTemperature).
    class TemperatureSubsystem : public Entities::Subsystem
    {
    public:
        // Finds the terrain (required).
        void Load(Entities::ValueTree& values) override;
        int GetTemperature(int x, int y, int z) const;

    private:
        TerrainSubsystem* terrain = nullptr;
    };
} // namespace Game
