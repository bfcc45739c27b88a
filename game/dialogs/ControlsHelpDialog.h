#pragma once

#include "game/dialogs/Dialog.h"

namespace Game
{
    class ButtonWidget;

    // The two pages of the game's controls, one for keyboard and mouse and one for game pads. Their
    // pictures and texts are all in their layouts; the code closes them (the close button, the cancel
    // input, or the same key or pad button that opens them in the game) and leads on to the help
    // screen where there is one.
    class ControlsHelpDialog : public Dialog
    {
    public:
        void Update() override;

    protected:
        explicit ControlsHelpDialog(const char* layoutName);
        // The dialog's own closing input was pressed this frame.
        virtual bool IsClosingInputPressed() = 0;

    private:
        ButtonWidget* closeButton;
        ButtonWidget* helpButton;
    };

    class KeyboardHelpDialog : public ControlsHelpDialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/KeyboardHelpDialog";
        KeyboardHelpDialog();

    protected:
        bool IsClosingInputPressed() override;
    };

    class GamepadHelpDialog : public ControlsHelpDialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/GamepadHelpDialog";
        GamepadHelpDialog();

    protected:
        bool IsClosingInputPressed() override;
    };
} // namespace Game
