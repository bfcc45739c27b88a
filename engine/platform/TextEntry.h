#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/math/Point2.h"
#include "engine/math/Rectangle.h"

namespace Engine
{
    // Where the parts of an open text entry lie on a view of a given size, in pixels: the panel over
    // the middle of the view, the line being typed inside it, and the Done and Cancel buttons. The
    // platform hit-tests the buttons with it and the game draws the entry with it.
    struct TextEntryLayout
    {
        Rectangle Panel;
        Rectangle Line;
        Rectangle DoneButton;
        Rectangle CancelButton;
        // The height of one text line; the texts are scaled to it.
        int TextHeight = 0;

        static TextEntryLayout For(Point2 viewSize);
    };

    // One request for a line of text, as the keyboard hands it to the platform's text entry. The
    // entry owns the caller's outcome: `Finish` or `Cancel` passes it on through the dispatcher,
    // clearing the keyboard's open flag first; only the first of them has an effect. While it is open
    // the platform edits the line through it (typing at the caret, moving the caret, deleting on
    // either side of it), and the game draws the line and caret from it.
    class TextEntry
    {
    public:
        // maxLength: the most UTF-16 code units the line may hold (negative: no limit). A longer
        // default text is kept as given; typing into it is refused until it is short enough.
        TextEntry(std::string title, std::string description, std::string text, bool passwordMode,
                  std::function<void(const std::string&)> entered, std::function<void()> cancelled,
                  std::int32_t maxLength = -1);

        const std::string& Title() const { return title; }
        const std::string& Description() const { return description; }
        // The default text the entry starts with.
        const std::string& Text() const { return text; }
        bool PasswordMode() const { return passwordMode; }
        bool IsFinished() const { return finished; }
        std::int32_t MaxLength() const { return maxLength; }
        // The line as typed so far; starts as Text, with the caret at its end.
        const std::string& EditedText() const { return editedText; }
        // Replaces the line and puts the caret at its end.
        void EditedText(std::string value);
        // The length of the line in UTF-16 code units, the unit MaxLength counts.
        std::int32_t Length() const;
        // What the line shows: the edited text, or one dot a character in password mode.
        std::string ShownText() const;
        // The part of ShownText before the caret.
        std::string ShownTextBeforeCaret() const;

        // The caret, as a byte offset into EditedText; always at the start of a character.
        std::size_t Caret() const { return caret; }
        // Inserts text at the caret, character by character, leaving out control characters. The
        // characters that would take the line past MaxLength are refused: returns false then (and
        // marks the time, so that the entry can show it), true when all of it went in.
        bool Insert(const std::string& utf8);
        // Backspace and Delete: remove the character before or after the caret.
        void DeleteBefore();
        void DeleteAfter();
        void MoveLeft();
        void MoveRight();
        void MoveHome() { caret = 0; }
        void MoveEnd() { caret = editedText.size(); }
        // When typing was last refused (on Time::RealTime's scale), or a negative number.
        double RefusedTime() const { return refusedTime; }

        // Done or Return: hands the final text to the entered callback.
        void Finish(const std::string& finalText);
        // Cancel: calls the cancelled callback.
        void Cancel();

    private:
        std::string title;
        std::string description;
        std::string text;
        bool passwordMode;
        std::string editedText;
        std::size_t caret = 0;
        std::int32_t maxLength;
        double refusedTime = -1.0;
        std::function<void(const std::string&)> entered;
        std::function<void()> cancelled;
        bool finished = false;
    };
}
