#pragma once

#include <string_view>

namespace Game
{
    // What kind of food a block is, for the creatures that eat items lying in the world
    // (`BlockType::FoodType` holds the value).
    enum class FoodType : int
    {
        None = 0,
        Grass = 1,
        Grain = 2,
        Fruit = 3,
        Meat = 4,
        Fish = 5,
    };
    constexpr int LargestFoodType = static_cast<int>(FoodType::Fish);

    // The food type of the name ("None", "Grass", "Grain", "Fruit", "Meat", "Fish"; case matters);
    // an unknown name throws a format error.
    FoodType ParseFoodType(std::string_view name);

    // Gives the plants and crops of the block table their food types, where the table left them 0.
    void AssignFoodTypes();
} // namespace Game
