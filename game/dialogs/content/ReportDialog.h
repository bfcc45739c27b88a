#pragma once

#include "game/dialogs/Dialog.h"

#include <string>
#include <vector>

namespace Game
{
    class ButtonWidget;
    class CheckBoxWidget;
    class ContainerWidget;
    class LabelWidget;

    // Reports an item of the community service, named by its address, for one of nine reasons. The
    // first eight are shown in another order at every opening, so that none is favoured by its
    // place; the ninth is always last. Exactly one reason must be ticked; after a confirmation the
    // reason's key is sent as text feedback in the background behind a progress dialog.
    class ReportDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/ReportDialog";

        // The reasons' keys, as sent; the ninth is always shown last.
        static const std::vector<std::string>& ReasonKeys();

        ReportDialog(const std::string& address, const std::string& name, const std::string& user);

        LabelWidget& NameLabel() const { return *nameLabel; }
        ButtonWidget& SendButton() const { return *sendButton; }
        ButtonWidget& CancelButton() const { return *cancelButton; }
        const std::vector<CheckBoxWidget*>& Choices() const { return choices; }

        void Update() override;

    private:
        std::string address;
        std::string user;
        LabelWidget* nameLabel;
        ContainerWidget* choicesPanel;
        ButtonWidget* sendButton;
        ButtonWidget* cancelButton;
        std::vector<CheckBoxWidget*> choices;
    };
} // namespace Game
