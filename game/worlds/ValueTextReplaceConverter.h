#pragma once

#include "game/worlds/FormatStepConverter.h"

namespace Game
{
    // Format steps 9 to 10 and 10 to 11 (the same change twice): one value text of the oldest
    // worlds, wherever it stands in a value attribute, is replaced by its current text.
    class ValueTextReplaceConverter : public FormatStepConverter
    {
    public:
        explicit ValueTextReplaceConverter(int sourceFormat) : FormatStepConverter(sourceFormat, sourceFormat + 1) {}

        static void ReplaceValueTexts(pugi::xml_node element);

    protected:
        void ConvertValues(pugi::xml_node root) override;
    };

    template <int Source> class ValueTextReplaceStep : public ValueTextReplaceConverter
    {
    public:
        ValueTextReplaceStep() : ValueTextReplaceConverter(Source) {}
    };
} // namespace Game
