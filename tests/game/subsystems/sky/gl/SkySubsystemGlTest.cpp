// The sky's light over the day and its fog per view: the haze by the visibility range, the fog
// layer of the weather, the fog inside water and magma, and the background it paints, in a whole
// test world; and a generated world drawn through a camera in the sky's fog.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/math/Rectangle.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Time.h"
#include "game/blocks/BlockTintMap.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/generation/ContentGenerator.h"
#include "game/generation/NoiseTerrainGenerator.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/sky/TimeOfDaySubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/ui/views/WorldViewWidget.h"
#include "game/view/FrozenCamera.h"
#include "game/view/SpawnPositionCamera.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/subsystems/sky/gl/SkyGlFixture.h"
#include "tests/game/support/ImageDifference.h"
#include "tests/game/support/TestView.h"
#include "tests/game/support/WorldGlTest.h"

namespace SkySubsystemGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector2;
    using Engine::Vector3;
    using GameTests::Height;
    using GameTests::SkySubsystemGlTest;
    using GameTests::Width;

    TEST_F(SkySubsystemGlTest, DaylightAndSkyLightFollowTheTimeOfDay)
    {
        // The phases of TimeOfYear 0.125: dawn 0.2 .. 0.3, day .. 0.7, dusk .. 0.8, night .. 0.2.
        struct Case
        {
            float Time;
            int Day;
            float Intensity;
            int Light;
        };
        const Case cases[] = {
            {0.5f, 0, 1.0f, 15},
            {0.9f, 0, 0.0f, 3},
            {0.1f, 1, 0.0f, 3},
            {0.22f, 2, 0.2f, 5},
            {0.76f, 0, 0.4f, 8},
            {0.7f, 0, 1.0f, 15},
            // A night at full moon (the moon is full from half a day before a day count of 8k to half a
            // day after it) is lighter.
            {0.0f, 8, 0.0f, 6},
        };
        for (const Case& c : cases)
        {
            SetTime(c.Time, c.Day);
            EXPECT_NEAR(sky->SkyLightIntensity(), c.Intensity, 1e-4f) << c.Time;
            EXPECT_EQ(sky->SkyLightValue(), c.Light) << c.Time;
        }
        // Exactly 0 through the night, linear across the dawn.
        for (float t = 0.81f; t < 1.19f; t += 0.01f)
            EXPECT_EQ(sky->CalculateLightIntensity(t - std::floor(t)), 0.0f) << t;
        for (float t = 0.2f; t < 0.3f; t += 0.01f)
            EXPECT_NEAR(sky->CalculateLightIntensity(t), (t - 0.2f) / 0.1f, 1e-4f) << t;
        // The world settings can hold the time of day: midnight stays dark whatever the time.
        info->WorldSettings->TimeOfDayMode = Game::TimeOfDayMode::Night;
        SetTime(0.5f);
        EXPECT_EQ(sky->SkyLightIntensity(), 0.0f);
    }

    // An offset that no load bounded (set while playing) still lights the world from the light table:
    // the light level of a NaN intensity indexed the table at an arbitrary place and crashed the game.
    TEST_F(SkySubsystemGlTest, AnOffsetFarOutOfRangeStillLightsTheWorldFromTheTable)
    {
        const int levels[] = {3, 5, 6, 7, 8, 9, 11, 13, 15};
        for (double offset : {-1.0e308, 1.0e308, -std::numeric_limits<double>::infinity()})
        {
            info->TotalGameTime(0.0);
            day->TimeOfDayOffset(offset);
            sky->Update(0.0f);
            sky->Update(0.0f);
            EXPECT_NE(std::find(std::begin(levels), std::end(levels), sky->SkyLightValue()), std::end(levels))
                << offset << ": " << sky->SkyLightValue();
            EXPECT_TRUE(sky->SkyLightIntensity() >= 0.0f && sky->SkyLightIntensity() <= 1.0f) << offset;
        }
    }

    TEST_F(SkySubsystemGlTest, MoonPhaseChangesHalfADayAfterEachDayCount)
    {
        struct Case
        {
            double Day;
            int Phase;
        };
        const Case cases[] = {{0.3, 4}, {0.49, 4}, {0.51, 5},  {1.49, 5}, {1.51, 6},
                              {3.6, 0}, {-3.2, 1}, {-10.0, 2}, {-0.6, 3}, {-79.7, 4}};
        for (const Case& c : cases)
        {
            info->TotalGameTime(0.0);
            day->TimeOfDayOffset(c.Day - 0.3);
            sky->Update(0.0f);
            EXPECT_EQ(sky->MoonPhase(), c.Phase) << c.Day;
        }
    }

    TEST_F(SkySubsystemGlTest, HazeAndLayerByVisibilityRangeAndWeather)
    {
        SetTime(0.5f);
        Vector3 eye(8, 100, 8);
        struct Case
        {
            int Range;
            float Precipitation;
            float HazeStart, HazeComplete, YMultiplier;
        };
        const Case cases[] = {
            // No weather: the haze runs from half the range to the range.
            {128, 0.0f, 64.0f, 128.0f, 0.5f},
            {64, 0.0f, 32.0f, 64.0f, 0.25f},
            // Full precipitation: from the eye to 0.8 of the range, vertical distances counting more.
            {128, 1.0f, 0.0f, 102.4f, 1.0f},
        };
        for (const Case& c : cases)
        {
            SettingsManager::VisibilityRange(c.Range);
            weather->PrecipitationIntensity(c.Precipitation);
            sky->Update(0.0f);
            EXPECT_EQ(sky->VisibilityRange(), static_cast<float>(c.Range));
            ViewFrom(eye);
            EXPECT_TRUE(sky->IsSkyVisible());
            EXPECT_EQ(sky->ViewUnderWaterDepth(), 0.0f);
            EXPECT_NEAR(sky->ViewHazeStart(), c.HazeStart, 1e-3f);
            EXPECT_NEAR(sky->ViewHazeDensity(), 1.0f / (c.HazeComplete - c.HazeStart), 1e-6f);
            EXPECT_NEAR(sky->FogYMultiplier(), c.YMultiplier, 1e-6f);
            EXPECT_EQ(sky->ViewFogDensity(), 0.0f) << "no fog from the weather";
            // Along the ground: nothing before the haze starts, everything where it is complete.
            EXPECT_NEAR(sky->CalculateFog(eye, eye + Vector3(c.HazeStart, 0, 0)), 0.0f, 1e-4f);
            EXPECT_NEAR(sky->CalculateFog(eye, eye + Vector3(0, 0, (c.HazeStart + c.HazeComplete) / 2)), 0.5f, 1e-4f);
            EXPECT_EQ(sky->CalculateFog(eye, eye + Vector3(c.HazeComplete + 1, 0, 0)), 1.0f);
            // Upwards the distance counts by the vertical factor.
            float up = (c.HazeStart + c.HazeComplete) / 2 / c.YMultiplier;
            EXPECT_NEAR(sky->CalculateFog(eye, eye + Vector3(0, up, 0)), 0.5f, 1e-3f);
        }

        // Without fog drawing the haze and the layer go, the colour stays.
        Color colour = sky->ViewFogColor();
        sky->DrawFogEnabled(false);
        weather->FogIntensity(1.0f);
        ViewFrom(eye);
        EXPECT_EQ(sky->ViewHazeDensity(), 0.0f);
        EXPECT_EQ(sky->ViewFogDensity(), 0.0f);
        EXPECT_EQ(sky->CalculateFog(eye, eye + Vector3(5000, 0, 0)), 0.0f);
        EXPECT_TRUE(Near(sky->ViewFogColor(), colour, 1));
    }

    TEST_F(SkySubsystemGlTest, TheWeathersFogLayerKeepsItsShapeForOneFogPeriod)
    {
        SetTime(0.5f);
        Vector3 eye(8, 70, 8);
        weather->FogIntensity(1.0f);
        weather->FogProgress(0.5f);
        for (int seed : {7, 1234, -99})
        {
            weather->FogSeed(seed);
            ViewFrom(eye);
            float bottom = sky->ViewFogBottom(), top = sky->ViewFogTop(), density = sky->ViewFogDensity();
            EXPECT_GE(bottom, 62.0f);
            EXPECT_LE(bottom, 180.0f);
            EXPECT_GE(top - bottom, 12.0f);
            EXPECT_LE(top - bottom, 80.0f);
            EXPECT_GE(density, 0.04f);
            EXPECT_LE(density, 0.1f);
            // The next frame of the same period: the same layer.
            ViewFrom(eye + Vector3(3, 0, 0));
            EXPECT_EQ(sky->ViewFogBottom(), bottom);
            EXPECT_EQ(sky->ViewFogTop(), top);
            EXPECT_EQ(sky->ViewFogDensity(), density);

            // Through the middle of the layer the fog grows with distance; far above it there is none.
            float middle = (bottom + top) / 2;
            Vector3 inside(8, middle, 8);
            float nearFog = sky->CalculateLayerFog(inside, inside + Vector3(2, 0, 0));
            float farFog = sky->CalculateLayerFog(inside, inside + Vector3(8, 0, 0));
            EXPECT_GT(nearFog, 0.0f);
            EXPECT_GT(farFog, nearFog);
            EXPECT_EQ(sky->CalculateLayerFog(Vector3(0, 300, 0), Vector3(100, 300, 0)), 0.0f);
            EXPECT_EQ(sky->CalculateLayerFog(Vector3(0, 20, 0), Vector3(100, 30, 0)), 0.0f);
            // Looking down through the whole layer from above it: its thickness at its mean density.
            Vector3 above(8, top + 10, 8), below(8, bottom - 10, 8);
            float through = (top - bottom) * density * sky->FogYMultiplier();
            EXPECT_NEAR(sky->CalculateLayerFog(above, below), std::min(through, 1.0f), 1e-4f);
            EXPECT_GE(sky->CalculateFog(inside, inside + Vector3(8, 0, 0)), farFog);
        }
        // Fog greys the sky.
        Color foggy = sky->CalculateSkyColor(Vector3(0, 1, 0), 8);
        weather->FogIntensity(0.0f);
        ViewFrom(eye);
        Color clear = sky->CalculateSkyColor(Vector3(0, 1, 0), 8);
        EXPECT_GT(clear.B() - clear.R(), foggy.B() - foggy.R());
    }

    TEST_F(SkySubsystemGlTest, TwilightTintsTheHorizonWhereTheSunGoes)
    {
        // In the middle of the dusk the +X horizon glows, the -X horizon does not; at midday neither.
        SetTime(day->Middusk());
        Color west = sky->CalculateSkyColor(Vector3(1, 0, 0), 8);
        Color east = sky->CalculateSkyColor(Vector3(-1, 0, 0), 8);
        EXPECT_GT(west.R(), east.R() + 60);
        // The twilights glow least in the third season of the year.
        info->WorldSettings->TimeOfYear = 0.625f;
        day->UpdateDayPhases();
        SetTime(day->Middusk());
        Color autumnWest = sky->CalculateSkyColor(Vector3(1, 0, 0), 8);
        Color autumnEast = sky->CalculateSkyColor(Vector3(-1, 0, 0), 8);
        EXPECT_GT(autumnWest.R(), autumnEast.R());
        EXPECT_LT(autumnWest.R() - autumnEast.R(), 40);
        EXPECT_EQ(sky->CalculateSkyColor(Vector3(0, 1, 0), 8), sky->CalculateSkyColor(Vector3(0, 5, 0), 8));
        SetTime(day->Midday());
        EXPECT_EQ(sky->CalculateSkyColor(Vector3(1, 0, 0), 8), sky->CalculateSkyColor(Vector3(-1, 0, 0), 8));
        // Straight down the view has no side: the plain horizon colour, not a broken one.
        Color down = sky->CalculateSkyColor(Vector3(0, -1, 0), 8);
        EXPECT_GT(down.B(), 150);
        ViewFrom(Vector3(8, 100, 8), Vector3(0, -1, 0));
        EXPECT_GT(sky->ViewFogColor().B(), 150);
    }

    TEST_F(SkySubsystemGlTest, InsideWaterAndMagmaTheViewFogsThick)
    {
        SetTime(0.5f);
        terrain->AllocateChunk(0, 0);
        // A water column from y 40 up to a full cell at y 63, whose surface lies at 63.875; a dry, mild
        // column.
        for (int y = 40; y <= 63; ++y)
            terrain->WriteCellUnchecked(5, y, 5, CellValue::Make(Fluid18Block::Index, 0, 0));
        terrain->SetTemperature(5, 5, 8);
        terrain->SetHumidity(5, 5, 0);
        float surface = 63.875f;

        // Just under the surface in full daylight: the clearest water.
        ViewFrom(Vector3(5.5f, 62.5f, 5.5f));
        EXPECT_NEAR(sky->ViewUnderWaterDepth(), surface + 0.1f - 62.5f, 1e-5f);
        EXPECT_FALSE(sky->IsSkyVisible());
        EXPECT_NEAR(sky->ViewHazeDensity(), 0.1f, 1e-6f);
        EXPECT_EQ(sky->ViewHazeStart(), 0.0f);
        EXPECT_EQ(sky->ViewFogDensity(), 0.0f);
        EXPECT_EQ(sky->FogYMultiplier(), 1.0f);
        Color water = BlockTintMap::FluidTintMap.Lookup(8 + WeatherSubsystem::HeightTemperatureOffset(62), 0);
        EXPECT_EQ(sky->ViewFogColor(), Color::MultiplyRgb(water, 0.66f));

        // Up to 0.1 above the surface still counts as inside; above that the open air.
        ViewFrom(Vector3(5.5f, surface + 0.05f, 5.5f));
        EXPECT_NEAR(sky->ViewUnderWaterDepth(), 0.05f, 1e-5f);
        ViewFrom(Vector3(5.5f, surface + 0.12f, 5.5f));
        EXPECT_LE(sky->ViewUnderWaterDepth(), 0.0f);
        EXPECT_TRUE(sky->IsSkyVisible());

        // Deep, humid and at night: thicker and darker.
        terrain->SetHumidity(5, 5, 15);
        SetTime(0.0f);
        ViewFrom(Vector3(5.5f, 44.0f, 5.5f));
        float depth = surface + 0.1f - 44.0f;
        float a = 0.5f, b = 1.0f + (0.2f - 1.0f) * std::min(0.075f * (depth - 2.0f), 1.0f), c = 0.33f;
        EXPECT_NEAR(sky->ViewHazeDensity(), 0.25f + (0.1f - 0.25f) * a * b * c, 1e-5f);
        EXPECT_LT(sky->ViewFogColor().B(), water.B() / 4);

        // Magma counts a whole unit above its surface (within its top cell) and glows orange whatever
        // the light.
        for (int y = 40; y <= 63; ++y)
            terrain->WriteCellUnchecked(5, y, 5, CellValue::Make(Fluid92Block::Index, 0, 0));
        ViewFrom(Vector3(5.5f, surface + 0.075f, 5.5f));
        EXPECT_EQ(sky->ViewUnderWaterDepth(), 0.0f);
        EXPECT_NEAR(sky->ViewUnderMagmaDepth(), 0.925f, 1e-4f);
        EXPECT_EQ(sky->ViewFogColor(), Color(255, 80, 0, 255));
        EXPECT_EQ(sky->ViewHazeDensity(), 10.0f);
        EXPECT_FALSE(sky->IsSkyVisible());
    }

    TEST_F(SkySubsystemGlTest, TheBackgroundIsTheFogColourInsideTheView)
    {
        SetTime(0.5f);
        // The widget tree clips the world's drawing to the view's rectangle.
        std::optional<Engine::Rectangle> scissor;
        auto drawPasses = [&](std::initializer_list<int> passes)
        {
            Engine::GraphicsDevice::RenderTarget(target);
            Engine::GraphicsDevice::Clear(Color(0, 0, 0, 255), 1.0f);
            if (scissor)
                Engine::GraphicsDevice::ScissorRectangle(*scissor);
            camera.PrepareForDrawing(std::nullopt);
            for (int pass : passes)
                sky->Draw(camera, sky->DrawOrders()[static_cast<std::size_t>(pass)]);
            auto image = target->GetImage();
            Engine::GraphicsDevice::RenderTarget(nullptr);
            return image;
        };
        camera.SetupView(Vector3(8, 100, 8), Vector3(1, 0, 0), Vector3(0, 1, 0));
        ASSERT_EQ(sky->DrawOrders().size(), 3u);
        EXPECT_LT(sky->DrawOrders()[0], sky->DrawOrders()[1]);
        EXPECT_LT(sky->DrawOrders()[1], 0) << "before the terrain";
        EXPECT_GT(sky->DrawOrders()[2], 100) << "after the terrain";

        // Open air at midday: the first pass clears the view to the one colour of the dome's lowest band
        // (the horizon's, into the fog), the second draws the dome's bands above it; the two meet the
        // fog colour at the horizon straight ahead.
        auto first = drawPasses({0});
        Color fog = sky->ViewFogColor();
        EXPECT_TRUE(Near(first->GetPixel(Width / 2, Height / 2), fog, 4));
        EXPECT_TRUE(Near(first->GetPixel(Width / 2, Height / 8), fog, 4)) << "the whole view";
        auto both = drawPasses({0, 1, 2});
        EXPECT_TRUE(Near(both->GetPixel(Width / 2, Height / 2), fog, 4));
        for (int y = 0; y < Height; y += 4)
            for (int x = 0; x < Width; x += 4)
                EXPECT_NE(both->GetPixel(x, y), Color(0, 0, 0, 255)) << x << ", " << y;
        // The view's lower half looks at the band and the cap under the horizon: the clear gives them
        // the colour the whole dome would paint, to one rounding.
        sky->ClearsLowestBand = false;
        auto wholeDome = drawPasses({0, 1, 2});
        sky->ClearsLowestBand = true;
        EXPECT_LE(GameTests::MaxChannelDifference(*both, *wholeDome), 1);

        // At dawn one side of the horizon takes the sunrise's tint: the lowest band has no one colour, so
        // the first pass leaves it to the dome, which still covers the view.
        SetTime(day->Middawn());
        EXPECT_EQ(drawPasses({0})->GetPixel(Width / 2, Height / 2), Color(0, 0, 0, 255));
        auto dawn = drawPasses({0, 1, 2});
        for (int y = 0; y < Height; y += 4)
            for (int x = 0; x < Width; x += 4)
                EXPECT_NE(dawn->GetPixel(x, y), Color(0, 0, 0, 255)) << x << ", " << y;
        SetTime(0.5f);

        // Without sky drawing the first pass fills the view itself.
        SettingsManager::SkyRenderingMode(2);
        auto fogOnly = drawPasses({0});
        EXPECT_TRUE(Near(fogOnly->GetPixel(Width / 2, Height / 2), fog, 1));

        // A view on the right half of the target fills only its own rectangle.
        GameTests::PlaceView(view, Vector2(Width / 2.0f, static_cast<float>(Height)),
                             Engine::Matrix::CreateTranslation(Width / 2.0f, 0.0f, 0.0f));
        auto half = drawPasses({0, 1});
        EXPECT_EQ(half->GetPixel(Width / 4, Height / 2), Color(0, 0, 0, 255));
        EXPECT_TRUE(Near(half->GetPixel(3 * Width / 4, Height / 2), fog, 1));
        SettingsManager::SkyRenderingMode(0);
        scissor = Engine::Rectangle{Width / 2, 0, Width / 2, Height};
        auto halfDome = drawPasses({0, 1});
        EXPECT_EQ(halfDome->GetPixel(Width / 4, Height / 2), Color(0, 0, 0, 255));
        EXPECT_TRUE(Near(halfDome->GetPixel(3 * Width / 4, Height / 2), fog, 4));
    }

    TEST_F(SkySubsystemGlTest, AGeneratedWorldFadesIntoTheSkyWithDistance)
    {
        // A place of gentle land above the sea, seen at midday from 3 above its highest ground, looking
        // along +X from the player's spawn position.
        GameTests::GentleLand land = GameTests::FindGentleLand(*terrainSubsystem->ContentGenerator(), -8, 56, -24, 24);
        // The fog over the bare ground: no trees stand between the camera and the horizon.
        dynamic_cast<Game::NoiseTerrainGenerator&>(*terrainSubsystem->ContentGenerator()).FinishingStepsEnabled = false;
        Vector3 place(static_cast<float>(land.X) + 0.5f, land.Highest + 3.0f, static_cast<float>(land.Z) + 0.5f);
        ASSERT_LT(land.Highest, 1000.0f);
        SettingsManager::VisibilityRange(48);
        SetTime(0.5f);
        PlayerData player;
        player.SpawnPosition(place);
        GameViewWidget spawnView(&player, 0);
        GameTests::PlaceView(spawnView, Vector2(static_cast<float>(Width), static_cast<float>(Height)));
        SpawnPositionCamera spawnCamera(spawnView);

        // Frames as the game runs them: the updates, then every draw order of the sky and the terrain.
        std::shared_ptr<Engine::Image> image;
        float savedFrameDuration = Engine::Time::FrameDuration;
        for (int frame = 0; frame < 3000; ++frame)
        {
            ++Engine::Time::FrameIndex;
            Engine::Time::FrameDuration = 1.0f / 60.0f;
            sky->Update(0.016f);
            terrainSubsystem->Update(0.016f);
            spawnCamera.Update(0.016f);
            Engine::GraphicsDevice::RenderTarget(target);
            Engine::GraphicsDevice::Clear(Color(0, 0, 0, 255), 1.0f);
            spawnCamera.PrepareForDrawing(std::nullopt);
            sky->Draw(spawnCamera, sky->DrawOrders()[0]);
            sky->Draw(spawnCamera, sky->DrawOrders()[1]);
            terrainSubsystem->Draw(spawnCamera, 0);
            terrainSubsystem->Draw(spawnCamera, 100);
            sky->Draw(spawnCamera, sky->DrawOrders()[2]);
            image = target->GetImage();
            Engine::GraphicsDevice::RenderTarget(nullptr);
            // Every chunk in sight complete and faded in.
            bool complete = true;
            for (int cx = -4; cx <= 4; ++cx)
                for (int cz = -4; cz <= 4; ++cz)
                {
                    Engine::Point2 c = Terrain::ToChunk(static_cast<int>(place.X), static_cast<int>(place.Z));
                    TerrainChunk* chunk = terrain->ChunkAtCoords(c.X + cx, c.Y + cz);
                    float dx = static_cast<float>((c.X + cx) * 16 + 8) - place.X;
                    float dz = static_cast<float>((c.Y + cz) * 16 + 8) - place.Z;
                    if (dx * dx + dz * dz <= 48.0f * 48.0f && (!chunk || chunk->State < 9))
                        complete = false;
                }
            if (complete && frame > 200)
                break;
        }
        Engine::Time::FrameDuration = savedFrameDuration;
        {
            std::ofstream out("sky_fog_world.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
        }

        // Above the horizon the sky is the dome's blue, bluer than the fog colour of the horizon; the near
        // ground is not the fog colour, and the ground fades towards it on its way to the horizon.
        Color fog = sky->ViewFogColor();
        for (int x = 0; x < Width; x += 8)
        {
            Color sky = image->GetPixel(x, 1);
            EXPECT_GT(sky.B(), sky.R() + 20) << x;
            EXPECT_LT(sky.R(), fog.R()) << x;
        }
        auto difference = [&](int y)
        {
            int sum = 0;
            for (int x = Width / 4; x < Width * 3 / 4; ++x)
            {
                Color c = image->GetPixel(x, y);
                sum += std::abs(c.R() - fog.R()) + std::abs(c.G() - fog.G()) + std::abs(c.B() - fog.B());
            }
            return sum / (Width / 2);
        };
        int nearGround = difference(Height - 2);
        int towardsHorizon = difference(Height / 2 + 3);
        EXPECT_GT(nearGround, 60);
        EXPECT_LT(towardsHorizon, nearGround);
    }
} // namespace SkySubsystemGlTests
