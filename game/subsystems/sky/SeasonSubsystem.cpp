#include "game/subsystems/sky/SeasonSubsystem.h"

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
        float timeOfYear = IntervalUtils::Normalize(gameInfo->WorldSettings->TimeOfYear);
        int season = 0;
        for (int i = 1; i < 4; ++i)
            if (timeOfYear >= SeasonStarts[static_cast<std::size_t>(i)])
                season = i;
        return season;
    }
} // namespace Game
