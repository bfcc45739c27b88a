#pragma once

#include "game/dialogs/Dialog.h"
#include "game/subsystems/circuits/MemoryBankData.h"

#include <array>
#include <functional>

namespace Game
{
    class ButtonWidget;
    class TextBoxWidget;

    // Edits the 16 output levels of a truth table on a copy, as a grid of entries that switch a level
    // between off and full (lit while not 0) or as a text of 16 hexadecimal digits, where any level
    // can be written; a mode button switches between the two views. OK copies the levels into the
    // table; OK, the cancel button and the cancel input hide the dialog and report whether it was OK.
    class TruthTableDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/TruthTableDialog";
        static constexpr int Entries = 16;

        using Completion = std::function<void(bool)>;

        // The table must outlive the dialog.
        TruthTableDialog(Completion completion, TruthTableData& target);

        const TruthTableData& Working() const { return working; }
        WidgetBase& TextPanel() const { return *textPanel; }
        WidgetBase& GridPanel() const { return *gridPanel; }
        ButtonWidget& OkButton() const { return *okButton; }
        ButtonWidget& CancelButton() const { return *cancelButton; }
        ButtonWidget& ModeButton() const { return *modeButton; }
        ButtonWidget& Entry(int i) const { return *entries[static_cast<std::size_t>(i)]; }
        TextBoxWidget& WholeText() const { return *wholeText; }

        void Update() override;

    private:
        void TextChanged();
        void Dismiss(bool confirmed);

        Completion completion;
        WidgetBase* textPanel;
        WidgetBase* gridPanel;
        ButtonWidget* okButton;
        ButtonWidget* cancelButton;
        ButtonWidget* modeButton;
        std::array<ButtonWidget*, Entries> entries{};
        TextBoxWidget* wholeText;
        TruthTableData* target;
        TruthTableData working;
        bool updating = false;
        bool dismissed = false;
    };
} // namespace Game
