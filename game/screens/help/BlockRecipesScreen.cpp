/*
 * Pages through the recipes whose result is one block value. Enter gathers them from the recipe
 * book and goes back to the first page but draws nothing; Update fills the view that suits the
 * current recipe, hides the other and then handles the buttons.
 */
#include "game/screens/help/BlockRecipesScreen.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/TextFormat.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/settings/SettingsScreen.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/inventory/CraftingRecipeWidget.h"

#include <pugixml.hpp>

#include <algorithm>

namespace Game
{
    BlockRecipesScreen::BlockRecipesScreen()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        smeltingRecipeView = FindChild<SmeltingRecipeWidget>(Children(), "SmeltingRecipeView");
        craftingRecipeView = FindChild<CraftingRecipeWidget>(Children(), "CraftingRecipeView");
        previousButton = FindChild<ButtonWidget>(Children(), "PreviousButton");
        nextButton = FindChild<ButtonWidget>(Children(), "NextButton");
        FindChild<ButtonWidget>(Children(), SettingsScreen::BackButtonName);
    }

    CraftingRecipeWidget& BlockRecipesScreen::CraftingRecipeView() const
    {
        return *craftingRecipeView;
    }

    void BlockRecipesScreen::Enter(const ScreenParameters& parameters)
    {
        int value = Parameter<int>(parameters, 0);
        recipes.clear();
        // Null entries are passed over and a result of 0 is refused, so asking for value 0 gives
        // an empty list.
        for (const auto& recipe : CraftingRecipeBook::Recipes())
            if (recipe && recipe->ResultValue == value && recipe->ResultValue != 0)
                recipes.push_back(recipe);
        index = 0;
    }

    void BlockRecipesScreen::Update()
    {
        auto count = static_cast<int>(recipes.size());
        if (index < count)
        {
            const std::shared_ptr<CraftingRecipe>& recipe = recipes[static_cast<size_t>(index)];
            std::string caption = Engine::TextFormat::Format(TextTable::Get("Recipes.Caption"), index + 1);
            bool heated = recipe->RequiredHeatLevel != 0.0f;
            // The cast brings both views to their common base, so the lines below treat them
            // alike.
            CraftingRecipeWidget& shown =
                heated ? static_cast<CraftingRecipeWidget&>(*smeltingRecipeView) : *craftingRecipeView;
            // Update comes through here repeatedly, so the recipe is handed over only when it
            // differs from the one the view holds.
            if (shown.Recipe() != recipe)
                shown.Recipe(recipe);
            shown.NameSuffix(caption);
            smeltingRecipeView->IsVisible(heated);
            craftingRecipeView->IsVisible(!heated);
        }
        // These use the index from before the clicks below; a new page and its button states
        // appear on the next Update.
        previousButton->IsEnabled(index > 0);
        nextButton->IsEnabled(index < count - 1);
        if (previousButton->IsClicked())
            index = std::max(index - 1, 0);
        // The outer max is for an empty list, where min(1, -1) gives -1 and index must stay 0.
        if (nextButton->IsClicked())
            index = std::max(std::min(index + 1, count - 1), 0);
        WidgetInputState& input = Input();
        if (input.Back() || input.Cancel() ||
            FindChild<ButtonWidget>(Children(), SettingsScreen::BackButtonName)->IsClicked())
            ScreenManager::SwitchScreenTo(ScreenManager::PreviousScreen());
    }
} // namespace Game
