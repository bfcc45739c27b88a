#pragma once

#include "game/dialogs/Dialog.h"

#include <cstdint>
#include <functional>
#include <optional>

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

    private:
        void Refresh();
        void Dismiss(std::optional<std::int32_t> result);

        Completion completion;
        SliderWidget* slider;
        ButtonWidget* minusButton;
        ButtonWidget* plusButton;
        LabelWidget* valueLabel;
        ButtonWidget* okButton;
        ButtonWidget* cancelButton;
        std::int32_t value;
        bool dismissed = false;
    };
} // namespace Game
