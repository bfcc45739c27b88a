#pragma once

#include <functional>
#include <string>

namespace Engine
{
    // One request for a line of text, as the keyboard hands it to the platform's text entry. The
    // entry owns the caller's outcome: `Finish` or `Cancel` passes it on through the dispatcher,
    // clearing the keyboard's open flag first; only the first of them has an effect.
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

        // Done or Return: hands the final text to the entered callback.
        void Finish(const std::string& finalText);
        // Cancel: calls the cancelled callback.
        void Cancel();

    private:
        std::string title;
        std::string description;
        std::string text;
        bool passwordMode;
        std::function<void(const std::string&)> entered;
        std::function<void()> cancelled;
        bool finished = false;
    };
}
