#pragma once

#include "game/dialogs/Dialog.h"

#include <string>

namespace Game
{
    class ButtonWidget;
    class LabelWidget;

    // Shows who the player acts as towards the community content service and lets the player pick
    // another user, copy the user's identifier and publish a link under it. Without a current user
    // it shows a placeholder and copy and publish are disabled. The labels follow the current user
    // on every frame, so a switch shows at once.
    class CommunityUserDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/CommunityUserDialog";
        // Longer names and identifiers are cut to this many characters and an ellipsis.
        static constexpr std::size_t MaxShownCharacters = 15;
        static constexpr const char* Ellipsis = "...";
        static constexpr float UserItemSize = 60.0f;

        CommunityUserDialog();

        // The text as shown: at most MaxShownCharacters characters (not bytes) and then the ellipsis.
        static std::string Shorten(const std::string& text);

        LabelWidget& NameLabel() const { return *nameLabel; }
        LabelWidget& IdLabel() const { return *idLabel; }
        ButtonWidget& SwitchUserButton() const { return *switchUserButton; }
        ButtonWidget& CopyButton() const { return *copyButton; }
        ButtonWidget& PublishButton() const { return *publishButton; }
        ButtonWidget& CloseButton() const { return *closeButton; }

        void Update() override;

    private:
        LabelWidget* nameLabel;
        ButtonWidget* switchUserButton;
        LabelWidget* idLabel;
        ButtonWidget* copyButton;
        ButtonWidget* publishButton;
        ButtonWidget* closeButton;
    };
} // namespace Game
