#pragma once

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
    // the platform keeps the line as typed so far in EditedText, from which the game draws it.
    class TextEntry
    {
    public:
        TextEntry(std::string title, std::string description, std::string text, bool passwordMode,
                  std::function<void(const std::string&)> entered, std::function<void()> cancelled);

        const std::string& Title() const { return title; }
        const std::string& Description() const { return description; }
        // The default text the entry starts with.
        const std::string& Text() const { return text; }
        bool PasswordMode() const { return passwordMode; }
        bool IsFinished() const { return finished; }
        // The line as typed so far; starts as Text.
        const std::string& EditedText() const { return editedText; }
        void EditedText(std::string value) { editedText = std::move(value); }
        // What the line shows: the edited text, or one dot a character in password mode.
        std::string ShownText() const;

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
        std::function<void(const std::string&)> entered;
        std::function<void()> cancelled;
        bool finished = false;
    };
}
