#pragma once

#include "entity/Subsystem.h"

namespace Game
{
    // The weather of a world. For now its static climate rules, which the terrain generators share so
    // that generated snow, ice and plants agree with the weather, and the current precipitation and fog
    // values that the sky shapes its light and fog by; the schedule that changes them comes with the
    // weather itself.
    class WeatherSubsystem : public Entities::Subsystem
    {
    public:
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
        float precipitationIntensity = 0.0f;
        int fogSeed = 0;
        float fogProgress = 0.0f;
        float fogIntensity = 0.0f;
    };
} // namespace Game
