#pragma once

#include <string>

namespace Engine
{
    // The system clipboard's text. The platform layer supplies the two operations; until it does,
    // the clipboard reads empty and writes go nowhere. Main thread only.
    class Clipboard
    {
    public:
        static std::string Text();
        static void Text(const std::string& value);

        using Getter = std::string (*)();
        using Setter = void (*)(const std::string&);
        static void SetPlatform(Getter getter, Setter setter);
    };
}
