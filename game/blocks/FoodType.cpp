/*
 * Translates food type names into values and gives a fixed set of blocks their food type.
 */
#include "game/blocks/FoodType.h"

#include <string>
#include <utility>

#include "engine/core/Exceptions.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"

namespace Game
{
    namespace
    {
        constexpr std::pair<std::string_view, FoodType> Names[]{
            {"None", FoodType::None}, {"Grass", FoodType::Grass}, {"Grain", FoodType::Grain},
            {"Fruit", FoodType::Fruit}, {"Meat", FoodType::Meat}, {"Fish", FoodType::Fish}};

        // Tall grass, gourds, seeds, grain and the wheat crop.
        constexpr std::pair<int, FoodType> Foods[]{
            {19, FoodType::Grass}, {131, FoodType::Fruit}, {173, FoodType::Grain}, {204, FoodType::Grain}};
    } // namespace

    // The comparison is exact and case-sensitive, so "grass" throws although "Grass" is known.
    // "None" is a valid name.
    FoodType ParseFoodType(std::string_view name)
    {
        for (const auto& [text, type] : Names)
            if (text == name)
                return type;
        throw Engine::FormatException("Unknown food type \"" + std::string(name) + "\".");
    }

    void AssignFoodTypes()
    {
        // Only a block whose food type is still 0 is filled in, so one set earlier is kept and a
        // second call changes nothing. Contents without a block are skipped.
        for (const auto& [content, type] : Foods)
            if (BlockType* block = BlockRegistry::Block(content); block != nullptr && block->FoodType == 0)
                block->FoodType = static_cast<int>(type);
    }
} // namespace Game
