#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/dialogs/Dialog.h"

namespace Game
{
    class ButtonWidget;
    class LabelWidget;

    // Explains how a number is made up: a title, a text, the named contributions with their values
    // in two columns (one line each), a separator and the total. Closed by its button or cancel.
    class ValueBreakdownDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/ValueBreakdownDialog";
        static constexpr const char* Separator = "----------";

        ValueBreakdownDialog(const std::string& title, const std::string& text,
                             const std::vector<std::pair<std::string, float>>& contributions, float total);

        // "x1.25", whatever the language of the machine; infinity as "no limit".
        static std::string FormatValue(float value);

        LabelWidget& TitleLabel() const { return *titleLabel; }
        LabelWidget& TextLabel() const { return *textLabel; }
        LabelWidget& NamesLabel() const { return *namesLabel; }
        LabelWidget& ValuesLabel() const { return *valuesLabel; }
        LabelWidget& SeparatorLabel() const { return *separatorLabel; }
        LabelWidget& TotalLabel() const { return *totalLabel; }
        ButtonWidget& CloseButton() const { return *closeButton; }

        void Update() override;

    private:
        LabelWidget* titleLabel;
        LabelWidget* textLabel;
        LabelWidget* namesLabel;
        LabelWidget* valuesLabel;
        LabelWidget* separatorLabel;
        LabelWidget* totalLabel;
        ButtonWidget* closeButton;
    };
} // namespace Game
