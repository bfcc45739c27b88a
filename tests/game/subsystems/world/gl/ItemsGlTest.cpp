// Inventories and dropped items in a whole world: the slot rules of the slot and player inventories,
// processing by block handlers, drops into the world, and the dropped items' simulation (expiry,
// pickup, bounce, escape from solid blocks, magma and fire) and saving; the world's sound queue.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/Time.h"
#include "entity/EntityIdIndex.h"
#include "entity/EntityTypes.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/inventories/PlayerInventory.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerLevelComponent.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/SoundHelper.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/support/ChestTemplate.h"
#include "tests/game/support/WorldGlTest.h"

namespace ItemsGlTests
{
    using namespace Game;
    using Engine::Vector3;

    namespace
    {
        // Takes up to one item of any kind dropped onto a slot holding granite, handing back one dirt.
        class Loader : public BlockBehaviourSubsystem
        {
        public:
            std::span<const int> HandledBlocks() const override
            {
                static const int contents[] = {3};
                return contents;
            }
            int GetProcessInventoryItemCapacity(InventorySlots&, int, int) override { return 1; }
            void ProcessInventoryItem(InventorySlots&, int, int, int, int processCount, int& processedValue,
                                      int& processedCount) override
            {
                LastProcessCount = processCount;
                processedValue = 2;
                processedCount = processCount;
            }
            int LastProcessCount = -1;
        };

        const char* CarrierTemplate = R"(
    <EntityTemplate Name="Carrier" Guid="00000000-0000-0000-0000-000000000301">
      <ComponentTemplate Name="Frame" Guid="00000000-0000-0000-0000-000000000302">
        <Parameter Name="TypeName" Value="Game::FrameComponent" Type="string"/>
        <Parameter Name="Optional" Value="false" Type="bool"/>
        <Parameter Name="Order" Value="0" Type="int"/>
        <Parameter Name="Position" Value="0, 0, 0" Type="Vector3"/>
        <Parameter Name="Rotation" Value="0, 0, 0, 1" Type="Quaternion"/>
      </ComponentTemplate>
      <ComponentTemplate Name="Inventory" Guid="00000000-0000-0000-0000-000000000303">
        <Parameter Name="TypeName" Value="Game::PlayerInventory" Type="string"/>
        <Parameter Name="Optional" Value="false" Type="bool"/>
        <Parameter Name="Order" Value="1" Type="int"/>
        <Parameter Name="SlotsCount" Value="16" Type="int"/>
        <Parameter Name="ActiveSlotIndex" Value="7" Type="int"/>
        <ParameterSet Name="Slots" Guid="00000000-0000-0000-0000-000000000304"/>
      </ComponentTemplate>
    </EntityTemplate>)";

        constexpr int Dirt = 2;
        constexpr int Granite = 3;
        constexpr int Water = 18;
        constexpr int Magma = 92;
        constexpr int Fire = 104;
        constexpr int Experience = 248;
        // An unused content: an item of no category, which lasts longest.
        constexpr int Plain = 300;

        class ItemsGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                static const bool registered = []
                {
                    Entities::EntityTypes::RegisterSubsystem<Loader>("ItemsTest::Loader");
                    return true;
                }();
                (void)registered;
                ASSERT_EQ(BlockRegistry::Block(Granite)->DisplayName, "Granite");
                std::vector<std::string> names = GameTests::AllWorldSubsystems();
                names.insert(names.end() - 1, "ItemsTest::Loader");
                world = GameTests::BuildWorld(names, "data:Worlds/Items",
                                              std::string(CarrierTemplate) + GameTests::ChestTemplate);
                terrainSubsystem = world->FindSubsystem<TerrainSubsystem>(true);
                terrain = terrainSubsystem->Terrain();
                items = world->FindSubsystem<DroppedItemSubsystem>(true);
                info = world->FindSubsystem<WorldInfoSubsystem>(true);
                clock = world->FindSubsystem<GameClockSubsystem>(true);
                // A ready floor of granite below y = 10 around the origin.
                GameTests::FillFloor(*terrain, 1, 10, Granite);
                info->TotalGameTime(100.0);
            }

            // Advances the world's time and the items by dt.
            void Step(float dt = 0.02f)
            {
                info->TotalGameTime(info->TotalGameTime() + dt);
                items->Update(dt);
            }

            DroppedItem& Drop(int value, int count, Vector3 position, Vector3 velocity = Vector3::Zero)
            {
                return items->AddDroppedItem(value, count, position, velocity, std::nullopt);
            }

            void SetCell(int x, int y, int z, int value) { terrain->WriteCellUnchecked(x, y, z, value); }

            // How many sounds of the name wait in the world's sound queue (the test never plays them).
            std::size_t QueuedSounds(const std::string& name) const
            {
                const auto& queue = world->FindSubsystem<AudioSubsystem>(true)->QueuedSounds();
                return static_cast<std::size_t>(
                    std::count_if(queue.begin(), queue.end(), [&](const auto& sound) { return sound.Name == name; }));
            }

            std::shared_ptr<Entities::Entity> AddEntity(const std::string& name)
            {
                std::shared_ptr<Entities::Entity> entity = GameTests::CreateEntity(*world, name);
                world->AddEntity(entity);
                return entity;
            }

            DroppedItemSubsystem* items = nullptr;
            WorldInfoSubsystem* info = nullptr;
            GameClockSubsystem* clock = nullptr;
        };

        // A live player standing at a place, with a player inventory of 16 slots.
        struct Player
        {
            Player(Entities::EntityContainer& world, Vector3 feet)
            {
                entity = GameTests::CreateEntity(world, "Carrier");
                inventory = entity->FindComponent<PlayerInventory>(true);
                miner.Inventory(inventory);
                body.Position(feet);
                component.Body(&body);
                component.Health(&health);
                component.Miner(&miner);
                component.PlayerLevel(&level);
                level.Player(&component);
                component.PlayerData(record.get());
                record->PlayerComponent(&component);
                world.FindSubsystem<PlayerRegistrySubsystem>(true)->AddPlayer(record);
            }
            std::shared_ptr<Entities::Entity> entity;
            PlayerInventory* inventory = nullptr;
            BodyComponent body;
            HealthComponent health;
            MinerComponent miner;
            PlayerLevelComponent level;
            PlayerComponent component;
            std::shared_ptr<PlayerData> record = std::make_shared<PlayerData>();
        };
    } // namespace

    TEST_F(ItemsGlTest, SlotRules)
    {
        auto chest = GameTests::CreateEntity(*world, "Chest");
        auto* inventory = chest->FindComponent<PlainSlotInventory>(true);
        inventory->AddSlotItems(1, Granite, 30);
        struct Case
        {
            const char* what;
            int slot;
            int value;
            int count;
            int capacity;
        };
        // Out-of-range slots answer 0; every in-range slot takes any item up to its stack limit.
        for (const Case& c : {Case{"below", -1, 0, 0, 0}, Case{"above", 4, 0, 0, 0}, Case{"empty", 0, 0, 0, 40},
                              Case{"filled", 1, Granite, 30, 40}})
        {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(inventory->GetSlotValue(c.slot), c.value);
            EXPECT_EQ(inventory->GetSlotCount(c.slot), c.count);
            EXPECT_EQ(inventory->GetSlotCapacity(c.slot, Granite), c.capacity);
        }
        EXPECT_EQ(inventory->ActiveSlotIndex(), -1);
        EXPECT_EQ(inventory->VisibleSlotsCount(), 4);
        // Another item, or more than fit, is refused and changes nothing.
        EXPECT_THROW(inventory->AddSlotItems(1, Dirt, 1), Engine::InvalidOperationException);
        EXPECT_THROW(inventory->AddSlotItems(1, Granite, 11), Engine::InvalidOperationException);
        inventory->AddSlotItems(7, Granite, 5);
        inventory->AddSlotItems(1, Granite, 0);
        EXPECT_EQ(inventory->GetSlotCount(1), 30);
        // Removing more than there is takes what there is; an emptied slot reads 0 and takes anything.
        EXPECT_EQ(inventory->RemoveSlotItems(1, 50), 30);
        EXPECT_EQ(inventory->RemoveSlotItems(1, -5), 0);
        EXPECT_EQ(inventory->GetSlotValue(1), 0);
        inventory->AddSlotItems(1, Dirt, 3);
        EXPECT_EQ(inventory->GetSlotValue(1), Dirt);
    }

    TEST_F(ItemsGlTest, AcquiringFillsStacksFirstThenEmptySlots)
    {
        auto chest = GameTests::CreateEntity(*world, "Chest");
        auto* inventory = chest->FindComponent<PlainSlotInventory>(true);
        inventory->AddSlotItems(3, Granite, 30);
        EXPECT_EQ(SlotInventory::FindAcquireSlotForItem(*inventory, Granite), 3);
        EXPECT_EQ(SlotInventory::AcquireItems(*inventory, Granite, 50), 0);
        EXPECT_EQ(inventory->GetSlotCount(3), 40);
        EXPECT_EQ(inventory->GetSlotCount(0), 40);
        // With no room left the whole batch comes back.
        for (int slot : {0, 1, 2})
        {
            inventory->RemoveSlotItems(slot, 99);
            inventory->AddSlotItems(slot, Dirt, 40);
        }
        EXPECT_EQ(SlotInventory::FindAcquireSlotForItem(*inventory, Granite), -1);
        EXPECT_EQ(SlotInventory::AcquireItems(*inventory, Granite, 40), 40);
    }

    TEST_F(ItemsGlTest, ProcessingGoesToTheFirstHandlerOfTheItemInTheSlot)
    {
        auto chest = GameTests::CreateEntity(*world, "Chest");
        auto* inventory = chest->FindComponent<PlainSlotInventory>(true);
        auto* loader = world->FindSubsystem<Loader>(true);
        int value = -1, count = -1;
        // An empty slot and a slot of an item without a handler pass the hand back unchanged.
        inventory->ProcessSlotItems(0, Granite, 7, 5, value, count);
        EXPECT_EQ(value, Granite);
        EXPECT_EQ(count, 7);
        inventory->AddSlotItems(0, Dirt, 1);
        EXPECT_EQ(inventory->GetSlotProcessCapacity(0, Granite), 0);
        inventory->AddSlotItems(1, Granite, 1);
        EXPECT_EQ(inventory->GetSlotProcessCapacity(1, Dirt), 1);
        inventory->ProcessSlotItems(1, Dirt, 7, 5, value, count);
        EXPECT_EQ(loader->LastProcessCount, 1);
        EXPECT_EQ(value, Dirt);
        EXPECT_EQ(count, 1);
    }

    TEST_F(ItemsGlTest, SlotsSaveOnlyFilledSlotsAndLoadBack)
    {
        auto chest = AddEntity("Chest");
        auto* inventory = chest->FindComponent<PlainSlotInventory>(true);
        inventory->AddSlotItems(2, Granite, 12);
        inventory->AddSlotItems(3, Dirt, 1);
        inventory->RemoveSlotItems(3, 1);
        Entities::ValueTree saved;
        Entities::EntityIdIndex ids;
        inventory->Save(saved, ids);
        Entities::ValueTree& slots = saved.GetTree("Slots");
        EXPECT_EQ(slots.Count(), 1);
        EXPECT_EQ(slots.GetTree("Slot2").GetValue<int>("Value"), Granite);

        auto copy = GameTests::CreateEntity(*world, "Chest");
        auto* loaded = copy->FindComponent<PlainSlotInventory>(true);
        copy->Values().GetTree("Inventory").MergeFrom(saved);
        Entities::IdEntityIndex none;
        loaded->Load(copy->Values().GetTree("Inventory"), none);
        EXPECT_EQ(loaded->SlotsCount(), 4);
        EXPECT_EQ(loaded->GetSlotCount(2), 12);
        EXPECT_EQ(loaded->GetSlotValue(3), 0);
    }

    TEST_F(ItemsGlTest, PlayerInventoryBar)
    {
        auto carrier = AddEntity("Carrier");
        auto* inventory = carrier->FindComponent<PlayerInventory>(true);
        auto* frame = carrier->FindComponent<FrameComponent>(true);
        frame->Position(Vector3(2.0f, 12.0f, 3.0f));
        frame->Rotation(Engine::Quaternion::Identity);
        // The loaded active slot 7 stands; the setter clamps into the visible bar.
        EXPECT_EQ(inventory->ActiveSlotIndex(), 7);
        EXPECT_EQ(inventory->VisibleSlotsCount(), 10);
        inventory->ActiveSlotIndex(15);
        EXPECT_EQ(inventory->ActiveSlotIndex(), 9);
        inventory->ActiveSlotIndex(-3);
        EXPECT_EQ(inventory->ActiveSlotIndex(), 0);
        inventory->ActiveSlotIndex(7);
        inventory->AddSlotItems(6, Granite, 20);

        // 12 is 10: no change, nothing dropped.
        inventory->VisibleSlotsCount(12);
        EXPECT_TRUE(items->DroppedItems().empty());
        // Shrinking the bar drops the hidden stack as one item in front of the player.
        inventory->VisibleSlotsCount(4);
        EXPECT_EQ(inventory->ActiveSlotIndex(), 3);
        ASSERT_EQ(items->DroppedItems().size(), 1u);
        const DroppedItem& dropped = *items->DroppedItems()[0];
        EXPECT_EQ(dropped.Value, Granite);
        EXPECT_EQ(dropped.Count, 20);
        EXPECT_EQ(dropped.Position, Vector3(2.0f, 12.5f, 3.0f));
        EXPECT_EQ(dropped.Velocity, Vector3(0.0f, 0.0f, -1.0f));
        // Hidden bar slots take nothing, so items go to the backpack.
        EXPECT_EQ(inventory->GetSlotCapacity(5, Granite), 0);
        EXPECT_EQ(SlotInventory::FindAcquireSlotForItem(*inventory, Granite), 0);
        for (int slot = 0; slot < 4; ++slot)
            inventory->AddSlotItems(slot, Dirt, 1);
        EXPECT_EQ(SlotInventory::FindAcquireSlotForItem(*inventory, Granite), 10);
        // With no bar at all the active slot reads -1, and negative requests 0.
        inventory->VisibleSlotsCount(0);
        inventory->ActiveSlotIndex(2);
        EXPECT_EQ(inventory->ActiveSlotIndex(), -1);
        inventory->ActiveSlotIndex(-1);
        EXPECT_EQ(inventory->ActiveSlotIndex(), 0);
    }

    TEST_F(ItemsGlTest, DropAllThrowsEveryStackUpwards)
    {
        auto chest = AddEntity("Chest");
        auto* inventory = chest->FindComponent<PlainSlotInventory>(true);
        inventory->AddSlotItems(0, Granite, 3);
        inventory->AddSlotItems(2, Dirt, 4);
        inventory->DropAllItems(Vector3(1.0f, 11.0f, 1.0f));
        ASSERT_EQ(items->DroppedItems().size(), 2u);
        for (const auto& item : items->DroppedItems())
        {
            float speed = item->Velocity.Length();
            EXPECT_GE(speed, 4.999f);
            EXPECT_LE(speed, 10.001f);
            EXPECT_GT(item->Velocity.Y, 0.0f);
        }
        EXPECT_EQ(items->DroppedItems()[1]->Count, 4);
        EXPECT_EQ(inventory->GetSlotCount(0) + inventory->GetSlotCount(2), 0);
    }

    TEST_F(ItemsGlTest, TossAndExpiry)
    {
        std::vector<int> added;
        items->DroppedItemAdded.Add([&](DroppedItem& item) { added.push_back(item.Value); });
        for (int i = 0; i < 20; ++i)
        {
            DroppedItem& tossed =
                items->AddDroppedItem(Granite, 1, Vector3(0.5f, 10.0f, 0.5f), std::nullopt, std::nullopt);
            EXPECT_GE(tossed.Velocity.Y, 1.0f);
            EXPECT_LE(tossed.Velocity.Y, 1.2f);
            EXPECT_LE(std::abs(tossed.Velocity.X), 0.5f);
            DroppedItem& spark =
                items->AddDroppedItem(Experience, 1, Vector3(0.5f, 10.0f, 0.5f), std::nullopt, std::nullopt);
            EXPECT_EQ(spark.Velocity.Y, 3.0f);
            float sideways = std::hypot(spark.Velocity.X, spark.Velocity.Z);
            EXPECT_GE(sideways, 1.499f);
            EXPECT_LE(sideways, 2.001f);
        }
        EXPECT_EQ(added.size(), 40u);

        // Few items: terrain items last 120 s, others 480 s; exactly at the limit an item stays.
        items->DroppedItemAdded.Clear();
        while (!items->DroppedItems().empty())
        {
            items->DroppedItems().front()->ToRemove = true;
            Step();
        }
        DroppedItem& stone = Drop(Granite, 1, Vector3(0.5f, 10.0f, 0.5f));
        DroppedItem& plain = Drop(Plain, 1, Vector3(1.5f, 10.0f, 1.5f));
        stone.CreationTime = plain.CreationTime = info->TotalGameTime() - 120.0 + 0.02;
        Step();
        EXPECT_FALSE(stone.ToRemove);
        Step();
        EXPECT_TRUE(stone.ToRemove);
        EXPECT_FALSE(plain.ToRemove);
        std::vector<int> removed;
        items->DroppedItemRemoved.Add([&](DroppedItem& item) { removed.push_back(item.Value); });
        Step();
        EXPECT_EQ(removed, std::vector<int>{Granite});
        // Many items: the others last 120 s.
        for (int i = 0; i < 81; ++i)
            Drop(Plain, 1, Vector3(2.5f, 10.0f, 2.5f));
        Step();
        EXPECT_TRUE(plain.ToRemove);
    }

    TEST_F(ItemsGlTest, PickupByTheFirstLivingPlayerWithRoom)
    {
        Player first(*world, Vector3(0.5f, 10.0f, 0.5f));
        Player second(*world, Vector3(0.5f, 10.0f, 0.5f));
        // A fresh item cannot be taken, even at the feet.
        DroppedItem& young = Drop(Granite, 3, Vector3(0.5f, 10.5f, 0.5f));
        young.CreationTime = info->TotalGameTime();
        Step();
        EXPECT_FALSE(young.ToRemove);
        EXPECT_EQ(first.inventory->GetSlotCount(0), 0);

        // Older, it goes whole to the first player only.
        young.CreationTime = info->TotalGameTime() - 1.0;
        young.Position = Vector3(0.5f, 10.5f, 0.5f);
        young.Velocity = Vector3::Zero;
        Step();
        EXPECT_TRUE(young.ToRemove);
        EXPECT_EQ(first.inventory->GetSlotCount(0), 3);
        // The taker hears it at once, a little low.
        const auto& queue = world->FindSubsystem<AudioSubsystem>(true)->QueuedSounds();
        ASSERT_EQ(QueuedSounds("Audio/ItemPickup"), 1u);
        EXPECT_EQ(queue.back().Time, clock->GameTime());
        EXPECT_EQ(queue.back().Pitch, -0.4f);
        EXPECT_EQ(second.inventory->GetSlotCount(0), 0);

        // A dead player takes nothing; a full inventory takes only what fits and leaves the rest.
        first.health.Health(0.0f);
        for (int slot = 1; slot < 16; ++slot)
            second.inventory->AddSlotItems(slot, Dirt, 40);
        second.inventory->AddSlotItems(0, Granite, 35);
        DroppedItem& pile = Drop(Granite, 10, Vector3(0.5f, 10.5f, 0.5f));
        pile.CreationTime = info->TotalGameTime() - 1.0;
        Step();
        EXPECT_FALSE(pile.ToRemove);
        EXPECT_EQ(pile.Count, 5);
        // Taking a part makes no sound.
        EXPECT_EQ(QueuedSounds("Audio/ItemPickup"), 1u);
        EXPECT_EQ(second.inventory->GetSlotCount(0), 40);
        // Now nothing fits: the item is neither taken nor pulled.
        pile.Position = Vector3(0.5f, 11.8f, 0.5f);
        Step();
        EXPECT_FALSE(pile.FlyToPosition);

        // Experience needs no room and raises the level.
        DroppedItem& spark = Drop(Experience, 91, Vector3(0.5f, 10.5f, 0.5f));
        spark.CreationTime = info->TotalGameTime() - 1.0;
        Step();
        EXPECT_TRUE(spark.ToRemove);
        EXPECT_GE(second.record->Level(), 2.0f);
        EXPECT_LT(second.record->Level(), 2.02f);
    }

    TEST_F(ItemsGlTest, ItemsWithinReachFlyToThePlayer)
    {
        Player player(*world, Vector3(0.5f, 10.0f, 0.5f));
        player.body.Velocity(Vector3(2.0f, 0.0f, 0.0f));
        DroppedItem& item = Drop(Granite, 1, Vector3(1.7f, 10.75f, 0.5f));
        item.CreationTime = info->TotalGameTime() - 1.0;
        Step();
        ASSERT_TRUE(item.FlyToPosition);
        // Aimed where the player will be: 0.1 s per cell of distance ahead.
        EXPECT_NEAR(item.FlyToPosition->X, 0.5f + 2.0f * 0.12f, 1e-4f);
        for (int i = 0; i < 30 && !item.ToRemove; ++i)
            Step();
        EXPECT_TRUE(item.ToRemove);
        EXPECT_EQ(player.inventory->GetSlotCount(0), 1);
    }

    TEST_F(ItemsGlTest, ItemsFallBounceAndEscapeSolidBlocks)
    {
        // Falling onto the floor it stops the frame it hits and keeps a quarter of its speed, reversed.
        DroppedItem& item = Drop(Plain, 1, Vector3(0.5f, 10.05f, 0.5f), Vector3(0.0f, -4.0f, 0.0f));
        Step();
        EXPECT_EQ(item.Position.Y, 10.05f);
        EXPECT_GT(item.Velocity.Y, 0.0f);
        EXPECT_NEAR(item.Velocity.Y, (1.0f - 0.2f) * std::pow(0.5f, 0.02f), 1e-5f);
        for (int i = 0; i < 200; ++i)
            Step();
        EXPECT_GE(item.Position.Y, 10.0f);
        EXPECT_LT(item.Position.Y, 10.1f);

        // Fast along the face, it keeps 95 %.
        DroppedItem& skimming = Drop(Plain, 1, Vector3(3.5f, 10.05f, 3.5f), Vector3(12.0f, -4.0f, 0.0f));
        Step();
        EXPECT_NEAR(skimming.Velocity.X, 12.0f * 0.95f * std::pow(0.5f, 0.02f), 1e-4f);

        // Inside stone it heads for the centre of the nearest free cell.
        DroppedItem& buried = Drop(Plain, 1, Vector3(5.5f, 8.5f, 5.5f), Vector3(0.0f, -1.0f, 0.0f));
        Step();
        ASSERT_TRUE(buried.FlyToPosition);
        EXPECT_EQ(*buried.FlyToPosition, Vector3(5.5f, 10.5f, 5.5f));
        // Deep inside with nothing free within 3 cells it is removed.
        DroppedItem& deep = Drop(Plain, 1, Vector3(8.5f, 4.5f, 8.5f), Vector3(0.0f, -1.0f, 0.0f));
        Step();
        EXPECT_TRUE(deep.ToRemove);
    }

    TEST_F(ItemsGlTest, MagmaBurnsAndFireBurnsOncePerSecond)
    {
        auto* explosions = world->FindSubsystem<ExplosionSubsystem>(true);
        // A magma pool cell: the item that enters it burns; one created inside it does not.
        SetCell(0, 10, 0, Magma);
        DroppedItem& born = Drop(Plain, 1, Vector3(0.5f, 10.2f, 0.5f));
        Step();
        EXPECT_FALSE(born.ToRemove);
        DroppedItem& falling = Drop(Plain, 1, Vector3(0.5f, 11.4f, 0.5f), Vector3::Zero);
        falling.InFluid = false;
        Step();
        EXPECT_FALSE(falling.ToRemove);
        falling.Position = Vector3(0.5f, 10.3f, 0.5f);
        EXPECT_EQ(QueuedSounds("Audio/Burn"), 0u);
        Step();
        EXPECT_TRUE(falling.ToRemove);
        EXPECT_TRUE(explosions->Requests().empty());
        EXPECT_EQ(QueuedSounds("Audio/Burn"), 1u);

        // Fire standing in the item's cell burns it within a second of game time (the clock runs while
        // a player is in the world).
        Player player(*world, Vector3(20.5f, 10.0f, 20.5f));
        SetCell(4, 10, 4, CellValue::Make(Fire, 0, 0));
        DroppedItem& burning = Drop(Plain, 1, Vector3(4.5f, 10.05f, 4.5f));
        bool burnt = false;
        for (int i = 0; i < 60 && !burnt; ++i)
        {
            Engine::Time::FrameDuration = 0.02f;
            clock->Update();
            Step();
            burnt = burning.ToRemove;
        }
        EXPECT_TRUE(burnt);
        EXPECT_EQ(QueuedSounds("Audio/Burn"), 2u);

        // Water only marks the item as wet.
        SetCell(6, 10, 6, Water);
        DroppedItem& wet = Drop(Plain, 1, Vector3(6.5f, 10.3f, 6.5f), Vector3::Zero);
        wet.InFluid = false;
        Step();
        EXPECT_TRUE(wet.InFluid);
        EXPECT_FALSE(wet.ToRemove);
        EXPECT_EQ(QueuedSounds("Audio/Splash"), 1u);
        // Already wet, it splashes no more.
        Step();
        EXPECT_EQ(QueuedSounds("Audio/Splash"), 1u);
    }

    TEST_F(ItemsGlTest, ItemsSaveAndLoadSilently)
    {
        Drop(Granite, 5, Vector3(0.5f, 10.0f, 0.5f), Vector3(1.0f, 2.0f, 3.0f));
        Engine::Matrix stuck = Engine::Matrix::CreateTranslation(3.0f, 11.0f, 4.0f);
        items->AddDroppedItem(Dirt, 1, Vector3(3.0f, 11.0f, 4.0f), Vector3::Zero, stuck);
        Entities::ValueTree saved;
        items->Save(saved);
        // Through the XML form, as the world file keeps it.
        pugi::xml_document document;
        saved.Save(document.append_child("Values"));
        Entities::ValueTree read;
        read.Load(document.child("Values"));

        int announced = 0;
        items->DroppedItemAdded.Add([&](DroppedItem&) { ++announced; });
        items->Load(read);
        EXPECT_EQ(announced, 0);
        ASSERT_EQ(items->DroppedItems().size(), 2u);
        const DroppedItem& first = *items->DroppedItems()[0];
        EXPECT_EQ(first.Count, 5);
        EXPECT_EQ(first.Velocity, Vector3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(first.CreationTime, 100.0);
        EXPECT_FALSE(first.StuckMatrix);
        ASSERT_TRUE(items->DroppedItems()[1]->StuckMatrix);
        EXPECT_EQ(items->DroppedItems()[1]->StuckMatrix->Translation(), Vector3(3.0f, 11.0f, 4.0f));
        EXPECT_TRUE(items->DroppedItems()[1]->InFluid);
    }

    TEST_F(ItemsGlTest, TheWorldsSoundsWaitForTheirTimeAndMutedOnesPlayOnAsTheyWere)
    {
        Engine::Mixer::Initialize();
        SettingsManager::SoundsVolume(1.0f);
        auto* audio = world->FindSubsystem<AudioSubsystem>(true);
        audio->PlaySound(SoundHelper::ClickSound, 1.0f, 0.0f, 0.0f, 0.0f);
        // Too quiet to hear: dropped when it comes due.
        audio->PlaySound(SoundHelper::ClickSound, 0.04f, 0.0f, 0.0f, 0.0f);
        // Not yet due.
        audio->PlaySound(SoundHelper::ClickSound, 1.0f, 0.0f, 0.0f, 5.0f);
        EXPECT_EQ(audio->SoundsCount(), 0) << "nothing plays inside the call";
        audio->Update(0.0f);
        EXPECT_EQ(audio->SoundsCount(), 1);
        ASSERT_EQ(audio->QueuedSounds().size(), 1u);
        EXPECT_EQ(audio->QueuedSounds()[0].Time, clock->GameTime() + 5.0);
        audio->Mute();
        audio->Unmute();
        audio->Mute();
        EXPECT_EQ(audio->SoundsCount(), 1) << "a muted sound is kept";
        // The world's sounds go before the device closes.
        CloseWorld();
        Engine::Mixer::Shutdown();
    }
} // namespace ItemsGlTests
