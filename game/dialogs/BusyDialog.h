#pragma once

#include "game/dialogs/Dialog.h"

#include <memory>
#include <string>

namespace Game
{
    class CancellableProgress;
    class LabelWidget;

    // A title and a message over the interface while long work runs. It takes no answer: the code
    // that started the work hides it. The back input is swallowed while it is shown.
    class BusyDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/BusyDialog";

        BusyDialog(const std::string& title, const std::string& message);

        std::string Title() const;
        // An empty text hides its label.
        void Title(const std::string& value);
        std::string Message() const;
        void Message(const std::string& value);
        // What the work behind the dialog reports its progress to, and is cancelled through.
        const std::shared_ptr<CancellableProgress>& Progress() const { return progress; }
        // Null is an ArgumentNullException.
        void Progress(std::shared_ptr<CancellableProgress> value);

        void Update() override;

    protected:
        // A dialog of another layout with the same two labels, "Title" and "Message".
        BusyDialog(const char* layoutName, const std::string& title, const std::string& message);

    private:
        LabelWidget* titleLabel;
        LabelWidget* messageLabel;
        std::shared_ptr<CancellableProgress> progress;
    };
} // namespace Game
