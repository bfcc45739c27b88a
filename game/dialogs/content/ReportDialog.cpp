/*
 * Builds one check box for each reason and sends the key of the single ticked one. The constructor
 * stores each key as the tag of its box, so the shuffled order on screen has no bearing on what is
 * sent. Update counts the ticks, and a click on send replaces this dialog by a confirmation; the
 * request starts only from that confirmation's first button. What the later steps need is copied
 * into their callbacks, as this dialog is hidden by then.
 */
#include "game/dialogs/content/ReportDialog.h"

#include "engine/math/RandomGenerator.h"
#include "engine/media/ContentCache.h"
#include "game/common/CollectionHelpers.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/ProgressDialog.h"
#include "game/online/CommunityContentClient.h"
#include "game/shell/TextTable.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/CheckBoxWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/WidgetInputState.h"

#include <pugixml.hpp>

#include <memory>

namespace Game
{
    const std::vector<std::string>& ReportDialog::ReasonKeys()
    {
        // The order matters at the end alone: the constructor shuffles all keys but the last, so a
        // new reason belongs before it.
        static const std::vector<std::string> keys = {"Offensive", "Violent",  "Sexual",    "Hateful", "Stolen",
                                                      "Misleading", "Harmful", "Spam",      "Other"};
        return keys;
    }

    ReportDialog::ReportDialog(const std::string& address, const std::string& name, const std::string& user)
        : address(address), user(user)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        nameLabel = FindChild<LabelWidget>(Children(), "NameLabel");
        choicesPanel = FindChild<ContainerWidget>(Children(), "ChoicesPanel");
        sendButton = FindChild<ButtonWidget>(Children(), "SendButton");
        cancelButton = FindChild<ButtonWidget>(Children(), "CancelButton");
        std::vector<std::shared_ptr<CheckBoxWidget>> made;
        auto make = [&](const std::string& key)
        {
            auto choice = std::make_shared<CheckBoxWidget>();
            choice->Text(TextTable::Get("Report.Reason." + key));
            // The tag holds a std::string, and Update must cast it back to exactly that type, or
            // any_cast throws.
            choice->Tag(key);
            // The player ticks the reasons; the dialog only reads them.
            choice->IsAutoCheckingEnabled(true);
            made.push_back(choice);
        };
        const std::vector<std::string>& keys = ReasonKeys();
        // With nine keys the loop makes boxes for indices 0 to 7 and leaves 8 for the call after
        // the shuffle.
        for (std::size_t i = 0; i + 1 < keys.size(); ++i)
            make(keys[i]);
        // The first eight in a new order at every opening: each generator takes the next seed of
        // the process-wide counter.
        Engine::RandomGenerator random;
        CollectionHelpers::Shuffle(made, [&random](std::int32_t n) { return random.Int(n); });
        make(keys.back());
        for (const auto& choice : made)
        {
            // The panel shares ownership of the boxes; this list keeps plain pointers for Update
            // to read.
            choices.push_back(choice.get());
            choicesPanel->Children().Add(choice);
        }
        nameLabel->Text(name);
        sendButton->IsEnabled(false);
    }

    void ReportDialog::Update()
    {
        int checked = 0;
        const CheckBoxWidget* last = nullptr;
        for (const CheckBoxWidget* choice : choices)
            if (choice->IsChecked())
            {
                ++checked;
                // With exactly one tick this is the ticked box; with more it is merely the last of
                // them, which the count test rules out.
                last = choice;
            }
        sendButton->IsEnabled(checked == 1);
        if (sendButton->IsClicked() && last && checked == 1)
        {
            ContainerWidget* parent = ParentWidget();
            std::string key = std::any_cast<std::string>(last->Tag());
            DialogManager::HideDialog(this);
            DialogManager::ShowDialog(
                parent,
                std::make_shared<MessageDialog>(
                    TextTable::Get("Report.ConfirmTitle"), TextTable::Get("Report.ConfirmText"),
                    TextTable::Get("Report.ConfirmYes"), TextTable::Get("Report.ConfirmNo"),
                    [parent, key, address = address, user = user](MessageDialogButton button)
                    {
                        // Any other answer sends nothing, and the report dialog does not come
                        // back.
                        if (button != MessageDialogButton::Button1)
                            return;
                        auto progress = std::make_shared<ProgressDialog>(TextTable::Get("Report.Sending"), false);
                        DialogManager::ShowDialog(parent, progress);
                        auto hide = [progress] { DialogManager::HideDialog(progress.get()); };
                        CommunityContentClient::SendTextFeedback(address, user, key, progress->Progress(), hide,
                                                                 [hide](const std::exception_ptr&) { hide(); });
                    }));
        }
        if (Input().Cancel() || cancelButton->IsClicked())
            DialogManager::HideDialog(this);
    }
} // namespace Game
