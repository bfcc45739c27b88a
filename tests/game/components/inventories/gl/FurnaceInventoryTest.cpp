// The furnace's inventory in a world of real blocks: it lights from its fuel when a recipe that needs
// heat matches, smelts in 1 / 0.15 seconds of burning, shows its fire in its cell, stops when the
// result or remains slot has no room, never smelts a grid recipe, takes only fuels into the fuel
// slot and keeps its fire through saving and loading.
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureTemplate.h"

#include "engine/core/Exceptions.h"
#include "entity/EntityIdIndex.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/blocks/Contents.h"
#include "game/components/BlockEntityComponent.h"
#include "game/components/inventories/FurnaceInventory.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunk.h"

#include <pugixml.hpp>

#include <string>

namespace FurnaceInventoryTests
{
    using namespace Game;

    namespace
    {
        using GameTests::ComponentTemplate;
        using GameTests::TemplateId;
        using GameTests::TemplateParameter;
        using GameTests::TemplateSlots;

        // Clay fires into bricks and leaves sand behind; cobblestone needs a hotter fire than wood
        // gives; dirt makes planks in a grid only.
        constexpr const char* Recipes = R"(<Recipes>
  <Recipe Result="BrickBlock" ResultCount="2" Remains="SandBlock" RemainsCount="1" RequiredHeatLevel="1" Description="Bricks" c="clay">
    "c"
  </Recipe>
  <Recipe Result="GraniteBlock" ResultCount="1" RequiredHeatLevel="2" Description="Granite" c="cobblestone">
    "c"
  </Recipe>
  <Recipe Result="PlanksBlock" ResultCount="1" RequiredHeatLevel="0" Description="Planks" d="dirt">
    "d"
  </Recipe>
</Recipes>)";

        // Uses guid for the entity, guid + 1 and guid + 2 for its components and hands guid + 3 on
        // for the slots, so callers must space their base numbers; 0x800, 0x810 and 0x820 leave
        // sixteen each. The component names "Block" and "Furnace" are also the keys under which
        // the saving test finds their values.
        std::string FurnaceTemplate(const char* name, int guid, int slots)
        {
            return std::string("<EntityTemplate Name=\"") + name + "\" Guid=\"" + TemplateId(guid) + "\">" +
                   ComponentTemplate("Block", guid + 1, "Game::BlockEntityComponent", 0,
                                     TemplateParameter("Coordinates", "Point3", "0, 0, 0")) +
                   ComponentTemplate("Furnace", guid + 2, "Game::FurnaceInventory", 1,
                                     TemplateParameter("SlotsCount", "int", std::to_string(slots)) +
                                         TemplateParameter("FireTimeRemaining", "float", "0") +
                                         TemplateParameter("HeatLevel", "float", "0") + TemplateSlots(guid + 3)) +
                   "</EntityTemplate>";
        }

        // The message of the error at the bottom of a chain of nested errors.
        std::string InnermostMessage(const std::exception& e)
        {
            // Creation errors arrive wrapped, so the cause is reached by recursion: each level
            // rethrows what it holds and handles that instead. When nothing is nested,
            // rethrow_if_nested returns and the message of this exception is the answer. The text
            // is returned as a string because what() points into an exception that dies with its
            // handler.
            try
            {
                std::rethrow_if_nested(e);
            }
            catch (const std::exception& inner)
            {
                return InnermostMessage(inner);
            }
            return e.what();
        }

        // Puts one working furnace into the world, both as a block in a cell and as an entity that
        // points at that cell. The furnace pointer is a plain view of a component owned by its
        // entity, so a test that replaces the entity must set it again.
        class FurnaceInventoryTest : public GameTests::BodyWorldTest
        {
        protected:
            // Three slots are taken by fuel, remains and result, and the rest hold ingredients: 4
            // slots give one ingredient slot, 3 give none and 7 give four. The last two lie just
            // outside the accepted one to three.
            std::string MoreTemplates() const override
            {
                return FurnaceTemplate("Furnace", 0x800, 4) + FurnaceTemplate("TooSmall", 0x810, 3) +
                       FurnaceTemplate("TooLarge", 0x820, 7);
            }

            void SetUp() override
            {
                // Must come first: the steps below use the world and the terrain.
                BodyWorldTest::SetUp();
                recipes.load_string(Recipes);
                // The recipe book is shared by the whole program, so this replaces the recipes for
                // everyone until TearDown puts the game's own back.
                CraftingRecipeBook::Initialize(recipes.document_element());
                clay = Index("ClayBlock");
                bricks = Index("BrickBlock");
                sand = Index("SandBlock");
                dirt = Index("DirtBlock");
                planks = Index("PlanksBlock");
                cobblestone = Index("CobblestoneBlock");
                // The block must stand in the same cell that the entity's coordinates name, since
                // the furnace shows its fire by changing that cell. The data value 2 is the
                // facing, which a later test expects to outlast the change to a lit furnace.
                terrain->WriteCellUnchecked(Cell.X, Cell.Y, Cell.Z, CellValue::Make(Game::Contents::Furnace, 0, 2));
                auto entity = GameTests::CreateEntity(*world, "Furnace");
                entity->FindComponent<BlockEntityComponent>(true)->Coordinates(Cell);
                world->AddEntity(entity);
                entities.push_back(entity);
                furnace = entity->FindComponent<FurnaceInventory>(true);
            }

            void TearDown() override
            {
                // Without this the three test recipes would stay in the shared book for later
                // tests.
                CraftingRecipeBook::Initialize();
                BodyWorldTest::TearDown();
            }

            static int Index(const char* name) { return BlockRegistry::FindByName(name, true)->BlockIndex; }

            // One frame of the furnace's own update. A changed cell sends its chunk back to be built
            // again; the world has no updater, so the chunk is marked built again after the frame, as
            // the updater does after it has meshed the chunk anew.
            void Frame(float dt)
            {
                furnace->Update(dt);
                // The furnace changes its cell only while the chunk is in state 9. Left in the
                // state that the change to LitFurnace puts it in, the chunk would keep the cell
                // lit after the fire had gone out.
                terrain->ChunkAtCell(Cell.X, Cell.Z)->State = 9;
            }

            // Runs whole frames and rounds up: 0.12 seconds at 0.05 takes three. The small margin
            // absorbs the rounding of the summed floats, so 0.25 seconds takes five frames and not
            // a sixth when the sum ends a hair below 0.25.
            void Run(float seconds, float dt = 0.05f)
            {
                for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
                    Frame(dt);
            }

            int CellValue() const { return terrain->ReadCell(Cell.X, Cell.Y, Cell.Z); }
            int CellContent() const { return Game::CellValue::Content(CellValue()); }

            const Engine::Point3 Cell{2, 5, 2};
            pugi::xml_document recipes;
            FurnaceInventory* furnace = nullptr;
            int clay = 0, bricks = 0, sand = 0, dirt = 0, planks = 0, cobblestone = 0;
        };
    } // namespace

    TEST_F(FurnaceInventoryTest, ItsSlotsFollowTheSlotCount)
    {
        EXPECT_EQ(furnace->FurnaceSize(), 1);
        EXPECT_EQ(furnace->FuelSlotIndex(), 1);
        EXPECT_EQ(furnace->RemainsSlotIndex(), 2);
        EXPECT_EQ(furnace->ResultSlotIndex(), 3);
    }

    TEST_F(FurnaceInventoryTest, ASlotCountWithoutOneToThreeIngredientSlotsIsRefused)
    {
        for (const char* name : {"TooSmall", "TooLarge"})
        {
            SCOPED_TRACE(name);
            // Stays empty if creation succeeds, so the search below then fails the test as well.
            std::string message;
            try
            {
                GameTests::CreateEntity(*world, name);
            }
            catch (const std::exception& e)
            {
                message = InnermostMessage(e);
            }
            EXPECT_NE(message.find("does not fit a furnace"), std::string::npos) << message;
        }
    }

    TEST_F(FurnaceInventoryTest, OnlyFuelsGoIntoTheFuelSlotWhileTheOtherSlotsTakeAnything)
    {
        // The two blocks must differ in heat for the capacities below to mean anything: the fuel
        // slot offers a block with heat its full stack and one without heat no room at all.
        EXPECT_GT(BlockRegistry::Block(planks)->FuelHeatLevel, 0.0f);
        EXPECT_EQ(BlockRegistry::Block(clay)->FuelHeatLevel, 0.0f);
        EXPECT_EQ(furnace->GetSlotCapacity(furnace->FuelSlotIndex(), planks),
                  BlockRegistry::Block(planks)->MaxStacking);
        EXPECT_EQ(furnace->GetSlotCapacity(furnace->FuelSlotIndex(), clay), 0);
        for (int slot : {0, furnace->RemainsSlotIndex(), furnace->ResultSlotIndex()})
            EXPECT_EQ(furnace->GetSlotCapacity(slot, clay), BlockRegistry::Block(clay)->MaxStacking) << slot;
    }

    TEST_F(FurnaceInventoryTest, AMatchingRecipeLightsTheFuelAndOneSmeltTakesSixAndTwoThirdSeconds)
    {
        furnace->AddSlotItems(0, clay, 3);
        furnace->AddSlotItems(furnace->FuelSlotIndex(), planks, 2);
        const BlockType& fuel = *BlockRegistry::Block(planks);

        Frame(0.05f);
        // Lighting takes one plank out of the slot at once and starts with its whole fire time;
        // the lighting frame's own 0.05 seconds are not deducted.
        EXPECT_EQ(furnace->GetSlotCount(furnace->FuelSlotIndex()), 1);
        EXPECT_FLOAT_EQ(furnace->HeatLevel(), fuel.FuelHeatLevel);
        EXPECT_FLOAT_EQ(furnace->FireTimeRemaining(), fuel.FuelFireDuration);
        EXPECT_EQ(CellContent(), Game::Contents::LitFurnace);
        // The facing stays as it was.
        EXPECT_EQ(Game::CellValue::Data(CellValue()), 2);

        // At 0.15 per second, 6.5 seconds of burning give 0.975 of a smelt, so no result is there
        // yet. Another 0.25 seconds bring it to 1.0125: one clay is used up and two bricks and one
        // sand appear.
        Run(6.5f);
        EXPECT_EQ(furnace->GetSlotCount(furnace->ResultSlotIndex()), 0);
        EXPECT_GT(furnace->SmeltingProgress(), 0.9f);
        Run(0.25f);
        EXPECT_EQ(furnace->GetSlotCount(0), 2);
        EXPECT_EQ(furnace->GetSlotValue(furnace->ResultSlotIndex()), bricks);
        EXPECT_EQ(furnace->GetSlotCount(furnace->ResultSlotIndex()), 2);
        EXPECT_EQ(furnace->GetSlotValue(furnace->RemainsSlotIndex()), sand);
        EXPECT_EQ(furnace->GetSlotCount(furnace->RemainsSlotIndex()), 1);
        // Still burning the first plank, on the next smelt.
        EXPECT_EQ(furnace->GetSlotCount(furnace->FuelSlotIndex()), 1);
        EXPECT_EQ(CellContent(), Game::Contents::LitFurnace);
    }

    TEST_F(FurnaceInventoryTest, WhenTheFireBurnsDownTheNextFuelItemIsTakenInTheSameFrame)
    {
        const int stick = Index("SingleMeshItemABlock");
        const float duration = BlockRegistry::Block(stick)->FuelFireDuration;
        ASSERT_GT(duration, 0.0f);
        // Ten clay are worth about 67 seconds of smelting, so that the fire ends for want of fuel
        // and not of ingredients.
        furnace->AddSlotItems(0, clay, 10);
        furnace->AddSlotItems(furnace->FuelSlotIndex(), stick, 2);
        Frame(0.05f);
        Run(duration);
        // The first stick's fire went out and the second stick caught in the same frame.
        EXPECT_EQ(furnace->GetSlotCount(furnace->FuelSlotIndex()), 0);
        // The fuel slot is empty, so any heat now can only come from the second stick, already
        // taken out to burn.
        EXPECT_GT(furnace->HeatLevel(), 0.0f);
        EXPECT_EQ(CellContent(), Game::Contents::LitFurnace);
        Run(duration + 0.1f);
        EXPECT_EQ(furnace->HeatLevel(), 0.0f);
        EXPECT_EQ(furnace->FireTimeRemaining(), 0.0f);
        EXPECT_EQ(CellContent(), Game::Contents::Furnace);
    }

    TEST_F(FurnaceInventoryTest, TheFireTimeNeverBecomesNegative)
    {
        furnace->AddSlotItems(0, clay, 10);
        furnace->AddSlotItems(furnace->FuelSlotIndex(), planks, 1);
        Frame(0.05f);
        // One frame much longer than the fuel's whole burning time.
        Frame(1000.0f);
        // The only plank was taken when the fire was lit, so nothing can relight it. The time left
        // stops at exactly zero, however far the frame overshoots.
        EXPECT_EQ(furnace->FireTimeRemaining(), 0.0f);
        EXPECT_EQ(furnace->HeatLevel(), 0.0f);
    }

    TEST_F(FurnaceInventoryTest, ASlotWithoutRoomForTheResultOrTheRemainsBlocksTheRecipe)
    {
        struct Case
        {
            const char* Name;
            int Slot;
            int Value;
            int Count;
        };
        const int resultSlot = furnace->ResultSlotIndex();
        const int remainsSlot = furnace->RemainsSlotIndex();
        const int maxBricks = BlockRegistry::Block(bricks)->MaxStacking;
        const int maxSand = BlockRegistry::Block(sand)->MaxStacking;
        // Each case blocks one output slot in one way: an item of another kind cannot be stacked
        // on, and a stack may lack room. One smelt adds two bricks, so a stack one short of its
        // maximum is already too full; with a maximum of 40, 39 + 2 = 41. Sand comes singly, so
        // only a full stack blocks it.
        const Case cases[] = {
            {"another result", resultSlot, dirt, 1},
            {"a full result slot", resultSlot, bricks, maxBricks - 1},
            {"other remains", remainsSlot, dirt, 1},
            {"full remains", remainsSlot, sand, maxSand},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            // The cases share one furnace, so leftovers of the previous case have to go first.
            for (int slot = 0; slot < furnace->SlotsCount(); ++slot)
                furnace->RemoveSlotItems(slot, furnace->GetSlotCount(slot));
            furnace->AddSlotItems(0, clay, 3);
            furnace->AddSlotItems(furnace->FuelSlotIndex(), planks, 2);
            furnace->AddSlotItems(c.Slot, c.Value, c.Count);
            Frame(0.05f);
            // A blocked output leaves the recipe unmatched, and so no fuel is spent: both planks
            // are still there and the cell stays unlit.
            EXPECT_EQ(furnace->MatchedRecipe(), nullptr);
            EXPECT_EQ(furnace->HeatLevel(), 0.0f);
            EXPECT_EQ(furnace->GetSlotCount(furnace->FuelSlotIndex()), 2);
            EXPECT_EQ(CellContent(), Game::Contents::Furnace);
        }
        // With room for exactly one more smelt the recipe runs.
        for (int slot = 0; slot < furnace->SlotsCount(); ++slot)
            furnace->RemoveSlotItems(slot, furnace->GetSlotCount(slot));
        furnace->AddSlotItems(0, clay, 3);
        furnace->AddSlotItems(furnace->FuelSlotIndex(), planks, 2);
        // The other side of the limit: maxBricks - 2 + 2 and maxSand - 1 + 1 fill both stacks
        // exactly.
        furnace->AddSlotItems(resultSlot, bricks, maxBricks - 2);
        furnace->AddSlotItems(remainsSlot, sand, maxSand - 1);
        Frame(0.05f);
        EXPECT_NE(furnace->MatchedRecipe(), nullptr);
    }

    TEST_F(FurnaceInventoryTest, AGridRecipeIsNeverSmeltedAndTooLittleHeatSmeltsNothing)
    {
        // Dirt has a recipe with heat level 0, which belongs to the grid; cobblestone asks for
        // level 2, more than planks give.
        for (int ingredient : {dirt, cobblestone})
        {
            SCOPED_TRACE(ingredient);
            furnace->RemoveSlotItems(0, furnace->GetSlotCount(0));
            furnace->RemoveSlotItems(furnace->FuelSlotIndex(), furnace->GetSlotCount(furnace->FuelSlotIndex()));
            furnace->AddSlotItems(0, ingredient, 3);
            furnace->AddSlotItems(furnace->FuelSlotIndex(), planks, 1);
            // Longer than the 6.67 seconds of one smelt, so a recipe wrongly taken up would have
            // left a result.
            Run(10.0f);
            EXPECT_EQ(furnace->MatchedRecipe(), nullptr);
            EXPECT_EQ(furnace->GetSlotCount(furnace->ResultSlotIndex()), 0);
            EXPECT_EQ(furnace->GetSlotCount(0), 3);
            // The fuel is kept for a recipe that can use it.
            EXPECT_EQ(furnace->GetSlotCount(furnace->FuelSlotIndex()), 1);
            EXPECT_EQ(CellContent(), Game::Contents::Furnace);
        }
    }

    TEST_F(FurnaceInventoryTest, TakingTheIngredientsOutPutsTheFireOutAtTheNextUpdate)
    {
        furnace->AddSlotItems(0, clay, 3);
        furnace->AddSlotItems(furnace->FuelSlotIndex(), planks, 2);
        Run(2.0f);
        ASSERT_GT(furnace->HeatLevel(), 0.0f);
        ASSERT_EQ(CellContent(), Game::Contents::LitFurnace);
        // About 0.3 of a smelt is done by now (2 seconds at 0.15). Taking the clay out does not
        // itself put the fire out; the next update finds no recipe and drops the heat, the fire
        // time and the progress together.
        EXPECT_EQ(furnace->RemoveSlotItems(0, 3), 3);
        Frame(0.05f);
        EXPECT_EQ(furnace->MatchedRecipe(), nullptr);
        EXPECT_EQ(furnace->HeatLevel(), 0.0f);
        EXPECT_EQ(furnace->FireTimeRemaining(), 0.0f);
        EXPECT_EQ(furnace->SmeltingProgress(), 0.0f);
        EXPECT_EQ(CellContent(), Game::Contents::Furnace);
    }

    TEST_F(FurnaceInventoryTest, ABurningFurnaceKeepsItsFireAndItemsThroughSavingAndLoading)
    {
        furnace->AddSlotItems(0, clay, 3);
        furnace->AddSlotItems(furnace->FuelSlotIndex(), planks, 2);
        Run(1.0f);
        // Copied now, because the furnace it comes from is removed before the comparison.
        const float fireTime = furnace->FireTimeRemaining();
        ASSERT_GT(fireTime, 0.0f);

        // The saved values over the template's, as a world loads its entities.
        Entities::EntityIdIndex ids;
        Entities::ValueTree savedBlock, savedFurnace;
        furnace->Entity()->FindComponent<BlockEntityComponent>(true)->Save(savedBlock, ids);
        furnace->Save(savedFurnace, ids);
        EXPECT_FLOAT_EQ(savedFurnace.GetValue<float>(FurnaceInventory::FireTimeRemainingKey), fireTime);
        // Starts from the template's values and lays the saved ones over them, so anything left
        // out of the save would show up as the template's value, such as coordinates of 0, 0, 0 or
        // a fire time of 0.
        auto values = GameTests::EntityValues(*world, "Furnace");
        values->GetTree("Block").MergeFrom(savedBlock);
        values->GetTree("Furnace").MergeFrom(savedFurnace);
        auto loaded = Entities::EntityContainer::CreateEntity(*world, values);
        (void)world->RemoveEntity(*furnace->Entity(), true);
        // The old entity leaves the world before the loaded one enters, as both stand for the same
        // cell. From here until furnace is set again below, the pointer must not be used.
        entities.clear();
        world->AddEntity(loaded);
        entities.push_back(loaded);
        furnace = loaded->FindComponent<FurnaceInventory>(true);

        EXPECT_EQ(loaded->FindComponent<BlockEntityComponent>(true)->Coordinates(), Cell);
        EXPECT_FLOAT_EQ(furnace->FireTimeRemaining(), fireTime);
        EXPECT_FLOAT_EQ(furnace->HeatLevel(), BlockRegistry::Block(planks)->FuelHeatLevel);
        EXPECT_EQ(furnace->GetSlotValue(0), clay);
        EXPECT_EQ(furnace->GetSlotCount(0), 3);
        EXPECT_EQ(furnace->GetSlotCount(furnace->FuelSlotIndex()), 1);
        // It goes on burning the same plank.
        Frame(0.05f);
        // Had the fire not been restored, this frame would have lit the second plank and emptied
        // the slot.
        EXPECT_EQ(furnace->GetSlotCount(furnace->FuelSlotIndex()), 1);
        EXPECT_NE(furnace->MatchedRecipe(), nullptr);
    }

    TEST_F(FurnaceInventoryTest, TheGameSmeltsOresIntoIngotsAndFiresClayOverAWoodFire)
    {
        // Replaces the three test recipes with the game's. The ores have no recipe among the test
        // ones, and cobblestone there needs more heat than planks give, while here it must smelt
        // over them.
        CraftingRecipeBook::Initialize();
        struct Case
        {
            const char* Ingredient;
            const char* Result;
        };
        const Case cases[] = {
            {"IronOreBlock", "GreyTintedModelItemBlock"},
            {"CopperOreBlock", "ReddishTintedModelItemBlock"},
            {"ClayBlock", "BrickBlock"},
            {"CobblestoneBlock", "GraniteBlock"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Ingredient);
            for (int slot = 0; slot < furnace->SlotsCount(); ++slot)
                furnace->RemoveSlotItems(slot, furnace->GetSlotCount(slot));
            furnace->AddSlotItems(0, Index(c.Ingredient), 1);
            furnace->AddSlotItems(furnace->FuelSlotIndex(), planks, 1);
            // 1 / 0.15 + 0.1 is about 6.77 seconds, which Run rounds up to 136 frames. Even if the
            // lighting frame adds no progress, 135 frames of 0.05 seconds make 6.75 seconds, or
            // 1.0125 smelts.
            Run(1.0f / FurnaceInventory::SmeltingRate + 0.1f);
            EXPECT_EQ(furnace->GetSlotCount(0), 0);
            EXPECT_EQ(furnace->GetSlotValue(furnace->ResultSlotIndex()), Index(c.Result));
            EXPECT_GE(furnace->GetSlotCount(furnace->ResultSlotIndex()), 1);
            // The plank burns on with nothing left to smelt: the fire goes out.
            Frame(0.05f);
            // The next case relies on this too: it begins with a cold furnace and has to light its
            // own plank.
            EXPECT_EQ(furnace->HeatLevel(), 0.0f);
        }
    }

    TEST_F(FurnaceInventoryTest, TheCellIsLeftAloneWhileItsChunkIsNotBuilt)
    {
        furnace->AddSlotItems(0, clay, 3);
        furnace->AddSlotItems(furnace->FuelSlotIndex(), planks, 2);
        TerrainChunk* chunk = terrain->ChunkAtCell(Cell.X, Cell.Z);
        // Calls Update directly from here on, because Frame would set the state to 9 again. In
        // state 5 the fire is lit as usual and only the change of the cell is held back.
        chunk->State = 5;
        furnace->Update(0.05f);
        EXPECT_GT(furnace->HeatLevel(), 0.0f);
        EXPECT_EQ(CellContent(), Game::Contents::Furnace);
        chunk->State = 9;
        // The fire was lit an update earlier, yet the cell changes now: the furnace brings its
        // cell into line on a later update and not only at the moment of lighting.
        furnace->Update(0.05f);
        EXPECT_EQ(CellContent(), Game::Contents::LitFurnace);
    }

    TEST_F(FurnaceInventoryTest, ANegativeSavedFireTimeLoadsAsAFireThatIsOut)
    {
        auto values = GameTests::EntityValues(*world, "Furnace");
        // Placed straight into the values the entity is created from. The entity is never added to
        // the world or updated, so the zero must come from loading itself.
        values->GetTree("Furnace").SetValue<float>(FurnaceInventory::FireTimeRemainingKey, -5.0f);
        auto loaded = Entities::EntityContainer::CreateEntity(*world, values);
        EXPECT_EQ(loaded->FindComponent<FurnaceInventory>(true)->FireTimeRemaining(), 0.0f);
    }
} // namespace FurnaceInventoryTests
