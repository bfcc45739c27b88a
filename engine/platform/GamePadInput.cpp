/*
 * Turns polled controller readings into stick, trigger and button state for each pad slot and
 * answers queries from it. The functions share one record, reached through GamePadsData.
 * BeforeFrame reassigns slots when a change was flagged, then fills the state of each occupied
 * slot; AfterFrame advances the repeat timers and copies the buttons into PreviousButtons. The
 * went-down and went-up queries compare the two button arrays, so they must run between those two
 * calls: once AfterFrame has copied the buttons, both answer false.
 */
#include "engine/platform/GamePadInput.h"

#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Time.h"
#include "engine/platform/Window.h"

#include <algorithm>
#include <optional>
#include <set>

namespace Engine
{
    namespace
    {
        struct GamePadData
        {
            std::array<GamePadState, GamePadInput::PadCount> states{};
            // Runs parallel to states: the controller at index i feeds states[i], and an empty
            // entry is a free slot.
            std::array<std::optional<GamePadControllerId>, GamePadInput::PadCount> controllers{};
            // Controllers that were given a slot: their pause presses count from then on.
            std::set<GamePadControllerId> pauseSubscribed;
            // Gathers pause presses between polls; BeforeFrame turns them into the Pause button
            // and empties the set, so several presses before one frame count once.
            std::set<GamePadControllerId> pausedControllers;
            bool controllersChanged = false;
            // Not owned. While null, the controller list counts as empty and readings have profile
            // None.
            GamePadPlatform* platform = nullptr;
        };

        GamePadData& GamePadsData()
        {
            // Built on first use, so callers don't depend on the initialization order of globals.
            static GamePadData data;
            return data;
        }

        std::size_t ButtonIndex(GamePadButton button)
        {
            // The arrays are indexed with an unchecked operator[], so a value cast from outside
            // the enumeration has to be stopped here.
            int index = static_cast<int>(button);
            if (index < 0 || index >= GamePadButtonCount)
                throw IndexOutOfRangeException("Game pad button is outside the button enumeration.");
            return static_cast<std::size_t>(index);
        }

        std::size_t AxisIndex(int index)
        {
            if (index < 0 || index >= 2)
                throw IndexOutOfRangeException("Game pad stick or trigger is outside its enumeration.");
            return static_cast<std::size_t>(index);
        }

        void CheckDeadZone(float deadZone)
        {
            // 1 is excluded because ApplyDeadZone divides by 1 - deadZone.
            if (deadZone < 0.0f || deadZone >= 1.0f)
                throw ArgumentOutOfRangeException("deadZone");
        }

        // Values inside the dead zone become 0; the rest is stretched back to the full range.
        float ApplyDeadZone(float value, float deadZone)
        {
            // With a dead zone of 0.2, -0.6 gives -1 * 0.4 / 0.8 = -0.5, 0.1 gives 0, and 1 stays
            // 1. Output therefore starts at 0 at the edge of the zone instead of jumping.
            return MathHelpers::Sign(value) * MathHelpers::Max(MathHelpers::Abs(value) - deadZone, 0.0f) /
                   (1.0f - deadZone);
        }

        // Leaves Pause and Button5 to Button7 alone; BeforeFrame sets Pause itself. IsConnected
        // must already be false on entry, since profile None changes nothing.
        void ReadController(GamePadState& state, const GamePadReading& reading)
        {
            auto set = [&](GamePadButton button, bool down) { state.Buttons[static_cast<std::size_t>(button)] = down; };
            switch (reading.Profile)
            {
            case GamePadProfile::Extended:
            case GamePadProfile::Standard:
                state.IsConnected = true;
                if (reading.Profile == GamePadProfile::Extended)
                {
                    state.Sticks = {reading.LeftStick, reading.RightStick};
                    state.Triggers = {reading.LeftTrigger, reading.RightTrigger};
                }
                else
                {
                    // Zeroed so that values from an earlier Extended controller in this slot don't
                    // linger.
                    state.Sticks = {Vector2::Zero, Vector2::Zero};
                    state.Triggers = {0.0f, 0.0f};
                }
                set(GamePadButton::A, reading.A);
                set(GamePadButton::B, reading.B);
                set(GamePadButton::X, reading.X);
                set(GamePadButton::Y, reading.Y);
                set(GamePadButton::LeftShoulder, reading.LeftShoulder);
                set(GamePadButton::RightShoulder, reading.RightShoulder);
                set(GamePadButton::DPadLeft, reading.DPadLeft);
                set(GamePadButton::DPadUp, reading.DPadUp);
                set(GamePadButton::DPadRight, reading.DPadRight);
                set(GamePadButton::DPadDown, reading.DPadDown);
                break;
            case GamePadProfile::Micro:
                state.IsConnected = true;
                state.Sticks = {Vector2::Zero, Vector2::Zero};
                state.Triggers = {0.0f, 0.0f};
                set(GamePadButton::A, reading.A);
                set(GamePadButton::X, reading.X);
                // Buttons this profile doesn't supply are released explicitly, or a press left by
                // a fuller controller would stay down.
                for (GamePadButton b : {GamePadButton::B, GamePadButton::Y, GamePadButton::LeftShoulder,
                                        GamePadButton::RightShoulder, GamePadButton::DPadLeft, GamePadButton::DPadUp,
                                        GamePadButton::DPadRight, GamePadButton::DPadDown})
                    set(b, false);
                break;
            case GamePadProfile::None:
                break;
            }
        }

        void PlaceControllers(GamePadData& data)
        {
            std::vector<GamePadControllerId> connected =
                data.platform ? data.platform->Controllers() : std::vector<GamePadControllerId>{};
            // Placing runs before freeing: a controller left out now waits for the next notification.
            for (GamePadControllerId controller : connected)
            {
                // A placed controller keeps its slot, so its player number doesn't shift when
                // others come or go.
                if (std::find(data.controllers.begin(), data.controllers.end(), controller) != data.controllers.end())
                    continue;
                // Finds the lowest free slot: with 0 and 2 taken, a new controller gets 1.
                auto slot = std::find(data.controllers.begin(), data.controllers.end(), std::nullopt);
                if (slot == data.controllers.end())
                    continue;
                *slot = controller;
                data.pauseSubscribed.insert(controller);
                // The platform can't be null here, because without one the connected list is empty
                // and the loop doesn't run.
                data.platform->SetPlayerIndex(controller, static_cast<int>(slot - data.controllers.begin()));
            }
            for (auto& slot : data.controllers)
            {
                if (slot && std::find(connected.begin(), connected.end(), *slot) == connected.end())
                    slot.reset();
            }
        }
    }

    bool GamePadInput::IsGamePadConnected(int pad)
    {
        // The queries call this before they index by pad, so this check also guards their array
        // access.
        if (pad < 0 || pad >= PadCount)
            throw ArgumentOutOfRangeException("pad");
        return GamePadsData().states[static_cast<std::size_t>(pad)].IsConnected;
    }

    Vector2 GamePadInput::GetStickPosition(int pad, GamePadStick stick, float deadZone)
    {
        CheckDeadZone(deadZone);
        if (!IsGamePadConnected(pad))
            return Vector2::Zero;
        Vector2 v = GamePadsData().states[static_cast<std::size_t>(pad)].Sticks[AxisIndex(static_cast<int>(stick))];
        // The dead zone applies to the stick's length, not to each axis, which keeps the
        // direction. For (0.3, 0.4) and 0.2, the length 0.5 becomes 0.375, a factor of 0.75,
        // giving (0.225, 0.3). A centred stick skips the division by its zero length.
        if (deadZone > 0.0f)
        {
            float length = v.Length();
            if (length > 0.0f)
                v = v * (ApplyDeadZone(length, deadZone) / length);
        }
        return v;
    }

    float GamePadInput::GetTriggerPosition(int pad, GamePadTrigger trigger, float deadZone)
    {
        CheckDeadZone(deadZone);
        if (!IsGamePadConnected(pad))
            return 0.0f;
        return ApplyDeadZone(
            GamePadsData().states[static_cast<std::size_t>(pad)].Triggers[AxisIndex(static_cast<int>(trigger))],
            deadZone);
    }

    bool GamePadInput::IsButtonDown(int pad, GamePadButton button)
    {
        if (!IsGamePadConnected(pad))
            return false;
        return GamePadsData().states[static_cast<std::size_t>(pad)].Buttons[ButtonIndex(button)];
    }

    bool GamePadInput::IsButtonDownOnce(int pad, GamePadButton button)
    {
        if (!IsGamePadConnected(pad))
            return false;
        const GamePadState& state = GamePadsData().states[static_cast<std::size_t>(pad)];
        std::size_t b = ButtonIndex(button);
        return state.Buttons[b] && !state.PreviousButtons[b];
    }

    bool GamePadInput::IsButtonUpOnce(int pad, GamePadButton button)
    {
        if (!IsGamePadConnected(pad))
            return false;
        const GamePadState& state = GamePadsData().states[static_cast<std::size_t>(pad)];
        std::size_t b = ButtonIndex(button);
        return !state.Buttons[b] && state.PreviousButtons[b];
    }

    bool GamePadInput::IsButtonDownRepeat(int pad, GamePadButton button)
    {
        if (!IsGamePadConnected(pad))
            return false;
        // The first press must be answered from the button change, because AfterFrame starts the
        // timer only at the end of that frame.
        if (IsButtonDownOnce(pad, button))
            return true;
        double r = GamePadsData().states[static_cast<std::size_t>(pad)].RepeatTimes[ButtonIndex(button)];
        return r != 0 && Time::FrameStartTime >= r;
    }

    std::array<GamePadState, GamePadInput::PadCount>& GamePadInput::States()
    {
        return GamePadsData().states;
    }

    void GamePadInput::Clear()
    {
        // Since PreviousButtons stays, a button that was down in the previous frame reads as just
        // released for the rest of this one on a connected pad.
        for (GamePadState& state : GamePadsData().states)
        {
            state.Sticks = {Vector2::Zero, Vector2::Zero};
            state.Triggers = {0.0f, 0.0f};
            state.Buttons.fill(false);
            state.RepeatTimes.fill(0);
        }
    }

    void GamePadInput::SetPlatform(GamePadPlatform* platform)
    {
        GamePadsData().platform = platform;
    }

    void GamePadInput::NotifyControllersChanged()
    {
        // Only sets a flag, so slots don't change owner in the middle of a frame.
        GamePadsData().controllersChanged = true;
    }

    void GamePadInput::OnControllerPaused(GamePadControllerId controller)
    {
        GamePadData& data = GamePadsData();
        if (data.pauseSubscribed.count(controller))
            data.pausedControllers.insert(controller);
    }

    void GamePadInput::Initialize()
    {
        // Makes the first BeforeFrame place controllers that were connected before any
        // notification.
        GamePadsData().controllersChanged = true;
    }

    void GamePadInput::BeforeFrame()
    {
        GamePadData& data = GamePadsData();
        if (data.controllersChanged)
        {
            // Lowered before placing, so a notification raised while the platform is being queried
            // survives to the next frame.
            data.controllersChanged = false;
            PlaceControllers(data);
        }
        for (std::size_t pad = 0; pad < data.states.size(); ++pad)
        {
            GamePadState& state = data.states[pad];
            state.IsConnected = false;
            const auto& controller = data.controllers[pad];
            if (!controller)
                continue;
            // A pause press is an event without a release, so Pause is down for one frame and up
            // in the next unless pressed again.
            state.Buttons[static_cast<std::size_t>(GamePadButton::Pause)] =
                data.pausedControllers.count(*controller) != 0;
            ReadController(state, data.platform ? data.platform->Read(*controller) : GamePadReading{});
        }
        data.pausedControllers.clear();
    }

    void GamePadInput::AfterFrame()
    {
        GamePadData& data = GamePadsData();
        for (int pad = 0; pad < PadCount; ++pad)
        {
            // Has to precede the copy into PreviousButtons below, after which the press would no
            // longer count as new.
            if (Keyboard::BackButtonClosesWindow() && IsButtonDownOnce(pad, GamePadButton::Pause))
                Window::Close();
            GamePadState& state = data.states[static_cast<std::size_t>(pad)];
            double now = Time::FrameStartTime;
            for (std::size_t b = 0; b < state.Buttons.size(); ++b)
            {
                // The first repeat comes 0.2 after the press, later ones 0.04 apart. Pressed at
                // 10.0, the timer is 10.2; a frame at 10.21 repeats and moves it to 10.24. After a
                // slow frame at 10.5, max picks 10.5 over 10.28, so missed repeats don't pile up.
                double& r = state.RepeatTimes[b];
                if (state.Buttons[b] && !state.PreviousButtons[b])
                    r = now + 0.2;
                else if (state.Buttons[b])
                {
                    if (now >= r)
                        r = std::max(now, r + 0.04);
                }
                else
                    r = 0;
                state.PreviousButtons[b] = state.Buttons[b];
            }
        }
    }
}
