#include "game/dialogs/TextEntryDialog.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/Clipboard.h"
#include "game/dialogs/DialogManager.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/TextBoxWidget.h"

#include <pugixml.hpp>

namespace Game
{
    TextEntryDialog::TextEntryDialog(const std::string& title, const std::string& text, int maxLength, Completion done)
        : completion(std::move(done))
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        titleLabel = FindChild<LabelWidget>(Children(), "Title");
        textBox = FindChild<TextBoxWidget>(Children(), "TextBox");
        confirmButton = FindChild<ButtonWidget>(Children(), "ConfirmButton");
        cancelButton = FindChild<ButtonWidget>(Children(), "CancelButton");
        titleLabel->IsVisible(!title.empty());
        titleLabel->Text(title);
        textBox->Title(title);
        textBox->MaxLength(maxLength);
        textBox->Text(text);
        textBox->HasFocus(true);
        // The platform's entry, once finished, takes the focus away: that confirms. Escape typed into
        // the box takes the focus too, and then cancels: the update decides once both are known.
        textBox->FocusLost.Add([this](TextBoxWidget&) { focusLost = true; });
        textBox->Escape.Add([this](TextBoxWidget&) { escaped = true; });
    }

    void TextEntryDialog::Dismiss(const std::optional<std::string>& result)
    {
        if (dismissed)
            return;
        dismissed = true;
        if (autoHide)
            DialogManager::HideDialog(this);
        if (completion)
            completion(result);
    }

    void TextEntryDialog::Update()
    {
        WidgetInputState& input = Input();
        if (escaped)
            Dismiss(std::nullopt);
        else if (focusLost)
            Dismiss(textBox->Text());
        else if (input.Cancel())
            Dismiss(std::nullopt);
        else if (input.Ok())
            Dismiss(textBox->Text());
        else if (confirmButton->IsClicked())
            Dismiss(textBox->Text());
        else if (cancelButton->IsClicked())
            Dismiss(std::nullopt);
    }

    CopiedTextDialog::CopiedTextDialog(const std::string& text)
    {
        Engine::Clipboard::Text(text);
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        textBox = FindChild<TextBoxWidget>(Children(), "TextBox");
        closeButton = FindChild<ButtonWidget>(Children(), "CloseButton");
        textBox->Text(text);
    }

    void CopiedTextDialog::Update()
    {
        if (Input().Cancel() || closeButton->IsClicked())
            DialogManager::HideDialog(this);
    }
} // namespace Game
