#pragma once

#include "game/dialogs/Dialog.h"

namespace Game
{
    class ButtonWidget;
    class TextBoxWidget;

    // The circuit data editors (memory bank, truth table) edit a copy of their record, shown either
    // as a grid or as one text; the mode button names the other view and switches to it. OK puts
    // the copy into the record; OK, the cancel button and the cancel input hide the dialog.
    class CircuitDataDialog : public Dialog
    {
    public:
        WidgetBase& TextPanel() const { return *textPanel; }
        WidgetBase& GridPanel() const { return *gridPanel; }
        ButtonWidget& OkButton() const { return *okButton; }
        ButtonWidget& CancelButton() const { return *cancelButton; }
        ButtonWidget& ModeButton() const { return *modeButton; }
        TextBoxWidget& WholeText() const { return *wholeText; }

    protected:
        // Loads the layout and finds the panels, buttons and the whole text; the grid shows first.
        explicit CircuitDataDialog(const char* layoutName);

        // The end of every update: the mode button (gridViewText names the grid view on it), then
        // OK or cancel.
        void UpdateButtons(const char* gridViewText);

        // Puts the working copy into the record.
        virtual void Apply() = 0;
        // After the dialog is hidden, once.
        virtual void Dismissed(bool confirmed) = 0;

        // While the update writes the boxes, their text changes are not the player's.
        bool updating = false;
        WidgetBase* textPanel;
        WidgetBase* gridPanel;
        ButtonWidget* okButton;
        ButtonWidget* cancelButton;
        ButtonWidget* modeButton;
        TextBoxWidget* wholeText;

    private:
        void Dismiss(bool confirmed);

        bool dismissed = false;
    };
} // namespace Game
