#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Matrix.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"

namespace Game
{
    // What dropped items and projectiles share: a value lying or flying in the world.
    class WorldItem
    {
    public:
        virtual ~WorldItem() = default;
        int Value = 0;
        Engine::Vector3 Position;
        Engine::Vector3 Velocity;
        double CreationTime = 0.0;
        float Light = 0.0f;
        bool ToRemove = false;
    };

    class DroppedItem : public WorldItem
    {
    public:
        int Count = 0;
        std::optional<Engine::Vector3> FlyToPosition;
        std::optional<Engine::Matrix> StuckMatrix;
        // A new item starts as if already in a fluid, so that it makes no splash.
        bool InFluid = true;
    };

    // The items lying in the world outside cells. For now it takes items in and keeps them; their
    // motion, pickup, drawing and saving come with the player's inventory.
    class DroppedItemSubsystem : public Entities::Subsystem
    {
    public:
        Engine::Event<DroppedItem&> DroppedItemAdded;

        // Without a velocity the item is tossed: a random small sideways push and a hop upwards.
        DroppedItem& AddDroppedItem(int value, int count, const Engine::Vector3& position,
                                    const std::optional<Engine::Vector3>& velocity,
                                    const std::optional<Engine::Matrix>& stuckMatrix);
        const std::vector<std::unique_ptr<DroppedItem>>& DroppedItems() const { return items; }

    private:
        std::vector<std::unique_ptr<DroppedItem>> items;
        Engine::RandomGenerator random;
    };
}
