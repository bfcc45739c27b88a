/*
 * Runs a small state machine over the slots, advanced by Update. Changes to the slots only raise
 * updateRequired; the next Update then looks for a recipe, lights fuel if the fire is out,
 * advances the progress and finally stores the products. A matched recipe lasts only while there
 * is fire, and fire lasts only while a recipe is matched. Load must run before Update, as it finds
 * the terrain, explosions and block entity and sets the number of ingredient slots.
 */
#include "game/components/inventories/FurnaceInventory.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Exceptions.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/components/BlockEntityComponent.h"
#include "game/components/inventories/CraftingGridInventory.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    namespace
    {
        const BlockType& BlockOf(int value)
        {
            return *BlockRegistry::Block(CellValue::Content(value));
        }
    } // namespace

    FurnaceInventory::FurnaceInventory() = default;

    int FurnaceInventory::GetSlotCapacity(int slotIndex, int value) const
    {
        // Capacity 0 is how the fuel slot refuses an item, since callers ask for the capacity
        // before they add.
        if (slotIndex == FuelSlotIndex() && BlockOf(value).FuelHeatLevel <= 0.0f)
            return 0;
        return SlotInventory::GetSlotCapacity(slotIndex, value);
    }

    void FurnaceInventory::AddSlotItems(int slotIndex, int value, int count)
    {
        // Any change can make or break a match, or free room for the result, so the recipe is
        // searched again in the next Update rather than every frame.
        updateRequired = true;
        SlotInventory::AddSlotItems(slotIndex, value, count);
    }

    int FurnaceInventory::RemoveSlotItems(int slotIndex, int count)
    {
        updateRequired = true;
        return SlotInventory::RemoveSlotItems(slotIndex, count);
    }

    void FurnaceInventory::Update(float dt)
    {
        const Engine::Point3 cell = blockEntity->Coordinates();
        if (heatLevel > 0.0f)
        {
            // Burning time is used up before anything else, so a fire that ends in this frame can
            // be relit from the fuel slot further down without a gap.
            fireTimeRemaining = std::max(0.0f, fireTimeRemaining - dt);
            if (fireTimeRemaining == 0.0f)
                heatLevel = 0.0f;
        }
        if (updateRequired)
        {
            updateRequired = false;
            float heat = heatLevel;
            // With no fire yet, the search uses the heat the waiting fuel would give; otherwise a
            // cold furnace could never match a recipe and so would never light.
            if (heat <= 0.0f)
                heat = GetSlotCount(FuelSlotIndex()) > 0 ? BlockOf(GetSlotValue(FuelSlotIndex())).FuelHeatLevel : 0.0f;
            std::shared_ptr<CraftingRecipe> recipe = FindSmeltingRecipe(heat);
            // The same recipe found again keeps its progress, so topping up an ingredient does not
            // restart the smelt.
            if (recipe != matchedRecipe)
            {
                matchedRecipe = recipe != nullptr && recipe->ResultValue != 0 ? recipe : nullptr;
                smeltingProgress = 0.0f;
            }
        }
        // Without a recipe the fire goes out at once and its remaining burning time is lost. This
        // check has to follow the search above: after a finished smelt the recipe is null until
        // that search finds it again.
        if (matchedRecipe == nullptr)
        {
            heatLevel = 0.0f;
            fireTimeRemaining = 0.0f;
        }
        const int fuelSlot = FuelSlotIndex();
        if (matchedRecipe != nullptr && fireTimeRemaining <= 0.0f && GetSlotCount(fuelSlot) > 0)
        {
            const int fuel = GetSlotValue(fuelSlot);
            const BlockType& block = BlockOf(fuel);
            // The record is changed directly, not through RemoveSlotItems, so lighting fuel does
            // not trigger another recipe search.
            InventorySlot& record = Slots()[static_cast<std::size_t>(fuelSlot)];
            if (block.GetExplosionPressure(fuel) > 0.0f)
            {
                // The slot is emptied before the explosion, so the explosive is already gone when
                // the block blows up.
                record.Count = 0;
                explosions->TryExplodeBlock(cell.X, cell.Y, cell.Z, fuel);
            }
            else if (block.FuelHeatLevel > 0.0f)
            {
                --record.Count;
                fireTimeRemaining = block.FuelFireDuration;
                heatLevel = block.FuelHeatLevel;
            }
        }
        // Reached without fire when the fuel has run out or has just exploded. The recipe is
        // dropped and a partial smelt is lost; a new search waits for the next slot change.
        if (fireTimeRemaining <= 0.0f)
        {
            matchedRecipe = nullptr;
            smeltingProgress = 0.0f;
        }
        if (matchedRecipe != nullptr)
        {
            // At 0.1 seconds a frame the progress grows by 0.015, so the 67th frame reaches 1 (66
            // x 0.015 = 0.99) and the excess is cut off.
            smeltingProgress = std::min(smeltingProgress + SmeltingRate * dt, 1.0f);
            if (smeltingProgress >= 1.0f)
            {
                for (int i = 0; i < furnaceSize; ++i)
                {
                    InventorySlot& ingredient = Slots()[static_cast<std::size_t>(i)];
                    if (ingredient.Count > 0)
                        --ingredient.Count;
                }
                InventorySlot& result = Slots()[static_cast<std::size_t>(ResultSlotIndex())];
                // Overwriting the value is sound because FindSmeltingRecipe accepted only an empty
                // slot or one with the same item, and later additions or removals force a new
                // check.
                result.Value = matchedRecipe->ResultValue;
                result.Count += matchedRecipe->ResultCount;
                if (matchedRecipe->RemainsValue != 0 && matchedRecipe->RemainsCount > 0)
                {
                    InventorySlot& remains = Slots()[static_cast<std::size_t>(RemainsSlotIndex())];
                    remains.Value = matchedRecipe->RemainsValue;
                    remains.Count += matchedRecipe->RemainsCount;
                }
                matchedRecipe = nullptr;
                smeltingProgress = 0.0f;
                // The slots were edited directly above, so the flag is raised by hand; the next
                // frame then starts another smelt on the same fire if the ingredients still
                // suffice.
                updateRequired = true;
            }
        }
        // The block shows whether it burns, every frame while its chunk is built.
        TerrainChunk* chunk = terrain->Terrain()->ChunkAtCell(cell.X, cell.Z);
        if (chunk != nullptr && chunk->State == 9)
        {
            const int value = terrain->Terrain()->ReadCell(cell.X, cell.Y, cell.Z);
            const int content = heatLevel > 0.0f ? LitFurnaceContent : FurnaceContent;
            const int changed = CellValue::WithContent(value, content);
            // The cell is written only when the furnace changes between lit and cold, not in every
            // frame.
            if (changed != value)
                terrain->ChangeCell(cell.X, cell.Y, cell.Z, changed);
        }
    }

    void FurnaceInventory::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        SlotInventory::Load(values, entities);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        explosions = Container()->FindSubsystem<ExplosionSubsystem>(true);
        blockEntity = Entity()->FindComponent<BlockEntityComponent>(true);
        // Three slots are reserved for fuel, remains and result: 4 slots leave 1 for ingredients
        // and 6 leave 3, while 7 would leave 4 and are refused.
        furnaceSize = SlotsCount() - 3;
        if (furnaceSize < 1 || furnaceSize > 3)
            throw Engine::InvalidOperationException("The slot count of " + std::to_string(SlotsCount()) +
                                                    " does not fit a furnace, which needs 4 to 6 slots.");
        fireTimeRemaining = values.GetBoundedValue(FireTimeRemainingKey, 0.0f, WorldLimits::MaxDuration);
        heatLevel = values.GetBoundedValue(HeatLevelKey, 0.0f, WorldLimits::MaxFactor);
        // The matched recipe is not saved, so the first Update has to search for it.
        updateRequired = true;
    }

    void FurnaceInventory::Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids)
    {
        SlotInventory::Save(values, ids);
        // The smelting progress is not saved: a half-finished smelt starts again from 0 after
        // loading, though the fire goes on with the time it had left.
        values.SetValue<float>(FireTimeRemainingKey, fireTimeRemaining);
        values.SetValue<float>(HeatLevelKey, heatLevel);
    }

    std::shared_ptr<CraftingRecipe> FurnaceInventory::FindSmeltingRecipe(float heat)
    {
        if (heat <= 0.0f)
            return nullptr;
        for (int i = 0; i < static_cast<int>(ingredients.size()); ++i)
        {
            std::string& ingredient = ingredients[static_cast<std::size_t>(i)];
            // Entries past the furnace's own slots are cleared too: with 2 ingredient slots,
            // entries 2 to 8 stay empty and the fuel, remains and result slots never count as
            // ingredients.
            if (i < furnaceSize && GetSlotCount(i) > 0)
                ingredient = CraftingGridInventory::IngredientText(GetSlotValue(i));
            else
                ingredient.clear();
        }
        PlayerComponent* player = FindInteractingPlayer();
        // With nobody at the furnace the search assumes level 1.
        const float playerLevel =
            player != nullptr && player->PlayerData() != nullptr ? player->PlayerData()->Level() : 1.0f;
        std::shared_ptr<CraftingRecipe> recipe =
            CraftingRecipeBook::FindMatchingRecipe(terrain, ingredients, heat, playerLevel);
        if (recipe != nullptr && recipe->ResultValue != 0)
        {
            if (recipe->RequiredHeatLevel <= 0.0f)
                recipe = nullptr;
            const int resultSlot = ResultSlotIndex();
            // The whole result must fit: with a maximum stack of 40 and 39 in the slot, a recipe
            // making 2 is refused, but with 38 it passes.
            if (recipe != nullptr && GetSlotCount(resultSlot) > 0 &&
                (GetSlotValue(resultSlot) != recipe->ResultValue ||
                 recipe->ResultCount + GetSlotCount(resultSlot) > BlockOf(recipe->ResultValue).MaxStacking))
                recipe = nullptr;
            const int remainsSlot = RemainsSlotIndex();
            if (recipe != nullptr && recipe->RemainsValue != 0 && recipe->RemainsCount > 0 &&
                GetSlotCount(remainsSlot) > 0 &&
                (GetSlotValue(remainsSlot) != recipe->RemainsValue ||
                 BlockOf(recipe->RemainsValue).MaxStacking - GetSlotCount(remainsSlot) < recipe->RemainsCount))
                recipe = nullptr;
        }
        // A recipe refused above is null here and shows no message. One with a result value of 0
        // skips those checks, so its message is shown, and Update then treats it as no match.
        if (recipe != nullptr && !recipe->Message.empty() && player != nullptr && player->PlayerGui() != nullptr)
            player->PlayerGui()->DisplaySmallMessage(recipe->Message, Engine::Color::White, true, true);
        return recipe;
    }
} // namespace Game
