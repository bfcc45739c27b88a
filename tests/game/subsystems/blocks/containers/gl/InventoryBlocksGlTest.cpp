// Blocks that own an entity with an inventory, in a whole world with a player: the block entities
// by cell; a chest, a dispenser and a furnace make their entity when placed and throw its items out
// when broken; thrown items land in chests, and in dispensers only while they collect; a player
// opens their panels; a burning furnace shows a flame that comes and goes with it and its chunk;
// thousands of random moves, splits, drops and pickups between the player's inventory, a chest, a
// furnace and a crafting grid keep the count of every item; a chest broken while its panel is open
// throws its items out once; a block's inventory is worked by the player nearest to it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <pugixml.hpp>
#include <vector>
#include <memory>
#include <string>

#include "entity/Entity.h"
#include "engine/math/RandomGenerator.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/blocks/cubes/FacingCubeBlocks.h"
#include "game/blocks/Contents.h"
#include "game/components/BlockEntityComponent.h"
#include "game/components/inventories/CraftingGridInventory.h"
#include "game/components/inventories/DispenserComponent.h"
#include "game/components/inventories/SlotInventory.h"
#include "game/components/inventories/FurnaceInventory.h"
#include "game/components/inventories/PlayerInventory.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/BlockEntitiesSubsystem.h"
#include "game/subsystems/blocks/containers/InventoryBlockBehaviourSubsystem.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/circuits/LampElements.h"
#include "game/subsystems/particles/FlameParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/ProjectileSubsystem.h"
#include "game/online/ValueConversionHelper.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetTypes.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunk.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/CheckBoxWidget.h"
#include "game/ui/inventory/ContainerPanelWidget.h"
#include "game/ui/inventory/CraftingTablePanelWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/inventory/FurnaceWidget.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/inventory/TwoModeStorageWidget.h"
#include "game/ui/panels/GridPanelWidget.h"
#include "tests/game/components/player/gl/MinerWorld.h"

namespace InventoryBlocksGlTests
{
    using namespace Game;
    using Engine::Point3;
    using Engine::Vector3;

    namespace
    {
        using GameTests::ComponentTemplate;
        using GameTests::Granite;
        using GameTests::TemplateId;
        using GameTests::TemplateParameter;
        using GameTests::TemplateSlots;

        // Builds the XML of one entity template with two components: the block entity component,
        // whose Coordinates start at 0, 0, 0, and an inventory component of the given type. The
        // ids run on from guid: guid itself for the template, guid + 1 and guid + 2 for the
        // components, and guid + 3 is handed to TemplateSlots. Callers therefore have to leave a
        // gap between two guids; the ones below are sixteen apart, such as 0x900 and 0x910.
        std::string BlockEntityTemplate(const std::string& name, int guid, const std::string& type, int slots,
                                        const std::string& more = "")
        {
            // The extra parameters in `more` land between SlotsCount and the slots, inside the
            // inventory component. The furnace uses this for its FireTimeRemaining and HeatLevel
            // values.
            return "<EntityTemplate Name=\"" + name + "\" Guid=\"" + TemplateId(guid) + "\">" +
                   ComponentTemplate("Block", guid + 1, "Game::BlockEntityComponent", 0,
                                     TemplateParameter("Coordinates", "Point3", "0, 0, 0")) +
                   ComponentTemplate("Inventory", guid + 2, type, 1,
                                     TemplateParameter("SlotsCount", "int", std::to_string(slots)) + more +
                                         TemplateSlots(guid + 3)) +
                   "</EntityTemplate>";
        }

        // The shared world of these tests. Most tests work on the one cell below: Place changes it
        // through the terrain subsystem so that the block behaviours run, InventoryAt reaches the
        // inventory of the entity that this made, and Flames and Sounds count the visible and
        // audible effects.
        class InventoryBlocksGlTest : public GameTests::MinerWorldTest
        {
        protected:
            // The container behaviours are added to the common list by name. SetUp and the tests
            // look some of them up by type afterwards, so a handler used in a new test has to be
            // named here too.
            std::vector<std::string> Subsystems() const override
            {
                std::vector<std::string> names = GameTests::AllWorldSubsystems();
                for (const char* name :
                     {"BlockEntitiesSubsystem", "ChestBehaviourSubsystem", "DispenserBehaviourSubsystem",
                      "FurnaceBehaviourSubsystem", "CraftingTableBehaviourSubsystem"})
                    names.push_back(name);
                return names;
            }

            // Gives the templates that the behaviours create their entities from, under the names
            // the behaviours themselves declare, plus two for the tests alone. "Grid" and "Loose"
            // have an inventory but no block entity component, so they belong to no cell. The
            // chest gets only 4 slots, which lets a test fill it completely in a few lines.
            std::string MoreTemplates() const override
            {
                return MinerWorldTest::MoreTemplates() +
                       BlockEntityTemplate(ChestBehaviourSubsystem::EntityTemplateName, 0x900,
                                           "Game::PlainSlotInventory", 4) +
                       BlockEntityTemplate(DispenserBehaviourSubsystem::EntityTemplateName, 0x910,
                                           "Game::DispenserComponent", 9) +
                       BlockEntityTemplate(CraftingTableBehaviourSubsystem::EntityTemplateName, 0x950,
                                           "Game::CraftingGridInventory", 11) +
                       BlockEntityTemplate(FurnaceBehaviourSubsystem::EntityTemplateName, 0x920,
                                           "Game::FurnaceInventory", 5,
                                           TemplateParameter("FireTimeRemaining", "float", "0") +
                                               TemplateParameter("HeatLevel", "float", "0")) +
                       "<EntityTemplate Name=\"Grid\" Guid=\"" + TemplateId(0x940) + "\">" +
                       ComponentTemplate("Inventory", 0x941, "Game::CraftingGridInventory", 0,
                                         TemplateParameter("SlotsCount", "int", "11") + TemplateSlots(0x942)) +
                       "</EntityTemplate>" + "<EntityTemplate Name=\"Loose\" Guid=\"" + TemplateId(0x930) + "\">" +
                       ComponentTemplate("Inventory", 0x931, "Game::PlainSlotInventory", 0,
                                         TemplateParameter("SlotsCount", "int", "2") + TemplateSlots(0x932)) +
                       "</EntityTemplate>";
            }

            // Runs before each test, after the base class has built the world. The texts and
            // widget classes are process-wide and are set up once, while the recipes are loaded
            // again each time because the random walk test swaps them out.
            void SetUp() override
            {
                // The base class has to go first: the terrain and world used below come from it.
                MinerWorldTest::SetUp();
                // The panels' layouts name display texts and widget classes.
                static const bool texts = []
                {
                    // The table is loaded before the lookup into it is installed. The surrounding
                    // lambda initialises a static, so this block runs for the first test only and
                    // later tests reuse its result.
                    TextTable::Load();
                    ValueConversionHelper::SetTextLookup([](std::string_view key) { return TextTable::Get(key); });
                    WidgetTypes::EnsureRegistered();
                    return true;
                }();
                (void)texts;
                // The shipped recipes, whichever test ran before (one replaces them for its own run).
                CraftingRecipeBook::Initialize();
                for (TerrainChunk* chunk : *terrain->AllChunks())
                    chunk->AreBehavioursNotified = true;
                // These subsystems belong to the world; the fixture only keeps plain pointers to
                // them, renewed for each test.
                blockEntities = world->FindSubsystem<BlockEntitiesSubsystem>(true);
                dropped = world->FindSubsystem<DroppedItemSubsystem>(true);
                particles = world->FindSubsystem<ParticleSubsystem>(true);
                furnaces = world->FindSubsystem<FurnaceBehaviourSubsystem>(true);
            }

            // Goes through ChangeCell, so the handlers see the old block leave and the new one
            // arrive, and entities are made or removed. Value 0 breaks the block. Tests that want
            // a cell without its entity call WriteCellUnchecked on the terrain instead.
            void Place(const Point3& cell, int value) { terrainSubsystem->ChangeCell(cell.X, cell.Y, cell.Z, value); }

            // Gives null when the cell has no block entity. The component found belongs to that
            // entity, so the pointer must not be used once the block has been broken, while a
            // change of data or of furnace state leaves it valid.
            template <typename T> T* InventoryAt(const Point3& cell) const
            {
                BlockEntityComponent* block = blockEntities->GetBlockEntity(cell);
                return block != nullptr ? block->Entity()->FindComponent<T>(true) : nullptr;
            }

            // Counts the flame systems held by the particle subsystem itself, by their dynamic
            // type. The furnace handler also keeps its own map of flames by cell; checking both
            // shows a flame that was dropped from the map but left burning, or the reverse.
            int Flames() const
            {
                return static_cast<int>(std::count_if(
                    particles->ParticleSystems().begin(), particles->ParticleSystems().end(),
                    [](const auto& system) { return dynamic_cast<FlameParticleSystem*>(system.get()) != nullptr; }));
            }

            // Makes the hit by hand, without casting a ray, always on face 4. The value is read
            // from the terrain at the time of the call, so the block has to be placed first.
            TerrainRaycastHit HitOn(const Point3& cell) const
            {
                TerrainRaycastHit hit;
                hit.CellFace = CellFace(cell.X, cell.Y, cell.Z, 4);
                hit.Value = terrain->ReadCell(cell.X, cell.Y, cell.Z);
                return hit;
            }

            // Counts the queued sounds with this name and clears nothing. Sounds of earlier steps
            // stay in the count, which is why tests that click more than once compare with a
            // number taken just before.
            int Sounds(const std::string& name) const
            {
                auto* audio = world->FindSubsystem<AudioSubsystem>(true);
                return static_cast<int>(std::count_if(audio->QueuedSounds().begin(), audio->QueuedSounds().end(),
                                                      [&](const auto& s) { return s.Name == name; }));
            }

            BlockEntitiesSubsystem* blockEntities = nullptr;
            DroppedItemSubsystem* dropped = nullptr;
            ParticleSubsystem* particles = nullptr;
            FurnaceBehaviourSubsystem* furnaces = nullptr;
            // The centre of this cell is (2.5, 5.5, 2.5), the point that the expected positions
            // below are derived from.
            const Point3 cell{2, 5, 2};
        };
    } // namespace

    TEST_F(InventoryBlocksGlTest, EachBlockReachesItsHandlerThroughTheRegistry)
    {
        auto* registry = world->FindSubsystem<BlockBehaviourRegistry>(true);
        // The cold and the burning furnace share one handler. That is what lets a furnace change
        // between the two contents without losing its entity, as the lighting test further down
        // shows.
        const std::pair<int, BlockBehaviourSubsystem*> cases[] = {
            {Game::Contents::Chest, world->FindSubsystem<ChestBehaviourSubsystem>(true)},
            {SixFacingCubeBlock::Index, world->FindSubsystem<DispenserBehaviourSubsystem>(true)},
            {Game::Contents::Furnace, furnaces},
            {Game::Contents::LitFurnace, furnaces},
        };
        for (const auto& [content, handler] : cases)
        {
            const auto& handlers = registry->GetBlockBehaviors(content);
            // The handler only has to be among those registered for the content, so other
            // behaviours may listen to the same block without breaking this test.
            EXPECT_NE(std::find(handlers.begin(), handlers.end(), handler), handlers.end()) << "content " << content;
        }
    }

    TEST_F(InventoryBlocksGlTest, TheBlockEntitiesFindTheEntityOfACellUntilItLeaves)
    {
        auto first = GameTests::CreateEntity(*world, ChestBehaviourSubsystem::EntityTemplateName);
        // The entity is given its cell before it joins the world, so it can be found by that cell
        // as soon as it has been added.
        first->FindComponent<BlockEntityComponent>(true)->Coordinates(cell);
        world->AddEntity(first);
        BlockEntityComponent* firstBlock = first->FindComponent<BlockEntityComponent>(true);
        EXPECT_EQ(blockEntities->GetBlockEntity(cell.X, cell.Y, cell.Z), firstBlock);
        EXPECT_EQ(blockEntities->GetBlockEntity(cell.X + 1, cell.Y, cell.Z), nullptr);

        // An entity without a block entity component is ignored coming and going.
        auto loose = GameTests::CreateEntity(*world, "Loose");
        world->AddEntity(loose);
        // The size is still 1: the loose entity has an inventory but no cell, and adding it must
        // not touch the map. Its removal must not either, which the next lookup checks.
        EXPECT_EQ(blockEntities->BlockEntities().size(), 1u);
        (void)world->RemoveEntity(*loose, true);
        EXPECT_EQ(blockEntities->GetBlockEntity(cell), firstBlock);

        // A second entity on the same cell takes it over; the first one leaving does not take it away.
        auto second = GameTests::CreateEntity(*world, ChestBehaviourSubsystem::EntityTemplateName);
        second->FindComponent<BlockEntityComponent>(true)->Coordinates(cell);
        world->AddEntity(second);
        BlockEntityComponent* secondBlock = second->FindComponent<BlockEntityComponent>(true);
        EXPECT_EQ(blockEntities->GetBlockEntity(cell), secondBlock);
        (void)world->RemoveEntity(*first, true);
        // The entry for the cell now belongs to the second entity. Removal has to compare the
        // entity and not just the coordinates; erasing by cell alone would lose the second chest
        // here.
        EXPECT_EQ(blockEntities->GetBlockEntity(cell), secondBlock);
        (void)world->RemoveEntity(*second, true);
        EXPECT_EQ(blockEntities->GetBlockEntity(cell), nullptr);
        EXPECT_TRUE(blockEntities->BlockEntities().empty());
    }

    TEST_F(InventoryBlocksGlTest, PlacingABlockMakesItsEntityAndBreakingItThrowsTheItemsOutAtTheCentre)
    {
        struct Case
        {
            const char* Name;
            int Value;
        };
        const Case cases[] = {
            {"chest", CellValue::Make(Game::Contents::Chest, 0, 1)},
            {"dispenser", CellValue::Make(SixFacingCubeBlock::Index, 0, 1)},
            {"furnace", CellValue::Make(Game::Contents::Furnace, 0, 1)},
            {"burning furnace", CellValue::Make(Game::Contents::LitFurnace, 0, 1)},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            // Taken anew in each round, because the round has to end with the same number of
            // entities it began with: one more after placing, and back again after breaking.
            const int entitiesBefore = world->Entities().Count();
            Place(cell, c.Value);
            BlockEntityComponent* block = blockEntities->GetBlockEntity(cell);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(block->Coordinates(), cell);
            EXPECT_EQ(world->Entities().Count(), entitiesBefore + 1);
            InventorySlots* inventory = nullptr;
            // The cases have different inventory classes, so the inventory is found by its common
            // base among the entity's components rather than by an exact type.
            for (const auto& component : block->Entity()->Components())
                if (auto* slots = dynamic_cast<InventorySlots*>(component.get()))
                    inventory = slots;
            ASSERT_NE(inventory, nullptr);
            inventory->AddSlotItems(0, CellValue::Make(Granite, 0, 0), 5);
            inventory->AddSlotItems(1, CellValue::Make(Granite, 0, 0), 2);

            // Items thrown out in earlier rounds are still in the world. The count below starts at
            // this index, which relies on new items being added at the end of the list.
            const std::size_t itemsBefore = dropped->DroppedItems().size();
            Place(cell, 0);
            EXPECT_EQ(blockEntities->GetBlockEntity(cell), nullptr);
            EXPECT_EQ(world->Entities().Count(), entitiesBefore);
            int count = 0;
            for (std::size_t i = itemsBefore; i < dropped->DroppedItems().size(); ++i)
            {
                const DroppedItem& item = *dropped->DroppedItems()[i];
                EXPECT_EQ(item.Value, CellValue::Make(Granite, 0, 0));
                // Items are scattered a little around the centre of the cell, hence the tolerance
                // of 0.6 instead of an exact position.
                EXPECT_NEAR(Vector3::Distance(item.Position, Vector3(2.5f, 5.5f, 2.5f)), 0.0f, 0.6f);
                count += item.Count;
            }
            // 5 from the first slot and 2 from the second. The sum is checked and not the number
            // of dropped items, so it does not matter how the stacks are divided when they are
            // thrown.
            EXPECT_EQ(count, 7);
            // This matters for the burning furnace, the one case that lights a flame when placed;
            // for the others it holds from the start.
            EXPECT_EQ(Flames(), 0);
        }
        // A cell without an entity is left alone.
        const int entitiesBefore = world->Entities().Count();
        // Written past the behaviours, this chest gets no entity. Breaking it must then cope with
        // finding none in the cell and must not remove some other entity.
        terrain->WriteCellUnchecked(cell.X, cell.Y, cell.Z, CellValue::Make(Game::Contents::Chest, 0, 0));
        Place(cell, 0);
        EXPECT_EQ(world->Entities().Count(), entitiesBefore);
    }

    TEST_F(InventoryBlocksGlTest, AChestTakesWhatFitsOfAThrownStackAndAProjectileAsOneItem)
    {
        auto* chests = world->FindSubsystem<ChestBehaviourSubsystem>(true);
        Place(cell, CellValue::Make(Game::Contents::Chest, 0, 0));
        auto* chest = InventoryAt<PlainSlotInventory>(cell);
        ASSERT_NE(chest, nullptr);
        const int granite = CellValue::Make(Granite, 0, 0);
        const int dirt = CellValue::Make(2, 0, 0);
        // The capacity is asked from the slot and not written as a number, so the sums below hold
        // whatever the stack size of granite is.
        const int max = chest->GetSlotCapacity(0, granite);
        // Three slots full of dirt, the last with room for three granite.
        for (int slot = 0; slot < 3; ++slot)
            chest->AddSlotItems(slot, dirt, chest->GetSlotCapacity(slot, dirt));
        // With max - 3 in the slot, a stack of 5 splits: 3 go in, which fills the slot to max, and
        // 2 stay in the thrown item.
        chest->AddSlotItems(3, granite, max - 3);

        DroppedItem stack;
        stack.Value = granite;
        stack.Count = 5;
        stack.Position = Vector3(2.5f, 6.2f, 2.5f);
        chests->OnHitByProjectile(CellFace(cell.X, cell.Y, cell.Z, 4), stack);
        EXPECT_EQ(chest->GetSlotCount(3), max);
        // The handler lowers the count of the item it was given. As something is left over, the
        // item must stay in the world, so it is not marked for removal.
        EXPECT_EQ(stack.Count, 2);
        EXPECT_FALSE(stack.ToRemove);
        EXPECT_EQ(Sounds(InventoryBlockBehaviourSubsystem::PickupSound), 1);

        // Nothing fits any more: the stack stays as it is, without a sound.
        chests->OnHitByProjectile(CellFace(cell.X, cell.Y, cell.Z, 4), stack);
        EXPECT_EQ(stack.Count, 2);
        EXPECT_EQ(Sounds(InventoryBlockBehaviourSubsystem::PickupSound), 1);

        // A flying item counts as one, and is taken out of the world when it fits.
        chest->RemoveSlotItems(3, 1);
        // Neither this projectile nor the stack above is ever added to the world. The handler is
        // called directly, and its only trace on them is the count and the removal mark.
        Projectile arrow;
        arrow.Value = granite;
        chests->OnHitByProjectile(CellFace(cell.X, cell.Y, cell.Z, 4), arrow);
        EXPECT_TRUE(arrow.ToRemove);
        EXPECT_EQ(chest->GetSlotCount(3), max);

        // An item already on its way out is not taken again.
        chest->RemoveSlotItems(3, 1);
        // The slot has room for one again, so a refusal here can only come from the removal mark
        // set by the previous hit. Without that check one item could be taken twice in the time
        // before the world drops it.
        chests->OnHitByProjectile(CellFace(cell.X, cell.Y, cell.Z, 4), arrow);
        EXPECT_EQ(chest->GetSlotCount(3), max - 1);
    }

    TEST_F(InventoryBlocksGlTest, ADispenserCollectsThrownItemsOnlyWhileItsCollectingBitIsSet)
    {
        auto* dispensers = world->FindSubsystem<DispenserBehaviourSubsystem>(true);
        // Data 1 leaves bit 16, the collecting bit, clear, so the first throw must change neither
        // the stack nor the slots.
        Place(cell, CellValue::Make(SixFacingCubeBlock::Index, 0, 1));
        auto* dispenser = InventoryAt<DispenserComponent>(cell);
        ASSERT_NE(dispenser, nullptr);
        DroppedItem stack;
        stack.Value = CellValue::Make(Granite, 0, 0);
        stack.Count = 3;
        dispensers->OnHitByProjectile(CellFace(cell.X, cell.Y, cell.Z, 4), stack);
        EXPECT_EQ(stack.Count, 3);
        EXPECT_EQ(dispenser->GetSlotCount(0), 0);

        // Setting the bit changes the data only: the entity and its items stay.
        Place(cell, CellValue::Make(SixFacingCubeBlock::Index, 0, 1 | 16));
        // The same pointer means that the entity was kept and not replaced by a new one with equal
        // contents. Only the data went from 1 to 17; the content stayed the same.
        EXPECT_EQ(InventoryAt<DispenserComponent>(cell), dispenser);
        dispensers->OnHitByProjectile(CellFace(cell.X, cell.Y, cell.Z, 4), stack);
        // This is the same stack as before, still with all 3 items. Now they all fit, so it is
        // marked for removal, unlike the chest's leftover stack.
        EXPECT_TRUE(stack.ToRemove);
        EXPECT_EQ(dispenser->GetSlotCount(0), 3);
    }

    // The world has no interface to show panels in: which panel a block opens shows in the game run of
    // the end-to-end tests. Here the handlers answer and click.
    TEST_F(InventoryBlocksGlTest, APlayerOpensTheBlockWithAClickAndACreatureDoesNot)
    {
        ASSERT_NE(hub->PlayerGui(), nullptr);
        for (int value :
             {CellValue::Make(Game::Contents::Chest, 0, 0), CellValue::Make(SixFacingCubeBlock::Index, 0, 0),
              CellValue::Make(Game::Contents::Furnace, 0, 0), CellValue::Make(Game::Contents::LitFurnace, 0, 0)})
        {
            SCOPED_TRACE(value);
            Place(cell, value);
            // Read in each round, because the clicks of the blocks before it are still in the
            // queue.
            const int clicks = Sounds(InventoryBlockBehaviourSubsystem::ClickSound);
            // This goes the whole way from the miner to the handler. The refusals further down
            // call OnInteract on the chest handler directly, to see its own answer.
            EXPECT_TRUE(miner->Interact(HitOn(cell)));
            EXPECT_EQ(Sounds(InventoryBlockBehaviourSubsystem::ClickSound), clicks + 1);
            // The cell is emptied so that the next block is newly placed and makes its own entity.
            Place(cell, 0);
        }
        // Taken after the four successful clicks. The check at the end compares with it to show
        // that both refusals were silent.
        const int clicks = Sounds(InventoryBlockBehaviourSubsystem::ClickSound);
        auto* chests = world->FindSubsystem<ChestBehaviourSubsystem>(true);

        // Without an entity in the cell nothing opens.
        terrain->WriteCellUnchecked(cell.X, cell.Y, cell.Z, CellValue::Make(Game::Contents::Chest, 0, 0));
        EXPECT_FALSE(chests->OnInteract(HitOn(cell), *miner));
        // Cleared in the same unchecked way as it was written, so that no removal code runs for a
        // chest that never had an entity.
        terrain->WriteCellUnchecked(cell.X, cell.Y, cell.Z, 0);

        // A miner that belongs to no player opens nothing.
        Place(cell, CellValue::Make(Game::Contents::Chest, 0, 0));
        PlayerComponent* player = miner->Player();
        // The player is taken off the miner just for this call and put back right after it, which
        // leaves the fixture as the other code expects it.
        miner->Player(nullptr);
        EXPECT_FALSE(chests->OnInteract(HitOn(cell), *miner));
        miner->Player(player);
        EXPECT_EQ(Sounds(InventoryBlockBehaviourSubsystem::ClickSound), clicks);
    }

    TEST_F(InventoryBlocksGlTest, ADispenserDoesNotOpenInTheCheckpointGameMode)
    {
        auto* dispensers = world->FindSubsystem<DispenserBehaviourSubsystem>(true);
        Place(cell, CellValue::Make(SixFacingCubeBlock::Index, 0, 0));
        settings->GameMode = GameMode::Checkpoint;
        EXPECT_FALSE(dispensers->OnInteract(HitOn(cell), *miner));
        // Nothing has been clicked in this test yet, so the count can be compared with 0 directly.
        EXPECT_EQ(Sounds(InventoryBlockBehaviourSubsystem::ClickSound), 0);
        settings->GameMode = GameMode::Normal;
        // The same cell, hit and miner are now accepted. Only the game mode differs between the
        // two calls, so it alone decides.
        EXPECT_TRUE(dispensers->OnInteract(HitOn(cell), *miner));
    }

    TEST_F(InventoryBlocksGlTest, TheDispenserPanelWritesItsModeAndCollectingIntoTheCellData)
    {
        Place(cell, CellValue::Make(SixFacingCubeBlock::Index, 0, 1));
        // The panel is given both inventories by reference and shows the state of the cell only
        // after Update. With data 1 the bits 8 and 16 are both clear: the first mode is checked
        // and the collecting box is not.
        TwoModeStorageWidget panel(*inventory, *InventoryAt<DispenserComponent>(cell));
        panel.Update();
        EXPECT_TRUE(panel.ModeButtonA().IsChecked());
        EXPECT_FALSE(panel.ModeButtonB().IsChecked());
        EXPECT_FALSE(panel.ToggleCheckbox().IsChecked());
        // The cell's data shows on the panel.
        Place(cell, CellValue::Make(SixFacingCubeBlock::Index, 0, 1 | 8 | 16));
        panel.Update();
        // The data is now 1 | 8 | 16 = 25. Bit 8 moves the check from the first mode button to the
        // second, and bit 16 ticks the box. The open panel picks this up on its next Update,
        // without being made again.
        EXPECT_FALSE(panel.ModeButtonA().IsChecked());
        EXPECT_TRUE(panel.ModeButtonB().IsChecked());
        EXPECT_TRUE(panel.ToggleCheckbox().IsChecked());
        // Its grids show the block's nine slots and the player's backpack.
        EXPECT_EQ(panel.BlockGrid().Children().Count(), 9);
        EXPECT_GT(panel.InventoryGrid().Children().Count(), 0);
    }

    TEST_F(InventoryBlocksGlTest, APanelClosesWhenItsBlockGoes)
    {
        // A panel closes by leaving its parent, so it needs one here. The test's own shared
        // pointer keeps the panel alive when it takes itself out of the parent during Update.
        auto parent = std::make_shared<CanvasWidget>();
        Place(cell, CellValue::Make(Game::Contents::Furnace, 0, 0));
        auto furnacePanel = std::make_shared<FurnaceWidget>(*inventory, *InventoryAt<FurnaceInventory>(cell));
        parent->Children().Add(furnacePanel);
        furnacePanel->Update();
        EXPECT_EQ(parent->Children().Count(), 1);
        Place(cell, 0);
        // Breaking the block does not have to reach the panel by itself; the panel finds out that
        // its block is gone when it is next updated.
        furnacePanel->Update();
        EXPECT_EQ(parent->Children().Count(), 0);

        Place(cell, CellValue::Make(Game::Contents::Chest, 0, 0));
        auto chestPanel = std::make_shared<ContainerPanelWidget>(*inventory, *InventoryAt<PlainSlotInventory>(cell));
        parent->Children().Add(chestPanel);
        chestPanel->Update();
        EXPECT_EQ(parent->Children().Count(), 1);
        Place(cell, 0);
        chestPanel->Update();
        EXPECT_EQ(parent->Children().Count(), 0);
    }

    TEST_F(InventoryBlocksGlTest, LightingAFurnaceKeepsItsEntityAndAddsOneFlame)
    {
        Place(cell, CellValue::Make(Game::Contents::Furnace, 0, 3));
        auto* furnace = InventoryAt<FurnaceInventory>(cell);
        ASSERT_NE(furnace, nullptr);
        furnace->AddSlotItems(0, CellValue::Make(Granite, 0, 0), 4);
        EXPECT_EQ(Flames(), 0);

        Place(cell, CellValue::Make(Game::Contents::LitFurnace, 0, 3));
        // Lighting replaces one content by another, which would normally remove the old entity and
        // make a new one. The unchanged pointer shows that the handler treats the two furnaces as
        // one block, so items survive being lit and put out.
        EXPECT_EQ(InventoryAt<FurnaceInventory>(cell), furnace);
        EXPECT_EQ(Flames(), 1);
        // Asserted before the next line, because at() throws when the cell has no flame.
        ASSERT_EQ(furnaces->Flames().count(cell), 1u);
        // In the middle of the cell along X and Z, and 0.2 above its floor at Y = 5.
        EXPECT_EQ(furnaces->Flames().at(cell)->Position(), Vector3(2.5f, 5.2f, 2.5f));

        Place(cell, CellValue::Make(Game::Contents::Furnace, 0, 3));
        EXPECT_EQ(InventoryAt<FurnaceInventory>(cell), furnace);
        EXPECT_EQ(furnace->GetSlotCount(0), 4);
        EXPECT_EQ(Flames(), 0);

        // Breaking a burning furnace takes its flame with it.
        Place(cell, CellValue::Make(Game::Contents::LitFurnace, 0, 3));
        // Here the burning block goes straight to empty, without being put out first, so the
        // handler has to remove both the flame and the entity in one step.
        Place(cell, 0);
        EXPECT_EQ(Flames(), 0);
        EXPECT_TRUE(furnaces->Flames().empty());
        EXPECT_EQ(blockEntities->GetBlockEntity(cell), nullptr);
    }

    TEST_F(InventoryBlocksGlTest, UnloadingAChunkPutsOutItsFurnaceFlamesAndLoadingItLightsThemAgain)
    {
        // This furnace lies in a different chunk from the first one, so discarding the first one's
        // chunk must leave its flame alone.
        const Point3 other(-5, 5, 3);
        Place(cell, CellValue::Make(Game::Contents::LitFurnace, 0, 0));
        Place(other, CellValue::Make(Game::Contents::LitFurnace, 0, 0));
        ASSERT_EQ(Flames(), 2);
        TerrainChunk* chunk = terrain->ChunkAtCell(cell.X, cell.Z);
        // The handler is told of the unloading directly and the chunk really stays. That is why
        // the burning furnace can still be read from the terrain two steps later and handed back
        // as if it had just been loaded.
        furnaces->OnChunkDiscarding(*chunk);
        EXPECT_EQ(Flames(), 1);
        EXPECT_EQ(furnaces->Flames().count(cell), 0u);
        EXPECT_EQ(furnaces->Flames().count(other), 1u);
        furnaces->OnBlockGenerated(terrain->ReadCell(cell.X, cell.Y, cell.Z), cell.X, cell.Y, cell.Z, true);
        EXPECT_EQ(Flames(), 2);
        // A cold furnace shows no flame when loaded.
        furnaces->OnBlockGenerated(CellValue::Make(Game::Contents::Furnace, 0, 0), 7, 5, 7, true);
        // The cold furnace's value is passed in by hand; the count staying at 2 shows that the
        // handler lights a flame by content and not for each furnace it is told of.
        EXPECT_EQ(Flames(), 2);
    }

    TEST_F(InventoryBlocksGlTest, ACircuitInputOnAnyFaceOfTheDispenserFiresIt)
    {
        Place(cell, CellValue::Make(SixFacingCubeBlock::Index, 0, 1));
        auto* dispenser = InventoryAt<DispenserComponent>(cell);
        ASSERT_NE(dispenser, nullptr);
        // A cast to a reference throws when the block has no circuit interface, so no null check
        // is needed before its use.
        const auto& block =
            dynamic_cast<const CircuitBlockInterface&>(*BlockRegistry::Block(SixFacingCubeBlock::Index));
        // Each of the six faces is passed as both face arguments, and each must answer as an
        // input, whichever way the dispenser itself looks.
        for (int face = 0; face < 6; ++face)
            EXPECT_EQ(block.GetConnectorType(terrainSubsystem, terrain->ReadCell(cell.X, cell.Y, cell.Z), face, face,
                                             cell.X, cell.Y, cell.Z),
                      CircuitConnectorType::Input)
                << face;
        auto* circuits = world->FindSubsystem<CircuitSubsystem>(true);
        std::unique_ptr<CircuitElement> element =
            block.CreateCircuitElement(*circuits, terrain->ReadCell(cell.X, cell.Y, cell.Z), cell.X, cell.Y, cell.Z);
        // The element is only inspected, not added to the circuits. The trigger below is therefore
        // called by hand, in place of a rising signal.
        ASSERT_NE(dynamic_cast<BlockEntityTriggerElement*>(element.get()), nullptr);
        EXPECT_EQ(element->CellFaces().size(), 6u);

        // The dispenser is what the element fires: one item out of its front.
        dispenser->AddSlotItems(0, CellValue::Make(Granite, 0, 0), 2);
        const std::size_t items = dropped->DroppedItems().size();
        // The cast goes sideways, from the inventory component to the trigger interface that the
        // same object also implements.
        auto* trigger = dynamic_cast<BlockEntityTrigger*>(dispenser);
        ASSERT_NE(trigger, nullptr);
        // Bit 8 of the data is clear, the first mode on the panel. In this mode the item leaves as
        // a dropped item: the world gains one and the slot goes from 2 to 1.
        trigger->Trigger();
        EXPECT_EQ(dropped->DroppedItems().size(), items + 1);
        EXPECT_EQ(dispenser->GetSlotCount(0), 1);
    }

    namespace
    {
        // The count of every item value in the inventories' slots and lying in the world.
        std::map<int, int> CountItems(const std::vector<InventorySlots*>& inventories,
                                      const DroppedItemSubsystem& dropped)
        {
            // The keys are whole item values. Only slots and items with a positive count make an
            // entry, so two counts can be compared as maps: a leftover entry of 0 would make equal
            // totals look different.
            std::map<int, int> counts;
            for (InventorySlots* inventory : inventories)
                for (int slot = 0; slot < inventory->SlotsCount(); ++slot)
                    if (inventory->GetSlotCount(slot) > 0)
                        counts[inventory->GetSlotValue(slot)] += inventory->GetSlotCount(slot);
            // An item picked up completely stays in this list, marked for removal, until the next
            // Update. Its contents are already in an inventory by then, so counting it would give
            // them twice.
            for (const auto& item : dropped.DroppedItems())
                if (!item->ToRemove && item->Count > 0)
                    counts[item->Value] += item->Count;
            return counts;
        }
    } // namespace

    TEST_F(InventoryBlocksGlTest, RandomMovesSplitsDropsAndPickupsKeepEveryItemCount)
    {
        // No recipe: the grid holds items and never turns them into others.
        pugi::xml_document none;
        none.load_string("<Recipes/>");
        // The recipe book is shared by the whole process. With recipes in it, the crafting grid
        // would fill its result slot and the totals would change for a good reason, which this
        // test could not tell from a loss.
        CraftingRecipeBook::Initialize(none.document_element());
        struct RestoreRecipes
        {
            // Done in a destructor because a failing ASSERT returns from the test at once; the
            // recipes come back on that path too.
            ~RestoreRecipes() { CraftingRecipeBook::Initialize(); }
        } restore;

        Place(cell, CellValue::Make(Game::Contents::Chest, 0, 0));
        const Point3 furnaceCell = cell + Point3(2, 0, 0);
        Place(furnaceCell, CellValue::Make(Game::Contents::Furnace, 0, 0));
        auto grid = GameTests::CreateEntity(*world, "Grid");
        world->AddEntity(grid);
        entities.push_back(grid);
        // The order is used later: index 1 is the chest, which is the one broken at the end.
        std::vector<InventorySlots*> inventories = {inventory, InventoryAt<PlainSlotInventory>(cell),
                                                    InventoryAt<FurnaceInventory>(furnaceCell),
                                                    grid->FindComponent<CraftingGridInventory>(true)};
        for (InventorySlots* slots : inventories)
            ASSERT_NE(slots, nullptr);
        std::vector<int> values;
        // Light and data are 0 in these values, so items of one block form a single key in the
        // counts and can stack with each other.
        for (const char* name : {"GraniteBlock", "DirtBlock", "SandBlock", "PlanksBlock", "IronOreBlock"})
            values.push_back(CellValue::Make(BlockRegistry::FindByName(name, true)->BlockIndex, 0, 0));

        // Every slot emptied and every item taken out of the world.
        auto emptyAll = [&]
        {
            for (InventorySlots* slots : inventories)
                for (int slot = 0; slot < slots->SlotsCount(); ++slot)
                    slots->RemoveSlotItems(slot, slots->GetSlotCount(slot));
            // Items are not erased here but marked, and the Update that follows takes them out.
            // The walk needs an empty world, or leftovers of the previous seed would enter its
            // totals.
            for (const auto& item : dropped->DroppedItems())
                item->ToRemove = true;
            dropped->Update(1.0f / 60.0f);
        };
        // The seeds are fixed so that a failure repeats exactly; the trace names the seed and the
        // message below names the step.
        for (int seed : {1, 20261219, 777})
        {
            SCOPED_TRACE(seed);
            emptyAll();
            ASSERT_TRUE(dropped->DroppedItems().empty());

            Engine::RandomGenerator random(seed);
            // Every inventory starts with a few stacks where they fit.
            for (InventorySlots* slots : inventories)
                for (int slot = 0; slot < slots->SlotsCount(); ++slot)
                {
                    const int value =
                        values[static_cast<std::size_t>(random.Int(0, static_cast<int>(values.size()) - 1))];
                    // Some slots may take none of a value, which makes the count 0 and leaves them
                    // empty. Of the rest about six in ten are filled, so that moves meet empty
                    // slots, matching stacks and other items.
                    const int count = std::min(random.Int(1, 30), slots->GetSlotCapacity(slot, value));
                    if (count > 0 && random.Bool(0.6f))
                        slots->AddSlotItems(slot, value, count);
                }
            // The reference for the whole walk. Each step only moves items between slots and the
            // world, so this map must stay the same to the end.
            const std::map<int, int> before = CountItems(inventories, *dropped);
            ASSERT_FALSE(before.empty());

            int moved = 0, dropsMade = 0, pickups = 0;
            auto pick = [&](InventorySlots*& slots, int& slot)
            {
                slots = inventories[static_cast<std::size_t>(random.Int(0, static_cast<int>(inventories.size()) - 1))];
                slot = random.Int(0, slots->SlotsCount() - 1);
            };
            for (int step = 0; step < 3000; ++step)
            {
                InventorySlots* source = nullptr;
                InventorySlots* target = nullptr;
                int sourceSlot = 0, targetSlot = 0;
                // Source and target are drawn independently, so they can be the same inventory or
                // even the same slot. Moving a stack onto itself must keep the count as well.
                pick(source, sourceSlot);
                pick(target, targetSlot);
                // Ten equal chances: 0 to 4 drag, 5 to 7 split, 8 throws out and 9 picks up. For a
                // drag, kind % 2 chooses the way: 0, 2 and 4 give 0, while 1 and 3 give 1. The
                // split draws from 1 to at least 1, so an empty source slot still gives the
                // generator a valid range.
                const int kind = random.Int(0, 9);
                if (kind < 5)
                    // A drag of the whole stack or of one item, as the slots' drop does it.
                    moved += ItemSlotWidget::HandleDragDrop(*source, sourceSlot, kind % 2, *target, targetSlot, false)
                                 ? 1
                                 : 0;
                else if (kind < 8)
                    // A split: some of the stack onto another slot.
                    moved += ItemSlotWidget::MoveItems(*source, sourceSlot, *target, targetSlot,
                                                       random.Int(1, std::max(1, source->GetSlotCount(sourceSlot))))
                                 ? 1
                                 : 0;
                else if (kind == 8)
                {
                    // Thrown out into the world.
                    if (source->GetSlotCount(sourceSlot) > 0)
                    {
                        SlotInventory::DropSlotItems(*source, sourceSlot, Vector3(8.5f, 6.0f, 8.5f), Vector3(0.0f));
                        ++dropsMade;
                    }
                }
                else if (!dropped->DroppedItems().empty())
                {
                    // Picked up again, as much as fits, into some inventory.
                    const auto& items = dropped->DroppedItems();
                    DroppedItem& item =
                        *items[static_cast<std::size_t>(random.Int(0, static_cast<int>(items.size()) - 1))];
                    // Items emptied by an earlier pickup stay in the list for up to a hundred
                    // steps and are passed over here.
                    if (!item.ToRemove)
                    {
                        // The return value is what did not fit. With 12 items and room for 5, the
                        // item keeps 7 and stays in the world; at 0 it is marked for removal.
                        item.Count = SlotInventory::AcquireItems(*target, item.Value, item.Count);
                        item.ToRemove = item.Count == 0;
                        // Counts the attempts, including those where nothing fitted.
                        ++pickups;
                    }
                }
                // Now and then the world takes the items picked up away.
                if (step % 100 == 99)
                    dropped->Update(1.0f / 60.0f);
                // Checked after each step and with an ASSERT, so the first step that loses or
                // doubles an item is the one reported, and not a later one built on it.
                ASSERT_EQ(CountItems(inventories, *dropped), before) << "after step " << step;
            }
            // The walk did all kinds of things.
            EXPECT_GT(moved, 500);
            // These limits apply to each seed. About 300 of the 3000 steps draw each of these two
            // kinds, and the limits lie far lower because many of them meet an empty slot or an
            // empty world.
            EXPECT_GT(dropsMade, 20);
            EXPECT_GT(pickups, 20);
        }

        // The chest broken while its panel is open throws out what it holds, once.
        emptyAll();
        // This refers to a component of the chest's entity and must not be used after the chest is
        // broken below.
        InventorySlots& chest = *inventories[1];
        chest.AddSlotItems(0, values[0], 12);
        // Slots 0 and 3 are filled with empty ones between them, so throwing out has to go through
        // all slots and not stop at the first empty one.
        chest.AddSlotItems(3, values[1], 5);
        auto parent = std::make_shared<CanvasWidget>();
        auto panel = std::make_shared<ContainerPanelWidget>(*inventory, *InventoryAt<PlainSlotInventory>(cell));
        parent->Children().Add(panel);
        panel->Update();
        Place(cell, 0);
        panel->Update();
        EXPECT_EQ(parent->Children().Count(), 0) << "the panel closed";
        // The cell is already empty. Destroying it and then placing nothing there again are two
        // more chances to throw the items a second time.
        terrainSubsystem->DestroyCell(0, cell.X, cell.Y, cell.Z, 0, false, false);
        Place(cell, 0);
        std::map<int, int> thrown;
        for (const auto& item : dropped->DroppedItems())
            thrown[item->Value] += item->Count;
        // The world was empty before, so this is all that the chest gave. Thrown twice, the totals
        // would be 24 and 10.
        EXPECT_EQ(thrown, (std::map<int, int>{{values[0], 12}, {values[1], 5}}));
        EXPECT_EQ(blockEntities->GetBlockEntity(cell), nullptr);
    }

    TEST_F(InventoryBlocksGlTest, ABlocksInventoryIsWorkedByThePlayerNearestToIt)
    {
        // The entity is made directly, with no furnace block in the cell: finding the player needs
        // only the position of the entity. The local `inventory` below hides the fixture's, which
        // is the player's own.
        auto furnace = GameTests::CreateEntity(*world, FurnaceBehaviourSubsystem::EntityTemplateName);
        furnace->FindComponent<BlockEntityComponent>(true)->Coordinates(cell);
        world->AddEntity(furnace);
        auto* inventory = furnace->FindComponent<FurnaceInventory>(true);
        // Nobody in the world's player list: nobody works it.
        EXPECT_EQ(inventory->FindInteractingPlayer(), nullptr);

        // Two players, the second nearer to the furnace.
        BodyComponent& secondBody = AddBody("Digger", Vector3(3.5f, 5.0f, 2.5f));
        // The second digger starts one cell beside the furnace, at X 3.5 against the cell's middle
        // at 2.5.
        auto* second = secondBody.Entity()->FindComponent<PlayerComponent>(true);
        second->Body(&secondBody);
        auto* registry = world->FindSubsystem<PlayerRegistrySubsystem>(true);
        std::vector<std::shared_ptr<PlayerData>> records;
        // The nearer player is added last, so an answer that simply took the first one in the list
        // would fail the check below.
        for (PlayerComponent* player : {hub, second})
        {
            records.push_back(std::make_shared<PlayerData>(*world));
            records.back()->PlayerComponent(player);
            registry->AddPlayer(records.back());
        }
        EXPECT_EQ(inventory->FindInteractingPlayer(), second);
        // The first comes nearer.
        body->Position(Vector3(2.5f, 5.0f, 2.5f));
        // The places are now exchanged: the first player stands in the furnace's cell and the
        // second is six cells away. The answer has to follow the current positions and not one
        // remembered from the previous call.
        secondBody.Position(Vector3(8.5f, 5.0f, 2.5f));
        EXPECT_EQ(inventory->FindInteractingPlayer(), hub);
        // A player's own inventory is worked by that player, wherever the others are.
        EXPECT_EQ(second->Entity()->FindComponent<PlayerInventory>(true)->FindInteractingPlayer(), second);
        for (const auto& record : records)
            registry->RemovePlayer(*record);
    }

    TEST_F(InventoryBlocksGlTest, ACraftingTableGivesItsUserAThreeByThreeGridThatMakesAChest)
    {
        // Reached through the registry, with its entity made when the table is placed.
        EXPECT_EQ(world->FindSubsystem<BlockBehaviourRegistry>(true)->GetBlockBehaviors(Game::Contents::CraftingTable),
                  std::vector<BlockBehaviourSubsystem*>{world->FindSubsystem<CraftingTableBehaviourSubsystem>(true)});
        Place(cell, CellValue::Make(Game::Contents::CraftingTable, 0, 2));
        auto* grid = InventoryAt<CraftingGridInventory>(cell);
        ASSERT_NE(grid, nullptr);
        // The template gives the table 11 slots, two more than the 3 x 3 tiles. The panel shows
        // just the nine tiles in its grid.
        EXPECT_EQ(grid->GridSize(), 3);

        // The user opens it with a click; its panel shows the table's grid three tiles a side.
        const int clicks = Sounds(InventoryBlockBehaviourSubsystem::ClickSound);
        ASSERT_TRUE(miner->Interact(HitOn(cell)));
        EXPECT_EQ(Sounds(InventoryBlockBehaviourSubsystem::ClickSound), clicks + 1);
        CraftingTablePanelWidget panel(*inventory, *grid);
        EXPECT_EQ(panel.CraftingGrid().Children().Count(), 9);

        // Eight planks round an empty middle make a chest, which only a grid of three can hold.
        const int planks = CellValue::Make(BlockRegistry::FindByName("PlanksBlock", true)->BlockIndex, 0, 0);
        // Slots 0 to 8 are the tiles row by row, so slot 4 is the middle one.
        for (int slot = 0; slot < 9; ++slot)
            if (slot != 4)
                grid->AddSlotItems(slot, planks, 2);
        // The result appears by itself as the ingredients are added; nothing asks for the
        // crafting.
        EXPECT_EQ(CellValue::Content(grid->GetSlotValue(grid->ResultSlotIndex())), Game::Contents::Chest);
        // Two planks in each of the eight tiles are enough for two chests. Taking one chest uses
        // up one plank from each tile, so slot 0 goes from 2 to 1 and planks are left for the
        // table to throw out when it is broken.
        EXPECT_EQ(grid->GetSlotCount(grid->ResultSlotIndex()), 2);
        EXPECT_EQ(grid->RemoveSlotItems(grid->ResultSlotIndex(), 1), 1);
        EXPECT_EQ(grid->GetSlotCount(0), 1);

        // Breaking the table throws out what its grid held and removes its entity.
        const std::size_t before = dropped->DroppedItems().size();
        Place(cell, 0);
        EXPECT_EQ(blockEntities->GetBlockEntity(cell), nullptr);
        EXPECT_GT(dropped->DroppedItems().size(), before);
    }

    // The furnace's panel says what its ingredients smelt into and what a smelt needs: fuel, more of an
    // ingredient, or that nothing is smelted from them.
    TEST_F(InventoryBlocksGlTest, TheFurnacePanelTellsWhatASmeltNeeds)
    {
        Place(cell, CellValue::Make(Game::Contents::Furnace, 0, 0));
        auto* furnace = InventoryAt<FurnaceInventory>(cell);
        ASSERT_NE(furnace, nullptr);
        // One panel serves all cases. Its hint has to follow the slots as they change, including
        // from a complete smelt back to a missing one.
        FurnaceWidget panel(*inventory, *furnace);
        auto value = [](const char* name)
        { return CellValue::Make(BlockRegistry::FindByName(name, true)->BlockIndex, 0, 0); };
        auto shown = [&]
        {
            // The label is rewritten only by Update, so it is read after one.
            panel.Update();
            return panel.HintLabel().Text();
        };
        EXPECT_EQ(shown(), "") << "nothing to smelt";
        struct Case
        {
            // Each ingredient goes into a slot of its own, one item each. Two entries of grain
            // therefore show that the amount is added up over the slots: one gives the hint that 2
            // are needed, two start the smelt. In the last case the fuel is missing too, but the
            // hint is about the ingredients, since fuel would not help them.
            std::vector<const char*> Ingredients;
            bool Fuel;
            const char* Hint;
        } cases[] = {
            {{"SandBlock"}, false, "This smelts into Glass: put fuel in the fuel slot"},
            {{"SandBlock"}, true, "Smelting into Glass"},
            {{"GrainBlock"}, true, "Ship's Biscuit is smelted from 2 Grain"},
            {{"GrainBlock", "GrainBlock"}, true, "Smelting into Ship's Biscuit"},
            {{"DirtBlock"}, true, "Nothing is smelted from Dirt"},
            {{"DirtBlock", "GraniteBlock"}, false, "Nothing is smelted from Dirt and Granite"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Hint);
            // All slots are emptied, the fuel slot among them, or the fuel of one case would still
            // be there for the next.
            for (int slot = 0; slot < furnace->SlotsCount(); ++slot)
                furnace->RemoveSlotItems(slot, furnace->GetSlotCount(slot));
            for (std::size_t i = 0; i < c.Ingredients.size(); ++i)
                furnace->AddSlotItems(static_cast<int>(i), value(c.Ingredients[i]), 1);
            if (c.Fuel)
                furnace->AddSlotItems(furnace->FuelSlotIndex(), value("PlanksBlock"), 1);
            // The whole sentence is compared, with the display names of the blocks in it, so this
            // depends on the texts loaded in SetUp.
            EXPECT_EQ(shown(), c.Hint);
        }
    }
} // namespace InventoryBlocksGlTests
