// The game's code writes its content numbers in one header of named constants: a block class's
// index, a handler's content and a cell made from a content all name the constant, never the bare
// number, so that moving a block is one change and no other place keeps the old number.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BuildPaths.h"

namespace
{
    // A content number written as digits: a content constant of a class (its Index, or a constant
    // named ...Content or ...Fluid), a cell made from a number, or a block template given its index.
    const std::regex& BareContentNumber()
    {
        static const std::regex pattern(
            R"(constexpr\s+(?:const\s+)?(?:int|std::int32_t|int32_t)\s+(?:Index|\w*Content|\w*Fluid)\s*=\s*[0-9])"
            R"(|CellValue::Make\(\s*[0-9])"
            R"(|(?:ContentBlock|MemberBlock)<\s*[0-9])");
        return pattern;
    }

    // The lines of the text that write a content number as digits, as "line: text".
    std::vector<std::string> BareLines(const std::string& text)
    {
        std::vector<std::string> found;
        std::istringstream lines(text);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number)
        {
            // Only a line that names one of the forms can match; the rest skip the slower search.
            if (line.find("Index") == std::string::npos && line.find("Content") == std::string::npos &&
                line.find("Fluid") == std::string::npos &&
                line.find("CellValue::Make") == std::string::npos && line.find("Block<") == std::string::npos)
                continue;
            if (std::regex_search(line, BareContentNumber()))
                found.push_back(std::to_string(number) + ": " + line);
        }
        return found;
    }
} // namespace

TEST(ContentNumbersInSourceTest, TheCheckFindsABareNumberAndPassesANamedOne)
{
    struct Case
    {
        const char* Line;
        bool Bare;
    } cases[] = {
        {"        static constexpr int Index = 208;", true},
        {"        static constexpr int WaterContent = 18;", true},
        {"        constexpr int PinkSmokeContent=228;", true},
        {"        static constexpr int MagmaFluid = 92;", true},
        {"    int value = CellValue::Make(45, 0, 0);", true},
        {"    using FlintBlock = SpriteMemberBlock<79, FlatItemBlock>;", true},
        {"    Content<CubeContentBlock<87>, CubeBlock>(\"Game::PitCoverBlock\"),", true},
        {"        static constexpr int Index = Contents::Carpet;", false},
        {"        static constexpr int WaterContent = Contents::Water;", false},
        {"        static constexpr int WaterFluid = Contents::Water;", false},
        {"    int value = CellValue::Make(Contents::Chest, 0, 0);", false},
        {"    using FlintBlock = SpriteMemberBlock<Contents::Flint, FlatItemBlock>;", false},
        // Other numbers that only look alike: a slot, a mask, a limit.
        {"        int SlotIndex = 0;", false},
        {"        static constexpr int ContentMask = 0x3FF;", false},
        {"        constexpr int HighestIndex = 0xFFF;", false},
        {"        static constexpr int MaxIndexedVertices = 65536;", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!BareLines(c.Line).empty(), c.Bare) << c.Line;
    EXPECT_EQ(BareLines("a\nb\n    static constexpr int Index = 7;\n"),
              std::vector<std::string>{"3:     static constexpr int Index = 7;"});
}

TEST(ContentNumbersInSourceTest, TheGamesCodeNamesEveryContentNumber)
{
    namespace fs = std::filesystem;
    const fs::path game = fs::path(Tests::SourceDir()) / "game";
    const fs::path header = game / "blocks" / "Contents.h";
    ASSERT_TRUE(fs::is_regular_file(header)) << header;
    std::string report;
    int files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(game))
    {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp") ||
            fs::equivalent(path, header))
            continue;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        ++files;
        for (const std::string& line : BareLines(text.str()))
            report += fs::relative(path, Tests::SourceDir()).string() + ":" + line + "\n";
    }
    // The walk read the game's sources, not an empty or wrong folder.
    EXPECT_GT(files, 500);
    EXPECT_TRUE(report.empty()) << "content numbers written as digits outside " << header.filename() << ":\n"
                                << report;
}
