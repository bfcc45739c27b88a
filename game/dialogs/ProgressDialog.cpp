#include "game/dialogs/ProgressDialog.h"

#include "engine/platform/TextFormat.h"
#include "game/dialogs/DialogManager.h"
#include "game/online/CancellableProgress.h"
#include "game/shell/TextTable.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/WidgetInputState.h"

namespace Game
{
    ProgressDialog::ProgressDialog(const std::string& title, bool hideOnCancel)
        : BusyDialog(LayoutName, title, std::string()), hideOnCancel(hideOnCancel)
    {
        cancelButton = FindChild<ButtonWidget>(Children(), "CancelButton");
    }

    bool ProgressDialog::CancelEnabled() const
    {
        return cancelButton->IsEnabled();
    }

    void ProgressDialog::CancelEnabled(bool value)
    {
        cancelButton->IsEnabled(value);
    }

    void ProgressDialog::Update()
    {
        // Until the length of the transfer is known there is no share to show.
        float completed = Progress()->Completed();
        float total = Progress()->Total();
        if (completed > 0.0f && total > 0.0f)
            Message(Engine::TextFormat::Format(TextTable::Get("ProgressDialog.Percent"), completed / total * 100.0f));
        else
            Message(std::string());
        if (cancelButton->IsClicked())
        {
            Progress()->Cancellation.Cancel();
            if (hideOnCancel)
                DialogManager::HideDialog(this);
        }
        // Neither key closes the dialog, nor reaches what it stands over.
        WidgetInputState& input = Input();
        if (input.Cancel() || input.Back())
            input.Clear();
    }
} // namespace Game
