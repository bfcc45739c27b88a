/*
 * Edits one UTF-8 line at a byte caret, lays out its panel and buttons, and hands the outcome to
 * one of two callbacks. Moves and deletions step over continuation bytes to keep the caret at
 * character starts, while the length limit counts UTF-16 units, so bytes, characters and units are
 * three different counts here. Finish and Cancel share the finished flag, which lets the first
 * call through and makes later ones no-ops.
 */
#include "engine/platform/TextEntry.h"

#include "engine/platform/Dispatcher.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Time.h"

#include <algorithm>

namespace Engine
{
    // Members are initialised in declaration order: editedText copies the member text, since the
    // parameter has been moved from by then, and caret takes the size of editedText. Reordering
    // the fields would break this chain.
    TextEntry::TextEntry(std::string title, std::string description, std::string text, bool passwordMode,
                         std::function<void(const std::string&)> entered, std::function<void()> cancelled,
                         std::int32_t maxLength)
        : title(std::move(title)), description(std::move(description)), text(std::move(text)),
          passwordMode(passwordMode), editedText(this->text), caret(editedText.size()), maxLength(maxLength),
          entered(std::move(entered)), cancelled(std::move(cancelled))
    {
    }

    namespace
    {
        bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

        // The byte length of the character that starts with c (a stray byte counts as one).
        std::size_t CharacterBytes(unsigned char c)
        {
            if (c >= 0xF0)
                return 4;
            if (c >= 0xE0)
                return 3;
            if (c >= 0xC0)
                return 2;
            return 1;
        }

        std::size_t CountCharacters(const std::string& text, std::size_t end)
        {
            std::size_t count = 0;
            for (std::size_t i = 0; i < end && i < text.size(); ++i)
                if (!IsContinuation(static_cast<unsigned char>(text[i])))
                    ++count;
            return count;
        }

        // A lead byte of 0xF0 or more starts a character that needs a surrogate pair, so a plain
        // letter followed by such a character gives 1 + 2 = 3 units from 5 bytes.
        std::int32_t Utf16Units(const std::string& text)
        {
            std::int32_t units = 0;
            for (unsigned char c : text)
                if (!IsContinuation(c))
                    units += c >= 0xF0 ? 2 : 1;
            return units;
        }
    }

    void TextEntry::EditedText(std::string value)
    {
        editedText = std::move(value);
        caret = editedText.size();
    }

    std::int32_t TextEntry::Length() const
    {
        return Utf16Units(editedText);
    }

    std::string TextEntry::ShownText() const
    {
        if (!passwordMode)
            return editedText;
        return std::string(CountCharacters(editedText, editedText.size()), '*');
    }

    std::string TextEntry::ShownTextBeforeCaret() const
    {
        if (!passwordMode)
            return editedText.substr(0, caret);
        return std::string(CountCharacters(editedText, caret), '*');
    }

    // A refused character does not end the loop: with one unit left, a four-byte character is
    // refused but a letter after it still goes in, and the result is false. Skipped control
    // characters do not count as refused.
    bool TextEntry::Insert(const std::string& utf8)
    {
        std::int32_t length = Length();
        bool all = true;
        for (std::size_t i = 0; i < utf8.size();)
        {
            unsigned char first = static_cast<unsigned char>(utf8[i]);
            // A character cut off at the end of the input is clipped to the bytes that are there.
            std::size_t bytes = std::min(CharacterBytes(first), utf8.size() - i);
            std::string character = utf8.substr(i, bytes);
            i += bytes;
            // One line: line breaks, tabs and other control characters do not belong in it.
            if (first < 0x20 || first == 0x7F)
                continue;
            std::int32_t units = first >= 0xF0 ? 2 : 1;
            if (maxLength >= 0 && length + units > maxLength)
            {
                all = false;
                continue;
            }
            editedText.insert(caret, character);
            caret += character.size();
            length += units;
        }
        if (!all)
            refusedTime = Time::RealTime();
        return all;
    }

    void TextEntry::MoveLeft()
    {
        while (caret > 0)
        {
            --caret;
            if (!IsContinuation(static_cast<unsigned char>(editedText[caret])))
                break;
        }
    }

    void TextEntry::MoveRight()
    {
        while (caret < editedText.size())
        {
            ++caret;
            if (caret == editedText.size() || !IsContinuation(static_cast<unsigned char>(editedText[caret])))
                break;
        }
    }

    void TextEntry::DeleteBefore()
    {
        // MoveLeft finds the start of the character, so the distance between the two offsets is
        // its byte count; at the start of the line it is 0 and nothing is erased.
        std::size_t end = caret;
        MoveLeft();
        editedText.erase(caret, end - caret);
    }

    void TextEntry::DeleteAfter()
    {
        std::size_t start = caret;
        MoveRight();
        editedText.erase(start, caret - start);
        caret = start;
    }

    TextEntryLayout TextEntryLayout::For(Point2 viewSize)
    {
        // Sized to the view's height, so that it reads the same on any screen, and never wider than
        // the view.
        int unit = std::max(viewSize.Y / 24, 12);
        // For a view of 1920 by 1080 the unit is 45 and the panel is 1170 by 292 at (375, 262);
        // Cancel starts at x 1050 and Done at 1298, both 225 wide.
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
        // Set before dispatching, so a second Finish or Cancel returns at once even if the
        // callback has not run yet. The closure owns the callback and a copy of the text, and so
        // does not refer back to the entry.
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
