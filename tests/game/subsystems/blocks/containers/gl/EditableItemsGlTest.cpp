// A memory bank item in a player's hands, in a whole world: edited as an item, placed by the
// player's miner, broken, picked up from where it fell and placed again, it keeps the values it was
// given all the way; the records of items nobody carries any more are forgotten at the next scan.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/blocks/circuits/GateBlocks.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/subsystems/blocks/circuits/CircuitDataEditBehaviours.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ItemScannerSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/game/components/player/gl/MinerWorld.h"

namespace EditableItemsGlTests
{
    using namespace Game;
    using Engine::Point3;
    using Engine::Vector3;

    namespace
    {
        class EditableItemsGlTest : public GameTests::MinerWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                std::vector<std::string> names = GameTests::AllWorldSubsystems();
                names.push_back("NibbleSequenceBehaviourSubsystem");
                return names;
            }

            void SetUp() override
            {
                MinerWorldTest::SetUp();
                settings->GameMode = GameMode::Normal;
                banks = world->FindSubsystem<NibbleSequenceBehaviourSubsystem>(true);
                dropped = world->FindSubsystem<DroppedItemSubsystem>(true);
                scanner = world->FindSubsystem<ItemScannerSubsystem>(true);
                info = world->FindSubsystem<WorldInfoSubsystem>(true);
                // The digger is the world's player, so that what lies at its feet comes to it.
                if (hub->Health() == nullptr)
                    hub->Health(&health);
                record->PlayerComponent(hub);
                hub->PlayerData(record.get());
                world->FindSubsystem<PlayerRegistrySubsystem>(true)->AddPlayer(record);
            }

            // The miner puts the active item on the granite top of the column, aiming at it from the eye.
            bool PlaceOn(int x, int z)
            {
                const Vector3 top(static_cast<float>(x) + 0.5f, 5.0f, static_cast<float>(z) + 0.5f);
                auto hit = miner->RaycastTerrain(Engine::Ray3(eye, Vector3::Normalize(top - eye)), 1);
                return hit && hit->CellFace.Point() == Point3(x, 4, z) && miner->Place(*hit);
            }

            int SlotOf(int value) const
            {
                for (int slot = 0; slot < inventory->SlotsCount(); ++slot)
                    if (inventory->GetSlotCount(slot) > 0 && inventory->GetSlotValue(slot) == value)
                        return slot;
                return -1;
            }

            NibbleSequenceBehaviourSubsystem* banks = nullptr;
            DroppedItemSubsystem* dropped = nullptr;
            ItemScannerSubsystem* scanner = nullptr;
            WorldInfoSubsystem* info = nullptr;
            HealthComponent health;
            std::shared_ptr<PlayerData> record = std::make_shared<PlayerData>();
        };
    } // namespace

    TEST_F(EditableItemsGlTest, AnEditedBankIsPlacedBrokenPickedUpAndPlacedAgainWithItsValues)
    {
        const int blank = CellValue::Make(MemoryBankBlock::Index, 0, 0);
        inventory->AddSlotItems(0, blank, 3);
        inventory->ActiveSlotIndex(0);

        // Edited in the hand: the stack takes an id whose record holds the values.
        auto edited = banks->ItemRecordToEdit(blank);
        edited->LoadString("1234;0");
        edited->Set(200, 9);
        banks->ConfirmItem(*inventory, 0, blank, 3, *edited);
        const int item = inventory->GetSlotValue(0);
        ASSERT_EQ(CellValue::Content(item), MemoryBankBlock::Index);
        ASSERT_NE(CellValue::Data(item), 0);
        ASSERT_EQ(inventory->GetSlotCount(0), 3);
        const std::string values = edited->SaveString(false);

        // Placed: the cell gets a copy, and the id is no setting of the gate.
        const Point3 first(2, 5, 2);
        ASSERT_TRUE(PlaceOn(first.X, first.Z));
        const int placed = terrain->ReadCell(first.X, first.Y, first.Z);
        ASSERT_EQ(CellValue::Content(placed), MemoryBankBlock::Index);
        EXPECT_EQ(CellValue::Data(placed), GateBlock::SetDataFace(CellValue::Data(placed) & 3, 4));
        EXPECT_EQ(inventory->GetSlotCount(0), 2);
        ASSERT_NE(banks->GetBlockData(first), nullptr);
        EXPECT_EQ(banks->GetBlockData(first)->SaveString(false), values);
        // The cell's record is its own: changing it leaves the items' record.
        banks->GetBlockData(first)->Set(1, 1);
        const std::string changed = banks->GetBlockData(first)->SaveString(false);
        EXPECT_EQ(banks->GetItemData(CellValue::Data(item))->SaveString(false), values);

        // Broken: it falls as an item with a new id and a copy of what the cell held.
        const std::size_t before = dropped->DroppedItems().size();
        terrainSubsystem->DestroyCell(10, first.X, first.Y, first.Z, 0, false, true);
        EXPECT_EQ(banks->GetBlockData(first), nullptr);
        ASSERT_EQ(dropped->DroppedItems().size(), before + 1);
        DroppedItem& fallen = *dropped->DroppedItems().back();
        ASSERT_EQ(CellValue::Content(fallen.Value), MemoryBankBlock::Index);
        const int brokenId = CellValue::Data(fallen.Value);
        EXPECT_NE(brokenId, CellValue::Data(item));
        EXPECT_EQ(banks->GetItemData(brokenId)->SaveString(false), changed);

        // Picked up: lying at the player's feet a while, it comes into the inventory.
        fallen.CreationTime = info->TotalGameTime() - 1.0;
        fallen.Position = body->Position() + Vector3(0.0f, 0.5f, 0.0f);
        fallen.Velocity = Vector3::Zero;
        const int fallenValue = fallen.Value;
        for (int i = 0; i < 30 && SlotOf(fallenValue) < 0; ++i)
        {
            info->TotalGameTime(info->TotalGameTime() + 0.02);
            dropped->Update(0.02f);
        }
        const int slot = SlotOf(fallenValue);
        ASSERT_GE(slot, 0) << "the bank was not picked up";
        EXPECT_EQ(inventory->GetSlotCount(slot), 1);

        // Placed again elsewhere: the new cell holds what the broken one held.
        inventory->ActiveSlotIndex(slot);
        const Point3 second(3, 5, 3);
        ASSERT_TRUE(PlaceOn(second.X, second.Z));
        ASSERT_NE(banks->GetBlockData(second), nullptr);
        EXPECT_EQ(banks->GetBlockData(second)->SaveString(false), changed);
        EXPECT_EQ(SlotOf(fallenValue), -1);

        // The next scan (once the picked-up item has left the world) finds no item of the broken bank's
        // id any more, and two of the edited stack.
        dropped->Update(0.02f);
        scanner->ScanAndReport();
        EXPECT_EQ(banks->GetItemData(brokenId), nullptr);
        ASSERT_NE(banks->GetItemData(CellValue::Data(item)), nullptr);
        EXPECT_EQ(banks->GetItemData(CellValue::Data(item))->SaveString(false), values);
        EXPECT_EQ(banks->GetBlockData(second)->SaveString(false), changed) << "cells keep their records";
    }
} // namespace EditableItemsGlTests
