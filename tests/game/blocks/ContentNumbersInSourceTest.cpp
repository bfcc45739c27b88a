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

namespace ContentNumbersInSourceTests
{
    namespace
    {
        // A content number written as digits: a content constant of a class (its Index, or a constant
        // named ...Content or ...Fluid), a cell made from a number (also through the loot table's V), or
        // a block template given its index.
        const std::regex& BareContentNumber()
        {
            static const std::regex pattern(
                R"(constexpr\s+(?:const\s+)?(?:int|std::int32_t|int32_t)\s+(?:Index|\w*Content|\w*Fluid)\s*=\s*[0-9])"
                R"(|(?:CellValue::Make|\bV)\(\s*[0-9])"
                R"(|(?:ContentBlock|MemberBlock)<\s*[0-9])");
            return pattern;
        }

        // What reads as a content: a name ending in content (a call's arguments with it), a cell's
        // content read from the terrain, a block's index, or a value masked to its content bits.
        constexpr const char* ContentExpression =
            R"((?:\b\w*[Cc]ontent\b(?:\s*\((?:[^()]|\([^()]*\))*\))?|\bReadCellContent\w*\s*\((?:[^()]|\([^()]*\))*\))"
            R"(|\b\w*BlockIndex\b|&\s*0x3[Ff][Ff]\s*\)?))";

        // A content compared with digits, on either side.
        const std::regex& BareContentComparison()
        {
            static const std::regex pattern(std::string(ContentExpression) + R"(\s*[!=]=\s*[0-9]+(?![\w.]))" +
                                            R"(|(?:^|[^\w.])[0-9]+\s*[!=]=\s*)" + ContentExpression);
            return pattern;
        }

        // A switch on a content, whose case labels are contents.
        const std::regex& ContentSwitch()
        {
            static const std::regex pattern(R"(\bswitch\s*\(.*(?:[Cc]ontent|BlockIndex|0x3[Ff][Ff]))");
            return pattern;
        }

        const std::regex& NumberCase()
        {
            static const std::regex pattern(R"(\bcase\s+[0-9]+\s*:)");
            return pattern;
        }

        // The start of a table of contents: a handler's handled contents or any list named ...Contents.
        const std::regex& ContentTable()
        {
            static const std::regex pattern(R"(\b(?:handled|\w*[Cc]ontents)\s*(?:\[\s*\])?\s*=?\s*\{)");
            return pattern;
        }

        const std::regex& Number()
        {
            static const std::regex pattern(R"((?:^|[^\w.:])[0-9]+(?![\w.]))");
            return pattern;
        }

        // The lines of the text that write a content number as digits, as "line: text". The world
        // format's converters read the numbers older formats wrote: they are checked for the constants
        // and cells they make, not for what they compare.
        std::vector<std::string> BareLines(const std::string& text, bool converter = false)
        {
            std::vector<std::string> found;
            std::istringstream lines(text);
            std::string line;
            int depth = 0;
            int switchDepth = -1;
            int tableLine = 0;
            std::string table;
            for (int number = 1; std::getline(lines, line); ++number)
            {
                const std::string code = line.substr(0, line.find("//"));
                auto has = [&](const char* part) { return code.find(part) != std::string::npos; };
                // Only a line that names one of the forms can match; the rest skip the slower searches.
                bool bare = ((has("constexpr") && (has("Index") || has("Content") || has("Fluid"))) || has("Make(") ||
                             has("V(") || has("Block<")) &&
                            std::regex_search(code, BareContentNumber());
                if (!converter)
                {
                    if (has("switch") && std::regex_search(code, ContentSwitch()))
                        switchDepth = depth;
                    // A content expression holds one of these three.
                    const bool content = has("ontent") || has("BlockIndex") || has("0x3");
                    bare = bare ||
                           ((has("==") || has("!=")) && content && std::regex_search(code, BareContentComparison())) ||
                           (switchDepth >= 0 && has("case") && std::regex_search(code, NumberCase()));
                    // A table is read from its opening brace to its closing one, over lines.
                    std::smatch start;
                    if (table.empty() && has("{") && (has("handled") || has("ontents")) &&
                        std::regex_search(code, start, ContentTable()))
                    {
                        tableLine = number;
                        table = " " + start.suffix().str();
                    }
                    else if (!table.empty())
                        table += " " + code;
                    if (!table.empty() && table.find('}') != std::string::npos)
                    {
                        if (std::regex_search(table.substr(0, table.find('}')), Number()))
                            found.push_back(std::to_string(tableLine) + ": " + table);
                        table.clear();
                    }
                }
                for (char c : code)
                    depth += c == '{' ? 1 : c == '}' ? -1 : 0;
                if (switchDepth >= 0 && depth <= switchDepth && code.find('}') != std::string::npos)
                    switchDepth = -1;
                if (bare)
                    found.push_back(std::to_string(number) + ": " + line);
            }
            return found;
        }
    } // namespace

    TEST(ContentNumbersInSourceTest, TheCheckFindsABareNumberAndPassesANamedOne)
    {
        struct Case
        {
            const char* Text;
            bool Bare;
        } cases[] = {
            {"        static constexpr int Index = 208;", true},
            {"        static constexpr int WaterContent = 18;", true},
            {"        constexpr int PinkSmokeContent=228;", true},
            {"        static constexpr int MagmaFluid = 92;", true},
            {"    int value = CellValue::Make(45, 0, 0);", true},
            {"    using FlintBlock = SpriteMemberBlock<79, FlatItemBlock>;", true},
            {"    Content<CubeContentBlock<87>, CubeBlock>(\"Game::PitCoverBlock\"),", true},
            {"        {V(79), 4, 4},     {V(111), 1, 1},", true},
            // Comparisons with a content, either way round, and the empty cell's 0 with them.
            {"                if (content == 15 || content == 60)", true},
            {"        if (chunk.ReadCellContentLocal(x, y, z) != 18)", true},
            {"    while (y >= 0 && CellValue::Content(column[y]) == 0)", true},
            {"        return immersionFluidBlock->BlockIndex == 92 && depth > 0.0f;", true},
            {"        if ((value & 0x3FF) != 0)", true},
            {"        if (208 == belowContent)", true},
            // Case labels of a switch on a content, and the contents a handler serves.
            {"        switch (CellValue::Content(value))\n        {\n        case 21: case 3:\n            return "
             "true;\n  "
             "      }",
             true},
            {"        static constexpr std::array<int, 2> handled{ThermometerContent, 121};", true},
            {"        static constexpr std::array<int, 3> handled{Empty,\n                                             "
             "    "
             "   245, Paint};",
             true},
            {"        static constexpr int Index = Contents::Carpet;", false},
            {"        static constexpr int WaterContent = Contents::Water;", false},
            {"        static constexpr int WaterFluid = Contents::Water;", false},
            {"    int value = CellValue::Make(Contents::Chest, 0, 0);", false},
            {"    using FlintBlock = SpriteMemberBlock<Contents::Flint, FlatItemBlock>;", false},
            {"        {V(Contents::Seeds, 6), 2, 8},", false},
            {"                if (content == Contents::Glass || content != Contents::Air)", false},
            {"        switch (CellValue::Content(value))\n        {\n        case Contents::Bricks:\n            "
             "return "
             "true;\n        }",
             false},
            {"        static constexpr std::array<int, 2> handled{ThermometerContent, Contents::HumidityGauge};",
             false},
            // Other numbers that only look alike: a slot, a mask, a limit, a count, a setting, a case of
            // another switch, the size of a table.
            {"        int SlotIndex = 0;", false},
            {"        static constexpr int ContentMask = 0x3FF;", false},
            {"        constexpr int HighestIndex = 0xFFF;", false},
            {"        static constexpr int MaxIndexedVertices = 65536;", false},
            {"        if (contents.size() == 0 || ContentMode() != 2)", false},
            {"        if (contentScale == 1.5f)", false},
            {"        switch (face)\n        {\n        case 4:\n            break;\n        }", false},
            {"        switch (content)\n        {\n        default:\n            break;\n        }\n        switch "
             "(face)\n        {\n        case 4:\n            break;\n        }",
             false},
        };
        for (const Case& c : cases)
            EXPECT_EQ(!BareLines(c.Text).empty(), c.Bare) << c.Text;
        EXPECT_EQ(BareLines("a\nb\n    static constexpr int Index = 7;\n"),
                  std::vector<std::string>{"3:     static constexpr int Index = 7;"});
        // A converter compares the numbers of older formats, but makes no cell or constant of a number.
        EXPECT_TRUE(BareLines("        if (content == 170)", true).empty());
        EXPECT_FALSE(BareLines("        int v = CellValue::Make(29, 0, 0);", true).empty());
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
            const bool converter =
                path.parent_path().filename() == "worlds" && path.filename().string().ends_with("Converter.cpp");
            for (const std::string& line : BareLines(text.str(), converter))
                report += fs::relative(path, Tests::SourceDir()).string() + ":" + line + "\n";
        }
        // The walk read the game's sources, not an empty or wrong folder.
        EXPECT_GT(files, 500);
        EXPECT_TRUE(report.empty()) << "content numbers written as digits outside " << header.filename() << ":\n"
                                    << report;
    }
} // namespace ContentNumbersInSourceTests
