/*
 * Draws recipes as tiles whose content is settled at layout time. The setters of a recipe only
 * store the new state and raise a flag; the next measure pass runs the virtual Refresh, which
 * hands each cell its ingredient text and the result tile its value and count. Each tile then
 * chooses in its own measure pass what to show, which is how an ingredient with several blocks can
 * change picture without any call from outside. The smelting variant adds a fire to the same flow.
 */
#include "game/ui/inventory/CraftingRecipeWidget.h"

#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/Time.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/terrain/CellValue.h"
#include "game/ui/controls/FlameWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/inventory/BlockIconWidget.h"
#include "game/ui/panels/GridPanelWidget.h"

#include <pugixml.hpp>

#include <optional>

namespace Game
{
    CraftingIngredientWidget::CraftingIngredientWidget()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        icon = FindChild<BlockIconWidget>(Children(), "CraftingIngredient.Icon");
        countLabel = FindChild<LabelWidget>(Children(), "CraftingIngredient.Count");
    }

    // Text and value exclude each other: each setter clears what the other stored, so
    // MeasureOverride can choose by whether the text is empty. An empty text therefore blanks the
    // tile.
    void CraftingIngredientWidget::SetIngredient(const std::string& text)
    {
        ingredient = text;
        value = 0;
        count = 0;
    }

    void CraftingIngredientWidget::SetValue(int newValue, int newCount)
    {
        value = newValue;
        count = newCount;
        ingredient.clear();
    }

    // Both children start hidden on each pass, so value 0, or an id that no block answers to,
    // leaves an empty tile instead of the previous picture. The choice is made before the base
    // class measures, so that the layout sees the new visibility.
    void CraftingIngredientWidget::MeasureOverride(Engine::Vector2 parentAvailableSize)
    {
        icon->IsVisible(false);
        countLabel->IsVisible(false);
        if (ingredient.empty())
        {
            if (value != 0)
            {
                icon->Value(value);
                icon->Light(15);
                countLabel->Text(std::to_string(count));
                icon->IsVisible(true);
                countLabel->IsVisible(true);
            }
        }
        else
        {
            std::string id;
            std::optional<int> data;
            CraftingRecipeBook::SplitIngredientStringName(ingredient, id, data);
            std::vector<BlockType*> blocks = BlockRegistry::FindByCraftingId(id);
            if (!blocks.empty())
            {
                // Every block of the id in turn, one a second of real time.
                auto i = static_cast<size_t>(static_cast<long long>(Engine::Time::RealTime() * 1.0) %
                                             static_cast<long long>(blocks.size()));
                // With three blocks at 7.4 seconds, the time is cut to 7 and 7 % 3 = 1 picks the
                // second one.
                if (BlockType* block = blocks[i])
                {
                    // Data 4 stands in only when the text gives none; an explicit 0 is kept.
                    icon->Value(CellValue::Make(block->BlockIndex, 0, data.value_or(4)));
                    icon->Light(15);
                    icon->IsVisible(true);
                }
            }
        }
        CanvasWidget::MeasureOverride(parentAvailableSize);
    }

    CraftingRecipeWidget::CraftingRecipeWidget() : CraftingRecipeWidget(LayoutName) {}

    CraftingRecipeWidget::CraftingRecipeWidget(const char* layoutName)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(layoutName));
        nameLabel = FindChild<LabelWidget>(Children(), "NameLabel");
        descriptionLabel = FindChild<LabelWidget>(Children(), "DescriptionLabel");
        ingredientGrid = FindChild<GridPanelWidget>(Children(), "IngredientGrid");
        result = FindChild<CraftingIngredientWidget>(Children(), "Result");
        // The layout file decides how many cells there are. The cell position is given as column
        // first, then row, and Refresh and Ingredient read it back in that order.
        for (int r = 0; r < ingredientGrid->RowsCount(); ++r)
            for (int c = 0; c < ingredientGrid->ColumnsCount(); ++c)
            {
                auto cell = std::make_shared<CraftingIngredientWidget>();
                ingredientGrid->Children().Add(cell);
                ingredientGrid->SetWidgetCell(*cell, Engine::Point2(c, r));
            }
    }

    // LayoutName here is this class's own, which hides the base's. The base constructor loads that
    // layout and looks up its own children there, so the smelting layout needs those names as well
    // as the fire.
    SmeltingRecipeWidget::SmeltingRecipeWidget() : CraftingRecipeWidget(LayoutName)
    {
        fire = FindChild<FlameWidget>(Children(), "Fire");
    }

    // The comparison is between pointers: giving the same recipe object again, even with changed
    // contents, does not cause a refresh.
    void CraftingRecipeWidget::Recipe(std::shared_ptr<CraftingRecipe> value)
    {
        if (value == recipe)
            return;
        recipe = std::move(value);
        dirty = true;
    }

    void CraftingRecipeWidget::NameSuffix(const std::string& value)
    {
        if (value == nameSuffix)
            return;
        nameSuffix = value;
        dirty = true;
    }

    // Searches by the cell position stored in the grid rather than computing an index, so it does
    // not depend on the order of the children.
    CraftingIngredientWidget& CraftingRecipeWidget::Ingredient(int column, int row) const
    {
        WidgetList& cells = ingredientGrid->Children();
        for (int i = 0; i < cells.Count(); ++i)
        {
            Engine::Point2 cell = ingredientGrid->GetWidgetCell(*cells[i]);
            if (cell.X == column && cell.Y == row)
                if (auto* ingredient = dynamic_cast<CraftingIngredientWidget*>(cells[i]))
                    return *ingredient;
        }
        throw Engine::IndexOutOfRangeException("No ingredient in that cell of the pattern.");
    }

    void CraftingRecipeWidget::MeasureOverride(Engine::Vector2 parentAvailableSize)
    {
        // Refreshing comes before the base measure, so the new texts and tiles take part in this
        // same pass.
        if (dirty)
            Refresh();
        CanvasWidget::MeasureOverride(parentAvailableSize);
    }

    void CraftingRecipeWidget::Refresh()
    {
        dirty = false;
        WidgetList& cells = ingredientGrid->Children();
        auto ingredientAt = [&](int i) -> CraftingIngredientWidget&
        {
            auto* cell = dynamic_cast<CraftingIngredientWidget*>(cells[i]);
            if (!cell)
                throw Engine::InvalidCastException("A cell of the pattern is not an ingredient.");
            return *cell;
        };
        if (!recipe)
        {
            nameLabel->IsVisible(false);
            descriptionLabel->IsVisible(false);
            // Tiles are kept and blanked rather than removed, since the cells are created only
            // once, in the constructor.
            for (int i = 0; i < cells.Count(); ++i)
                ingredientAt(i).SetIngredient(std::string());
            result->SetValue(0, 0);
            return;
        }
        // When no block is found for the result, the name stays empty and the label shows the
        // suffix alone.
        std::string name;
        if (BlockType* block = BlockRegistry::Block(CellValue::Content(recipe->ResultValue)))
            name = block->GetDisplayName(nullptr, recipe->ResultValue);
        nameLabel->Text(name + nameSuffix);
        descriptionLabel->Text(recipe->Description);
        nameLabel->IsVisible(true);
        descriptionLabel->IsVisible(true);
        for (int i = 0; i < cells.Count(); ++i)
        {
            Engine::Point2 cell = ingredientGrid->GetWidgetCell(*cells[i]);
            // The pattern is stored row by row in threes, so a cell outside 0 to 2 would read a
            // wrong entry or run past the pattern. Column 2 of row 1 gives 2 + 3 * 1 = 5.
            if (cell.X < 0 || cell.X > 2 || cell.Y < 0 || cell.Y > 2)
                throw Engine::IndexOutOfRangeException("A cell of the pattern lies outside 3 x 3.");
            ingredientAt(i).SetIngredient(recipe->Ingredients[static_cast<size_t>(cell.X + 3 * cell.Y)]);
        }
        result->SetValue(recipe->ResultValue, recipe->ResultCount);
    }

    // Reached through the base's MeasureOverride, never from the base constructor, so the fire has
    // been found by the time this runs. The base returns early without a recipe, but the fire is
    // still set, to 0.
    void SmeltingRecipeWidget::Refresh()
    {
        CraftingRecipeWidget::Refresh();
        fire->FlameIntensity(Recipe() ? FireIntensity : 0.0f);
    }
} // namespace Game
