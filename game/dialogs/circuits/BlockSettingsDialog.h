#pragma once

#include "game/blocks/Contents.h"
#include "game/dialogs/Dialog.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Game
{
    class ButtonWidget;
    class LabelWidget;
    class SliderWidget;

    // Edits the three settings that the circuit panel block (content 237) keeps in its data: its
    // reach and its pull count (1..8 each, stored as 0..7 in data bits 6-8 and 9-11) and its speed,
    // one of four named steps (bits 12-13). The pull count shows only for a panel that pulls (data
    // bits 1-2 not 0). OK hides the dialog and hands the new data to the completion, every other bit
    // as it came; the cancel button or the cancel input hide it and report nothing.
    class BlockSettingsDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/BlockSettingsDialog";
        static constexpr int BlockContent = Contents::Piston;

        using Completion = std::function<void(std::int32_t)>;

        BlockSettingsDialog(std::int32_t data, Completion completion);

        // The names of the four choices, from the game's texts (read on each call, so that a table
        // loaded later is seen).
        static std::array<std::string, 4> ChoiceNames();
        // The data with the three settings put in (each cut to its field); every other bit kept.
        static std::int32_t ComposeData(std::int32_t data, std::int32_t first, std::int32_t second,
                                        std::int32_t choice);

        std::int32_t First() const { return first; }
        std::int32_t Second() const { return second; }
        std::int32_t Choice() const { return choice; }
        LabelWidget& TitleLabel() const { return *titleLabel; }
        SliderWidget& FirstSlider() const { return *firstSlider; }
        SliderWidget& SecondSlider() const { return *secondSlider; }
        WidgetBase& ExtraPanel() const { return *extraPanel; }
        SliderWidget& ChoiceSlider() const { return *choiceSlider; }
        ButtonWidget& OkButton() const { return *okButton; }
        ButtonWidget& CancelButton() const { return *cancelButton; }

        void Update() override;

    private:
        void Refresh();
        void Dismiss(std::optional<std::int32_t> result);

        LabelWidget* titleLabel;
        SliderWidget* firstSlider;
        SliderWidget* secondSlider;
        WidgetBase* extraPanel;
        SliderWidget* choiceSlider;
        ButtonWidget* okButton;
        ButtonWidget* cancelButton;
        Completion completion;
        std::int32_t data;
        std::int32_t mode;
        std::int32_t first;
        std::int32_t second;
        std::int32_t choice;
        bool dismissed = false;
    };
} // namespace Game
