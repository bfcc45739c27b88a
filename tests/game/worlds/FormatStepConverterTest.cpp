// The single format steps on small hand-made inputs: their worked values, the chunks file that the
// first step builds, and the rewrites of the world file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "entity/XmlHelpers.h"
#include "game/worlds/CellValueWideningConverter.h"
#include "game/worlds/ChunkFolderConverter.h"
#include "game/worlds/GameInfoDefaultsConverter.h"
#include "game/worlds/PlayerRegistryConverter.h"
#include "game/worlds/TallChunkConverter.h"
#include "game/worlds/TransformSplitConverter.h"
#include "game/worlds/TreeRenameConverter.h"
#include "game/worlds/TypeNameRenameConverter.h"
#include "game/worlds/ValueTextReplaceConverter.h"
#include "game/worlds/WorldFormatNames.h"
#include "tests/game/support/WorldTestSupport.h"
#include "tests/game/worlds/OldWorldBuilder.h"

namespace FormatStepConverterTests
{
    using Engine::FileStorage;
    namespace fs = std::filesystem;

    namespace
    {
        // Converts the world file text in memory and answers it as compact XML.
        std::string Convert(Game::WorldFormatConverter& step, const std::string& xml)
        {
            // Parsing and saving give one normal form, so expected text that goes through Compact
            // can be compared as a plain string, whatever layout it was typed in.
            auto document = Entities::XmlHelpers::LoadXmlFromString(xml, false);
            // The step edits the tree in place and hands nothing back, so the same root is saved
            // afterwards.
            step.ConvertWorldXml(document.Root());
            return Entities::XmlHelpers::SaveXmlToString(document.Root(), true);
        }

        // Does the same load and save as Convert but without a step. Expected XML has to pass
        // through here, or differences in formatting alone would fail a comparison.
        std::string Compact(const std::string& xml)
        {
            auto document = Entities::XmlHelpers::LoadXmlFromString(xml, false);
            return Entities::XmlHelpers::SaveXmlToString(document.Root(), true);
        }

        // Reads four bytes, lowest first, as a signed number: FF FF FF FF gives -1. There is no
        // bounds check, so at + 3 must lie inside the vector.
        std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t at)
        {
            // The top byte is made unsigned before the shift, because a byte of 0x80 or more moved
            // up by 24 does not fit a signed int. That makes the whole expression unsigned, hence
            // the outer cast.
            return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                             static_cast<std::uint32_t>(bytes[at + 3]) << 24);
        }
    } // namespace

    // Widening moves light from bit 8 to bit 10 and data from bit 12 to bit 14, and re-encodes
    // some contents on the way. For 0x1234 that is 52 | 2 << 10 | 1 << 14 = 18484, or 0x4834.
    TEST(FormatStepConverterTest, CellWidening)
    {
        struct Case
        {
            // Packed in 16 bits: content in bits 0 to 7, light in 8 to 11, data in 12 to 15.
            int Old;
            // Content in bits 0 to 9, light in 10 to 13, data from 14 up. The data can now exceed
            // 15, which results such as 16, 51 and 120 need.
            int New;
        };
        // In the merge into 133 the old content survives above the four old data bits: 134 gives 1
        // << 4 = 16, and 136 with data 3 gives 3 << 4 | 3 = 51. The rows for 128, 163, 164 and 165
        // turn data d into 2d + 1, so 3 becomes 7 and 0 becomes 1. The last row has no special
        // content, so its fields only change position.
        const Case cases[] = {
            {0x1234, 0x4834},                      // content 52, light 2, data 1
            {134, 133 | 16 << 14},                 // content 134 data 0 -> 133 data 16
            {136 | 3 << 12, 133 | (3 | 48) << 14}, // the last of the four merged contents
            {185 | 6 << 12, 185 | 25 << 14},       // d = 2, upper part 1 -> 1 | 3 << 3
            {152 | 1 << 12, 152 | 40 << 14},       // bit 0 set: h = 5
            {152 | 6 << 12, 152 | 19 << 14},       // bit 0 clear: h = 2, low part 3
            {182 | 1 << 12, 182 | 0 << 14},
            {182 | 2 << 12, 182 | 25 << 14},
            {139 | 1 << 12, 139 | 120 << 14},
            {128 | 4 << 8 | 3 << 12, 21 | 4 << 10 | 7 << 14},
            {163, 3 | 1 << 14},
            {164 | 2 << 12, 73 | 5 << 14},
            {165, 67 | 1 << 14},
            {7 | 9 << 8 | 15 << 12, 7 | 9 << 10 | 15 << 14},
        };
        // The old value is streamed in decimal so that a failure tells which row broke.
        for (const Case& c : cases)
            EXPECT_EQ(Game::CellValueWideningConverter::UpgradeCellValue(c.Old), c.New) << c.Old;
    }

    // This step replaces the content number alone. Contents 30 and 32 to 35 become 29 and 170
    // becomes 169, while 31, 122 and 123 sit near remapped numbers or stand for themselves and
    // must come through unchanged.
    TEST(FormatStepConverterTest, TallChunkContentMerges)
    {
        struct Case
        {
            // Both columns use the wide layout, since this step runs on cells that are already
            // widened: light starts at bit 10 and data at bit 14.
            int Old;
            int New;
        };
        // The row with -1 has every bit set, so its content field is 1023. It has no replacement,
        // and the upper bits must not be lost either.
        const Case cases[] = {
            {34 | 7 << 10 | 5 << 14, 29 | 7 << 10 | 5 << 14}, // light and data kept
            {30, 29},
            {32, 29},
            {33, 29},
            {35 | 1 << 14, 29 | 1 << 14},
            {170 | 2 << 14, 169 | 2 << 14},
            {31, 31},
            {122, 122},
            {123, 123},
            {29, 29},
            {-1, -1},
        };
        for (const Case& c : cases)
            EXPECT_EQ(Game::TallChunkConverter::RemapCellContent(c.Old), c.New) << c.Old;
    }

    TEST(FormatStepConverterTest, ChunkFolderIsGatheredIntoOneFile)
    {
        GameTests::UserDataFolder userData;
        const std::string directory = "data:Worlds/Old";
        fs::path folder = FileStorage::MapPath(directory, false);
        fs::create_directories(folder / "Chunks");
        // There is no Version attribute, which is how a world of format 0 looks. The step has to
        // add the attribute, not just change it.
        const std::string worldXml = R"(<World Name="GameProject"><Subsystems/></World>)";
        OldWorlds::WriteBytes(folder / "World.xml", std::vector<std::uint8_t>(worldXml.begin(), worldXml.end()));

        // Empty folder: a zeroed directory, the folder removed, the world at format 1.
        Game::ChunkFolderConverter step;
        step.ConvertWorld(directory);
        auto bytes = FileStorage::ReadAllBytes(directory + "/Chunks16.dat");
        // 786444 is 65537 directory entries of 12 bytes, each holding x, z and the file offset of
        // the chunk. Comparing whole vectors checks the length and the zeros together.
        EXPECT_EQ(bytes, std::vector<std::uint8_t>(786444, 0));
        EXPECT_FALSE(fs::exists(folder / "Chunks"));
        EXPECT_EQ(FileStorage::ReadAllText(directory + "/World.xml").find("Version=\"1.01\"") != std::string::npos,
                  true);

        // Two chunks with a badly named file between them (the listing order is the file system's, so
        // the check goes by the directory's entries).
        fs::create_directories(folder / "Chunks");
        // The bodies are far shorter than a real chunk and differ in length and fill byte.
        // Gathering therefore has to copy them as they are, and the checks below can tell which
        // body landed where.
        OldWorlds::WriteBytes(folder / "Chunks" / "Chunk_0_0.dat", std::vector<std::uint8_t>(100, 7));
        OldWorlds::WriteBytes(folder / "Chunks" / "Chunk_-1_3.dat", std::vector<std::uint8_t>(60, 9));
        OldWorlds::WriteBytes(folder / "Chunks" / "Nameless.dat", std::vector<std::uint8_t>(10, 1));
        GameTests::LogCapture log;
        // The file whose name gives no coordinates is left out of the count and reported once in
        // the log. The target already exists from the empty run above, so this call also has to
        // replace it.
        EXPECT_EQ(Game::ChunkFolderConverter::GatherChunkFiles(directory, directory + "/Chunks16.dat"), 2);
        EXPECT_EQ(log.Count("Nameless.dat"), 1);
        bytes = FileStorage::ReadAllBytes(directory + "/Chunks16.dat");
        // Each chunk adds a 16-byte header and its body: 786444 + 32 + 160 = 786636. This is an
        // ASSERT because the reads below index the vector unchecked.
        ASSERT_EQ(bytes.size(), 786444u + 2 * 16 + 100 + 60);
        // The first chunk starts right behind the directory. The loop advances this by header and
        // body, so it also proves that the chunks are packed without gaps and in the order of
        // their entries.
        std::size_t offset = 786444;
        for (int i = 0; i < 2; ++i)
        {
            int x = Int32At(bytes, 12 * i);
            int z = Int32At(bytes, 12 * i + 4);
            ASSERT_EQ(Int32At(bytes, 12 * i + 8), static_cast<std::int32_t>(offset));
            // Compared as unsigned, because the magic number has its top bit set and would read as
            // a negative int.
            EXPECT_EQ(static_cast<std::uint32_t>(Int32At(bytes, offset)), 0xDEADBEEFu);
            EXPECT_EQ(Int32At(bytes, offset + 4), -1);
            // The header repeats the coordinates of the directory entry, so the two must agree.
            EXPECT_EQ(Int32At(bytes, offset + 8), x);
            EXPECT_EQ(Int32At(bytes, offset + 12), z);
            // The length is picked by x alone, which works because the two chunks have different
            // x. The next check confirms the full pair.
            std::size_t length = x == 0 ? 100 : 60;
            EXPECT_TRUE((x == 0 && z == 0) || (x == -1 && z == 3));
            EXPECT_EQ(bytes[offset + 16], x == 0 ? 7 : 9);
            offset += 16 + length;
        }
        // Two entries take up 24 bytes, so the rest of the directory must still be zero. ASSERT
        // stops at the first bad byte instead of reporting thousands.
        for (std::size_t at = 24; at < 786444; ++at)
            ASSERT_EQ(bytes[at], 0) << at;
    }

    // The template argument is the format the step starts from: 9 leads from 1.09 to 1.10, and 10
    // to 1.11. Only a Value attribute that matches exactly is replaced, at any depth; the same
    // word in Name or Type stays, and so does the lower-case spelling.
    TEST(FormatStepConverterTest, ValueTextReplacement)
    {
        Game::ValueTextReplaceStep<9> first;
        Game::ValueTextReplaceStep<10> second;
        const std::string xml =
            R"(<World Version="1.09"><Subsystems><Values Name="Unlimited"><Value Name="A" Type="Unlimited" Value="Unlimited"/><Values Name="B"><Value Name="C" Type="x" Value="Unlimited"/><Value Name="D" Type="x" Value="unlimited"/></Values></Values></Subsystems></World>)";
        const std::string once = Convert(first, xml);
        EXPECT_EQ(
            once,
            Compact(
                R"(<World Version="1.10"><Subsystems><Values Name="Unlimited"><Value Name="A" Type="Unlimited" Value="Creative"/><Values Name="B"><Value Name="C" Type="x" Value="Creative"/><Value Name="D" Type="x" Value="unlimited"/></Values></Values></Subsystems></World>)"));
        // The text was already replaced, so the second step may change the version only. Putting
        // 1.10 back must give its input again; if 1.11 were missing, replace would throw and fail
        // the test.
        std::string twice = Convert(second, once);
        EXPECT_EQ(twice.replace(twice.find("1.11"), 4, "1.10"), once);
    }

    // The matrix gives way to Position and Rotation, added after the values that remain. A pure
    // translation by (1, 2, 3) yields that position and the identity rotation 0,0,0,1. The types
    // are still Vec3 and Quat, because their renaming belongs to a later step.
    TEST(FormatStepConverterTest, TransformSplit)
    {
        Game::TransformSplitConverter step;
        // The text comes from the converter itself, so the test does not depend on how a matrix is
        // written out.
        const std::string matrix =
            Engine::ValueTextConverter::ToText(Engine::Matrix::CreateTranslation(1.0f, 2.0f, 3.0f));
        const std::string xml =
            R"(<World><Subsystems/><Entities><Entity><Values Name="Frame"><Value Name="Transform" Type="Matrix" Value=")" +
            matrix +
            R"("/><Value Name="Other" Type="int" Value="1"/></Values><Values Name="Creature"><Value Name="Transform" Type="Matrix" Value="x"/></Values></Entity><Entity><Values Name="Body"/></Entity></Entities></World>)";
        // The Transform under Creature holds text that is no matrix and is still expected back
        // untouched, so the step must not parse it. A Body without a Transform gains no values.
        EXPECT_EQ(
            Convert(step, xml),
            Compact(
                R"(<World Version="1.18"><Subsystems/><Entities><Entity><Values Name="Frame"><Value Name="Other" Type="int" Value="1"/><Value Name="Position" Type="Vec3" Value=")" +
                Engine::ValueTextConverter::ToText(Engine::Vector3(1.0f, 2.0f, 3.0f)) +
                R"("/><Value Name="Rotation" Type="Quat" Value="0,0,0,1"/></Values><Values Name="Creature"><Value Name="Transform" Type="Matrix" Value="x"/></Values></Entity><Entity><Values Name="Body"/></Entity></Entities></World>)"));
        // No entities section; a transform that is no matrix.
        EXPECT_THROW(Convert(step, "<World><Subsystems/></World>"), Engine::InvalidOperationException);
        // Two numbers cannot fill a matrix. The input sits under Body, which shows that this tree
        // is split as well as Frame. Any exception type will do here.
        EXPECT_ANY_THROW(Convert(
            step,
            R"(<World><Entities><Entity><Values Name="Body"><Value Name="Transform" Type="Matrix" Value="1,2"/></Values></Entity></Entities></World>)"));
    }

    // Repeated Point values are all renamed, and an empty VisitedChunks tree is renamed too. The
    // Point under Other stays, because the value names change only inside the renamed tree.
    TEST(FormatStepConverterTest, TreeRenameInEverySubsystem)
    {
        Game::TreeRenameConverter step;
        EXPECT_EQ(
            Convert(
                step,
                R"(<World Version="1.18"><Subsystems><Values Name="A"><Values Name="VisitedChunks"><Value Name="Point" Value="1"/><Value Name="Time" Value="2"/><Value Name="Point" Value="3"/></Values></Values><Values Name="B"><Values Name="VisitedChunks"/><Values Name="Other"><Value Name="Point"/></Values></Values></Subsystems></World>)"),
            Compact(
                R"(<World Version="1.19"><Subsystems><Values Name="A"><Values Name="Chunks"><Value Name="Coords" Value="1"/><Value Name="LastVisitedTime" Value="2"/><Value Name="Coords" Value="3"/></Values></Values><Values Name="B"><Values Name="Chunks"/><Values Name="Other"><Value Name="Point"/></Values></Values></Subsystems></World>)"));
    }

    // Only the Type of a Value element is looked up, and by exact case: the Values tree keeps
    // Vec3, vec3 stays, the text Int32 in a Value attribute stays, and a missing Type is not
    // added.
    TEST(FormatStepConverterTest, TypeNamesAreRenamedExactly)
    {
        Game::TypeNameRenameConverter step;
        EXPECT_EQ(
            Convert(
                step,
                R"(<World><Subsystems><Values Name="A" Type="Vec3"><Value Name="a" Type="Vec3" Value="Int32"/><Value Name="b" Type="vec3"/><Value Name="c"/><Values Name="B"><Value Name="d" Type="Quat"/><Value Name="e" Type="Boolean"/><Value Name="f" Type="Pt3"/></Values></Values></Subsystems></World>)"),
            Compact(
                R"(<World Version="1.24"><Subsystems><Values Name="A" Type="Vec3"><Value Name="a" Type="Vector3" Value="Int32"/><Value Name="b" Type="vec3"/><Value Name="c"/><Values Name="B"><Value Name="d" Type="Quaternion"/><Value Name="e" Type="bool"/><Value Name="f" Type="Point3"/></Values></Values></Subsystems></World>)"));
    }

    // Each Player tree becomes its own Players tree with a single player "1" and a next index of
    // 2, even when it was empty. The player class is copied, so GameInfo keeps its value as well.
    TEST(FormatStepConverterTest, PlayerRegistryLayout)
    {
        Game::PlayerRegistryConverter step;
        // Two player trees, nested trees kept in order, the player class from the game information,
        // the statistics nested per player, player entities re-pointed, the retired value removed.
        EXPECT_EQ(
            Convert(
                step,
                R"(<World><Subsystems><Values Name="GameInfo"><Value Name="TerrainGenerationMode" Value="Flat"/><Value Name="PlayerClass" Value="1"/></Values><Values Name="Player"><Value Name="S" Value="1"/><Values Name="N"/><Value Name="T" Value="2"/></Values><Values Name="Player"/><Values Name="Statistics"><Values Name="Statistics"><Value Name="K" Value="3"/></Values></Values></Subsystems><Entities><Entity Name="PlayerFemale"><Values Name="Frame"><Value Name="LookOrder"/><Values Name="X"><Value Name="LookOrder"/></Values></Values></Entity><Entity Name="Wolf"/></Entities></World>)"),
            Compact(
                std::string(
                    R"(<World Version="1.29"><Subsystems><Values Name="GameInfo"><Value Name="TerrainGenerationMode" Value="FlatContinent"/><Value Name="PlayerClass" Value="1"/></Values><Values Name="Players"><Values Name="Players"><Values Name="1"><Value Name="S" Value="1"/><Values Name="N"/><Value Name="T" Value="2"/><Value Name="PlayerClass" Type="int" Value="1"/></Values></Values><Value Name="NextPlayerIndex" Type="int" Value="2"/></Values><Values Name="Players"><Values Name="Players"><Values Name="1"><Value Name="PlayerClass" Type="int" Value="1"/></Values></Values><Value Name="NextPlayerIndex" Type="int" Value="2"/></Values><Values Name="Statistics"><Values Name="PlayerStatistics"><Values Name="1"><Value Name="K" Value="3"/></Values></Values></Values></Subsystems><Entities><Entity Name="Player" Guid=")") +
                Game::WorldFormatNames::PlayerTemplateId +
                R"("><Values Name="Frame"><Values Name="X"/></Values></Entity><Entity Name="Wolf"/></Entities></World>)"));
        // No player class kept, or an empty one: the default; another terrain mode stays.
        for (const char* info :
             {R"(<Values Name="GameInfo"><Value Name="TerrainGenerationMode" Value="Island"/></Values>)",
              R"(<Values Name="GameInfo"><Value Name="PlayerClass" Value=""/></Values>)", ""})
        {
            // The empty info string builds a world without any GameInfo tree, which must lead to
            // the default class 0 and not to a failure.
            std::string out = Convert(step, std::string("<World><Subsystems>") + info +
                                                R"(<Values Name="Player"/></Subsystems><Entities/></World>)");
            EXPECT_NE(out.find(R"(<Value Name="PlayerClass" Type="int" Value="0"/>)"), std::string::npos) << out;
            EXPECT_EQ(out.find("FlatContinent"), std::string::npos);
        }
    }

    // The step appends its two values without looking for existing ones, so a flag that is already
    // there keeps its place and text, and the default follows it.
    TEST(FormatStepConverterTest, GameInfoDefaults)
    {
        Game::GameInfoDefaultsConverter step;
        EXPECT_EQ(
            Convert(
                step,
                R"(<World><Subsystems><Values Name="GameInfo"><Value Name="AdjustableFlag" Type="bool" Value="true"/></Values><Values Name="Other"/></Subsystems></World>)"),
            Compact(
                R"(<World Version="1.32"><Subsystems><Values Name="GameInfo"><Value Name="AdjustableFlag" Type="bool" Value="true"/><Value Name="AdjustableFlag" Type="bool" Value="false"/><Value Name="TimeOfDayOffset" Type="float" Value="0.125"/></Values><Values Name="Other"/></Subsystems></World>)"));
        // Without a GameInfo tree none is created; only the version moves on.
        EXPECT_EQ(Convert(step, R"(<World Version="1.31"><Subsystems/></World>)"),
                  Compact(R"(<World Version="1.32"><Subsystems/></World>)"));
    }

    TEST(FormatStepConverterTest, StoredCellValuesOfEveryList)
    {
        Game::CellValueWideningConverter step;
        // Dropped items, projectiles, the retired list, item lists and all six inventories; a slot
        // without a value stays; a value that is not a number fails.
        std::string xml = R"(<World><Subsystems>)";
        // 4660 is 0x1234, so the widened form is 18484. The Count beside it holds the same number
        // to show that values are picked by name and not by how they look.
        for (const char* list : {"DroppedItems", "Projectiles", "LooseItems"})
            xml +=
                std::string(R"(<Values Name=")") + list + R"("><Values Name=")" + list +
                R"("><Values Name="0"><Value Name="Value" Value="4660"/><Value Name="Count" Value="4660"/></Values></Values></Values>)";
        // An item list packs several cells into one text split by semicolons. Each part is
        // converted on its own and the separators stay; 0 remains 0.
        xml +=
            R"(</Subsystems><Entities><Entity><Values Name="ItemLists"><Values Name="Lists"><Value Name="A" Value="134;4660;0"/></Values></Values>)";
        for (const char* inventory : Game::WorldFormatNames::InventoryComponentNames)
            xml +=
                std::string(R"(<Values Name=")") + inventory +
                R"("><Values Name="Slots"><Values Name="Slot0"><Value Name="Value" Value="134"/></Values><Values Name="Slot1"><Value Name="Count" Value="134"/></Values></Values></Values>)";
        xml += "</Entity></Entities></World>";
        pugi::xml_document out;
        ASSERT_TRUE(out.load_string(Convert(step, xml).c_str()));
        // The queries select attributes, so the text is read from the attribute of each result.
        // The size of the returned vector matters too, as it shows that no list was skipped.
        auto values = [&](const char* query)
        {
            std::vector<std::string> texts;
            for (pugi::xpath_node node : out.select_nodes(query))
                texts.push_back(node.attribute().value());
            return texts;
        };
        // 134 widens to 133 with data 16, which is 133 + 262144 = 262277.
        const std::string wide134 = std::to_string(133 | 16 << 14);
        EXPECT_EQ(values("//Values[@Name='0']/Value[@Name='Value']/@Value"), std::vector<std::string>(3, "18484"));
        EXPECT_EQ(values("//Values[@Name='0']/Value[@Name='Count']/@Value"), std::vector<std::string>(3, "4660"));
        EXPECT_EQ(values("//Values[@Name='Lists']/Value/@Value"), std::vector<std::string>{wide134 + ";18484;0"});
        EXPECT_EQ(values("//Values[@Name='Slot0']/Value/@Value"), std::vector<std::string>(6, wide134));
        EXPECT_EQ(values("//Values[@Name='Slot1']/Value/@Value"), std::vector<std::string>(6, "134"));
        // A number followed by other text must be refused as a whole and not read as 12.
        EXPECT_THROW(
            Convert(
                step,
                R"(<World><Subsystems><Values Name="DroppedItems"><Values Name="DroppedItems"><Values><Value Name="Value" Value="12x"/></Values></Values></Values></Subsystems><Entities/></World>)"),
            Engine::FormatException);
    }

    // The result counts files, not folders: three files at three depths give 3, although the empty
    // folder is moved as well. The source must be gone afterwards.
    TEST(FormatStepConverterTest, OldDataFolderMove)
    {
        GameTests::UserDataFolder userData;
        fs::path root = FileStorage::MapPath("data:", true);
        fs::create_directories(root / "Old" / "A" / "B");
        fs::create_directories(root / "Old" / "Empty");
        OldWorlds::WriteBytes(root / "Old" / "one.txt", {1});
        OldWorlds::WriteBytes(root / "Old" / "A" / "two.txt", {2});
        OldWorlds::WriteBytes(root / "Old" / "A" / "B" / "three.txt", {3});
        EXPECT_EQ(Game::TypeNameRenameConverter::MoveFolder("data:Old", "data:New"), 3);
        EXPECT_FALSE(fs::exists(root / "Old"));
        EXPECT_TRUE(fs::exists(root / "New" / "one.txt"));
        EXPECT_TRUE(fs::exists(root / "New" / "A" / "two.txt"));
        EXPECT_TRUE(fs::exists(root / "New" / "A" / "B" / "three.txt"));
        EXPECT_TRUE(fs::is_directory(root / "New" / "Empty"));

        // An empty source moved onto a target that already exists counts 0 files, yet it is still
        // removed.
        fs::create_directories(root / "Old");
        EXPECT_EQ(Game::TypeNameRenameConverter::MoveFolder("data:Old", "data:New"), 0);
        EXPECT_FALSE(fs::exists(root / "Old"));
    }
} // namespace FormatStepConverterTests
