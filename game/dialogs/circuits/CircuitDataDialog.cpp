/*
 * Carries what dialogs with a text view and a grid view of circuit data share: it loads the given
 * layout, swaps the two panels and turns OK or cancel into a single call of Dismissed.
 */
#include "game/dialogs/circuits/CircuitDataDialog.h"

#include "engine/media/ContentCache.h"
#include "game/dialogs/DialogManager.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/TextBoxWidget.h"

#include <pugixml.hpp>

namespace Game
{
    CircuitDataDialog::CircuitDataDialog(const char* layoutName)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(layoutName));
        textPanel = FindChild<WidgetBase>(Children(), "TextPanel");
        gridPanel = FindChild<WidgetBase>(Children(), "GridPanel");
        okButton = FindChild<ButtonWidget>(Children(), "OkButton");
        cancelButton = FindChild<ButtonWidget>(Children(), "CancelButton");
        modeButton = FindChild<ButtonWidget>(Children(), "ModeButton");
        wholeText = FindChild<TextBoxWidget>(Children(), "WholeText");
        textPanel->IsVisible(false);
    }

    void CircuitDataDialog::UpdateButtons(const char* gridViewText)
    {
        const bool showingText = textPanel->IsVisible();
        // The button names the view it leads to, not the one on screen. After a switch the name
        // follows on the next call.
        modeButton->Text(TextTable::Get(showingText ? gridViewText : "CircuitData.AsText"));
        if (modeButton->IsClicked())
        {
            // Both panels are set from the state read before the click, so exactly one of them
            // ends up visible.
            textPanel->IsVisible(!showingText);
            gridPanel->IsVisible(showingText);
        }
        if (okButton->IsClicked())
        {
            // Apply comes first, so that Dismissed(true) runs with the edit already applied.
            Apply();
            Dismiss(true);
        }
        else if (Input().Cancel() || cancelButton->IsClicked())
            Dismiss(false);
    }

    void CircuitDataDialog::Dismiss(bool confirmed)
    {
        if (dismissed)
            return;
        dismissed = true;
        DialogManager::HideDialog(this);
        Dismissed(confirmed);
    }
} // namespace Game
