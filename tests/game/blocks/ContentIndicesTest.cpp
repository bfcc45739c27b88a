// The content indices of the block table: the blocks the game's rules bind to an index stand on it,
// and every content the blocks themselves can make (catalogue values, drops, worn-out and spoilt
// values, recipe results and remains) and every content the code names is a registered block: an
// unregistered index reads as the air block and would hand the player invisible items.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/media/ContentCache.h"
#include "engine/platform/GrowableList.h"
#include "engine/serialization/TypeCache.h"
#include "entity/EntityTypes.h"
#include "entity/Subsystem.h"
#include "game/blocks/BlockClasses.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/blocks/items/ConfiguredModelItemBlocks.h"
#include "game/blocks/shapes/LadderBlock.h"
#include "game/shell/GameTypes.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/containers/LootBlockBehaviourSubsystem.h"
#include "game/worlds/TallChunkConverter.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"
#include "tests/game/support/ContentChecks.h"

namespace ContentIndicesTests
{
    namespace
    {
        using Game::BlockRegistry;
        using Game::CellValue;

        class ContentIndicesTest : public testing::Test
        {
        protected:
            static void SetUpTestSuite()
            {
                BlockTests::LoadShippedBlocks();
                BlockTests::AddShippedContent();
                Game::CraftingRecipeBook::Initialize();
            }
        };
    } // namespace

    TEST_F(ContentIndicesTest, TheBoundIndicesHoldTheirClasses)
    {
        struct Case
        {
            int Index;
            const char* ClassName;
        } cases[] = {
            {Game::Contents::CraftingTable, "CraftingTableBlock"},
            {Game::Contents::Chest, "FourFacingCubeBlock"},
            {Game::Contents::Chest, "ChestBlock"},
            {Game::Contents::Furnace, "FourFacingModelBlock"},
            {Game::Contents::Furnace, "FurnaceBlock"},
            {Game::Contents::LitFurnace, "LitFurnaceBlock"},
            {Game::Contents::Switch, "SwitchBlock"},
            {Game::Contents::Button, "ButtonBlock"},
            {Game::Contents::MemoryBank, "MemoryBankBlock"},
            {Game::Contents::TruthTable, "TruthTableBlock"},
            {Game::Contents::ShadowPlaceholder, "ShadowPlaceholderBlock"},
            {Game::Contents::Dispenser, "SixFacingCubeBlock"},
            {Game::Contents::IronCage, "IronCageBlock"},
            {Game::Contents::RopeLadder, "RopeLadderBlock"},
            {Game::Contents::Felt, "FeltBlock"},
            {Game::Contents::Brushwood, "BrushwoodBlock"},
            {Game::Contents::FireBowl, "FireBowlBlock"},
            {Game::Contents::LightCell, "LightCellBlock"},
            {Game::Contents::SandstoneRim, "SandstoneRimBlock"},
            // A class that plays a role known by another name answers to both.
            {Game::Contents::Water, "Fluid18Block"},
            {Game::Contents::Water, "WaterBlock"},
            {Game::Contents::Magma, "Fluid92Block"},
            {Game::Contents::Magma, "MagmaBlock"},
            {118, "TemplateDefinedItemBlock"},
            {118, "EggBlock"},
            {133, "FaceConductorBlock"},
            {133, "WireBlock"},
            {191, "LevelMorphItemBlock191"},
            {191, "BowBlock"},
            {203, "BodyTextureItemBlock"},
            {203, "WornItemBlock"},
            // The wall-fixed blocks are the ladders; the sapling, the shot, the firework, and what the
            // worn bowls, sacks, baskets and flasks become.
            {Game::Contents::WoodenLadder, "WoodenLadderBlock"},
            {Game::Contents::IronLadder, "IronLadderBlock"},
            {Game::Contents::Sapling, "VariantSpriteBlock"},
            {Game::Contents::Shot, "VariantTableItemBlock"},
            {Game::Contents::Firework, "CompositeModelItemBlock"},
            {Game::Contents::CrackedBowl, "CrackedBowlBlock"},
            {Game::Contents::TornSack, "TornSackBlock"},
            {Game::Contents::BrokenBasket, "BrokenBasketBlock"},
            {Game::Contents::DriedFlask, "DriedFlaskBlock"},
            {Game::Contents::EmptyFlask, "EmptyFlaskBlock"},
        };
        for (const Case& c : cases)
        {
            Game::BlockType* block = BlockRegistry::FindByName(c.ClassName, false);
            ASSERT_NE(block, nullptr) << c.ClassName;
            EXPECT_EQ(block->BlockIndex, c.Index) << c.ClassName;
        }
        // The property table still describes a class by its own name only.
        EXPECT_EQ(BlockRegistry::ClassName(*BlockRegistry::GetBlocks()[Game::Contents::Water]), "Fluid18Block");

        // The wall-fixed blocks are climbed.
        for (int content : {Game::Contents::WoodenLadder, Game::Contents::IronLadder, Game::Contents::RopeLadder})
            EXPECT_NE(dynamic_cast<Game::LadderBlock*>(BlockRegistry::GetBlocks()[static_cast<std::size_t>(content)]),
                      nullptr)
                << content;
        // The names say what the blocks are.
        EXPECT_EQ(BlockRegistry::Block(Game::Contents::Sapling)->DisplayName, "Sapling");
        EXPECT_EQ(BlockRegistry::Block(Game::Contents::Shot)->DisplayName, "Shot");
        EXPECT_EQ(BlockRegistry::Block(Game::Contents::Firework)->DisplayName, "Firework");

        // The chest and the furnaces are placed like a four-facing cube: their own content, turned to
        // face the player.
        for (int content : {Game::Contents::Chest, Game::Contents::Furnace, Game::Contents::CraftingTable})
        {
            Game::BlockType* block = BlockRegistry::GetBlocks()[static_cast<std::size_t>(content)];
            Game::TerrainRaycastHit hit;
            hit.CellFace = Game::CellFace(1, 2, 3, 4);
            Game::BlockPlacement placement = block->GetPlacement(nullptr, nullptr, content, hit);
            EXPECT_EQ(CellValue::Content(placement.Value), content);
            EXPECT_TRUE(block->IsInteractive(nullptr, placement.Value)) << content;
        }
    }

    TEST_F(ContentIndicesTest, EveryContentTheBlocksMakeIsRegistered)
    {
        BlockTests::ContentChecks checks;
        const auto blocks = BlockRegistry::GetBlocks();
        std::set<Game::BlockType*> seen;
        for (Game::BlockType* block : blocks)
        {
            if (!seen.insert(block).second)
                continue;
            const std::string owner = std::string(BlockRegistry::ClassName(*block));
            for (int value : block->EnumerateCatalogValues())
            {
                checks.Check(value, owner + " catalogue");
                // Drops at the highest tool level, drawn a few times for the random counts.
                for (int i = 0; i < 8; ++i)
                {
                    Engine::GrowableList<Game::BlockDropEntry> drops;
                    bool showDebris = false;
                    block->CollectDrops(nullptr, value, 0, 100, drops, showDebris);
                    for (const Game::BlockDropEntry& drop : drops)
                        checks.Check(drop.Value, owner + " drop");
                }
                // What a worn-out or spoilt item becomes (0: it is used up), whether or not it wears.
                if (block->Durability > 0 || block->GetRotPeriod(value) > 0 ||
                    dynamic_cast<Game::ConfiguredModelItemBlockBase*>(block) != nullptr)
                    checks.Check(block->GetDamageDestructionValue(value), owner + " worn-out value", true);
            }
            for (const auto& recipe : block->EnumerateOwnRecipes())
            {
                checks.Check(recipe->ResultValue, owner + " own recipe result");
                if (recipe->RemainsValue != 0)
                    checks.Check(recipe->RemainsValue, owner + " own recipe remains");
            }
        }
        for (const auto& recipe : Game::CraftingRecipeBook::Recipes())
        {
            checks.Check(recipe->ResultValue, "recipe " + recipe->Description);
            if (recipe->RemainsValue != 0)
                checks.Check(recipe->RemainsValue, "remains of " + recipe->Description);
        }
        EXPECT_TRUE(checks.Failures().empty()) << checks.Report();
    }

    TEST_F(ContentIndicesTest, EveryNamedContentIsRegistered)
    {
        BlockTests::ContentChecks checks;
        for (const auto& [name, content] : BlockTests::NamedContents())
            checks.Check(content, name);
        EXPECT_TRUE(checks.Failures().empty()) << checks.Report();
    }

    // Each block class names its index from the header of content constants; the block standing on that
    // index is one of the class itself, not another class that took the number, nor the air that an
    // unregistered index reads as.
    TEST_F(ContentIndicesTest, EachClassStandsOnTheIndexItNames)
    {
        const auto blocks = BlockRegistry::GetBlocks();
        for (const Game::BlockClass& blockClass : Game::BlockClasses::All())
        {
            std::string name = blockClass.Type->FullName;
            name.erase(0, name.rfind(':') + 1);
            ASSERT_GE(blockClass.Index, 0) << name;
            ASSERT_LT(static_cast<std::size_t>(blockClass.Index), blocks.size()) << name;
            const Game::BlockType* block = blocks[static_cast<std::size_t>(blockClass.Index)];
            EXPECT_EQ(BlockRegistry::ClassName(*block), name) << blockClass.Index;
            EXPECT_EQ(block->BlockIndex, blockClass.Index) << name;
            EXPECT_EQ(BlockRegistry::FindByName(name, false), block) << name;
        }
    }

    TEST_F(ContentIndicesTest, EveryShippedRecipeFitsTheCraftingTable)
    {
        // The crafting table's grid is three by three: every pattern fits it, so survival reaches every
        // recipe that creative does.
        for (const auto& recipe : Game::CraftingRecipeBook::Recipes())
        {
            // The grid holds items as "craftingId:data"; an ingredient that takes any data gets 0.
            std::array<std::string, 9> grid = recipe->Ingredients;
            for (std::string& cell : grid)
                if (!cell.empty() && cell.find(':') == std::string::npos)
                    cell += ":0";
            std::shared_ptr<Game::CraftingRecipe> found =
                Game::CraftingRecipeBook::FindMatchingRecipe(nullptr, grid, recipe->RequiredHeatLevel, 100.0f);
            ASSERT_NE(found, nullptr) << recipe->Description;
            EXPECT_EQ(found->ResultValue, recipe->ResultValue) << recipe->Description;
        }
    }

    namespace
    {
        // The slot count of the component of the type in the shipped entity template of the name.
        int TemplateSlotsCount(const char* entityTemplate, const char* componentType)
        {
            pugi::xml_node root = Engine::ContentCache::GetXml("Templates/Database");
            pugi::xml_node entity = root.find_node(
                [&](pugi::xml_node n) {
                    return std::string(n.name()) == "EntityTemplate" &&
                           std::string(n.attribute("Name").value()) == entityTemplate;
                });
            for (pugi::xml_node component : entity.children("ComponentTemplate"))
                if (std::string(component.find_child_by_attribute("Parameter", "Name", "TypeName")
                                    .attribute("Value")
                                    .value()) == componentType)
                    return component.find_child_by_attribute("Parameter", "Name", "SlotsCount")
                        .attribute("Value")
                        .as_int();
            return 0;
        }

        // The grid as a crafting place holds the items: "craftingId:data", an ingredient that takes any
        // data with 0.
        std::array<std::string, 9> AsHeld(std::array<std::string, 9> grid)
        {
            for (std::string& cell : grid)
                if (!cell.empty() && cell.find(':') == std::string::npos)
                    cell += ":0";
            return grid;
        }
    } // namespace

    // Each recipe made where the game makes it: a recipe that needs no heat on the crafting table's own
    // grid, which gives no heat; one that needs heat in the furnace, whose ingredient slots stand in one
    // row at the top of the grid it asks for a recipe, over the hottest fuel there is.
    TEST_F(ContentIndicesTest, EveryRecipeIsMadeOnTheGridOfThePlaceThatMakesIt)
    {
        const int tableSide = static_cast<int>(
            std::sqrt(static_cast<float>(TemplateSlotsCount("CraftingTable", "Game::CraftingGridInventory") - 2)));
        const int furnaceSlots = TemplateSlotsCount("Furnace", "Game::FurnaceInventory") - 3;
        ASSERT_EQ(tableSide, 3);
        ASSERT_GE(furnaceSlots, 1);
        float hottest = 0.0f;
        for (const Game::BlockType* block : BlockRegistry::GetBlocks())
            hottest = std::max(hottest, block->FuelHeatLevel);
        ASSERT_GT(hottest, 0.0f);
        for (const auto& recipe : Game::CraftingRecipeBook::Recipes())
        {
            SCOPED_TRACE(recipe->Description);
            int top = 3, bottom = -1, left = 3, right = -1;
            for (int i = 0; i < 9; ++i)
                if (!recipe->Ingredients[i].empty())
                {
                    top = std::min(top, i / 3), bottom = std::max(bottom, i / 3);
                    left = std::min(left, i % 3), right = std::max(right, i % 3);
                }
            ASSERT_GE(bottom, 0) << "a recipe of no ingredients";
            std::array<std::string, 9> grid{};
            float heat = 0.0f;
            if (recipe->RequiredHeatLevel > 0.0f)
            {
                // The furnace's slots: one row, as many cells as it has ingredient slots.
                if (top != bottom || right - left >= furnaceSlots)
                {
                    ADD_FAILURE() << "needs more than the furnace's row of " << furnaceSlots << " ingredient slots";
                    continue;
                }
                EXPECT_LE(recipe->RequiredHeatLevel, hottest) << "no fuel burns hot enough";
                for (int x = left; x <= right; ++x)
                    grid[x - left] = recipe->Ingredients[top * 3 + x];
                heat = hottest;
            }
            else
            {
                ASSERT_LT(bottom - top, tableSide);
                ASSERT_LT(right - left, tableSide);
                grid = recipe->Ingredients;
            }
            std::shared_ptr<Game::CraftingRecipe> found =
                Game::CraftingRecipeBook::FindMatchingRecipe(nullptr, AsHeld(grid), heat, 100.0f);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->ResultValue, recipe->ResultValue);
            EXPECT_EQ(found->ResultCount, recipe->ResultCount);
        }
    }

    // What a survival player would otherwise find only in the creative inventory or by luck in buried
    // loot has a recipe: the doors and gates, the signs, the campfire, carpet and spikes, the iron hatch,
    // the hammer and chisel, the hand cannon's shot, torches, the bow, arrows and the pail, the sulphur
    // and chalk of powder and pigment, flint for arrows and the bricks of a first furnace.
    TEST_F(ContentIndicesTest, SurvivalMakesWhatOnlyCreativeOrLootGaveBefore)
    {
        namespace C = Game::Contents;
        std::set<int> made;
        for (const auto& recipe : Game::CraftingRecipeBook::Recipes())
            made.insert(CellValue::Content(recipe->ResultValue));
        for (int content : {C::PlankDoor, C::IronDoor,    C::BarredDoor,      C::FieldGate, C::IronGate, C::Signpost,
                            C::WallSign,  C::NoticeBoard, C::WallNoticeBoard, C::Campfire,  C::Carpet,   C::Spikes,
                            C::IronHatch, C::Hammer,      C::Chisel,          C::Shot,      C::Sulphur,  C::Chalk,
                            C::Torch,     C::Bow,         C::Arrow,           C::EmptyPail, C::Flint,    C::Bricks})
            EXPECT_TRUE(made.count(content))
                << BlockRegistry::ClassName(*BlockRegistry::Block(content)) << " (" << content << ") has no recipe";
        // Bricks come without a furnace too (and not only from slabs of bricks), or the furnace, which
        // needs them, could never be made.
        bool coldBricks = false;
        for (const auto& recipe : Game::CraftingRecipeBook::Recipes())
            if (CellValue::Content(recipe->ResultValue) == C::Bricks && recipe->RequiredHeatLevel == 0.0f)
                coldBricks = coldBricks || std::none_of(recipe->Ingredients.begin(), recipe->Ingredients.end(),
                                                        [](const std::string& i) { return i.rfind("bricks", 0) == 0; });
        EXPECT_TRUE(coldBricks);
    }

    TEST_F(ContentIndicesTest, EveryLootEntryCanDrop)
    {
        // The loot filter leaves out entries whose content is missing; none may be.
        BlockTests::ContentChecks checks;
        for (const Game::LootEntry& entry : Game::LootBlockBehaviourSubsystem::LootTable)
            checks.Check(entry.Value, "loot entry " + std::to_string(CellValue::Content(entry.Value)) + "/" +
                                          std::to_string(CellValue::Data(entry.Value)));
        EXPECT_TRUE(checks.Failures().empty()) << checks.Report();
        EXPECT_EQ(Game::LootBlockBehaviourSubsystem::AvailableEntries().size(),
                  Game::LootBlockBehaviourSubsystem::LootTable.size());
    }

    TEST_F(ContentIndicesTest, EveryHandlerOfTheTemplateDatabaseServesRegisteredBlocks)
    {
        Game::RegisterGameTypes();
        pugi::xml_node root = Engine::ContentCache::GetXml("Templates/Database");
        BlockTests::ContentChecks checks;
        std::set<std::string> typeNames;
        for (const pugi::xpath_node& node : root.select_nodes("//SubsystemTemplate/Parameter[@Name='TypeName']"))
            typeNames.insert(node.node().attribute("Value").value());
        int handlers = 0;
        for (const std::string& typeName : typeNames)
        {
            Engine::Type type = Engine::TypeCache::FindType(typeName);
            std::shared_ptr<void> instance = Entities::EntityTypes::CreateInstance(type);
            auto* subsystem =
                static_cast<Entities::Subsystem*>(type->CastTo(instance.get(), Entities::EntityTypes::SubsystemType()));
            auto* handler = dynamic_cast<Game::BlockBehaviourSubsystem*>(subsystem);
            if (handler == nullptr)
                continue;
            ++handlers;
            for (int content : handler->HandledBlocks())
                checks.Check(content, typeName);
        }
        EXPECT_GT(handlers, 40);
        EXPECT_TRUE(checks.Failures().empty()) << checks.Report();
        // The crafting table's handler is one of them.
        EXPECT_TRUE(typeNames.count("Game::CraftingTableBehaviourSubsystem"));
    }

    TEST_F(ContentIndicesTest, TheFormatStepsWriteRegisteredContents)
    {
        // Every content of the old formats that a step rewrites becomes a registered block.
        BlockTests::ContentChecks checks;
        for (int content = 1; content < 1024; ++content)
        {
            const int value = CellValue::Make(content, 0, 5);
            const int converted = Game::TallChunkConverter::RemapCellContent(value);
            if (converted != value)
            {
                checks.Check(converted, "format step 29 of content " + std::to_string(content));
                EXPECT_EQ(CellValue::Data(converted), 5);
            }
        }
        EXPECT_TRUE(checks.Failures().empty()) << checks.Report();
    }

    TEST_F(ContentIndicesTest, EveryHandlerTheBlockTableNamesIsABlockHandlerOfTheShippedWorld)
    {
        Game::RegisterGameTypes();
        pugi::xml_node root = Engine::ContentCache::GetXml("Templates/Database");
        std::set<std::string> handlers;
        for (const pugi::xpath_node& node : root.select_nodes("//SubsystemTemplate"))
        {
            pugi::xml_node type = node.node().find_child_by_attribute("Parameter", "Name", "TypeName");
            Engine::Type found = Engine::TypeCache::FindType(type.attribute("Value").value());
            std::shared_ptr<void> instance = Entities::EntityTypes::CreateInstance(found);
            auto* subsystem = static_cast<Entities::Subsystem*>(
                found->CastTo(instance.get(), Entities::EntityTypes::SubsystemType()));
            if (dynamic_cast<Game::BlockBehaviourSubsystem*>(subsystem) != nullptr)
                handlers.insert(node.node().attribute("Name").value());
        }
        std::set<std::string> named;
        for (Game::BlockType* block : BlockRegistry::GetBlocks())
        {
            std::string names = block->BehaviourNames;
            for (std::size_t start = 0; start <= names.size();)
            {
                std::size_t comma = std::min(names.find(',', start), names.size());
                std::string name = names.substr(start, comma - start);
                name.erase(0, name.find_first_not_of(' '));
                name.erase(name.find_last_not_of(' ') + 1);
                if (!name.empty())
                {
                    EXPECT_TRUE(handlers.count(name)) << BlockRegistry::ClassName(*block) << " names " << name;
                    named.insert(name);
                }
                start = comma + 1;
            }
        }
        // The shot glances off hard blocks; a blast bolt goes off where it hits.
        EXPECT_EQ(BlockRegistry::Block(Game::Contents::Shot)->BehaviourNames, "RicochetBehaviourSubsystem");
        EXPECT_EQ(BlockRegistry::FindByName("VariantTableModelItemBlock", true)->BehaviourNames,
                  "ExplodeOnHitBehaviourSubsystem");
        // The smoke charge is thrown, and goes off five seconds later.
        EXPECT_EQ(BlockRegistry::Block(Game::Contents::SmokeCharge)->BehaviourNames,
                  "ThrowingBehaviourSubsystem,TimedExplosiveBehaviourSubsystem");
    }
} // namespace ContentIndicesTests
