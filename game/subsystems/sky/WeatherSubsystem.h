#pragma once

#include "engine/math/RandomGenerator.h"
#include "entity/Subsystem.h"

namespace Engine
{
    struct Vector3;
}

namespace Game
{
    // The weather of a world. For now its static climate rules, which the terrain generators share so
    // that generated snow, ice and plants agree with the weather, and the current precipitation and fog
    // values that the sky shapes its light and fog by; the schedule that changes them comes with the
    // weather itself.
    class SkySubsystem;
    class TerrainSubsystem;
    class WorldInfoSubsystem;

    enum class PrecipitationType
    {
        Rain = 0,
        Snow = 1,
    };

    // The weather over one column: rain or snow, how strongly it falls there (0 where it is too warm
    // and dry) and the first height above the column's highest non-empty cell.
    struct PrecipitationShaftInfo
    {
        PrecipitationType Type = PrecipitationType::Rain;
        float Intensity = 0.0f;
        int YLimit = 0;
    };

    class WeatherSubsystem : public Entities::Subsystem
    {
    public:
        // Finds the world information, the terrain and the sky where the world has them, and reads
        // the precipitation and fog periods (game times of the world information).
        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;

        // A precipitation (fog) period counts as started from its start until its ramp before its end.
        bool IsPrecipitationStarted() const;
        // A period without end, now; stopping ends it a second later.
        void StartPrecipitation();
        void StopPrecipitation();
        bool IsFogStarted() const;
        // As precipitation, with three seconds of ramp.
        void StartFog();
        void StopFog();
        // A lightning strike on the highest of 300 columns around the point 32 units ahead of the
        // position along the direction.
        void ManualLightningStrike(const Engine::Vector3& position, const Engine::Vector3& direction);

        // Snow where the column's top is frozen, else rain; an unloaded column reads as a column of
        // value 0. Without a terrain, rain of the current intensity on a column topped at 0.
        PrecipitationShaftInfo GetPrecipitationShaftInfo(int x, int z) const;

        // 0..1: how strongly it rains or snows now.
        float PrecipitationIntensity() const { return precipitationIntensity; }
        void PrecipitationIntensity(float value) { precipitationIntensity = value; }
        // Fixed for one fog period: the sky shapes the fog layer from it.
        int FogSeed() const { return fogSeed; }
        void FogSeed(int value) { fogSeed = value; }
        // The fraction of the current fog period that has passed.
        float FogProgress() const { return fogProgress; }
        void FogProgress(float value) { fogProgress = value; }
        // 0..1: how thick the fog is now.
        float FogIntensity() const { return fogIntensity; }
        void FogIntensity(float value) { fogIntensity = value; }

        // The change of temperature with height: warmer below y 64, colder above, faster the higher.
        static int HeightTemperatureOffset(int y);
        // Whether a place of this column temperature freezes at height y.
        static bool IsPlaceFrozen(int temperature, int y);
        // Whether snow may lie on ice in this column: about nine columns in ten, fixed per column.
        static bool ShouldCoverIceWithSnow(int x, int z);

    private:
        double TotalGameTime() const;

        WorldInfoSubsystem* worldInfo = nullptr;
        TerrainSubsystem* terrain = nullptr;
        SkySubsystem* sky = nullptr;
        Engine::RandomGenerator random;
        double precipitationStartTime = 0.0;
        double precipitationEndTime = 0.0;
        float precipitationRampDuration = 25.0f;
        double fogStartTime = 0.0;
        double fogEndTime = 0.0;
        float fogRampDuration = 25.0f;
        float precipitationIntensity = 0.0f;
        int fogSeed = 0;
        float fogProgress = 0.0f;
        float fogIntensity = 0.0f;
    };
} // namespace Game
