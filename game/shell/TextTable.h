#pragma once

#include <string>
#include <string_view>

namespace Game
{
    // Display texts by name, loaded once from the game's content. An unknown name, or any name
    // before Load, gives the fallback text.
    class TextTable
    {
    public:
        // <Texts><Text Name="..">the text</Text>...</Texts>; "\n" in a text stands for a line break.
        static constexpr const char* ContentName = "Texts/Texts";
        static constexpr const char* FallbackText = "???";

        // Fills the table from the content; a later entry of the same name replaces an earlier one.
        static void Load();
        static const std::string& Get(std::string_view name);
        // Empties the table (tests).
        static void Clear();
    };
} // namespace Game
