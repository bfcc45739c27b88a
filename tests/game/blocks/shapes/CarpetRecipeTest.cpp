// The carpet's own crafting recipes: paint recolours it, a cleaner takes the paint off, and the paint
// or cleaning container comes back worn by a quarter of its life. The table holds the carpet and two
// stand-in containers with the crafting ids and durabilities of the rows below.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/serialization/TypeRegistration.h"
#include "game/blocks/BlockClasses.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/blocks/models/PaintFilledShellBlock.h"
#include "game/blocks/shapes/PaintableSixteenthLayerBlock.h"
#include "game/terrain/CellValue.h"
#include "game/view/PaletteSubsystem.h"
#include "game/worlds/WorldPalette.h"

namespace CarpetRecipeTests
{
    namespace
    {
        using Game::BlockRegistry;
        using Game::CellValue;
        using Game::PaintFilledShellBlock;

        class CarpetCleanerItem final : public Game::FlatSpriteItemBlock
        {
        };
        class CarpetPaintItem final : public Game::FlatSpriteItemBlock
        {
        };

        class CarpetRecipeTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite()
            {
                static const std::vector<Game::BlockClass> classes = []
                {
                    std::vector<Game::BlockClass> list;
                    for (const Game::BlockClass& c : Game::BlockClasses::All())
                        if (c.Index == 0 || c.Index == Game::PaintableSixteenthLayerBlock::Index)
                            list.push_back(c);
                    list.push_back({Engine::TypeRegistration<CarpetCleanerItem>("Tests::CarpetCleanerItem")
                                        .Base<Game::FlatSpriteItemBlock>()
                                        .Commit(),
                                    128,
                                    {}});
                    list.push_back({Engine::TypeRegistration<CarpetPaintItem>("Tests::CarpetPaintItem")
                                        .Base<Game::FlatSpriteItemBlock>()
                                        .Commit(),
                                    129,
                                    {}});
                    return list;
                }();
                BlockRegistry::CreateBlocks(classes);
                BlockRegistry::LoadProperties("Class;DisplayName;CraftingId;Durability\n"
                                              "AirBlock;Air;;\n"
                                              "PaintableSixteenthLayerBlock;Carpet;carpet;\n"
                                              "CarpetCleanerItem;Cleaner;cleaner;12\n"
                                              "CarpetPaintItem;Paint;paint;8\n");
            }

            static std::shared_ptr<Game::CraftingRecipe> Match(std::vector<std::string> grid, float heat = 1.0f)
            {
                grid.resize(9);
                return BlockRegistry::Block(208)->MatchOwnRecipe(nullptr, grid, heat, 0.0f);
            }

            static std::string Item(const char* name, int data)
            {
                return std::string(name) + ":" + std::to_string(data);
            }
            // A container's data with its wear counter.
            static int Worn(int colour, int counter) { return colour | (counter << 4); }
        };
    } // namespace

    TEST_F(CarpetRecipeTest, PaintRecoloursTheCarpetAndWearsThePaint)
    {
        struct Case
        {
            std::vector<std::string> Grid;
            int Result;  // the carpet's data
            int Paint;   // the paint's colour
            int Remains; // the paint after use, as a cell value
        };
        // Paint of durability 8 loses 2 a use; at counter 7 the fifth use wears it out (to nothing).
        const Case cases[] = {
            {{Item("carpet", 4), Item("paint", 2)}, 6, 2, CellValue::Make(129, 0, Worn(2, 2))},
            {{"", Item("paint", Worn(1, 4)), "", "", Item("carpet", 0)}, 1, 1, CellValue::Make(129, 0, Worn(1, 6))},
            {{Item("paint", Worn(3, 6)), Item("carpet", 8)}, 11, 3, CellValue::Make(129, 0, Worn(3, 8))},
            {{Item("carpet", 2), Item("paint", Worn(5, 7))}, 7, 5, 0},
            // Pigment 3 on a carpet that has it gives colour 15.
            {{Item("carpet", 9), Item("paint", 8)}, 15, 8, CellValue::Make(129, 0, Worn(8, 2))},
            // A carpet without data is colour 0.
            {{"carpet", Item("paint", 12)}, 12, 12, CellValue::Make(129, 0, Worn(12, 2))},
        };
        for (const Case& c : cases)
        {
            auto recipe = Match(c.Grid);
            ASSERT_TRUE(recipe) << c.Grid[0] << " " << c.Grid[1];
            EXPECT_EQ(recipe->ResultValue, CellValue::Make(208, 0, c.Result));
            EXPECT_EQ(recipe->ResultCount, 1);
            EXPECT_EQ(recipe->RemainsValue, c.Remains) << c.Grid[0] << " " << c.Grid[1];
            EXPECT_EQ(recipe->RemainsCount, 1);
            EXPECT_FLOAT_EQ(recipe->RequiredHeatLevel, 1.0f);
            for (std::size_t i = 0; i < c.Grid.size(); ++i)
                EXPECT_EQ(recipe->Ingredients[i], c.Grid[i]);
            // The description names the paint's colour.
            EXPECT_NE(recipe->Description.find(Game::WorldPalette::DefaultNames[static_cast<std::size_t>(c.Paint)]),
                      std::string::npos)
                << recipe->Description;
        }
    }

    TEST_F(CarpetRecipeTest, CleanerTakesThePaintOffAPaintedCarpetOnly)
    {
        auto recipe = Match({Item("carpet", 5), Item("cleaner", Worn(0, 3))});
        ASSERT_TRUE(recipe);
        EXPECT_EQ(recipe->ResultValue, CellValue::Make(208, 0, 0));
        // Durability 12: three a use.
        EXPECT_EQ(recipe->RemainsValue, CellValue::Make(128, 0, Worn(0, 6)));
        EXPECT_FLOAT_EQ(recipe->RequiredHeatLevel, 1.0f);
        EXPECT_FALSE(recipe->Description.empty());
        EXPECT_FALSE(Match({Item("carpet", 0), Item("cleaner", 0)}));
        // Paint that changes nothing falls through to the cleaner's recipe, which needs one.
        EXPECT_FALSE(Match({Item("carpet", 3), Item("paint", 1)}));
        EXPECT_FALSE(Match({Item("carpet", 15), Item("paint", 6)}));
    }

    TEST_F(CarpetRecipeTest, NoRecipeWithoutHeatOrWithOtherThanTwoKnownIngredients)
    {
        const std::vector<std::string> good{Item("carpet", 4), Item("paint", 2)};
        EXPECT_TRUE(Match(good, 1.0f));
        EXPECT_FALSE(Match(good, 0.99f));
        EXPECT_FALSE(Match({Item("carpet", 4), Item("paint", 2), Item("paint", 1)}));
        EXPECT_FALSE(Match({Item("carpet", 4)}));
        EXPECT_FALSE(Match({Item("carpet", 4), "stone"}));
        EXPECT_FALSE(Match({Item("paint", 4), Item("cleaner", 0)}));
        // An empty crafting id (the air's) names nothing.
        EXPECT_FALSE(Match({Item("carpet", 4), ":2"}));
        // A later carpet replaces an earlier one.
        auto recipe = Match({Item("carpet", 4), Item("carpet", 1)});
        EXPECT_FALSE(recipe);
    }

    TEST(PaintColours, MixingKeepsEveryPigmentOfBoth)
    {
        EXPECT_EQ(PaintFilledShellBlock::ColourToVector(10), Engine::Vector4(0, 1, 0, 1));
        EXPECT_EQ(PaintFilledShellBlock::VectorToColour(Engine::Vector4(0, 1, 0, 1)), 10);
        EXPECT_EQ(PaintFilledShellBlock::VectorToColour(Engine::Vector4(0.4f, 0.6f, 2, 0)), 6);
        EXPECT_EQ(PaintFilledShellBlock::VectorToColour(Engine::Vector4(0, 0, 0, 1.5f)), 15);
        for (int a = 0; a < 16; ++a)
            for (int b = 0; b < 16; ++b)
            {
                const int m = PaintFilledShellBlock::MixColours(a, b);
                EXPECT_EQ(m & (a | b), a | b) << a << " " << b;
                EXPECT_EQ(m, (a & b & 8) != 0 ? 15 : (a | b)) << a << " " << b;
            }
    }
} // namespace CarpetRecipeTests
