#pragma once

#include "game/screens/Screen.h"

#include <memory>
#include <vector>

namespace Game
{
    class ButtonWidget;
    class CraftingRecipe;
    class CraftingRecipeWidget;
    class SmeltingRecipeWidget;

    // The recipes that make one block value, a page each: a recipe made over heat in the smelting
    // picture, any other in the crafting one. Back returns to the screen before.
    class BlockRecipesScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/BlockRecipesScreen";

        BlockRecipesScreen();

        // parameters: the block value (an int).
        void Enter(const ScreenParameters& parameters) override;
        void Update() override;

        const std::vector<std::shared_ptr<CraftingRecipe>>& Recipes() const { return recipes; }
        int Index() const { return index; }
        CraftingRecipeWidget& CraftingRecipeView() const;
        SmeltingRecipeWidget& SmeltingRecipeView() const { return *smeltingRecipeView; }
        ButtonWidget& PreviousButton() const { return *previousButton; }
        ButtonWidget& NextButton() const { return *nextButton; }

    private:
        CraftingRecipeWidget* craftingRecipeView;
        SmeltingRecipeWidget* smeltingRecipeView;
        ButtonWidget* previousButton;
        ButtonWidget* nextButton;
        std::vector<std::shared_ptr<CraftingRecipe>> recipes;
        int index = 0;
    };
} // namespace Game
