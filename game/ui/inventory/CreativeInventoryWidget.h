#pragma once

#include "engine/math/Color.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/panels/ListItem.h"

#include <memory>
#include <string>
#include <vector>

namespace Entities
{
    class Entity;
}

namespace Game
{
    class ButtonWidget;
    class ContainerWidget;
    class CreativeInventory;
    class LabelWidget;

    // The creative catalogue's panel: controls to step through the block categories (or pick one
    // from a list), a page row, and the page panel of the current category. The category and the
    // page live in the player's creative inventory, so they survive closing the panel. A player with
    // a design set inventory also finds the page of their own designs among the categories.
    class CreativeInventoryWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/CreativeInventory";
        // The last category: the user slots beyond the quick-access bar.
        static constexpr const char* ExtraSlotsCategoryName = "Extra Slots";
        // The category before it: the player's own designs, in their sets.
        static constexpr const char* DesignsCategoryName = "My Designs";

        struct Category
        {
            std::string Name;
            WidgetBase* Panel = nullptr;
            Engine::Color Color = Engine::Color::White;
        };

        // The entity's creative inventory is required.
        explicit CreativeInventoryWidget(Entities::Entity& entity);

        Entities::Entity& Entity() const { return *entity; }
        CreativeInventory& Component() const { return *component; }
        ButtonWidget& PageUpButton() const { return *pageUpButton; }
        ButtonWidget& PageDownButton() const { return *pageDownButton; }
        LabelWidget& PageLabel() const { return *pageLabel; }
        ButtonWidget& PreviousCategoryButton() const { return *previousCategoryButton; }
        ButtonWidget& NextCategoryButton() const { return *nextCategoryButton; }
        ButtonWidget& CategoryButton() const { return *categoryButton; }
        const std::vector<Category>& Categories() const { return categories; }
        const std::string& GetCategoryName(int index) const { return categories[static_cast<size_t>(index)].Name; }

        // The row of the category dialog: the category's name in its colour, centred; an item that
        // is not a category is an invalid-cast error.
        static std::shared_ptr<WidgetBase> CreateCategoryItem(const ListItem& item);
        // The dialog's result: a category picked (one of these) becomes the inventory's current one.
        static void OnCategoryPicked(const std::vector<Category>& categories, CreativeInventory& inventory,
                                     const ListItem& item);

        void Update() override;

    private:
        std::vector<Category> categories;
        Entities::Entity* entity;
        CreativeInventory* component;
        ButtonWidget* pageUpButton;
        ButtonWidget* pageDownButton;
        LabelWidget* pageLabel;
        ButtonWidget* previousCategoryButton;
        ButtonWidget* nextCategoryButton;
        ButtonWidget* categoryButton;
        ContainerWidget* panelsContainer;
        int shownCategory = -1;
    };
} // namespace Game
