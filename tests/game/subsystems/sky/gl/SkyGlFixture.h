#pragma once

// The fixture of the sky's GL tests: a whole test world, a view and its frozen camera, and the time
// of day set through the offset.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/graphics/RenderTarget.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/sky/TimeOfDaySubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/FrozenCamera.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/support/TestView.h"
#include "tests/game/support/WorldGlTest.h"

namespace GameTests
{
    constexpr int Width = 96;
    constexpr int Height = 64;
    // The pictures to be looked at.
    constexpr int PictureWidth = 320;
    constexpr int PictureHeight = 200;

    // A whole test world in the first season at the start of day 0, with a view of Width x Height
    // pixels, a frozen camera in it and a render target of that size, and the same for pictures.
    class SkySubsystemGlTest : public GameTests::WorldGlTest
    {
    protected:
        void SetUp() override
        {
            WorldGlTest::SetUp();
            savedVisibilityRange = Game::SettingsManager::VisibilityRange();
            savedSkyMode = Game::SettingsManager::SkyRenderingMode();
            OpenWorld("data:Worlds/Sky");
            sky = world->FindSubsystem<Game::SkySubsystem>(true);
            day = world->FindSubsystem<Game::TimeOfDaySubsystem>(true);
            info = world->FindSubsystem<Game::WorldInfoSubsystem>(true);
            weather = world->FindSubsystem<Game::WeatherSubsystem>(true);
            info->WorldSettings->TimeOfYear = 0.125f;
            day->UpdateDayPhases();
            GameTests::PlaceView(view, Engine::Vector2(static_cast<float>(Width), static_cast<float>(Height)));
            target = std::make_shared<Engine::RenderTarget>(Width, Height, 1, Engine::TextureFormat::Rgba8888,
                                                            Engine::DepthFormat::Depth16);
            GameTests::PlaceView(pictureView, Engine::Vector2(PictureWidth, PictureHeight));
            pictureTarget = std::make_shared<Engine::RenderTarget>(
                PictureWidth, PictureHeight, 1, Engine::TextureFormat::Rgba8888, Engine::DepthFormat::Depth16);
        }

        void TearDown() override
        {
            target->Dispose();
            pictureTarget->Dispose();
            Game::SettingsManager::VisibilityRange(savedVisibilityRange);
            Game::SettingsManager::SkyRenderingMode(savedSkyMode);
            WorldGlTest::TearDown();
        }

        // The time of day t (for TimeOfYear 0.125) on the given day, through the offset, the sky updated.
        void SetTime(float t, int dayNumber = 0)
        {
            info->TotalGameTime(0.0);
            day->TimeOfDayOffset(static_cast<double>(dayNumber) + t - 0.3);
            // The light table depends on the moon phase of the update before.
            sky->Update(0.0f);
            sky->Update(0.0f);
        }

        // The first draw order of the sky with the camera at the position looking along the direction.
        void ViewFrom(const Engine::Vector3& position, const Engine::Vector3& direction = Engine::Vector3(1, 0, 0))
        {
            camera.SetupView(position, direction, Engine::Vector3(0, 1, 0));
            camera.PrepareForDrawing(std::nullopt);
            sky->Draw(camera, sky->DrawOrders()[0]);
        }

        static bool Near(Engine::Color a, Engine::Color b, int tolerance)
        {
            return std::abs(a.R() - b.R()) <= tolerance && std::abs(a.G() - b.G()) <= tolerance &&
                   std::abs(a.B() - b.B()) <= tolerance;
        }

        int savedVisibilityRange = 0;
        int savedSkyMode = 0;
        Game::SkySubsystem* sky = nullptr;
        Game::TimeOfDaySubsystem* day = nullptr;
        Game::WorldInfoSubsystem* info = nullptr;
        Game::WeatherSubsystem* weather = nullptr;
        Game::GameViewWidget view{nullptr, 0};
        Game::FrozenCamera camera{view};
        std::shared_ptr<Engine::RenderTarget> target;
        // A larger view of its own, with its frozen camera and target.
        Game::GameViewWidget pictureView{nullptr, 2};
        Game::FrozenCamera pictureCamera{pictureView};
        std::shared_ptr<Engine::RenderTarget> pictureTarget;
    };
} // namespace GameTests
