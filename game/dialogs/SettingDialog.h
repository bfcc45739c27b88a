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
    class LabelWidget;
    class SliderWidget;

    // Picks one whole number with a slider and a one-less and a one-more button, which keep it in the
    // slider's range (the layout gives the range). OK hides the dialog and hands the number to the
    // completion; the cancel button, the cancel or the back input hide it and report nothing.
    class SettingDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/SettingDialog";

        using Completion = std::function<void(std::int32_t)>;

        // The layout gives the range; another layout than the default may give another.
        SettingDialog(std::int32_t value, Completion completion, const char* layoutName = LayoutName);

        std::int32_t Value() const { return value; }
        SliderWidget& Slider() const { return *slider; }
        ButtonWidget& MinusButton() const { return *minusButton; }
        ButtonWidget& PlusButton() const { return *plusButton; }
        LabelWidget& ValueLabel() const { return *valueLabel; }
        ButtonWidget& OkButton() const { return *okButton; }
        ButtonWidget& CancelButton() const { return *cancelButton; }

        void Update() override;

    protected:
        // The text of the value label.
        virtual std::string ValueText(std::int32_t shown) const { return std::to_string(shown); }
        void Refresh();

    private:

        DialogCompletion<std::int32_t> completion;
        SliderWidget* slider;
        ButtonWidget* minusButton;
        ButtonWidget* plusButton;
        LabelWidget* valueLabel;
        ButtonWidget* okButton;
        ButtonWidget* cancelButton;
        std::int32_t value;
    };
} // namespace Game

namespace Game
{
    // The setting dialog for a number of hundredths: its label shows (value + 1) / 100, so that a
    // slider of 0..99 picks 0.01 to 1.
    class StepSliderDialog : public SettingDialog
    {
    public:
        static constexpr const char* StepLayoutName = "Dialogs/StepSliderDialog";

        StepSliderDialog(std::int32_t value, Completion completion);

        // (value + 1) / 100 with at most two decimals and no trailing zeros.
        static std::string FormatHundredths(std::int32_t value);

    protected:
        std::string ValueText(std::int32_t shown) const override { return FormatHundredths(shown); }
    };
} // namespace Game
