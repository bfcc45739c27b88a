#pragma once

#include "game/screens/Screen.h"
#include "game/ui/panels/ListItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Game
{
    class ButtonWidget;
    class LabelWidget;
    class ListPanelWidget;

    // Every block value the block types show in the catalogue, one category at a time or all of
    // them, each with its icon, name and description; the left and right keys or buttons step
    // through the categories. The details and recipes of the selected value open their screens once
    // the game has them. Back returns where the catalogue was opened from.
    class BlockCatalogScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/BlockCatalogScreen";
        static constexpr const char* ItemLayoutName = "Screens/BlockCatalogItem";
        static constexpr const char* BlockDescriptionScreenName = "BlockDescription";
        static constexpr const char* BlockRecipesScreenName = "BlockRecipes";

        BlockCatalogScreen();

        void Enter(const ScreenParameters& parameters) override;
        void Update() override;

        // Index 0 is all categories (empty), then the registry's categories in order.
        const std::vector<std::optional<std::string>>& Categories() const { return categories; }
        int CategoryIndex() const { return categoryIndex; }
        void CategoryIndex(int value) { categoryIndex = value; }
        ListPanelWidget& BlocksList() const { return *blocksList; }
        LabelWidget& CategoryLabel() const { return *categoryLabel; }
        ButtonWidget& RecipesButton() const { return *recipesButton; }
        ButtonWidget& DetailsButton() const { return *detailsButton; }
        Screen* ReturnScreen() const { return returnScreen; }

        // The number of recipes that make the value.
        static int RecipeCount(int value);

    private:
        void AddCategories();
        void PopulateList();
        std::shared_ptr<WidgetBase> CreateItem(const ListItem& item);
        std::vector<ListItem> AllItems() const;

        ListPanelWidget* blocksList;
        LabelWidget* categoryLabel;
        ButtonWidget* previousCategoryButton;
        ButtonWidget* nextCategoryButton;
        ButtonWidget* detailsButton;
        ButtonWidget* recipesButton;
        Screen* returnScreen = nullptr;
        std::vector<std::optional<std::string>> categories;
        int categoryIndex = 0;
        int shownCategoryIndex = -1;
    };
} // namespace Game
