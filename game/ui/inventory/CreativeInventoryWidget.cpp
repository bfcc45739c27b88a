/*
 * Switches between pages of a creative catalogue by an index kept in the inventory component. The
 * constructor builds the category list, where several entries may point to the same panel, and
 * Update turns clicks, keys and the stored index into the category on show. The list dialog does
 * not touch the widget: its callback writes the index into the component, and a later Update picks
 * it up from there. Panels are hidden and shown only when the index differs from the one shown
 * last.
 */
#include "game/ui/inventory/CreativeInventoryWidget.h"

#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "entity/Entity.h"
#include "game/blocks/BlockRegistry.h"
#include "game/components/inventories/CreativeInventory.h"
#include "game/components/inventories/DesignSetInventory.h"
#include "game/components/player/PlayerComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/inventory/CreativeItemsPanelWidget.h"
#include "game/ui/inventory/DesignSetsPanelWidget.h"
#include "game/ui/views/GameViewWidget.h"

#include <pugixml.hpp>

#include <algorithm>

namespace Game
{
    // The order of the pushes below is the order of stepping and the meaning of the stored index:
    // block categories first, then the designs if there are any, then the extra slots.
    CreativeInventoryWidget::CreativeInventoryWidget(Entities::Entity& owner)
        : entity(&owner), component(owner.FindComponent<CreativeInventory>(true))
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        pageUpButton = FindChild<ButtonWidget>(Children(), "PageUpButton");
        pageDownButton = FindChild<ButtonWidget>(Children(), "PageDownButton");
        pageLabel = FindChild<LabelWidget>(Children(), "PageLabel");
        previousCategoryButton = FindChild<ButtonWidget>(Children(), "PreviousCategoryButton");
        nextCategoryButton = FindChild<ButtonWidget>(Children(), "NextCategoryButton");
        categoryButton = FindChild<ButtonWidget>(Children(), "CategoryButton");
        panelsContainer = FindChild<ContainerWidget>(Children(), "PanelsContainer");
        // One items panel serves all block categories and the extra slots. It receives this widget
        // while the category list is still empty, so its constructor must not rely on the list.
        auto items = std::make_shared<CreativeItemsPanelWidget>(*this);
        items->IsVisible(false);
        panelsContainer->Children().Add(items);
        for (const std::string& name : BlockRegistry::GetCategories())
            categories.push_back(Category{name, items.get()});
        // The lookup is optional here: a player without the component simply gets no designs page,
        // and the extra slots move up by one index.
        if (owner.FindComponent<DesignSetInventory>(false) != nullptr)
        {
            auto designs = std::make_shared<DesignSetsPanelWidget>(*this);
            designs->IsVisible(false);
            panelsContainer->Children().Add(designs);
            categories.push_back(Category{DesignsCategoryName, designs.get()});
        }
        categories.push_back(Category{ExtraSlotsCategoryName, items.get()});
        // The grey goes to the player's own extra slots, set apart from the catalogue's categories:
        // on a category of blocks it read as a row that could not be picked.
        const std::pair<const char*, Engine::Color> colours[] = {{ExtraSlotsCategoryName, Engine::Color(128, 128, 128)},
                                                                 {"Electrics", Engine::Color(128, 140, 255)},
                                                                 {"Plants", Engine::Color(64, 160, 64)},
                                                                 {"Food", Engine::Color(255, 128, 112)}};
        // Colours are matched by name, so an entry whose category is absent has no effect, and
        // categories not named here stay white.
        for (const auto& [name, colour] : colours)
            for (Category& category : categories)
                if (category.Name == name)
                    category.Color = colour;
    }

    std::shared_ptr<WidgetBase> CreativeInventoryWidget::CreateCategoryItem(const ListItem& item)
    {
        const Category* category = item.As<Category>();
        if (!category)
            throw Engine::InvalidCastException("A category row needs a category.");
        auto label = std::make_shared<LabelWidget>();
        label->Text(category->Name);
        label->Color(category->Color);
        label->HorizontalAlignment(WidgetAlignment::Center);
        label->VerticalAlignment(WidgetAlignment::Center);
        return label;
    }

    // An item that is not a category is ignored here, while CreateCategoryItem throws for one. The
    // item holds a copy, so its position is found again by name: a name at position 3 of the list
    // sets index 3.
    void CreativeInventoryWidget::OnCategoryPicked(const std::vector<Category>& categories,
                                                   CreativeInventory& inventory, const ListItem& item)
    {
        const Category* picked = item.As<Category>();
        if (!picked)
            return;
        for (size_t i = 0; i < categories.size(); ++i)
            if (categories[i].Name == picked->Name)
                inventory.CategoryIndex(static_cast<int>(i));
    }

    void CreativeInventoryWidget::Update()
    {
        WidgetInputState& input = Input();
        // Read afresh on each update, so a pick made in the dialog takes effect here.
        int index = component->CategoryIndex();
        if (previousCategoryButton->IsClicked() || input.Left())
            --index;
        if (nextCategoryButton->IsClicked() || input.Right())
            ++index;
        // The dialog needs the player's view to be shown over; without a player or a view the
        // click does nothing.
        if (categoryButton->IsClicked())
            if (auto* player = entity->FindComponent<PlayerComponent>(false); player && player->ViewWidget())
            {
                std::vector<ListItem> items(categories.begin(), categories.end());
                // The dialog may outlive this panel: it keeps its own copy of the list.
                auto shown = std::make_shared<std::vector<Category>>(categories);
                CreativeInventory* inventory = component;
                DialogManager::ShowDialog(player->ViewWidget(), std::make_shared<ListSelectionDialog>(
                                                                    "", items, 56.0f, &CreateCategoryItem,
                                                                    [shown, inventory](const ListItem& item)
                                                                    { OnCategoryPicked(*shown, *inventory, item); }));
            }
        // Stepping past an end stays there: with six categories, 5 + 1 = 6 is brought back to 5.
        // The upper bound is never below 0, because the extra slots are always in the list, so the
        // access below has an element to read.
        index = std::clamp(index, 0, static_cast<int>(categories.size()) - 1);
        component->CategoryIndex(index);
        const Category& current = categories[static_cast<size_t>(index)];
        categoryButton->Text(current.Name);
        categoryButton->Color(current.Color);
        previousCategoryButton->IsEnabled(index > 0);
        nextCategoryButton->IsEnabled(index < static_cast<int>(categories.size()) - 1);
        // shownCategory starts at -1, which no clamped index equals, so the first update always
        // shows a panel.
        if (index != shownCategory)
        {
            // All panels are hidden before the current one is shown. In the other order, a
            // category sharing that panel would hide it again.
            for (Category& category : categories)
                category.Panel->IsVisible(false);
            current.Panel->IsVisible(true);
            shownCategory = index;
        }
    }
} // namespace Game
