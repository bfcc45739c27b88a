#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/math/Vector2.h"

namespace Entities
{
    class ValueTree;
}

namespace Game
{
    // How the terrain of a world is made: the noise terrain as an open continent or as an island, or
    // their flat twins. Stored worlds may hold other values; the generators treat those as Continent.
    enum class TerrainGenerationMode : int32_t
    {
        Continent = 0,
        Island = 1,
        FlatContinent = 2,
        FlatIsland = 3,
    };

    // What the user chose when creating a world and may later adjust. A new record holds the
    // defaults of a new world. The adjustable fields can change while a world exists; the creation
    // fields (seed, terrain mode, island size and the other terrain options) are fixed when the world
    // is created, and the terrain generators read them once.
    class WorldSettings
    {
    public:
        std::string Name;
        // The world-format version text current when the world was created (empty for the oldest
        // worlds); it selects the terrain generator that extends the world.
        std::string CreationFormatVersion;
        // The seed text the user typed; the world keeps the number made from it separately.
        std::string Seed;
        // Empty: the built-in block texture.
        std::string BlocksTextureName;
        int32_t GameMode = 2;
        int32_t ModeSetting1 = 0;
        int32_t TimeOfDayMode = 0;
        bool AdjustableFlag = true;
        float AdjustableValue = 24.0f;
        // A phase in days; 0.125 is the sky's reference phase.
        float TimeOfDayOffset = 0.125f;
        // The kind of start position a new player asks for.
        int32_t CreationModeSetting = 0;
        std::array<bool, 5> AdjustableFlags{true, true, true, true, true};
        Game::TerrainGenerationMode TerrainGenerationMode = Game::TerrainGenerationMode::Continent;
        // The island's size in x and z (island modes only).
        Engine::Vector2 IslandSize = Engine::Vector2(400.0f, 400.0f);
        // Multiplies the horizontal scale of the noise terrain.
        float CreationValue = 1.0f;
        // The flat terrain's ground level, shape factor, ground block and water block.
        int32_t TerrainLevel = 64;
        float FlatShapeFactor = 0.5f;
        int32_t TerrainBlockIndex = 8;
        int32_t TerrainOceanBlockIndex = 18;
        // The season, 0..1 over a year; the terrain shifts column climates by it. Not yet stored with
        // the world.
        float TimeOfYear = 0.0f;
        // Shifts of the climate, in climate levels (0..15), and of the sea level, in cells.
        float TemperatureOffset = 0.0f;
        float HumidityOffset = 0.0f;
        int32_t SeaLevelOffset = 0;

        // Fills every field from the tree; a missing key gets its load default, except Name, which
        // is required. The palette is not read yet.
        void Load(const Entities::ValueTree& tree);
        // Writes the adjustable fields, and the creation fields too unless adjustableOnly is set.
        void Save(Entities::ValueTree& tree, bool adjustableOnly) const;
    };
} // namespace Game
