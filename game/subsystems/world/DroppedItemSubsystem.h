#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Matrix.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"
#include "game/blocks/BlockType.h"
#include "game/shell/Updatable.h"
#include "game/view/Drawable.h"

namespace Engine
{
    class BatchRenderer3D;
}

namespace Game
{
    class AudioSubsystem;
    class BlockBehaviourRegistry;
    class ExplosionSubsystem;
    class FireBehaviourSubsystem;
    class FluidBehaviourSubsystem;
    class GameClockSubsystem;
    class ParticleSubsystem;
    class PlayerComponent;
    class PlayerRegistrySubsystem;
    class SkySubsystem;
    class TerrainSubsystem;
    class WorldInfoSubsystem;

    // What dropped items and projectiles share: a value lying or flying in the world.
    class WorldItem
    {
    public:
        virtual ~WorldItem() = default;
        // A cell value without light.
        int Value = 0;
        // The item's centre, in cells.
        Engine::Vector3 Position;
        // Cells per second.
        Engine::Vector3 Velocity;
        // The world's total game time at creation; a loaded item keeps its saved one.
        double CreationTime = 0.0;
        // The light 0..15 last sampled for drawing.
        int Light = 0;
        // The item leaves the world at the end of the next update of its subsystem.
        bool ToRemove = false;
    };

    class DroppedItem : public WorldItem
    {
    public:
        // At least 1 while the item lies in the world.
        int Count = 0;
        // While set the item flies straight there, without gravity (towards a player about to take
        // it, or out of a solid block).
        std::optional<Engine::Vector3> FlyToPosition;
        // While set the item is stuck in a block (an arrow in a wall) and drawn with this matrix.
        std::optional<Engine::Matrix> StuckMatrix;
        // A new item starts as if already in a fluid, so that it makes no splash.
        bool InFluid = true;
        // Spreads the once-a-second fire test of the items over the frames.
        uint32_t FireTestHash = 0;
    };

    // The items lying in the world outside cells: what destroyed blocks yield and what inventories
    // throw out. It tosses new items, moves them every frame (gravity, drag, a simple bounce, fluids'
    // flow), hands them to living players within reach, burns them in magma and fire, expires them
    // (sooner when many lie around), draws them as small spinning blocks and keeps them with the world.
    // No spatial index, no limit and no merging: items are few. Main thread only.
    class DroppedItemSubsystem : public Entities::Subsystem, public Updatable, public Drawable
    {
    public:
        // The key of the saved items in the subsystem's values.
        static constexpr const char* ItemsKey = "DroppedItems";

        DroppedItemSubsystem();
        ~DroppedItemSubsystem() override;

        Engine::Event<DroppedItem&> DroppedItemAdded;
        // Raised for each item taken out, after the update's walk.
        Engine::Event<DroppedItem&> DroppedItemRemoved;

        // Without a velocity the item is tossed: a random small sideways push and a hop upwards
        // (experience, content 248, springs higher and further).
        DroppedItem& AddDroppedItem(int value, int count, const Engine::Vector3& position,
                                    const std::optional<Engine::Vector3>& velocity,
                                    const std::optional<Engine::Matrix>& stuckMatrix);
        const std::vector<std::unique_ptr<DroppedItem>>& DroppedItems() const { return items; }
        // The numbers the tosses are drawn from.
        Engine::RandomGenerator& Random() { return random; }

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;
        std::span<const int> DrawOrders() const override;
        void Draw(Camera& camera, int drawOrder) override;

        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;

    private:
        void UpdateItem(DroppedItem& item, float dt, double time, float airDamping, float fluidDamping);
        // The expiry age of an item of the value when count items remain.
        static double ItemLifetime(int value, int count);
        void Burn(DroppedItem& item);

        PlayerRegistrySubsystem* playerRegistry = nullptr;
        TerrainSubsystem* terrain = nullptr;
        SkySubsystem* sky = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        WorldInfoSubsystem* worldInfo = nullptr;
        ParticleSubsystem* particles = nullptr;
        ExplosionSubsystem* explosions = nullptr;
        BlockBehaviourRegistry* behaviours = nullptr;
        FireBehaviourSubsystem* fire = nullptr;
        FluidBehaviourSubsystem* fluids = nullptr;
        AudioSubsystem* audio = nullptr;
        std::vector<PlayerComponent*> alivePlayers;
        std::vector<std::unique_ptr<DroppedItem>> items;
        std::vector<DroppedItem*> removedItems;
        std::unique_ptr<Engine::BatchRenderer3D> renderer;
        Engine::RandomGenerator random;
        BlockDrawContext drawContext;
        uint32_t createdCount = 0;
    };
}
