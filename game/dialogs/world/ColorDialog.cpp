/*
 * Keeps one colour as the state behind the sliders, the swatch and the text label. A slider in
 * motion or an accepted text changes that colour, and Refresh writes it back to the widgets, so
 * that they agree. Both ways out, with a colour or with none, go through Dismiss, which answers
 * the completion once.
 */
#include "game/dialogs/world/ColorDialog.h"

#include "engine/media/ContentCache.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/TextEntryDialog.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/BevelledButtonWidget.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/SliderWidget.h"

#include <pugixml.hpp>

#include <array>
#include <cmath>

namespace Game
{
    ColorDialog::ColorDialog(Engine::Color initialColor, Completion onDone)
        : completion(std::move(onDone)), value(initialColor)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        swatchButton = FindChild<BevelledButtonWidget>(Children(), "SwatchButton");
        redSlider = FindChild<SliderWidget>(Children(), "RedSlider");
        greenSlider = FindChild<SliderWidget>(Children(), "GreenSlider");
        blueSlider = FindChild<SliderWidget>(Children(), "BlueSlider");
        colorTextLabel = FindChild<LabelWidget>(Children(), "ColorTextLabel");
        okButton = FindChild<ButtonWidget>(Children(), "OkButton");
        cancelButton = FindChild<ButtonWidget>(Children(), "CancelButton");
        Refresh();
    }

    std::string ColorDialog::ColorText(Engine::Color color)
    {
        // Alpha is left out. An orange comes out as 255, 128, 0, and the longest text, 255, 255,
        // 255, has 13 characters and fits the limit of 20.
        return std::to_string(color.R()) + ", " + std::to_string(color.G()) + ", " + std::to_string(color.B());
    }

    std::optional<Engine::Color> ColorDialog::ParseColorText(std::string_view text, std::uint8_t alpha)
    {
        std::array<int, 3> channels{};
        std::size_t at = 0;
        auto skipSeparators = [&]
        {
            while (at < text.size() && (text[at] == ' ' || text[at] == ',' || text[at] == '\t'))
                ++at;
        };
        // Each round skips any run of blanks, tabs and commas and then reads digits, so 1 2 3 and
        // 1,,2,3 both pass, while 1, 2 fails for want of a third number.
        for (int& channel : channels)
        {
            skipSeparators();
            if (at >= text.size() || text[at] < '0' || text[at] > '9')
                return std::nullopt;
            int number = 0;
            for (int digits = 0; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits)
            {
                number = number * 10 + (text[at] - '0');
                // Checked after every digit, so the number cannot overflow: 256 is refused at its
                // third digit, and 0007 at its fourth although its value is small.
                if (number > 255 || digits >= 3)
                    return std::nullopt;
            }
            channel = number;
        }
        skipSeparators();
        // Anything after the third number, such as a fourth one, makes the whole text invalid.
        if (at != text.size())
            return std::nullopt;
        return Engine::Color(static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                             static_cast<std::uint8_t>(channels[2]), alpha);
    }

    void ColorDialog::Update()
    {
        if (swatchButton->IsClicked())
        {
            std::weak_ptr<Dialog> self = ShownSelf();
            DialogManager::ShowDialog(
                ParentWidget(), std::make_shared<TextEntryDialog>(
                                    TextTable::Get("ColorDialog.TextTitle"), ColorText(value), MaxTextLength,
                                    [this, self](std::optional<std::string> text)
                                    {
                                        // The entry dialog may end after this one has gone; the
                                        // weak pointer tells so before any member is touched.
                                        if (!text || self.expired())
                                            return;
                                        if (std::optional<Engine::Color> parsed = ParseColorText(*text, value.A()))
                                            value = *parsed;
                                    }));
        }
        // Rounds to the nearest step, so 127.6 becomes 128; Refresh then puts the whole number
        // back on the slider.
        auto channel = [](const SliderWidget& slider)
        { return static_cast<std::uint8_t>(std::lround(slider.Value())); };
        if (redSlider->IsSliding())
            value = Engine::Color(channel(*redSlider), value.G(), value.B(), value.A());
        if (greenSlider->IsSliding())
            value = Engine::Color(value.R(), channel(*greenSlider), value.B(), value.A());
        if (blueSlider->IsSliding())
            value = Engine::Color(value.R(), value.G(), channel(*blueSlider), value.A());
        if (okButton->IsClicked())
            Dismiss(value);
        else if (Input().Cancel() || cancelButton->IsClicked())
            Dismiss(std::nullopt);
        Refresh();
    }

    void ColorDialog::Refresh()
    {
        // The swatch is painted opaque, so a colour with a low alpha still shows.
        swatchButton->CenterColor(Engine::Color(value, std::uint8_t{255}));
        swatchButton->BevelColor(Engine::Color(value, std::uint8_t{255}));
        redSlider->Value(static_cast<float>(value.R()));
        greenSlider->Value(static_cast<float>(value.G()));
        blueSlider->Value(static_cast<float>(value.B()));
        colorTextLabel->Text(ColorText(value));
    }

    void ColorDialog::Dismiss(std::optional<Engine::Color> result)
    {
        if (dismissed)
            return;
        // Set before the completion runs, so a second call, even from inside it, does nothing.
        dismissed = true;
        DialogManager::HideDialog(this);
        if (completion)
            completion(result);
    }
} // namespace Game
