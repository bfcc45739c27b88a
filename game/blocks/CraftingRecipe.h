#pragma once

#include <array>
#include <string>

namespace Game
{
    // One way of crafting: the 3 x 3 pattern of ingredients (cell (x, y) at x + 3y, an empty text is
    // an empty cell, others are "craftingId" or "craftingId:data"), what it makes, what it leaves in
    // the grid and the heat and player level it needs. A recipe with a result value of 0 makes
    // nothing and only carries a message for the player.
    class CraftingRecipe
    {
    public:
        std::array<std::string, 9> Ingredients;
        std::string Description;
        // Shown to the player when this recipe is matched; empty: none.
        std::string Message;
        int ResultValue = 0;
        int ResultCount = 0;
        // An item left in the grid after crafting; 0: none.
        int RemainsValue = 0;
        int RemainsCount = 0;
        float RequiredHeatLevel = 0.0f;
        float RequiredPlayerLevel = 1.0f;
    };
} // namespace Game
