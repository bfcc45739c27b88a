#pragma once

#include "game/worlds/FormatStepConverter.h"

namespace Game
{
    // Format step 31 to 32: every game information tree gains the day-cycle flag (off) and the
    // time-of-day offset (halfway between the first two day phases).
    class GameInfoDefaultsConverter : public FormatStepConverter
    {
    public:
        GameInfoDefaultsConverter() : FormatStepConverter(31, 32) {}

    protected:
        void ConvertValues(pugi::xml_node root) override;
    };
} // namespace Game
