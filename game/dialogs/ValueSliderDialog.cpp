/*
 * Holds the picked number in value and treats the slider as a view of it: Update reads the slider
 * while it is dragged, and Refresh writes the number and its text back.
 */
#include "game/dialogs/ValueSliderDialog.h"

#include "engine/media/ContentCache.h"
#include "game/dialogs/DialogManager.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/SliderWidget.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdio>

namespace Game
{
    ValueSliderDialog::ValueSliderDialog(std::int32_t initialValue, Completion onDone)
        : completion(std::move(onDone)), value(initialValue)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        okButton = FindChild<ButtonWidget>(Children(), "OkButton");
        cancelButton = FindChild<ButtonWidget>(Children(), "CancelButton");
        slider = FindChild<SliderWidget>(Children(), "Slider");
        Refresh();
    }

    std::string ValueSliderDialog::ValueText(std::int32_t number)
    {
        char amount[32];
        // One step is 1.5 / 15 = 0.1, so 7 gives "0.7" and 15 gives "1.5".
        std::snprintf(amount, sizeof(amount), "%.1f", 1.5 * number / 15.0);
        const std::string& format = TextTable::Get(number < 8 ? "ValueSlider.LowFormat" : "ValueSlider.HighFormat");
        std::string text = format;
        // Only the first placeholder is filled in; a format without one is returned as it stands.
        if (const size_t at = text.find("{0}"); at != std::string::npos)
            text.replace(at, 3, amount);
        return text;
    }

    void ValueSliderDialog::Update()
    {
        // Read before the buttons, so that OK in the same update reports the newest position.
        if (slider->IsSliding())
            value = static_cast<std::int32_t>(slider->Value());
        if (okButton->IsClicked())
            completion.Dismiss(*this, value);
        else if (Input().Cancel() || cancelButton->IsClicked())
            completion.Dismiss(*this, std::nullopt);
        // This runs after a Dismiss too, so the dialog object must still exist when that call
        // returns.
        Refresh();
    }

    void ValueSliderDialog::Refresh()
    {
        slider->Text(ValueText(value));
        slider->Value(static_cast<float>(value));
    }
} // namespace Game
