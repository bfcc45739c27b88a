#pragma once

#include "game/components/inventories/SlotInventory.h"

#include <array>
#include <memory>
#include <string>

namespace Game
{
    class CraftingRecipe;

    // A crafting grid: N x N ingredient slots (N 1..3, from the template's slot count), maybe a few
    // plain slots, then the remains slot and the result slot. Every change made through the slot
    // operations looks the grid up in the recipe book and fills the result slot with as many results
    // as whole crafts the grid allows; taking results out performs the crafts. The same component
    // serves the player's own grid and crafting blocks. Only the slots are saved; the result is
    // recomputed on load.
    class CraftingGridInventory : public SlotInventory
    {
    public:
        int ResultSlotIndex() const { return SlotsCount() - 1; }
        int RemainsSlotIndex() const { return SlotsCount() - 2; }
        int GridSize() const { return gridSize; }
        const std::shared_ptr<CraftingRecipe>& MatchedRecipe() const { return matchedRecipe; }
        // The ingredient texts of the last search, in cell order column + 3 x row; empty = no item.
        const std::array<std::string, 9>& Ingredients() const { return ingredients; }

        // Nothing goes into the remains and result slots through the interface.
        int GetSlotCapacity(int slotIndex, int value) const override;
        void AddSlotItems(int slotIndex, int value, int count) override;
        // From the result slot: whole crafts only, as many as the remains slot has room for.
        int RemoveSlotItems(int slotIndex, int count) override;

        // An invalid-operation error when the slot count makes no grid of 1 to 3 cells a side.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        // The recipe search after a change; shows the recipe's message to the working player.
        void UpdateCraftingResult();

        // "craftingId:data" of an item.
        static std::string IngredientText(int value);

    private:
        std::array<std::string, 9> ingredients;
        std::shared_ptr<CraftingRecipe> matchedRecipe;
        int gridSize = 0;
    };
} // namespace Game
