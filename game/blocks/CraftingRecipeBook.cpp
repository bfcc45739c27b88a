/*
 * Turns recipe elements into a checked, size-ordered list and finds the recipe that a crafting
 * grid satisfies. Loading decodes results, resolves the one-letter ingredient keys and writes the
 * quoted pattern rows into nine cells, throwing on the first bad entry. A lookup asks the blocks
 * first, then walks the list and takes the first pattern that fits, and only after that looks at
 * heat and player level. All of it shares one list, which Initialize must fill after the block
 * table exists, since loading looks up blocks by name and crafting id.
 */
#include "game/blocks/CraftingRecipeBook.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "engine/serialization/TextForms.h"
#include "entity/XmlHelpers.h"
#include "game/blocks/BlockRegistry.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    namespace
    {
        constexpr char separator = ':';
        // The 18 data bits of a cell value.
        constexpr int maxData = 0x3FFFF;

        std::vector<std::shared_ptr<CraftingRecipe>>& List()
        {
            // A function-local static is built on first use, so the list does not depend on the
            // initialisation order of other source files.
            static std::vector<std::shared_ptr<CraftingRecipe>> recipes;
            return recipes;
        }

        int NonEmptyCount(const CraftingRecipe& recipe)
        {
            return static_cast<int>(std::count_if(recipe.Ingredients.begin(), recipe.Ingredients.end(),
                                                  [](const std::string& s) { return !s.empty(); }));
        }

        std::string Attribute(pugi::xml_node element, const char* name)
        {
            return Entities::XmlHelpers::GetAttributeValue<std::string>(element, name);
        }

        // The first and second ':'-separated parts; the second is absent without a colon.
        void SplitAtColon(std::string_view text, std::string_view& first, std::optional<std::string_view>& second)
        {
            std::size_t colon = text.find(separator);
            if (colon == std::string_view::npos)
            {
                first = text;
                second.reset();
                return;
            }
            first = text.substr(0, colon);
            std::string_view rest = text.substr(colon + 1);
            // Cutting at the next colon drops further parts: "a:5:x" gives "a" and "5". Both views
            // point into the caller's text and must not outlive it.
            second = rest.substr(0, rest.find(separator));
        }

        // Fills the recipe in three steps: the fixed attributes, then the key table, then the
        // pattern. The keys must be complete before the pattern is read, because each letter in a
        // row is replaced by its ingredient text at once.
        void LoadRecipe(pugi::xml_node e, CraftingRecipe& r)
        {
            std::string resultText = Attribute(e, CraftingRecipeBook::ResultAttribute);
            r.ResultValue = CraftingRecipeBook::DecodeResult(resultText);
            r.ResultCount = Entities::XmlHelpers::GetAttributeValue<int>(e, CraftingRecipeBook::ResultCountAttribute);
            std::string remainsText =
                Entities::XmlHelpers::GetAttributeValue<std::string>(e, CraftingRecipeBook::RemainsAttribute, "");
            // The count is read only when something remains; otherwise both fields keep their
            // default of 0.
            if (!remainsText.empty())
            {
                r.RemainsValue = CraftingRecipeBook::DecodeResult(remainsText);
                r.RemainsCount =
                    Entities::XmlHelpers::GetAttributeValue<int>(e, CraftingRecipeBook::RemainsCountAttribute);
            }
            r.RequiredHeatLevel =
                Entities::XmlHelpers::GetAttributeValue<float>(e, CraftingRecipeBook::RequiredHeatLevelAttribute);
            r.RequiredPlayerLevel =
                Entities::XmlHelpers::GetAttributeValue<float>(e, CraftingRecipeBook::RequiredPlayerLevelAttribute, 1.0f);
            r.Description = Attribute(e, CraftingRecipeBook::DescriptionAttribute);
            r.Message = Entities::XmlHelpers::GetAttributeValue<std::string>(e, CraftingRecipeBook::MessageAttribute, "");

            // A count equal to the stack limit passes: with a MaxStacking of 40, 40 loads and 41
            // stops the load.
            if (r.ResultCount > BlockRegistry::Block(r.ResultValue)->MaxStacking)
                throw Engine::InvalidOperationException("The recipe for \"" + resultText +
                                                        "\" makes more items than one stack holds.");
            if (r.RemainsValue != 0 && r.RemainsCount > BlockRegistry::Block(r.RemainsValue)->MaxStacking)
                throw Engine::InvalidOperationException("The recipe leaves more of \"" + remainsText +
                                                        "\" than one stack holds.");

            // Maps each key letter to its ingredient text. Case matters, so "a" and "A" are two
            // different keys.
            std::map<char, std::string> keys;
            for (pugi::xml_attribute a : e.attributes())
            {
                std::string_view name = a.name();
                // Longer names are the fixed attributes read above, so only one-letter names are
                // taken as ingredient keys.
                if (name.size() != 1 || !CraftingRecipeBook::IsKeyCharacter(name[0]))
                    continue;
                std::string value = a.value();
                std::string craftingId;
                std::optional<int> data;
                CraftingRecipeBook::SplitIngredientStringName(value, craftingId, data);
                // An empty crafting id would name the blocks that have none, which are no items.
                if (craftingId.empty() || BlockRegistry::FindByCraftingId(craftingId).empty())
                    throw Engine::InvalidOperationException("The recipe ingredient \"" + value + "\" names no block.");
                // The range includes both ends, 0 to 262143. An ingredient without data skips the
                // check and later matches any data.
                if (data && (*data < 0 || *data > maxData))
                    throw Engine::InvalidOperationException("The recipe ingredient \"" + value +
                                                            "\" has data outside the cell's data bits.");
                // emplace leaves an existing entry alone and reports false, which is how a
                // repeated key is noticed.
                if (!keys.emplace(name[0], value).second)
                    throw Engine::InvalidOperationException("A recipe names the ingredient key \"" + std::string(name) +
                                                            "\" twice.");
            }

            // Trimming removes the line breaks around the pattern, which would otherwise count as
            // lines without quotes. A blank line between rows is still an error, and so is an
            // element with no text at all.
            std::string_view text = Engine::TextForms::Trim(e.text().get());
            int j = 0;
            std::size_t start = 0;
            while (true)
            {
                std::size_t end = text.find('\n', start);
                std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
                // Only what lies between the first and last quote counts, so indentation and a
                // trailing carriage return do no harm. A single quote gives first equal to last
                // and is refused, while a pair with nothing between them is a valid empty row.
                std::size_t first = line.find('"');
                std::size_t last = line.rfind('"');
                if (first == std::string_view::npos || first >= last)
                    throw Engine::InvalidOperationException("A recipe pattern line is not enclosed in quotes.");
                std::string_view row = line.substr(first + 1, last - first - 1);
                // Positions count characters, not the bytes of longer UTF-8 sequences.
                int k = 0;
                for (char c : row)
                {
                    // UTF-8 continuation bytes have the form 10xxxxxx. A two-byte character such
                    // as C3 A9 therefore moves k once, for C3 only.
                    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80)
                        continue;
                    if (CraftingRecipeBook::IsKeyCharacter(c))
                    {
                        auto key = keys.find(c);
                        if (key == keys.end())
                            throw Engine::KeyNotFoundException("A recipe pattern uses a key it does not define.");
                        // The third character of the second row has k = 2 and j = 1, so it lands
                        // in cell 5.
                        int cell = k + 3 * j;
                        if (cell > 8)
                            throw Engine::IndexOutOfRangeException("A recipe pattern is larger than the grid.");
                        r.Ingredients[static_cast<std::size_t>(cell)] = key->second;
                    }
                    // Characters that are not keys advance the column too, leaving their cell
                    // empty: the row "a b" fills columns 0 and 2.
                    ++k;
                }
                if (end == std::string_view::npos)
                    break;
                start = end + 1;
                ++j;
            }
        }
    } // namespace

    bool CraftingRecipeBook::IsKeyCharacter(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }

    std::string CraftingRecipeBook::PlayerLevelMessage(float level, bool heated)
    {
        std::string text = Engine::TextForms::FormatFloat(level);
        return heated ? "Level " + text + " is needed to make this over heat" : "Level " + text + " is needed to make this";
    }

    void CraftingRecipeBook::Initialize()
    {
        std::string name(ContentName);
        pugi::xml_node root = Engine::ContentCache::GetXml(name);
        Initialize(root);
        // The recipes hold their own copies of all texts, so the document is no longer needed once
        // the list is built.
        Engine::ContentCache::Unload(name);
    }

    void CraftingRecipeBook::Initialize(pugi::xml_node root)
    {
        auto& list = List();
        list.clear();
        for (pugi::xml_node e : root.children())
        {
            // Comments and stray text between the recipes are skipped; an element with another
            // name is an error.
            if (e.type() != pugi::node_element)
                continue;
            if (std::string_view(e.name()) != RecipeElement)
                throw Engine::InvalidOperationException("The recipe document holds an element other than recipes.");
            auto recipe = std::make_shared<CraftingRecipe>();
            LoadRecipe(e, *recipe);
            list.push_back(std::move(recipe));
        }
        // The blocks' recipes join after those of the document, so among patterns of equal size
        // the document's are tried first. They do not pass through the checks in LoadRecipe.
        for (BlockType* block : BlockRegistry::GetBlocks())
            for (std::shared_ptr<CraftingRecipe>& own : block->EnumerateOwnRecipes())
                list.push_back(std::move(own));
        // Fuller patterns first, so that a small pattern never takes a grid that a larger one fits; of
        // the same size, in the order they came. Each recipe is counted once, into the group of its
        // size (none to nine ingredients).
        std::array<std::vector<std::shared_ptr<CraftingRecipe>>, 10> bySize;
        for (std::shared_ptr<CraftingRecipe>& recipe : list)
            bySize[static_cast<std::size_t>(NonEmptyCount(*recipe))].push_back(std::move(recipe));
        // The moves above left null pointers behind, so the list is emptied before it is refilled
        // from nine ingredients down to none.
        list.clear();
        for (auto size = bySize.rbegin(); size != bySize.rend(); ++size)
            for (std::shared_ptr<CraftingRecipe>& recipe : *size)
                list.push_back(std::move(recipe));
    }

    // The span looks straight into the shared list, so a later Initialize invalidates it.
    std::span<const std::shared_ptr<CraftingRecipe>> CraftingRecipeBook::Recipes()
    {
        return List();
    }

    std::shared_ptr<CraftingRecipe> CraftingRecipeBook::FindMatchingRecipe(TerrainSubsystem* terrain,
                                                                            std::span<const std::string> grid,
                                                                            float heatLevel, float playerLevel)
    {
        // Without this exit an empty grid would match a recipe that has no ingredients. A grid of
        // no cells ends here as well.
        if (std::all_of(grid.begin(), grid.end(), [](const std::string& s) { return s.empty(); }))
            return nullptr;
        std::shared_ptr<CraftingRecipe> taken;
        for (BlockType* block : BlockRegistry::GetBlocks())
        {
            std::shared_ptr<CraftingRecipe> own = block->MatchOwnRecipe(terrain, grid, heatLevel, playerLevel);
            // A block's proposal counts only if its pattern really fits the grid. If it does not,
            // the remaining blocks are still asked, and then the list.
            if (own && MatchRecipe(own->Ingredients, grid))
            {
                taken = std::move(own);
                break;
            }
        }
        if (!taken)
            for (const std::shared_ptr<CraftingRecipe>& recipe : List())
                if (MatchRecipe(recipe->Ingredients, grid))
                {
                    // This shares the listed object rather than copying it, so a change made
                    // through the returned pointer would change the book.
                    taken = recipe;
                    break;
                }
        if (!taken)
            return nullptr;
        // The requirements are tested after the choice is made, so a recipe that lacks heat is
        // never replaced by a less demanding one further down. If 2 is required, a heat of 1 gives
        // MoreHeatMessage and a heat of 0 gives HeatMessage. The reply keeps a ResultValue of 0,
        // so it makes nothing.
        if (heatLevel < taken->RequiredHeatLevel)
        {
            auto message = std::make_shared<CraftingRecipe>();
            message->Message = heatLevel > 0.0f ? MoreHeatMessage : HeatMessage;
            return message;
        }
        // Heat is settled first, so a player short of both sees only the heat message. The second
        // argument picks the wording for recipes that also need heat.
        if (playerLevel < taken->RequiredPlayerLevel)
        {
            auto message = std::make_shared<CraftingRecipe>();
            message->Message = PlayerLevelMessage(taken->RequiredPlayerLevel, taken->RequiredHeatLevel > 0.0f);
            return message;
        }
        return taken;
    }

    int CraftingRecipeBook::DecodeResult(std::string_view result)
    {
        if (result.empty())
            return 0;
        std::string_view name;
        std::optional<std::string_view> dataText;
        SplitAtColon(result, name, dataText);
        BlockType* block = BlockRegistry::FindByName(name, true);
        // A name without a colon gets data 0, unlike an ingredient, where missing data means that
        // any will do.
        int data = dataText ? Engine::TextForms::ParseInteger<int>(*dataText) : 0;
        return CellValue::Make(block->BlockIndex, 0, data);
    }

    bool CraftingRecipeBook::ReadTwoItemGrid(std::span<const std::string> grid, std::span<const int> contents,
                                             std::span<std::optional<int>> values)
    {
        // On false the output is left untouched, so callers must check the return value before
        // reading it.
        if (std::count_if(grid.begin(), grid.end(), [](const std::string& cell) { return !cell.empty(); }) != 2)
            return false;
        std::fill(values.begin(), values.end(), std::nullopt);
        for (const std::string& cell : grid)
        {
            if (cell.empty())
                continue;
            std::string name;
            std::optional<int> data;
            SplitIngredientStringName(cell, name, data);
            // The search stops at the shorter of the two spans. Two items of the same content
            // write the same entry, the later cell winning, so callers must still test that each
            // entry they need is set.
            for (std::size_t i = 0; i < contents.size() && i < values.size(); ++i)
            {
                // A block without a crafting id (an unused content) is never an ingredient.
                const std::string& id = BlockRegistry::Block(contents[i])->CraftingId;
                if (!id.empty() && name == id)
                {
                    values[i] = CellValue::Make(contents[i], 0, data.value_or(0));
                    break;
                }
            }
        }
        return true;
    }

    void CraftingRecipeBook::SplitIngredientStringName(std::string_view ingredient, std::string& craftingId,
                                                       std::optional<int>& data)
    {
        std::string_view id;
        std::optional<std::string_view> dataText;
        SplitAtColon(ingredient, id, dataText);
        craftingId = id;
        // Clearing first keeps a value from an earlier call from surviving. An unset data differs
        // from 0: "a" leaves it unset, "a:0" sets it to 0.
        data.reset();
        if (dataText)
            data = Engine::TextForms::ParseInteger<int>(*dataText);
    }

    bool CraftingRecipeBook::MatchRecipe(std::span<const std::string> pattern, std::span<const std::string> grid)
    {
        // A placed pattern fills exactly as many cells as it has, and the grid must hold exactly those:
        // a pattern with another number of ingredients never matches, and one with some matches only
        // where its filled cells cover the grid's, so at one shift unmirrored and one mirrored.
        const std::size_t patternCells = std::min<std::size_t>(pattern.size(), 9);
        const std::size_t gridCells = std::min<std::size_t>(grid.size(), 9);
        // Pattern cells count up and grid cells count down, so 0 means both hold the same number
        // of ingredients.
        int count = 0;
        for (std::size_t i = 0; i < patternCells; ++i)
            count += pattern[i].empty() ? 0 : 1;
        for (std::size_t i = 0; i < gridCells; ++i)
            count -= grid[i].empty() ? 0 : 1;
        if (count != 0)
            return false;
        // The first column and row of the filled cells, and the last column.
        struct Span
        {
            // The minimums start at the highest index and the maximum at the lowest, so the first
            // filled cell replaces them all.
            int MinX = 2, MaxX = 0, MinY = 2;
            bool Any = false;
        };
        auto span = [](std::span<const std::string> cells, std::size_t n)
        {
            Span s;
            for (std::size_t i = 0; i < n; ++i)
                if (!cells[i].empty())
                {
                    const int x = static_cast<int>(i % 3), y = static_cast<int>(i / 3);
                    s.MinX = std::min(s.MinX, x), s.MaxX = std::max(s.MaxX, x), s.MinY = std::min(s.MinY, y);
                    s.Any = true;
                }
            return s;
        };
        const Span p = span(pattern, patternCells), g = span(grid, gridCells);
        std::array<std::string, 9> placed;
        for (bool mirror : {false, true})
            for (int shiftY = -4; shiftY <= 2; ++shiftY)
                for (int shiftX = -4; shiftX <= 2; ++shiftX)
                {
                    // Skips every shift but the one that brings the first filled row and column
                    // together. Mirroring turns the last column into 2 - MaxX, which becomes the
                    // new first one. With the pattern in columns 0 and 1 and the grid in 1 and 2,
                    // the plain shift is 1 - 0 = 1 and the mirrored one is 1 - 2 + 1 = 0. An empty
                    // pattern has no such columns and skips this test.
                    if (p.Any &&
                        (shiftY != g.MinY - p.MinY || shiftX != (mirror ? g.MinX - 2 + p.MaxX : g.MinX - p.MinX)))
                        continue;
                    if (!TransformRecipe(placed, pattern, shiftX, shiftY, mirror))
                        continue;
                    bool all = true;
                    // Stops at the first difference. Cells past the end of a short grid are
                    // compared as empty.
                    for (std::size_t i = 0; i < 9 && all; ++i)
                        all = CompareIngredients(placed[i], i < grid.size() ? std::string_view(grid[i]) : "");
                    if (all)
                        return true;
                }
        return false;
    }

    bool CraftingRecipeBook::TransformRecipe(std::array<std::string, 9>& result, std::span<const std::string> pattern,
                                             int shiftX, int shiftY, bool mirror)
    {
        // The caller reuses one buffer for several placements, so ingredients of the previous one
        // must go first. After a false return the buffer may be half filled and must not be read.
        for (std::string& cell : result)
            cell.clear();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
            {
                std::size_t i = static_cast<std::size_t>(x + 3 * y);
                const std::string* ingredient = i < pattern.size() ? &pattern[i] : nullptr;
                bool occupied = ingredient && !ingredient->empty();
                // The mirror is applied before the shift: column 0 mirrored becomes 2, and a shift
                // of -1 then puts it in column 1.
                int tx = shiftX + (mirror ? 2 - x : x);
                int ty = shiftY + y;
                if (tx < 0 || tx > 2 || ty < 0 || ty > 2)
                {
                    // An empty cell may fall outside the grid; only a lost ingredient rules the
                    // placement out.
                    if (occupied)
                        return false;
                    continue;
                }
                if (occupied)
                    result[static_cast<std::size_t>(tx + 3 * ty)] = *ingredient;
            }
        return true;
    }

    bool CraftingRecipeBook::CompareIngredients(std::string_view required, std::string_view actual)
    {
        // Emptiness is settled before any parsing, so the error for missing data can arise only
        // when both cells are filled.
        if (required.empty())
            return actual.empty();
        if (actual.empty())
            return false;
        // Called for every cell of every candidate recipe as the grid changes: the names are compared
        // in place rather than copied out.
        std::string_view requiredId, actualId;
        std::optional<std::string_view> requiredText, actualText;
        SplitAtColon(required, requiredId, requiredText);
        SplitAtColon(actual, actualId, actualText);
        std::optional<int> requiredData, actualData;
        if (requiredText)
            requiredData = Engine::TextForms::ParseInteger<int>(*requiredText);
        if (actualText)
            actualData = Engine::TextForms::ParseInteger<int>(*actualText);
        // This comes before the ids are compared, so a grid item without data is reported even
        // where the ids differ.
        if (!actualData)
            throw Engine::InvalidOperationException("A crafting grid item has no data part.");
        if (requiredId != actualId)
            return false;
        // A required "a" accepts "a:3", while a required "a:0" refuses it.
        return !requiredData || *requiredData == *actualData;
    }
} // namespace Game
