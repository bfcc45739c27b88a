#pragma once

#include "entity/Subsystem.h"

namespace Game
{
    // The weather of a world. For now only its static climate rules, which the terrain generators
    // share so that generated snow, ice and plants agree with the weather.
    class WeatherSubsystem : public Entities::Subsystem
    {
    public:
        // The change of temperature with height: warmer below y 64, colder above, faster the higher.
        static int HeightTemperatureOffset(int y);
        // Whether a place of this column temperature freezes at height y.
        static bool IsPlaceFrozen(int temperature, int y);
        // Whether snow may lie on ice in this column: about nine columns in ten, fixed per column.
        static bool ShouldCoverIceWithSnow(int x, int z);
    };
} // namespace Game
