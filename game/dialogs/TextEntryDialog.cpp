/*
 * Runs two small text dialogs that load their widgets from a layout and are polled by Update. In
 * the entry dialog the text box's event and the polled inputs all end in Dismiss, which lets one
 * result through, with an empty optional standing for a cancel. The copy dialog does its work in
 * the constructor and afterwards only waits to be closed.
 */
#include "game/dialogs/TextEntryDialog.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Key.h"
#include "game/dialogs/DialogManager.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/TextBoxWidget.h"

#include <pugixml.hpp>

namespace Game
{
    TextEntryDialog::TextEntryDialog(const std::string& title, const std::string& text, std::int32_t maxLength,
                                     Completion onDone)
        : completion(std::move(onDone))
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        titleLabel = FindChild<LabelWidget>(Children(), "TitleLabel");
        textBox = FindChild<TextBoxWidget>(Children(), "TextBox");
        okButton = FindChild<ButtonWidget>(Children(), "OkButton");
        cancelButton = FindChild<ButtonWidget>(Children(), "CancelButton");
        titleLabel->IsVisible(!title.empty());
        titleLabel->Text(title);
        textBox->Title(title);
        textBox->MaxLength(maxLength);
        textBox->Text(text);
        textBox->HasFocus(true);
        // The handler captures this, so its token is kept for the destructor to take it off again.
        enterToken = textBox->TextEntered.Add([this](TextBoxWidget& box) { Dismiss(box.Text()); });
    }

    TextEntryDialog::~TextEntryDialog()
    {
        if (enterToken)
            textBox->TextEntered.Remove(*enterToken);
    }

    void TextEntryDialog::Update()
    {
        // Cancel is tested first, so an update with both the cancel and the OK input reports no
        // text.
        if (Input().Cancel())
            Dismiss(std::nullopt);
        else if (Input().Ok() || okButton->IsClicked())
            Dismiss(textBox->Text());
        else if (cancelButton->IsClicked())
            Dismiss(std::nullopt);
    }

    void TextEntryDialog::Dismiss(std::optional<std::string> result)
    {
        if (dismissed)
            return;
        // Set before the hide and the completion, so that a call back into Dismiss from either
        // returns at once.
        dismissed = true;
        // With autoHide off the dialog stays up after its one report, and hiding it is left to
        // others.
        if (autoHide)
            DialogManager::HideDialog(this);
        if (completion)
            completion(std::move(result));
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
        // One button: Return and the pad's A take it, as in every box with one button.
        WidgetInputState& input = Input();
        if (input.Cancel() || input.Ok() || input.IsKeyDownOnce(Engine::Key::Enter) || closeButton->IsClicked())
            DialogManager::HideDialog(this);
    }
} // namespace Game
