#pragma once

#include "game/dialogs/Dialog.h"

#include <functional>
#include <optional>
#include <string>

namespace Game
{
    class ButtonWidget;
    class LabelWidget;
    class TextBoxWidget;

    // Asks for one line of text: a title, a box that opens the platform's text entry at once, and
    // confirm and cancel. The completion gets the text as the box holds it on confirm (an empty text
    // too), or nothing on cancel; finishing the platform's entry confirms.
    class TextEntryDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/TextEntryDialog";
        using Completion = std::function<void(const std::optional<std::string>& text)>;

        TextEntryDialog(const std::string& title, const std::string& text, int maxLength, Completion completion);

        bool AutoHide() const { return autoHide; }
        void AutoHide(bool value) { autoHide = value; }
        LabelWidget& TitleLabel() const { return *titleLabel; }
        TextBoxWidget& TextBox() const { return *textBox; }
        ButtonWidget& ConfirmButton() const { return *confirmButton; }
        ButtonWidget& CancelButton() const { return *cancelButton; }

        void Update() override;

    private:
        void Dismiss(const std::optional<std::string>& result);

        Completion completion;
        LabelWidget* titleLabel;
        TextBoxWidget* textBox;
        ButtonWidget* confirmButton;
        ButtonWidget* cancelButton;
        bool autoHide = true;
        bool dismissed = false;
        bool focusLost = false;
        bool escaped = false;
    };

    // Puts a text (a link, mostly) on the clipboard as it is made and shows it in a box to copy by
    // hand, with a button that closes it.
    class CopiedTextDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/CopiedTextDialog";

        explicit CopiedTextDialog(const std::string& text);

        TextBoxWidget& TextBox() const { return *textBox; }
        ButtonWidget& CloseButton() const { return *closeButton; }

        void Update() override;

    private:
        TextBoxWidget* textBox;
        ButtonWidget* closeButton;
    };
} // namespace Game
