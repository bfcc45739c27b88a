// A world saved before the block table moved the chest, the furnaces, the switch and button, the
// memory bank and truth table and the shade placeholder onto the indices the rules bind them to is
// renumbered once as it opens: its cells, the items of every slot, the dropped items, and the ground
// of a flat world. The fixture (tests/game/worlds/fixtures/OldNumbering) was saved by the game built
// from the last commit before the change (a9678224): a flat creative world with, at y 65 and z 4 from
// x 2 on, a chest (items of the moved contents in its slots), a furnace, a lit furnace, a switch, a
// button, a memory bank (its data kept by the memory bank handler), a truth table, an acacia trunk,
// the three slabs, brick stairs, a cabinet and dirt; and two dropped items (a furnace, a truth table).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "engine/platform/FileStorage.h"
#include "entity/XmlHelpers.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/CompressedChunkStore.h"
#include "game/terrain/TerrainChunk.h"
#include "game/worlds/ContentNumbering.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/game/support/WorldTestSupport.h"
#include "tests/support/BuildPaths.h"

namespace ContentNumberingTests
{
    using namespace Game;

    namespace
    {
        namespace fs = std::filesystem;
        const std::string Directory = "data:Worlds/Old";

        class ContentNumberingTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                fs::path world = fs::path(userData.Root()) / "Worlds" / "Old";
                fs::create_directories(world.parent_path());
                fs::copy(fs::path(Tests::SourceDir()) / "tests/game/worlds/fixtures/OldNumbering", world,
                         fs::copy_options::recursive);
            }

            // The contents of the cells at y 65, z 4, x 2 .. 15, as the world's store reads them.
            std::vector<int> Row()
            {
                CompressedChunkStore store(Directory, "");
                TerrainChunk chunk(nullptr, 0, 0);
                EXPECT_TRUE(store.LoadChunkData(chunk));
                store.Dispose();
                std::vector<int> row;
                for (int x = 2; x < 16; ++x)
                    row.push_back(CellValue::Content(chunk.ReadCellLocal(x, 65, 4)));
                return row;
            }

            std::string WorldText()
            {
                std::ifstream in(Engine::FileStorage::MapPath(Directory + "/" + WorldFile::FileName, false));
                return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }

            // The values of the named value elements of the world file, in document order, below
            // the element of the path of names (Values or Entity elements named so).
            std::vector<int> ValuesBelow(const std::vector<std::string>& path, const char* name)
            {
                auto document = Entities::XmlHelpers::LoadXmlFromString(WorldText(), false);
                std::vector<pugi::xml_node> nodes{document.Root()};
                for (const std::string& step : path)
                {
                    std::vector<pugi::xml_node> next;
                    for (pugi::xml_node node : nodes)
                        for (pugi::xml_node child : node.children())
                            if (std::string(child.name()) == step || child.attribute("Name").as_string() == step)
                                next.push_back(child);
                    nodes = next;
                }
                std::vector<int> values;
                std::function<void(pugi::xml_node)> visit = [&](pugi::xml_node node)
                {
                    for (pugi::xml_node child : node.children())
                    {
                        if (std::string(child.name()) == "Value" &&
                            child.attribute("Name").as_string() == std::string(name))
                            values.push_back(child.attribute("Value").as_int());
                        visit(child);
                    }
                };
                for (pugi::xml_node node : nodes)
                    visit(node);
                return values;
            }

            GameTests::UserDataFolder userData;
        };

        // Chest, furnace, lit furnace, switch, button, memory bank, truth table, acacia trunk, stone brick
        // slab, basalt slab, brick slab, brick stairs, cabinet, dirt.
        const std::vector<int> OldRow = {504, 505, 506, 288, 289, 278, 279, 257, 43, 44, 45, 52, 64, 2};
        const std::vector<int> NewRow = {45, 64, 65, 141, 142, 186, 188, 534, 530, 531, 532, 533, 535, 2};
    } // namespace

    TEST_F(ContentNumberingTest, TheMovesAreOneMapAppliedAtOnce)
    {
        // Every source has exactly one target, no two sources share one, and a target that is also a
        // source (45, 64, 257) is renumbered by its own move only.
        std::map<int, int> seen;
        for (const auto& move : ContentNumbering::Moves)
        {
            EXPECT_TRUE(seen.emplace(move.From, move.To).second) << move.From;
            EXPECT_EQ(ContentNumbering::RenumberContent(move.From), move.To);
        }
        EXPECT_EQ(ContentNumbering::RenumberContent(504), 45);
        EXPECT_EQ(ContentNumbering::RenumberContent(45), 532);
        EXPECT_EQ(ContentNumbering::RenumberContent(257), 534);
        EXPECT_EQ(ContentNumbering::RenumberContent(511), 257);
        EXPECT_EQ(ContentNumbering::RenumberContent(2), 2);
        EXPECT_EQ(ContentNumbering::RenumberContent(530), 530);
        // Light and data stay.
        EXPECT_EQ(ContentNumbering::RenumberValue(CellValue::Make(288, 7, 1234)), CellValue::Make(141, 7, 1234));
    }

    TEST_F(ContentNumberingTest, EveryContentIsRenumberedAndTalliedAsTheMovesSay)
    {
        // Each content against a reading of the moves themselves, and values past the content bits,
        // which no move names.
        std::vector<int> contents;
        for (int content = 0; content < 1024; ++content)
            contents.push_back(content);
        for (int content : {-1, 1024, 1024 + 504, 5000})
            contents.push_back(content);
        for (int content : contents)
        {
            int to = content;
            bool isSource = false, isTarget = false;
            for (const auto& move : ContentNumbering::Moves)
            {
                if (move.From == content)
                {
                    to = move.To;
                    isSource = true;
                }
                isTarget |= move.To == content;
            }
            EXPECT_EQ(ContentNumbering::RenumberContent(content), to) << content;
            EXPECT_EQ(ContentNumbering::Evidence(content), isTarget == isSource ? 0 : (isTarget ? 1 : -1)) << content;
        }
        EXPECT_EQ(ContentNumbering::Evidence(530), 1);
        EXPECT_EQ(ContentNumbering::Evidence(504), -1);
        EXPECT_EQ(ContentNumbering::Evidence(45), 0);
        EXPECT_EQ(ContentNumbering::Evidence(2), 0);
    }

    TEST_F(ContentNumberingTest, AWorldOfTheFirstNumberingIsRenumberedOnceAsItOpens)
    {
        ASSERT_EQ(Row(), OldRow);
        ASSERT_EQ(WorldText().find(ContentNumbering::Key), std::string::npos);
        GameTests::LogCapture log;

        WorldVersionManager::UpgradeWorld(Directory);
        EXPECT_EQ(Row(), NewRow);
        EXPECT_EQ(log.Count("Renumbering the contents"), 1);
        // The chest's slots and the furnace's, and the dropped items.
        EXPECT_EQ(ValuesBelow({"Entities", "Chest", "Chest", "Slots"}, "Value"),
                  (std::vector<int>{45, 532, 534, 142, 535, 2}));
        EXPECT_EQ(ValuesBelow({"Entities", "Furnace", "Furnace", "Slots"}, "Value"), (std::vector<int>{534, 530}));
        EXPECT_EQ(ValuesBelow({"Subsystems", "DroppedItems"}, "Value"), (std::vector<int>{64, 188}));
        // The memory bank's data stays at its cell, which holds a memory bank again.
        EXPECT_NE(WorldText().find(R"(Name="7,65,4" Type="string" Value="0123456789ABCDEF;0")"), std::string::npos);
        // The numbering is named, the flat ground is the grass it was, and the backup is the renumbered file.
        EXPECT_EQ(ValuesBelow({"Subsystems", "GameInfo"}, ContentNumbering::Key), (std::vector<int>{1}));
        EXPECT_EQ(ValuesBelow({"Subsystems", "GameInfo"}, WorldSettings::Keys::TerrainBlockIndex),
                  (std::vector<int>{8}));
        std::ifstream backup(Engine::FileStorage::MapPath(Directory + "/" + WorldFile::BackupFileName, false));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(backup), std::istreambuf_iterator<char>()), WorldText());

        // Opened again, nothing moves a second time: the chest at 45 is not taken for a brick slab.
        std::string text = WorldText();
        WorldVersionManager::UpgradeWorld(Directory);
        EXPECT_EQ(Row(), NewRow);
        EXPECT_EQ(WorldText(), text);
        EXPECT_EQ(log.Count("Renumbering the contents"), 1);
    }

    TEST_F(ContentNumberingTest, AWorldWithoutTheKeyWhoseContentsAreOfTheCurrentNumberingIsNotRenumbered)
    {
        WorldVersionManager::UpgradeWorld(Directory);
        ASSERT_EQ(Row(), NewRow);
        // A world saved between the change and the key: the current numbering, no key.
        std::string text = WorldText();
        std::string key = std::string(R"(<Value Name=")") + ContentNumbering::Key + R"(" Type="int" Value="1" />)";
        std::size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << text;
        text.erase(at, key.size());
        {
            std::ofstream out(Engine::FileStorage::MapPath(Directory + "/" + WorldFile::FileName, false),
                              std::ios::trunc);
            out << text;
        }
        WorldVersionManager::UpgradeWorld(Directory);
        EXPECT_EQ(Row(), NewRow);
        EXPECT_EQ(ValuesBelow({"Entities", "Chest", "Chest", "Slots"}, "Value"),
                  (std::vector<int>{45, 532, 534, 142, 535, 2}));
        EXPECT_EQ(ValuesBelow({"Subsystems", "GameInfo"}, ContentNumbering::Key), (std::vector<int>{1}));
    }

    TEST_F(ContentNumberingTest, ANewWorldNamesTheCurrentNumbering)
    {
        GameTests::LightTemplates templates;
        WorldSettings settings;
        settings.Name = "New";
        std::string directory = WorldStore::CreateWorld(settings)->DirectoryName;
        std::ifstream in(Engine::FileStorage::MapPath(directory + "/" + WorldFile::FileName, false));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(std::string(R"(<Value Name=")") + ContentNumbering::Key + R"(" Type="int" Value="1" />)"),
                  std::string::npos)
            << text;
    }
} // namespace ContentNumberingTests
