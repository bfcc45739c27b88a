/*
 * Checks how the version manager orders versions, finds a path of conversion steps and runs that
 * path on a world in memory or on disk. Most tests hand it a made-up list of steps that change
 * just the version, so the search and the sequencing are tested apart from real format
 * conversions. A step can count the folders it converted, which lets the disk test prove which
 * steps ran. The remaining tests cover the recorded program version, kept in a global setting that
 * has to be put back, and the removal of temporary files left by a stopped save.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "entity/XmlHelpers.h"
#include "game/shell/AtomicFile.h"
#include "game/shell/SettingsManager.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldFormatConverter.h"
#include "game/worlds/WorldFormatVersions.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/game/support/WorldTestSupport.h"

namespace WorldVersionManagerTests
{
    using Game::WorldFormatVersions;
    using Game::WorldVersionManager;
    using List = WorldVersionManager::ConverterList;

    namespace
    {
        // A step that changes nothing but the version, in memory and in the world file on disk; it
        // counts the folders it converted.
        class VersionStep : public Game::WorldFormatConverter
        {
        public:
            // The parameters share their names with the members: inside the parentheses the name
            // means the parameter, outside it the member.
            VersionStep(std::string from, std::string to) : from(std::move(from)), to(std::move(to)) {}

            // Loads the world file, lets ConvertWorldXml change the document and writes it back,
            // so the disk and memory paths share one conversion. Because that call is virtual, a
            // derived step that overrides it changes both paths.
            void ConvertWorld(const std::string& directory) override
            {
                std::string path = Engine::FileStorage::CombinePaths(directory, Game::WorldFile::FileName);
                Entities::XmlDocument document;
                {
                    // The inner block ends the stream's life before the same path is written again
                    // further down.
                    auto stream = Engine::FileStorage::OpenFile(path, 0);
                    document = Entities::XmlHelpers::LoadXml(*stream);
                }
                ConvertWorldXml(document.Root());
                Game::AtomicFile::WriteXml(path, document.Root());
                // Counted after the write, so a step that throws on the way is not counted as
                // converted.
                ++Converted;
            }
            void ConvertWorldXml(pugi::xml_node root) override
            {
                Entities::XmlHelpers::SetAttributeText(root, Game::WorldFile::VersionAttribute, to);
            }
            std::string TargetVersion() const override { return to; }
            std::string SourceVersion() const override { return from; }

            int Converted = 0;

        private:
            std::string from, to;
        };

        std::shared_ptr<VersionStep> Step(std::string from, std::string to)
        {
            return std::make_shared<VersionStep>(std::move(from), std::move(to));
        }

        // One step per format, 0 to 32.
        List WholeChain()
        {
            // Step k sits at index k and leads from format k to k + 1, the last one from 1.31 to
            // 1.32. UpgradeWorldOnDisk relies on index and source format being equal.
            List chain;
            for (int k = 0; k < WorldFormatVersions::Current; ++k)
                chain.push_back(
                    Step(std::string(WorldFormatVersions::Text(k)), std::string(WorldFormatVersions::Text(k + 1))));
            return chain;
        }

        // Renders a path as texts such as "a>b", so a failed comparison prints the steps instead
        // of pointers.
        std::vector<std::string> Path(const List& list)
        {
            std::vector<std::string> texts;
            for (const auto& step : list)
                texts.push_back(step->SourceVersion() + ">" + step->TargetVersion());
            return texts;
        }
    } // namespace

    TEST(WorldVersionManagerTest, VersionTexts)
    {
        EXPECT_EQ(WorldVersionManager::Version(), "1.32.0.0");
        EXPECT_EQ(WorldVersionManager::CurrentWorldFormatVersion(),
                  WorldFormatVersions::Text(WorldFormatVersions::Current));
    }

    TEST(WorldVersionManagerTest, CompareVersions)
    {
        struct Case
        {
            const char* a;
            const char* b;
            int sign;
        };
        // The table pins down the ordering: parts compare as numbers where both are numeric, so 10
        // is above 9 and "00" equals "0". When the shared parts are equal the longer version is
        // greater, so "1.2" is below "1.2.0". The last row holds the extremes of a 32-bit int,
        // whose difference does not fit into an int.
        const Case cases[] = {
            {"1.10", "1.9", 1},
            {"1.2", "1.2.0", -1},
            {"2", "2", 0},
            {"1.32.0.0", "1.32", 1},
            {"", "1.00", -1},
            {"1.00", "1.0", 0},
            {"1.a", "1.b", -1},
            {"1.x", "1.10", 1},
            {"1..2", "1..2", 0},
            {"-1", "0", -1},
            {"2147483647", "-2147483648", 1},
        };
        for (const Case& c : cases)
        {
            int r = WorldVersionManager::CompareVersions(c.a, c.b);
            // Reduces the result to -1, 0 or 1, because the size of the number is not part of the
            // contract.
            EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
            int back = WorldVersionManager::CompareVersions(c.b, c.a);
            // Swapping the arguments must flip the sign, so each row also tests the opposite
            // order, and equal versions must give 0 both ways.
            EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
        }
    }

    TEST(WorldVersionManagerTest, FindConverterPathTakesTheShortestAndThenTheFirst)
    {
        List steps{Step("a", "b"), Step("b", "c"), Step("c", "d"), Step("a", "c"), Step("b", "d"), Step("x", "y")};
        // From a to d there are two paths of two steps, a>b>d and a>c>d, besides the longer
        // a>b>c>d. The tie goes to the one whose first step stands earlier in the list.
        EXPECT_EQ(Path(*WorldVersionManager::FindConverterPath("a", "d", steps, 0)),
                  (std::vector<std::string>{"a>b", "b>d"}));
        // A version that is already the target gives an empty path, while an unreachable one gives
        // null. Callers must tell the two apart: nothing to do against cannot be done.
        EXPECT_TRUE(WorldVersionManager::FindConverterPath("d", "d", steps, 0)->empty());
        EXPECT_EQ(WorldVersionManager::FindConverterPath("d", "a", steps, 0), nullptr);
        EXPECT_EQ(WorldVersionManager::FindConverterPath("a", "y", steps, 0), nullptr);

        // Two steps out of one version: the one that gets there in fewer steps wins, wherever it stands.
        List longFirst{Step("a", "b"), Step("b", "c"), Step("c", "d"), Step("a", "e"), Step("e", "d")};
        // The three steps through b and c are listed first, yet the two steps through e win, so
        // length counts before list order.
        EXPECT_EQ(Path(*WorldVersionManager::FindConverterPath("a", "d", longFirst, 0)),
                  (std::vector<std::string>{"a>e", "e>d"}));

        // A cycle ends in the depth error rather than in "no path".
        List cycle{Step("a", "b"), Step("b", "a")};
        // Following a>b>a>b never reaches z, so a limit on the depth is what ends the search.
        EXPECT_THROW(WorldVersionManager::FindConverterPath("a", "z", cycle, 0), Engine::InvalidOperationException);
    }

    TEST(WorldVersionManagerTest, AFileWithoutVersionRunsEveryStepInMemory)
    {
        auto document = Entities::XmlHelpers::LoadXmlFromString("<World><Subsystems/></World>", false);
        List chain = WholeChain();
        // A missing Version attribute is read as 1.00, the oldest format, which is why the whole
        // chain runs on this document.
        EXPECT_EQ(WorldVersionManager::VersionOf(document.Root()), "1.00");
        GameTests::LogCapture log;
        WorldVersionManager::UpgradeWorldXml(document.Root(), chain);
        EXPECT_EQ(WorldVersionManager::VersionOf(document.Root()), "1.32");
        // One message is logged per step, so the count of 32 shows that none was skipped or
        // repeated.
        EXPECT_EQ(log.Count("Upgrading a world from format version"), 32);

        // A world newer than the program has no path; a step that stops short is caught.
        auto newer = Entities::XmlHelpers::LoadXmlFromString("<World Version=\"1.40\"/>", false);
        EXPECT_THROW(WorldVersionManager::UpgradeWorldXml(newer.Root(), chain), Engine::InvalidOperationException);
        // Promises to reach 1.32 but leaves the document at 1.31. The manager has to compare the
        // version in the document with the promised one instead of trusting the step.
        class ShortStep : public VersionStep
        {
        public:
            ShortStep() : VersionStep("1.31", "1.32") {}
            void ConvertWorldXml(pugi::xml_node root) override { root.attribute("Version").set_value("1.31"); }
        };
        auto stuck = Entities::XmlHelpers::LoadXmlFromString("<World Version=\"1.31\"/>", false);
        EXPECT_THROW(WorldVersionManager::UpgradeWorldXml(stuck.Root(), List{std::make_shared<ShortStep>()}),
                     Engine::InvalidOperationException);
        // The program's own chain has no steps yet: only current worlds are accepted.
        auto current = Entities::XmlHelpers::LoadXmlFromString("<World Version=\"1.32\"/>", false);
        WorldVersionManager::UpgradeWorldXml(current.Root());
    }

    TEST(WorldVersionManagerTest, UpgradeWorldOnDisk)
    {
        GameTests::UserDataFolder userData;
        std::string directory = "data:Worlds/Old";
        Engine::FileStorage::CreateDirectory("data:Worlds");
        Engine::FileStorage::CreateDirectory(directory);
        std::string path = directory + "/" + Game::WorldFile::FileName;
        Engine::FileStorage::WriteAllText(path, R"(<World Version="1.29"><Subsystems>
        <Values Name="GameInfo"><Value Name="Name" Type="string" Value="Old one"/></Values>
        <Values Name="Players"><Values Name="Players"/></Values></Subsystems></World>)");
        List chain = WholeChain();
        WorldVersionManager::UpgradeWorld(directory, chain);
        auto info = Game::WorldStore::GetWorldInfo(directory, chain);
        EXPECT_EQ(info->FormatVersion, "1.32");
        EXPECT_EQ(info->WorldSettings.Name, "Old one");
        // The world starts at 1.29, so steps 29, 30 and 31 run once and steps 0 to 28 not at all.
        // Describing the world in between must not convert the folder again, or a count would
        // exceed one.
        for (int k = 0; k < WorldFormatVersions::Current; ++k)
            EXPECT_EQ(static_cast<VersionStep&>(*chain[k]).Converted, k >= 29 ? 1 : 0) << k;

        // A world of the current format is never opened for writing.
        auto before = std::filesystem::last_write_time(userData.Root() + "/Worlds/Old/World.xml");
        // Moves the time stamp back an hour, so that a rewrite would show even if it happened
        // within the resolution of the file system's clock. The value is read back afterwards
        // because the file system may round it.
        std::filesystem::last_write_time(userData.Root() + "/Worlds/Old/World.xml", before - std::chrono::hours(1));
        before = std::filesystem::last_write_time(userData.Root() + "/Worlds/Old/World.xml");
        WorldVersionManager::UpgradeWorld(directory, chain);
        EXPECT_EQ(std::filesystem::last_write_time(userData.Root() + "/Worlds/Old/World.xml"), before);
        for (const auto& step : chain)
            EXPECT_LE(static_cast<VersionStep&>(*step).Converted, 1);

        // A newer world fails before anything is written; no folder at all fails too.
        Engine::FileStorage::WriteAllText(path, R"(<World Version="1.50"><Subsystems/></World>)");
        EXPECT_THROW(WorldVersionManager::UpgradeWorld(directory, chain), Engine::InvalidOperationException);
        // The file must still say 1.50: a failed upgrade may not stamp a newer world with an older
        // version.
        EXPECT_EQ(WorldVersionManager::VersionOf(
                      Entities::XmlHelpers::LoadXmlFromString(Engine::FileStorage::ReadAllText(path), false).Root()),
                  "1.50");
        Engine::FileStorage::CreateDirectory("data:Worlds/Empty");
        // The folder exists but holds no world file, so the upgrade has nothing to read a version
        // from and must throw.
        EXPECT_THROW(WorldVersionManager::UpgradeWorld("data:Worlds/Empty", chain), Engine::InvalidOperationException);
    }

    TEST(WorldVersionManagerTest, RecordLaunchedVersion)
    {
        // The setting is shared by the whole process, so its value is kept here and restored at
        // the end. The checks in between do not stop the test, so a failed one still lets the
        // restore run.
        std::string saved = Game::SettingsManager::LastLaunchedVersion();
        Game::SettingsManager::LastLaunchedVersion("");
        WorldVersionManager::RecordLaunchedVersion();
        EXPECT_EQ(WorldVersionManager::PreviousVersion(), "");
        EXPECT_EQ(Game::SettingsManager::LastLaunchedVersion(), "1.32.0.0");
        WorldVersionManager::RecordLaunchedVersion();
        EXPECT_EQ(WorldVersionManager::PreviousVersion(), "1.32.0.0");
        Game::SettingsManager::LastLaunchedVersion(saved);
    }

    // A save killed while it wrote the world file or its backup leaves the temporary file beside it
    // (about one kill in ten did). The next open keeps the world file it chose and deletes them.
    TEST(WorldVersionManagerTest, OpeningAWorldDeletesTheTemporaryFilesOfAStoppedSave)
    {
        GameTests::UserDataFolder userData;
        GameTests::LightTemplates templates;
        Game::WorldSettings settings;
        settings.Name = "Killed";
        std::string directory = Game::WorldStore::CreateWorld(settings)->DirectoryName;
        WorldVersionManager::UpgradeWorld(directory);
        // Read after a first upgrade call, so the text to compare with is the settled world file
        // and not one that opening might still rewrite.
        std::string world = Engine::FileStorage::ReadAllText(directory + "/" + Game::WorldFile::FileName);
        for (const char* name : {"World.xml.new", "World.xml.bak.new"})
            Engine::FileStorage::WriteAllText(directory + "/" + name, "<World Version=\"1.32\"><Subsys");
        // One of them cut short, one whole: neither is ever read.
        Engine::FileStorage::WriteAllText(directory + "/World.xml.new", world + "<!-- newer -->");

        WorldVersionManager::UpgradeWorld(directory);
        EXPECT_FALSE(Engine::FileStorage::FileExists(directory + "/World.xml.new"));
        EXPECT_FALSE(Engine::FileStorage::FileExists(directory + "/World.xml.bak.new"));
        // The whole temporary file differs from the world file by its trailing comment, so
        // equality here proves that it was not adopted in place of the real one.
        EXPECT_EQ(Engine::FileStorage::ReadAllText(directory + "/" + Game::WorldFile::FileName), world);
    }
} // namespace WorldVersionManagerTests
