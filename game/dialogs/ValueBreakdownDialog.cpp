/*
 * Builds all of its text once in the constructor and then waits to be closed. The contributions
 * become two strings with one line per entry, in the order given, so that names and values match
 * up row by row. The total is the caller's number, not a sum made here.
 */
#include "game/dialogs/ValueBreakdownDialog.h"

#include <charconv>
#include <cmath>

#include "engine/media/ContentCache.h"
#include "game/dialogs/DialogManager.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"

#include <pugixml.hpp>

namespace Game
{
    ValueBreakdownDialog::ValueBreakdownDialog(const std::string& title, const std::string& text,
                                               const std::vector<std::pair<std::string, float>>& contributions,
                                               float total)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        titleLabel = FindChild<LabelWidget>(Children(), "Title");
        textLabel = FindChild<LabelWidget>(Children(), "Text");
        namesLabel = FindChild<LabelWidget>(Children(), "Names");
        valuesLabel = FindChild<LabelWidget>(Children(), "Values");
        separatorLabel = FindChild<LabelWidget>(Children(), "Separator");
        totalLabel = FindChild<LabelWidget>(Children(), "Total");
        closeButton = FindChild<ButtonWidget>(Children(), "CloseButton");
        titleLabel->Text(title);
        textLabel->Text(text);
        std::string names;
        std::string values;
        for (const auto& [name, value] : contributions)
        {
            // A name must be a single line, or the names after it move down against their values.
            names += name + "\n";
            values += FormatValue(value) + "\n";
        }
        // Drops the last line break, which would leave an empty line. With no contributions the
        // string is empty, and pop_back on it would be undefined.
        if (!names.empty())
            names.pop_back();
        if (!values.empty())
            values.pop_back();
        namesLabel->Text(names);
        valuesLabel->Text(values);
        separatorLabel->Text(Separator);
        totalLabel->Text(FormatValue(total));
    }

    std::string ValueBreakdownDialog::FormatValue(float value)
    {
        // Infinity is taken out first, as to_chars would write it as "inf".
        if (std::isinf(value))
            return value > 0.0f ? "x no limit" : "x -no limit";
        // Two decimals, with a point whatever the locale.
        char buffer[32];
        // No terminating null is written, so the string is built up to the end pointer: 2 gives
        // "x2.00". A number too long for the buffer, such as 1e30 with its 31 digits and two
        // decimals, gives "x ?".
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
        if (error != std::errc())
            return "x ?";
        return "x" + std::string(buffer, end);
    }

    void ValueBreakdownDialog::Update()
    {
        if (Input().Cancel() || closeButton->IsClicked())
            DialogManager::HideDialog(this);
    }
} // namespace Game
