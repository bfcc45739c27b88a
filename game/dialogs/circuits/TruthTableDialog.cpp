#include "game/dialogs/circuits/TruthTableDialog.h"

#include "game/ui/controls/BevelledButtonWidget.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/TextBoxWidget.h"

#include <cctype>
#include <string>

namespace Game
{
    namespace
    {
        constexpr Engine::Color LitColor{236, 96, 72, 255};
        constexpr Engine::Color UnlitColor{150, 156, 166, 255};
    } // namespace

    TruthTableDialog::TruthTableDialog(Completion onDone, NibbleTable& table)
        : CircuitDataDialog(LayoutName), completion(std::move(onDone)), target(&table), working(table.Copy())
    {
        for (int i = 0; i < Entries; ++i)
            entries[static_cast<std::size_t>(i)] = FindChild<ButtonWidget>(Children(), "Entry" + std::to_string(i));
        wholeText->TextChanged.Add([this](TextBoxWidget&) { TextChanged(); });
    }

    void TruthTableDialog::TextChanged()
    {
        if (updating)
            return;
        std::string digits;
        for (char c : wholeText->Text())
            if (!std::isspace(static_cast<unsigned char>(c)))
                digits += c;
        // Not a table's text: the copy stays, and the next update shows it again.
        if (digits.size() > static_cast<std::size_t>(Entries) || !NibbleTable::IsHexText(digits))
            return;
        NibbleTable loaded;
        loaded.LoadString(digits);
        working = loaded;
    }

    void TruthTableDialog::Update()
    {
        updating = true;
        std::string text = working.SaveString();
        text.resize(static_cast<std::size_t>(Entries), '0');
        std::string shown = wholeText->Text();
        for (char& c : shown)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // While the player types in it, the box keeps the player's spelling as long as it says
        // what the copy holds.
        if (!wholeText->HasFocus() || shown.size() > text.size() ||
            shown + std::string(text.size() - shown.size(), '0') != text)
            wholeText->Text(text);
        updating = false;

        for (int i = 0; i < Entries; ++i)
        {
            ButtonWidget& entry = *entries[static_cast<std::size_t>(i)];
            std::uint8_t& level = working.Data[static_cast<std::size_t>(i)];
            if (entry.IsClicked())
                level = level == 0 ? 15 : 0;
            const bool lit = level != 0;
            entry.IsChecked(lit);
            if (auto* bevelled = dynamic_cast<BevelledButtonWidget*>(&entry))
                bevelled->CenterColor(lit ? LitColor : UnlitColor);
        }

        UpdateButtons("TruthTable.AsTable");
    }

    void TruthTableDialog::Apply()
    {
        target->Data = working.Data;
    }

    void TruthTableDialog::Dismissed(bool confirmed)
    {
        if (completion)
            completion(confirmed);
    }
} // namespace Game
