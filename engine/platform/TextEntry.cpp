#include "engine/platform/TextEntry.h"

#include "engine/platform/Dispatcher.h"
#include "engine/platform/Keyboard.h"

#include <algorithm>

namespace Engine
{
    TextEntry::TextEntry(std::string title, std::string description, std::string text, bool passwordMode,
                         std::function<void(const std::string&)> entered, std::function<void()> cancelled)
        : title(std::move(title)), description(std::move(description)), text(std::move(text)),
          passwordMode(passwordMode), editedText(this->text), entered(std::move(entered)),
          cancelled(std::move(cancelled))
    {
    }

    std::string TextEntry::ShownText() const
    {
        if (!passwordMode)
            return editedText;
        std::size_t count = 0;
        for (unsigned char c : editedText)
            if ((c & 0xC0) != 0x80)
                ++count;
        return std::string(count, '*');
    }

    TextEntryLayout TextEntryLayout::For(Point2 viewSize)
    {
        // Sized to the view's height, so that it reads the same on any screen, and never wider than
        // the view.
        int unit = std::max(viewSize.Y / 24, 12);
        int width = std::min(viewSize.X - 2 * unit, 26 * unit);
        int height = 13 * unit / 2;
        int left = (viewSize.X - width) / 2;
        int top = std::max((viewSize.Y - height) / 3, 0);
        TextEntryLayout layout;
        layout.TextHeight = unit;
        layout.Panel = Rectangle(left, top, width, height);
        layout.Line = Rectangle(left + unit / 2, top + 12 * unit / 5, width - unit, unit * 3 / 2);
        int buttonWidth = 5 * unit;
        int buttonTop = top + height - unit * 3 / 2 - unit / 3;
        layout.CancelButton = Rectangle(left + width - 2 * buttonWidth - unit, buttonTop, buttonWidth, unit * 3 / 2);
        layout.DoneButton = Rectangle(left + width - buttonWidth - unit / 2, buttonTop, buttonWidth, unit * 3 / 2);
        return layout;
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
