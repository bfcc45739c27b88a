/*
 * Turns a time of the year into a season number, and that number into a name and a colour. The
 * static methods take the time as an argument and need no world; Season reads the live world
 * settings on each call and so needs Load to have run first.
 */
#include "game/subsystems/sky/SeasonSubsystem.h"

#include "game/shell/TextTable.h"

#include "entity/EntityContainer.h"
#include "game/common/IntervalUtils.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    void SeasonSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        gameInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
    }

    int SeasonSubsystem::Season() const
    {
        return SeasonOf(gameInfo->WorldSettings->TimeOfYear);
    }

    int SeasonSubsystem::SeasonOf(float timeOfYear)
    {
        float t = IntervalUtils::Normalize(timeOfYear);
        int season = 0;
        // The last start not later than t wins: 0.6 passes 0.25 and 0.5 but not 0.75, which gives
        // season 2. A time exactly on a start belongs to the season beginning there.
        for (int i = 1; i < 4; ++i)
            if (t >= SeasonStarts[static_cast<std::size_t>(i)])
                season = i;
        return season;
    }

    std::string SeasonSubsystem::SeasonText(float timeOfYear)
    {
        return TextTable::Get("Season." + std::to_string(SeasonOf(timeOfYear)));
    }

    Engine::Color SeasonSubsystem::SeasonColor(float timeOfYear)
    {
        static constexpr std::array<Engine::Color, 4> colors{Engine::Color(150, 230, 110), Engine::Color(255, 222, 90),
                                                             Engine::Color(236, 150, 70), Engine::Color(170, 210, 255)};
        return colors[static_cast<std::size_t>(SeasonOf(timeOfYear))];
    }
} // namespace Game
