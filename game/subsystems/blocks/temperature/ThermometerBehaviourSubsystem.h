#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/math/Point3.h"
#include "game/blocks/Contents.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class CellLevels;
    class GameClockSubsystem;
    class SkySubsystem;
    class WeatherSubsystem;

    // The temperature a point of the world feels, from the cells around it: heat-giving blocks in
    // sight, the walls and fluids of the space the point is enclosed in, and the open sky with its
    // weather and time of day. The thermometer (content 120) keeps its reading here, refreshed one
    // thermometer at a time, and hands each reading to the terrain mesher's cell levels, from which
    // the gauge's column is drawn; the player's vital statistics ask for the temperature around the
    // player.
    class ThermometerBehaviourSubsystem : public BlockBehaviourSubsystem, public Updatable
    {
    public:
        static constexpr int ThermometerContent = Contents::LevelGauge;

        struct Result
        {
            float Temperature = 0.0f;
            float Flux = 0.0f;
            float EnvironmentTemperature = 0.0f;
        };

        ThermometerBehaviourSubsystem();
        ~ThermometerBehaviourSubsystem() override;

        std::span<const int> HandledBlocks() const override { return handled; }
        // Finds the game clock, the weather and the sky (required).
        void Load(Entities::ValueTree& values) override;
        // The mesher's cell levels go back to having no keeper.
        void Dispose() override;

        int UpdateOrder() const override { return 0; }
        // Refreshes the thermometers one at a time: each every 4 s alone, down to one every 0.5 s.
        void Update(float dt) override;

        // The reading of a thermometer cell; 0 when there is none or before its first refresh.
        int GetReading(int x, int y, int z) const;
        // The environment's temperature at the cell, and the point's own temperature of that weight
        // mixed in; the flux tells how fast the point follows it.
        Result CalculateTemperature(int x, int y, int z, float ownTemperature, float ownWeight);
        void UpdateReading(int x, int y, int z, bool refreshChunk);

        void OnBlockAdded(int value, int oldValue, int x, int y, int z) override;
        void OnBlockModified(int value, int oldValue, int x, int y, int z) override;
        void OnBlockRemoved(int value, int newValue, int x, int y, int z) override;
        void OnBlockGenerated(int value, int x, int y, int z, bool isLoaded) override;
        void OnChunkDiscarding(TerrainChunk& chunk) override;

    private:
        struct PointHash
        {
            std::size_t operator()(const Engine::Point3& p) const
            {
                // In unsigned arithmetic, where the products wrap instead of overflowing.
                return static_cast<std::size_t>(static_cast<std::uint32_t>(p.X) * 73856093u ^
                                                static_cast<std::uint32_t>(p.Y) * 19349663u ^
                                                static_cast<std::uint32_t>(p.Z) * 83492791u);
            }
        };

        void OnCellChanged(int value, int x, int y, int z);
        // The terrain mesher's cell levels, taken charge of; null before the terrain has a mesher.
        CellLevels* ShownLevels();

        static constexpr std::array<int, 2> handled{ThermometerContent, Contents::HumidityGauge};
        GameClockSubsystem* gameClock = nullptr;
        WeatherSubsystem* weather = nullptr;
        SkySubsystem* sky = nullptr;
        std::unordered_map<Engine::Point3, int, PointHash> readings;
        std::vector<Engine::Point3> readingQueue;
        std::vector<int> fillQueue;
        std::vector<uint32_t> fillVisited;
        std::size_t readingIndex = 0;
    };
} // namespace Game
