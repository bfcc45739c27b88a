#include "game/dialogs/ProgressDialog.h"

#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/TextFormat.h"
#include "game/dialogs/DialogManager.h"
#include "game/online/CancellableProgress.h"
#include "game/shell/TextTable.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/WidgetInputState.h"

#include <pugixml.hpp>

namespace Game
{
    ProgressDialog::ProgressDialog(const std::string& title, bool hideOnCancel)
        : progress(std::make_shared<CancellableProgress>()), hideOnCancel(hideOnCancel)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        titleLabel = FindChild<LabelWidget>(Children(), "Title");
        messageLabel = FindChild<LabelWidget>(Children(), "Message");
        cancelButton = FindChild<ButtonWidget>(Children(), "CancelButton");
        Title(title);
    }

    void ProgressDialog::Progress(std::shared_ptr<CancellableProgress> value)
    {
        if (!value)
            throw Engine::ArgumentNullException("value");
        progress = std::move(value);
    }

    std::string ProgressDialog::Title() const
    {
        return titleLabel->Text();
    }

    void ProgressDialog::Title(const std::string& value)
    {
        titleLabel->Text(value);
        titleLabel->IsVisible(!value.empty());
    }

    std::string ProgressDialog::Message() const
    {
        return messageLabel->Text();
    }

    void ProgressDialog::Message(const std::string& value)
    {
        messageLabel->Text(value);
    }

    bool ProgressDialog::CancelEnabled() const
    {
        return cancelButton->IsEnabled();
    }

    void ProgressDialog::CancelEnabled(bool value)
    {
        cancelButton->IsEnabled(value);
    }

    void ProgressDialog::Update()
    {
        // Until the length of the transfer is known there is no share to show.
        float completed = progress->Completed();
        float total = progress->Total();
        if (completed > 0.0f && total > 0.0f)
            Message(Engine::TextFormat::Format(TextTable::Get("ProgressDialog.Percent"), completed / total * 100.0f));
        else
            Message(std::string());
        if (cancelButton->IsClicked())
        {
            progress->Cancellation.Cancel();
            if (hideOnCancel)
                DialogManager::HideDialog(this);
        }
        // Neither key closes the dialog, nor reaches what it stands over.
        WidgetInputState& input = Input();
        if (input.Cancel() || input.Back())
            input.Clear();
    }
} // namespace Game
