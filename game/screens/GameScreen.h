#pragma once

#include "game/screens/Screen.h"

namespace Game
{
    // The screen under which a loaded world runs. Its layout holds the container of the players'
    // views (named as the game session names it). It updates the world once per frame, saves it every
    // 300 seconds, when it is left (and waits) and when the application is deactivated, pauses the
    // world's sounds while another screen is shown, shows the pointer only while the player is not
    // playing, and clears the screen under a full-resolution view. Left for a screen that does not
    // lead back into the game (the help screens do), it closes the world once it is saved.
    class GameScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/GameScreen";
        // Seconds of real time between two periodic saves.
        static constexpr double AutosavePeriod = 300.0;
        // After a save that failed (a full device, a folder that cannot be written), the next one
        // comes sooner.
        static constexpr double FailedSaveRetryPeriod = 30.0;

        GameScreen();
        ~GameScreen() override;

        double LastAutosaveTime() const { return lastAutosaveTime; }
        void LastAutosaveTime(double value) { lastAutosaveTime = value; }

        void Enter(const ScreenParameters& parameters) override;
        void Leave() override;
        void Update() override;
        void Draw(DrawContext& dc) override;
        void SetCursorsVisible(bool visible);

    private:
        double lastAutosaveTime = 0.0;
        std::uint64_t deactivatedToken = 0;
    };
} // namespace Game
