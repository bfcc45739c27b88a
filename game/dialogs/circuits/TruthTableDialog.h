#pragma once

#include "game/dialogs/circuits/CircuitDataDialog.h"
#include "game/subsystems/blocks/circuits/NibbleTable.h"

#include <array>
#include <functional>

namespace Game
{
    // Edits the 16 output levels of a truth table on a copy, as a grid of entries that switch a level
    // between off and full (lit while not 0) or as a text of 16 hexadecimal digits, where any level
    // can be written; a mode button switches between the two views. OK copies the levels into the
    // table; OK, the cancel button and the cancel input hide the dialog and report whether it was OK.
    class TruthTableDialog : public CircuitDataDialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/TruthTableDialog";
        static constexpr int Entries = 16;

        using Completion = std::function<void(bool)>;

        // The table must outlive the dialog.
        TruthTableDialog(Completion completion, NibbleTable& target);

        const NibbleTable& Working() const { return working; }
        ButtonWidget& Entry(int i) const { return *entries[static_cast<std::size_t>(i)]; }

        void Update() override;

    private:
        void TextChanged();
        void Apply() override;
        void Dismissed(bool confirmed) override;

        Completion completion;
        std::array<ButtonWidget*, Entries> entries{};
        NibbleTable* target;
        NibbleTable working;
    };
} // namespace Game
