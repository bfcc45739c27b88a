#pragma once

#include "game/blocks/Contents.h"
#include <array>
#include <memory>
#include <string>

#include "game/components/inventories/SlotInventory.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class BlockEntityComponent;
    class CraftingRecipe;
    class ExplosionSubsystem;
    class TerrainSubsystem;

    // The inventory of a furnace block: one to three ingredient slots, then the fuel, remains and
    // result slots. Every frame, while a smelting recipe (one that needs heat) matches the
    // ingredients, it burns fuel items one after another and smelts: after 1 / 0.15 seconds of
    // burning one item of every ingredient slot becomes the recipe's result and remains. The cell of
    // its block shows whether it burns: the lit furnace while the heat is above 0, the cold one
    // otherwise. An explosive item put in as fuel blows the furnace up once a recipe needs a fire.
    // Besides the slots it saves "FireTimeRemaining" and "HeatLevel".
    class FurnaceInventory : public SlotInventory, public Updatable
    {
    public:
        // The contents of the cold and the lit furnace.
        static constexpr int FurnaceContent = Contents::Furnace;
        static constexpr int LitFurnaceContent = Contents::LitFurnace;
        // Progress per second of burning: one smelt takes 1 / 0.15 = 6.67 seconds.
        static constexpr float SmeltingRate = 0.15f;
        static constexpr const char* FireTimeRemainingKey = "FireTimeRemaining";
        static constexpr const char* HeatLevelKey = "HeatLevel";

        FurnaceInventory();

        int FurnaceSize() const { return furnaceSize; }
        int FuelSlotIndex() const { return SlotsCount() - 3; }
        int RemainsSlotIndex() const { return SlotsCount() - 2; }
        int ResultSlotIndex() const { return SlotsCount() - 1; }
        float HeatLevel() const { return heatLevel; }
        float FireTimeRemaining() const { return fireTimeRemaining; }
        float SmeltingProgress() const { return smeltingProgress; }
        const std::shared_ptr<CraftingRecipe>& MatchedRecipe() const { return matchedRecipe; }
        TerrainSubsystem* Terrain() const { return terrain; }

        // The fuel slot takes fuels only (items whose block has a fuel heat level above 0).
        int GetSlotCapacity(int slotIndex, int value) const override;
        void AddSlotItems(int slotIndex, int value, int count) override;
        int RemoveSlotItems(int slotIndex, int count) override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        // The base's values, then the terrain and explosion subsystems and the entity's block entity
        // component (all required). A slot count that leaves no 1 to 3 ingredient slots is an
        // invalid-operation error.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

        // The recipe the ingredients make at this heat, unless the result or remains slot has no room
        // for what it makes; null when none. A recipe that needs no heat is never smelted. Shows the
        // recipe's message to the working player.
        std::shared_ptr<CraftingRecipe> FindSmeltingRecipe(float heat);

    private:
        TerrainSubsystem* terrain = nullptr;
        ExplosionSubsystem* explosions = nullptr;
        BlockEntityComponent* blockEntity = nullptr;
        std::array<std::string, 9> ingredients;
        std::shared_ptr<CraftingRecipe> matchedRecipe;
        int furnaceSize = 0;
        float fireTimeRemaining = 0.0f;
        float heatLevel = 0.0f;
        bool updateRequired = false;
        float smeltingProgress = 0.0f;
    };
} // namespace Game
