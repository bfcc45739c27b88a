#pragma once

#include "game/dialogs/Dialog.h"

#include <cstdint>
#include <string>

namespace Game
{
    class ButtonWidget;
    class ImageWidget;
    class LabelWidget;
    class TextBoxWidget;
    enum class ExternalContentType : std::int32_t;

    // Publishes a link to a piece of the player's content on the community service: the address the
    // content downloads from, a name (proposed from the address) and its kind. The publication runs
    // behind a progress dialog; success is told and then closes this dialog, a failure is told and
    // leaves it open with its texts, so that the player can correct the link.
    class PublishLinkDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/PublishLinkDialog";

        // An empty link or name leaves its box empty; a name given overrides the one proposed.
        PublishLinkDialog(const std::string& user, const std::string& link, const std::string& name);

        // The identifier of the user who publishes.
        const std::string& User() const { return user; }
        ExternalContentType Kind() const { return kind; }
        // The player's choice, which the link no longer changes.
        void Kind(ExternalContentType value)
        {
            kind = value;
            kindChosen = true;
        }

        // The name proposed for a link: its last path part without the query, percent escapes
        // decoded.
        static std::string NameFromLink(const std::string& link);

        TextBoxWidget& LinkBox() const { return *linkBox; }
        TextBoxWidget& NameBox() const { return *nameBox; }
        LabelWidget& KindLabel() const { return *kindLabel; }
        ButtonWidget& KindButton() const { return *kindButton; }
        ButtonWidget& PublishButton() const { return *publishButton; }
        ButtonWidget& CancelButton() const { return *cancelButton; }

        void Update() override;

    private:
        void Publish(const std::string& link, const std::string& name);

        TextBoxWidget* linkBox;
        TextBoxWidget* nameBox;
        ImageWidget* kindIcon;
        LabelWidget* kindLabel;
        ButtonWidget* kindButton;
        ButtonWidget* publishButton;
        ButtonWidget* cancelButton;
        std::string user;
        ExternalContentType kind;
        bool kindChosen = false;
    };
} // namespace Game
