#include "game/dialogs/ProgressDialog.h"

#include "engine/platform/TextFormat.h"
#include "game/common/DataSizeFormat.h"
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
        // A transfer of known length shows its share done; one whose length is not known shows what
        // has come so far, so that a transfer that goes on is told from one that stands still.
        float completed = Progress()->Completed();
        float total = Progress()->Total();
        if (completed > 0.0f && total > 0.0f)
            Message(Engine::TextFormat::Format(TextTable::Get("ProgressDialog.Percent"), completed / total * 100.0f));
        else if (completed > 0.0f)
            Message(Engine::TextFormat::Format(TextTable::Get("ProgressDialog.Received"),
                                               FormatDataSize(static_cast<std::int64_t>(completed), 3)));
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
