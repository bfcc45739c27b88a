/*
 * Reads a link, a name and a content kind from the player and hands them to the community client.
 * Changes in the link box drive the rest: the handler proposes a name and, until the player picks
 * a kind, a kind as well. Update polls the buttons, and Publish starts the request and shows its
 * outcome. The kind shown and the kind sent come from one field, which the handler and the kind
 * dialog both write.
 */
#include "game/dialogs/content/PublishLinkDialog.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/FileStorage.h"
#include "engine/serialization/TextForms.h"
#include "game/dialogs/content/ContentKindDialog.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/content/DownloadContentDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/ProgressDialog.h"
#include "game/online/CommunityContentClient.h"
#include "game/shell/content/ExternalContentManager.h"
#include "game/shell/TextTable.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/ui/WidgetInputState.h"

#include <pugixml.hpp>

namespace Game
{
    // The kind starts as a texture pack and stays so while the link names no transferable kind and
    // the player picks none.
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
        linkBox->TextChanged.Add(
            [this](TextBoxWidget& box)
            {
                // Each change of the link writes the name box anew, over a name already typed
                // there.
                nameBox->Text(Engine::FileStorage::GetFileNameWithoutExtension(NameFromLink(box.Text())));
                // The kind the link's file names, as the download of the link will take it, until the
                // player chooses one.
                ExternalContentType named = DownloadContentDialog::TypeFromAddress(box.Text());
                // A link whose file names no transferable kind leaves the kind found before, so a
                // half-typed address does not reset it.
                if (!kindChosen && ExternalContentManager::IsTransferable(named))
                    kind = named;
            });
        if (!link.empty())
            linkBox->Text(link);
        // Set after the link, since the handler's proposal would otherwise replace the given name.
        if (!name.empty())
            nameBox->Text(name);
    }

    // For a link ending in packs/My%20Pack.zip?x=1 this gives My Pack.zip; the extension is still
    // there, and the change handler removes it to propose My Pack.
    std::string PublishLinkDialog::NameFromLink(const std::string& link)
    {
        // The link is cut and decoded as the download dialog cuts an address.
        return Engine::FileStorage::GetFileName(DownloadContentDialog::CleanAddress(link));
    }

    void PublishLinkDialog::Update()
    {
        // The trimmed copies decide whether the button is enabled and are what gets published, so
        // a box of blanks counts as empty.
        std::string link(Engine::TextForms::Trim(linkBox->Text()));
        std::string name(Engine::TextForms::Trim(nameBox->Text()));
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
            // Leaving here keeps a cancel or publish click of the same update from acting while
            // the kind dialog opens.
            return;
        }
        if (Input().Cancel() || cancelButton->IsClicked())
            DialogManager::HideDialog(this);
        else if (publishButton->IsClicked() && publishButton->IsEnabled())
            Publish(link, name);
    }

    // Both callbacks hold the progress dialog by shared pointer, so it lives until one of them
    // hides it. The parent is fetched now because the result messages are shown on it even if this
    // dialog has gone.
    void PublishLinkDialog::Publish(const std::string& link, const std::string& name)
    {
        ContainerWidget* parent = ParentWidget();
        auto progress = std::make_shared<ProgressDialog>(TextTable::Get("PublishLink.Publishing"), false);
        DialogManager::ShowDialog(parent, progress);
        // The player may close this dialog while the request runs: the callbacks reach it only while
        // it still exists.
        std::weak_ptr<Dialog> self = ShownSelf();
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
                                    // The dialog closes once the player answers the success
                                    // message; lock gives null if it has gone already, and nothing
                                    // is hidden then.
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
                                                              ErrorText(error, TextTable::Get("PublishLink.FailedText")),
                                                              TextTable::Get("Common.Ok"),
                                                              std::string(), nullptr));
                    },
                    false);
            });
    }
} // namespace Game
