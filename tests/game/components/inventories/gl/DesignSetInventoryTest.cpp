// The design set inventory in a world with its design subsystem: one unlimited slot per chain of
// designs under the chain's smallest index, slots that never change, the chosen set saved by name,
// and a listing that keeps no design from being freed.
#include "entity/EntityIdIndex.h"
#include "entity/ValueTree.h"
#include "game/blocks/VoxelDesign.h"
#include "game/blocks/models/DesignBlock.h"
#include "game/components/inventories/DesignSetInventory.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/support/CreatureTemplate.h"
#include "tests/game/support/WorldGlTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace DesignSetInventoryTests
{
    using namespace Game;

    namespace
    {
        constexpr int Granite = 3;

        std::shared_ptr<VoxelDesign> Design(int value, int n = 2)
        {
            auto d = std::make_shared<VoxelDesign>(nullptr);
            d->SetValues(n, std::vector<int>(static_cast<std::size_t>(n * n * n), value));
            return d;
        }

        std::string Templates(const std::string& parameters)
        {
            return "<EntityTemplate Name=\"Designer\" Guid=\"" + GameTests::TemplateId(0x400) + "\">" +
                   GameTests::ComponentTemplate("DesignSetInventory", 0x401, "Game::DesignSetInventory", 0,
                                                parameters) +
                   "</EntityTemplate>";
        }

        class DesignSetInventoryTest : public GameTests::WorldGlTest
        {
        protected:
            void Open(const std::string& parameters = GameTests::TemplateParameter("DesignSetName", "string", "Lamps"))
            {
                CloseWorld();
                world = GameTests::BuildWorld(GameTests::AllWorldSubsystems(), "data:Worlds/DesignSets",
                                              Templates(parameters));
                designs = world->FindSubsystem<VoxelDesignSubsystem>(true);
            }

            // A designer entity added to the world; its inventory.
            DesignSetInventory& Add()
            {
                entity = GameTests::CreateEntity(*world, "Designer");
                world->AddEntity(entity);
                return *entity->FindComponent<DesignSetInventory>(true);
            }

            void TearDown() override
            {
                if (entity && entity->IsAddedToContainer())
                    (void)world->RemoveEntity(*entity, true);
                entity = nullptr;
                WorldGlTest::TearDown();
            }

            // Registers the design at the slot.
            std::shared_ptr<VoxelDesign> At(int index, int value)
            {
                auto d = Design(value);
                designs->SetDesignAtIndex(index, d);
                return d;
            }

            VoxelDesignSubsystem* designs = nullptr;
            std::shared_ptr<Entities::Entity> entity;
        };
    } // namespace

    TEST_F(DesignSetInventoryTest, ListsEachChainOnceUnderItsSmallestIndex)
    {
        Open();
        auto& inventory = Add();
        // A chain of 9 -> 5 (the later member links back to the earlier one), a loop of 2 <-> 7, and a
        // design on its own at 3. Each design is held in a set so that the collection keeps it.
        DesignSet* keep = designs->AddDesignSet("Keep", nullptr);
        auto five = At(5, Granite), nine = At(9, Granite + 1), two = At(2, Granite + 2), seven = At(7, Granite + 3),
             three = At(3, Granite + 4);
        nine->Next(five);
        two->Next(seven);
        seven->Next(two);
        for (auto* d : {five.get(), nine.get(), two.get(), seven.get(), three.get()})
            d->DesignSet = keep;
        // After Load the list is empty until it is filled.
        EXPECT_EQ(inventory.SlotsCount(), 0);
        inventory.FillSlots();
        std::vector<int> indices;
        for (int i = 0; i < inventory.SlotsCount(); ++i)
        {
            const int value = inventory.GetSlotValue(i);
            EXPECT_EQ(CellValue::Content(value), DesignBlock::Index);
            EXPECT_EQ(CellValue::Light(value), 0);
            EXPECT_EQ(value, DesignSetInventory::DesignItemValue(
                                 *designs->GetDesign(DesignBlock::GetDesignIndex(CellValue::Data(value)))));
            indices.push_back(DesignBlock::GetDesignIndex(CellValue::Data(value)));
        }
        EXPECT_EQ(indices, (std::vector<int>{2, 3, 5}));
        inventory.ClearSlots();
        EXPECT_EQ(inventory.SlotsCount(), 0);
    }

    TEST_F(DesignSetInventoryTest, SlotsAreUnlimitedAndNeverChange)
    {
        Open();
        auto& inventory = Add();
        designs->AddDesignSet("Keep", nullptr);
        auto d = At(4, Granite);
        d->DesignSet = designs->DesignSets().front().get();
        inventory.FillSlots();
        ASSERT_EQ(inventory.SlotsCount(), 1);
        const int value = inventory.GetSlotValue(0);
        EXPECT_EQ(inventory.VisibleSlotsCount(), 1);
        inventory.VisibleSlotsCount(5);
        EXPECT_EQ(inventory.VisibleSlotsCount(), 1);
        EXPECT_EQ(inventory.ActiveSlotIndex(), -1);
        inventory.ActiveSlotIndex(0);
        EXPECT_EQ(inventory.ActiveSlotIndex(), -1);
        struct Case
        {
            int slot;
            int value;
            int count;
        };
        for (Case c : {Case{0, value, 9999}, Case{1, 0, 0}, Case{-1, 0, 0}})
        {
            EXPECT_EQ(inventory.GetSlotValue(c.slot), c.value) << c.slot;
            EXPECT_EQ(inventory.GetSlotCount(c.slot), c.count) << c.slot;
            EXPECT_EQ(inventory.GetSlotCapacity(c.slot, Granite), 99980001) << c.slot;
        }
        for (int count : {1, 64, 9999})
            EXPECT_EQ(inventory.RemoveSlotItems(0, count), 1);
        inventory.AddSlotItems(0, Granite, 3);
        EXPECT_EQ(inventory.GetSlotValue(0), value);
        EXPECT_EQ(inventory.GetSlotCount(0), 9999);
        // No handler processes granite: dropped on a slot it is used up.
        EXPECT_EQ(inventory.GetSlotProcessCapacity(0, Granite), 9999);
        int processedValue = -1, processedCount = -1;
        inventory.ProcessSlotItems(0, Granite, 5, 5, processedValue, processedCount);
        EXPECT_EQ(processedValue, 0);
        EXPECT_EQ(processedCount, 0);
        EXPECT_EQ(inventory.GetSlotValue(0), value);
    }

    TEST_F(DesignSetInventoryTest, TheChosenSetIsSavedByNameAndForgottenWhenItGoes)
    {
        Open();
        designs->AddDesignSet("Other", nullptr);
        DesignSet* lamps = designs->AddDesignSet("Lamps", nullptr);
        auto& loaded = Add();
        EXPECT_EQ(loaded.DesignSet(), lamps);
        EXPECT_EQ(loaded.PageIndex(), 0);
        loaded.PageIndex(3);
        Entities::ValueTree saved;
        Entities::EntityIdIndex ids;
        loaded.Save(saved, ids);
        EXPECT_EQ(saved.GetValue<std::string>(DesignSetInventory::DesignSetNameKey), "Lamps");

        // A removed set is no longer the chosen one, and the empty name is saved.
        designs->RemoveDesignSet(lamps);
        EXPECT_EQ(loaded.DesignSet(), nullptr);
        Entities::ValueTree after;
        loaded.Save(after, ids);
        EXPECT_EQ(after.GetValue<std::string>(DesignSetInventory::DesignSetNameKey), "");
    }

    TEST_F(DesignSetInventoryTest, AnUnknownSetNameChoosesNoneAndAMissingNameIsAnError)
    {
        Open(GameTests::TemplateParameter("DesignSetName", "string", "lamps"));
        designs->AddDesignSet("Lamps", nullptr);
        {
            auto unknown = GameTests::CreateEntity(*world, "Designer");
            EXPECT_EQ(unknown->FindComponent<DesignSetInventory>(true)->DesignSet(), nullptr);
        }

        Open("");
        EXPECT_ANY_THROW(GameTests::CreateEntity(*world, "Designer"));
    }

    TEST_F(DesignSetInventoryTest, TheListingKeepsNoDesignFromBeingFreed)
    {
        Open();
        auto& inventory = Add();
        auto unused = At(6, Granite);
        unused.reset();
        // Listed while nothing else keeps it, the design is still freed by the next collection, and by
        // the next filling of the list.
        designs->GetDesign(6)->UseCount = 1;
        inventory.FillSlots();
        ASSERT_EQ(inventory.SlotsCount(), 1);
        designs->GetDesign(6)->UseCount = 0;
        designs->CollectUnusedDesigns();
        EXPECT_EQ(designs->GetDesign(6), nullptr);

        At(8, Granite + 1)->UseCount = 1;
        inventory.FillSlots();
        ASSERT_EQ(inventory.SlotsCount(), 1);
        designs->GetDesign(8)->UseCount = 0;
        inventory.FillSlots();
        EXPECT_EQ(designs->GetDesign(8), nullptr);
        EXPECT_EQ(inventory.SlotsCount(), 0);
    }
} // namespace DesignSetInventoryTests
