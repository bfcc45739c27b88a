// The crafting grid and the creative inventory in a world of real blocks: the grid's layout by slot
// count, crafting by whole crafts with remains, the creative slot rules, the catalogue order and the
// saved user slots; and picking a targeted block into the creative inventory.
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureTemplate.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/Time.h"
#include "entity/EntityIdIndex.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/components/inventories/CraftingGridInventory.h"
#include "game/components/inventories/CreativeInventory.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/inventories/PlayerInventory.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerInputComponent.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/worlds/WorldSettings.h"

#include <pugixml.hpp>

#include <any>
#include <cstdio>
#include <string>

namespace InventoriesTests
{
    using namespace Game;
    using Engine::Ray3;
    using Engine::Vector3;

    namespace
    {
        using GameTests::TemplateParameter;
        using GameTests::TemplateSlots;

        // The low byte of the guid goes along as a separate argument, so guid 0x520 passes 0x20
        // and 0x541 passes 0x41. The components given to one entity below have guids that differ
        // in that byte.
        std::string Component(const char* name, int guid, const char* type, const std::string& parameters = "")
        {
            return GameTests::ComponentTemplate(name, guid, type, guid & 0xFF, parameters);
        }

        // Wraps finished component XML into a template of its own. The guid is printed as three
        // hex digits to fill up the last group of twelve: 0x540 ends in 000000000540. A value
        // above 0xFFF would make that group longer than a GUID allows.
        std::string Entity(const char* name, int guid, const std::string& components)
        {
            // The text has 36 characters and a terminating null, 37 bytes in all, so the buffer
            // has three to spare.
            char id[40];
            std::snprintf(id, sizeof id, "00000000-0000-0000-0000-000000000%03x", guid);
            return std::string("<EntityTemplate Name=\"") + name + "\" Guid=\"" + id + "\">" + components +
                   "</EntityTemplate>";
        }

        // Uses three guids in a row: the entity takes the given one, its component the next and
        // the slots the one after. Callers therefore space their grids by three, as with 0x540,
        // 0x543 and 0x546.
        std::string Grid(const char* name, int guid, int slots)
        {
            return Entity(
                name, guid,
                Component("Grid", guid + 1, "Game::CraftingGridInventory",
                          TemplateParameter("SlotsCount", "int", std::to_string(slots)) + TemplateSlots(guid + 2)));
        }

        // Takes two guids, the given one for the component and the next for its slots. The
        // category 2 and page 1 written here are what the catalogue test expects to read back from
        // the loaded component.
        std::string Creative(int guid, int openSlots)
        {
            return Component("Creative", guid, "Game::CreativeInventory",
                             TemplateParameter("ActiveSlotIndex", "int", "0") +
                                 TemplateParameter("OpenSlotsCount", "int", std::to_string(openSlots)) +
                                 TemplateParameter("CategoryIndex", "int", "2") +
                                 TemplateParameter("PageIndex", "int", "1") + TemplateSlots(guid + 1));
        }

        // A small recipe book of its own: a row of three dirt makes four planks; planks make granite and
        // leave dirt behind; sand alone only tells why nothing comes of it.
        constexpr const char* Recipes = R"(<Recipes>
  <Recipe Result="PlanksBlock" ResultCount="4" RequiredHeatLevel="0" Description="Planks" d="dirt">
    "ddd"
  </Recipe>
  <Recipe Result="GraniteBlock" ResultCount="1" Remains="DirtBlock" RemainsCount="1" RequiredHeatLevel="0" Description="Granite" p="planks">
    "p"
  </Recipe>
  <Recipe Result="" ResultCount="0" RequiredHeatLevel="0" Description="Nothing" Message="Sand runs through the fingers" s="sand">
    "s"
  </Recipe>
</Recipes>)";

        // Fixture shared by the tests below: it adds the templates, swaps in the small recipe book
        // and looks up the four blocks whose indices serve as item values in the slots.
        class InventoriesTest : public GameTests::BodyWorldTest
        {
        protected:
            // Builds the extra templates as one string. The guids must not collide: the creator
            // uses 0x520 to 0x526, the grids 0x540 to 0x54B and the catalogue 0x550 to 0x552.
            std::string MoreTemplates() const override
            {
                std::string creature = GameTests::CreatureTemplate("Creator", 0x500, "Game::PlayerComponent",
                                                                   {{"Mass", "10"}, {"Density", "1"}});
                // The creature template comes back as a closed element. Cutting it at its last
                // closing tag leaves it open, so that more components can be appended before the
                // tag is written again.
                std::string creator = creature.substr(0, creature.rfind("</EntityTemplate>"));
                // The creator carries both a PlayerInventory and a CreativeInventory, which lets
                // the picking test see the miner hold one or the other by game mode. Its creative
                // bar has 26 open slots, the catalogue's just 10.
                creator += Component("Inventory", 0x520, "Game::PlayerInventory",
                                     TemplateParameter("SlotsCount", "int", "16") +
                                         TemplateParameter("ActiveSlotIndex", "int", "0") + TemplateSlots(0x521)) +
                           Component("Miner", 0x522, "Game::MinerComponent",
                                     TemplateParameter("MeleePower", "float", "1") +
                                         TemplateParameter("AutoInteractRate", "float", "0")) +
                           Component("Input", 0x523, "Game::PlayerInputComponent") +
                           Component("Gui", 0x526, "Game::PlayerGuiComponent") + Creative(0x524, 26) +
                           "</EntityTemplate>";
                // Two slots of each grid are kept for remains and result: 11 leaves 9 for a 3 x 3
                // grid and 6 leaves 4 for a 2 x 2 one. Tiny has nothing left over and Huge would
                // need 4 x 4; both are legal XML and fail when an entity is created from them.
                return creator + Grid("Table", 0x540, 11) + Grid("Pocket", 0x543, 6) + Grid("Tiny", 0x546, 2) +
                       Grid("Huge", 0x549, 18) + Entity("Catalogue", 0x550, Creative(0x551, 10));
            }

            void SetUp() override
            {
                // The base class goes first, because the world that the last line of this method
                // searches is set up there.
                BodyWorldTest::SetUp();
                recipes.load_string(Recipes);
                // The element is a handle into the recipes document, not a copy, so the document
                // is a member of the fixture and lives through the whole test.
                CraftingRecipeBook::Initialize(recipes.document_element());
                dirt = BlockRegistry::FindByName("DirtBlock", true)->BlockIndex;
                granite = BlockRegistry::FindByName("GraniteBlock", true)->BlockIndex;
                planks = BlockRegistry::FindByName("PlanksBlock", true)->BlockIndex;
                sand = BlockRegistry::FindByName("SandBlock", true)->BlockIndex;
                settings = world->FindSubsystem<WorldInfoSubsystem>(true)->WorldSettings.get();
            }

            // The recipe book is static and would outlast the test. It is initialized anew without
            // the small recipes, so that tests which run later in the same process do not craft by
            // them.
            void TearDown() override
            {
                CraftingRecipeBook::Initialize();
                BodyWorldTest::TearDown();
            }

            // Creates an entity from a template, puts it into the world and keeps a shared pointer
            // in the fixture. Tests often drop the returned pointer within the same statement and
            // hold just a component reference; the kept copy makes sure the entity outlives it.
            std::shared_ptr<Entities::Entity> Add(const char* name)
            {
                auto entity = GameTests::CreateEntity(*world, name);
                world->AddEntity(entity);
                entities.push_back(entity);
                return entity;
            }

            pugi::xml_document recipes;
            int dirt = 0, granite = 0, planks = 0, sand = 0;
            // Not owned: it points into the world info subsystem and is valid as long as the world
            // is.
            WorldSettings* settings = nullptr;
        };
    } // namespace

    TEST_F(InventoriesTest, TheGridSizeFollowsTheSlotCountAndBadCountsAreRefused)
    {
        // The two special slots come last, remains at count - 2 and result at count - 1, and the
        // grid size is the root of what is before them: 11 slots give 3, 9 and 10, and 6 slots
        // give 2, 4 and 5.
        auto& table = *Add("Table")->FindComponent<CraftingGridInventory>(true);
        EXPECT_EQ(table.GridSize(), 3);
        EXPECT_EQ(table.RemainsSlotIndex(), 9);
        EXPECT_EQ(table.ResultSlotIndex(), 10);
        auto& pocket = *Add("Pocket")->FindComponent<CraftingGridInventory>(true);
        EXPECT_EQ(pocket.GridSize(), 2);
        EXPECT_EQ(pocket.RemainsSlotIndex(), 4);
        EXPECT_EQ(pocket.ResultSlotIndex(), 5);
        // A 2 x 2 grid fills the ingredient cells 0, 1, 3 and 4 of the 3 x 3 pattern.
        for (int slot = 0; slot < 4; ++slot)
            pocket.AddSlotItems(slot, dirt, 1);
        // Slots count along rows of two while the pattern has rows of three, so slot 2, the start
        // of the second row, lands in ingredient 3 and slot 3 in ingredient 4. The other five
        // cells must stay empty strings.
        const auto& ingredients = pocket.Ingredients();
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(ingredients[static_cast<size_t>(i)].empty(), i != 0 && i != 1 && i != 3 && i != 4) << i;
        EXPECT_EQ(ingredients[0], "dirt:0");
        // Nothing goes into the remains and result slots through the interface.
        EXPECT_EQ(pocket.GetSlotCapacity(4, dirt), 0);
        EXPECT_EQ(pocket.GetSlotCapacity(5, dirt), 0);
        // Slot 3 already holds one dirt, yet its capacity is 40: the number is the limit of the
        // whole stack, not the room left in it.
        EXPECT_EQ(pocket.GetSlotCapacity(3, dirt), 40);

        // Both templates break the size rule at opposite ends: 2 slots leave no ingredient slot,
        // and 18 leave 16, more than the nine cells of a pattern can take.
        for (const char* bad : {"Tiny", "Huge"})
            EXPECT_ANY_THROW(GameTests::CreateEntity(*world, bad)) << bad;
    }

    TEST_F(InventoriesTest, TakingTheResultCraftsWholeCraftsOnly)
    {
        auto& table = *Add("Table")->FindComponent<CraftingGridInventory>(true);
        // A row of 3, 5 and 2 dirt: two crafts of four planks.
        table.AddSlotItems(0, dirt, 3);
        table.AddSlotItems(1, dirt, 5);
        table.AddSlotItems(2, dirt, 2);
        // The scarcest ingredient sets the number of crafts: the smallest of 3, 5 and 2 is 2, and
        // two crafts of four make the 8 planks shown in the result slot.
        EXPECT_EQ(table.GetSlotValue(10), planks);
        EXPECT_EQ(table.GetSlotCount(10), 8);
        // Seven asked: one whole craft of four, one dirt from each grid slot.
        EXPECT_EQ(table.RemoveSlotItems(10, 7), 4);
        // One craft leaves 2, 4 and 1 dirt. The smallest is now 1, so the result slot shows a
        // single craft of four.
        EXPECT_EQ(table.GetSlotCount(0), 2);
        EXPECT_EQ(table.GetSlotCount(1), 4);
        EXPECT_EQ(table.GetSlotCount(2), 1);
        EXPECT_EQ(table.GetSlotCount(10), 4) << "the result follows the grid";
        // Fewer than one craft gives nothing; taking from a grid slot recomputes the result.
        EXPECT_EQ(table.RemoveSlotItems(10, 3), 0);
        // This takes the last dirt from slot 2. The row of three is broken, no recipe matches any
        // more, and the result drops to 0 although slots 0 and 1 still hold dirt.
        EXPECT_EQ(table.RemoveSlotItems(2, 1), 1);
        EXPECT_EQ(table.GetSlotCount(10), 0);
        EXPECT_EQ(table.RemoveSlotItems(10, 4), 0) << "no recipe, nothing taken";
        // Emptying the grid empties the result.
        table.RemoveSlotItems(0, 40);
        // Asking for 40, the stack limit, takes whatever the slot holds, here 4. The tests below
        // clear slots in the same way without knowing their content.
        table.RemoveSlotItems(1, 40);
        EXPECT_EQ(table.GetSlotValue(10), 0);
        EXPECT_FALSE(table.MatchedRecipe());
    }

    TEST_F(InventoriesTest, RemainsLimitTheCraftsAndAMessageRecipeGivesNothing)
    {
        // A grid outside any world whose slot records the test writes straight, as block handlers may.
        struct Grid : CraftingGridInventory
        {
            using SlotInventory::Slots;
        } table;
        Entities::ValueTree values;
        values.SetValue("SlotsCount", 11);
        // The tree under the slots key has no entries, so the grid is loaded with its 11 slots
        // empty.
        values.SetValue(SlotInventory::SlotsKey, std::make_shared<Entities::ValueTree>());
        Entities::IdEntityIndex entityIndex;
        table.Load(values, entityIndex);
        // One try at taking granite: what lies in the remains slot beforehand, how many are asked
        // for, and how many must come out.
        struct Case
        {
            int RemainsValue;
            int RemainsCount;
            int Asked;
            int Taken;
        };
        // Dirt is left by every craft: a full remains slot but one lets one craft through, another item
        // in it none.
        const Case cases[] = {{0, 0, 3, 3}, {dirt, 39, 5, 1}, {granite, 1, 5, 0}};
        // With 10 planks every case could make 10 granite, so the remains slot alone decides.
        // Empty, it lets all 3 through; with 39 dirt there is room for one more before 40, so 1 of
        // 5; with granite in it the dirt cannot be stacked, so 0.
        for (const Case& c : cases)
        {
            // Writing a record directly bypasses the search for a recipe, hence the explicit
            // UpdateCraftingResult after both writes. Slot 4 is the centre of the grid: the
            // one-cell pattern matches there, not just in the corner.
            table.Slots()[4] = {planks, 10};
            table.Slots()[9] = {c.RemainsValue, c.RemainsCount};
            table.UpdateCraftingResult();
            // The result slot shows 10 in every case, even where the remains slot blocks the
            // craft. The limit takes effect on removal, so the shown count may be more than can be
            // taken.
            ASSERT_EQ(table.GetSlotCount(10), 10);
            EXPECT_EQ(table.RemoveSlotItems(10, c.Asked), c.Taken) << c.RemainsCount;
            // Each craft uses one plank stack item, so what leaves slot 4 equals what was taken,
            // and a refused craft costs nothing.
            EXPECT_EQ(table.GetSlotCount(4), 10 - c.Taken);
            if (c.Taken > 0)
            {
                EXPECT_EQ(table.GetSlotValue(9), dirt);
                EXPECT_EQ(table.GetSlotCount(9), c.RemainsCount + c.Taken);
            }
            else
                EXPECT_EQ(table.GetSlotValue(9), c.RemainsValue);
        }

        // A grid slot emptied behind the search's back never goes below 0 when the result is taken.
        table.Slots()[9] = {0, 0};
        // The remains slot was cleared just before, since the last case left granite there, which
        // would block this craft as well.
        table.Slots()[4] = {planks, 2};
        table.UpdateCraftingResult();
        // The count is zeroed after the search, so the result still stands for two crafts. Taking
        // one must return 1 and leave the slot at 0 instead of -1.
        table.Slots()[4].Count = 0;
        EXPECT_EQ(table.RemoveSlotItems(10, 1), 1);
        EXPECT_EQ(table.Slots()[4].Count, 0);

        // Sand only gives its message: the result slot stays empty.
        table.Slots()[0] = {sand, 1};
        table.UpdateCraftingResult();
        // The sand pattern does fit, but its recipe has an empty result and a count of 0, so it is
        // not reported as a match.
        EXPECT_FALSE(table.MatchedRecipe());
        EXPECT_EQ(table.GetSlotCount(10), 0);
        EXPECT_EQ(table.GetSlotValue(10), 0);
    }

    TEST_F(InventoriesTest, CreativeSlotsAreUnlimitedAndOnlyUserSlotsChange)
    {
        auto entity = Add("Catalogue");
        auto& creative = *entity->FindComponent<CreativeInventory>(true);
        ASSERT_GT(creative.SlotsCount(), 10);
        // The template opens 10 slots, so 0 to 9 belong to the user and the catalogue begins at
        // 10. The assertion above makes sure there is at least one catalogue slot to read.
        int catalogSlot = 10;
        int catalogValue = creative.GetSlotValue(catalogSlot);
        ASSERT_NE(catalogValue, 0);
        // With 7 visible slots the open ones fall into two groups: 0 to 6 can be used, while 7 to
        // 9 are hidden.
        creative.VisibleSlotsCount(7);
        BlockType& sandBlock = *BlockRegistry::Block(sand);
        // The block type is shared through the registry, so the flag is a change beyond this test
        // and has to be set back further down.
        sandBlock.IsUniqueItem = true;
        struct Capacity
        {
            int Slot;
            int Value;
            int Expected;
        };
        // The cases show which rule comes first. A hidden slot takes 0 whatever the item. A
        // visible user slot takes 9999 * 9999 = 99980001, even of a unique item. Elsewhere, in the
        // catalogue or at slot -1, a unique item lowers the number to 9999.
        const Capacity capacities[] = {{7, dirt, 0},
                                       {8, dirt, 0},
                                       {9, dirt, 0},
                                       {3, dirt, 99980001},
                                       {3, sand, 99980001},
                                       {catalogSlot, dirt, 99980001},
                                       {catalogSlot, sand, 9999},
                                       {-1, sand, 9999}};
        for (const Capacity& c : capacities)
            EXPECT_EQ(creative.GetSlotCapacity(c.Slot, c.Value), c.Expected) << c.Slot << " " << c.Value;

        // Adding replaces a user slot's value; the count does not matter and the catalogue takes nothing.
        creative.AddSlotItems(2, dirt, 5);
        // The slot stores just the value: 5 were added, and 9999 is reported for a filled slot.
        EXPECT_EQ(creative.GetSlotValue(2), dirt);
        EXPECT_EQ(creative.GetSlotCount(2), 9999);
        creative.AddSlotItems(catalogSlot, dirt, 1);
        EXPECT_EQ(creative.GetSlotValue(catalogSlot), catalogValue);

        struct Removal
        {
            int Value;
            int Count;
            bool Emptied;
        };
        // Removing one dirt leaves the slot filled, as a creative stack does not shrink. Asking
        // for the full 9999 clears it, and so does a single unique item such as sand here.
        const Removal removals[] = {{dirt, 1, false}, {dirt, 9999, true}, {sand, 1, true}};
        for (const Removal& r : removals)
        {
            // Filled again for each case, because the one before may have emptied the slot. The
            // return value checked next is 1 throughout, even when 9999 are asked for, so it does
            // not tell how many were requested.
            creative.AddSlotItems(2, r.Value, 1);
            EXPECT_EQ(creative.RemoveSlotItems(2, r.Count), 1);
            EXPECT_EQ(creative.GetSlotValue(2) == 0, r.Emptied) << r.Value << " " << r.Count;
        }
        EXPECT_EQ(creative.RemoveSlotItems(catalogSlot, 9999), 1);
        EXPECT_EQ(creative.GetSlotValue(catalogSlot), catalogValue) << "the catalogue never runs out";
        // Indices just outside the range, -1 and SlotsCount(), read as an empty slot instead of
        // failing.
        EXPECT_EQ(creative.GetSlotValue(-1), 0);
        EXPECT_EQ(creative.GetSlotCount(creative.SlotsCount()), 0);
        // Puts back the flag on the shared block type, so that sand is an ordinary item again for
        // later tests.
        sandBlock.IsUniqueItem = false;

        // The active index is clamped to the visible slots, not to the open ones: -3 becomes 0,
        // and 50 becomes 6 while 7 slots are visible.
        creative.ActiveSlotIndex(-3);
        EXPECT_EQ(creative.ActiveSlotIndex(), 0);
        creative.ActiveSlotIndex(50);
        EXPECT_EQ(creative.ActiveSlotIndex(), 6);

        // Processing without a handler: a user slot gives the items back, the catalogue swallows them.
        int value = -1, count = -1;
        // The capacities mirror the two behaviours: the catalogue accepts up to 9999 for
        // processing, a user slot 0. Both outputs start at -1, so the zeros checked below must
        // have been written by the call.
        EXPECT_EQ(creative.GetSlotProcessCapacity(catalogSlot, dirt), 9999);
        EXPECT_EQ(creative.GetSlotProcessCapacity(2, dirt), 0);
        creative.ProcessSlotItems(catalogSlot, dirt, 3, 3, value, count);
        EXPECT_EQ(value, 0);
        EXPECT_EQ(count, 0);
        creative.ProcessSlotItems(1, dirt, 3, 3, value, count);
        EXPECT_EQ(value, dirt);
        EXPECT_EQ(count, 3);

        // The dropped items subsystem sees nothing of a creative inventory's DropAllItems.
        auto* dropped = world->FindSubsystem<DroppedItemSubsystem>(true);
        size_t before = dropped->DroppedItems().size();
        // The bar is given an item first, so that an unchanged number of dropped items cannot come
        // from an inventory with nothing in it.
        creative.AddSlotItems(0, dirt, 1);
        creative.DropAllItems(Vector3(0.0f, 6.0f, 0.0f));
        EXPECT_EQ(dropped->DroppedItems().size(), before);
    }

    // Needs the creator rather than the catalogue entity, because the dropped items appear at its
    // body, whose position is set here.
    TEST_F(InventoriesTest, ShrinkingTheCreativeBarDropsOneOfEachHiddenItem)
    {
        auto entity = Add("Creator");
        auto& creative = *entity->FindComponent<CreativeInventory>(true);
        entity->FindComponent<BodyComponent>(true)->Position(Vector3(0.5f, 5.0f, 0.5f));
        creative.VisibleSlotsCount(10);
        // The active slot is put on one that is about to be hidden, so shrinking to 7 must also
        // pull it back to 6, the last visible slot.
        creative.ActiveSlotIndex(9);
        creative.AddSlotItems(7, dirt, 1);
        creative.AddSlotItems(9, granite, 1);
        auto* dropped = world->FindSubsystem<DroppedItemSubsystem>(true);
        size_t before = dropped->DroppedItems().size();
        creative.VisibleSlotsCount(7);
        EXPECT_EQ(creative.ActiveSlotIndex(), 6);
        EXPECT_EQ(creative.GetSlotValue(7), 0);
        EXPECT_EQ(creative.GetSlotValue(9), 0);
        // Slots 7 to 9 are hidden, but slot 8 was empty, so two items appear and not three. This
        // has to be an assertion, since the loop below relies on the new items being at the end of
        // the list.
        ASSERT_EQ(dropped->DroppedItems().size(), before + 2);
        for (size_t i = before; i < dropped->DroppedItems().size(); ++i)
        {
            EXPECT_EQ(dropped->DroppedItems()[i]->Count, 1);
            // The body stands at height 5, which puts the items at 5.5.
            EXPECT_NEAR(dropped->DroppedItems()[i]->Position.Y, 5.5f, 1e-4f) << "half a unit above the frame";
        }
    }

    TEST_F(InventoriesTest, TheCatalogueFollowsTheCatalogueOrderAndOnlyUserSlotsAreSaved)
    {
        // Taken before the order is changed, as the reference for both the number of values and
        // their sequence.
        std::vector<int> table = CreativeInventory::CatalogValues();
        ASSERT_GT(table.size(), 3u);
        // A block put first by its order comes first; the others keep the table's order.
        BlockType& sandBlock = *BlockRegistry::Block(sand);
        // A lower order sorts first, so -1 puts sand ahead of the blocks left at their own order.
        // The list is built again on each call, which is why the change shows at once; the order
        // goes back to 0 right after, as the block type is shared.
        sandBlock.CatalogOrder = -1;
        std::vector<int> ordered = CreativeInventory::CatalogValues();
        sandBlock.CatalogOrder = 0;
        std::vector<int> sandValues = sandBlock.EnumerateCatalogValues();
        ASSERT_FALSE(sandValues.empty());
        ASSERT_EQ(ordered.size(), table.size());
        EXPECT_EQ(ordered.front(), sandValues.front());
        // Sand may have several catalogue values, so as many entries are skipped as it lists. If
        // one of them were not at the front, it would turn up in this remainder and the comparison
        // would fail.
        std::vector<int> rest(ordered.begin() + static_cast<long>(sandValues.size()), ordered.end());
        // The original list without the sand values. Comparing it in sequence shows that sorting
        // keeps the relative order of blocks with equal CatalogOrder.
        std::vector<int> expected;
        for (int v : table)
            if (std::find(sandValues.begin(), sandValues.end(), v) == sandValues.end())
                expected.push_back(v);
        EXPECT_EQ(rest, expected);

        auto entity = Add("Catalogue");
        auto& creative = *entity->FindComponent<CreativeInventory>(true);
        // The open slots come first and the catalogue follows with one slot per value.
        EXPECT_EQ(creative.SlotsCount(), 10 + static_cast<int>(table.size()));
        EXPECT_EQ(creative.CategoryIndex(), 2);
        EXPECT_EQ(creative.PageIndex(), 1);
        creative.AddSlotItems(4, granite, 1);
        creative.ActiveSlotIndex(4);
        // The page is moved from the template's 1 to 3, so that the reloaded 3 can only come from
        // the saved tree.
        creative.PageIndex(3);
        Entities::ValueTree saved;
        Entities::EntityIdIndex ids;
        creative.Save(saved, ids);
        Entities::ValueTree& slots = saved.GetTree(SlotInventory::SlotsKey);
        EXPECT_EQ(slots.Count(), 1) << "only the filled user slot";
        EXPECT_EQ(slots.GetTree("Slot4").GetValue<int>("Value"), granite);
        // A filled creative slot has a fixed count, so the value alone is enough to restore it.
        EXPECT_FALSE(slots.GetTree("Slot4").ContainsKey("Count"));
        EXPECT_FALSE(saved.ContainsKey("OpenSlotsCount"));

        // Loaded into a fresh component with the template's open slot count, it comes back whole.
        CreativeInventory copy;
        // The open slot count is not part of the saved tree, as checked above. It has to be
        // supplied before loading, because it decides where the user slots end and the catalogue
        // begins.
        saved.SetValue("OpenSlotsCount", 10);
        Entities::IdEntityIndex entityIndex;
        copy.Load(saved, entityIndex);
        EXPECT_EQ(copy.GetSlotValue(4), granite);
        EXPECT_EQ(copy.ActiveSlotIndex(), 4);
        EXPECT_EQ(copy.PageIndex(), 3);
        EXPECT_EQ(copy.SlotsCount(), creative.SlotsCount());
    }

    TEST_F(InventoriesTest, DroppingAStackMergesSwapsOrRefuses)
    {
        auto& a = *Add("Table")->FindComponent<CraftingGridInventory>(true);
        // One drop from slot 3 onto slot 6. Mode 0 carries the whole stack and mode 1 a single
        // item; the values after it are counts, except for the last, which names the item in the
        // target.
        struct Case
        {
            const char* What;
            int SourceValue, SourceCount, TargetValue, TargetCount, Mode;
            bool Result;
            int SourceAfter, TargetAfter, TargetValueAfter;
        };
        // Slots 3 and 6 of one table: a column, which no recipe of the book takes.
        const Case cases[] = {
            {"merge into an empty slot", dirt, 10, 0, 0, 0, true, 0, 10, dirt},
            {"merge onto the same item up to the stack limit", dirt, 30, dirt, 20, 0, true, 10, 40, dirt},
            {"one item onto the same item", dirt, 5, dirt, 1, 1, true, 4, 2, dirt},
            {"a whole stack swaps with another item", dirt, 5, granite, 7, 0, true, 7, 5, dirt},
            {"one item does not swap", dirt, 5, granite, 7, 1, false, 5, 7, granite},
            {"onto a full stack of the same item the stacks trade places", dirt, 5, dirt, 40, 0, true, 40, 5, dirt},
        };
        // Merging is limited by the target's room: 30 onto 20 moves 20 and leaves 10 and 40. With
        // no room at all, a whole stack swaps instead, so 5 onto 40 ends as 40 and 5. A single
        // item is not swapped, so 5 and 7 stay put.
        for (const Case& c : cases)
        {
            // Both slots are emptied first, because AddSlotItems adds to what the previous case
            // left there.
            a.RemoveSlotItems(3, 40);
            a.RemoveSlotItems(6, 40);
            a.AddSlotItems(3, c.SourceValue, c.SourceCount);
            if (c.TargetCount > 0)
                a.AddSlotItems(6, c.TargetValue, c.TargetCount);
            EXPECT_EQ(ItemSlotWidget::HandleDragDrop(a, 3, c.Mode, a, 6, false), c.Result) << c.What;
            EXPECT_EQ(a.GetSlotCount(3), c.SourceAfter) << c.What;
            EXPECT_EQ(a.GetSlotCount(6), c.TargetAfter) << c.What;
            EXPECT_EQ(a.GetSlotValue(6), c.TargetValueAfter) << c.What;
        }
        // A full stack dropped back onto its own slot stays as it is (swapping it with itself would add
        // it twice), whole, as one item or as a split.
        a.RemoveSlotItems(3, 40);
        a.RemoveSlotItems(6, 40);
        a.AddSlotItems(3, dirt, 40);
        for (int mode : {0, 1})
            EXPECT_FALSE(ItemSlotWidget::HandleDragDrop(a, 3, mode, a, 3, false)) << mode;
        // Moving a part of the stack onto its own slot is refused too, here 5 of 40.
        EXPECT_FALSE(ItemSlotWidget::MoveItems(a, 3, a, 3, 5));
        EXPECT_EQ(a.GetSlotCount(3), 40);
        EXPECT_EQ(a.GetSlotValue(3), dirt);
        // A move of one item from a split source stops at a different item.
        a.RemoveSlotItems(3, 40);
        a.RemoveSlotItems(6, 40);
        a.AddSlotItems(3, dirt, 3);
        a.AddSlotItems(6, granite, 1);
        EXPECT_FALSE(ItemSlotWidget::MoveItems(a, 3, a, 6, 1));
        // With the granite gone the very same call succeeds, which shows that the other item was
        // the reason for the refusal.
        a.RemoveSlotItems(6, 1);
        EXPECT_TRUE(ItemSlotWidget::MoveItems(a, 3, a, 6, 1));
        EXPECT_EQ(a.GetSlotCount(3), 2);
        EXPECT_EQ(a.GetSlotCount(6), 1);
        // Taking a result through a drop crafts it.
        a.RemoveSlotItems(3, 40);
        // Slots 3 and 6 must be clear here: leftover items below the row of dirt would spoil the
        // pattern, and slot 6 is also where the planks go.
        a.RemoveSlotItems(6, 40);
        a.AddSlotItems(0, dirt, 1);
        a.AddSlotItems(1, dirt, 1);
        a.AddSlotItems(2, dirt, 1);
        EXPECT_TRUE(ItemSlotWidget::HandleDragDrop(a, 10, 0, a, 6, false));
        EXPECT_EQ(a.GetSlotValue(6), planks);
        EXPECT_EQ(a.GetSlotCount(6), 4);
        // The drop goes through the result slot's own removal, which pays with one dirt from each
        // slot of the row for the four planks.
        EXPECT_EQ(a.GetSlotCount(0), 0) << "the ingredients are used";
    }

    namespace
    {
        // The slots of a real inventory, except that adding items fails the next Refusals times, as an
        // inventory of a damaged world might: it shows what a failed drop leaves behind.
        class RefusingSlots : public InventorySlots
        {
        public:
            // Holds a reference and does not own the inventory, which must outlive the wrapper.
            // Both act on the same slots, so a test can read the outcome from either.
            explicit RefusingSlots(InventorySlots& inner) : inner(inner) {}
            // The number of coming AddSlotItems calls that fail. Each failure lowers it by one, so
            // a test has to set it again before the next try.
            int Refusals = 0;

            Entities::EntityContainer* Container() const override { return inner.Container(); }
            int SlotsCount() const override { return inner.SlotsCount(); }
            int VisibleSlotsCount() const override { return inner.VisibleSlotsCount(); }
            void VisibleSlotsCount(int value) override { inner.VisibleSlotsCount(value); }
            int ActiveSlotIndex() const override { return inner.ActiveSlotIndex(); }
            void ActiveSlotIndex(int value) override { inner.ActiveSlotIndex(value); }
            int GetSlotValue(int slot) const override { return inner.GetSlotValue(slot); }
            int GetSlotCount(int slot) const override { return inner.GetSlotCount(slot); }
            int GetSlotCapacity(int slot, int value) const override { return inner.GetSlotCapacity(slot, value); }
            int GetSlotProcessCapacity(int slot, int value) override
            {
                return inner.GetSlotProcessCapacity(slot, value);
            }
            void AddSlotItems(int slot, int value, int count) override
            {
                // The exception comes before the inner inventory is touched, so a refused add
                // leaves the target as it was. Later calls pass once the counter is at 0, which
                // leaves a caller free to put items back.
                if (Refusals > 0)
                {
                    --Refusals;
                    throw Engine::InvalidOperationException("The slot refuses the items.");
                }
                inner.AddSlotItems(slot, value, count);
            }
            void ProcessSlotItems(int slot, int value, int count, int processCount, int& processedValue,
                                  int& processedCount) override
            {
                inner.ProcessSlotItems(slot, value, count, processCount, processedValue, processedCount);
            }
            // Removal is passed on without refusing. The items can therefore already have left the
            // source when the add fails, which is the state a drop has to recover from.
            int RemoveSlotItems(int slot, int count) override { return inner.RemoveSlotItems(slot, count); }
            void DropAllItems(const Vector3& position) override { inner.DropAllItems(position); }

        private:
            InventorySlots& inner;
        };
    } // namespace

    TEST_F(InventoriesTest, ASlotSavedWithNoItemsLoadsEmptyAndTakesADroppedStack)
    {
        auto& a = *Add("Table")->FindComponent<CraftingGridInventory>(true);
        a.AddSlotItems(3, granite, 7);
        a.AddSlotItems(6, dirt, 2);
        a.AddSlotItems(7, sand, 1);
        // The world file says -3 and 0 items for two slots that name an item.
        Entities::ValueTree saved;
        Entities::EntityIdIndex ids;
        // A real save provides the tree, in which just two counts are then changed. Slot 3 stays
        // as saved and serves as the comparison.
        a.Save(saved, ids);
        Entities::ValueTree& slots = saved.GetTree(SlotInventory::SlotsKey);
        slots.GetTree("Slot6").SetValue("Count", -3);
        slots.GetTree("Slot7").SetValue("Count", 0);
        saved.SetValue("SlotsCount", 11);
        Entities::IdEntityIndex entityIndex;
        // Loads into the grid that still holds 2 dirt and 1 sand in those slots, so reading them
        // as empty also shows that loading replaces the former content.
        a.Load(saved, entityIndex);
        // The value must be cleared together with the count. A slot that still named dirt with 0
        // items would look like a different item to the granite dropped on it.
        for (int slot : {6, 7})
        {
            EXPECT_EQ(a.GetSlotCount(slot), 0) << slot;
            EXPECT_EQ(a.GetSlotValue(slot), 0) << slot;
        }
        EXPECT_EQ(a.GetSlotCount(3), 7);

        // The whole stack dropped onto such a slot moves there, nothing lost.
        EXPECT_TRUE(ItemSlotWidget::HandleDragDrop(a, 3, 0, a, 6, false));
        EXPECT_EQ(a.GetSlotCount(3), 0);
        EXPECT_EQ(a.GetSlotCount(6), 7);
        EXPECT_EQ(a.GetSlotValue(6), granite);
        // The slot saved with 0 items is tried with a single item, which is moved only when the
        // target is empty or holds the same item.
        EXPECT_TRUE(ItemSlotWidget::MoveItems(a, 6, a, 7, 1));
        EXPECT_EQ(a.GetSlotCount(7), 1);
        EXPECT_EQ(a.GetSlotValue(7), granite);
    }

    TEST_F(InventoriesTest, ADropThatFailsHalfWayLeavesBothStacksAsTheyWere)
    {
        auto& a = *Add("Table")->FindComponent<CraftingGridInventory>(true);
        // Wraps the same table that is the source: slot 3 is reached directly and slot 6 through
        // the wrapper, so only adds on the target side can fail.
        RefusingSlots refusing(a);
        struct Case
        {
            const char* What;
            int TargetValue, TargetCount;
        };
        // Slot 3 holds 7 granite; slot 6 is empty, holds the same item or another one.
        const Case cases[] = {{"onto an empty slot", 0, 0}, {"onto the same item", granite, 2}, {"swapping", dirt, 2}};
        for (const Case& c : cases)
        {
            a.RemoveSlotItems(3, 40);
            a.RemoveSlotItems(6, 40);
            a.AddSlotItems(3, granite, 7);
            if (c.TargetCount > 0)
                a.AddSlotItems(6, c.TargetValue, c.TargetCount);
            // One refusal fails the first add to the target and lets any later one through, so the
            // stacks can be restored even by way of the wrapper.
            refusing.Refusals = 1;
            EXPECT_THROW(ItemSlotWidget::HandleDragDrop(a, 3, 0, refusing, 6, false), Engine::InvalidOperationException)
                << c.What;
            // Both slots are compared by value and count. In the swapping case that means 7
            // granite and 2 dirt, with neither stack lost, doubled or left on the other side.
            EXPECT_EQ(a.GetSlotCount(3), 7) << c.What;
            EXPECT_EQ(a.GetSlotValue(3), granite) << c.What;
            EXPECT_EQ(a.GetSlotCount(6), c.TargetCount) << c.What;
            EXPECT_EQ(a.GetSlotValue(6), c.TargetValue) << c.What;
            // A split's single item too (it moves only onto an empty slot or the same item).
            if (c.TargetValue != dirt)
            {
                // The drop above used up the refusal, so it is set again. Dirt is left out because
                // moving one granite onto it is turned down before any add, and nothing would
                // throw.
                refusing.Refusals = 1;
                EXPECT_THROW(ItemSlotWidget::MoveItems(a, 3, refusing, 6, 1), Engine::InvalidOperationException)
                    << c.What;
                EXPECT_EQ(a.GetSlotCount(3), 7) << c.What;
                EXPECT_EQ(a.GetSlotCount(6), c.TargetCount) << c.What;
            }
        }

        // Dropped on a slot widget, the failure stays in the widget: logged, the stacks unchanged.
        a.RemoveSlotItems(6, 40);
        ItemSlotWidget widget;
        // The widget is tied to slot 6 of the wrapper, so a drop on it runs into the same refusal
        // as the direct calls.
        widget.AssignInventorySlot(&refusing, 6);
        refusing.Refusals = 1;
        // The drag data names the source table, slot 3 and 0, like the arguments of the direct
        // calls, and travels inside a std::any.
        EXPECT_NO_THROW(widget.DragDrop(nullptr, std::any(InventoryDragData{&a, 3, 0})));
        EXPECT_EQ(a.GetSlotCount(3), 7);
        EXPECT_EQ(a.GetSlotCount(6), 0);
    }

    TEST_F(InventoriesTest, PickingABlockPutsItIntoAQuickAccessSlotOfTheCreativeInventory)
    {
        // The game mode decides which of the creator's two inventories the miner holds. It is set
        // before the entity is added, and the same is done with the normal mode at the end.
        settings->GameMode = GameMode::Creative;
        auto entity = Add("Creator");
        auto* body = entity->FindComponent<BodyComponent>(true);
        body->Position(Vector3(0.5f, 5.0f, 0.5f));
        auto* hub = entity->FindComponent<PlayerComponent>(true);
        // The test connects body and model to the player component by hand and places the eye
        // itself, 1.6 above the body's position, as the start of the pick rays.
        hub->Body(body);
        auto* model = entity->FindComponent<CreatureModelComponent>(true);
        hub->CreatureModel(model);
        Vector3 eye(0.5f, 6.6f, 0.5f);
        model->EyePosition(eye);
        auto* miner = entity->FindComponent<MinerComponent>(true);
        auto& creative = *entity->FindComponent<CreativeInventory>(true);
        ASSERT_EQ(miner->Inventory(), &creative) << "the creative mode holds the creative inventory";
        creative.VisibleSlotsCount(10);
        auto* input = entity->FindComponent<PlayerInputComponent>(true);

        // The cell value carries light 12 besides the block, while slots are compared by plain
        // value. Without stripping the light, the same block under different light would not be
        // found in its slot.
        EXPECT_EQ(PlayerComponent::PickedValue(*terrainSubsystem, CellValue::WithLight(granite, 12)), granite)
            << "the light is not part of the picked value";

        // The granite under the feet goes into the first empty slot, which becomes the active one.
        creative.AddSlotItems(0, dirt, 1);
        // The active slot is the one with dirt, so granite arriving in slot 1 shows that picking
        // looks for an empty slot and does not overwrite the active one.
        creative.ActiveSlotIndex(0);
        // Plays one frame of 1/60 second with a pick ray as its only input. The frame index and
        // clock advance first, and the input is stored before the hub's update, which acts on it.
        auto pick = [&](Ray3 ray)
        {
            ++Engine::Time::FrameIndex;
            clock->FixedTimeStep(1.0f / 60.0f);
            clock->TimeSpeed(1.0f);
            clock->Update();
            PlayerInput record;
            record.PickRay = ray;
            input->Input(record);
            hub->Update(1.0f / 60.0f);
        };
        pick(Ray3(eye, Vector3(0, -1, 0)));
        EXPECT_EQ(creative.GetSlotValue(1), granite);
        EXPECT_EQ(creative.ActiveSlotIndex(), 1);
        // Picking it again finds the slot that holds it; dirt finds its slot too.
        creative.ActiveSlotIndex(5);
        // The active slot was moved to 5 beforehand, so its return to 1 must come from finding the
        // granite already there rather than from filling slot 2.
        pick(Ray3(eye, Vector3(0, -1, 0)));
        EXPECT_EQ(creative.ActiveSlotIndex(), 1);
        // Puts dirt in front of the eye: the ray runs along Z at height 6.6, inside the upper of
        // the two blocks, and meets them at z = 2, 1.5 away.
        Fill(0, 5, 2, 0, 6, 2, dirt);
        pick(Ray3(eye, Vector3(0, 0, 1)));
        EXPECT_EQ(creative.ActiveSlotIndex(), 0);
        // Nothing in reach: nothing changes.
        pick(Ray3(eye, Vector3(0, 1, 0)));
        // The ray straight up meets no block, and the selection stays on slot 0 from the pick
        // before.
        EXPECT_EQ(creative.ActiveSlotIndex(), 0);

        // The ordinary inventory picks nothing.
        settings->GameMode = GameMode::Normal;
        // A second creator from the same template, with both inventories again, now gets the
        // PlayerInventory as the one its miner holds.
        auto other = Add("Creator");
        auto* ordinary = other->FindComponent<PlayerInventory>(true);
        EXPECT_EQ(other->FindComponent<MinerComponent>(true)->Inventory(), ordinary);
    }
} // namespace InventoriesTests
