#pragma once

#include "game/dialogs/Dialog.h"
#include "game/dialogs/DialogCompletion.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Game
{
    class ButtonWidget;
    class SliderWidget;

    // Picks a whole number with a slider alone (the layout gives the range, 0..15); the slider's
    // text shows it as tenths of 1.5 over the range with one of two words, the first below 8. OK hides
    // the dialog and hands the number to the completion; the cancel button or the cancel input hide
    // it and report nothing.
    class ValueSliderDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/ValueSliderDialog";

        using Completion = std::function<void(std::int32_t)>;

        ValueSliderDialog(std::int32_t value, Completion completion);

        // The slider's text for a number.
        static std::string ValueText(std::int32_t value);

        std::int32_t Value() const { return value; }
        SliderWidget& Slider() const { return *slider; }
        ButtonWidget& OkButton() const { return *okButton; }
        ButtonWidget& CancelButton() const { return *cancelButton; }

        void Update() override;

    private:
        void Refresh();

        DialogCompletion<std::int32_t> completion;
        ButtonWidget* okButton;
        ButtonWidget* cancelButton;
        SliderWidget* slider;
        std::int32_t value;
    };
} // namespace Game
