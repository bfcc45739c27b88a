// The ambient loops of a whole test world with OpenAL's silent device: a loop fades towards the
// largest target raised in a frame times the sound volume setting, plays while it can be heard and
// pauses once it is nearly silent; and the fire handler raises the fire loop by how near its fires
// are to the listener.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/platform/Time.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/audio/AmbientSoundMixer.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/fire/FireBehaviourSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunk.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "game/view/GameViewsSubsystem.h"
#include "tests/game/support/WorldGlTest.h"

namespace AmbientSoundMixerGlTests
{
    using namespace Game;
    using Engine::Vector3;

    namespace
    {
        class AmbientSoundMixerGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                savedVolume = SettingsManager::SoundsVolume();
                SettingsManager::SoundsVolume(1.0f);
                Engine::Mixer::Initialize();
                OpenWorld("data:Worlds/Ambience");
                mixer = world->FindSubsystem<AmbientSoundMixer>(true);
                audio = world->FindSubsystem<AudioSubsystem>(true);
                Engine::Time::FrameDuration = 0.1f;
            }

            void TearDown() override
            {
                CloseWorld();
                Engine::Mixer::Shutdown();
                SettingsManager::SoundsVolume(savedVolume);
                WorldGlTest::TearDown();
            }

            // Frames in which the fire loop's target is raised to each of the values.
            void Frame(std::initializer_list<float> raises = {})
            {
                for (float raise : raises)
                    mixer->FireVolume(std::max(mixer->FireVolume(), raise));
                mixer->Update(0.1f);
            }

            bool LoopState(AmbientSoundMixer::Loop loop, Engine::SoundState state) const
            {
                Engine::Sound* sound = mixer->LoopSound(loop);
                return sound == nullptr || sound->State() == state;
            }

            AmbientSoundMixer* mixer = nullptr;
            AudioSubsystem* audio = nullptr;
            float savedVolume = 1.0f;
        };
    } // namespace

    TEST_F(AmbientSoundMixerGlTest, ALoopFadesTowardsTheLargestRaiseAndPausesWhenNearlySilent)
    {
        ASSERT_TRUE(Engine::Mixer::IsAvailable());
        for (auto loop : {AmbientSoundMixer::FireLoop, AmbientSoundMixer::Fluid18Loop, AmbientSoundMixer::Fluid92Loop})
        {
            ASSERT_NE(mixer->LoopSound(loop), nullptr);
            EXPECT_TRUE(mixer->LoopSound(loop)->IsLooping());
            EXPECT_FALSE(mixer->IsLoopPlaying(loop));
        }
        SettingsManager::SoundsVolume(0.8f);
        // Two handlers raise the target in one frame: the larger counts. A tenth of a second moves the
        // volume 0.3 of the way to target x setting.
        Frame({0.25f, 0.5f});
        EXPECT_NEAR(mixer->LoopVolume(AmbientSoundMixer::FireLoop), 0.3f * 0.5f * 0.8f, 1e-5f);
        EXPECT_NEAR(mixer->LoopSound(AmbientSoundMixer::FireLoop)->Volume(), 0.3f * 0.5f * 0.8f, 1e-5f);
        EXPECT_TRUE(mixer->IsLoopPlaying(AmbientSoundMixer::FireLoop));
        EXPECT_TRUE(LoopState(AmbientSoundMixer::FireLoop, Engine::SoundState::Playing));
        EXPECT_FALSE(mixer->IsLoopPlaying(AmbientSoundMixer::Fluid18Loop));
        EXPECT_EQ(mixer->FireVolume(), 0.0f) << "targets drop back after every update";
        for (int i = 0; i < 30; ++i)
            Frame({0.5f});
        EXPECT_NEAR(mixer->LoopVolume(AmbientSoundMixer::FireLoop), 0.4f, 1e-3f);

        // Nobody raises it any more: it fades by 0.7 a frame and pauses at 2.5 % of the setting.
        int frames = 0;
        while (mixer->IsLoopPlaying(AmbientSoundMixer::FireLoop) && frames < 100)
        {
            Frame();
            ++frames;
        }
        // 0.4 x 0.7^n <= 0.02 first at n = 9.
        EXPECT_EQ(frames, 9);
        EXPECT_LE(mixer->LoopVolume(AmbientSoundMixer::FireLoop), 0.025f * 0.8f);
        EXPECT_TRUE(LoopState(AmbientSoundMixer::FireLoop, Engine::SoundState::Paused));
    }

    TEST_F(AmbientSoundMixerGlTest, WithTheSoundsTurnedOffNoLoopIsHeard)
    {
        SettingsManager::SoundsVolume(0.0f);
        for (int i = 0; i < 20; ++i)
        {
            mixer->Fluid18Volume(1.0f);
            mixer->Fluid92Volume(1.0f);
            Frame({1.0f});
        }
        for (auto loop : {AmbientSoundMixer::FireLoop, AmbientSoundMixer::Fluid18Loop, AmbientSoundMixer::Fluid92Loop})
        {
            EXPECT_EQ(mixer->LoopVolume(loop), 0.0f);
            EXPECT_FALSE(mixer->IsLoopPlaying(loop));
        }
    }

    TEST_F(AmbientSoundMixerGlTest, FiresNearTheListenerSoundLouderThanFiresFarAway)
    {
        // A player's view is the listener; fires are set beside it at growing distances.
        auto player = std::make_shared<PlayerData>();
        world->FindSubsystem<PlayerRegistrySubsystem>(true)->AddPlayer(player);
        audio->Update(0.0f);
        ASSERT_EQ(audio->ListenerPositions().size(), 1u);
        Vector3 listener = audio->ListenerPositions()[0];
        int lx = static_cast<int>(std::floor(listener.X));
        int ly = std::clamp(static_cast<int>(std::floor(listener.Y)), 2, 250);
        int lz = static_cast<int>(std::floor(listener.Z));
        for (int cx = (lx >> 4) - 1; cx <= (lx >> 4) + 1; ++cx)
            for (int cz = (lz >> 4) - 1; cz <= (lz >> 4) + 1; ++cz)
                if (terrain->ChunkAtCoords(cx, cz) == nullptr)
                    terrain->AllocateChunk(cx, cz)->State = 9;
        auto* fire = world->FindSubsystem<FireBehaviourSubsystem>(true);
        auto* clock = world->FindSubsystem<GameClockSubsystem>(true);
        std::vector<float> volumes;
        for (int distance : {2, 4, 8})
        {
            int x = lx + distance;
            terrain->WriteCellUnchecked(x, ly, lz, CellValue::Make(FireBehaviourSubsystem::FireContent, 0, 1));
            fire->AddFire(x, ly, lz, 1.0f);
            // One pass of one fire takes a second of frames; the pass begun before the fire was moved
            // finds nothing, the next one visits it.
            for (int i = 0; i < 25; ++i)
            {
                clock->FixedTimeStep(0.1f);
                clock->Update();
                mixer->Update(0.1f);
                fire->Update(0.1f);
            }
            float q = audio->CalculateListenerDistanceSquared(
                Vector3(static_cast<float>(x), static_cast<float>(ly), static_cast<float>(lz)));
            EXPECT_NEAR(fire->FireVolume(), 0.75f / (q + 0.01f), 1e-4f) << distance;
            volumes.push_back(fire->FireVolume());
            // The handler raised the mixer's target to its loudness.
            EXPECT_FLOAT_EQ(mixer->FireVolume(), fire->FireVolume());
            fire->RemoveFire(x, ly, lz);
            terrain->WriteCellUnchecked(x, ly, lz, 0);
        }
        EXPECT_GT(volumes[0], volumes[1]);
        EXPECT_GT(volumes[1], volumes[2]);
    }
} // namespace AmbientSoundMixerGlTests
