#pragma once

#include "game/worlds/FormatStepConverter.h"

namespace Game
{
    // Format step 28 to 29: the single player tree becomes the player registry with one record
    // (which also takes the player class from the game information), statistics nest under a
    // per-player key, player entities point at the current player template, one terrain mode text
    // is replaced and one retired value is removed from every entity.
    class PlayerRegistryConverter : public FormatStepConverter
    {
    public:
        PlayerRegistryConverter() : FormatStepConverter(28, 29) {}

    protected:
        void ConvertValues(pugi::xml_node root) override;
    };
} // namespace Game
