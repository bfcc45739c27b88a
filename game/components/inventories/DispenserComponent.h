#pragma once

#include "engine/math/Point3.h"
#include "engine/math/RandomGenerator.h"
#include "game/components/inventories/SlotInventory.h"
#include "game/subsystems/blocks/BlockEntitiesSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class BlockEntityComponent;
    class DroppedItemSubsystem;
    class ProjectileSubsystem;
    class TerrainSubsystem;

    // The inventory of a block that throws out its items: asked to dispense, it takes one item from
    // its first filled slot and drops it out of the block's front face, or fires it from there at
    // about 40 cells a second. The block's data bits 0-2 are the front face; bit 3 asks for the item
    // to be fired rather than dropped (an item that cannot be fired, a wall being in the way, is
    // dropped instead). A circuit input rising on the block fires it once.
    class DispenserComponent : public SlotInventory, public BlockEntityTrigger
    {
    public:
        static constexpr const char* DropSound = "Audio/BlockPlaced";
        static constexpr const char* FireSound = "Audio/Swing";

        // The base's values first; then the terrain, the audio, the dropped items, the projectiles
        // and the block's entity component (all required).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        // One item of the first filled slot, out of the block's front face; nothing when every slot
        // is empty.
        void DispenseNext();
        // Throws one item of the value out of the cell's face. A face of 6 or 7 names no direction:
        // nothing is thrown. False when nothing was thrown.
        bool DispenseItem(const Engine::Point3& cell, int facing, int value, int fireMode);
        // The circuit's shot: DispenseNext.
        void Trigger() override { DispenseNext(); }

    private:
        TerrainSubsystem* terrain = nullptr;
        AudioSubsystem* audio = nullptr;
        DroppedItemSubsystem* droppedItems = nullptr;
        ProjectileSubsystem* projectiles = nullptr;
        BlockEntityComponent* blockEntity = nullptr;
        Engine::RandomGenerator random;
    };
} // namespace Game
