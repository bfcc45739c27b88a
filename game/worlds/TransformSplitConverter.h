#pragma once

#include "game/worlds/FormatStepConverter.h"

namespace Game
{
    // Format step 17 to 18: the transform matrix of an entity's frame and body trees becomes a
    // position and a rotation value (the scale is dropped).
    class TransformSplitConverter : public FormatStepConverter
    {
    public:
        TransformSplitConverter() : FormatStepConverter(17, 18) {}

    protected:
        void ConvertValues(pugi::xml_node root) override;
    };
} // namespace Game
