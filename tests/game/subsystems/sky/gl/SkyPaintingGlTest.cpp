// The sky painted behind the world: the dome's shape and colours, the star field, the sun and the
// moon on the turning sky over the day and the year, the clouds, and the pictures of noon, sunset,
// a starry night with the full moon, an overcast sky and a lightning bolt, and the colours of the
// times of the day beside the sky at four times (saved as PNG beside the test program to be looked at).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/SolidBatch2D.h"
#include "engine/math/Matrix.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "tests/game/subsystems/sky/gl/SkyGlFixture.h"
#include "tests/game/support/ImageDifference.h"

namespace SkyPaintingGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        constexpr float Pi = 3.14159265f;

        class SkyPaintingGlTest : public GameTests::SkySubsystemGlTest
        {
        protected:
            void SetUp() override
            {
                SkySubsystemGlTest::SetUp();
                GameTests::PlaceView(pictureView, Vector2(GameTests::PictureWidth, GameTests::PictureHeight));
                pictureTarget = std::make_shared<Engine::RenderTarget>(
                    GameTests::PictureWidth, GameTests::PictureHeight, 1, Engine::TextureFormat::Rgba8888,
                    Engine::DepthFormat::Depth16);
            }

            void TearDown() override
            {
                pictureTarget->Dispose();
                SkySubsystemGlTest::TearDown();
            }

            // The sky's three passes of one frame through the camera at the position, looking along the
            // direction; saved as a PNG under the name when one is given.
            std::shared_ptr<Engine::Image> Frame(const Vector3& position, const Vector3& direction,
                                                 const std::string& name = "")
            {
                Engine::GraphicsDevice::RenderTarget(pictureTarget);
                Engine::GraphicsDevice::Clear(Color(0, 0, 0, 255), 1.0f);
                pictureCamera.SetupView(position, direction, Vector3(0, 1, 0));
                pictureCamera.PrepareForDrawing(std::nullopt);
                for (int order : sky->DrawOrders())
                    sky->Draw(pictureCamera, order);
                auto image = pictureTarget->GetImage();
                Engine::GraphicsDevice::RenderTarget(nullptr);
                if (!name.empty())
                {
                    std::ofstream out(name + ".png", std::ios::binary | std::ios::trunc);
                    Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
                }
                return image;
            }

            // Where the sun stands for the time of day, as a unit direction from the eye.
            Vector3 SunDirection(float t) const
            {
                float angle = 2 * Pi * (t - day->Midday());
                return Vector3::Normalize(Vector3::Transform(Vector3(0, 900, 0), sky->SkyRotation(-angle)));
            }

            static int Brightness(Color c) { return c.R() + c.G() + c.B(); }

            // The brightest pixel of the picture and where it is.
            static std::pair<Engine::Point2, int> Brightest(const Engine::Image& image)
            {
                Engine::Point2 at(0, 0);
                int best = -1;
                for (int y = 0; y < image.Height; ++y)
                    for (int x = 0; x < image.Width; ++x)
                        if (Brightness(image.GetPixel(x, y)) > best)
                            best = Brightness(image.GetPixel(x, y)), at = Engine::Point2(x, y);
                return {at, best};
            }
        };
    } // namespace

    TEST_F(SkyPaintingGlTest, TheDomeIsEightRingsClosedBelowTheHorizon)
    {
        std::vector<uint16_t> indices(SkySubsystem::SkyDome::IndicesCount);
        SkySubsystem::FillSkyDomeIndices(indices);
        // The first band's two triangles, then the fan over the lowest ring.
        EXPECT_EQ(std::vector<uint16_t>(indices.begin(), indices.begin() + 6),
                  (std::vector<uint16_t>{0, 1, 17, 17, 16, 0}));
        EXPECT_EQ(std::vector<uint16_t>(indices.begin() + 672, indices.begin() + 675),
                  (std::vector<uint16_t>{0, 1, 2}));
        EXPECT_EQ(std::vector<uint16_t>(indices.end() - 3, indices.end()), (std::vector<uint16_t>{0, 14, 15}));
        // The last segment of a band wraps to the ring's first vertex.
        EXPECT_EQ(std::vector<uint16_t>(indices.begin() + 90, indices.begin() + 96),
                  (std::vector<uint16_t>{15, 0, 16, 16, 31, 15}));
        std::set<uint16_t> used(indices.begin(), indices.end());
        EXPECT_EQ(used.size(), 128u);
        EXPECT_EQ(*used.rbegin(), 127);

        SetTime(0.5f);
        SkySubsystem::SkyDome dome;
        sky->UpdateSkyDome(dome, 8);
        // The lowest ring lies at the horizon's radius, 450 below the eye; the highest at the zenith.
        for (int j = 0; j < 16; ++j)
        {
            const Vector3& low = dome.Vertices[static_cast<std::size_t>(j)].Position;
            EXPECT_NEAR(low.Y, -450.0f, 1e-3f);
            EXPECT_NEAR(Vector2(low.X, low.Z).Length(), 1800.0f, 1e-2f);
            const Vector3& top = dome.Vertices[static_cast<std::size_t>(112 + j)].Position;
            EXPECT_NEAR(top.Y, 1800.0f, 1e-2f);
            EXPECT_NEAR(Vector2(top.X, top.Z).Length(), 0.0f, 1e-2f);
        }
        // Ring 1 at (pi / 2) / 49 above the horizon; segment 4 a quarter turn round (+X).
        const Vector3& v = dome.Vertices[16 + 4].Position;
        float a = (Pi / 2) / 49;
        EXPECT_NEAR(v.X, 1800 * std::cos(a), 0.05f);
        EXPECT_NEAR(v.Y, 1800 * std::sin(a), 0.05f);
        EXPECT_NEAR(v.Z, 0.0f, 0.05f);
        // The colours are the sky's colours of the vertex directions: the horizon below, the zenith above.
        EXPECT_EQ(dome.Vertices[3].Color, sky->CalculateSkyColor(Vector3(0, 0, 1), 8));
        EXPECT_EQ(dome.Vertices[120].Color, sky->CalculateSkyColor(Vector3(0, 1, 0), 8));
        EXPECT_NE(dome.Vertices[3].Color, dome.Vertices[120].Color);
    }

    TEST_F(SkyPaintingGlTest, ADomeIsRecolouredOnlyWhenItsKeysMove)
    {
        SetTime(0.5f);
        Vector3 eye(8, 100, 8);
        Frame(eye, Vector3(1, 0, 0));
        const SkySubsystem::SkyDome* dome = sky->FindSkyDome(&pictureView);
        ASSERT_NE(dome, nullptr) << "a new view gets its dome at its first sky pass";
        ASSERT_TRUE(dome->TimeOfDayKey.has_value());
        float key = *dome->TimeOfDayKey;
        // A small step of the time of day keeps the colours; a larger one recomputes them.
        SetTime(0.5f + 0.0004f);
        Frame(eye, Vector3(1, 0, 0));
        EXPECT_EQ(*dome->TimeOfDayKey, key);
        SetTime(0.5f + 0.0007f);
        Frame(eye, Vector3(1, 0, 0));
        EXPECT_NEAR(*dome->TimeOfDayKey, 0.5007f, 1e-5f);
        // A ramp of precipitation that ends at 1 always gives a last update, however small its step.
        weather->PrecipitationIntensity(0.99f);
        Frame(eye, Vector3(1, 0, 0));
        EXPECT_EQ(*dome->PrecipitationKey, 0.99f);
        weather->PrecipitationIntensity(1.0f);
        Frame(eye, Vector3(1, 0, 0));
        EXPECT_EQ(*dome->PrecipitationKey, 1.0f);
        // Another temperature recolours at once.
        terrain->AllocateChunk(0, 0);
        terrain->SetTemperature(8, 8, 3);
        Frame(eye, Vector3(1, 0, 0));
        EXPECT_EQ(*dome->TemperatureKey, 3);
        // A second view has a dome of its own.
        GameViewWidget other(nullptr, 1);
        GameTests::PlaceView(other, Vector2(GameTests::PictureWidth, GameTests::PictureHeight));
        FrozenCamera otherCamera(other);
        otherCamera.SetupView(eye, Vector3(0, 0, 1), Vector3(0, 1, 0));
        otherCamera.PrepareForDrawing(std::nullopt);
        sky->Draw(otherCamera, sky->DrawOrders()[0]);
        sky->Draw(otherCamera, sky->DrawOrders()[1]);
        EXPECT_NE(sky->FindSkyDome(&other), nullptr);
        EXPECT_NE(sky->FindSkyDome(&other), dome);
        // A reset of the graphics device drops every dome; the next pass makes them again.
        Engine::GraphicsDevice::DeviceReset.Raise();
        EXPECT_EQ(sky->FindSkyDome(&pictureView), nullptr);
        Frame(eye, Vector3(1, 0, 0));
        EXPECT_NE(sky->FindSkyDome(&pictureView), nullptr);
    }

    TEST_F(SkyPaintingGlTest, TheStarFieldIsTheSameInEveryWorld)
    {
        std::vector<Engine::ColorTextureVertex> vertices(4 * SkySubsystem::StarsCount);
        std::vector<uint16_t> indices(6 * SkySubsystem::StarsCount);
        SkySubsystem::GenerateStars(vertices, indices);
        // Star 0 stands on +Z at 900 with its reference axis along X (n.X is not above n.Y).
        float size = 7.65f * 1.05f * 1.05f * 1.05f;
        Vector3 centre = (vertices[0].Position + vertices[2].Position) * 0.5f;
        EXPECT_NEAR(centre.X, 0.0f, 1e-3f);
        EXPECT_NEAR(centre.Y, 0.0f, 1e-3f);
        EXPECT_NEAR(centre.Z, 900.0f, 1e-3f);
        // Its right is X x Z = -Y, its up right x Z = -X.
        EXPECT_NEAR(vertices[1].Position.Y - vertices[0].Position.Y, -2 * size, 1e-3f);
        EXPECT_NEAR(vertices[2].Position.X - vertices[1].Position.X, -2 * size, 1e-3f);
        EXPECT_NEAR(vertices[0].Position.Z, 900.0f, 1e-3f);
        EXPECT_EQ(vertices[0].TextureCoordinate, Vector2(0, 0));
        EXPECT_EQ(vertices[2].TextureCoordinate, Vector2(1, 1));
        // The brightest is white at full light (1.05^4 clamps); the second is warm and dimmer.
        EXPECT_EQ(vertices[0].Color, Color(255, 255, 255, 255));
        EXPECT_GT(vertices[4].Color.R(), vertices[4].Color.B());
        // Every star lies on the sphere of 900 and every index within its own quad.
        for (int i = 0; i < SkySubsystem::StarsCount; ++i)
        {
            auto v = static_cast<std::size_t>(4 * i);
            Vector3 c = (vertices[v].Position + vertices[v + 2].Position) * 0.5f;
            EXPECT_NEAR(c.Length(), 900.0f, 0.05f) << i;
            for (int k = 0; k < 6; ++k)
            {
                int index = indices[static_cast<std::size_t>(6 * i + k)];
                EXPECT_GE(index, 4 * i);
                EXPECT_LT(index, 4 * i + 4);
            }
        }
        // The same field again, to the bit.
        std::vector<Engine::ColorTextureVertex> again(vertices.size());
        std::vector<uint16_t> againIndices(indices.size());
        SkySubsystem::GenerateStars(again, againIndices);
        for (std::size_t i = 0; i < vertices.size(); ++i)
        {
            EXPECT_EQ(again[i].Position, vertices[i].Position);
            EXPECT_EQ(again[i].Color, vertices[i].Color);
        }
        EXPECT_EQ(againIndices, indices);
    }

    TEST_F(SkyPaintingGlTest, TheSunRisesInTheWestOfTheDomeAndTheMoonStandsOpposite)
    {
        struct Case
        {
            float TimeOfYear;
            float Tilt;
        };
        // The sky leans least in the middle of the first season and most half a year later.
        for (const Case& c : {Case{0.125f, -0.4f}, Case{0.625f, -1.1f}, Case{0.375f, -0.75f}})
        {
            info->WorldSettings->TimeOfYear = c.TimeOfYear;
            day->UpdateDayPhases();
            // At midday the sun is at its highest, tilted off the zenith by the season's tilt.
            Vector3 noon = SunDirection(day->Midday());
            EXPECT_NEAR(noon.X, 0.0f, 1e-4f) << c.TimeOfYear;
            EXPECT_NEAR(std::acos(noon.Y), std::abs(c.Tilt), 1e-3f) << c.TimeOfYear;
            // A quarter day before midday it stands on the -X horizon, a quarter after on +X.
            Vector3 morning = SunDirection(day->Midday() - 0.25f);
            Vector3 evening = SunDirection(day->Midday() + 0.25f);
            EXPECT_NEAR(morning.X, -1.0f, 1e-3f);
            EXPECT_NEAR(evening.X, 1.0f, 1e-3f);
            EXPECT_NEAR(morning.Y, 0.0f, 1e-3f);
            // At midnight it is as far below as it was above at noon.
            Vector3 midnight = SunDirection(day->Midday() + 0.5f);
            EXPECT_NEAR(midnight.Y, -noon.Y, 1e-3f);
        }
        // The moon is drawn half a turn on from the sun.
        float angle = 1.234f;
        Vector3 moon = Vector3::Transform(Vector3(0, 900, 0), sky->SkyRotation(-(angle + Pi)));
        Vector3 sun = Vector3::Transform(Vector3(0, 900, 0), sky->SkyRotation(-angle));
        EXPECT_NEAR((moon + sun).Length(), 0.0f, 1e-2f);
    }

    TEST_F(SkyPaintingGlTest, NoonSunsetNightOvercastAndLightningPictures)
    {
        Vector3 eye(8, 100, 8);
        terrain->AllocateChunk(0, 0);
        terrain->SetTemperature(8, 8, 10);

        // Noon: a blue sky, paler to the horizon, and looking at the sun, the sun is the brightest.
        SetTime(day->Midday());
        Frame(eye, Vector3(1, 0.3f, 0), "sky_noon");
        Game::SettingsManager::SkyRenderingMode(1);
        auto noon = Frame(eye, Vector3(1, 0.3f, 0), "sky_noon_clear");
        Color top = noon->GetPixel(GameTests::PictureWidth / 2, 0),
              horizon = noon->GetPixel(GameTests::PictureWidth / 2, GameTests::PictureHeight / 2 + 4);
        EXPECT_GT(top.B(), top.R() + 30);
        EXPECT_GT(Brightness(horizon), Brightness(top));
        Vector3 sun = SunDirection(day->Midday());
        auto atSun = Frame(eye, sun, "sky_noon_sun");
        auto [sunPixel, sunBrightness] = Brightest(*atSun);
        EXPECT_NEAR(sunPixel.X, GameTests::PictureWidth / 2, 3);
        EXPECT_NEAR(sunPixel.Y, GameTests::PictureHeight / 2, 3);
        EXPECT_GT(sunBrightness, 3 * 240);

        // Sunset: the +X horizon glows warm, the -X horizon stays cool.
        SetTime(day->Middusk());
        auto west = Frame(eye, Vector3(1, 0.05f, 0), "sky_sunset");
        auto east = Frame(eye, Vector3(-1, 0.05f, 0));
        Color w = west->GetPixel(GameTests::PictureWidth / 2, GameTests::PictureHeight / 2);
        Color e = east->GetPixel(GameTests::PictureWidth / 2, GameTests::PictureHeight / 2);
        EXPECT_GT(w.R(), w.B() + 40);
        EXPECT_GT(w.R(), e.R() + 40);

        // Night at full moon: a dark sky with stars; the moon opposite the sun, bright and round.
        SetTime(day->Midnight(), 8);
        ASSERT_EQ(sky->MoonPhase(), 4);
        Vector3 moon = -SunDirection(day->Midnight());
        auto night = Frame(eye, Vector3(0.3f, 1, 0.2f), "sky_night_stars");
        int stars = 0;
        for (int y = 0; y < GameTests::PictureHeight; ++y)
            for (int x = 0; x < GameTests::PictureWidth; ++x)
                if (Brightness(night->GetPixel(x, y)) > 150)
                    ++stars;
        Color darkest = night->GetPixel(0, 0);
        EXPECT_LT(Brightness(darkest), 60);
        EXPECT_GT(stars, 3) << "stars shine at night";
        auto atMoon = Frame(eye, moon, "sky_night_moon");
        auto [moonPixel, moonBrightness] = Brightest(*atMoon);
        EXPECT_NEAR(moonPixel.X, GameTests::PictureWidth / 2, 6);
        EXPECT_NEAR(moonPixel.Y, GameTests::PictureHeight / 2, 6);
        EXPECT_GT(moonBrightness, 3 * 150);
        // Full precipitation hides stars and moon: the same view is an even dark grey.
        weather->PrecipitationIntensity(1.0f);
        auto rainyNight = Frame(eye, moon);
        EXPECT_LT(Brightest(*rainyNight).second, 60);

        // Overcast noon: grey, no blue and no sun.
        SetTime(day->Midday());
        Game::SettingsManager::SkyRenderingMode(0);
        Frame(eye, Vector3(1, 0.3f, 0), "sky_overcast_clouds");
        Game::SettingsManager::SkyRenderingMode(1);
        auto overcast = Frame(eye, Vector3(1, 0.3f, 0), "sky_overcast");
        Color grey = overcast->GetPixel(GameTests::PictureWidth / 2, 4);
        EXPECT_LT(std::abs(grey.B() - grey.R()), 20);
        auto overcastSun = Frame(eye, sun);
        EXPECT_LT(Brightest(*overcastSun).second, 3 * 200);

        // A lightning strike 60 ahead at dusk: a bolt of light down the middle of the view and a brighter
        // zenith while it lasts.
        weather->PrecipitationIntensity(0.0f);
        SetTime(day->Midnight() - 0.05f);
        Vector3 strike(68, 70, 8);
        auto before = Frame(eye, Vector3(1, 0.2f, 0));
        sky->MakeLightningStrike(strike, true);
        ASSERT_TRUE(sky->LightningStrikePosition().has_value());
        auto bolt = Frame(eye, Vector3(1, 0.2f, 0), "sky_lightning");
        // Below the flashing zenith the bolt is the only change.
        int boltColumn = 0, elsewhere = 0;
        for (int y = GameTests::PictureHeight * 3 / 5; y < GameTests::PictureHeight; ++y)
        {
            for (int x = GameTests::PictureWidth / 2 - 4; x <= GameTests::PictureWidth / 2 + 4; ++x)
                boltColumn =
                    std::max(boltColumn, Brightness(bolt->GetPixel(x, y)) - Brightness(before->GetPixel(x, y)));
            elsewhere = std::max(elsewhere, Brightness(bolt->GetPixel(4, y)) - Brightness(before->GetPixel(4, y)));
        }
        EXPECT_GT(boltColumn, elsewhere + 60);
        EXPECT_GT(Brightness(bolt->GetPixel(GameTests::PictureWidth / 2, 0)),
                  Brightness(before->GetPixel(GameTests::PictureWidth / 2, 0)));
    }

    TEST_F(SkyPaintingGlTest, TheColoursOfTheTimesOfTheDayBesideTheSkyAtFourTimes)
    {
        // The day's colours drawn as a strip, one column per moment from midnight to midnight.
        constexpr int stripHeight = 40;
        constexpr int cell = 2;
        Engine::GraphicsDevice::RenderTarget(pictureTarget);
        Engine::GraphicsDevice::Clear(Color(0, 0, 0, 255), 1.0f);
        {
            Engine::BatchRenderer2D strip;
            Engine::SolidBatch2D* batch = strip.GetSolidBatch();
            for (int x = 0; x < GameTests::PictureWidth; ++x)
                batch->QueueRectangle(Vector2(static_cast<float>(x), 0.0f),
                                      Vector2(static_cast<float>(x + 1), static_cast<float>(stripHeight)), 0.0f,
                                      TimeOfDaySubsystem::TimeColor(static_cast<float>(x) / GameTests::PictureWidth));
            strip.Flush();
        }
        auto drawn = pictureTarget->GetImage();
        Engine::GraphicsDevice::RenderTarget(nullptr);
        // Each of the 64 colours spans five columns; its middle one shows it.
        for (int x = 0; x < GameTests::PictureWidth; x += GameTests::PictureWidth / 64)
            EXPECT_EQ(drawn->GetPixel(x, stripHeight / 2),
                      TimeOfDaySubsystem::TimeColor(static_cast<float>(x) / GameTests::PictureWidth))
                << x;

        // Below it the sky toward the horizon at midnight, middawn, midday and middusk, each shrunk to
        // half size, side by side in two rows.
        const int w = GameTests::PictureWidth / cell, h = GameTests::PictureHeight / cell;
        Engine::Image picture(GameTests::PictureWidth, stripHeight + 2 * h, Color(0, 0, 0, 255));
        for (int y = 0; y < stripHeight; ++y)
            for (int x = 0; x < GameTests::PictureWidth; ++x)
                picture.SetPixel(x, y, drawn->GetPixel(x, y));
        const float times[4] = {day->Midnight(), day->Middawn(), day->Midday(), day->Middusk()};
        for (int i = 0; i < 4; ++i)
        {
            SetTime(times[i]);
            auto frame = Frame(Vector3(8, 70, 8), Vector3(1, 0.25f, 0.3f));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    picture.SetPixel((i % 2) * w + x, stripHeight + (i / 2) * h + y,
                                     frame->GetPixel(x * cell, y * cell));
        }
        std::ofstream out("sky_times_of_day.png", std::ios::binary | std::ios::trunc);
        Engine::ImageFile::Save(picture, out, Engine::ImageFileFormat::Png, false);
        // The strip's noon is brighter than its midnight, and its middusk redder than its noon.
        Color noon = TimeOfDaySubsystem::TimeColor(0.5f), dusk = TimeOfDaySubsystem::TimeColor(0.75f);
        EXPECT_GT(Brightness(noon), 3 * Brightness(TimeOfDaySubsystem::TimeColor(0.0f)));
        EXPECT_GT(dusk.R() - dusk.B(), noon.R() - noon.B());
    }

    TEST_F(SkyPaintingGlTest, CloudsReadingOneLevelOfTheirTextureStayWithinThePictureTolerance)
    {
        // Toward the horizon, where the texture shrinks most, and higher up, at noon and at sunset.
        struct Scene
        {
            const char* Name;
            float Time;
            Vector3 Direction;
        };
        const float noon = day->Midday(), dusk = day->Middusk();
        const Scene scenes[] = {{"noon_horizon", noon, Vector3(1, 0.12f, 0.2f)},
                                {"noon_high", noon, Vector3(-0.4f, 0.7f, 1)},
                                {"sunset", dusk, Vector3(1, 0.2f, -0.3f)}};
        const Vector3 eye(8, 90, 8);
        struct Restore
        {
            ~Restore() { SkySubsystem::CloudLevelsBlended = false; }
        } restore;
        for (const Scene& scene : scenes)
        {
            SCOPED_TRACE(scene.Name);
            SetTime(scene.Time);
            const std::string name = std::string("sky_clouds_") + scene.Name;
            SkySubsystem::CloudLevelsBlended = true;
            auto before = Frame(eye, scene.Direction, name + "_blended");
            SkySubsystem::CloudLevelsBlended = false;
            auto after = Frame(eye, scene.Direction, name);
            SkySubsystem::CloudLevelsBlended = true;
            auto again = Frame(eye, scene.Direction);
            // The clouds are in the picture and the sampling tells, yet no pixel moves far.
            Game::SettingsManager::SkyRenderingMode(1);
            auto clear = Frame(eye, scene.Direction);
            Game::SettingsManager::SkyRenderingMode(0);
            EXPECT_GT(GameTests::MaxChannelDifference(*after, *clear), 40);
            EXPECT_GT(GameTests::MaxChannelDifference(*after, *before), 0);
            GameTests::PictureDifference d = GameTests::ComparePictures(*before, *after, *again);
            EXPECT_EQ(d.Unstable, 0);
            EXPECT_LE(d.ChangedShare, 0.005);
            EXPECT_GE(d.StablePsnr, 40.0);
            std::printf("%s: %.3f %% of the pixels changed, PSNR %.2f dB\n", scene.Name, 100.0 * d.ChangedShare,
                        d.StablePsnr);
        }
    }

    TEST_F(SkyPaintingGlTest, CloudsPaintingTheDomeBeneathThemKeepThePictureWithinTheTolerance)
    {
        // Eyes low, at the ground and high under the clouds; toward the horizon, up, at sunset away from
        // the sun, under an overcast sky, and in the morning toward the moon's glow below the horizon
        // (a direction of zero), drawn before the clouds.
        struct Scene
        {
            const char* Name;
            float Time;
            float Precipitation;
            Vector3 Eye;
            Vector3 Direction;
        };
        const Vector3 towardMoon(0, 0, 0);
        const float noon = day->Midday(), dusk = day->Middusk();
        const Scene scenes[] = {{"noon_horizon", noon, 0.0f, Vector3(8, 90, 8), Vector3(1, 0.12f, 0.2f)},
                                {"noon_high", noon, 0.0f, Vector3(8, 90, 8), Vector3(-0.4f, 0.7f, 1)},
                                {"noon_deep", noon, 0.0f, Vector3(8, 5, 8), Vector3(0.3f, 0.05f, -1)},
                                {"noon_under_clouds", noon, 0.0f, Vector3(8, 400, 8), Vector3(1, -0.1f, 0.4f)},
                                {"sunset_east", dusk, 0.0f, Vector3(8, 90, 8), Vector3(-1, 0.15f, 0.3f)},
                                {"overcast", noon, 0.8f, Vector3(8, 90, 8), Vector3(0.2f, 0.25f, 1)},
                                {"morning_moon_glow", 0.31f, 0.0f, Vector3(8, 90, 8), towardMoon}};
        struct Restore
        {
            ~Restore() { SkySubsystem::CloudsPaintDome = true; }
        } restore;
        int scenesChanged = 0;
        for (const Scene& scene : scenes)
        {
            SCOPED_TRACE(scene.Name);
            SetTime(scene.Time);
            weather->PrecipitationIntensity(scene.Precipitation);
            Vector3 direction = scene.Direction;
            if (direction == towardMoon)
            {
                Vector3 moon = -SunDirection(scene.Time);
                ASSERT_LT(moon.Y, -0.2f) << "the moon stands well below the horizon";
                direction = Vector3(moon.X, 0.0f, moon.Z) + Vector3(0, -0.15f, 0);
            }
            const std::string name = std::string("sky_over_dome_") + scene.Name;
            SkySubsystem::CloudsPaintDome = false;
            auto before = Frame(scene.Eye, direction, name + "_apart");
            SkySubsystem::CloudsPaintDome = true;
            auto after = Frame(scene.Eye, direction, name);
            SkySubsystem::CloudsPaintDome = false;
            auto again = Frame(scene.Eye, direction);
            scenesChanged += GameTests::MaxChannelDifference(*after, *before) > 0;
            GameTests::PictureDifference d = GameTests::ComparePictures(*before, *after, *again);
            EXPECT_EQ(d.Unstable, 0);
            EXPECT_LE(d.ChangedShare, 0.005);
            EXPECT_GE(d.StablePsnr, 40.0);
            std::printf("%s: %.3f %% of the pixels changed, PSNR %.2f dB, largest difference %d\n", scene.Name,
                        100.0 * d.ChangedShare, d.StablePsnr, GameTests::MaxChannelDifference(*after, *before));
        }
        weather->PrecipitationIntensity(0.0f);
        // The one pass drew all but the sunset, whose first stars keep the passes apart: its colours
        // are found again, not copied, and differ by rounding.
        EXPECT_EQ(scenesChanged, 6);
    }
} // namespace SkyPaintingGlTests
