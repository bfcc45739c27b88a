/*
 * Checks the static settings through their whole cycle: set, saved as XML, reset, loaded, and
 * adapted to the device at start. Most tests write values, save, go back to the defaults and load,
 * so that what they read can only come from disk. Bounds are applied when the file is read and
 * when it is written, each time with a warning in the log. The cloud token takes its own path
 * through the credential store and must not stay in the settings file. A separate test compares
 * the bounds with what the settings screens offer.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/platform/FileStorage.h"
#include "entity/XmlHelpers.h"
#include "game/shell/KeyValueFile.h"
#include "game/shell/SettingsManager.h"
#include "game/screens/TitleMenuScreen.h"
#include "game/screens/settings/ControlsSettingsScreen.h"
#include "game/screens/settings/GraphicsSettingsScreen.h"
#include "game/screens/settings/InterfaceSettingsScreen.h"
#include "game/screens/worlds/PlayerListScreen.h"
#include "tests/support/BuildPaths.h"
#include "tests/game/support/WorldTestSupport.h"

namespace SettingsManagerTests
{
    using Game::SettingsManager;

    namespace
    {
        // Records the names of the settings that report a change and gives the tests direct access
        // to the text of the settings file.
        class SettingsManagerTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                SettingsManager::ResetToDefaults();
                // Subscribed after the reset, so the changes the reset itself makes are not
                // recorded.
                token =
                    SettingsManager::SettingChanged.Add([this](const std::string& name) { changes.push_back(name); });
            }
            void TearDown() override
            {
                // The listener captures this fixture, so it has to go before the fixture does;
                // removing it first also keeps the closing reset out of the list.
                SettingsManager::SettingChanged.Remove(token);
                SettingsManager::ResetToDefaults();
            }

            static void WriteFile(const std::string& body)
            {
                // The body goes in as it stands, without escaping, so a test can also write broken
                // XML.
                Engine::FileStorage::WriteAllText(SettingsManager::FilePath, "<Settings>" + body + "</Settings>");
            }

            static std::string FileText() { return Engine::FileStorage::ReadAllText(SettingsManager::FilePath); }

            // A first launch on a machine of these facts (no settings file yet).
            static SettingsManager::DeviceFacts Facts(int width, int height, std::string model, std::uint64_t memory)
            {
                // Model and memory come from the caller, so the rules for small devices can be
                // tested on any machine.
                SettingsManager::DeviceFacts facts;
                facts.DisplaySize = Engine::Point2(width, height);
                facts.DeviceModel = std::move(model);
                facts.PhysicalMemory = memory;
                return facts;
            }

            GameTests::UserDataFolder userData;
            std::vector<std::string> changes;
            Engine::Event<const std::string&>::Token token = 0;
        };

        constexpr std::uint64_t MiB = 1048576;
    } // namespace

    TEST_F(SettingsManagerTest, ClampsAndChangeEvents)
    {
        SettingsManager::SoundsVolume(1.5f);
        EXPECT_EQ(SettingsManager::SoundsVolume(), 1.0f);
        SettingsManager::MusicVolume(-2.0f);
        EXPECT_EQ(SettingsManager::MusicVolume(), 0.0f);
        // The setter takes the range unbounded, unlike the volumes above. Its bounds of 32 to 320
        // apply when the file is read or written.
        SettingsManager::VisibilityRange(100000);
        EXPECT_EQ(SettingsManager::VisibilityRange(), 100000);

        // 2 is stored as 1 and raises the event; setting 1 afterwards changes nothing and raises
        // none. The mode works the other way round: 2 is its default, so only the step to 1 is
        // reported.
        SettingsManager::Brightness(2.0f);
        SettingsManager::Brightness(1.0f);
        SettingsManager::ResolutionMode(2);
        SettingsManager::ResolutionMode(1);
        EXPECT_EQ(SettingsManager::Brightness(), 1.0f);
        // The volumes and the visibility range have changed too but raise no event, so a listener
        // cannot count on hearing of them.
        EXPECT_EQ(changes, (std::vector<std::string>{"Brightness", "ResolutionMode"}));
    }

    TEST_F(SettingsManagerTest, EverySettingSurvivesTheFileAndTheTokenStaysOutOfIt)
    {
        SettingsManager::SoundsVolume(0.25f);
        SettingsManager::VisibilityRange(96);
        SettingsManager::GraphicsSwitchA(true);
        SettingsManager::ViewAngleFactor(1.25f);
        // The characters that XML reserves must be escaped on saving and come back unchanged.
        SettingsManager::TextOption("some <text> & \"quotes\"");
        SettingsManager::NextOnlineCheckTime(Engine::DateTime(638000000000000000));
        SettingsManager::LastLaunchedVersion("1.31.0.0");
        SettingsManager::HoldDuration(0.75f);
        SettingsManager::LayoutOptionD(9);
        SettingsManager::DisplaySwitch(true);
        SettingsManager::CloudProviderName("Exports folder");
        SettingsManager::CommunityServiceAddress("https://community.example/a?b=1&c=2");
        SettingsManager::DiagnosticsHost("collect.example:4000");
        SettingsManager::OnlineDocumentAddress("http://127.0.0.1:8123/files/news.zip");
        SettingsManager::CloudAccessToken("secret-token");
        SettingsManager::Save();

        std::string text = FileText();
        // Neither the token's value nor its name may appear, so not even an empty element is
        // written for it.
        EXPECT_EQ(text.find("secret-token"), std::string::npos);
        EXPECT_EQ(text.find("CloudAccessToken"), std::string::npos);
        auto document = Entities::XmlHelpers::LoadXmlFromString(text, false);
        int elements = 0;
        for (pugi::xml_node e = document.Root().first_child(); e; e = e.next_sibling())
            ++elements;
        // 47 + 4 + 1 + 2 + 1 + 1 = 56. A setting added to the file or taken out of it has to
        // change this number.
        EXPECT_EQ(elements, 56)
            << "the 47 settings of the game, the cloud service's four and the cloud browser's provider, the other "
               "online services' two, the online document's one and the title menu's visit count";
        EXPECT_STREQ(document.Root().first_child().attribute("Name").value(), "SoundsVolume");

        // The token lives in a file only its owner may read.
        struct stat info
        {
        };
        // stat returns 0 on success. It takes a path of the operating system, so the storage path
        // is mapped first.
        ASSERT_EQ(stat(Engine::FileStorage::MapPath(Game::CredentialStore::FilePath, false).c_str(), &info), 0);
        // The mask drops the file type bits; 0600 is read and write for the owner and nothing for
        // group and others.
        EXPECT_EQ(info.st_mode & 0777, 0600u);

        SettingsManager::ResetToDefaults();
        // Shows that the reset has replaced the 96 from above; without it, the checks after Load
        // could pass on values still in memory.
        EXPECT_EQ(SettingsManager::VisibilityRange(), 128);
        SettingsManager::Load();
        EXPECT_EQ(SettingsManager::SoundsVolume(), 0.25f);
        EXPECT_EQ(SettingsManager::VisibilityRange(), 96);
        EXPECT_TRUE(SettingsManager::GraphicsSwitchA());
        EXPECT_EQ(SettingsManager::ViewAngleFactor(), 1.25f);
        EXPECT_EQ(SettingsManager::TextOption(), "some <text> & \"quotes\"");
        EXPECT_EQ(SettingsManager::NextOnlineCheckTime(), Engine::DateTime(638000000000000000));
        EXPECT_EQ(SettingsManager::LastLaunchedVersion(), "1.31.0.0");
        EXPECT_EQ(SettingsManager::HoldDuration(), 0.75f);
        EXPECT_EQ(SettingsManager::LayoutOptionD(), 9);
        EXPECT_TRUE(SettingsManager::DisplaySwitch());
        EXPECT_EQ(SettingsManager::CloudProviderName(), "Exports folder");
        EXPECT_EQ(SettingsManager::CommunityServiceAddress(), "https://community.example/a?b=1&c=2");
        EXPECT_EQ(SettingsManager::DiagnosticsHost(), "collect.example:4000");
        EXPECT_EQ(SettingsManager::OnlineDocumentAddress(), "http://127.0.0.1:8123/files/news.zip");
        // The settings file has no trace of the token, so this value comes from the credential
        // store.
        EXPECT_EQ(SettingsManager::CloudAccessToken(), "secret-token");

        // Signing out removes the token.
        SettingsManager::CloudAccessToken("");
        EXPECT_EQ(SettingsManager::CloudAccessToken(), "");
    }

    TEST_F(SettingsManagerTest, BadElementsAreSkippedWithAWarning)
    {
        WriteFile(R"(<Setting Name="Unknown" Value="1"/>
                 <Setting Name="VisibilityRange" Value="far"/>
                 <Setting Name="MusicVolume" Value="NaN"/>
                 <Setting Name="NextOnlineCheckTime" Value="-5"/>
                 <Setting Name="SoundsVolume"/>
                 <Setting Value="3"/>
                 <Other Name="DragDistance" Value="20"/>
                 <Setting Name="Brightness" Value="2"/>
                 <Setting Name="ResolutionMode" Value="2"/>
                 <Setting Name="ViewAngleFactor" Value="0.5"/>
                 <Setting Name="CloudAccessToken" Value="old-token"/>)");
        // The capture has to exist before Load, or the warnings would be missed.
        GameTests::LogCapture log;
        SettingsManager::Load();
        // The six are the unknown name, the range that is no number, NaN, the negative time, the
        // element without a value and the one without a name. One bad element does not stop those
        // after it from loading.
        EXPECT_EQ(log.Count("was not loaded"), 6);
        EXPECT_EQ(SettingsManager::VisibilityRange(), 128);
        // The rejected NaN leaves the default of 0.5 in place, as the missing value does for the
        // sounds.
        EXPECT_EQ(SettingsManager::MusicVolume(), 0.5f);
        EXPECT_EQ(SettingsManager::SoundsVolume(), 0.5f);
        // Elements match by their name attribute only.
        EXPECT_EQ(SettingsManager::DragDistance(), 20.0f);
        // A stored brightness of 2 loads as 1 and says so once; an unchanged value says nothing.
        EXPECT_EQ(SettingsManager::Brightness(), 1.0f);
        // ResolutionMode was read as well, but 2 is its default, so it reports nothing.
        EXPECT_EQ(changes, (std::vector<std::string>{"Brightness"}));
        // Below what the view screen offers: read as its lowest.
        EXPECT_EQ(SettingsManager::ViewAngleFactor(), 0.75f);
        // A token in an old settings file moves to the credential store and leaves the file on save.
        EXPECT_EQ(SettingsManager::CloudAccessToken(), "old-token");
        SettingsManager::Save();
        EXPECT_EQ(FileText().find("old-token"), std::string::npos);

        WriteFile("<Setting Name=");
        // Unlike a bad element, a file that is not well-formed XML makes the whole Load throw, so
        // the caller has to be ready for that.
        EXPECT_ANY_THROW(SettingsManager::Load());
    }

    // A number in the settings file outside what its screen offers is read as the nearest end it
    // offers, and one set outside it is written so, each with a warning; numbers within stay as they are.
    TEST_F(SettingsManagerTest, NumbersOutsideWhatTheirScreensOfferAreReadAndWrittenAsTheNearestEnd)
    {
        // The first six values lie outside their bounds, two of them at the ends of the 32-bit
        // integer range: they can still be parsed, so it is the bounds that correct them. The last
        // two lie within.
        WriteFile(R"(<Setting Name="VisibilityRange" Value="2147483647"/>
                 <Setting Name="ResolutionMode" Value="-7"/>
                 <Setting Name="GamePadDeadZone" Value="0.9"/>
                 <Setting Name="UIScale" Value="0.05"/>
                 <Setting Name="LayoutOptionB" Value="9"/>
                 <Setting Name="TitleVisitCount" Value="-2147483648"/>
                 <Setting Name="DragDistance" Value="12"/>
                 <Setting Name="ControlsValueB" Value="20"/>)");
        {
            // The inner scope ends this capture before the later saves and loads give warnings of
            // their own.
            GameTests::LogCapture log;
            SettingsManager::Load();
            EXPECT_EQ(log.Count("is outside"), 6);
            EXPECT_TRUE(
                log.Contains("Setting \"VisibilityRange\" of 2147483647 is outside 32 to 320; 320 is read instead."));
        }
        EXPECT_EQ(SettingsManager::VisibilityRange(), 320);
        EXPECT_EQ(SettingsManager::ResolutionMode(), 0);
        EXPECT_EQ(SettingsManager::GamePadDeadZone(), 0.3f);
        EXPECT_EQ(SettingsManager::UIScale(), 0.5f);
        EXPECT_EQ(SettingsManager::LayoutOptionB(), 3);
        EXPECT_EQ(SettingsManager::TitleVisitCount(), 0);
        EXPECT_EQ(SettingsManager::DragDistance(), 12.0f);
        EXPECT_EQ(SettingsManager::ControlsValueB(), 20.0f);

        // What the game set past the bounds is written as the nearest end, and read back so.
        SettingsManager::PresentationInterval(40);
        SettingsManager::HoldDuration(-3.0f);
        {
            GameTests::LogCapture log;
            SettingsManager::Save();
            // Two and not more: what Load corrected above is already within bounds and gives no
            // second warning.
            EXPECT_EQ(log.Count("is outside"), 2);
            EXPECT_TRUE(
                log.Contains("Setting \"PresentationInterval\" of 40 is outside 0 to 2; 2 is written instead."));
        }
        EXPECT_NE(FileText().find("Name=\"PresentationInterval\" Value=\"2\""), std::string::npos) << FileText();
        // Drops the 40 and the -3 from memory, so the 2 and the 0.2 below must have been read from
        // the file.
        SettingsManager::ResetToDefaults();
        SettingsManager::Load();
        EXPECT_EQ(SettingsManager::PresentationInterval(), 2);
        EXPECT_EQ(SettingsManager::HoldDuration(), 0.2f);
        EXPECT_EQ(SettingsManager::VisibilityRange(), 320);

        // Every default keeps to its bounds.
        SettingsManager::ResetToDefaults();
        GameTests::LogCapture log;
        SettingsManager::Save();
        // A default outside its own bounds would be changed by the first save and warn on it.
        EXPECT_EQ(log.Count("is outside"), 0);
    }

    // The bounds are what the settings screens offer: each slider's range in its shipped layout, the
    // ends of the screens' lists, the modes their buttons step through, and the game's own choices.
    TEST(SettingsBoundsTest, AreWhatTheScreensOffer)
    {
        using Game::SettingsManager;
        // Compares as float, because the bounds and the numbers in the layouts may differ in the
        // last digits of a double. A failed ASSERT leaves only this lambda, so the remaining
        // settings are still checked.
        auto expect = [](const char* setting, double min, double max)
        {
            std::optional<SettingsManager::Bounds> bounds = SettingsManager::BoundsOf(setting);
            ASSERT_TRUE(bounds.has_value()) << setting;
            EXPECT_FLOAT_EQ(static_cast<float>(bounds->Min), static_cast<float>(min)) << setting;
            EXPECT_FLOAT_EQ(static_cast<float>(bounds->Max), static_cast<float>(max)) << setting;
        };
        // Ties a slider, found by its name in a layout file, to the setting it controls.
        struct Slider
        {
            const char* Layout;
            const char* Name;
            const char* Setting;
        };
        const Slider sliders[] = {
            {"SoundSettingsScreen", "SoundVolumeSlider", "SoundsVolume"},
            {"SoundSettingsScreen", "MusicVolumeSlider", "MusicVolume"},
            {"ViewSettingsScreen", "BrightnessSlider", "Brightness"},
            {"ViewSettingsScreen", "ViewAngleSlider", "ViewAngleFactor"},
            {"InterfaceSettingsScreen", "InterfaceScaleSlider", "UIScale"},
            {"ControlsSettingsScreen", "MoveSensitivitySlider", "InputSensitivity"},
            {"ControlsSettingsScreen", "LookSensitivitySlider", "PointerSensitivity"},
            {"ControlsSettingsScreen", "PointerSpeedSlider", "GamePadCursorSpeed"},
            {"ControlsSettingsScreen", "PadDeadZoneSlider", "GamePadDeadZone"},
            {"ControlsSettingsScreen", "CreativeDigTimeSlider", "ControlsValueA"},
            {"ControlsSettingsScreen", "CreativeReachSlider", "ControlsValueB"},
            {"ControlsSettingsScreen", "HoldDurationSlider", "HoldDuration"},
            {"ControlsSettingsScreen", "DragThresholdSlider", "DragDistance"},
        };
        for (const Slider& slider : sliders)
        {
            pugi::xml_document layout;
            // Reads the layout from the source tree, so changing a slider's range there without
            // changing the bounds fails this test.
            std::string path = Tests::SourceDir() + "/content/Layouts/Screens/" + slider.Layout + ".xml";
            ASSERT_TRUE(layout.load_file(path.c_str())) << path;
            // Searches the whole tree, as the sliders may sit at any depth. An attribute that is
            // absent yields an empty string, so nodes without a name are simply passed over.
            pugi::xml_node node = layout.find_node(
                [&](pugi::xml_node n) { return std::string_view(n.attribute("Name").value()) == slider.Name; });
            ASSERT_TRUE(node) << slider.Name;
            expect(slider.Setting, node.attribute("MinValue").as_double(), node.attribute("MaxValue").as_double());
        }
        using Graphics = Game::GraphicsSettingsScreen;
        // Relies on the list running from the shortest to the longest range; the intervals below
        // are searched for their ends and may stand in any order.
        expect("VisibilityRange", Graphics::VisibilityRanges.front(), Graphics::VisibilityRanges.back());
        expect("PresentationInterval",
               *std::min_element(Graphics::PresentationIntervals.begin(), Graphics::PresentationIntervals.end()),
               *std::max_element(Graphics::PresentationIntervals.begin(), Graphics::PresentationIntervals.end()));
        // Modes count from 0, so the highest is one less than their number.
        expect("ResolutionMode", 0, Graphics::ResolutionModesCount - 1);
        expect("SkyRenderingMode", 0, Graphics::SkyRenderingModesCount - 1);
        expect("WindowMode", 0, Game::InterfaceSettingsScreen::WindowModesCount - 1);
        expect("ScreenshotSizeMode", 0, Game::InterfaceSettingsScreen::ScreenshotSizesCount - 1);
        expect("MenuOptionA", 0, Game::InterfaceSettingsScreen::CommunityContentModesCount - 1);
        expect("ControlsModeA", 0, Game::ControlsSettingsScreen::MoveModesCount - 1);
        expect("ControlsModeB", 0, Game::ControlsSettingsScreen::LookModesCount - 1);
        const char* layouts[] = {"LayoutOptionA", "LayoutOptionB", "LayoutOptionC", "LayoutOptionD"};
        // The number of players picks the layout setting: one player uses LayoutOptionA, four use
        // LayoutOptionD.
        for (int players = 1; players <= 4; ++players)
        {
            std::vector<std::int32_t> choices = Game::PlayerListScreen::LayoutChoices(players);
            // With two players the greatest choice is 3, which is why a stored LayoutOptionB of 9
            // loads as 3.
            expect(layouts[players - 1], *std::min_element(choices.begin(), choices.end()),
                   *std::max_element(choices.begin(), choices.end()));
        }
        expect("TitleVisitCount", 0, Game::TitleMenuScreen::FirstVisits);
        // A text has no range, so the answer is an empty optional and not a pair of zeros.
        EXPECT_FALSE(SettingsManager::BoundsOf("TextOption").has_value());
    }

    TEST_F(SettingsManagerTest, FirstLaunchRules)
    {
        struct Case
        {
            // Display size, model and memory describe the device; the remaining fields are the
            // settings expected on it.
            int width, height;
            const char* model;
            std::uint64_t memory;
            int layoutC;
            int range;
            int resolution;
            float uiScale;
        };
        // 1024 / 768 is 1.33 and gives layout 5, while the wider 1136 / 640 = 1.775 gives 4. With
        // 400 MiB the range falls to 64 and with 800 MiB to 112, against 128 with plenty. The last
        // three rows have enough memory, so there the model alone lowers the range.
        const Case cases[] = {
            {1024, 768, "x86_64", 8192 * MiB, 5, 128, 2, 1.0f},  {1136, 640, "x86_64", 8192 * MiB, 4, 128, 2, 1.0f},
            {1920, 1080, "x86_64", 400 * MiB, 4, 64, 2, 1.0f},   {1920, 1080, "x86_64", 800 * MiB, 4, 112, 2, 1.0f},
            {1920, 1080, "armv7l", 4096 * MiB, 4, 64, 0, 0.85f}, {1920, 1080, "i686", 4096 * MiB, 4, 64, 0, 1.0f},
            {1920, 1080, "riscv64", 4096 * MiB, 4, 48, 2, 1.0f},
        };
        for (const Case& c : cases)
        {
            // The test saves nothing, so each pass is a first launch. Mode and scale are back at 2
            // and 1.0 in the row after the small devices, so nothing may carry over from the case
            // before.
            SettingsManager::Initialize(Facts(c.width, c.height, c.model, c.memory));
            EXPECT_EQ(SettingsManager::LayoutOptionC(), c.layoutC) << c.width << "x" << c.height;
            // Two players see their views side by side and upright, on any screen.
            EXPECT_EQ(SettingsManager::LayoutOptionB(), 1) << c.width << "x" << c.height;
            EXPECT_EQ(SettingsManager::VisibilityRange(), c.range) << c.model << " " << c.memory / MiB;
            EXPECT_EQ(SettingsManager::ResolutionMode(), c.resolution) << c.model;
            EXPECT_EQ(SettingsManager::UIScale(), c.uiScale) << c.model;
            // The earliest possible time, so the next online check is already due.
            EXPECT_EQ(SettingsManager::NextOnlineCheckTime(), Engine::DateTime::MinValue());
        }
    }

    TEST_F(SettingsManagerTest, VersionRulesApplyOnlyAfterAnUpdate)
    {
        // A player of the current version keeps a long range on a small machine and a shader switch.
        SettingsManager::LastLaunchedVersion("1.32.0.0");
        SettingsManager::VisibilityRange(256);
        SettingsManager::DragDistance(30.0f);
        SettingsManager::TerrainShaderSwitch(true);
        SettingsManager::NextOnlineCheckTime(Engine::DateTime(638000000000000000));
        SettingsManager::Save();
        // A first launch on such a device would choose a range of 64. With the current version in
        // the file, the player's 256 has to stand.
        SettingsManager::Initialize(Facts(800, 600, "armv7l", 400 * MiB));
        EXPECT_EQ(SettingsManager::VisibilityRange(), 256);
        EXPECT_EQ(SettingsManager::DragDistance(), 30.0f);
        EXPECT_TRUE(SettingsManager::TerrainShaderSwitch());
        EXPECT_EQ(SettingsManager::NextOnlineCheckTime(), Engine::DateTime(638000000000000000));

        // Coming from format 29: the memory rule and the newer-version rules apply, not the older ones.
        SettingsManager::LastLaunchedVersion("1.29.5.0");
        SettingsManager::Save();
        SettingsManager::Initialize(Facts(800, 600, "armv7l", 400 * MiB));
        // The memory rule brings the 256 down to 64, the range a first launch gives with 400 MiB.
        EXPECT_EQ(SettingsManager::VisibilityRange(), 64);
        // The rule that would change the drag distance belongs to versions before this one, so the
        // 30 stays.
        EXPECT_EQ(SettingsManager::DragDistance(), 30.0f);
        EXPECT_FALSE(SettingsManager::TerrainShaderSwitch());
        EXPECT_EQ(SettingsManager::NextOnlineCheckTime(), Engine::DateTime::MinValue());
    }

    // Deleting one entry must leave the other, and a damaged store must not stop the game: a read
    // then gives an empty value and a warning instead of an exception.
    TEST(CredentialStoreTest, AnUnreadableStoreCountsAsEmpty)
    {
        GameTests::UserDataFolder userData;
        Game::CredentialStore::Store("A", "1");
        Game::CredentialStore::Store("B", "2");
        Game::CredentialStore::Delete("A");
        EXPECT_EQ(Game::CredentialStore::Read("A"), "");
        EXPECT_EQ(Game::CredentialStore::Read("B"), "2");
        // Cuts the file off inside an element, so it can no longer be parsed and the entry B
        // cannot be read.
        Engine::FileStorage::WriteAllText(Game::CredentialStore::FilePath, "<Entries><Entry");
        GameTests::LogCapture log;
        EXPECT_EQ(Game::CredentialStore::Read("B"), "");
        EXPECT_TRUE(log.Contains("counts as empty"));
    }

    TEST_F(SettingsManagerTest, ATokenFoundInAnOldSettingsFileLeavesTheFileAtOnce)
    {
        WriteFile(R"(<Setting Name="CloudAccessToken" Value="old-token"/><Setting Name="MusicVolume" Value="0.25"/>)");
        SettingsManager::Load();
        // No save is needed: the file is rewritten as soon as the token has moved, so a game that stops
        // before its next save does not leave the token readable there.
        EXPECT_EQ(FileText().find("old-token"), std::string::npos);
        // The file is rewritten without the token, but the other settings in it have to survive.
        EXPECT_NE(FileText().find("MusicVolume"), std::string::npos);
        EXPECT_EQ(SettingsManager::CloudAccessToken(), "old-token");
        EXPECT_EQ(SettingsManager::MusicVolume(), 0.25f);
        SettingsManager::CloudAccessToken("");
    }

    TEST_F(SettingsManagerTest, TheCloudServiceAddressesAreSettings)
    {
        // The default; it is replaced below to show that the service can be pointed elsewhere
        // through the settings file.
        EXPECT_EQ(SettingsManager::CloudApiAddress(), "https://api.dropboxapi.com");
        // rfind with a start of 0 looks at the beginning alone, so this asks whether the address
        // starts with the secure scheme.
        EXPECT_EQ(SettingsManager::CloudSignInAddress().rfind("https://", 0), 0u);
        EXPECT_EQ(SettingsManager::CloudAppKey(), "");
        SettingsManager::CloudApiAddress("http://127.0.0.1:8080");
        SettingsManager::CloudContentAddress("http://127.0.0.1:8081");
        SettingsManager::CloudAppKey("key");
        SettingsManager::Save();
        // Without the reset, the values set above would still be in memory and the checks after
        // Load would prove nothing.
        SettingsManager::ResetToDefaults();
        SettingsManager::Load();
        EXPECT_EQ(SettingsManager::CloudApiAddress(), "http://127.0.0.1:8080");
        EXPECT_EQ(SettingsManager::CloudContentAddress(), "http://127.0.0.1:8081");
        EXPECT_EQ(SettingsManager::CloudAppKey(), "key");
    }
} // namespace SettingsManagerTests
