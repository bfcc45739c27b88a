/*
 * Ties the widgets of a loaded layout to one furnace inventory and words the hint about what its
 * ingredients smelt into. The constructor loads the layout, looks up the named children and gives
 * the slot widgets their inventory indices; after that Update polls the inventory for the fire,
 * the progress and the hint. SmeltingHint reads nothing but the inventory and the recipe book, so
 * it works without a panel, and the helpers before it turn recipe ingredients into display names.
 * The furnace pointer is borrowed: the entity held beside it keeps it valid.
 */
#include "game/ui/inventory/FurnaceWidget.h"

#include "game/ui/controls/FlameWidget.h"

#include "engine/platform/TextFormat.h"
#include "engine/media/ContentCache.h"
#include "entity/Entity.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/components/inventories/CraftingGridInventory.h"
#include "game/components/inventories/FurnaceInventory.h"
#include "game/shell/TextTable.h"
#include "game/terrain/CellValue.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/ValueBarWidget.h"
#include "game/ui/inventory/CraftingTablePanelWidget.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/panels/GridPanelWidget.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace Game
{
    namespace
    {
        // No terrain is passed, so the name has to come from the value itself.
        std::string NameOf(int value)
        {
            return BlockRegistry::Block(CellValue::Content(value))->GetDisplayName(nullptr, value);
        }

        // The name of an ingredient of a recipe: its block's, with the data the ingredient asks for.
        std::string IngredientName(const std::string& ingredient)
        {
            // Several blocks may answer to one crafting id; the first one found lends its name. An
            // ingredient that asks for no particular data is named with data 0, and an id that no
            // block carries is shown as it stands.
            std::string id;
            std::optional<int> data;
            CraftingRecipeBook::SplitIngredientStringName(ingredient, id, data);
            std::vector<BlockType*> blocks = BlockRegistry::FindByCraftingId(id);
            return blocks.empty() ? id : NameOf(CellValue::Make(blocks.front()->BlockIndex, 0, data.value_or(0)));
        }

        // What a recipe is made of: "2 Clay", "Coal Ore and Sand".
        std::string IngredientList(const CraftingRecipe& recipe)
        {
            // A list of pairs keeps the order in which the recipe first names its ingredients.
            // They are counted by display name: clay, an empty place and clay again make one entry
            // with a count of 2, which reads "2 Clay".
            std::vector<std::pair<std::string, int>> counts;
            for (const std::string& ingredient : recipe.Ingredients)
            {
                if (ingredient.empty())
                    continue;
                std::string name = IngredientName(ingredient);
                auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == name; });
                if (found != counts.end())
                    ++found->second;
                else
                    counts.emplace_back(name, 1);
            }
            // The joining word stands between every two entries, so three of them read "A and B
            // and C"; a count of 1 is left out.
            std::string list;
            for (std::size_t i = 0; i < counts.size(); ++i)
            {
                if (i > 0)
                    list += " " + TextTable::Get("Furnace.And") + " ";
                list += counts[i].second > 1 ? std::to_string(counts[i].second) + " " + counts[i].first : counts[i].first;
            }
            return list;
        }

        // The hottest fuel there is: a recipe the furnace cannot reach at that heat it never makes.
        float HottestFuel()
        {
            float hottest = 0.0f;
            for (const BlockType* block : BlockRegistry::GetBlocks())
                hottest = std::max(hottest, block->FuelHeatLevel);
            return hottest;
        }
    } // namespace

    std::string FurnaceWidget::SmeltingHint(const FurnaceInventory& furnace)
    {
        // The recipe lookup takes nine texts in which unused places stay empty, so the furnace may
        // have at most nine ingredient slots, numbered from 0. The second list holds the same
        // texts without the gaps, for the searches further down.
        std::array<std::string, 9> grid{};
        std::vector<std::string> present;
        for (int i = 0; i < furnace.FurnaceSize(); ++i)
            if (furnace.GetSlotCount(i) > 0)
            {
                grid[static_cast<std::size_t>(i)] = CraftingGridInventory::IngredientText(furnace.GetSlotValue(i));
                present.push_back(grid[static_cast<std::size_t>(i)]);
            }
        if (present.empty())
            return {};
        // Matching at the heat of the hottest fuel, and not at the furnace's present heat, lets a
        // cold furnace tell what its ingredients would become. A match that needs no heat or has
        // no result is not a smelt and falls through to the search below.
        std::shared_ptr<CraftingRecipe> recipe =
            CraftingRecipeBook::FindMatchingRecipe(furnace.Terrain(), grid, HottestFuel(), 100.0f);
        if (recipe != nullptr && recipe->ResultValue != 0 && recipe->RequiredHeatLevel > 0.0f)
        {
            std::string result = NameOf(recipe->ResultValue);
            // A burning furnace counts as fuelled even with an empty fuel slot, since its last
            // piece of fuel may be the one that burns.
            bool fuelled = furnace.HeatLevel() > 0.0f || furnace.GetSlotCount(furnace.FuelSlotIndex()) > 0;
            return Engine::TextFormat::Format(TextTable::Get(fuelled ? "Furnace.Smelts" : "Furnace.NeedsFuel"), result);
        }
        // Nothing smelts from these as they lie: a smelt that takes one of them says what it needs.
        for (const auto& candidate : CraftingRecipeBook::Recipes())
        {
            if (candidate->RequiredHeatLevel <= 0.0f || candidate->ResultValue == 0)
                continue;
            // The first smelt in the book's order that shares an ingredient with the furnace gives
            // the hint, so one suggestion is shown even when several smelts use the item.
            for (const std::string& ingredient : candidate->Ingredients)
                if (!ingredient.empty() &&
                    std::any_of(present.begin(), present.end(), [&](const std::string& item)
                                { return CraftingRecipeBook::CompareIngredients(ingredient, item); }))
                    return Engine::TextFormat::Format(TextTable::Get("Furnace.Needs"), NameOf(candidate->ResultValue),
                                                      IngredientList(*candidate));
        }
        // Reached only when no smelt takes any of the items that lie in the furnace.
        std::string names;
        for (std::size_t i = 0; i < present.size(); ++i)
            names += (i > 0 ? " " + TextTable::Get("Furnace.And") + " " : std::string()) + IngredientName(present[i]);
        return Engine::TextFormat::Format(TextTable::Get("Furnace.Nothing"), names);
    }

    FurnaceWidget::FurnaceWidget(InventorySlots& playerInventory, FurnaceInventory& furnaceInventory)
        : furnace(&furnaceInventory)
    {
        owner = furnaceInventory.Entity()->shared_from_this();
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        // The widget tree built by LoadContents owns the children; these are plain pointers into
        // it. The lookups therefore have to follow the load, and the names have to match those in
        // the layout.
        inventoryGrid = FindChild<GridPanelWidget>(Children(), "InventoryGrid");
        blockGrid = FindChild<GridPanelWidget>(Children(), "BlockGrid");
        fuelSlot = FindChild<ItemSlotWidget>(Children(), "FuelSlot");
        resultSlot = FindChild<ItemSlotWidget>(Children(), "ResultSlot");
        remainsSlot = FindChild<ItemSlotWidget>(Children(), "RemainsSlot");
        fireBar = FindChild<ValueBarWidget>(Children(), "FireBar");
        flames = FindChild<FlameWidget>(Children(), "Flames");
        progressBar = FindChild<ValueBarWidget>(Children(), "ProgressBar");
        hintLabel = FindChild<LabelWidget>(Children(), "HintLabel");
        CraftingTablePanelWidget::FillGrid(*inventoryGrid, playerInventory, CraftingTablePanelWidget::BackpackStart);
        // As many ingredient tiles as the furnace has ingredient slots.
        blockGrid->ColumnsCount(furnaceInventory.FurnaceSize());
        CraftingTablePanelWidget::FillGrid(*blockGrid, furnaceInventory, 0);
        fuelSlot->AssignInventorySlot(&furnaceInventory, furnaceInventory.FuelSlotIndex());
        resultSlot->AssignInventorySlot(&furnaceInventory, furnaceInventory.ResultSlotIndex());
        remainsSlot->AssignInventorySlot(&furnaceInventory, furnaceInventory.RemainsSlotIndex());
    }

    void FurnaceWidget::Update()
    {
        fireBar->Value(furnace->HeatLevel() > 0.0f ? 1.0f : 0.0f);
        flames->FlameIntensity(furnace->HeatLevel() > 0.0f ? BurningFlameIntensity : 0.0f);
        progressBar->Value(furnace->SmeltingProgress());
        // The hint is looked up again only when what it depends on changes.
        std::string key = std::to_string(furnace->HeatLevel() > 0.0f) + ":" +
                          std::to_string(furnace->GetSlotCount(furnace->FuelSlotIndex()) > 0);
        // Item counts stay out of the key because the hint does not depend on them. A burning
        // furnace with an empty fuel slot, value 5 in the first of two ingredient slots and
        // nothing in the second gives "1:0;5;0". The stored key starts empty, which no built key
        // is, so the first update fills the label.
        for (int i = 0; i < furnace->FurnaceSize(); ++i)
            key += ";" + std::to_string(furnace->GetSlotCount(i) > 0 ? furnace->GetSlotValue(i) : 0);
        if (key != hintKey)
        {
            hintKey = key;
            hintLabel->Text(SmeltingHint(*furnace));
        }
        // This has to stay the last step: the parent's list may hold the last reference to the
        // panel, so no member may be used after the removal.
        if (!furnace->IsAddedToContainer() && ParentWidget() != nullptr)
            ParentWidget()->Children().Remove(*this);
    }
} // namespace Game
