/*
 * Edits one whole number with a slider and a pair of step buttons, and reports it on OK or an
 * empty optional on cancel. The value field is the single source: Update changes it from the
 * input, and Refresh writes it back to the slider, the buttons and the label. The step variant
 * brings its own layout and a text in hundredths.
 */
#include "game/dialogs/SettingDialog.h"

#include "engine/media/ContentCache.h"
#include "game/dialogs/DialogManager.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/SliderWidget.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace Game
{
    SettingDialog::SettingDialog(std::int32_t initialValue, Completion onDone, const char* layoutName)
        : completion(std::move(onDone)), value(initialValue)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(layoutName));
        slider = FindChild<SliderWidget>(Children(), "Slider");
        minusButton = FindChild<ButtonWidget>(Children(), "MinusButton");
        plusButton = FindChild<ButtonWidget>(Children(), "PlusButton");
        valueLabel = FindChild<LabelWidget>(Children(), "ValueLabel");
        okButton = FindChild<ButtonWidget>(Children(), "OkButton");
        cancelButton = FindChild<ButtonWidget>(Children(), "CancelButton");
        Refresh();
    }

    void SettingDialog::Update()
    {
        // The slider is read only while it is being dragged; otherwise it just mirrors the value.
        // The cast drops the fraction, so 7.9 counts as 7.
        if (slider->IsSliding())
            value = static_cast<std::int32_t>(slider->Value());
        const auto low = static_cast<std::int32_t>(slider->MinValue());
        const auto high = static_cast<std::int32_t>(slider->MaxValue());
        // Steps stop at the slider's ends: with a range of 0 to 10, plus at 10 stays at 10. They
        // are applied before the OK test, so a step in the same update is part of the result.
        if (minusButton->IsClicked())
            value = std::max(value - 1, low);
        if (plusButton->IsClicked())
            value = std::min(value + 1, high);
        WidgetInputState& input = Input();
        // OK is tested first and wins over a cancel in the same update.
        if (okButton->IsClicked())
            completion.Dismiss(*this, value);
        else if (input.Cancel() || input.Back() || cancelButton->IsClicked())
            completion.Dismiss(*this, std::nullopt);
        Refresh();
    }

    // Must run after every change of value, or the widgets show the old one. A step button is
    // disabled when the value has reached its end of the range.
    void SettingDialog::Refresh()
    {
        slider->Value(static_cast<float>(value));
        minusButton->IsEnabled(slider->MinValue() < static_cast<float>(value));
        plusButton->IsEnabled(static_cast<float>(value) < slider->MaxValue());
        valueLabel->Text(ValueText(value));
    }
} // namespace Game

namespace Game
{
    StepSliderDialog::StepSliderDialog(std::int32_t value, Completion completion)
        : SettingDialog(value, std::move(completion), StepLayoutName)
    {
        // The base's refresh ran before this class's label text was in place.
        Refresh();
    }

    // The stored value is one less than the hundredths it shows, and trailing zeros are dropped: 0
    // gives "0.01", 49 gives "0.5", 99 gives "1" and 124 gives "1.25".
    std::string StepSliderDialog::FormatHundredths(std::int32_t value)
    {
        const std::int32_t hundredths = value + 1;
        std::string text = std::to_string(hundredths / 100);
        const std::int32_t fraction = std::abs(hundredths % 100);
        if (fraction != 0)
        {
            text += '.';
            // The tens digit is written even when it is 0: value 104 means 105 hundredths, and
            // leaving it out would turn "1.05" into "1.5".
            text += static_cast<char>('0' + fraction / 10);
            if (fraction % 10 != 0)
                text += static_cast<char>('0' + fraction % 10);
        }
        return text;
    }
} // namespace Game
