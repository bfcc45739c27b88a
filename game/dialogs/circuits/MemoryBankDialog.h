#pragma once

#include "game/dialogs/circuits/CircuitDataDialog.h"
#include "game/subsystems/blocks/circuits/NibbleSequence.h"

#include <array>
#include <functional>

namespace Game
{
    // Edits the 256 cells of a memory bank on a copy, as 16 rows of 16 hexadecimal digits or as one
    // text of all of them; a mode button switches between the two views, which edit the same copy.
    // OK copies the cells into the bank, hides the dialog and runs the completion; the cancel button
    // or the cancel input hide it and leave the bank as it was. A row stands for its own 16 cells
    // whatever its length (missing digits read 0), and a text that is not hexadecimal is not taken.
    class MemoryBankDialog : public CircuitDataDialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/MemoryBankDialog";
        static constexpr int Rows = 16;
        static constexpr int RowLength = 16;
        static constexpr int Cells = Rows * RowLength;

        using Completion = std::function<void()>;

        // The bank must outlive the dialog.
        MemoryBankDialog(Completion completion, NibbleSequence& target);

        const NibbleSequence& Working() const { return working; }
        TextBoxWidget& Row(int i) const { return *rows[static_cast<std::size_t>(i)]; }

        void Update() override;

    private:
        void TextChanged(TextBoxWidget& sender);
        void Apply() override;
        void Dismissed(bool confirmed) override;

        Completion completion;
        std::array<TextBoxWidget*, Rows> rows{};
        NibbleSequence* target;
        NibbleSequence working;
    };
} // namespace Game
