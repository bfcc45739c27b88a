#pragma once

#include "engine/platform/GamePadInput.h"

#include <SDL.h>

#include <vector>

namespace App
{
    // SDL's game controllers as the game-pad device sees them. Controllers are opened as SDL reports
    // them and identified by their joystick instance id; a controller with both sticks reads as the
    // extended profile, one with shoulders or a directional pad but no sticks as the standard profile,
    // one with only face buttons as the micro profile. Start is the pause button.
    class SdlGamePads : public Engine::GamePadPlatform
    {
    public:
        SdlGamePads() = default;
        SdlGamePads(const SdlGamePads&) = delete;
        SdlGamePads& operator=(const SdlGamePads&) = delete;
        ~SdlGamePads() override;

        std::vector<Engine::GamePadControllerId> Controllers() override;
        Engine::GamePadReading Read(Engine::GamePadControllerId controller) override;
        void SetPlayerIndex(Engine::GamePadControllerId controller, int playerIndex) override;

        // Controller device, button and axis events; true when the event was a controller's.
        bool HandleEvent(const SDL_Event& event);
        // Closes every open controller.
        void CloseAll();

    private:
        struct Opened
        {
            SDL_JoystickID Id;
            SDL_GameController* Controller;
        };
        SDL_GameController* Find(Engine::GamePadControllerId controller) const;
        void Open(int deviceIndex);

        std::vector<Opened> opened;
    };
}
