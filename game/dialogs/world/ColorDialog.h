#pragma once

#include "game/dialogs/Dialog.h"

#include "engine/math/Color.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Game
{
    class BevelledButtonWidget;
    class ButtonWidget;
    class LabelWidget;
    class SliderWidget;

    // Picks a colour with a slider for each of red, green and blue (0..255), or typed as text after
    // a click on the swatch that shows it; the colour's alpha stays as it came. OK hides the dialog
    // and hands the colour to the completion; the cancel button and the cancel input hide it and
    // hand it none.
    class ColorDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/ColorDialog";
        static constexpr std::int32_t MaxTextLength = 20;

        using Completion = std::function<void(std::optional<Engine::Color>)>;

        ColorDialog(Engine::Color initialColor, Completion completion);

        // "R, G, B" in decimal; ParseColorText reads that form back (blanks and commas between three
        // numbers 0..255) with the alpha given, and answers none for any other text.
        static std::string ColorText(Engine::Color color);
        static std::optional<Engine::Color> ParseColorText(std::string_view text, std::uint8_t alpha);

        Engine::Color Value() const { return value; }
        BevelledButtonWidget& SwatchButton() const { return *swatchButton; }
        SliderWidget& RedSlider() const { return *redSlider; }
        SliderWidget& GreenSlider() const { return *greenSlider; }
        SliderWidget& BlueSlider() const { return *blueSlider; }
        LabelWidget& ColorTextLabel() const { return *colorTextLabel; }
        ButtonWidget& OkButton() const { return *okButton; }
        ButtonWidget& CancelButton() const { return *cancelButton; }

        void Update() override;

    private:
        void Refresh();
        void Dismiss(std::optional<Engine::Color> result);

        BevelledButtonWidget* swatchButton;
        SliderWidget* redSlider;
        SliderWidget* greenSlider;
        SliderWidget* blueSlider;
        LabelWidget* colorTextLabel;
        ButtonWidget* okButton;
        ButtonWidget* cancelButton;
        Completion completion;
        Engine::Color value;
        bool dismissed = false;
    };
} // namespace Game
