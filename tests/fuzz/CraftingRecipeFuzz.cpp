// Feeds arbitrary bytes to the recipe book as its recipe document, over the shipped block table. Bad
// input must end in one of the engine's exceptions, never a crash, a hang or an unbounded
// allocation. Every recipe that loads must then be found again from a grid laid out like its own
// pattern.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "engine/core/Exceptions.h"
#include "engine/platform/Log.h"
#include "entity/XmlHelpers.h"
#include "game/blocks/BlockClasses.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "tests/fuzz/BlockFuzzSupport.h"

namespace
{
    // Every input ends with the book holding the blocks' own recipes alone, as it began: what one input
    // loaded is freed within it, so that libFuzzer's leak check sees as many frees as allocations and
    // never runs an input twice looking for a leak that is only the book's contents.
    void Reset()
    {
        Game::CraftingRecipeBook::Initialize(pugi::xml_node());
    }

    // Every recipe that loaded is found again from a grid laid out like its own pattern.
    void CheckRecipes()
    {
        for (const auto& recipe : Game::CraftingRecipeBook::Recipes())
        {
            std::array<std::string, 9> grid;
            for (std::size_t i = 0; i < 9; ++i)
            {
                const std::string& cell = recipe->Ingredients[i];
                grid[i] = cell.empty() || cell.find(':') != std::string::npos ? cell : cell + ":0";
            }
            bool empty = true;
            for (const std::string& cell : grid)
                empty = empty && cell.empty();
            if (!empty && !Game::CraftingRecipeBook::FindMatchingRecipe(nullptr, grid, 1e9f, 1e9f))
                abort();
        }
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = []
    {
        BlockFuzz::InitializeBlocks(false);
        Reset();
        return true;
    }();
    (void)ready;
    // Text that is no XML document leaves the book as it was.
    bool loading = false;
    try
    {
        auto document =
            Entities::XmlHelpers::LoadXmlFromString(std::string_view(reinterpret_cast<const char*>(data), size), false);
        loading = true;
        Game::CraftingRecipeBook::Initialize(document.Root());
    }
    catch (const Engine::Exception&)
    {
        if (loading)
            Reset();
        return 0;
    }
    CheckRecipes();
    Reset();
    return 0;
}
