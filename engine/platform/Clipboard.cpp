/*
 * Forwards clipboard text to two process-wide function pointers set by SetPlatform. Either may be
 * null, so each is tested before its call.
 */
#include "engine/platform/Clipboard.h"

namespace Engine
{
    namespace
    {
        Clipboard::Getter getter = nullptr;
        Clipboard::Setter setter = nullptr;
    }

    std::string Clipboard::Text()
    {
        return getter ? getter() : std::string();
    }

    void Clipboard::Text(const std::string& value)
    {
        if (setter)
            setter(value);
    }

    void Clipboard::SetPlatform(Getter newGetter, Setter newSetter)
    {
        getter = newGetter;
        setter = newSetter;
    }
}
