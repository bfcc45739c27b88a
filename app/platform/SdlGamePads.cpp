/*
 * Keeps a list of open SDL controllers and turns their current state into the engine's game-pad
 * readings. Device events add and remove entries and notify the engine, while sticks, triggers and
 * most buttons are polled through Read instead of being taken from events. Entries are keyed by
 * joystick instance id, the same id the engine passes back to Read and SetPlayerIndex. An id that
 * is no longer in the list is tolerated by both.
 */
#include "app/platform/SdlGamePads.h"

#include <algorithm>

namespace App
{
    namespace
    {
        // Scales SDL's signed 16-bit value to the range -1 to 1; an axis the controller lacks
        // reads as 0. The clamp matters at the negative end, where -32768 / 32767 comes out
        // slightly below -1.
        float Axis(SDL_GameController* controller, SDL_GameControllerAxis axis)
        {
            if (!SDL_GameControllerHasAxis(controller, axis))
                return 0.0f;
            float value = static_cast<float>(SDL_GameControllerGetAxis(controller, axis)) / 32767.0f;
            return std::clamp(value, -1.0f, 1.0f);
        }

        bool Button(SDL_GameController* controller, SDL_GameControllerButton button)
        {
            return SDL_GameControllerGetButton(controller, button) != 0;
        }

        // The tests run from the richest profile down and the first match wins, so a controller
        // with shoulder buttons and a left stick is Extended, not Standard.
        Engine::GamePadProfile ProfileOf(SDL_GameController* controller)
        {
            if (SDL_GameControllerHasAxis(controller, SDL_CONTROLLER_AXIS_LEFTX) &&
                SDL_GameControllerHasAxis(controller, SDL_CONTROLLER_AXIS_LEFTY))
                return Engine::GamePadProfile::Extended;
            if (SDL_GameControllerHasButton(controller, SDL_CONTROLLER_BUTTON_LEFTSHOULDER) ||
                SDL_GameControllerHasButton(controller, SDL_CONTROLLER_BUTTON_DPAD_UP))
                return Engine::GamePadProfile::Standard;
            if (SDL_GameControllerHasButton(controller, SDL_CONTROLLER_BUTTON_A))
                return Engine::GamePadProfile::Micro;
            return Engine::GamePadProfile::None;
        }
    }

    SdlGamePads::~SdlGamePads()
    {
        CloseAll();
    }

    std::vector<Engine::GamePadControllerId> SdlGamePads::Controllers()
    {
        std::vector<Engine::GamePadControllerId> ids;
        for (const Opened& entry : opened)
        {
            // A controller can be unplugged before its removal event has been handled. Its entry
            // is still in the list then, but it is not reported.
            if (SDL_GameControllerGetAttached(entry.Controller))
                ids.push_back(entry.Id);
        }
        return ids;
    }

    // Polls SDL for the state at this moment. An unknown id gives a default-constructed reading.
    Engine::GamePadReading SdlGamePads::Read(Engine::GamePadControllerId id)
    {
        Engine::GamePadReading reading;
        SDL_GameController* controller = Find(id);
        if (!controller)
            return reading;
        reading.Profile = ProfileOf(controller);
        // SDL's Y axes point down; the game's point up.
        reading.LeftStick = {Axis(controller, SDL_CONTROLLER_AXIS_LEFTX), -Axis(controller, SDL_CONTROLLER_AXIS_LEFTY)};
        // Pushed fully up, a stick has a raw Y of -32768, which Axis clamps to -1 and the minus
        // sign turns into 1.
        reading.RightStick = {Axis(controller, SDL_CONTROLLER_AXIS_RIGHTX),
                              -Axis(controller, SDL_CONTROLLER_AXIS_RIGHTY)};
        // Axis can return negative values, so the lower bound keeps a trigger between 0 and 1.
        reading.LeftTrigger = std::max(0.0f, Axis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        reading.RightTrigger = std::max(0.0f, Axis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        reading.A = Button(controller, SDL_CONTROLLER_BUTTON_A);
        reading.B = Button(controller, SDL_CONTROLLER_BUTTON_B);
        reading.X = Button(controller, SDL_CONTROLLER_BUTTON_X);
        reading.Y = Button(controller, SDL_CONTROLLER_BUTTON_Y);
        reading.LeftShoulder = Button(controller, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
        reading.RightShoulder = Button(controller, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        reading.DPadLeft = Button(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        reading.DPadUp = Button(controller, SDL_CONTROLLER_BUTTON_DPAD_UP);
        reading.DPadRight = Button(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        reading.DPadDown = Button(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        return reading;
    }

    void SdlGamePads::SetPlayerIndex(Engine::GamePadControllerId id, int playerIndex)
    {
        if (SDL_GameController* controller = Find(id))
            SDL_GameControllerSetPlayerIndex(controller, playerIndex);
    }

    // The result says whether the event belongs to a controller, not whether it changed anything:
    // button releases and axis motion return true with no work done.
    bool SdlGamePads::HandleEvent(const SDL_Event& event)
    {
        switch (event.type)
        {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, `which` is a device index, valid only for opening; in the other
            // controller events it is the instance id. The two must not be mixed up.
            Open(event.cdevice.which);
            Engine::GamePadInput::NotifyControllersChanged();
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
        {
            auto it = std::find_if(opened.begin(), opened.end(),
                                   [&](const Opened& o) { return o.Id == event.cdevice.which; });
            // A removed device may have no entry, for example if opening it failed. The engine is
            // notified either way.
            if (it != opened.end())
            {
                // The handle is closed while the entry still holds it; erasing the entry does not
                // close it.
                SDL_GameControllerClose(it->Controller);
                opened.erase(it);
            }
            Engine::GamePadInput::NotifyControllersChanged();
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            // Start is reported from the event because Read does not carry it; the other buttons
            // wait for the next poll.
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START)
                Engine::GamePadInput::OnControllerPaused(event.cbutton.which);
            return true;
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERDEVICEREMAPPED:
            // Read at the start of the frame.
            return true;
        default:
            return false;
        }
    }

    // Clearing the list keeps closed handles from being found or closed again, so the destructor
    // can follow an explicit call.
    void SdlGamePads::CloseAll()
    {
        for (const Opened& entry : opened)
            SDL_GameControllerClose(entry.Controller);
        opened.clear();
    }

    SDL_GameController* SdlGamePads::Find(Engine::GamePadControllerId id) const
    {
        for (const Opened& entry : opened)
        {
            if (entry.Id == id)
                return entry.Controller;
        }
        return nullptr;
    }

    // Adds an entry only for a device SDL knows as a game controller and can open; otherwise the
    // list stays unchanged.
    void SdlGamePads::Open(int deviceIndex)
    {
        if (!SDL_IsGameController(deviceIndex))
            return;
        // The instance id is looked up before opening so that a device already in the list is
        // skipped. SDL counts opens of the same controller, and a second entry would also list it
        // twice. A negative id means the lookup failed.
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        if (id < 0 || Find(id))
            return;
        if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex))
            opened.push_back(Opened{SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)), controller});
    }
}
