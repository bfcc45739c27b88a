#pragma once

#include "game/dialogs/Dialog.h"

#include <string>

namespace Game
{
    class ButtonWidget;
    class LabelWidget;
    class LinkLabelWidget;
    class StarRatingWidget;

    // Gives an item of the community service, named by its address, a rating of one to five stars,
    // or leads to the report dialog instead. The rating is sent in the background behind a progress
    // dialog; its outcome is not reported (a second rating of the same item is refused quietly).
    class RateDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/RateDialog";

        RateDialog(const std::string& address, const std::string& name, const std::string& user);

        LabelWidget& NameLabel() const { return *nameLabel; }
        StarRatingWidget& Rating() const { return *ratingWidget; }
        ButtonWidget& RateButton() const { return *rateButton; }
        LinkLabelWidget& ReportLink() const { return *reportLink; }
        ButtonWidget& CloseButton() const { return *closeButton; }

        void Update() override;

    private:
        std::string address;
        std::string displayName;
        std::string user;
        LabelWidget* nameLabel;
        StarRatingWidget* ratingWidget;
        ButtonWidget* rateButton;
        LinkLabelWidget* reportLink;
        ButtonWidget* closeButton;
    };
} // namespace Game
