#include "engine/platform/TextEntry.h"

#include "engine/platform/Dispatcher.h"
#include "engine/platform/Keyboard.h"

namespace Engine
{
    TextEntry::TextEntry(std::string title, std::string description, std::string text, bool passwordMode,
                         std::function<void(const std::string&)> entered, std::function<void()> cancelled)
        : title(std::move(title)), description(std::move(description)), text(std::move(text)),
          passwordMode(passwordMode), entered(std::move(entered)), cancelled(std::move(cancelled))
    {
    }

    void TextEntry::Finish(const std::string& finalText)
    {
        if (finished)
            return;
        finished = true;
        Dispatcher::Dispatch(
            [callback = std::move(entered), finalText]
            {
                Keyboard::SetIsKeyboardVisible(false);
                if (callback)
                    callback(finalText);
            },
            false);
    }

    void TextEntry::Cancel()
    {
        if (finished)
            return;
        finished = true;
        Dispatcher::Dispatch(
            [callback = std::move(cancelled)]
            {
                Keyboard::SetIsKeyboardVisible(false);
                if (callback)
                    callback();
            },
            false);
    }
}
