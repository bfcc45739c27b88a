#pragma once

#include "game/dialogs/BusyDialog.h"

#include <string>

namespace Game
{
    class ButtonWidget;

    // Stands over the interface while a transfer runs: a busy dialog whose message is how much of
    // the transfer is done in percent, with a cancel button that asks the transfer to stop. The code
    // that started the transfer hides it when the transfer ends; only a dialog made to hide on cancel
    // also hides itself when its cancel button is clicked. The back and cancel inputs do not close
    // it, nor reach what it stands over.
    class ProgressDialog : public BusyDialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/ProgressDialog";

        ProgressDialog(const std::string& title, bool hideOnCancel);

        bool CancelEnabled() const;
        void CancelEnabled(bool value);
        bool HideOnCancel() const { return hideOnCancel; }

        ButtonWidget& CancelButton() const { return *cancelButton; }

        void Update() override;

    private:
        ButtonWidget* cancelButton;
        bool hideOnCancel;
    };
} // namespace Game
