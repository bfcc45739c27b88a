#pragma once

#include "game/screens/Screen.h"

#include <string>
#include <vector>

namespace Game
{
    // The first screen: it queues the game's start-up work as named steps and, once per frame, works
    // a slice of them off while it stays drawn; when none is left it plays a click, switches the music
    // to the menus and goes on to the title screen. Its first update only lets the screen be drawn.
    class LoadingScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/LoadingScreen";
        // The per-entry steps load these into the content cache, so that the screens and dialogs
        // find them there.
        static const std::vector<std::string>& PreloadedContent();
        static constexpr const char* PreloadStepPrefix = "Content ";

        LoadingScreen();

        bool FirstUpdateDone() const { return firstUpdateDone; }

        void Update() override;
        void Leave() override;

    private:
        bool firstUpdateDone = false;
    };
} // namespace Game
