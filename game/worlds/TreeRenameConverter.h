#pragma once

#include "game/worlds/FormatStepConverter.h"

namespace Game
{
    // Format step 18 to 19: a nested tree of the subsystems and two of its values take the names
    // that the current game reads.
    class TreeRenameConverter : public FormatStepConverter
    {
    public:
        TreeRenameConverter() : FormatStepConverter(18, 19) {}

    protected:
        void ConvertValues(pugi::xml_node root) override;
    };
} // namespace Game
