#pragma once

#include "game/blocks/Contents.h"
#include <array>
#include <map>
#include <memory>
#include <span>

#include "engine/math/Point3.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"

namespace Entities
{
    class Component;
    class Entity;
}

namespace Game
{
    class AudioSubsystem;
    class BlockEntitiesSubsystem;
    class BlockEntityComponent;
    class FlameParticleSystem;
    class ParticleSubsystem;
    class WidgetBase;
    class WorldInfoSubsystem;

    // The base of the handlers of blocks that own an entity with an inventory (chests, dispensers,
    // furnaces): placing the block makes the entity from the handler's entity template, bound to the
    // cell; removing the block throws the entity's items out at the cell's centre and removes the
    // entity; a player who interacts with the block gets the block's inventory panel.
    class InventoryBlockBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr const char* ClickSound = "Audio/UI/Click";
        static constexpr const char* PickupSound = "Audio/ItemPickup";

        explicit InventoryBlockBehaviourSubsystem(const char* templateName) : templateName(templateName) {}

        const char* TemplateName() const { return templateName; }
        BlockEntitiesSubsystem* BlockEntities() const { return blockEntities; }

        // The base's, then the block entities and the audio subsystems (both required).
        void Load(Entities::ValueTree& values) override;

        // A new entity of the handler's template bound to the cell, added to the world. A missing
        // template is an invalid-operation error naming it.
        Entities::Entity& CreateBlockEntity(int x, int y, int z);
        // Throws every inventory's items of the cell's entity out at the cell's centre and removes the
        // entity; a cell without one is left alone.
        void RemoveBlockEntity(int x, int y, int z);

        // The block's entity comes with the block and goes with it.
        void OnBlockAdded(int value, int oldValue, int x, int y, int z) override;
        void OnBlockRemoved(int value, int newValue, int x, int y, int z) override;
        bool OnInteract(const TerrainRaycastHit& hit, MinerComponent& miner) override;
        // A thrown item (a dropped stack or a projectile, one item) goes into the inventory that
        // collects thrown items, as far as it fits; what does not fit stays in the world. An item
        // already on its way out of the world is left alone.
        void OnHitByProjectile(const CellFace& cellFace, WorldItem& worldItem) override;

    protected:
        // The panel that shows the block's entity to the player; null when it cannot be opened.
        virtual std::shared_ptr<WidgetBase> CreatePanel(InventorySlots& playerInventory, Entities::Entity& entity) = 0;
        // Whether a player may open the block at all.
        virtual bool MayOpen() const { return true; }
        // The inventory of the block's entity that takes items thrown into the block now; null for
        // none (the default).
        virtual InventorySlots* CollectingInventory(const CellFace& cellFace) const;

        AudioSubsystem* Audio() const { return audio; }

    private:
        const char* templateName;
        BlockEntitiesSubsystem* blockEntities = nullptr;
        AudioSubsystem* audio = nullptr;
    };

    // The chest: a plain row of slots that also collects items thrown into it.
    class ChestBehaviourSubsystem : public InventoryBlockBehaviourSubsystem
    {
    public:
        static constexpr int Content = Contents::Chest;
        static constexpr const char* EntityTemplateName = "Chest";

        ChestBehaviourSubsystem() : InventoryBlockBehaviourSubsystem(EntityTemplateName) {}

        std::span<const int> HandledBlocks() const override { return handled; }

    protected:
        std::shared_ptr<WidgetBase> CreatePanel(InventorySlots& playerInventory, Entities::Entity& entity) override;
        InventorySlots* CollectingInventory(const CellFace& cellFace) const override;

    private:
        static constexpr std::array<int, 1> handled{Content};
    };

    // The crafting table: its entity holds a three by three crafting grid with its remains and
    // result slots, which a player who uses the table works in. It takes nothing thrown at it.
    class CraftingTableBehaviourSubsystem : public InventoryBlockBehaviourSubsystem
    {
    public:
        static constexpr int Content = Contents::CraftingTable;
        static constexpr const char* EntityTemplateName = "CraftingTable";

        CraftingTableBehaviourSubsystem() : InventoryBlockBehaviourSubsystem(EntityTemplateName) {}

        std::span<const int> HandledBlocks() const override { return handled; }

    protected:
        std::shared_ptr<WidgetBase> CreatePanel(InventorySlots& playerInventory, Entities::Entity& entity) override;

    private:
        static constexpr std::array<int, 1> handled{Content};
    };

    // The spout block as a dispenser: it collects thrown items only while its data bit 4 is set,
    // and does not open in the adventure game mode. Its panel switches between dropping and firing
    // (data bit 3) and turns the collecting on and off.
    class DispenserBehaviourSubsystem : public InventoryBlockBehaviourSubsystem
    {
    public:
        static constexpr int Content = Contents::Dispenser;
        static constexpr const char* EntityTemplateName = "Dispenser";

        DispenserBehaviourSubsystem() : InventoryBlockBehaviourSubsystem(EntityTemplateName) {}

        std::span<const int> HandledBlocks() const override { return handled; }
        // The base's, then the world information (required).
        void Load(Entities::ValueTree& values) override;

    protected:
        std::shared_ptr<WidgetBase> CreatePanel(InventorySlots& playerInventory, Entities::Entity& entity) override;
        bool MayOpen() const override;
        InventorySlots* CollectingInventory(const CellFace& cellFace) const override;

    private:
        static constexpr std::array<int, 1> handled{Content};
        WorldInfoSubsystem* worldInfo = nullptr;
    };

    // The furnace, cold and burning: switching between the two keeps the entity and its items; a
    // burning furnace shows a small flame in its mouth. The flames are not saved: loading a chunk
    // lights those of its burning furnaces again.
    class FurnaceBehaviourSubsystem : public InventoryBlockBehaviourSubsystem
    {
    public:
        static constexpr int FurnaceContent = Contents::Furnace;
        static constexpr int LitFurnaceContent = Contents::LitFurnace;
        static constexpr const char* EntityTemplateName = "Furnace";
        static constexpr float FlameSize = 0.15f;

        FurnaceBehaviourSubsystem() : InventoryBlockBehaviourSubsystem(EntityTemplateName) {}

        std::span<const int> HandledBlocks() const override { return handled; }
        // The base's, then the particle subsystem (required).
        void Load(Entities::ValueTree& values) override;
        void OnBlockAdded(int value, int oldValue, int x, int y, int z) override;
        void OnBlockRemoved(int value, int newValue, int x, int y, int z) override;
        void OnBlockGenerated(int value, int x, int y, int z, bool isLoaded) override;
        void OnChunkDiscarding(TerrainChunk& chunk) override;

        void AddFlame(int value, int x, int y, int z);
        void RemoveFlame(int x, int y, int z);
        const std::map<Engine::Point3, FlameParticleSystem*, CellOrder>& Flames() const { return flames; }

        static bool IsFurnace(int value);

    protected:
        std::shared_ptr<WidgetBase> CreatePanel(InventorySlots& playerInventory, Entities::Entity& entity) override;

    private:
        static constexpr std::array<int, 2> handled{FurnaceContent, LitFurnaceContent};
        ParticleSubsystem* particles = nullptr;
        std::map<Engine::Point3, FlameParticleSystem*, CellOrder> flames;
    };
} // namespace Game
