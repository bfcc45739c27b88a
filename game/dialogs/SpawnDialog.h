#pragma once

#include "game/dialogs/BusyDialog.h"

namespace Game
{
    // Shown over a player's view while the player's spawn point is chosen and the terrain around it
    // is made: a large text (who spawns), a small text and the progress of the terrain (0..1).
    class SpawnDialog : public BusyDialog
    {
    public:
        SpawnDialog();

        std::string LargeText() const { return Title(); }
        void LargeText(const std::string& value) { Title(value); }
        std::string SmallText() const { return Message(); }
        void SmallText(const std::string& value) { Message(value); }
        float Progress() const { return progress; }
        // Clamped to 0..1.
        void Progress(float value);

    private:
        float progress = 0.0f;
    };
} // namespace Game
