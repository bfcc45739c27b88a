#include "game/dialogs/circuits/MemoryBankDialog.h"

#include "game/subsystems/blocks/circuits/NibbleTable.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/TextBoxWidget.h"

#include <cctype>
#include <string>

namespace Game
{
    namespace
    {
        // The text without blanks, in capitals, padded with '0' to the length.
        std::string Padded(std::string_view typed, std::size_t length)
        {
            std::string text;
            for (char c : typed)
                if (!std::isspace(static_cast<unsigned char>(c)))
                    text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (text.size() < length)
                text.append(length - text.size(), '0');
            return text;
        }
    } // namespace

    MemoryBankDialog::MemoryBankDialog(Completion onDone, NibbleSequence& bank)
        : CircuitDataDialog(LayoutName), completion(std::move(onDone)), target(&bank), working(bank.Copy())
    {
        for (int i = 0; i < Rows; ++i)
            rows[static_cast<std::size_t>(i)] = FindChild<TextBoxWidget>(Children(), "Row" + std::to_string(i));
        for (TextBoxWidget* row : rows)
            row->TextChanged.Add([this](TextBoxWidget& sender) { TextChanged(sender); });
        wholeText->TextChanged.Add([this](TextBoxWidget& sender) { TextChanged(sender); });
    }

    void MemoryBankDialog::TextChanged(TextBoxWidget& sender)
    {
        if (updating)
            return;
        std::string text;
        if (&sender == wholeText)
            text = wholeText->Text();
        else
            // Each row stands for its own cells: a short row does not move the rows after it.
            for (TextBoxWidget* row : rows)
                text += Padded(row->Text(), RowLength).substr(0, RowLength);
        const std::string digits = Padded(text, 0);
        // Not a bank's text: the copy stays, and the next update shows it again.
        if (digits.size() > static_cast<std::size_t>(Cells) || !NibbleTable::IsHexText(digits))
            return;
        NibbleSequence loaded;
        loaded.LoadString(digits);
        loaded.Extra = working.Extra;
        working = loaded;
    }

    void MemoryBankDialog::Update()
    {
        updating = true;
        const std::string all = Padded(working.SaveString(false), Cells);
        // The box the player is typing in keeps the player's spelling (small letters, a row not yet
        // filled, zeros at the end) while it says what the copy holds.
        for (int i = 0; i < Rows; ++i)
        {
            TextBoxWidget& row = *rows[static_cast<std::size_t>(i)];
            const std::string cells = all.substr(static_cast<std::size_t>(i * RowLength), RowLength);
            if (!row.HasFocus() || row.Text().size() > RowLength || Padded(row.Text(), RowLength) != cells)
                row.Text(cells);
        }
        const std::string whole = wholeText->Text();
        if (!wholeText->HasFocus() || whole.size() > Cells || Padded(whole, Cells) != all)
            wholeText->Text(working.SaveString(false));
        updating = false;

        UpdateButtons("MemoryBank.AsRows");
    }

    void MemoryBankDialog::Apply()
    {
        target->Data = working.Data;
    }

    void MemoryBankDialog::Dismissed(bool confirmed)
    {
        if (confirmed && completion)
            completion();
    }
} // namespace Game
