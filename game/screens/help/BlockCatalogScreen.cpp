/*
 * Shows the blocks of one category at a time and leads on to their description and recipes. The
 * category index drives the list: Update compares it with the index last shown and calls
 * PopulateList when they differ, and the buttons or keys at its end merely change the index, so
 * the new list appears on the next update. List entries are plain block values, which CreateItem
 * turns into widgets and the other screens receive as parameters. Enter remembers where Back
 * should lead, apart from visits to the description and recipe screens.
 */
#include "game/screens/help/BlockCatalogScreen.h"

#include "engine/platform/Key.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/TextFormat.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/settings/SettingsScreen.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/inventory/BlockIconWidget.h"
#include "game/ui/panels/ListPanelWidget.h"

#include <pugixml.hpp>

#include <algorithm>

namespace Game
{
    namespace
    {
        bool CatalogScreenRegistered(const char* name)
        {
            return ScreenManager::FindScreen<Screen>(name) != nullptr;
        }
    } // namespace

    BlockCatalogScreen::BlockCatalogScreen()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        blocksList = FindChild<ListPanelWidget>(Children(), "BlocksList");
        categoryLabel = FindChild<LabelWidget>(Children(), "CategoryLabel");
        previousCategoryButton = FindChild<ButtonWidget>(Children(), "PreviousCategoryButton");
        nextCategoryButton = FindChild<ButtonWidget>(Children(), "NextCategoryButton");
        detailsButton = FindChild<ButtonWidget>(Children(), "DetailsButton");
        recipesButton = FindChild<ButtonWidget>(Children(), "RecipesButton");
        FindChild<ButtonWidget>(Children(), SettingsScreen::BackButtonName);
        // The entry without a name stands for all blocks. It must stay first and be added exactly
        // once, because Enter takes a size of 1 to mean that no categories have been read yet.
        categories.emplace_back(std::nullopt);
        AddCategories();
        // The list holds only block values; the icon, name and description are looked up when a
        // widget is made.
        blocksList->ItemWidgetFactory([this](const ListItem& item) { return CreateItem(item); });
        blocksList->ItemClicked.Add(
            [this](const ListItem& item)
            {
                // A click opens the description only if the clicked item is the selected one when
                // the event arrives. The block value goes along with all the items listed, as for
                // the details button.
                if (item == blocksList->SelectedItem() && item.As<int>() &&
                    CatalogScreenRegistered(BlockDescriptionScreenName))
                    ScreenManager::SwitchScreen(BlockDescriptionScreenName, {*item.As<int>(), AllItems()});
            });
    }

    void BlockCatalogScreen::AddCategories()
    {
        // Appends without clearing, so a second call after a successful one would list the
        // categories twice; Enter guards against that by the size.
        for (const std::string& category : BlockRegistry::GetCategories())
            categories.emplace_back(category);
    }

    void BlockCatalogScreen::Enter(const ScreenParameters&)
    {
        // A catalogue made before the block table was read learns its categories now.
        if (categories.size() == 1)
            AddCategories();
        // Coming back from the description or recipe screen keeps the earlier return target. If
        // the player goes from a screen A to the catalogue, to a description and back, Back still
        // leads to A; taking the previous screen would send him to the description again.
        Screen* previous = ScreenManager::PreviousScreen();
        for (const char* name : {BlockDescriptionScreenName, BlockRecipesScreenName})
            if (previous && previous == ScreenManager::FindScreen<Screen>(name))
                return;
        returnScreen = previous;
    }

    std::vector<ListItem> BlockCatalogScreen::AllItems() const
    {
        // Copies what the list holds now, so the description screen gets the entries of the shown
        // category in the same order.
        std::vector<ListItem> items;
        for (int i = 0; i < blocksList->Items().Count(); ++i)
            items.push_back(blocksList->Items()[i]);
        return items;
    }

    void BlockCatalogScreen::PopulateList()
    {
        // Recording the index here stops Update from rebuilding the list every time.
        shownCategoryIndex = categoryIndex;
        const std::optional<std::string>& category = categories[static_cast<size_t>(categoryIndex)];
        // The old scroll position belongs to another category's list, so the new one starts at the
        // top.
        blocksList->ScrollPosition(0.0f);
        blocksList->ClearItems();
        std::vector<ListItem> items;
        for (BlockType* block : BlockRegistry::GetBlocks())
        {
            // The block table may contain empty slots.
            if (!block)
                continue;
            // A block can supply several values, and the category is asked for each value, so the
            // variants of one block may be spread over several categories. The entries keep the
            // order of the block table.
            for (int value : block->EnumerateCatalogValues())
                if (!category || block->GetCategory(value) == *category)
                    items.emplace_back(value);
        }
        blocksList->AddItems(items);
    }

    std::shared_ptr<WidgetBase> BlockCatalogScreen::CreateItem(const ListItem& item)
    {
        const int* value = item.As<int>();
        if (!value)
            throw Engine::InvalidCastException("A catalogue item is not a block value.");
        // The type is looked up from the full value, and the same value then selects the icon,
        // name and description, so variants of one block get their own texts.
        BlockType* block = BlockRegistry::Block(*value);
        if (!block)
            throw Engine::IndexOutOfRangeException("A catalogue item names no block.");
        std::shared_ptr<WidgetBase> widget =
            WidgetBase::LoadWidget(this, Engine::ContentCache::GetXml(ItemLayoutName), nullptr);
        ContainerWidget* container = widget->AsContainer();
        if (!container)
            throw Engine::InvalidCastException("The catalogue item layout is not a container.");
        FindChild<BlockIconWidget>(container->Children(), "Icon")->Value(*value);
        FindChild<LabelWidget>(container->Children(), "Name")->Text(block->GetDisplayName(nullptr, *value));
        FindChild<LabelWidget>(container->Children(), "Description")->Text(block->GetDescription(*value));
        return widget;
    }

    int BlockCatalogScreen::RecipeCount(int value)
    {
        // Compares whole values, so a recipe for another variant of the same block does not count.
        // Every recipe is visited on each call, and Update makes one call per pass while a block
        // is selected.
        int count = 0;
        for (const auto& recipe : CraftingRecipeBook::Recipes())
            if (recipe && recipe->ResultValue == value)
                ++count;
        return count;
    }

    void BlockCatalogScreen::Update()
    {
        // Has to run before the label and the selection are read, so that the count and the
        // buttons below describe the new list.
        if (shownCategoryIndex != categoryIndex)
            PopulateList();
        const std::optional<std::string>& category = categories[static_cast<size_t>(categoryIndex)];
        categoryLabel->Text(Engine::TextFormat::Format(TextTable::Get("BlockCatalog.CategoryFormat"),
                                                       category ? *category : TextTable::Get("BlockCatalog.All"),
                                                       blocksList->Items().Count()));
        // The last valid index: 5 with six entries, one of them being the entry for all blocks.
        auto last = static_cast<int>(categories.size()) - 1;
        previousCategoryButton->IsEnabled(categoryIndex > 0);
        nextCategoryButton->IsEnabled(categoryIndex < last);
        ListItem selected = blocksList->SelectedItem();
        std::optional<int> value;
        if (const int* v = selected.As<int>())
            value = *v;
        int recipes = value ? RecipeCount(*value) : 0;
        // A button whose screen is not registered is hidden, while one that merely has nothing to
        // show for the selection stays visible but disabled.
        recipesButton->IsVisible(CatalogScreenRegistered(BlockRecipesScreenName));
        detailsButton->IsVisible(CatalogScreenRegistered(BlockDescriptionScreenName));
        if (recipes < 1)
        {
            recipesButton->Text(TextTable::Get("BlockCatalog.NoRecipes"));
            recipesButton->IsEnabled(false);
        }
        else
        {
            recipesButton->Text(Engine::TextFormat::Format(
                TextTable::Get("BlockCatalog.RecipesFormat"), recipes,
                TextTable::Get(recipes == 1 ? "BlockCatalog.Recipe" : "BlockCatalog.Recipes")));
            recipesButton->IsEnabled(true);
        }
        detailsButton->IsEnabled(value.has_value());
        WidgetInputState& input = Input();
        // The keys work even where the button is disabled, hence the clamp: at index 0 the result
        // is max(-1, 0), which is 0, and the list is not rebuilt.
        if (previousCategoryButton->IsClicked() || input.Left())
            categoryIndex = std::max(categoryIndex - 1, 0);
        if (nextCategoryButton->IsClicked() || input.Right())
            categoryIndex = std::min(categoryIndex + 1, last);
        // Home and End go to the first and the last entry, selected and scrolled into view.
        if (int count = blocksList->Items().Count(); count > 0)
        {
            // End wins when both keys go down together. With 40 entries it selects index 39; an
            // empty list is skipped above, since count - 1 would be -1.
            bool end = input.IsKeyDownOnce(Engine::Key::End);
            if (end || input.IsKeyDownOnce(Engine::Key::Home))
            {
                blocksList->SelectedIndex(end ? count - 1 : 0);
                blocksList->ScrollToItem(blocksList->Items()[end ? count - 1 : 0]);
            }
        }
        // The value was read before the Home and End keys were handled, so a click in the same
        // update still opens the earlier selection. The visibility test keeps an unregistered
        // screen from being switched to.
        if (value && detailsButton->IsClicked() && detailsButton->IsVisible())
            ScreenManager::SwitchScreen(BlockDescriptionScreenName, {*value, AllItems()});
        if (value && recipesButton->IsClicked() && recipesButton->IsVisible())
            ScreenManager::SwitchScreen(BlockRecipesScreenName, {*value});
        if (input.Back() || input.Cancel() ||
            FindChild<ButtonWidget>(Children(), SettingsScreen::BackButtonName)->IsClicked())
            ScreenManager::SwitchScreenTo(returnScreen);
    }
} // namespace Game
