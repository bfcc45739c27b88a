#include "game/subsystems/sky/SkySubsystem.h"

#include <climits>
#include <cmath>

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/RenderState.h"
#include "engine/math/IntArithmetic.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Vector2.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockTintMap.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/common/IntervalUtils.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/blocks/FluidBehaviourSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SeasonSubsystem.h"
#include "game/subsystems/sky/TimeOfDaySubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/Camera.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    namespace
    {
        using Engine::MathHelpers;
        using Engine::Vector3;

        // The view's fog before everything else of the view, the sky behind the world before the
        // terrain (whose orders are 0 and 100), the lightning after the terrain.
        constexpr int drawOrders[] = {-100, -90, 105};

        // Open sky's light level by daylight (0 night .. 5 full day); a full moon lights the night more.
        constexpr int skyLightValues[6] = {3, 5, 8, 11, 13, 15};
        constexpr int fullMoonSkyLightValues[6] = {6, 7, 9, 11, 13, 15};
        constexpr int FullMoon = 4;

        Vector3 Lerp(const Vector3& a, const Vector3& b, float t)
        {
            return a + (b - a) * t;
        }

        // A zero vector stays zero.
        Vector3 NormalizeOrZero(const Vector3& v)
        {
            return v.LengthSquared() > 0.0f ? Vector3::Normalize(v) : v;
        }
    } // namespace

    SkySubsystem::SkySubsystem() : renderer2D(std::make_unique<Engine::BatchRenderer2D>()) {}

    SkySubsystem::~SkySubsystem() = default;

    void SkySubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        Entities::EntityContainer& container = *Container();
        timeOfDay = container.FindSubsystem<TimeOfDaySubsystem>(true);
        // The seasons belong to every world with a sky; the glow reads only their fixed starts.
        container.FindSubsystem<SeasonSubsystem>(true);
        gameInfo = container.FindSubsystem<WorldInfoSubsystem>(true);
        terrain = container.FindSubsystem<TerrainSubsystem>(true);
        weather = container.FindSubsystem<WeatherSubsystem>(true);
        fluids = container.FindSubsystem<FluidBehaviourSubsystem>(true);
        gameClock = container.FindSubsystem<GameClockSubsystem>(false);
        UpdateLightValues();
        UpdateMoonPhase();
    }

    void SkySubsystem::Update(float dt)
    {
        UpdateLightValues();
        UpdateMoonPhase();
        if (lightningStrikePosition)
        {
            // A strike fades at a pace that wanders with the game time, so strikes differ in length.
            double t = gameClock != nullptr ? gameClock->GameTime() : 0.0;
            float k =
                MathHelpers::Lerp(0.3f, 0.75f, 0.5f * static_cast<float>(std::sin(std::fmod(t, 6.2831855f))) + 0.5f);
            lightningStrikeBrightness -= dt / k;
            if (lightningStrikeBrightness <= 0.0f)
            {
                lightningStrikePosition.reset();
                lightningStrikeBrightness = 0.0f;
            }
        }
    }

    void SkySubsystem::MakeLightningStrike(const Vector3& position, bool)
    {
        double now = gameClock != nullptr ? gameClock->GameTime() : 0.0;
        if (lightningStrikePosition || now - lastLightningStrikeTime <= 1.0)
            return;
        lastLightningStrikeTime = now;
        lightningStrikePosition = position;
        lightningStrikeBrightness = 1.0f;
    }

    std::span<const int> SkySubsystem::DrawOrders() const
    {
        return drawOrders;
    }

    void SkySubsystem::Draw(Camera& camera, int drawOrder)
    {
        if (drawOrder == drawOrders[0])
        {
            SetupViewFog(camera);
            if (!PaintsSky())
                FillWithFogColor(camera);
        }
        else if (drawOrder == drawOrders[1])
        {
            // The dome, the stars, the sun, the moon and the clouds are not drawn yet: the open sky
            // shows the fog colour, which is the colour of the horizon.
            if (PaintsSky())
                FillWithFogColor(camera);
        }
    }

    bool SkySubsystem::PaintsSky() const
    {
        return drawSkyEnabled && skyVisible && SettingsManager::SkyRenderingMode() != 2;
    }

    float SkySubsystem::CalculateFog(const Vector3& viewPosition, const Vector3& position) const
    {
        Vector3 v = viewPosition - position;
        v.Y *= fogYMultiplier;
        float length = v.Length();
        float layer = MeanLayerDensity(viewPosition.Y, position.Y) * viewFogDensity * length;
        return MathHelpers::Saturate(MathHelpers::Saturate(viewHazeDensity * (length - viewHazeStart)) + layer);
    }

    float SkySubsystem::CalculateLayerFog(const Vector3& viewPosition, const Vector3& position) const
    {
        Vector3 v = viewPosition - position;
        v.Y *= fogYMultiplier;
        return MathHelpers::Saturate(MeanLayerDensity(viewPosition.Y, position.Y) * viewFogDensity * v.Length());
    }

    float SkySubsystem::CalculateLightIntensity(float t) const
    {
        const TimeOfDaySubsystem& day = *timeOfDay;
        if (IntervalUtils::IsBetween(t, day.NightStart(), day.DawnStart()))
            return 0.0f;
        if (IntervalUtils::IsBetween(t, day.DawnStart(), day.DayStart()))
            return IntervalUtils::Interval(day.DawnStart(), t) / day.DawnInterval();
        if (IntervalUtils::IsBetween(t, day.DayStart(), day.DuskStart()))
            return 1.0f;
        return 1.0f - IntervalUtils::Interval(day.DuskStart(), t) / day.DuskInterval();
    }

    Engine::Color SkySubsystem::CalculateSkyColor(const Vector3& direction, int temperature) const
    {
        float t = timeOfDay->TimeOfDay();
        float o = OvercastFactor();
        Vector3 d = NormalizeOrZero(direction);
        // Straight up or down there is no side for the twilight tints.
        Engine::Vector2 h(d.X, d.Z);
        if (h.LengthSquared() > 0.0f)
            h = Engine::Vector2::Normalize(h);
        float light = CalculateLightIntensity(t);
        float w = MathHelpers::Saturate(static_cast<float>(temperature) / 15.0f);
        const Vector3 overcast(0.65f, 0.68f, 0.70f);
        Vector3 zenith = Lerp(Lerp(Vector3(0.33f, 0.39f, 0.46f), Vector3(0.15f, 0.30f, 0.56f), w), overcast, o) * light;
        Vector3 horizon =
            Lerp(Lerp(Vector3(0.79f, 0.83f, 0.88f), Vector3(0.64f, 0.77f, 0.91f), w), overcast, o) * light;
        if (lightningStrikePosition)
        {
            float b = lightningStrikeBrightness;
            zenith =
                Vector3(MathHelpers::Max(b, zenith.X), MathHelpers::Max(b, zenith.Y), MathHelpers::Max(b, zenith.Z));
        }
        float dawn = DawnGlow(t) * (1.0f - o);
        float dusk = DuskGlow(t) * (1.0f - o);
        // The dawn tints the side where the sun rises (-X), the dusk the side where it sets (+X).
        const Vector3 glow(1.0f, 0.3f, -0.2f);
        horizon = horizon + glow * dawn * MathHelpers::Sqr(MathHelpers::Saturate(-h.X)) +
                  glow * dusk * MathHelpers::Sqr(MathHelpers::Saturate(h.X));
        float e = MathHelpers::Saturate((d.Y - 0.1f) / 0.4f);
        return Engine::Color(Lerp(horizon, zenith, e));
    }

    void SkySubsystem::UpdateLightValues()
    {
        visibilityRange = static_cast<float>(SettingsManager::VisibilityRange());
        skyLightIntensity = CalculateLightIntensity(timeOfDay->TimeOfDay());
        const int* table = moonPhase == FullMoon ? fullMoonSkyLightValues : skyLightValues;
        skyLightValue = table[static_cast<int>(MathHelpers::Round(5.0f * skyLightIntensity))];
    }

    void SkySubsystem::UpdateMoonPhase()
    {
        // The phase moves on once a day, half a day after the day count passes a whole number.
        double n = std::floor(timeOfDay->Day() - 0.5 + 5.0);
        double phase = n - std::floor(n / 8.0) * 8.0;
        moonPhase = Engine::IntArithmetic::SaturatingToInt(phase);
    }

    void SkySubsystem::SetupViewFog(Camera& camera)
    {
        viewUnderWaterDepth = 0.0f;
        viewUnderMagmaDepth = 0.0f;
        Vector3 p = camera.ViewPosition();
        int x = Terrain::ToCell(p.X);
        int y = Terrain::ToCell(p.Y);
        int z = Terrain::ToCell(p.Z);
        FluidLikeBlock* fluid = nullptr;
        if (std::optional<float> surface = fluids->GetSurfaceHeight(x, y, z, fluid))
        {
            // The eye counts as inside water up to 0.1 above its surface, inside magma up to 1.0.
            if (dynamic_cast<Fluid18Block*>(fluid))
                viewUnderWaterDepth = *surface + 0.1f - p.Y;
            else if (dynamic_cast<Fluid92Block*>(fluid))
                viewUnderMagmaDepth = *surface + 1.0f - p.Y;
        }
        const Terrain& cells = *terrain->Terrain();
        if (viewUnderWaterDepth > 0.0f)
        {
            int humidity = cells.Humidity(x, z);
            int temperature = cells.Temperature(x, z) + WeatherSubsystem::HeightTemperatureOffset(y);
            Engine::Color waterColor = BlockTintMap::FluidTintMap.Lookup(temperature, humidity);
            float a = MathHelpers::Lerp(1.0f, 0.5f, static_cast<float>(humidity) / 15.0f);
            float b = MathHelpers::Lerp(1.0f, 0.2f, MathHelpers::Saturate(0.075f * (viewUnderWaterDepth - 2.0f)));
            float c = MathHelpers::Lerp(0.33f, 1.0f, skyLightIntensity);
            viewHazeStart = 0.0f;
            viewHazeDensity = MathHelpers::Lerp(0.25f, 0.1f, a * b * c);
            viewFogDensity = 0.0f;
            viewFogBottom = 0.0f;
            viewFogTop = 1.0f;
            viewFogColor = Engine::Color::MultiplyRgb(waterColor, 0.66f * b * c);
            fogYMultiplier = 1.0f;
            skyVisible = false;
        }
        else if (viewUnderMagmaDepth > 0.0f)
        {
            viewHazeStart = 0.0f;
            viewHazeDensity = 10.0f;
            viewFogDensity = 0.0f;
            viewFogBottom = 0.0f;
            viewFogTop = 1.0f;
            viewFogColor = Engine::Color(255, 80, 0, 255);
            fogYMultiplier = 1.0f;
            skyVisible = false;
        }
        else
        {
            fogRandom.Seed(weather->FogSeed());
            float s0 = fogRandom.Bool(0.66f) ? fogRandom.Float(62.0f, 82.0f) : fogRandom.Float(62.0f, 180.0f);
            float s1 = MathHelpers::Clamp(s0 + fogRandom.Float(-20.0f, 20.0f), 62.0f, 180.0f);
            float thickness = fogRandom.Bool(0.66f) ? fogRandom.Float(12.0f, 22.0f) : fogRandom.Float(12.0f, 80.0f);
            viewFogBottom = MathHelpers::Lerp(s0, s1, weather->FogProgress());
            viewFogTop = viewFogBottom + thickness;
            viewFogDensity = MathHelpers::Sqr(weather->FogIntensity()) * fogRandom.Float(0.04f, 0.1f);
            int temperature = cells.Temperature(x, z);
            float o = OvercastFactor();
            float q = MathHelpers::Lerp(0.5f, 0.0f, o);
            float r = MathHelpers::Lerp(1.0f, 0.8f, o);
            viewHazeStart = visibilityRange * q;
            viewHazeDensity = 1.0f / ((r - q) * visibilityRange);
            // The horizon all around, and the sky straight ahead on the horizon.
            Engine::Color horizonAverage = Engine::Color::Transparent;
            for (const Vector3& u : {Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), Vector3(-1.0f, 0.0f, 0.0f),
                                     Vector3(0.0f, 0.0f, -1.0f)})
                horizonAverage = horizonAverage + Engine::Color::MultiplyRgb(CalculateSkyColor(u, temperature), 0.25f);
            horizonAverage.A(255);
            Vector3 direction = camera.ViewDirection();
            Engine::Color viewColor = CalculateSkyColor(Vector3(direction.X, 0.0f, direction.Z), temperature);
            float viewFog = CalculateLayerFog(p, p + Vector3(1000.0f, 150.0f, 0.0f));
            viewFogColor = Engine::Color::Lerp(viewColor, horizonAverage, viewFog);
            fogYMultiplier = MathHelpers::Lerp(visibilityRange / 256.0f, visibilityRange / 128.0f,
                                               MathHelpers::Pow(weather->PrecipitationIntensity(), 4.0f));
            skyVisible = true;
        }
        if (!drawFogEnabled)
        {
            viewHazeDensity = 0.0f;
            viewFogDensity = 0.0f;
        }
    }

    void SkySubsystem::FillWithFogColor(Camera& camera)
    {
        Engine::SolidBatch2D* batch = renderer2D->GetSolidBatch(
            -1, Engine::DepthStencilState::None(), Engine::RasterizerState::CullNone(), Engine::BlendState::Opaque());
        int start = batch->TriangleVertices.Count();
        batch->QueueQuad(Engine::Vector2(0.0f, 0.0f), camera.ViewportSize(), 0.0f, viewFogColor);
        batch->TransformTriangles(camera.ViewportMatrix(), start);
        renderer2D->Flush(true, INT_MAX);
    }

    float SkySubsystem::OvercastFactor() const
    {
        return MathHelpers::Saturate(weather->PrecipitationIntensity() + 30.0f * viewFogDensity);
    }

    float SkySubsystem::GlowAmplitude() const
    {
        // Twilights glow least in the third season and most half a year from its middle.
        float start = SeasonSubsystem::SeasonStarts[2];
        float end = SeasonSubsystem::SeasonStarts[3];
        float s =
            IntervalUtils::Distance(gameInfo->WorldSettings->TimeOfYear, IntervalUtils::Interpolate(start, end, 0.5f)) -
            0.5f * IntervalUtils::Interval(start, end);
        return MathHelpers::Lerp(0.1f, 0.75f, MathHelpers::LinearStep(-0.05f, 0.15f, s));
    }

    float SkySubsystem::DawnGlow(float t) const
    {
        return GlowAmplitude() *
               MathHelpers::Max(
                   1.0f - 2.0f * IntervalUtils::Distance(t, timeOfDay->Middawn()) / timeOfDay->DawnInterval(), 0.0f);
    }

    float SkySubsystem::DuskGlow(float t) const
    {
        return GlowAmplitude() *
               MathHelpers::Max(
                   1.0f - 2.0f * IntervalUtils::Distance(t, timeOfDay->Middusk()) / timeOfDay->DuskInterval(), 0.0f);
    }

    float SkySubsystem::MeanLayerDensity(float y1, float y2) const
    {
        float bottom = viewFogBottom;
        float top = viewFogTop;
        if (!(top > bottom))
            return 0.0f;
        if (y1 == y2)
        {
            // The density at that height: the slope of the layer's smooth rise.
            float t = MathHelpers::LinearStep(bottom, top, y1);
            return 6.0f * t * (1.0f - t);
        }
        // The layer's density integrated over height rises smoothly from the bottom to the top.
        auto integral = [&](float y) { return bottom + (top - bottom) * MathHelpers::SmoothStep(bottom, top, y); };
        return (integral(y1) - integral(y2)) / (y1 - y2);
    }
} // namespace Game
