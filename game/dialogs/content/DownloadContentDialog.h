#pragma once

#include "game/dialogs/Dialog.h"
#include "game/shell/content/ExternalContentManager.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace Game
{
    class ButtonWidget;
    class ImageWidget;
    class LabelWidget;
    class TextBoxWidget;

    // Fetches a content file from an address the player types and imports it under a name. The kind
    // of content and the name are guessed from the address's file name (the player may pick another
    // kind from a list and edit the name); a kind whose items take no name (worlds) leaves the name
    // box empty and disabled. Downloading shows a progress dialog; the file is imported only once it
    // has arrived whole, by the import's own checks. A failure shows its message and leaves this
    // dialog open for another try; a finished import closes it.
    class DownloadContentDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/DownloadContentDialog";

        DownloadContentDialog();

        // The address without its parameters ('&' or '?' and what follows, when not at the start),
        // with its percent escapes decoded.
        static std::string CleanAddress(std::string_view address);
        // The file name of the cleaned address without its extension.
        static std::string NameFromAddress(std::string_view address);
        // The kind whose files carry the cleaned address's extension; Unknown when none does.
        static ExternalContentType TypeFromAddress(std::string_view address);

        ExternalContentType Type() const { return type->load(); }
        void Type(ExternalContentType value) { type->store(value); }

        TextBoxWidget& AddressBox() const { return *addressBox; }
        TextBoxWidget& NameBox() const { return *nameBox; }
        ImageWidget& TypeIcon() const { return *typeIcon; }
        LabelWidget& TypeLabel() const { return *typeLabel; }
        ButtonWidget& ChooseTypeButton() const { return *chooseTypeButton; }
        ButtonWidget& DownloadButton() const { return *downloadButton; }
        ButtonWidget& CancelButton() const { return *cancelButton; }

        void Update() override;

    private:
        void StartDownload(const std::string& address, const std::string& name);

        TextBoxWidget* addressBox;
        TextBoxWidget* nameBox;
        ImageWidget* typeIcon;
        LabelWidget* typeLabel;
        ButtonWidget* chooseTypeButton;
        ButtonWidget* downloadButton;
        ButtonWidget* cancelButton;
        bool typeNeedsUpdate = false;
        // Set by the kind list's pick as well.
        std::shared_ptr<std::atomic<bool>> nameNeedsUpdate = std::make_shared<std::atomic<bool>>(false);
        // Shared with a running download, which imports as the kind chosen when it completes.
        std::shared_ptr<std::atomic<ExternalContentType>> type =
            std::make_shared<std::atomic<ExternalContentType>>(ExternalContentType::Unknown);
    };
} // namespace Game
