/*
 * Collects a star rating and sends it, or passes the item on to the report dialog. Update polls
 * the widgets: either path hides this dialog first and then shows the next one on the same parent,
 * so the parent is read before anything is hidden. The rating request ends in the same way on
 * success and on failure, by hiding the progress dialog.
 */
#include "game/dialogs/content/RateDialog.h"

#include "engine/media/ContentCache.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/ProgressDialog.h"
#include "game/dialogs/content/ReportDialog.h"
#include "game/online/CommunityContentClient.h"
#include "game/shell/content/CommunityUser.h"
#include "game/shell/TextTable.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/LinkLabelWidget.h"
#include "game/ui/controls/StarRatingWidget.h"
#include "game/ui/WidgetInputState.h"

#include <pugixml.hpp>

namespace Game
{
    RateDialog::RateDialog(const std::string& address, const std::string& name, const std::string& user)
        : address(address), displayName(name), user(user)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        nameLabel = FindChild<LabelWidget>(Children(), "NameLabel");
        ratingWidget = FindChild<StarRatingWidget>(Children(), "Rating");
        rateButton = FindChild<ButtonWidget>(Children(), "RateButton");
        reportLink = FindChild<LinkLabelWidget>(Children(), "ReportLink");
        closeButton = FindChild<ButtonWidget>(Children(), "CloseButton");
        nameLabel->Text(name);
        rateButton->IsEnabled(false);
    }

    void RateDialog::Update()
    {
        // A rating of zero means that no star has been chosen, so there is nothing to send yet.
        rateButton->IsEnabled(ratingWidget->Rating() != 0.0f);
        ContainerWidget* parent = ParentWidget();
        if (rateButton->IsClicked() && rateButton->IsEnabled())
        {
            DialogManager::HideDialog(this);
            auto progress = std::make_shared<ProgressDialog>(TextTable::Get("Rate.Sending"), false);
            DialogManager::ShowDialog(parent, progress);
            // Both ends only take the progress dialog away: a refused second rating is no news.
            auto hide = [progress] { DialogManager::HideDialog(progress.get()); };
            // The rating goes out as a whole number: the cast drops any fraction, so 4.0 becomes
            // 4.
            CommunityContentClient::Rate(
                address, user, static_cast<std::int32_t>(ratingWidget->Rating()), progress->Progress(), hide,
                [hide](const std::exception_ptr&) { hide(); });
        }
        // Reporting needs a current user, whose identifier goes with the report instead of the one
        // this dialog was given; with none the click does nothing.
        if (reportLink->IsClicked())
            if (std::shared_ptr<CommunityUser> current = CommunityUser::Current())
            {
                DialogManager::HideDialog(this);
                DialogManager::ShowDialog(parent, std::make_shared<ReportDialog>(address, displayName, current->Id));
            }
        if (Input().Cancel() || closeButton->IsClicked())
            DialogManager::HideDialog(this);
    }
} // namespace Game
