#include "game/worlds/WorldSettings.h"

#include "entity/ValueTree.h"

namespace Game
{
    namespace
    {
        // The keys of the five adjustable flags.
        constexpr const char* flagKeys[5] = {"AdjustableFlag1", "AdjustableFlag2", "AdjustableFlag3", "AdjustableFlag4",
                                             "AdjustableFlag5"};
    }

    void WorldSettings::Load(const Entities::ValueTree& tree)
    {
        Name = tree.GetValue<std::string>("Name");
        CreationFormatVersion = tree.GetValue<std::string>("CreationFormatVersion", "");
        Seed = tree.GetValue<std::string>("Seed", "");
        BlocksTextureName = tree.GetValue<std::string>("BlocksTextureName", "");
        GameMode = tree.GetValue<int32_t>("GameMode", 3);
        ModeSetting1 = tree.GetValue<int32_t>("ModeSetting1", 0);
        TimeOfDayMode = tree.GetValue<int32_t>("TimeOfDayMode", 0);
        AdjustableFlag = tree.GetValue<bool>("AdjustableFlag", true);
        AdjustableValue = tree.GetValue<float>("AdjustableValue", 24.0f);
        TimeOfDayOffset = tree.GetValue<float>("TimeOfDayOffset", 0.125f);
        CreationModeSetting = tree.GetValue<int32_t>("CreationModeSetting", 0);
        for (int i = 0; i < 5; ++i)
            AdjustableFlags[static_cast<std::size_t>(i)] = tree.GetValue<bool>(flagKeys[i], true);
        TerrainGenerationMode =
            static_cast<Game::TerrainGenerationMode>(tree.GetValue<int32_t>("TerrainGenerationMode", 0));
        IslandSize = tree.GetValue<Engine::Vector2>("IslandSize", Engine::Vector2(200.0f, 200.0f));
        CreationValue = tree.GetValue<float>("CreationValue", 1.0f);
        TerrainLevel = tree.GetValue<int32_t>("TerrainLevel", 64);
        FlatShapeFactor = tree.GetValue<float>("FlatShapeFactor", 0.0f);
        TerrainBlockIndex = tree.GetValue<int32_t>("TerrainBlockIndex", 8);
        TerrainOceanBlockIndex = tree.GetValue<int32_t>("TerrainOceanBlockIndex", 18);
        TemperatureOffset = tree.GetValue<float>("TemperatureOffset", 0.0f);
        HumidityOffset = tree.GetValue<float>("HumidityOffset", 0.0f);
        SeaLevelOffset = tree.GetValue<int32_t>("SeaLevelOffset", 0);
    }

    void WorldSettings::Save(Entities::ValueTree& tree, bool adjustableOnly) const
    {
        tree.SetValue("Name", Name);
        tree.SetValue("CreationFormatVersion", CreationFormatVersion);
        tree.SetValue("GameMode", GameMode);
        tree.SetValue("ModeSetting1", ModeSetting1);
        tree.SetValue("TimeOfDayMode", TimeOfDayMode);
        tree.SetValue("AdjustableFlag", AdjustableFlag);
        tree.SetValue("AdjustableValue", AdjustableValue);
        tree.SetValue("TimeOfDayOffset", TimeOfDayOffset);
        for (int i = 0; i < 5; ++i)
            tree.SetValue(flagKeys[i], AdjustableFlags[static_cast<std::size_t>(i)]);
        if (!adjustableOnly)
        {
            tree.SetValue("Seed", Seed);
            tree.SetValue("TerrainGenerationMode", static_cast<int32_t>(TerrainGenerationMode));
            tree.SetValue("IslandSize", IslandSize);
            tree.SetValue("TerrainLevel", TerrainLevel);
            tree.SetValue("FlatShapeFactor", FlatShapeFactor);
            tree.SetValue("TerrainBlockIndex", TerrainBlockIndex);
            tree.SetValue("TerrainOceanBlockIndex", TerrainOceanBlockIndex);
            tree.SetValue("TemperatureOffset", TemperatureOffset);
            tree.SetValue("HumidityOffset", HumidityOffset);
            tree.SetValue("SeaLevelOffset", SeaLevelOffset);
            tree.SetValue("CreationValue", CreationValue);
            tree.SetValue("CreationModeSetting", CreationModeSetting);
        }
        tree.SetValue("BlocksTextureName", BlocksTextureName);
    }
}
