#pragma once

#include "game/dialogs/Dialog.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Game
{
    class ButtonWidget;
    class LabelWidget;

    // Which button ended a message box.
    enum class MessageDialogButton : std::int32_t
    {
        Button1 = 0,
        Button2 = 1,
    };

    // The general message box: a title, a text and one or two buttons. The cancel input gives the
    // refusing answer (the second button when there is one, else the only one); the confirm input
    // and the first button give Button1, and so does Return when there is only one button. The box hides itself, then reports the answer.
    class MessageDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/MessageDialog";

        using Completion = std::function<void(MessageDialogButton)>;

        // Empty texts hide their label or button; at least one button text is needed
        // (InvalidOperationException). A negative width or height keeps the layout's.
        MessageDialog(const std::string& title, const std::string& text, const std::string& button1Text,
                      const std::string& button2Text, float width, float height, Completion completion);
        MessageDialog(const std::string& title, const std::string& text, const std::string& button1Text,
                      const std::string& button2Text, Completion completion);

        // With false the box stays shown after an answer and its owner hides it.
        bool AutoHide() const { return autoHide; }
        void AutoHide(bool value) { autoHide = value; }

        LabelWidget& TitleLabel() const { return *titleLabel; }
        LabelWidget& TextLabel() const { return *textLabel; }
        ButtonWidget& Button1() const { return *button1; }
        ButtonWidget& Button2() const { return *button2; }

        void Update() override;

    private:
        void Dismiss(MessageDialogButton button);

        Completion completion;
        LabelWidget* titleLabel;
        LabelWidget* textLabel;
        ButtonWidget* button1;
        ButtonWidget* button2;
        bool autoHide = true;
    };
} // namespace Game
