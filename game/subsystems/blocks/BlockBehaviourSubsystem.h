#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "entity/Subsystem.h"
#include "game/terrain/BlockPlacement.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/TerrainRaycastHit.h"

namespace Entities
{
    class Entity;
}

namespace Game
{
    class BodyComponent;
    class InventorySlots;
    class MinerComponent;
    class PlayerComponent;
    class Projectile;
    class TerrainChunk;
    class TerrainSubsystem;
    class WorldItem;
    struct BlockDropEntry;

    enum class AimState : int
    {
        InProgress = 0,
        Cancelled = 1,
        Completed = 2,
    };

    // The base of the block handlers: subsystems that give the cells of a few contents their
    // behaviour. Raisers find a content's handlers through the behaviour registry and call the event
    // on each in order; the defaults do nothing (or answer "not handled").
    class BlockBehaviourSubsystem : public Entities::Subsystem
    {
    public:
        Game::TerrainSubsystem* TerrainSubsystem() const { return terrainSubsystem; }
        void TerrainSubsystem(Game::TerrainSubsystem* value) { terrainSubsystem = value; }

        // Finds the terrain subsystem (required).
        void Load(Entities::ValueTree& values) override;

        // Called on the first handler whose capacity is above 0; the base has no capacity to process.
        virtual void ProcessInventoryItem(InventorySlots& inventory, int slotIndex, int value, int count, int processCount,
                                          int& processedValue, int& processedCount);
        virtual int GetProcessInventoryItemCapacity(InventorySlots& inventory, int slotIndex, int value);
        virtual void OnHitByProjectile(const CellFace& cellFace, WorldItem& worldItem);
        // True asks that the projectile be removed.
        virtual bool OnHitAsProjectile(const std::optional<CellFace>& cellFace, BodyComponent* body, WorldItem& worldItem);
        virtual void OnFiredAsProjectile(Projectile& projectile);
        virtual void OnExplosion(int value, int x, int y, int z, float pressure);
        virtual void OnCollide(const CellFace& cellFace, float velocity, BodyComponent& body);
        virtual void OnItemHarvested(int x, int y, int z, int value, BlockDropEntry& drop, int& newValue);
        virtual void OnItemPlaced(int x, int y, int z, BlockPlacement& placement, int itemValue);
        virtual bool OnEditInventoryItem(InventorySlots& inventory, int slotIndex, PlayerComponent& player);
        virtual bool OnEditBlock(int x, int y, int z, int value, PlayerComponent& player);
        virtual bool OnAim(const Engine::Ray3& aim, MinerComponent& miner, AimState state);
        virtual bool OnInteract(const TerrainRaycastHit& hit, MinerComponent& miner);
        virtual bool OnUse(const Engine::Ray3& ray, MinerComponent& miner);
        virtual void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ);
        virtual void OnBlockModified(int value, int oldValue, int x, int y, int z);
        virtual void OnBlockRemoved(int value, int newValue, int x, int y, int z);
        virtual void OnBlockAdded(int value, int oldValue, int x, int y, int z);
        virtual void OnBlockGenerated(int value, int x, int y, int z, bool isLoaded);
        virtual void OnChunkDiscarding(TerrainChunk& chunk);
        virtual void OnChunkInitialized(TerrainChunk& chunk);
        // The contents served besides those whose blocks name this handler; read once by the registry.
        virtual std::span<const int> HandledBlocks() const = 0;

    protected:
        // A new entity of the world's template of that name, not yet added (for the items that put
        // creatures and things into the world); a name the templates lack is an error.
        std::shared_ptr<Entities::Entity> CreateEntityFromTemplate(const std::string& name) const;

    private:
        Game::TerrainSubsystem* terrainSubsystem = nullptr;
    };

    // A handler that also wants a slow periodic visit of each of its cells.
    class PollableBlockBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        virtual void OnPoll(int value, int x, int y, int z, int pollPass) = 0;
    };
}
