#pragma once

#include "entity/Subsystem.h"

namespace Game
{
    class TerrainSubsystem;

    // The temperature of a cell as the world's blocks, circuits and creatures see it: the seasonal
    // temperature of the cell's column, and what a body standing in the cell feels of its
    // surroundings: the open air of the columns around it, and the heat of hot blocks nearby.
    class TemperatureSubsystem : public Entities::Subsystem
    {
    public:
        // How far (in cells, along each axis) hot blocks warm a body.
        static constexpr int HeatRadius = 2;
        // The weight of the open air around a body out in the open, and under a roof.
        static constexpr float OpenAirWeight = 2.0f;
        static constexpr float ShelteredAirWeight = 0.3f;

        // Finds the terrain (required).
        void Load(Entities::ValueTree& values) override;
        int GetTemperature(int x, int y, int z) const;

        // What a body in the cell feels, with the body's own temperature (base) kept in by its
        // insulation: the surroundings give a summed weight W and a weighted sum M of temperatures;
        // temperature = (M + insulation x base) / (W + insulation) (the base when that is not above
        // 0), rate = 0.01 + 0.004 x max(W, 0) (the share of the difference closed per second), and
        // surroundings = M / W (the base when W is not above 0).
        void QueryEnvironmentTemperature(int x, int y, int z, float baseTemperature, float insulation,
                                         float& temperature, float& rate, float& surroundings) const;

    private:
        TerrainSubsystem* terrain = nullptr;
    };
} // namespace Game
