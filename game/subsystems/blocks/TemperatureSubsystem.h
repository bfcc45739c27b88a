#pragma once

#include "entity/Subsystem.h"

namespace Game
{
    class TerrainSubsystem;

    // The temperature of a cell as the world's blocks and circuits see it: for now the seasonal
    // temperature of the cell's column (0..15 and beyond with the season's offset); heat and cold
    // sources around the cell do not count yet.
    class TemperatureSubsystem : public Entities::Subsystem
    {
    public:
        // Finds the terrain (required).
        void Load(Entities::ValueTree& values) override;
        int GetTemperature(int x, int y, int z) const;

    private:
        TerrainSubsystem* terrain = nullptr;
    };
}
