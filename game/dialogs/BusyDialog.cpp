/*
 * Fills a dialog from a layout and shows a title and a message in its two labels, while holding
 * the progress object shared with the work behind it. The public constructor only picks the
 * layout; the protected one does all the set-up. The texts live in the labels alone, so the
 * getters read back what the setters put there.
 */
#include "game/dialogs/BusyDialog.h"

#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "game/online/CancellableProgress.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/WidgetInputState.h"

#include <pugixml.hpp>

namespace Game
{
    BusyDialog::BusyDialog(const std::string& title, const std::string& message)
        : BusyDialog(LayoutName, title, message)
    {
    }

    BusyDialog::BusyDialog(const char* layoutName, const std::string& title, const std::string& message)
        : progress(std::make_shared<CancellableProgress>())
    {
        // The label lookups search the children loaded here, and the two setters below use the
        // labels found, so this order must stay.
        LoadContents(*this, this, Engine::ContentCache::GetXml(layoutName));
        titleLabel = FindChild<LabelWidget>(Children(), "Title");
        messageLabel = FindChild<LabelWidget>(Children(), "Message");
        Title(title);
        Message(message);
    }

    void BusyDialog::Progress(std::shared_ptr<CancellableProgress> value)
    {
        // The constructor makes a progress object and null is refused here, so Progress() does not
        // return null.
        if (!value)
            throw Engine::ArgumentNullException("value");
        progress = std::move(value);
    }

    std::string BusyDialog::Title() const
    {
        return titleLabel->Text();
    }

    void BusyDialog::Title(const std::string& value)
    {
        titleLabel->Text(value);
        titleLabel->IsVisible(!value.empty());
    }

    std::string BusyDialog::Message() const
    {
        return messageLabel->Text();
    }

    void BusyDialog::Message(const std::string& value)
    {
        messageLabel->Text(value);
        messageLabel->IsVisible(!value.empty());
    }

    void BusyDialog::Update()
    {
        WidgetInputState& input = Input();
        if (input.Back())
            input.Clear();
    }
} // namespace Game
