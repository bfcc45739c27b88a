#pragma once

#include "game/ui/panels/CanvasWidget.h"

#include <array>
#include <memory>
#include <string>

namespace Game
{
    class BlockIconWidget;
    class CraftingRecipe;
    class LabelWidget;

    // One crafting recipe as a picture: its 3 x 3 pattern of ingredients, what it makes (with the
    // count), a caption above and the recipe's description below.
    class CraftingRecipeWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/CraftingRecipe";

        CraftingRecipeWidget();

        const std::shared_ptr<CraftingRecipe>& Recipe() const { return recipe; }
        void Recipe(std::shared_ptr<CraftingRecipe> value);
        const std::string& Caption() const;
        void Caption(const std::string& value);

        BlockIconWidget& Cell(int i) const { return *cells[static_cast<size_t>(i)]; }
        BlockIconWidget& Result() const { return *result; }

        // The value an ingredient text stands for: the first block of its crafting id, with its data
        // when it gives one; 0 for an empty cell or an unknown id.
        static int IngredientValue(const std::string& ingredient);

    protected:
        explicit CraftingRecipeWidget(const char* layoutName);

    private:
        void Show();

        std::shared_ptr<CraftingRecipe> recipe;
        std::array<BlockIconWidget*, 9> cells{};
        BlockIconWidget* result;
        LabelWidget* resultCount;
        LabelWidget* caption;
        LabelWidget* description;
    };

    // A recipe made over heat: the same picture with the fire under the pattern.
    class SmeltingRecipeWidget : public CraftingRecipeWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/SmeltingRecipe";

        SmeltingRecipeWidget();
    };
} // namespace Game
