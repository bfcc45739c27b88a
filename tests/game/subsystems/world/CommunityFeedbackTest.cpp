// The community feedback of an open world: the downloaded content it names (the world itself and
// its block atlas, each only with a source address), and the report for each sent to the local
// community service once, when the game time passes ten minutes with a community user signed in.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include <pugixml.hpp>

#include "engine/platform/FileStorage.h"
#include "engine/platform/Time.h"
#include "entity/EntityContainer.h"
#include "game/online/CommunityContentClient.h"
#include "game/shell/content/CommunityUser.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/online/OnlineTestSupport.h"
#include "tests/game/support/TestWorld.h"
#include "tests/game/support/WorldTestSupport.h"
#include "tests/support/OnlineTestServer.h"

namespace CommunityFeedbackTests
{
    using namespace Game;

    namespace
    {
        class CommunityFeedbackTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                savedDuration = Engine::Time::FrameDuration;
                Engine::Time::FrameDuration = 0.1f;
                CommunityContentClient::ResetState();
                SettingsManager::CommunityServiceAddress(server.Address("/community"));
                CommunityUser::ReplaceUsers({std::make_shared<CommunityUser>("player-7", "Seven")});
                world = GameTests::BuildWorld(
                    {"UpdateSubsystem", "PlayerRegistrySubsystem", "GameClockSubsystem", "WorldInfoSubsystem"});
                clock = world->FindSubsystem<GameClockSubsystem>(true);
                info = world->FindSubsystem<WorldInfoSubsystem>(true);
            }
            void TearDown() override
            {
                Engine::Time::FrameDuration = savedDuration;
                CommunityUser::UseInstallationUsers();
                CommunityContentClient::ResetState();
                SettingsManager::ResetToDefaults();
            }

            // Gives the client the addresses the items came from, as a state file it reads.
            static void Sources(const std::vector<std::pair<std::string, std::string>>& items)
            {
                pugi::xml_document document;
                pugi::xml_node root = document.append_child("CommunityState");
                root.append_child("Feedback");
                pugi::xml_node sources = root.append_child("Sources");
                for (const auto& [key, address] : items)
                {
                    pugi::xml_node item = sources.append_child("Item");
                    item.append_attribute("Key").set_value(key.c_str());
                    item.append_attribute("Address").set_value(address.c_str());
                }
                std::ostringstream text;
                document.save(text);
                Engine::FileStorage::WriteAllText(CommunityContentClient::StatePath, text.str());
                CommunityContentClient::LoadState();
            }

            // Runs the clock until its game time reaches the limit.
            void PlayUntil(double limit)
            {
                for (int step = 0; step < 20000 && clock->GameTime() < limit; ++step)
                {
                    clock->TimeSpeed(1.0f);
                    clock->Update();
                    info->Update(clock->FrameDelta());
                }
            }

            int Reports() const
            {
                std::string state = server.State();
                int count = 0;
                for (size_t at = state.find("{\"Feedback\": \"Played\""); at != std::string::npos;
                     at = state.find("{\"Feedback\": \"Played\"", at + 1))
                    ++count;
                return count;
            }

            GameTests::UserDataFolder userData;
            OnlineTests::OnlineScope scope;
            Tests::OnlineTestServer server;
            std::unique_ptr<Entities::EntityContainer> world;
            GameClockSubsystem* clock = nullptr;
            WorldInfoSubsystem* info = nullptr;
            float savedDuration = 0.0f;
        };
    } // namespace

    TEST_F(CommunityFeedbackTest, TheWorldNamesItsDownloadedContentInOrder)
    {
        EXPECT_TRUE(info->ContentReferences().empty());
        info->WorldSettings->BlocksTextureName = "Stone.cwtex";
        Sources({{"TexturePack:Stone.cwtex", "https://packs.example/Stone.cwtex"}});
        auto references = info->ContentReferences();
        ASSERT_EQ(references.size(), 1u) << "a world without a source address names only its pack";
        Sources({{"World:" + info->DirectoryName, "https://worlds.example/Test.cwworld"},
                 {"TexturePack:Other.cwtex", "https://packs.example/Other.cwtex"}});
        references = info->ContentReferences();
        ASSERT_EQ(references.size(), 2u);
        EXPECT_EQ(references[0].Address, "https://worlds.example/Test.cwworld");
        EXPECT_EQ(references[0].DisplayName, info->WorldSettings->Name);
        EXPECT_EQ(references[0].Kind, 2);
        EXPECT_EQ(references[1].Address, "https://packs.example/Stone.cwtex");
        EXPECT_EQ(references[1].DisplayName, "Stone");
        EXPECT_EQ(references[1].Kind, 3);
    }

    TEST_F(CommunityFeedbackTest, OneReportPerContentWhenTheGameTimePassesTenMinutes)
    {
        std::string worldAddress = server.Address("/files/Test.cwworld");
        info->WorldSettings->BlocksTextureName = "Stone.cwtex";
        Sources({{"World:" + info->DirectoryName, worldAddress},
                 {"TexturePack:Stone.cwtex", server.Address("/files/Stone.cwtex")}});
        PlayUntil(599.0);
        OnlineTests::PumpUntil([] { return false; }, std::chrono::milliseconds(200));
        EXPECT_EQ(Reports(), 0) << "nothing before ten minutes";
        PlayUntil(601.0);
        EXPECT_EQ(info->CommunityFeedbackCount(), 1);
        ASSERT_TRUE(OnlineTests::PumpUntil([&] { return Reports() == 2; }));
        EXPECT_NE(server.State().find("{\"Feedback\": \"Played\", \"FeedbackValue\": \"600\", \"Url\": \"" +
                                      worldAddress + "\", \"UserId\": \"player-7\"}"),
                  std::string::npos)
            << server.State();
        // Playing on sends nothing more.
        PlayUntil(700.0);
        OnlineTests::PumpUntil([] { return false; }, std::chrono::milliseconds(200));
        EXPECT_EQ(Reports(), 2);
        EXPECT_EQ(info->CommunityFeedbackCount(), 1);
    }

    TEST_F(CommunityFeedbackTest, WithoutAUserAtTheCrossingNothingIsSentAtAll)
    {
        Sources({{"World:" + info->DirectoryName, server.Address("/files/Test.cwworld")}});
        CommunityUser::ReplaceUsers({});
        PlayUntil(601.0);
        // A user who signs in later causes no report.
        CommunityUser::ReplaceUsers({std::make_shared<CommunityUser>("late", "Late")});
        PlayUntil(700.0);
        OnlineTests::PumpUntil([] { return false; }, std::chrono::milliseconds(300));
        EXPECT_EQ(Reports(), 0);
        EXPECT_EQ(info->CommunityFeedbackCount(), 0);
    }
} // namespace CommunityFeedbackTests
