/*
 * Turns a dispense request into one item leaving the block. DispenseNext reads the block's cell
 * for direction and mode, takes an item from the inventory and hands it to DispenseItem, which
 * launches it as a projectile or adds it as a dropped item. Load must run first, because both
 * methods use the subsystems and the block entity it finds.
 */
#include "game/components/inventories/DispenserComponent.h"

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/BlockEntityComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ProjectileSubsystem.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    void DispenserComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        SlotInventory::Load(values, entities);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        droppedItems = Container()->FindSubsystem<DroppedItemSubsystem>(true);
        projectiles = Container()->FindSubsystem<ProjectileSubsystem>(true);
        blockEntity = Entity()->FindComponent<BlockEntityComponent>(true);
    }

    void DispenserComponent::DispenseNext()
    {
        Engine::Point3 cell = blockEntity->Coordinates();
        int data = CellValue::Data(terrain->Terrain()->ReadCell(cell.X, cell.Y, cell.Z));
        // Example: data 11 (binary 1011) gives facing 3 and fire mode 1.
        int facing = data & 7;
        int fireMode = (data >> 3) & 1;
        // A face that names no direction keeps the items where they are.
        if (facing > 5)
            return;
        for (int i = 0; i < SlotsCount(); ++i)
        {
            int value = GetSlotValue(i);
            if (value == 0 || GetSlotCount(i) <= 0)
                continue;
            // The number really removed drives the throwing, so an item that stayed in its slot is
            // not thrown as well.
            int removed = RemoveSlotItems(i, 1);
            for (int k = 0; k < removed; ++k)
                DispenseItem(cell, facing, value, fireMode);
            return;
        }
    }

    bool DispenserComponent::DispenseItem(const Engine::Point3& cell, int facing, int value, int fireMode)
    {
        if (facing < 0 || facing > 5)
            return false;
        Engine::Vector3 d = CellFace::FaceToVector3(facing);
        // Half a cell reaches the centre and 0.6 more ends 0.1 outside the face: for cell X 10 and
        // a direction of +1 along X, the item starts at 11.1, clear of the block.
        Engine::Vector3 origin = Engine::Vector3(static_cast<float>(cell.X) + 0.5f, static_cast<float>(cell.Y) + 0.5f,
                                                 static_cast<float>(cell.Z) + 0.5f) +
                                 0.6f * d;
        if (fireMode == 1)
        {
            float speed = random.Float(39.0f, 41.0f);
            Engine::Vector3 velocity =
                speed * (d + random.ScaledVector3(0.025f) + Engine::Vector3(0.0f, 0.05f, 0.0f));
            // A null result means nothing was launched, so control falls through to the drop below
            // and the item already taken from the slot is not lost.
            if (projectiles->FireProjectile(value, origin, velocity, Engine::Vector3(0.0f), nullptr) != nullptr)
            {
                audio->PlayPositionedSound(FireSound, 1.0f, 0.0f, origin, 4.0f, true);
                return true;
            }
        }
        Engine::Vector3 velocity = 1.8f * (d + random.ScaledVector3(0.2f));
        droppedItems->AddDroppedItem(value, 1, origin, velocity, std::nullopt);
        audio->PlayPositionedSound(DropSound, 1.0f, 0.0f, origin, 3.0f, true);
        return true;
    }
} // namespace Game
