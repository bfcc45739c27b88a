/*
 * Shows a year length and the terrain's progress in a busy dialog: SetValue turns one number into
 * a text and a colour shared by label and bar, and the bar itself holds the progress.
 */
#include "game/dialogs/world/SpawnDialog.h"

#include "engine/math/MathHelpers.h"
#include "game/shell/TextTable.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/ValueBarWidget.h"

#include <algorithm>
#include <cmath>

namespace Game
{
    SpawnDialog::SpawnDialog() : BusyDialog(LayoutName, std::string(), std::string())
    {
        valueLabel = FindChild<LabelWidget>(Children(), "Value");
        progressBar = FindChild<ValueBarWidget>(Children(), "Progress");
    }

    float SpawnDialog::Progress() const
    {
        return progressBar->Value();
    }

    void SpawnDialog::Progress(float value)
    {
        progressBar->Value(std::clamp(value, 0.0f, 1.0f));
    }

    void SpawnDialog::SetValue(float value)
    {
        Engine::Color colour = WorldValueColour(value);
        // The text drops the fraction while the colour uses it: 12.9 reads as 12 but is tinted as
        // 12.9.
        valueLabel->Text(WorldValueText(static_cast<int>(value)));
        valueLabel->Color(colour);
        progressBar->FilledColor(colour);
    }

    std::string SpawnDialog::WorldValueText(int value)
    {
        return std::to_string(value) + " " +
               TextTable::Get(value == 1 ? "SpawnDialog.DayAYear" : "SpawnDialog.DaysAYear");
    }

    Engine::Color SpawnDialog::WorldValueColour(float value)
    {
        // From a warm orange at 8 days or fewer to a fresh green at 48 or more.
        float t = Engine::MathHelpers::Saturate((value - 8.0f) / 40.0f);
        // 28 days give (28 - 8) / 40 = 0.5, midway between the two colours. A value that is not a
        // number takes the orange end.
        return Engine::Color::Lerp(Engine::Color(236, 128, 64), Engine::Color(120, 210, 100), std::isnan(t) ? 0.0f : t);
    }
} // namespace Game
