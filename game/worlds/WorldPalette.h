#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace Entities
{
    class ValueTree;
}

namespace Game
{
    // The 16 named paint colours of a world. A world starts with the default colours and names; the
    // player may rename and recolour entries. Stored in a world's settings as two texts of 16
    // ";"-separated entries, where an empty entry means the default, so a palette that was never
    // changed is stored as two texts of 15 ";".
    class WorldPalette
    {
    public:
        static constexpr int Count = 16;
        static constexpr const char* ColorsKey = "Colors";
        static constexpr const char* NamesKey = "Names";

        static const std::array<Engine::Color, Count> DefaultColors;
        static const std::array<std::string, Count> DefaultNames;

        std::array<Engine::Color, Count> Colors = DefaultColors;
        std::array<std::string, Count> Names = DefaultNames;

        WorldPalette() = default;
        // Reads the two texts of the tree (missing: all defaults). A text without exactly 16 entries
        // or a name that breaks the name rule is an invalid-operation error; a colour entry that is
        // no colour is the colour converter's error.
        explicit WorldPalette(const Entities::ValueTree& tree);

        std::shared_ptr<Entities::ValueTree> Save() const;

        // 1 to 16 UTF-16 code units, each a letter or digit of any script, "-" or a space.
        static bool IsNameValid(std::string_view name);
    };
} // namespace Game
