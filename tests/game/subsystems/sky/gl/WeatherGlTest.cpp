// The weather of a whole test world: its schedule of precipitation and fog from a fixed seed, the
// ramps, the storms' lightning and what a strike does, the shafts of rain and snow around each view
// (with pictures of rain and snowfall saved beside the test program), and the cells it freezes,
// covers with snow and melts.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <string>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/math/RandomGenerator.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "entity/ValueTree.h"
#include "game/generation/ContentGenerator.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/PrecipitationShaftParticleSystem.h"
#include "game/subsystems/particles/RainSplashParticleSystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/subsystems/sky/gl/SkyGlFixture.h"

namespace WeatherGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Point2;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        constexpr int Bedrock = 1;
        constexpr int Water = 18;
        constexpr int Snow = 61;
        constexpr int Ice = 62;
        constexpr int Leaves = 12;

        class WeatherGlTest : public GameTests::SkySubsystemGlTest
        {
        protected:
            void SetUp() override
            {
                SkySubsystemGlTest::SetUp();
                clock = world->FindSubsystem<GameClockSubsystem>(true);
                particles = world->FindSubsystem<ParticleSubsystem>(true);
                audio = world->FindSubsystem<AudioSubsystem>(true);
                explosions = world->FindSubsystem<ExplosionSubsystem>(true);
            }

            // dt of game time in steps of the clock (which pauses itself in a world without players) of at
            // most 0.1.
            void Step(float dt)
            {
                for (; dt > 0.0f; dt -= 0.1f)
                {
                    clock->TimeSpeed(1.0f);
                    clock->FixedTimeStep(std::min(dt, 0.1f));
                    clock->Update();
                }
            }

            // A column of the chunk at (0, 0): cells from y0 to y1 (inclusive) of the value, the top
            // height, the temperature and the humidity.
            void Column(int x, int z, int y0, int y1, int value, int temperature, int humidity)
            {
                for (int y = y0; y <= y1; ++y)
                    terrain->WriteCellUnchecked(x, y, z, CellValue::Make(value, 0, 0));
                terrain->SetTopHeight(x, z, y1);
                terrain->SetTemperature(x, z, temperature);
                terrain->SetHumidity(x, z, humidity);
            }

            int Content(int x, int y, int z) const { return terrain->ReadCellContent(x, y, z); }

            GameClockSubsystem* clock = nullptr;
            ParticleSubsystem* particles = nullptr;
            AudioSubsystem* audio = nullptr;
            ExplosionSubsystem* explosions = nullptr;
        };
    } // namespace

    TEST_F(WeatherGlTest, TheFirstPeriodsAreScheduledFromTheSeed)
    {
        struct Case
        {
            StartingConditions Start;
            float StartLow, StartHigh, StormLow, StormHigh, FogLow, FogHigh;
        };
        // In the first season: storms at full strength, fog without the season's factor.
        const Case cases[] = {{StartingConditions::Easy, 3, 6, 0.33f, 0.66f, 10, 40},
                              {StartingConditions::Hard, 0, 2, 0.66f, 1.0f, 1, 10}};
        for (const Case& c : cases)
        {
            CloseWorld();
            OpenWorld("data:Worlds/Weather");
            weather = world->FindSubsystem<WeatherSubsystem>(true);
            info = world->FindSubsystem<WorldInfoSubsystem>(true);
            info->WorldSettings->TimeOfYear = 0.125f;
            info->WorldSettings->CreationModeSetting = c.Start;
            info->TotalGameTime(100.0);
            ASSERT_EQ(weather->PrecipitationEndTime(), 0.0);
            weather->Random().Seed(77);
            Engine::RandomGenerator expected(77);
            weather->Update(0.0f);
            double start = 100.0 + 60.0 * expected.Float(c.StartLow, c.StartHigh);
            float storm = expected.Float(c.StormLow, c.StormHigh);
            double end = start + 60.0 * expected.Float(3, 6);
            float ramp = expected.Float(10, 30);
            EXPECT_DOUBLE_EQ(weather->PrecipitationStartTime(), start);
            EXPECT_FLOAT_EQ(weather->LightningIntensity(), storm);
            EXPECT_DOUBLE_EQ(weather->PrecipitationEndTime(), end);
            EXPECT_FLOAT_EQ(weather->PrecipitationRampDuration(), ramp);
            double fogStart = 100.0 + 60.0 * expected.Float(c.FogLow, c.FogHigh);
            double fogEnd = fogStart + 60.0 * expected.Float(4, 7);
            EXPECT_DOUBLE_EQ(weather->FogStartTime(), fogStart);
            EXPECT_DOUBLE_EQ(weather->FogEndTime(), fogEnd);
            EXPECT_FLOAT_EQ(weather->FogRampDuration(), expected.Float(20, 40));
            EXPECT_FALSE(weather->IsPrecipitationStarted());
            EXPECT_EQ(weather->PrecipitationIntensity(), 0.0f);

            // After the end the next period follows, 5 to 45 minutes later by the season's divisor; in
            // the fourth season (divisor 1.5) every period is a storm.
            info->WorldSettings->TimeOfYear = 0.875f;
            info->TotalGameTime(end + 1.0);
            weather->Random().Seed(3);
            expected.Seed(3);
            weather->Update(0.0f);
            double next = end + 1.0 + 60.0 * static_cast<double>(expected.Float(5, 45)) / 1.5;
            EXPECT_TRUE(expected.Bool(1.0f));
            float nextStorm = std::min(1.0f, expected.Float(0.33f, 1) * 2.0f);
            EXPECT_DOUBLE_EQ(weather->PrecipitationStartTime(), next);
            EXPECT_FLOAT_EQ(weather->LightningIntensity(), nextStorm);
        }
    }

    TEST_F(WeatherGlTest, IntensitiesRampAndTheSwitchKeepsThemAtZero)
    {
        info->TotalGameTime(1000.0);
        weather->Update(0.0f);
        weather->StartPrecipitation();
        weather->StartFog();
        EXPECT_TRUE(weather->IsPrecipitationStarted());
        EXPECT_TRUE(weather->IsFogStarted());
        // One second up for precipitation, three for fog.
        for (int i = 0; i < 4; ++i)
            weather->Update(0.25f);
        EXPECT_FLOAT_EQ(weather->PrecipitationIntensity(), 1.0f);
        EXPECT_NEAR(weather->FogIntensity(), 1.0f / 3.0f, 1e-5f);
        // Stopping ends the period a second later; it ramps down from then.
        weather->StopPrecipitation();
        EXPECT_FALSE(weather->IsPrecipitationStarted());
        weather->Update(0.5f);
        EXPECT_FLOAT_EQ(weather->PrecipitationIntensity(), 0.5f);
        // Switched off by the world's settings, both stay 0 whatever the schedule.
        weather->StartPrecipitation();
        info->WorldSettings->AdjustableFlags[0] = false;
        weather->Update(0.5f);
        EXPECT_EQ(weather->PrecipitationIntensity(), 0.0f);
        EXPECT_EQ(weather->FogIntensity(), 0.0f);

        // The fog seed is fixed for a fog period.
        int seed = weather->FogSeed();
        weather->Update(0.5f);
        EXPECT_EQ(weather->FogSeed(), seed);

        // Saved: the periods, and the current intensity under a key the load does not read.
        Entities::ValueTree saved;
        weather->Save(saved);
        EXPECT_FALSE(saved.ContainsKey("PrecipitationIntensity"));
        EXPECT_TRUE(saved.ContainsKey("LastPrecipitationIntensity"));
        EXPECT_EQ(saved.GetValue<double>("PrecipitationEndTime"), weather->PrecipitationEndTime());
        EXPECT_EQ(saved.GetValue<float>("FogRampDuration"), 3.0f);
    }

    TEST_F(WeatherGlTest, StoredRampsOfNoLengthOrNoNumberLeaveTheWeatherAndTheFogFinite)
    {
        // A world file is outside input: what it holds for the ramps, intensities and progress.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        struct Case
        {
            float Ramp, Intensity, Progress;
        };
        const Case cases[] = {{0.0f, 0.5f, 0.5f},
                              {-4.0f, 0.5f, 0.5f},
                              {nan, 0.5f, 0.5f},
                              {0.0f, nan, nan},
                              {std::numeric_limits<float>::infinity(), 2.0f, -1.0f}};
        for (const Case& c : cases)
        {
            auto stored = std::make_shared<Entities::ValueTree>();
            stored->SetValue("PrecipitationStartTime", 100.0);
            stored->SetValue("PrecipitationEndTime", 1000.0);
            stored->SetValue("PrecipitationRampDuration", c.Ramp);
            stored->SetValue("PrecipitationIntensity", c.Intensity);
            stored->SetValue("LightningIntensity", 0.0f);
            stored->SetValue("FogStartTime", 100.0);
            stored->SetValue("FogEndTime", 1000.0);
            stored->SetValue("FogRampDuration", c.Ramp);
            stored->SetValue("FogIntensity", c.Intensity);
            stored->SetValue("FogProgress", c.Progress);
            Entities::ValueTree overrides;
            overrides.SetValue("WeatherSubsystem", stored);
            CloseWorld();
            OpenWorld("data:Worlds/Weather", &overrides);
            weather = world->FindSubsystem<WeatherSubsystem>(true);
            sky = world->FindSubsystem<SkySubsystem>(true);
            info = world->FindSubsystem<WorldInfoSubsystem>(true);
            info->TotalGameTime(500.0);
            // A paused step, then running ones.
            for (float dt : {0.0f, 0.0f, 0.1f, 0.0f, 0.5f})
            {
                weather->Update(dt);
                for (float value : {weather->PrecipitationIntensity(), weather->FogIntensity()})
                {
                    EXPECT_TRUE(std::isfinite(value)) << c.Ramp << " " << c.Intensity << " step " << dt;
                    EXPECT_GE(value, 0.0f);
                    EXPECT_LE(value, 1.0f);
                }
                EXPECT_TRUE(std::isfinite(weather->FogProgress())) << c.Ramp << " " << c.Progress;
                EXPECT_TRUE(std::isfinite(weather->PrecipitationRampDuration()));
                EXPECT_GT(weather->PrecipitationRampDuration(), 0.0f);
                EXPECT_TRUE(std::isfinite(weather->FogRampDuration()));
                EXPECT_GT(weather->FogRampDuration(), 0.0f);
                ViewFrom(Vector3(8, 80, 8));
                EXPECT_TRUE(std::isfinite(sky->ViewFogDensity())) << c.Ramp << " step " << dt;
                EXPECT_TRUE(std::isfinite(sky->ViewFogBottom())) << c.Ramp << " step " << dt;
                EXPECT_TRUE(std::isfinite(sky->ViewFogFactor(Vector3(40, 70, 8)))) << c.Ramp << " step " << dt;
            }
            // The fog period is under way: its fog came on.
            EXPECT_GT(weather->FogIntensity(), 0.0f) << c.Ramp;
        }
    }

    TEST_F(WeatherGlTest, StormsStrikeTheHighestColumnOnlyAtFullPrecipitation)
    {
        GameTests::FillFloor(*terrain, 0, 64, CellValue::Make(Bedrock, 0, 0));
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
                terrain->SetTopHeight(x, z, 63);
        terrain->SetTopHeight(8, 8, 90);
        weather->LightningIntensity(1e6f);
        // Almost full is not a storm.
        weather->PrecipitationIntensity(0.999f);
        for (int i = 0; i < 30 && !sky->LightningStrikePosition(); ++i)
        {
            Step(0.1f);
            weather->StartPrecipitation();
            weather->PrecipitationIntensity(0.999f);
            weather->Update(0.0f);
        }
        EXPECT_FALSE(sky->LightningStrikePosition().has_value());
        for (int i = 0; i < 30 && !sky->LightningStrikePosition(); ++i)
        {
            Step(0.1f);
            weather->PrecipitationIntensity(1.0f);
            weather->Update(0.0f);
        }
        ASSERT_TRUE(sky->LightningStrikePosition().has_value());
        Vector3 strike = *sky->LightningStrikePosition();
        int x = static_cast<int>(strike.X), z = static_cast<int>(strike.Z);
        EXPECT_EQ(strike.Y, static_cast<float>(terrain->TopHeight(x, z)));
        EXPECT_GE(strike.Y, 63.0f);
        EXPECT_GE(x, -8);
        EXPECT_LE(x, 23);

        // A manual strike takes the highest of 300 random columns about 32 ahead: one of a raised patch.
        for (int px = 6; px <= 10; ++px)
            for (int pz = 6; pz <= 10; ++pz)
                terrain->SetTopHeight(px, pz, 95);
        sky->LightningStrikePosition(std::nullopt);
        Step(1.1f);
        weather->ManualLightningStrike(Vector3(8.5f, 70, -23.5f), Vector3(0, 0, 1));
        ASSERT_TRUE(sky->LightningStrikePosition().has_value());
        Vector3 manual = *sky->LightningStrikePosition();
        EXPECT_EQ(manual.Y, 95.0f);
        EXPECT_GE(manual.X, 6.0f);
        EXPECT_LE(manual.X, 10.0f);
        EXPECT_GE(manual.Z, 6.0f);
        EXPECT_LE(manual.Z, 10.0f);
    }

    TEST_F(WeatherGlTest, AStrikeThundersBurnsAndBlowsUpItsCell)
    {
        GameTests::FillFloor(*terrain, 1, 64, CellValue::Make(Bedrock, 0, 0));
        // The listener: the player's view at a known place.
        auto player = std::make_shared<PlayerData>();
        world->FindSubsystem<PlayerRegistrySubsystem>(true)->AddPlayer(player);
        GameViewWidget& playerView = player->View();
        auto* listener = playerView.FindCamera<FrozenCamera>(true);
        playerView.ActiveCamera(listener);
        listener->SetupView(Vector3(0.5f, 66, 0.5f), Vector3(1, 0, 0), Vector3(0, 1, 0));
        audio->Update(0.0f);
        ASSERT_EQ(audio->ListenerPositions().size(), 1u);

        struct Case
        {
            float Distance;
            const char* Folder;
            float Volume;
        };
        const Case cases[] = {{30, SkySubsystem::NearThunderSoundName, 1.0f},
                              {150, SkySubsystem::FarThunderSoundName, 0.8f},
                              {400, nullptr, 0.0f}};
        for (const Case& c : cases)
        {
            sky->LightningStrikePosition(std::nullopt);
            Step(1.0f);
            Step(0.1f);
            std::size_t queued = audio->QueuedSounds().size();
            sky->MakeLightningStrike(Vector3(0.5f + c.Distance, 63, 0.5f), true);
            ASSERT_TRUE(sky->LightningStrikePosition().has_value());
            if (c.Folder == nullptr)
            {
                EXPECT_EQ(audio->QueuedSounds().size(), queued) << c.Distance;
                continue;
            }
            ASSERT_EQ(audio->QueuedSounds().size(), queued + 1) << c.Distance;
            const auto& sound = audio->QueuedSounds().back();
            EXPECT_NE(sound.Name.find(c.Folder), std::string::npos) << sound.Name;
            EXPECT_FLOAT_EQ(sound.Volume, c.Volume);
            EXPECT_NEAR(sound.Time - clock->GameTime(), c.Distance / 120.0f, 1e-4);
        }

        // A second strike within a second of the last, even after its bolt, is ignored.
        sky->LightningStrikePosition(std::nullopt);
        Step(0.1f);
        std::size_t requests = explosions->Requests().size();
        sky->MakeLightningStrike(Vector3(4, 63, 4), true);
        EXPECT_FALSE(sky->LightningStrikePosition().has_value());
        EXPECT_EQ(explosions->Requests().size(), requests);

        // A manual strike always blows up the cell above the struck one and throws its debris.
        Step(1.0f);
        Step(0.1f);
        std::size_t systems = particles->ParticleSystems().size();
        sky->MakeLightningStrike(Vector3(4.5f, 63, 4.5f), true);
        ASSERT_EQ(explosions->Requests().size(), requests + 1);
        const ExplosionRequest& blast = explosions->Requests().back();
        EXPECT_EQ(Point2(blast.X, blast.Z), Point2(4, 4));
        EXPECT_EQ(blast.Y, 64);
        EXPECT_TRUE(blast.Pressure == 19.0f || blast.Pressure == 39.0f);
        EXPECT_FALSE(blast.IsIncendiary);
        EXPECT_TRUE(blast.NoExplosionSound);
        EXPECT_EQ(particles->ParticleSystems().size(), systems + 1) << "the struck bedrock's debris";

        // Next to leaves a storm's strike does not explode; in the air it throws no debris.
        terrain->WriteCellUnchecked(9, 64, 9, CellValue::Make(Leaves, 0, 0));
        sky->LightningStrikePosition(std::nullopt);
        Step(1.0f);
        Step(0.1f);
        requests = explosions->Requests().size();
        systems = particles->ParticleSystems().size();
        sky->MakeLightningStrike(Vector3(8.5f, 65, 8.5f), false);
        EXPECT_EQ(explosions->Requests().size(), requests);
        EXPECT_EQ(particles->ParticleSystems().size(), systems);

        // A world whose environment stands still only thunders.
        info->WorldSettings->ModeSetting1 = EnvironmentBehaviour::Static;
        sky->LightningStrikePosition(std::nullopt);
        Step(1.0f);
        Step(0.1f);
        sky->MakeLightningStrike(Vector3(2.5f, 63, 2.5f), true);
        EXPECT_TRUE(sky->LightningStrikePosition().has_value());
        EXPECT_EQ(explosions->Requests().size(), requests);
    }

    TEST_F(WeatherGlTest, AStrikeFadesByTheGameClockHoweverManyViewsDrawIt)
    {
        GameTests::FillFloor(*terrain, 1, 64, CellValue::Make(Bedrock, 0, 0));
        Game::GameViewWidget secondView{nullptr, 1};
        GameTests::PlaceView(secondView,
                             Vector2(static_cast<float>(GameTests::Width), static_cast<float>(GameTests::Height)));
        Game::FrozenCamera secondCamera{secondView};
        auto drawBolt = [&](Game::FrozenCamera& cam)
        {
            cam.SetupView(Vector3(0.5f, 70, 0.5f), Vector3(1, 0.2f, 0), Vector3(0, 1, 0));
            cam.PrepareForDrawing(std::nullopt);
            Engine::GraphicsDevice::RenderTarget(target);
            sky->Draw(cam, sky->DrawOrders()[2]);
            Engine::GraphicsDevice::RenderTarget(nullptr);
        };
        // Steps of 0.05 s of game time, each drawn by the number of views.
        auto stepAndDraw = [&](int views)
        {
            Step(0.05f);
            sky->Update(clock->FrameDelta());
            if (views > 0)
                drawBolt(camera);
            if (views > 1)
                drawBolt(secondCamera);
        };
        for (int views : {0, 1, 2})
        {
            sky->LightningStrikePosition(std::nullopt);
            Step(1.1f);
            sky->MakeLightningStrike(Vector3(30.5f, 63, 0.5f), true);
            ASSERT_TRUE(sky->LightningStrikePosition().has_value()) << views;
            // Each step takes its length over a pace of 0.3 to 0.75 s that wanders with the game time:
            // the same with no view, one or two (split screen).
            float expected = 1.0f;
            for (int i = 0; i < 5; ++i)
            {
                stepAndDraw(views);
                float k = 0.3f +
                          0.45f * (0.5f * static_cast<float>(std::sin(std::fmod(clock->GameTime(), 6.2831855))) + 0.5f);
                expected -= clock->FrameDelta() / k;
                EXPECT_NEAR(sky->LightningStrikeBrightness(), expected, 1e-4f) << views << " views, step " << i;
            }
            // So a strike lasts at most 0.75 s of game time, drawn or not...
            for (int i = 0; i < 12; ++i)
                stepAndDraw(views);
            EXPECT_FALSE(sky->LightningStrikePosition().has_value()) << views << " views";
            EXPECT_EQ(sky->LightningStrikeBrightness(), 0.0f) << views << " views";
            // ...and the next strike is taken once a second has passed.
            Step(1.1f);
            sky->MakeLightningStrike(Vector3(20.5f, 63, 0.5f), true);
            EXPECT_TRUE(sky->LightningStrikePosition().has_value()) << views << " views";
        }
    }

    TEST_F(WeatherGlTest, EachViewKeepsItsShaftsAroundItsCamera)
    {
        SettingsManager::VisibilityRange(64);
        SetTime(0.5f);
        auto drawAt = [&](FrozenCamera& cam, const Vector3& position)
        {
            cam.SetupView(position, Vector3(1, 0, 0), Vector3(0, 1, 0));
            cam.PrepareForDrawing(std::nullopt);
            weather->Draw(cam, 50);
        };
        // A fresh view standing on a column centre: every column within 7.
        drawAt(camera, Vector3(0.5f, 80, 0.5f));
        const ViewShaftMap& shafts = weather->GetViewShafts(&view);
        EXPECT_EQ(shafts.size(), 149u);
        for (const auto& [column, shaft] : shafts)
        {
            EXPECT_EQ(shaft->Column(), column);
            EXPECT_EQ(shaft->View(), &view);
            EXPECT_TRUE(particles->ContainsParticleSystem(shaft));
            EXPECT_LE(std::hypot(column.X, column.Y), 7.0f);
        }
        EXPECT_EQ(weather->RainColor(), Color(255, 255, 255));
        EXPECT_EQ(weather->SnowColor(), weather->RainColor());

        // Small moves change nothing, also when they go up; the colours follow the light every pass.
        std::set<PrecipitationShaftParticleSystem*> first;
        for (const auto& [column, shaft] : shafts)
            first.insert(shaft);
        SetTime(0.0f);
        drawAt(camera, Vector3(1.4f, 95, 0.5f));
        EXPECT_EQ(shafts.size(), 149u);
        EXPECT_EQ(weather->RainColor(), Color(38, 38, 38));
        // A longer move drops the columns left behind (beyond 7 and a margin) and adds those ahead.
        drawAt(camera, Vector3(3.5f, 80, 0.5f));
        for (const auto& [column, shaft] : shafts)
            EXPECT_LE(std::hypot(column.X + 0.5f - 3.5f, column.Y + 0.5f - 0.5f), std::sqrt(50.0f));
        EXPECT_TRUE(shafts.contains(Point2(10, 0)));
        EXPECT_FALSE(shafts.contains(Point2(-7, 0)));
        EXPECT_TRUE(shafts.contains(Point2(-3, 0))) << "kept within the margin";
        int kept = 0;
        for (const auto& [column, shaft] : shafts)
            kept += first.contains(shaft) ? 1 : 0;
        EXPECT_GT(kept, 100);
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(
                      particles->ParticleSystems().begin(), particles->ParticleSystems().end(),
                      [](const auto& s) { return dynamic_cast<PrecipitationShaftParticleSystem*>(s.get()); })),
                  shafts.size());

        // A second view keeps its own set, also over the same columns; a longer range gives wider sets.
        SettingsManager::VisibilityRange(160);
        GameViewWidget other(nullptr, 1);
        GameTests::PlaceView(other, Vector2(GameTests::Width, GameTests::Height));
        FrozenCamera otherCamera(other);
        drawAt(otherCamera, Vector3(3.5f, 80, 0.5f));
        const ViewShaftMap& otherShafts = weather->GetViewShafts(&other);
        EXPECT_TRUE(otherShafts.contains(Point2(12, 0)));
        EXPECT_FALSE(otherShafts.contains(Point2(13, 0)));
        EXPECT_NE(otherShafts.at(Point2(3, 0)), shafts.at(Point2(3, 0)));
    }

    TEST_F(WeatherGlTest, RainAndSnowFallInTheShaftsAndLand)
    {
        SettingsManager::VisibilityRange(64);
        SetTime(0.5f);
        // A bedrock floor with its top at y 63: warm and wet to the east of x 0, frozen to the west.
        GameTests::FillFloor(*terrain, 2, 64, CellValue::Make(Bedrock, 0, 0));
        for (int x = -32; x < 48; ++x)
            for (int z = -32; z < 48; ++z)
            {
                terrain->SetTopHeight(x, z, 63);
                terrain->SetTemperature(x, z, x >= 0 ? 10 : 0);
                terrain->SetHumidity(x, z, 12);
            }
        EXPECT_EQ(weather->GetPrecipitationShaftInfo(5, 5).Type, PrecipitationType::Rain);
        EXPECT_EQ(weather->GetPrecipitationShaftInfo(-5, 5).Type, PrecipitationType::Snow);
        EXPECT_EQ(weather->GetPrecipitationShaftInfo(5, 5).YLimit, 64);
        // Warm and dry: rain of no intensity.
        terrain->SetTemperature(20, 20, 12);
        terrain->SetHumidity(20, 20, 4);
        weather->PrecipitationIntensity(1.0f);
        EXPECT_EQ(weather->GetPrecipitationShaftInfo(20, 20).Intensity, 0.0f);
        EXPECT_EQ(weather->GetPrecipitationShaftInfo(5, 5).Intensity, 1.0f);

        struct Case
        {
            Vector3 Eye;
            Vector3 Direction;
            PrecipitationType Type;
            const char* Picture;
        };
        const Case cases[] = {
            {Vector3(4.5f, 66, 8.5f), Vector3(1, -0.2f, 0), PrecipitationType::Rain, "weather_rain"},
            {Vector3(-4.5f, 66, 8.5f), Vector3(-1, -0.2f, 0), PrecipitationType::Snow, "weather_snow"}};
        // The frozen camera takes the view of the camera it follows: made active first, then placed.
        pictureView.ActiveCamera(&pictureCamera);
        for (const Case& c : cases)
        {
            pictureCamera.SetupView(c.Eye, c.Direction, Vector3(0, 1, 0));
            FramesUntilMeshed(pictureCamera, -16, -16, 31, 31, 2);
            std::shared_ptr<Engine::Image> image;
            int splashes = 0;
            for (int frame = 0; frame < 240; ++frame)
            {
                Step(1.0f / 60.0f);
                particles->Update(0.0f);
                Engine::GraphicsDevice::RenderTarget(pictureTarget);
                Engine::GraphicsDevice::Clear(Color(0, 0, 0, 255), 1.0f);
                pictureCamera.PrepareForDrawing(std::nullopt);
                sky->Draw(pictureCamera, sky->DrawOrders()[0]);
                sky->Draw(pictureCamera, sky->DrawOrders()[1]);
                weather->Draw(pictureCamera, 50);
                terrainSubsystem->Draw(pictureCamera, 0);
                terrainSubsystem->Draw(pictureCamera, 100);
                particles->Draw(pictureCamera, 300);
                sky->Draw(pictureCamera, sky->DrawOrders()[2]);
                image = pictureTarget->GetImage();
                Engine::GraphicsDevice::RenderTarget(nullptr);
                bool splashing = c.Type == PrecipitationType::Rain
                                     ? weather->RainSplashParticles()->HasActiveParticles()
                                     : weather->SnowSplashParticles()->HasActiveParticles();
                splashes += splashing ? 1 : 0;
            }
            {
                std::ofstream out(std::string(c.Picture) + ".png", std::ios::binary | std::ios::trunc);
                Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
            }
            // Ahead of the camera the shafts fall with the column's kind; behind it they rest.
            int falling = 0;
            for (const auto& [column, shaft] : weather->GetViewShafts(&pictureView))
            {
                float ahead = (static_cast<float>(column.X) + 0.5f - c.Eye.X) * c.Direction.X;
                int active = 0;
                for (const auto& drop : shaft->Drops())
                    active += drop.IsActive ? 1 : 0;
                if (ahead > 2.0f && std::abs(column.Y + 0.5f - c.Eye.Z) < 1.0f)
                {
                    EXPECT_TRUE(shaft->IsVisible());
                    EXPECT_EQ(shaft->Type(), c.Type);
                    falling += active;
                }
                if (ahead < -2.0f && std::abs(column.Y + 0.5f - c.Eye.Z) < 1.0f)
                {
                    EXPECT_FALSE(shaft->IsVisible());
                }
            }
            EXPECT_GT(falling, 0) << c.Picture;
            EXPECT_GT(splashes, 100) << "drops land on the floor: " << c.Picture;
        }
    }

    TEST_F(WeatherGlTest, FreezingWeatherFreezesShoresAndLaysSnowRainMeltsIt)
    {
        TerrainChunk* chunk = terrain->AllocateChunk(0, 0);
        chunk->State = 9;
        // Frozen columns: shore water, open water, bare bedrock, bedrock at the world's top, ice.
        Column(1, 1, 60, 64, Water, 0, 8);
        Column(2, 1, 60, 64, Bedrock, 0, 8);
        Column(6, 6, 60, 64, Water, 0, 8);
        Column(5, 6, 60, 64, Water, 0, 8);
        Column(7, 6, 60, 64, Water, 0, 8);
        Column(6, 5, 60, 64, Water, 0, 8);
        Column(6, 7, 60, 64, Water, 0, 8);
        Column(10, 10, 60, 64, Bedrock, 0, 8);
        Column(12, 12, 250, 254, Bedrock, 0, 8);
        // Two ice columns, one on each side of the snow-on-ice rule.
        int coveredX = -1, bareX = -1;
        for (int x = 0; x < 16 && (coveredX < 0 || bareX < 0); ++x)
            (WeatherSubsystem::ShouldCoverIceWithSnow(x, 14) ? coveredX : bareX) = x;
        ASSERT_GE(coveredX, 0);
        ASSERT_GE(bareX, 0);
        Column(coveredX, 14, 60, 64, Ice, 0, 8);
        Column(bareX, 14, 60, 64, Ice, 0, 8);
        // Rain columns: a stack of ice and snow on bedrock, and one of a warm dry place.
        Column(3, 10, 60, 62, Bedrock, 10, 12);
        terrain->WriteCellUnchecked(3, 63, 10, CellValue::Make(Ice, 0, 0));
        terrain->WriteCellUnchecked(3, 64, 10, CellValue::Make(Snow, 0, 0));
        terrain->SetTopHeight(3, 10, 64);
        Column(4, 12, 60, 62, Bedrock, 12, 2);
        terrain->WriteCellUnchecked(4, 63, 12, CellValue::Make(Snow, 0, 0));
        terrain->SetTopHeight(4, 12, 63);

        float shore = terrainSubsystem->ContentGenerator()->ShoreDistance(1, 1);
        weather->PrecipitationIntensity(1.0f);
        weather->ApplyCellEffects(*chunk, 1.0f, 1.0f, false);
        // Still water freezes next to a solid shore (away from the open sea), not surrounded by water.
        EXPECT_EQ(Content(1, 64, 1), shore > -35.0f ? Ice : Water);
        EXPECT_EQ(Content(6, 64, 6), Water);
        EXPECT_EQ(Content(6, 65, 6), 0);
        EXPECT_EQ(Content(10, 65, 10), Snow);
        EXPECT_EQ(Content(12, 255, 12), 0);
        EXPECT_EQ(Content(coveredX, 65, 14), Snow);
        EXPECT_EQ(Content(bareX, 65, 14), 0);
        // Rain takes the snow and the ice away down to the bedrock.
        EXPECT_EQ(Content(3, 64, 10), 0);
        EXPECT_EQ(Content(3, 63, 10), 0);
        EXPECT_EQ(Content(3, 62, 10), Bedrock);
        EXPECT_EQ(Content(4, 63, 12), 0);

        // The steady sweep lays no snow while it is only snowing lightly; a new chunk is covered anyway.
        Column(11, 3, 60, 64, Bedrock, 0, 8);
        weather->PrecipitationIntensity(0.3f);
        weather->ApplyCellEffects(*chunk, 1.0f, 1.0f, false);
        EXPECT_EQ(Content(11, 65, 3), 0);
        weather->OnChunkInitialized(*chunk);
        EXPECT_EQ(Content(11, 65, 3), Snow);
        // A world whose environment stands still keeps its cells.
        Column(13, 3, 60, 64, Bedrock, 0, 8);
        info->WorldSettings->ModeSetting1 = EnvironmentBehaviour::Static;
        weather->PrecipitationIntensity(1.0f);
        weather->OnChunkScanned(*chunk);
        weather->OnChunkInitialized(*chunk);
        EXPECT_EQ(Content(13, 65, 3), 0);
    }
} // namespace WeatherGlTests
