#include "game/dialogs/content/DownloadContentDialog.h"


#include "engine/media/ContentCache.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/FileStorage.h"
#include "engine/serialization/TextForms.h"
#include "game/dialogs/content/ContentKindDialog.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/ProgressDialog.h"
#include "game/online/UrlHelpers.h"
#include "game/online/WebRequests.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/TextBoxWidget.h"

#include <pugixml.hpp>

#include <sstream>

namespace Game
{
    namespace
    {
        // Kinds whose items are stored under a name the player gives: the packs. A world takes the
        // name its archive carries.
        bool TypeNeedsName(ExternalContentType type)
        {
            return ExternalContentManager::IsPackFile(type);
        }
    } // namespace

    DownloadContentDialog::DownloadContentDialog()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        addressBox = FindChild<TextBoxWidget>(Children(), "AddressBox");
        nameBox = FindChild<TextBoxWidget>(Children(), "NameBox");
        typeIcon = FindChild<ImageWidget>(Children(), "TypeIcon");
        typeLabel = FindChild<LabelWidget>(Children(), "TypeLabel");
        chooseTypeButton = FindChild<ButtonWidget>(Children(), "ChooseTypeButton");
        downloadButton = FindChild<ButtonWidget>(Children(), "DownloadButton");
        cancelButton = FindChild<ButtonWidget>(Children(), "CancelButton");
        addressBox->TextChanged.Add(
            [this](TextBoxWidget&)
            {
                nameNeedsUpdate->store(true);
                typeNeedsUpdate = true;
            });
    }

    std::string DownloadContentDialog::CleanAddress(std::string_view address)
    {
        std::string_view cut = address;
        for (char mark : {'&', '?'})
        {
            size_t at = cut.find(mark);
            if (at != std::string_view::npos && at > 0)
                cut = cut.substr(0, at);
        }
        return UrlHelpers::Unescape(cut);
    }

    std::string DownloadContentDialog::NameFromAddress(std::string_view address)
    {
        return Engine::FileStorage::GetFileNameWithoutExtension(CleanAddress(address));
    }

    ExternalContentType DownloadContentDialog::TypeFromAddress(std::string_view address)
    {
        return ExternalContentManager::ContentTypeFromExtension(Engine::FileStorage::GetExtension(CleanAddress(address)));
    }

    void DownloadContentDialog::Update()
    {
        std::string address(Engine::TextForms::Trim(addressBox->Text()));
        std::string name(Engine::TextForms::Trim(nameBox->Text()));
        ExternalContentType current = Type();
        std::string typeName = ExternalContentManager::GetEntryTypeDescription(current);
        if (typeLabel->Text() != typeName)
            typeLabel->Text(typeName);
        std::shared_ptr<Subtexture> icon = ExternalContentManager::GetEntryTypeIcon(current);
        if (typeIcon->Subtexture() != icon)
            typeIcon->Subtexture(icon);

        if (TypeNeedsName(current))
        {
            nameBox->IsEnabled(true);
            downloadButton->IsEnabled(!address.empty() && !name.empty() && current != ExternalContentType::Unknown);
            if (nameNeedsUpdate->exchange(false))
                nameBox->Text(NameFromAddress(addressBox->Text()));
        }
        else
        {
            nameBox->IsEnabled(false);
            nameBox->Text("");
            name.clear();
            downloadButton->IsEnabled(!address.empty() && current != ExternalContentType::Unknown);
        }
        if (typeNeedsUpdate)
        {
            Type(TypeFromAddress(addressBox->Text()));
            typeNeedsUpdate = false;
        }

        if (chooseTypeButton->IsClicked())
        {
            auto kinds = std::make_shared<ContentKindDialog>(TextTable::Get("DownloadContent.ChooseType"),
                                                            [held = type, flag = nameNeedsUpdate](ExternalContentType picked)
                                                            {
                                                                held->store(picked);
                                                                flag->store(true);
                                                            });
            DialogManager::ShowDialog(ParentWidget(), kinds);
            return;
        }
        if (Input().Cancel() || cancelButton->IsClicked())
            DialogManager::HideDialog(this);
        else if (downloadButton->IsClicked() && downloadButton->IsEnabled())
            StartDownload(address, name);
    }

    void DownloadContentDialog::StartDownload(const std::string& address, const std::string& name)
    {
        // This dialog as the manager holds it, so that late callbacks never reach a dialog that went.
        std::weak_ptr<Dialog> self = ShownSelf();
        auto progress = std::make_shared<ProgressDialog>(TextTable::Get("DownloadContent.Downloading"), false);
        DialogManager::ShowDialog(ParentWidget(), progress);

        auto fail = [self, progress](const std::exception_ptr& error)
        {
            // A download the player cancelled did not fail: the message says what happened.
            bool cancelled = false;
            try
            {
                if (error)
                    std::rethrow_exception(error);
            }
            catch (const OperationCancelledException&)
            {
                cancelled = true;
            }
            catch (...)
            {
            }
            std::string title = TextTable::Get(cancelled ? "DownloadContent.Cancelled" : "DownloadContent.Failed");
            std::string text = cancelled ? TextTable::Get("DownloadContent.CancelledText")
                                         : ErrorText(error, TextTable::Get("DownloadContent.NotImportable"));
            Engine::Dispatcher::Dispatch(
                [self, progress, title, text]
                {
                    DialogManager::HideDialog(progress.get());
                    std::shared_ptr<Dialog> dialog = self.lock();
                    DialogManager::ShowDialog(dialog ? dialog->ParentWidget() : nullptr,
                                              std::make_shared<MessageDialog>(title, text, TextTable::Get("Common.Ok"),
                                                                              std::string(), nullptr));
                });
        };
        ExternalContentType kind = type->load();
        std::string path = ExternalContentManager::NewDownloadPath();
        WebRequests::GetToFile(
            address, {}, path, ExternalContentManager::DownloadLimits(kind), progress->Progress(), nullptr,
            [self, progress, name, kind, path, fail](std::int64_t)
            {
                ExternalContentManager::ImportFileAsync(
                    path, kind, name,
                    [self, progress, kind](const std::string& imported)
                    {
                        // The player hears that it is done, and under which name the item is found.
                        std::string shown = ExternalContentManager::ItemDisplayName(kind, imported);
                        Engine::Dispatcher::Dispatch(
                            [self, progress, shown]
                            {
                                DialogManager::HideDialog(progress.get());
                                std::shared_ptr<Dialog> dialog = self.lock();
                                ContainerWidget* parent = dialog ? dialog->ParentWidget() : nullptr;
                                if (dialog)
                                    DialogManager::HideDialog(dialog.get());
                                ExternalContentManager::ShowInstalled(parent, TextTable::Get("DownloadContent.Done"), shown);
                            });
                    },
                    fail);
            },
            fail);
    }
} // namespace Game
