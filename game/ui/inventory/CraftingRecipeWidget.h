#pragma once

#include "game/ui/panels/CanvasWidget.h"

#include <memory>
#include <string>

namespace Game
{
    class BlockIconWidget;
    class CraftingRecipe;
    class FlameWidget;
    class GridPanelWidget;
    class LabelWidget;

    // One ingredient or one result of a recipe: the block (an ingredient that names a crafting id
    // shared by several blocks shows each in turn, one a second), and for a result its count.
    class CraftingIngredientWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/CraftingIngredient";

        CraftingIngredientWidget();

        // An ingredient text of the recipe format ("id" or "id:data"); empty for none.
        void SetIngredient(const std::string& text);
        // A fixed value with its count, shown when there is no ingredient text; value 0 shows nothing.
        void SetValue(int value, int count);
        const std::string& Ingredient() const { return ingredient; }

        BlockIconWidget& Icon() const { return *icon; }
        LabelWidget& CountLabel() const { return *countLabel; }

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;

    private:
        BlockIconWidget* icon;
        LabelWidget* countLabel;
        std::string ingredient;
        int value = 0;
        int count = 0;
    };

    // One crafting recipe as a picture: its 3 x 3 pattern of ingredients, what it makes (with the
    // count), its name above (the result's name and a suffix) and its description below. A change is
    // shown at the next layout pass.
    class CraftingRecipeWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/CraftingRecipe";

        CraftingRecipeWidget();

        const std::shared_ptr<CraftingRecipe>& Recipe() const { return recipe; }
        void Recipe(std::shared_ptr<CraftingRecipe> value);
        const std::string& NameSuffix() const { return nameSuffix; }
        void NameSuffix(const std::string& value);

        LabelWidget& NameLabel() const { return *nameLabel; }
        LabelWidget& DescriptionLabel() const { return *descriptionLabel; }
        GridPanelWidget& IngredientGrid() const { return *ingredientGrid; }
        CraftingIngredientWidget& Result() const { return *result; }
        // The ingredient in the pattern's cell (column, row), 0 to 2 each.
        CraftingIngredientWidget& Ingredient(int column, int row) const;

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;

    protected:
        explicit CraftingRecipeWidget(const char* layoutName);

        virtual void Refresh();

    private:
        LabelWidget* nameLabel;
        LabelWidget* descriptionLabel;
        GridPanelWidget* ingredientGrid;
        CraftingIngredientWidget* result;
        std::shared_ptr<CraftingRecipe> recipe;
        std::string nameSuffix;
        bool dirty = true;
    };

    // A recipe made over heat: the same picture with a fire under the pattern that burns while a
    // recipe is shown.
    class SmeltingRecipeWidget : public CraftingRecipeWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/SmeltingRecipe";
        static constexpr float FireIntensity = 40.0f;

        SmeltingRecipeWidget();

        FlameWidget& Fire() const { return *fire; }

    protected:
        void Refresh() override;

    private:
        FlameWidget* fire;
    };
} // namespace Game
