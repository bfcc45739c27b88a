#pragma once

#include "game/dialogs/Dialog.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Game
{
    class ButtonWidget;
    class LabelWidget;
    class TextBoxWidget;

    // Asks for one line of text: a title (hidden when empty), a text box with the initial text and
    // a most length, which takes the focus at once and so opens the text entry, OK and cancel. The
    // text entry's Return, the OK input and the OK button report the text; the cancel input and the
    // cancel button report none. The first report hides the dialog (while AutoHide is set) and
    // reaches the completion; later ones do nothing.
    class TextEntryDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/TextEntryDialog";

        using Completion = std::function<void(std::optional<std::string>)>;

        TextEntryDialog(const std::string& title, const std::string& text, std::int32_t maxLength,
                        Completion completion);
        ~TextEntryDialog() override;

        bool AutoHide() const { return autoHide; }
        void AutoHide(bool value) { autoHide = value; }
        LabelWidget& TitleLabel() const { return *titleLabel; }
        TextBoxWidget& TextBox() const { return *textBox; }
        ButtonWidget& OkButton() const { return *okButton; }
        ButtonWidget& CancelButton() const { return *cancelButton; }

        void Update() override;

    private:
        void Dismiss(std::optional<std::string> result);

        Completion completion;
        LabelWidget* titleLabel;
        TextBoxWidget* textBox;
        ButtonWidget* okButton;
        ButtonWidget* cancelButton;
        std::optional<std::uint64_t> enterToken;
        bool autoHide = true;
        bool dismissed = false;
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
