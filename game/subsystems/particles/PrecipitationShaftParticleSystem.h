#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/math/Point2.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/ParticleSystemBase.h"

namespace Engine
{
    class RandomGenerator;
    class Texture;
    class TexturedBatch3D;
} // namespace Engine

namespace Game
{
    class GameViewWidget;
    class WeatherSubsystem;
    enum class PrecipitationType;

    // The rain or snow falling in one column around one view's camera: four drops that fall through a
    // window ten units high around the camera's height, stop on the column's first surface and leave a
    // splash or a settled flake there. The weather makes one per column near each view and takes it
    // away again; it never finishes by itself. Raindrops are thin upright wedges, snowflakes
    // camera-facing quads cut from the 4 x 4 snowflake sheet.
    class PrecipitationShaftParticleSystem : public ParticleSystemBase
    {
    public:
        static constexpr int DropsCount = 4;
        static constexpr const char* RainTextureName = "Textures/Sky/RainDrop";

        struct Drop
        {
            bool IsActive = false;
            bool CanSplash = false;
            uint8_t TextureSlot = 0;
            Engine::Vector3 Position;
            Engine::Vector2 TexCoord0, TexCoord1, TexCoord2, TexCoord3;
            float Speed = 0.0f;
            // 0 while not yet computed.
            float LandingY = 0.0f;
        };

        PrecipitationShaftParticleSystem(GameViewWidget& view, WeatherSubsystem& weather,
                                         Engine::RandomGenerator& random, Engine::Point2 column);
        ~PrecipitationShaftParticleSystem() override;

        Engine::Point2 Column() const { return column; }
        void Column(Engine::Point2 value) { column = value; }
        GameViewWidget* View() const { return view; }
        PrecipitationType Type() const { return type; }
        bool IsVisible() const { return isVisible; }
        bool IsIdle() const { return isIdle; }
        int YLimit() const { return yLimit; }
        float Intensity() const { return intensity; }
        const std::array<Drop, DropsCount>& Drops() const { return drops; }

        // Always false: a shaft lasts until the weather removes it.
        bool Simulate(float dt) override;
        void Draw(Camera& camera) override;

    private:
        void Reset();
        void ComputeLanding(Drop& drop);

        WeatherSubsystem* weather;
        GameViewWidget* view;
        Engine::RandomGenerator* random;
        Engine::TexturedBatch3D* batch = nullptr;
        std::array<Drop, DropsCount> drops{};
        std::shared_ptr<Engine::Texture> texture;
        PrecipitationType type;
        bool isVisible = false;
        bool isIdle = false;
        std::optional<float> lastCameraY;
        float emissionAccumulator = 0.0f;
        float fallSpeed = 0.0f;
        Engine::Vector2 dropSize;
        float intensity = 0.0f;
        int yLimit = 0;
        int topCellValue = 0;
        int secondCellValue = 0;
        double lastRefreshTime;
        float lastSkyLight;
        bool needsReset = false;
        Engine::Point2 column;
    };
} // namespace Game
