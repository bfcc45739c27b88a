// The recipe pictures in the running interface: the pattern's ingredients, the result and its count,
// the name with its suffix, the fire of a smelting recipe, and ingredients that stand for several
// blocks shown one after another.
#include "engine/platform/Time.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/terrain/CellValue.h"
#include "game/ui/controls/FlameWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/inventory/BlockIconWidget.h"
#include "game/ui/inventory/CraftingRecipeWidget.h"
#include "game/ui/panels/GridPanelWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"
#include "tests/game/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace CraftingRecipeWidgetGlTests
{
    using namespace Game;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        class CraftingRecipeWidgetGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                static bool once = []
                {
                    GameTests::InitializeBlocks();
                    return true;
                }();
                (void)once;
            }

            // The first placeable blocks of the table with a crafting id, after the first `skip`.
            static std::vector<BlockType*> Blocks(size_t count, size_t skip = 0)
            {
                std::vector<BlockType*> found;
                for (BlockType* block : BlockRegistry::GetBlocks())
                    if (block && block->BlockIndex > 0 && !block->CraftingId.empty() && found.size() < count + skip)
                        found.push_back(block);
                found.erase(found.begin(), found.begin() + static_cast<long>(skip));
                return found;
            }
        };
    } // namespace

    TEST_F(CraftingRecipeWidgetGlTest, ARecipeShowsItsPatternResultAndNameAndClearsWhenRemoved)
    {
        std::vector<BlockType*> blocks = Blocks(3);
        auto recipe = std::make_shared<CraftingRecipe>();
        recipe->Ingredients[0] = blocks[0]->CraftingId;
        recipe->Ingredients[4] = blocks[1]->CraftingId + ":2";
        recipe->Ingredients[8] = blocks[0]->CraftingId;
        recipe->ResultValue = CellValue::Make(blocks[2]->BlockIndex, 0, 0);
        recipe->ResultCount = 4;
        recipe->Description = "Made of two kinds.";
        auto screen = std::make_shared<Screen>();
        auto view = std::make_shared<CraftingRecipeWidget>();
        screen->Children().Add(view);
        view->Recipe(recipe);
        view->NameSuffix(" (one way)");
        ShowScreen(screen);
        Frames(2);
        Save(*Picture(), "crafting_recipe_widget.png");

        EXPECT_EQ(view->IngredientGrid().Children().Count(), 9);
        EXPECT_EQ(view->NameLabel().Text(), blocks[2]->GetDisplayName(nullptr, recipe->ResultValue) + " (one way)");
        EXPECT_EQ(view->DescriptionLabel().Text(), "Made of two kinds.");
        // Without a data part the block is shown with data 4; with one, with that.
        EXPECT_EQ(view->Ingredient(0, 0).Icon().Value(), CellValue::Make(blocks[0]->BlockIndex, 15, 4));
        EXPECT_TRUE(view->Ingredient(0, 0).Icon().IsVisible());
        EXPECT_EQ(view->Ingredient(1, 1).Icon().Value(), CellValue::Make(blocks[1]->BlockIndex, 15, 2));
        EXPECT_EQ(view->Ingredient(2, 2).Icon().Value(), CellValue::Make(blocks[0]->BlockIndex, 15, 4));
        EXPECT_FALSE(view->Ingredient(1, 0).Icon().IsVisible()) << "an empty cell shows nothing";
        EXPECT_FALSE(view->Ingredient(0, 0).CountLabel().IsVisible()) << "ingredients show no count";
        EXPECT_EQ(view->Result().Icon().Value(), CellValue::Make(blocks[2]->BlockIndex, 15, 0));
        EXPECT_EQ(view->Result().CountLabel().Text(), "4");
        EXPECT_TRUE(view->Result().CountLabel().IsVisible());

        // The same recipe object, or an equal suffix text, is no change: a label set meanwhile stays.
        view->NameLabel().Text("kept");
        view->Recipe(recipe);
        view->NameSuffix(std::string(" (one") + " way)");
        Frame();
        EXPECT_EQ(view->NameLabel().Text(), "kept");
        // Another suffix is.
        view->NameSuffix("!");
        Frame();
        EXPECT_EQ(view->NameLabel().Text(), blocks[2]->GetDisplayName(nullptr, recipe->ResultValue) + "!");

        // Removed: the labels hide and every cell and the result are empty.
        view->Recipe(nullptr);
        Frame();
        EXPECT_FALSE(view->NameLabel().IsVisible());
        EXPECT_FALSE(view->DescriptionLabel().IsVisible());
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_FALSE(view->Ingredient(c, r).Icon().IsVisible()) << c << "," << r;
        EXPECT_FALSE(view->Result().Icon().IsVisible());
        EXPECT_FALSE(view->Result().CountLabel().IsVisible());
    }

    TEST_F(CraftingRecipeWidgetGlTest, AnIngredientOfSeveralBlocksShowsEachInTurnAndAZeroValueShowsNothing)
    {
        // Three blocks made to share one crafting id for the test, in the table's order.
        std::vector<BlockType*> shared = Blocks(3, 5);
        std::vector<std::string> saved;
        for (BlockType* block : shared)
        {
            saved.push_back(block->CraftingId);
            block->CraftingId = "sharedfortest";
        }
        auto screen = std::make_shared<Screen>();
        auto ingredient = std::make_shared<CraftingIngredientWidget>();
        screen->Children().Add(ingredient);
        ingredient->SetIngredient("sharedfortest");
        ShowScreen(screen);
        // The block shown is the one of the real time's second, counted round the three; a frame and
        // the clock read after it may straddle a turn of the second, which the next frame settles.
        auto shownFits = [&]
        {
            auto second = static_cast<size_t>(static_cast<long long>(Engine::Time::RealTime()) % 3);
            return CellValue::Content(ingredient->Icon().Value()) == shared[second]->BlockIndex &&
                   CellValue::Data(ingredient->Icon().Value()) == 4;
        };
        for (int i = 0; i < 4; ++i)
        {
            Frame();
            if (!shownFits())
                Frame();
            EXPECT_TRUE(shownFits()) << "sample " << i;
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        }
        for (size_t i = 0; i < shared.size(); ++i)
            shared[i]->CraftingId = saved[i];

        // An unknown id shows nothing; a fixed value of 0 shows neither icon nor count, whatever the count.
        ingredient->SetIngredient("nosuchidentifier");
        Frame();
        EXPECT_FALSE(ingredient->Icon().IsVisible());
        ingredient->SetValue(0, 5);
        Frame();
        EXPECT_FALSE(ingredient->Icon().IsVisible());
        EXPECT_FALSE(ingredient->CountLabel().IsVisible());
        ingredient->SetValue(shared[0]->BlockIndex, 1);
        Frame();
        EXPECT_TRUE(ingredient->Icon().IsVisible());
        EXPECT_EQ(ingredient->CountLabel().Text(), "1");
    }

    TEST_F(CraftingRecipeWidgetGlTest, ASmeltingRecipeBurnsWhileItShowsARecipe)
    {
        std::vector<BlockType*> blocks = Blocks(2, 1);
        auto recipe = std::make_shared<CraftingRecipe>();
        recipe->Ingredients[4] = blocks[0]->CraftingId;
        recipe->ResultValue = blocks[1]->BlockIndex;
        recipe->ResultCount = 1;
        recipe->RequiredHeatLevel = 1.0f;
        auto screen = std::make_shared<Screen>();
        auto view = std::make_shared<SmeltingRecipeWidget>();
        screen->Children().Add(view);
        ShowScreen(screen);
        EXPECT_EQ(view->Fire().FlameIntensity(), 0.0f);
        view->Recipe(recipe);
        FramesDrawingLast(40);
        EXPECT_EQ(view->Fire().FlameIntensity(), SmeltingRecipeWidget::FireIntensity);
        EXPECT_EQ(view->Ingredient(1, 1).Icon().Value(), CellValue::Make(blocks[0]->BlockIndex, 15, 4));
        Save(*Picture(), "smelting_recipe_widget.png");
        view->Recipe(nullptr);
        Frame();
        EXPECT_EQ(view->Fire().FlameIntensity(), 0.0f) << "the fire goes out with the recipe";
    }
} // namespace CraftingRecipeWidgetGlTests
