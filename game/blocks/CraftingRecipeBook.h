#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/blocks/CraftingRecipe.h"

namespace pugi
{
    class xml_node;
}

namespace Game
{
    class TerrainSubsystem;

    // The game's recipes: read at start-up from the recipe document and checked against the block
    // table, joined by the recipes the block types make themselves, ordered with the fullest patterns
    // first; then only read. A pattern matches a grid anywhere it fits and also mirrored left to right.
    class CraftingRecipeBook
    {
    public:
        static constexpr std::string_view ContentName = "Blocks/CraftingRecipes";

        // Loads the shipped document; after the block table is complete.
        static void Initialize();
        // Replaces the list with the recipes of the document's root element. A failure stops the
        // load with the recipes read before it kept and the blocks' own recipes not added.
        static void Initialize(pugi::xml_node root);

        static std::span<const std::shared_ptr<CraftingRecipe>> Recipes();

        // The grid in cell order x + 3y, an empty text for an empty slot, "craftingId:data" for an
        // item. A recipe a block proposes wins over the listed ones; a recipe that needs more heat or
        // a higher player level than given comes back as a message-only recipe. Null: nothing matches.
        static std::shared_ptr<CraftingRecipe> FindMatchingRecipe(TerrainSubsystem* terrain,
                                                                  std::span<const std::string> grid, float heatLevel,
                                                                  float playerLevel);

        // "BlockClassName" or "BlockClassName:data" as a cell value; an empty text is 0.
        static int DecodeResult(std::string_view result);
        // "craftingId" or "craftingId:data"; text after a second colon is ignored.
        static void SplitIngredientStringName(std::string_view ingredient, std::string& craftingId,
                                              std::optional<int>& data);
        // For the blocks' own two-item recipes: false unless the grid holds exactly two items; else
        // values[i] is the grid's item of contents[i] (matched by crafting id; data 0 when not given),
        // or none when the grid holds no item of it.
        static bool ReadTwoItemGrid(std::span<const std::string> grid, std::span<const int> contents,
                                    std::span<std::optional<int>> values);
        // Whether the pattern, shifted anywhere inside the grid and possibly mirrored, equals it.
        static bool MatchRecipe(std::span<const std::string> pattern, std::span<const std::string> grid);
        // The pattern shifted (and mirrored) into result; false when an ingredient would leave the grid.
        static bool TransformRecipe(std::array<std::string, 9>& result, std::span<const std::string> pattern,
                                    int shiftX, int shiftY, bool mirror);
        // One cell: an ingredient without data matches any data of its crafting id. A grid item
        // without its data part is an invalid-operation error.
        static bool CompareIngredients(std::string_view required, std::string_view actual);

        // The element and attribute names of the recipe document.
        static constexpr const char* RecipeElement = "Recipe";
        static constexpr const char* ResultAttribute = "Result";
        static constexpr const char* ResultCountAttribute = "ResultCount";
        static constexpr const char* RemainsAttribute = "Remains";
        static constexpr const char* RemainsCountAttribute = "RemainsCount";
        static constexpr const char* RequiredHeatLevelAttribute = "RequiredHeatLevel";
        static constexpr const char* RequiredPlayerLevelAttribute = "RequiredPlayerLevel";
        static constexpr const char* DescriptionAttribute = "Description";
        static constexpr const char* MessageAttribute = "Message";

        // Ingredient keys, in one-character attribute names and in the pattern rows: ASCII letters.
        static bool IsKeyCharacter(char c);

        // The texts of the message-only recipes; the level formats take the required level.
        static constexpr std::string_view MoreHeatMessage = "More heat is needed to make this";
        static constexpr std::string_view HeatMessage = "This must be made over heat";
        static std::string PlayerLevelMessage(float level, bool heated);
    };
} // namespace Game
