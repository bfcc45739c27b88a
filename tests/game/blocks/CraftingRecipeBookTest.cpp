/*
 * Checks how recipe XML becomes the book's ordered list and how a 3 by 3 grid of item names is
 * matched against it. The tests of matching and decoding call the CraftingRecipeBook helpers
 * directly, while the others put a document in through Load or Initialize and then read the
 * recipes or search with Find. The book and the block registry are static state shared by the
 * tests, so the suite fills the registry first and a test that reads the book loads its own
 * document beforehand. A grid is nine strings, row after row, with an empty string for an empty
 * cell.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "entity/XmlHelpers.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"

namespace CraftingRecipeBookTests
{
    namespace
    {
        using Game::CraftingRecipe;
        using Game::CraftingRecipeBook;
        using Grid = std::array<std::string, 9>;

        class CraftingRecipeBookTest : public ::testing::Test
        {
        protected:
            // Runs once, ahead of the first test. Result names and ingredient ids in the recipe
            // texts are resolved against the registered blocks, so without this step even the good
            // documents would fail to load.
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(false); }

            static void Load(const std::string& recipes)
            {
                // The wrapper supplies the single root element that XML demands, so a test can
                // pass several Recipe elements side by side.
                Entities::XmlDocument document =
                    Entities::XmlHelpers::LoadXmlFromString("<Recipes>" + recipes + "</Recipes>", false);
                // Initialize starts the book afresh instead of adding to it, so nothing from an
                // earlier Load can match in a later test.
                CraftingRecipeBook::Initialize(document.Root());
            }

            // The lookup result is dereferenced at once, so className has to name a registered
            // block. The index returned is also the cell value of that block with data 0, which is
            // why tests compare it with ResultValue directly.
            static int Content(const char* className)
            {
                return Game::BlockRegistry::FindByName(className, true)->BlockIndex;
            }

            // The defaults describe a player at level 1 with no heat. Level 1 is also what a
            // recipe requires when it has no RequiredPlayerLevel, so a plain Find is stopped only
            // by recipes that ask for more.
            static std::shared_ptr<CraftingRecipe> Find(const Grid& grid, float heat = 0.0f, float level = 1.0f)
            {
                return CraftingRecipeBook::FindMatchingRecipe(nullptr, grid, heat, level);
            }
        };

        // Cell numbers are column + 3 * row, so 5 is the last cell of the middle row. Cells not
        // listed stay empty, and a cell listed twice keeps the later item.
        Grid At(std::initializer_list<std::pair<int, const char*>> items)
        {
            Grid grid;
            for (auto [cell, item] : items)
                grid[static_cast<std::size_t>(cell)] = item;
            return grid;
        }
    } // namespace

    // A pattern sits anywhere its occupied cells fit and may be mirrored; every other cell of the grid
    // must be empty.
    TEST_F(CraftingRecipeBookTest, PatternsShiftAndMirrorInsideTheGrid)
    {
        // The other eight strings are value-initialized to empty. The pattern therefore occupies
        // one cell in the top left corner and has nine possible placements, which the loop visits.
        Grid single{"dirt"};
        for (int cell = 0; cell < 9; ++cell)
            EXPECT_TRUE(CraftingRecipeBook::MatchRecipe(single, At({{cell, "dirt:0"}}))) << cell;

        // Two cells wide and one high: the pair can start in column 0 or 1 of each row, which
        // gives six placements before mirroring.
        Grid pair{"dirt", "sand"};
        for (int row = 0; row < 3; ++row)
        {
            EXPECT_TRUE(CraftingRecipeBook::MatchRecipe(pair, At({{3 * row, "dirt:0"}, {3 * row + 1, "sand:0"}})));
            EXPECT_TRUE(CraftingRecipeBook::MatchRecipe(pair, At({{3 * row + 1, "dirt:0"}, {3 * row + 2, "sand:0"}})));
            // Sand left of dirt only through the mirror.
            EXPECT_TRUE(CraftingRecipeBook::MatchRecipe(pair, At({{3 * row, "sand:0"}, {3 * row + 1, "dirt:0"}})));
        }
        // Not split across rows, not with a gap, not with an extra item beside the placement.
        EXPECT_FALSE(CraftingRecipeBook::MatchRecipe(pair, At({{2, "dirt:0"}, {3, "sand:0"}})));
        EXPECT_FALSE(CraftingRecipeBook::MatchRecipe(pair, At({{0, "dirt:0"}, {2, "sand:0"}})));
        EXPECT_FALSE(CraftingRecipeBook::MatchRecipe(pair, At({{0, "dirt:0"}, {1, "sand:0"}, {8, "dirt:0"}})));

        // An L shape keeps its shape: mirrored left to right but never turned upside down.
        Grid ell{"dirt", "", "", "dirt", "dirt"};
        // The pattern fills cells 0, 3 and 4. One column right and one row down adds 1 + 3 to
        // each, giving 4, 7 and 8.
        EXPECT_TRUE(CraftingRecipeBook::MatchRecipe(ell, At({{4, "dirt:0"}, {7, "dirt:0"}, {8, "dirt:0"}})));
        // Mirroring moves cells 0, 3 and 4 to 2, 5 and 4; one row down makes them 5, 8 and 7.
        EXPECT_TRUE(CraftingRecipeBook::MatchRecipe(ell, At({{5, "dirt:0"}, {7, "dirt:0"}, {8, "dirt:0"}})));
        // Here the corner piece, cell 4, has its neighbours to the right and below. In the pattern
        // they are to the right and above, and neither a shift nor a left-right mirror changes
        // above into below.
        EXPECT_FALSE(CraftingRecipeBook::MatchRecipe(ell, At({{4, "dirt:0"}, {5, "dirt:0"}, {7, "dirt:0"}})));
    }

    TEST_F(CraftingRecipeBookTest, TransformRefusesPlacementsThatLeaveTheGrid)
    {
        Grid pattern{"a", "b", "", "", "c"};
        Grid result;
        // The numbers are the shift in columns and then in rows, and the last argument mirrors.
        // With 1, 1 the item c moves from cell 4 to cell 8, the last one that exists.
        ASSERT_TRUE(CraftingRecipeBook::TransformRecipe(result, pattern, 1, 1, false));
        EXPECT_EQ(result, (Grid{"", "", "", "", "a", "b", "", "", "c"}));
        // The mirror runs about the middle column of the whole grid, column x becoming 2 - x, and
        // not about the pattern's own width: a goes from cell 0 to cell 2, and b stays in column
        // 1. A mirrored two-wide pattern thus needs a shift of -1 to reach the left edge.
        ASSERT_TRUE(CraftingRecipeBook::TransformRecipe(result, pattern, 0, 0, true));
        EXPECT_EQ(result, (Grid{"", "b", "a", "", "c", "", "", "", ""}));
        // The empty third column may leave the grid, the occupied ones may not.
        EXPECT_TRUE(CraftingRecipeBook::TransformRecipe(result, pattern, 1, 0, false));
        // Item b would land in column 1 + 2 = 3, one past the last.
        EXPECT_FALSE(CraftingRecipeBook::TransformRecipe(result, pattern, 2, 0, false));
        // Item c sits in row 1 and would land in row 3, although a and b would still fit in row 2.
        EXPECT_FALSE(CraftingRecipeBook::TransformRecipe(result, pattern, 0, 2, false));
        // A negative shift is refused here because a would leave on the left; it is the occupied
        // cells that decide, not the sign of the shift.
        EXPECT_FALSE(CraftingRecipeBook::TransformRecipe(result, pattern, -1, 0, false));
    }

    TEST_F(CraftingRecipeBookTest, IngredientDataMatchesWhenGivenAndAnyWhenNot)
    {
        // Required is written as in a recipe, where the data part may be left out to accept any
        // data. Actual is written as in a grid, where a filled cell must carry its data. The dirty
        // row shows that ids are compared whole and not by their beginning.
        struct Case
        {
            const char* Required;
            const char* Actual;
            bool Matches;
        } cases[] = {
            {"", "", true},
            {"", "dirt:0", false},
            {"dirt", "", false},
            {"dirt", "dirt:7", true},
            {"dirt:7", "dirt:7", true},
            {"dirt:7", "dirt:3", false},
            {"dirt", "sand:0", false},
            {"dirt:0", "dirty:0", false},
        };
        for (const Case& c : cases)
            EXPECT_EQ(CraftingRecipeBook::CompareIngredients(c.Required, c.Actual), c.Matches)
                << c.Required << " / " << c.Actual;
        // The inventories always write the data part; a grid item without it is a fault of the caller.
        EXPECT_THROW(CraftingRecipeBook::CompareIngredients("dirt", "dirt"), Engine::InvalidOperationException);

        std::string id;
        std::optional<int> data;
        // Only the first two parts count: 12 becomes the data and 99 is dropped.
        CraftingRecipeBook::SplitIngredientStringName("granite:12:99", id, data);
        EXPECT_EQ(id, "granite");
        EXPECT_EQ(data, 12);
        // data still holds 12 from the call above, so this also proves that a name without a data
        // part clears the old value. Otherwise "any data" would turn into "data 12".
        CraftingRecipeBook::SplitIngredientStringName("granite", id, data);
        EXPECT_EQ(id, "granite");
        EXPECT_FALSE(data.has_value());
    }

    TEST_F(CraftingRecipeBookTest, ResultsDecodeToCellValues)
    {
        // Empty text is a valid result meaning nothing, with value 0, while an unknown name is an
        // error.
        EXPECT_EQ(CraftingRecipeBook::DecodeResult(""), 0);
        EXPECT_EQ(CraftingRecipeBook::DecodeResult("GraniteBlock"), Content("GraniteBlock"));
        EXPECT_EQ(CraftingRecipeBook::DecodeResult("GraniteBlock:5"),
                  Game::CellValue::Make(Content("GraniteBlock"), 0, 5));
        EXPECT_THROW(CraftingRecipeBook::DecodeResult("NoSuchBlock"), Engine::InvalidOperationException);
        // The name is known here and the data is not a number, so the error is a format error,
        // unlike the one for an unknown block.
        EXPECT_THROW(CraftingRecipeBook::DecodeResult("GraniteBlock:x"), Engine::FormatException);
    }

    TEST_F(CraftingRecipeBookTest, DocumentLoadsAndOrdersByFilledCells)
    {
        // The file order is one, four, two, with 1, 3 and 2 filled cells, so a book that kept file
        // order would fail below. One-letter attributes name the ingredients, and each quoted line
        // of text is a grid row in which a space leaves a cell empty. Spaces outside the quotes,
        // such as the indentation, do not count.
        Load(R"(<Recipe Result="SandBlock" ResultCount="1" RequiredHeatLevel="0" Description="one" s="sand:3">
              "s"
            </Recipe>
            <Recipe Result="GraniteBlock:2" ResultCount="4" Remains="" RemainsCount="oops" RequiredHeatLevel="1.5"
                    RequiredPlayerLevel="3" Description="four" Message="Hello" g="granite" d="dirt">
              " gd"
              "  g"
            </Recipe>
            <Recipe Result="DirtBlock" ResultCount="2" Remains="GravelBlock" RemainsCount="3" RequiredHeatLevel="0"
                    Description="two" a="dirt" B="sand">
              "aB"
            </Recipe>)");
        // The document's recipes, in the book's order among the blocks' own recipes (which the circuit
        // lights add).
        std::vector<std::shared_ptr<CraftingRecipe>> recipes;
        // Descriptions pick out this document's recipes without disturbing their relative order,
        // which is the thing under test.
        for (const std::shared_ptr<CraftingRecipe>& recipe : CraftingRecipeBook::Recipes())
            if (recipe->Description == "one" || recipe->Description == "two" || recipe->Description == "four")
                recipes.push_back(recipe);
        // Has to stop the test on failure, because the lines below index the vector.
        ASSERT_EQ(recipes.size(), 3u);
        const CraftingRecipe& four = *recipes[0];
        EXPECT_EQ(four.Description, "four");
        // The row " gd" fills cells 1 and 2, and "  g" fills cell 3 + 2 = 5. The leading spaces
        // are kept, so the stored pattern is not moved to the corner.
        EXPECT_EQ(four.Ingredients, (Grid{"", "granite", "dirt", "", "", "granite", "", "", ""}));
        EXPECT_EQ(four.ResultValue, Game::CellValue::Make(Content("GraniteBlock"), 0, 2));
        EXPECT_EQ(four.ResultCount, 4);
        // An empty remains text means none, and its count is not read.
        EXPECT_EQ(four.RemainsValue, 0);
        EXPECT_EQ(four.RequiredHeatLevel, 1.5f);
        EXPECT_EQ(four.RequiredPlayerLevel, 3.0f);
        EXPECT_EQ(four.Message, "Hello");
        const CraftingRecipe& two = *recipes[1];
        EXPECT_EQ(two.Ingredients, (Grid{"dirt", "sand"}));
        EXPECT_EQ(two.RemainsValue, Content("GravelBlock"));
        EXPECT_EQ(two.RemainsCount, 3);
        // The level and the message are optional in the document; this recipe gives neither and
        // gets level 1 and an empty text.
        EXPECT_EQ(two.RequiredPlayerLevel, 1.0f);
        EXPECT_EQ(two.Message, "");
        EXPECT_EQ(recipes[2]->Ingredients, (Grid{"sand:3"}));
    }

    // Every load error ends in a clear exception; the recipes before the bad one stay.
    TEST_F(CraftingRecipeBookTest, BadDocumentsFailWithClearErrors)
    {
        // Placed before each bad recipe, so a failing load has something valid to leave behind.
        const std::string good =
            R"(<Recipe Result="SandBlock" ResultCount="1" RequiredHeatLevel="0" Description="d" s="sand">"s"</Recipe>)";
        auto expectInvalid = [](const std::string& r)
        { EXPECT_THROW(Load(r), Engine::InvalidOperationException) << r; };
        const char* invalid[] = {
            // More than one stack of the result, or of the remains.
            R"(<Recipe Result="SandBlock" ResultCount="41" RequiredHeatLevel="0" Description="d" s="sand">"s"</Recipe>)",
            R"(<Recipe Result="SandBlock" ResultCount="1" Remains="DirtBlock" RemainsCount="99" RequiredHeatLevel="0" Description="d" s="sand">"s"</Recipe>)",
            // An ingredient that names no block, or no crafting id at all, or data beyond 18 bits.
            R"(<Recipe Result="SandBlock" ResultCount="1" RequiredHeatLevel="0" Description="d" s="unobtainium">"s"</Recipe>)",
            R"(<Recipe Result="SandBlock" ResultCount="1" RequiredHeatLevel="0" Description="d" s=":3">"s"</Recipe>)",
            R"(<Recipe Result="SandBlock" ResultCount="1" RequiredHeatLevel="0" Description="d" s="sand:262144">"s"</Recipe>)",
            R"(<Recipe Result="SandBlock" ResultCount="1" RequiredHeatLevel="0" Description="d" s="sand:-1">"s"</Recipe>)",
            // Pattern lines need two distinct quotes.
            R"(<Recipe Result="SandBlock" ResultCount="1" RequiredHeatLevel="0" Description="d" s="sand">s</Recipe>)",
            R"(<Recipe Result="SandBlock" ResultCount="1" RequiredHeatLevel="0" Description="d" s="sand">"s"
            "</Recipe>)",
            // An unknown result, other elements.
            R"(<Recipe Result="Nothing" ResultCount="1" RequiredHeatLevel="0" Description="d" s="sand">"s"</Recipe>)",
            R"(<Recipes/>)",
        };
        for (const char* recipe : invalid)
        {
            expectInvalid(good + recipe);
            // One recipe means two things: the good one survived the failure, and the ones from
            // earlier turns of the loop were cleared. Were they kept, the second turn would
            // already count 2.
            EXPECT_EQ(CraftingRecipeBook::Recipes().size(), 1u) << recipe;
        }
        // Missing required attributes.
        const char* missing[] = {
            R"(<Recipe Result="SandBlock" RequiredHeatLevel="0" Description="d" s="sand">"s"</Recipe>)",
            R"(<Recipe Result="SandBlock" ResultCount="1" Description="d" s="sand">"s"</Recipe>)",
            R"(<Recipe ResultCount="1" RequiredHeatLevel="0" Description="d" s="sand">"s"</Recipe>)",
            R"(<Recipe Result="SandBlock" ResultCount="1" Remains="DirtBlock" RequiredHeatLevel="0" Description="d" s="sand">"s"</Recipe>)",
        };
        // Only the base exception type is asked for, as the error comes from reading an attribute.
        // The last case shows that RemainsCount becomes required once Remains has text.
        for (const char* recipe : missing)
            EXPECT_THROW(Load(good + recipe), Engine::Exception) << recipe;
        // The symbol x appears in the pattern but no attribute defines it.
        EXPECT_THROW(
            Load(
                R"(<Recipe Result="SandBlock" ResultCount="1" RequiredHeatLevel="0" Description="d" s="sand">"sx"</Recipe>)"),
            Engine::KeyNotFoundException);
        // Ten symbols cannot fit into nine cells, so the load must stop before it writes past the
        // end.
        EXPECT_THROW(
            Load(
                R"(<Recipe Result="SandBlock" ResultCount="1" RequiredHeatLevel="0" Description="d" s="sand">"ssssssssss"</Recipe>)"),
            Engine::IndexOutOfRangeException);
        EXPECT_THROW(
            Load(
                R"(<Recipe Result="SandBlock" ResultCount="one" RequiredHeatLevel="0" Description="d" s="sand">"s"</Recipe>)"),
            Engine::Exception);
    }

    TEST_F(CraftingRecipeBookTest, HeatAndPlayerLevelGatesGiveMessageRecipes)
    {
        Load(
            R"(<Recipe Result="BrickBlock" ResultCount="1" RequiredHeatLevel="1" Description="fired" c="clay">"c"</Recipe>
            <Recipe Result="SandBlock" ResultCount="1" RequiredHeatLevel="0" RequiredPlayerLevel="3" Description="skilled" s="sand">"s"</Recipe>
            <Recipe Result="DirtBlock" ResultCount="1" RequiredHeatLevel="1" RequiredPlayerLevel="2.5" Description="both" d="dirt">"d"</Recipe>)");
        // Item in the centre cell, while the pattern is stored in the corner, so the gates are
        // tested through the normal shifted match.
        Grid clay = At({{4, "clay:0"}});
        std::shared_ptr<CraftingRecipe> cold = Find(clay, 0.0f);
        ASSERT_NE(cold, nullptr);
        // A matched recipe whose conditions are not met still returns an object, with value 0 and
        // a text for the player. Callers must check ResultValue and not just the pointer.
        EXPECT_EQ(cold->ResultValue, 0);
        EXPECT_EQ(cold->Message, CraftingRecipeBook::HeatMessage);
        // Some heat below the requirement gives another text than no heat: 0.5 of the needed 1
        // asks for more.
        std::shared_ptr<CraftingRecipe> warm = Find(clay, 0.5f);
        EXPECT_EQ(warm->ResultValue, 0);
        EXPECT_EQ(warm->Message, CraftingRecipeBook::MoreHeatMessage);
        // Reaching the required heat exactly is enough.
        EXPECT_EQ(Find(clay, 1.0f)->ResultValue, Content("BrickBlock"));

        std::shared_ptr<CraftingRecipe> novice = Find(At({{0, "sand:0"}}), 0.0f, 2.0f);
        EXPECT_EQ(novice->ResultValue, 0);
        EXPECT_EQ(novice->Message, CraftingRecipeBook::PlayerLevelMessage(3.0f, false));
        EXPECT_EQ(novice->Message, "Level 3 is needed to make this");
        // Heat is satisfied here and the level is not, so the level text is chosen, with its
        // ending for a recipe that needs heat. The number prints as 2.5, while 3.0 above prints as
        // plain 3.
        EXPECT_EQ(Find(At({{8, "dirt:0"}}), 1.0f, 2.0f)->Message, "Level 2.5 is needed to make this over heat");
        EXPECT_EQ(Find(At({{0, "sand:0"}}), 0.0f, 3.0f)->ResultValue, Content("SandBlock"));

        // An empty grid and an unknown item both give null, which keeps "no such recipe" apart
        // from "not yet possible".
        EXPECT_EQ(Find(Grid{}), nullptr);
        EXPECT_EQ(Find(At({{0, "gravel:0"}})), nullptr);
    }

    // The shipped recipes load against the shipped blocks, and what the ground gives crafts into
    // building parts.
    TEST_F(CraftingRecipeBookTest, ShippedRecipesCraftTheBuiltBlocks)
    {
        // Must come before Initialize, since a recipe that names an unregistered block makes the
        // load throw.
        BlockTests::AddShippedContent();
        CraftingRecipeBook::Initialize();
        ASSERT_GT(CraftingRecipeBook::Recipes().size(), 30u);
        struct Case
        {
            // The items lie away from the top left corner in most rows, so the shipped patterns
            // are also tried through shifts.
            Grid Items;
            const char* Result;
            int Count;
        } cases[] = {
            {At({{3, "granite:0"}, {4, "granite:0"}, {5, "granite:0"}}), "HalfBlock24Slot3Content", 6},
            {At({{1, "planks:0"}, {4, "planks:0"}}), "SingleMeshItemABlock", 4},
            {At({{2, "planks:0"}, {4, "planks:0"}, {5, "planks:0"}, {6, "planks:0"}, {7, "planks:0"}, {8, "planks:0"}}),
             "StairBlock69Slot", 4},
            {At({{0, "granite:0"}, {1, "granite:0"}, {3, "granite:0"}, {4, "granite:0"}}), "StoneBrickBlock", 4},
            {At({{4, "clay:0"}, {5, "dirt:0"}}), "MudBlock", 2},
            {At({{3, "planks:0"}, {4, "planks:0"}, {5, "planks:0"}, {6, "planks:0"}, {7, "planks:0"}, {8, "planks:0"}}),
             "HingedHatchABlock", 2},
            {At({{4, "bone:0"}, {5, "woodchips:0"}}), "FertiliserItemBlock", 2},
            {At({{1, "twine:0"}, {4, "bone:0"}}), "WhistleItemBlock", 1},
        };
        for (const Case& c : cases)
        {
            // Uses no heat and level 1. A recipe that asked for more would come back with value 0
            // and fail the comparison below.
            std::shared_ptr<CraftingRecipe> recipe = Find(c.Items);
            ASSERT_NE(recipe, nullptr) << c.Result;
            EXPECT_EQ(recipe->ResultValue, Content(c.Result)) << c.Result;
            EXPECT_EQ(recipe->ResultCount, c.Count) << c.Result;
        }
        // The lights' own recipes: a crystal over a carpet scrap of the colour, on three copper lumps.
        std::shared_ptr<CraftingRecipe> led = Find(
            At({{1, "rawcrystal:0"}, {4, "carpet:2"}, {6, "copperlump:0"}, {7, "copperlump:0"}, {8, "copperlump:0"}}));
        ASSERT_NE(led, nullptr);
        // The carpet's data 2 is the colour, and the light keeps it from bit 3 of its data
        // upwards: 2 << 3 = 16, with the three lower bits left 0.
        EXPECT_EQ(led->ResultValue, Game::CellValue::Make(Content("LedBlock"), 0, 2 << 3));
        EXPECT_EQ(led->ResultCount, 4);
    }
} // namespace CraftingRecipeBookTests
