// The world's sounds in a whole test world with OpenAL's silent device: positioned volume and
// delay by the nearest view, the queue in game time, the burst limit, random sounds from a content
// folder, and the block sounds' tables.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/platform/Time.h"
#include "entity/ValueTree.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/audio/BlockSoundSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "game/view/GameViewsSubsystem.h"
#include "tests/game/support/WorldGlTest.h"

namespace AudioSubsystemGlTests
{
    using namespace Game;
    using Engine::Vector3;

    namespace
    {
        constexpr int Granite = 3;
        constexpr const char* Stone = "Audio/Impacts/Stone";

        class AudioSubsystemGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                savedVolume = SettingsManager::SoundsVolume();
                SettingsManager::SoundsVolume(1.0f);
                Engine::Mixer::Initialize();
                OpenWorld("data:Worlds/Audio");
                audio = world->FindSubsystem<AudioSubsystem>(true);
                clock = world->FindSubsystem<GameClockSubsystem>(true);
                views = world->FindSubsystem<GameViewsSubsystem>(true);
            }

            void TearDown() override
            {
                CloseWorld();
                Engine::Mixer::Shutdown();
                SettingsManager::SoundsVolume(savedVolume);
                WorldGlTest::TearDown();
            }

            // A player with a view; its active camera is the listener.
            Vector3 AddListener()
            {
                players.push_back(std::make_shared<PlayerData>());
                world->FindSubsystem<PlayerRegistrySubsystem>(true)->AddPlayer(players.back());
                return views->GameViews().back()->ActiveCamera()->ViewPosition();
            }

            // One frame of dt real seconds at the given game speed: the clock, then the audio. (A world
            // without players pauses itself in every clock update; the speed is set again after it.)
            void Step(float dt, float speed = 1.0f)
            {
                Engine::Time::FrameDuration = dt;
                clock->TimeSpeed(speed);
                clock->Update();
                clock->TimeSpeed(speed);
                audio->Update(dt);
            }

            std::vector<std::shared_ptr<PlayerData>> players;
            AudioSubsystem* audio = nullptr;
            GameClockSubsystem* clock = nullptr;
            GameViewsSubsystem* views = nullptr;
            float savedVolume = 1.0f;
        };
    } // namespace

    TEST_F(AudioSubsystemGlTest, PositionedSoundsFadeAndWaitByTheNearestListener)
    {
        // Without a view every distance is the largest float: nearly silent and as late as can be.
        audio->Update(0.0f);
        EXPECT_TRUE(audio->ListenerPositions().empty());
        EXPECT_EQ(audio->CalculateListenerDistanceSquared(Vector3(0, 0, 0)), std::numeric_limits<float>::max());
        EXPECT_EQ(audio->CalculateDelay(Vector3(0, 0, 0)), 3.0f);

        Vector3 listener = AddListener();
        audio->Update(0.0f);
        ASSERT_EQ(audio->ListenerPositions().size(), 1u);
        EXPECT_EQ(audio->ListenerPositions()[0], listener);
        double now = clock->GameTime();
        // 10 away beyond a minimum distance of 4: 4 / (4 + 2 x 6) of the volume, 10 / 120 s later.
        audio->PlayPositionedSound(Stone, 1.0f, 0.0f, listener + Vector3(10, 0, 0), 4.0f, true);
        // At or within the minimum distance: full volume; without autoDelay: no delay.
        audio->PlayPositionedSound(Stone, 0.5f, 0.0f, listener + Vector3(0, 4, 0), 4.0f, false);
        ASSERT_EQ(audio->QueuedSounds().size(), 2u);
        EXPECT_FLOAT_EQ(audio->QueuedSounds()[0].Volume, 0.25f);
        EXPECT_NEAR(audio->QueuedSounds()[0].Time, now + 10.0 / 120.0, 1e-6);
        EXPECT_FLOAT_EQ(audio->QueuedSounds()[1].Volume, 0.5f);
        EXPECT_EQ(audio->QueuedSounds()[1].Time, now);
        EXPECT_EQ(AudioSubsystem::CalculateDelay(360.0f), 3.0f);

        // The nearer of two views decides. (Nothing is played here: the queued sounds are only looked at.)
        SettingsManager::SoundsVolume(0.0f);
        players.push_back(std::make_shared<PlayerData>());
        world->FindSubsystem<PlayerRegistrySubsystem>(true)->AddPlayer(players.back());
        audio->Update(0.0f);
        EXPECT_EQ(audio->ListenerPositions().size(), 2u);
        EXPECT_FLOAT_EQ(audio->CalculateListenerDistance(listener + Vector3(0, 3, 4)),
                        std::min(5.0f, Vector3::Distance(audio->ListenerPositions()[1], listener + Vector3(0, 3, 4))));
    }

    TEST_F(AudioSubsystemGlTest, TheQueueWaitsInGameTimeAndDropsWhatCannotPlayOnTime)
    {
        Step(0.05f);
        // Nothing plays inside the call; a due sound plays at the next update.
        audio->PlaySound(Stone, 1.0f, 0.0f, 0.0f, 0.0f);
        audio->PlaySound(Stone, 1.0f, 0.0f, 0.0f, 0.5f);
        EXPECT_EQ(audio->SoundsCount(), 0);
        EXPECT_EQ(audio->NextQueuedSoundTime(), clock->GameTime());
        Step(0.05f);
        EXPECT_EQ(audio->SoundsCount(), 1);
        ASSERT_EQ(audio->QueuedSounds().size(), 1u);
        EXPECT_NEAR(audio->NextQueuedSoundTime(), audio->QueuedSounds()[0].Time, 1e-9);

        // While the game runs faster, a sound that comes due is dropped, not played late.
        for (int i = 0; i < 5; ++i)
            Step(0.05f, 2.0f);
        EXPECT_TRUE(audio->QueuedSounds().empty());
        int playing = audio->SoundsCount();
        EXPECT_LE(playing, 1);

        // With the sound volume at 0, or a sound too quiet to hear, nothing plays.
        SettingsManager::SoundsVolume(0.0f);
        audio->PlaySound(Stone, 1.0f, 0.0f, 0.0f, 0.0f);
        Step(0.05f);
        SettingsManager::SoundsVolume(1.0f);
        audio->PlaySound(Stone, 0.05f, 0.0f, 0.0f, 0.0f);
        Step(0.05f);
        EXPECT_TRUE(audio->QueuedSounds().empty());
        EXPECT_LE(audio->SoundsCount(), playing);

        // Muted sounds are kept and play on.
        audio->PlaySound(Stone, 1.0f, 0.0f, 0.0f, 0.0f);
        Step(0.05f);
        int before = audio->SoundsCount();
        EXPECT_GE(before, 1);
        audio->Mute();
        EXPECT_EQ(audio->SoundsCount(), before);
        audio->Unmute();
    }

    TEST_F(AudioSubsystemGlTest, ABurstOfOneNameIsCutAfterSevenPlays)
    {
        int played = 0;
        for (int i = 0; i < 10; ++i)
            played += audio->UpdateCongestion("Burst", 1.0f) ? 1 : 0;
        EXPECT_EQ(played, 7);
        // Another name has its own count.
        EXPECT_TRUE(audio->UpdateCongestion("Other", 1.0f));
    }

    TEST_F(AudioSubsystemGlTest, RandomSoundsComeFromTheirFolder)
    {
        for (int i = 0; i < 20; ++i)
            audio->PlayRandomSound("Audio/Footsteps", 1.0f, 0.0f, 0.0f, 0.0f);
        ASSERT_EQ(audio->QueuedSounds().size(), 20u);
        std::set<std::string> names;
        for (const auto& queued : audio->QueuedSounds())
        {
            EXPECT_EQ(queued.Name.rfind("Audio/Footsteps/", 0), 0u) << queued.Name;
            names.insert(queued.Name);
        }
        EXPECT_GT(names.size(), 1u);
        // A folder without sounds plays nothing.
        audio->PlayRandomSound("Audio/Nothing", 1.0f, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(audio->QueuedSounds().size(), 20u);
    }

    TEST_F(AudioSubsystemGlTest, BlockImpactsFollowTheMaterialAndTheLoudness)
    {
        // The world again, with a table of blows as the template database gives it.
        auto impacts = std::make_shared<Entities::ValueTree>();
        impacts->SetValue("Stone", std::string(Stone));
        auto parameters = std::make_shared<Entities::ValueTree>();
        parameters->SetValue(BlockSoundSubsystem::ImpactSoundsKey, impacts);
        Entities::ValueTree overrides;
        overrides.SetValue("BlockSoundSubsystem", parameters);
        CloseWorld();
        OpenWorld("data:Worlds/Audio", &overrides);
        audio = world->FindSubsystem<AudioSubsystem>(true);
        views = world->FindSubsystem<GameViewsSubsystem>(true);
        auto* blockSounds = world->FindSubsystem<BlockSoundSubsystem>(true);
        Vector3 listener = AddListener();
        audio->Update(0.0f);
        // Granite is stone: a heavy blow (loudness 2) plays at volume 1 and is heard fully within 10.
        blockSounds->PlayImpactSound(CellValue::Make(Granite, 0, 0), listener + Vector3(6, 0, 8), 2.0f);
        ASSERT_EQ(audio->QueuedSounds().size(), 1u);
        EXPECT_EQ(audio->QueuedSounds()[0].Name, Stone);
        EXPECT_FLOAT_EQ(audio->QueuedSounds()[0].Volume, 1.0f);
        EXPECT_LE(std::abs(audio->QueuedSounds()[0].Pitch), 0.2f);
        // Loudness 0: volume 0 (dropped when due); air has no material and plays nothing.
        blockSounds->PlayImpactSound(CellValue::Make(Granite, 0, 0), listener, 0.0f);
        EXPECT_EQ(audio->QueuedSounds().back().Volume, 0.0f);
        blockSounds->PlayImpactSound(0, listener, 1.0f);
        EXPECT_EQ(audio->QueuedSounds().size(), 2u);
    }
} // namespace AudioSubsystemGlTests
