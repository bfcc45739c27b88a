#pragma once

#include "engine/math/Vector2.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Engine
{
    enum class GamePadButton : std::int32_t
    {
        A = 0,
        B = 1,
        X = 2,
        Y = 3,
        Pause = 4,
        Button5 = 5,
        Button6 = 6,
        Button7 = 7,
        LeftShoulder = 8,
        RightShoulder = 9,
        DPadLeft = 10,
        DPadUp = 11,
        DPadRight = 12,
        DPadDown = 13,
    };

    inline constexpr int GamePadButtonCount = 14;

    enum class GamePadStick : std::int32_t
    {
        Left = 0,
        Right = 1,
    };

    enum class GamePadTrigger : std::int32_t
    {
        Left = 0,
        Right = 1,
    };

    // The state of one pad slot.
    struct GamePadState
    {
        // Raw thumbstick positions, each component in -1..1; up is positive Y.
        std::array<Vector2, 2> Sticks{};
        // Raw trigger values 0..1.
        std::array<float, 2> Triggers{};
        std::array<bool, GamePadButtonCount> Buttons{};
        // Buttons as they were at the end of the previous frame.
        std::array<bool, GamePadButtonCount> PreviousButtons{};
        // 0 = not held; otherwise when the next repeat is due.
        std::array<double, GamePadButtonCount> RepeatTimes{};
        bool IsConnected = false;
    };

    // The element sets a controller can offer, best first.
    enum class GamePadProfile : std::int32_t
    {
        None = 0,
        // Sticks, analog triggers, face buttons, shoulders and the directional pad.
        Extended = 1,
        // Face buttons, shoulders and the directional pad; no sticks or triggers.
        Standard = 2,
        // Two buttons (A and X) and a directional pad that is not read.
        Micro = 3,
    };

    // What the platform reads from one controller at the start of a frame.
    struct GamePadReading
    {
        GamePadProfile Profile = GamePadProfile::None;
        Vector2 LeftStick;
        Vector2 RightStick;
        float LeftTrigger = 0.0f;
        float RightTrigger = 0.0f;
        bool A = false;
        bool B = false;
        bool X = false;
        bool Y = false;
        bool LeftShoulder = false;
        bool RightShoulder = false;
        bool DPadLeft = false;
        bool DPadUp = false;
        bool DPadRight = false;
        bool DPadDown = false;
    };

    // A controller's identity: the same for as long as it stays connected.
    using GamePadControllerId = std::int64_t;

    // The platform's game controllers, as the game-pad device polls them. Main thread only.
    class GamePadPlatform
    {
    public:
        virtual ~GamePadPlatform() = default;
        // The connected controllers, in the platform's order.
        virtual std::vector<GamePadControllerId> Controllers() = 0;
        virtual GamePadReading Read(GamePadControllerId controller) = 0;
        // Tells the controller which player it serves (its slot index).
        virtual void SetPlayerIndex(GamePadControllerId controller, int playerIndex) = 0;
    };

    // Up to four game pads. `BeforeFrame` polls the platform's controllers into the four slot states;
    // `AfterFrame` keeps the frame's buttons so that went-down and went-up are seen in exactly one
    // frame, and times the repeats of held buttons.
    class GamePadInput
    {
    public:
        static constexpr int PadCount = 4;

        static bool IsGamePadConnected(int pad);
        static Vector2 GetStickPosition(int pad, GamePadStick stick, float deadZone);
        static float GetTriggerPosition(int pad, GamePadTrigger trigger, float deadZone);
        static bool IsButtonDown(int pad, GamePadButton button);
        static bool IsButtonDownOnce(int pad, GamePadButton button);
        static bool IsButtonUpOnce(int pad, GamePadButton button);
        static bool IsButtonDownRepeat(int pad, GamePadButton button);

        // The slot states, for the platform half and for tests.
        static std::array<GamePadState, PadCount>& States();

        // Drops sticks, triggers, buttons and repeat timers; the previous buttons and the connected
        // flags stay.
        static void Clear();

        // The platform's controllers; none means no pad ever connects.
        static void SetPlatform(GamePadPlatform* platform);
        // A controller connected or disconnected: the next BeforeFrame reads the controller list.
        static void NotifyControllersChanged();
        // A placed controller's pause button was pressed: Pause reads down in the next frame.
        static void OnControllerPaused(GamePadControllerId controller);

        static void Initialize();
        static void BeforeFrame();
        static void AfterFrame();
        static void Shutdown() {}
    };
}
