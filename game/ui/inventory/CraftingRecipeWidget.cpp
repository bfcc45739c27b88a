#include "game/ui/inventory/CraftingRecipeWidget.h"

#include "engine/media/ContentCache.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/inventory/BlockIconWidget.h"

#include <pugixml.hpp>

#include <optional>

namespace Game
{
    CraftingRecipeWidget::CraftingRecipeWidget() : CraftingRecipeWidget(LayoutName) {}

    CraftingRecipeWidget::CraftingRecipeWidget(const char* layoutName)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(layoutName));
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i] = FindChild<BlockIconWidget>(Children(), "Cell" + std::to_string(i));
        result = FindChild<BlockIconWidget>(Children(), "Result");
        resultCount = FindChild<LabelWidget>(Children(), "ResultCount");
        caption = FindChild<LabelWidget>(Children(), "Caption");
        description = FindChild<LabelWidget>(Children(), "Description");
        Show();
    }

    SmeltingRecipeWidget::SmeltingRecipeWidget() : CraftingRecipeWidget(LayoutName) {}

    void CraftingRecipeWidget::Recipe(std::shared_ptr<CraftingRecipe> value)
    {
        recipe = std::move(value);
        Show();
    }

    const std::string& CraftingRecipeWidget::Caption() const
    {
        return caption->Text();
    }

    void CraftingRecipeWidget::Caption(const std::string& value)
    {
        caption->Text(value);
    }

    int CraftingRecipeWidget::IngredientValue(const std::string& ingredient)
    {
        if (ingredient.empty())
            return 0;
        std::string id;
        std::optional<int> data;
        CraftingRecipeBook::SplitIngredientStringName(ingredient, id, data);
        std::vector<BlockType*> blocks = BlockRegistry::FindByCraftingId(id);
        if (blocks.empty() || !blocks.front())
            return 0;
        return blocks.front()->BlockIndex | (data.value_or(0) << 14);
    }

    void CraftingRecipeWidget::Show()
    {
        for (size_t i = 0; i < cells.size(); ++i)
        {
            int value = recipe ? IngredientValue(recipe->Ingredients[i]) : 0;
            cells[i]->Value(value);
            cells[i]->IsVisible(value != 0);
        }
        result->Value(recipe ? recipe->ResultValue : 0);
        result->IsVisible(recipe && recipe->ResultValue != 0);
        resultCount->Text(recipe && recipe->ResultCount > 1 ? std::to_string(recipe->ResultCount) : std::string());
        description->Text(recipe ? recipe->Description : std::string());
    }
} // namespace Game
