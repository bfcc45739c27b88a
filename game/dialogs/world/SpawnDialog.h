#pragma once

#include "engine/math/Color.h"
#include "game/dialogs/BusyDialog.h"

#include <string>

namespace Game
{
    class ValueBarWidget;

    // Shown over a player's view while the player's spawn point is chosen and the terrain around it
    // is made: at its top a value of the world (its year's length) in a colour of its own, then a large
    // text (who spawns), a small text and the progress of the terrain (0..1) on a bar of that colour.
    class SpawnDialog : public BusyDialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/SpawnDialog";

        SpawnDialog();

        std::string LargeText() const { return Title(); }
        void LargeText(const std::string& value) { Title(value); }
        std::string SmallText() const { return Message(); }
        void SmallText(const std::string& value) { Message(value); }
        float Progress() const;
        // Clamped to 0..1.
        void Progress(float value);
        // Shows the world's value: its text and its colour, which the bar takes too.
        void SetValue(float value);

        LabelWidget& ValueLabel() const { return *valueLabel; }
        ValueBarWidget& ProgressBar() const { return *progressBar; }

        // The world's year length shown as a text (whole days) and a colour: short, harsh years warm,
        // long, mild ones green.
        static std::string WorldValueText(int value);
        static Engine::Color WorldValueColour(float value);

    private:
        LabelWidget* valueLabel;
        ValueBarWidget* progressBar;
    };
} // namespace Game
