#pragma once

#include "game/dialogs/Dialog.h"

#include <memory>
#include <string>

namespace Game
{
    class ButtonWidget;
    class CancellableProgress;
    class LabelWidget;

    // Stands over the interface while a transfer runs: a title, how much of it is done in percent,
    // and a cancel button that asks the transfer to stop. The code that started the transfer hides
    // it when the transfer ends; only a dialog made to hide on cancel also hides itself when its
    // cancel button is clicked. The back and cancel inputs do not close it.
    class ProgressDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/ProgressDialog";

        ProgressDialog(const std::string& title, bool hideOnCancel);

        // What the transfer reports to and is cancelled through; made with the dialog.
        const std::shared_ptr<CancellableProgress>& Progress() const { return progress; }
        void Progress(std::shared_ptr<CancellableProgress> value);
        std::string Title() const;
        // An empty text hides the title.
        void Title(const std::string& value);
        std::string Message() const;
        void Message(const std::string& value);
        bool CancelEnabled() const;
        void CancelEnabled(bool value);
        bool HideOnCancel() const { return hideOnCancel; }

        ButtonWidget& CancelButton() const { return *cancelButton; }

        void Update() override;

    private:
        LabelWidget* titleLabel;
        LabelWidget* messageLabel;
        ButtonWidget* cancelButton;
        std::shared_ptr<CancellableProgress> progress;
        bool hideOnCancel;
    };
} // namespace Game
