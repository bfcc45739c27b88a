/*
 * Keeps the result slot of a crafting grid in step with its ingredients and turns taking the
 * result into crafting. Additions, removals and loading all end in the same recipe search, which
 * rewrites the ingredient texts, the matched recipe and the result slot together. Taking from the
 * result slot relies on that last search: it limits the request to whole crafts, uses up
 * ingredients, adds the remains and then searches again. The ingredient texts are always laid out
 * three to a row, while the slots are laid out by the actual grid size, so indices are converted
 * between the two.
 */
#include "game/components/inventories/CraftingGridInventory.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/Exceptions.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    // The unsigned cast keeps the shift from dragging a sign bit along, so the data part is never
    // negative. Data 3 is stored as 3 x 16384 and gives the text "id:3".
    std::string CraftingGridInventory::IngredientText(int value)
    {
        return BlockRegistry::Block(CellValue::Content(value))->CraftingId + ":" +
               std::to_string(static_cast<std::uint32_t>(value) >> 14);
    }

    int CraftingGridInventory::GetSlotCapacity(int slotIndex, int value) const
    {
        // With 11 slots, 0 to 8 follow the ordinary rule, while 9 (remains) and 10 (result) accept
        // nothing.
        if (slotIndex < SlotsCount() - 2)
            return SlotInventory::GetSlotCapacity(slotIndex, value);
        return 0;
    }

    void CraftingGridInventory::AddSlotItems(int slotIndex, int value, int count)
    {
        SlotInventory::AddSlotItems(slotIndex, value, count);
        UpdateCraftingResult();
    }

    int CraftingGridInventory::RemoveSlotItems(int slotIndex, int count)
    {
        int removed = 0;
        if (slotIndex == ResultSlotIndex())
        {
            if (matchedRecipe)
            {
                // Copied: the search at the end replaces the matched recipe.
                std::shared_ptr<CraftingRecipe> recipe = matchedRecipe;
                bool hasRemains = recipe->RemainsValue != 0 && recipe->RemainsCount > 0;
                if (hasRemains)
                {
                    int remainsSlot = RemainsSlotIndex();
                    int stored = GetSlotCount(remainsSlot);
                    // Remains can only go into an empty slot or onto the same item; any other item
                    // there blocks the craft.
                    if (stored == 0 || GetSlotValue(remainsSlot) == recipe->RemainsValue)
                    {
                        // Room is counted in crafts, then turned into results. With a stack limit
                        // of 40, 38 stored, 1 remain and 4 results a craft, 2 crafts fit and at
                        // most 8 results can be taken.
                        int free = BlockRegistry::Block(CellValue::Content(recipe->RemainsValue))->MaxStacking - stored;
                        count = std::min(count, free / recipe->RemainsCount * recipe->ResultCount);
                    }
                    else
                        count = 0;
                }
                // Rounds down to whole crafts: with 4 results a craft, a request for 7 takes 4 and
                // a request for 3 takes nothing and uses no ingredients.
                count = count / recipe->ResultCount * recipe->ResultCount;
                removed = SlotInventory::RemoveSlotItems(slotIndex, count);
                if (removed > 0)
                {
                    int crafts = removed / recipe->ResultCount;
                    for (int i = 0; i < 9; ++i)
                    {
                        if (ingredients[static_cast<size_t>(i)].empty())
                            continue;
                        // Converts the three-wide text index to a slot. In a grid of 2, index 3 is
                        // column 0 of row 1 and so slot 2.
                        int slot = i % 3 + i / 3 * gridSize;
                        // The slot is changed directly because RemoveSlotItems would run a new
                        // search and rewrite the ingredient texts this loop is still reading.
                        InventorySlot& record = Slots()[static_cast<size_t>(slot)];
                        record.Count = std::max(0, record.Count - crafts);
                    }
                    if (hasRemains)
                    {
                        InventorySlot& remains = Slots()[static_cast<size_t>(RemainsSlotIndex())];
                        remains.Value = recipe->RemainsValue;
                        remains.Count += crafts * recipe->RemainsCount;
                    }
                    // The statistic counts the items made, not the crafts, and is skipped when no
                    // player is at the grid.
                    if (PlayerComponent* player = FindInteractingPlayer())
                        if (PlayerStatistics* statistics = player->GetPlayerStatistics())
                            statistics->ItemsCrafted += removed;
                }
            }
        }
        else
            removed = SlotInventory::RemoveSlotItems(slotIndex, count);
        UpdateCraftingResult();
        return removed;
    }

    void CraftingGridInventory::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        SlotInventory::Load(values, entities);
        // The root is cut to a whole number, and leftover slots become plain ones: 11 slots give a
        // grid of 3, and 8 give a grid of 2 with two plain slots. A side above 3 would overrun the
        // nine ingredient texts.
        gridSize = static_cast<int>(std::sqrt(static_cast<float>(SlotsCount() - 2)));
        if (gridSize < 1 || gridSize > 3)
            throw Engine::InvalidOperationException("The slot count does not fit a crafting grid.");
        UpdateCraftingResult();
    }

    void CraftingGridInventory::UpdateCraftingResult()
    {
        // Starts at the largest int so that the first filled cell sets it. Stacks of 5 and 3 allow
        // 3 crafts, since each craft takes one item from every filled cell.
        int craftCount = INT_MAX;
        for (int c = 0; c < gridSize; ++c)
            for (int r = 0; r < gridSize; ++r)
            {
                int slot = c + r * gridSize;
                // Only cells inside the grid are written; for a smaller grid the remaining texts
                // stay empty and the recipe search still gets a full 3 x 3 pattern.
                std::string& ingredient = ingredients[static_cast<size_t>(c + 3 * r)];
                int value = GetSlotValue(slot);
                int count = GetSlotCount(slot);
                if (count > 0)
                {
                    ingredient = IngredientText(value);
                    craftCount = std::min(craftCount, count);
                }
                else
                    ingredient.clear();
            }
        PlayerComponent* player = FindInteractingPlayer();
        float playerLevel = player != nullptr && player->PlayerData() != nullptr ? player->PlayerData()->Level() : 1.0f;
        TerrainSubsystem* terrain =
            Container() != nullptr ? Container()->FindSubsystem<TerrainSubsystem>(false) : nullptr;
        std::shared_ptr<CraftingRecipe> recipe =
            CraftingRecipeBook::FindMatchingRecipe(terrain, ingredients, 0.0f, playerLevel);
        InventorySlot& result = Slots()[static_cast<size_t>(ResultSlotIndex())];
        if (recipe && recipe->ResultValue != 0)
        {
            matchedRecipe = recipe;
            result.Value = recipe->ResultValue;
            // Kept within int: a recipe never matches an empty grid, but the product must not wrap.
            result.Count = static_cast<int>(
                std::min<std::int64_t>(static_cast<std::int64_t>(recipe->ResultCount) * craftCount, INT_MAX));
        }
        else
        {
            matchedRecipe = nullptr;
            result.Value = 0;
            result.Count = 0;
        }
        // Tests the recipe found, not matchedRecipe, so a recipe that has a message but no result
        // value can still tell the player something.
        if (recipe && !recipe->Message.empty() && player != nullptr && player->PlayerGui() != nullptr)
            player->PlayerGui()->DisplaySmallMessage(recipe->Message, Engine::Color::White, true, true);
    }
} // namespace Game
