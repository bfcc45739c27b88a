/*
 * Keeps a working copy of the table and lets two views edit it: the text box through its change
 * event, the grid through clicks polled in Update. Update first brings the text box in line with
 * the copy and then handles the entries, so a click reaches the text one update later. The
 * caller's table stays as it was until OK.
 */
#include "game/dialogs/TruthTableDialog.h"

#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "game/dialogs/CircuitDataViews.h"
#include "game/dialogs/DialogManager.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/BevelledButtonWidget.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/TextBoxWidget.h"

#include <pugixml.hpp>

#include <cctype>
#include <string>

namespace Game
{
    namespace
    {
        constexpr Engine::Color LitColor{236, 96, 72, 255};
        constexpr Engine::Color UnlitColor{150, 156, 166, 255};
    } // namespace

    TruthTableDialog::TruthTableDialog(Completion onDone, TruthTableData& table)
        : completion(std::move(onDone)), target(&table), working(table.Copy())
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        textPanel = FindChild<WidgetBase>(Children(), "TextPanel");
        gridPanel = FindChild<WidgetBase>(Children(), "GridPanel");
        okButton = FindChild<ButtonWidget>(Children(), "OkButton");
        cancelButton = FindChild<ButtonWidget>(Children(), "CancelButton");
        modeButton = FindChild<ButtonWidget>(Children(), "ModeButton");
        for (int i = 0; i < Entries; ++i)
            entries[static_cast<std::size_t>(i)] = FindChild<ButtonWidget>(Children(), "Entry" + std::to_string(i));
        wholeText = FindChild<TextBoxWidget>(Children(), "WholeText");
        textPanel->IsVisible(false);
        wholeText->TextChanged.Add([this](TextBoxWidget&) { TextChanged(); });
    }

    void TruthTableDialog::TextChanged()
    {
        // Ignores a change event raised by Update's own write to the box, which is no edit by the
        // player.
        if (updating)
            return;
        // Loaded into a fresh table first, so that a text that fails halfway leaves the working
        // copy whole.
        TruthTableData loaded;
        try
        {
            loaded.LoadString(wholeText->Text());
        }
        catch (const Engine::Exception&)
        {
            // Not a table's text: the copy stays, and the next update shows it again.
            return;
        }
        working = loaded;
    }

    void TruthTableDialog::Update()
    {
        updating = true;
        const std::string text = working.SaveString();
        // The box counts as equal to the copy when its text, in upper case and filled up with
        // zeros on the right, gives the saved text: a typed "f0" stays while the copy saves as F0
        // and fourteen zeros. Once the focus is gone the full text is written. The length test
        // must come before the subtraction, which would wrap round for a longer text.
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
            std::uint8_t& level = working.Levels[static_cast<std::size_t>(i)];
            // A click turns 0 into 15 and any other level into 0, so a level of 7 set through the
            // text goes to 0 first.
            if (entry.IsClicked())
                level = level == 0 ? 15 : 0;
            const bool lit = level != 0;
            entry.IsChecked(lit);
            // An entry that is not a bevelled button has just its checked state to show the level.
            if (auto* bevelled = dynamic_cast<BevelledButtonWidget*>(&entry))
                bevelled->CenterColor(lit ? LitColor : UnlitColor);
        }

        UpdateCircuitDataViewMode(*modeButton, *textPanel, *gridPanel, "TruthTable.AsTable");
        if (okButton->IsClicked())
        {
            // Copied before Dismiss, so that the completion already finds the new levels in the
            // table.
            target->Levels = working.Levels;
            Dismiss(true);
        }
        else if (Input().Cancel() || cancelButton->IsClicked())
            Dismiss(false);
    }

    void TruthTableDialog::Dismiss(bool confirmed)
    {
        if (dismissed)
            return;
        dismissed = true;
        DialogManager::HideDialog(this);
        if (completion)
            completion(confirmed);
    }
} // namespace Game
