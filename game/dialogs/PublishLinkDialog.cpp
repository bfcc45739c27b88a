/*
 * Collects a link, a name and a content kind, and sends them to the community content service.
 * Editing the link proposes a name, Update keeps the publish button in step with the two texts,
 * and Publish starts the request under a progress dialog. The request ends in one of two
 * callbacks, both of which replace the progress dialog with a message box. After a success,
 * dismissing that box also closes this dialog; after a failure it stays, with its fields kept for
 * another try.
 */
#include "game/dialogs/PublishLinkDialog.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/FileStorage.h"
#include "game/dialogs/ContentKindDialog.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/ProgressDialog.h"
#include "game/online/CommunityContentClient.h"
#include "game/online/UrlHelpers.h"
#include "game/shell/ExternalContentManager.h"
#include "game/shell/TextTable.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/ui/WidgetInputState.h"

#include <pugixml.hpp>

namespace Game
{
    namespace
    {
        // A text of blanks alone gives an empty string, which Update treats as missing input. For
        // "  ab " first is 2 and the last kept position is 3, so 3 - 2 + 1 = 2 characters are
        // taken.
        std::string Trim(const std::string& text)
        {
            const char* space = " \t\r\n\f\v";
            std::size_t first = text.find_first_not_of(space);
            if (first == std::string::npos)
                return std::string();
            return text.substr(first, text.find_last_not_of(space) - first + 1);
        }

        // Rethrowing is the way to reach the exception inside an exception_ptr. A null pointer, or
        // an exception not derived from std::exception, gives an empty text, and the message box
        // then hides its text label.
        std::string ErrorText(const std::exception_ptr& error)
        {
            try
            {
                if (error)
                    std::rethrow_exception(error);
            }
            catch (const std::exception& e)
            {
                return e.what();
            }
            catch (...)
            {
            }
            return std::string();
        }
    } // namespace

    PublishLinkDialog::PublishLinkDialog(const std::string& user, const std::string& link, const std::string& name)
        : user(user), kind(ExternalContentType::TexturePack)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        linkBox = FindChild<TextBoxWidget>(Children(), "LinkBox");
        nameBox = FindChild<TextBoxWidget>(Children(), "NameBox");
        kindIcon = FindChild<ImageWidget>(Children(), "KindIcon");
        kindLabel = FindChild<LabelWidget>(Children(), "KindLabel");
        kindButton = FindChild<ButtonWidget>(Children(), "KindButton");
        publishButton = FindChild<ButtonWidget>(Children(), "PublishButton");
        cancelButton = FindChild<ButtonWidget>(Children(), "CancelButton");
        // Every change of the link replaces the name, including one the player typed. The
        // extension is dropped here, so a link ending in Castle.zip proposes Castle.
        linkBox->TextChanged.Add(
            [this](TextBoxWidget& box)
            { nameBox->Text(Engine::FileStorage::GetFileNameWithoutExtension(NameFromLink(box.Text()))); });
        if (!link.empty())
            linkBox->Text(link);
        // The name goes in after the link, so a given name is not overwritten by the one derived
        // from the link.
        if (!name.empty())
            nameBox->Text(name);
    }

    // Cuts the query from the link and keeps the last part of its path. "files/Castle.zip?a=1&b=2"
    // becomes "files/Castle.zip?a=1" at the ampersand, "files/Castle.zip" at the question mark,
    // and "Castle.zip" at the end. A separator in the very first place is left alone, as cutting
    // there would leave nothing.
    std::string PublishLinkDialog::NameFromLink(const std::string& link)
    {
        std::string text = link;
        std::size_t ampersand = text.find('&');
        if (ampersand != std::string::npos && ampersand > 0)
            text.resize(ampersand);
        std::size_t question = text.find('?');
        if (question != std::string::npos && question > 0)
            text.resize(question);
        // Unescaping comes after the cuts, so an escaped ampersand or question mark inside the
        // name is not taken for a separator.
        return Engine::FileStorage::GetFileName(UrlHelpers::Unescape(text));
    }

    void PublishLinkDialog::Update()
    {
        // The trimmed copies decide whether publishing is allowed and are also what is sent; the
        // boxes keep the text as typed.
        std::string link = Trim(linkBox->Text());
        std::string name = Trim(nameBox->Text());
        kindLabel->Text(ExternalContentManager::GetEntryTypeDescription(kind));
        std::shared_ptr<Subtexture> icon = ExternalContentManager::GetEntryTypeIcon(kind);
        if (icon != kindIcon->Subtexture())
            kindIcon->Subtexture(icon);
        publishButton->IsEnabled(!link.empty() && !name.empty());
        if (kindButton->IsClicked())
        {
            DialogManager::ShowDialog(ParentWidget(),
                                      std::make_shared<ContentKindDialog>(TextTable::Get("PublishLink.KindTitle"),
                                                                          [this](ExternalContentType k) { Kind(k); }));
            // Leaves the update once the kind dialog is shown, so cancel and publish clicks of the
            // same update are not handled under it.
            return;
        }
        if (Input().Cancel() || cancelButton->IsClicked())
            DialogManager::HideDialog(this);
        else if (publishButton->IsClicked() && publishButton->IsEnabled())
            Publish(link, name);
    }

    void PublishLinkDialog::Publish(const std::string& link, const std::string& name)
    {
        // Taken now and captured by value, so the callbacks can show their message boxes on the
        // same parent without going through this dialog.
        ContainerWidget* parent = ParentWidget();
        auto progress = std::make_shared<ProgressDialog>(TextTable::Get("PublishLink.Publishing"), false);
        DialogManager::ShowDialog(parent, progress);
        // The player may close this dialog while the request runs: the callbacks reach it only while
        // it still exists.
        std::weak_ptr<Dialog> self;
        // The weak pointer has to come from the shared one the manager holds, so the list is
        // searched for it. If this dialog is not in the list, self stays empty and the later lock
        // simply finds nothing.
        for (const std::shared_ptr<Dialog>& shown : DialogManager::Dialogs())
            if (shown.get() == this)
                self = shown;
        // The progress object links the two sides: the request reports to it, and the progress
        // dialog's cancel button cancels through it. As that dialog was made with hideOnCancel
        // false, a cancel click leaves it up until one of the callbacks hides it.
        CommunityContentClient::Publish(
            link, name, kind, user, progress->Progress(),
            [self, parent, progress]
            {
                DialogManager::HideDialog(progress.get());
                DialogManager::ShowDialog(
                    parent, std::make_shared<MessageDialog>(
                                TextTable::Get("PublishLink.DoneTitle"), TextTable::Get("PublishLink.DoneText"),
                                TextTable::Get("Common.Ok"), std::string(),
                                [self](MessageDialogButton)
                                {
                                    // The lock fails when the dialog was closed and destroyed in
                                    // the meantime, and then there is nothing left to hide.
                                    if (std::shared_ptr<Dialog> dialog = self.lock())
                                        DialogManager::HideDialog(dialog.get());
                                }));
            },
            [parent, progress](const std::exception_ptr& error)
            {
                // A failed link check reports on the import's background task: the message box is
                // built on the main thread, like every widget.
                Engine::Dispatcher::Dispatch(
                    [parent, progress, error]
                    {
                        DialogManager::HideDialog(progress.get());
                        DialogManager::ShowDialog(parent, std::make_shared<MessageDialog>(
                                                              TextTable::Get("PublishLink.FailedTitle"),
                                                              ErrorText(error), TextTable::Get("Common.Ok"),
                                                              std::string(), nullptr));
                    },
                    false);
            });
    }
} // namespace Game
