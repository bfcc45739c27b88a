#include "game/subsystems/sky/WeatherSubsystem.h"

#include <cstdint>

#include "engine/math/MathHelpers.h"
#include "engine/math/Vector3.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

#include <cmath>
#include <limits>

namespace Game
{
    namespace
    {
        constexpr double Never = std::numeric_limits<double>::infinity();
    } // namespace

    void WeatherSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(false);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(false);
        sky = Container()->FindSubsystem<SkySubsystem>(false);
        precipitationStartTime = values.GetValue<double>("PrecipitationStartTime", 0.0);
        precipitationEndTime = values.GetValue<double>("PrecipitationEndTime", 0.0);
        precipitationRampDuration = values.GetValue<float>("PrecipitationRampDuration", 25.0f);
        fogStartTime = values.GetValue<double>("FogStartTime", 0.0);
        fogEndTime = values.GetValue<double>("FogEndTime", 0.0);
        fogRampDuration = values.GetValue<float>("FogRampDuration", 25.0f);
    }

    void WeatherSubsystem::Save(Entities::ValueTree& values)
    {
        Entities::Subsystem::Save(values);
        values.SetValue("PrecipitationStartTime", precipitationStartTime);
        values.SetValue("PrecipitationEndTime", precipitationEndTime);
        values.SetValue("PrecipitationRampDuration", precipitationRampDuration);
        values.SetValue("FogStartTime", fogStartTime);
        values.SetValue("FogEndTime", fogEndTime);
        values.SetValue("FogRampDuration", fogRampDuration);
    }

    double WeatherSubsystem::TotalGameTime() const
    {
        return worldInfo != nullptr ? worldInfo->TotalGameTime() : 0.0;
    }

    bool WeatherSubsystem::IsPrecipitationStarted() const
    {
        double now = TotalGameTime();
        return now >= precipitationStartTime && now < precipitationEndTime - precipitationRampDuration;
    }

    void WeatherSubsystem::StartPrecipitation()
    {
        precipitationStartTime = TotalGameTime();
        precipitationEndTime = Never;
        precipitationRampDuration = 1.0f;
    }

    void WeatherSubsystem::StopPrecipitation()
    {
        precipitationRampDuration = 1.0f;
        precipitationEndTime = TotalGameTime() + 1.0;
    }

    bool WeatherSubsystem::IsFogStarted() const
    {
        double now = TotalGameTime();
        return now >= fogStartTime && now < fogEndTime - fogRampDuration;
    }

    void WeatherSubsystem::StartFog()
    {
        fogStartTime = TotalGameTime();
        fogEndTime = Never;
        fogRampDuration = 3.0f;
    }

    void WeatherSubsystem::StopFog()
    {
        fogRampDuration = 3.0f;
        fogEndTime = TotalGameTime() + 3.0;
    }

    void WeatherSubsystem::ManualLightningStrike(const Engine::Vector3& position, const Engine::Vector3& direction)
    {
        if (terrain == nullptr || sky == nullptr)
            return;
        int tx = static_cast<int>(std::floor(position.X + 32.0f * direction.X));
        int tz = static_cast<int>(std::floor(position.Z + 32.0f * direction.Z));
        bool found = false;
        int bx = 0, by = 0, bz = 0;
        for (int i = 0; i < 300; ++i)
        {
            int x = tx + random.Int(-8, 8);
            int z = tz + random.Int(-8, 8);
            int y = terrain->Terrain()->TopHeight(x, z);
            if (!found || y > by)
            {
                found = true;
                bx = x;
                by = y;
                bz = z;
            }
        }
        sky->MakeLightningStrike(
            Engine::Vector3(static_cast<float>(bx), static_cast<float>(by), static_cast<float>(bz)), true);
    }

    int WeatherSubsystem::HeightTemperatureOffset(int y)
    {
        if (y <= 64)
            return static_cast<int>(Engine::MathHelpers::Round(0.1f * static_cast<float>(64 - int64_t(y))));
        int64_t rise = int64_t(y) - 64;
        return static_cast<int>(Engine::MathHelpers::Round(-0.0008f * static_cast<float>(rise * rise)));
    }

    PrecipitationShaftInfo WeatherSubsystem::GetPrecipitationShaftInfo(int x, int z) const
    {
        if (terrain == nullptr)
            return {PrecipitationType::Rain, precipitationIntensity, 1};
        const Game::Terrain& cells = *terrain->Terrain();
        int column = cells.ReadColumn(x, z);
        int temperature = cells.SeasonalTemperatureOf(column);
        int top = column & 0xFF;
        if (IsPlaceFrozen(temperature, top))
            return {PrecipitationType::Snow, precipitationIntensity, top + 1};
        int humidity = cells.SeasonalHumidityOf(column);
        if (temperature <= 8 || humidity >= 8)
            return {PrecipitationType::Rain, precipitationIntensity, top + 1};
        return {PrecipitationType::Rain, 0.0f, top + 1};
    }

    bool WeatherSubsystem::IsPlaceFrozen(int temperature, int y)
    {
        return temperature + HeightTemperatureOffset(y) <= 0;
    }

    bool WeatherSubsystem::ShouldCoverIceWithSnow(int x, int z)
    {
        uint32_t key = (static_cast<uint32_t>(x) & 0xFFFFu) | (static_cast<uint32_t>(z) << 16);
        return Engine::MathHelpers::Hash(key) > 429496729u;
    }
} // namespace Game
