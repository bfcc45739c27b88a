/*
 * Fills a title, a text and up to two buttons from the layout, then turns each kind of input into
 * one of two answers. The visibility of the buttons, set once from their texts in the constructor,
 * is also what Update reads to tell a one-button box from a two-button one. Every answer goes
 * through Dismiss, which does the hiding and the reporting.
 */
#include "game/dialogs/MessageDialog.h"

#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/Key.h"
#include "game/dialogs/DialogManager.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/WidgetInputState.h"

#include <pugixml.hpp>

namespace Game
{
    MessageDialog::MessageDialog(const std::string& title, const std::string& text, const std::string& button1Text,
                                 const std::string& button2Text, float width, float height, Completion completion)
        : completion(std::move(completion))
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        Engine::Vector2 size = Size();
        // The size is read after the layout is loaded, as that supplies the fallback. Each side is
        // chosen alone: a width of 400 with a height of -1 changes only the width, and 0 counts as
        // a given size.
        Size(Engine::Vector2(width >= 0.0f ? width : size.X, height >= 0.0f ? height : size.Y));
        titleLabel = FindChild<LabelWidget>(Children(), "Title");
        textLabel = FindChild<LabelWidget>(Children(), "Text");
        button1 = FindChild<ButtonWidget>(Children(), "Button1");
        button2 = FindChild<ButtonWidget>(Children(), "Button2");
        titleLabel->IsVisible(!title.empty());
        titleLabel->Text(title);
        textLabel->IsVisible(!text.empty());
        textLabel->Text(text);
        button1->IsVisible(!button1Text.empty());
        button1->Text(button1Text);
        button2->IsVisible(!button2Text.empty());
        button2->Text(button2Text);
        // Without a visible button the box could not be answered by a click, so construction fails
        // here before it can be shown.
        if (!button1->IsVisible() && !button2->IsVisible())
            throw Engine::InvalidOperationException("A message box needs at least one button.");
        autoHide = true;
    }

    MessageDialog::MessageDialog(const std::string& title, const std::string& text, const std::string& button1Text,
                                 const std::string& button2Text, Completion completion)
        : MessageDialog(title, text, button1Text, button2Text, -1.0f, -1.0f, std::move(completion))
    {
    }

    void MessageDialog::Update()
    {
        WidgetInputState& input = Input();
        // The tests form one chain, so an update gives at most one answer, and cancel wins over a
        // confirm or a click in the same update.
        if (input.Cancel())
            Dismiss(button2->IsVisible() ? MessageDialogButton::Button2 : MessageDialogButton::Button1);
        // Return takes a box with one button as that button; with two it could be either answer.
        else if (input.Ok() || button1->IsClicked() ||
                 (!button2->IsVisible() && input.IsKeyDownOnce(Engine::Key::Enter)))
            Dismiss(MessageDialogButton::Button1);
        else if (button2->IsClicked())
            Dismiss(MessageDialogButton::Button2);
    }

    void MessageDialog::Dismiss(MessageDialogButton button)
    {
        // Hiding comes before the completion, so a dialog the completion opens is shown after this
        // one is gone. With autoHide off the box stays and can report again on a later update.
        if (autoHide)
            DialogManager::HideDialog(this);
        // Callers may pass nullptr when they don't need the answer, and calling an empty
        // std::function would throw.
        if (completion)
            completion(button);
    }
} // namespace Game
