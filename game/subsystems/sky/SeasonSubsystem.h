#pragma once

#include <array>
#include <string>

#include "engine/math/Color.h"

#include "entity/Subsystem.h"

namespace Game
{
    class WorldInfoSubsystem;

    // The seasons of a world's year: the four seasons' start fractions of the year and the current
    // season taken from the world settings' time of the year, which the day cycle, the sky, the
    // weather, the spawning and the leaves read for their seasonal changes.
    class SeasonSubsystem : public Entities::Subsystem
    {
    public:
        // Fractions of the year at which seasons 0, 1, 2 and 3 begin.
        static constexpr std::array<float, 4> SeasonStarts{0.0f, 0.25f, 0.5f, 0.75f};

        // Finds the world information (required).
        void Load(Entities::ValueTree& values) override;

        // 0..3: the season in which the world settings' time of the year lies.
        int Season() const;
        // The season in which a time of the year (wrapped into 0..1) lies, its name and the colour
        // the menus show it in.
        static int SeasonOf(float timeOfYear);
        static std::string SeasonText(float timeOfYear);
        static Engine::Color SeasonColor(float timeOfYear);

    private:
        WorldInfoSubsystem* gameInfo = nullptr;
    };
} // namespace Game
