#pragma once

#include "engine/math/Matrix.h"
#include "engine/math/Point2.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Key.h"
#include "engine/platform/ReadOnlyListView.h"
#include "engine/platform/TouchInput.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Game
{
    class DrawContext;
    class WidgetBase;

    // The devices an input state reads.
    enum class WidgetInputDevices : std::int32_t
    {
        None = 0,
        Keyboard = 0x1,
        IndexedKeyboard0 = 0x2,
        IndexedKeyboard1 = 0x4,
        IndexedKeyboard2 = 0x8,
        IndexedKeyboard3 = 0x10,
        Mouse = 0x20,
        IndexedMouse0 = 0x40,
        IndexedMouse1 = 0x80,
        IndexedMouse2 = 0x100,
        IndexedMouse3 = 0x200,
        Touch = 0x400,
        GamePad0 = 0x800,
        GamePad1 = 0x1000,
        GamePad2 = 0x2000,
        GamePad3 = 0x4000,
        VrControllers = 0x8000,
        // The families.
        Keyboards = 0x1F,
        Mice = 0x3E0,
        GamePads = 0x7800,
        // What the screens' root reads: keyboard, mouse, touch, the four pads and the VR controllers.
        All = 0xFC21,
    };

    constexpr WidgetInputDevices operator|(WidgetInputDevices a, WidgetInputDevices b)
    {
        return static_cast<WidgetInputDevices>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
    }
    constexpr WidgetInputDevices operator&(WidgetInputDevices a, WidgetInputDevices b)
    {
        return static_cast<WidgetInputDevices>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
    }

    // A pointer gesture from where it started to where it ended.
    struct PointerSegment
    {
        Engine::Vector2 Start;
        Engine::Vector2 End;
    };

    // The input of one widget tree. It reads the engine's devices that its mask enables, answers the
    // device queries of the tree's widgets and, once per frame (Update), turns the raw devices into
    // command flags and pointer gestures and moves its software cursors. Readers that consume input
    // call Clear, which hides it from every later reader in the same frame. Positions are in screen
    // pixels (the space of WidgetBase::GlobalBounds). Main thread only.
    class WidgetInputState
    {
    public:
        explicit WidgetInputState(WidgetInputDevices devices);
        WidgetInputState(const WidgetInputState&) = delete;
        WidgetInputState& operator=(const WidgetInputState&) = delete;

        // The shared state with no devices: it answers every query with nothing.
        static WidgetInputState& Default();

        // The bound widget (set through WidgetBase::OwnInput), null when unbound.
        WidgetBase* Widget() const { return widget; }
        WidgetInputDevices Devices() const { return devices; }
        void Devices(WidgetInputDevices value) { devices = value; }
        bool IsCleared() const { return isCleared; }

        // Resets the frame's results and, while the window is active, processes the enabled device
        // families: keyboard commands, mouse, game pads, touch.
        void Update();
        // Hides the frame's input from later readers and ends the press that is in progress.
        void Clear();
        // Hides the rest of the frame's input from later readers; a press in progress goes on in the
        // next frame.
        void Hide();
        // Queues the software cursors into the context's topmost renderer.
        void Draw(DrawContext& dc);

        // Keyboard: the main keyboard when enabled, else the first enabled indexed keyboard.
        std::optional<Engine::Key> LastKey() const;
        std::optional<char16_t> LastChar() const;
        bool IsKeyDown(Engine::Key key) const;
        bool IsKeyDownOnce(Engine::Key key) const;
        bool IsKeyDownRepeat(Engine::Key key) const;

        // Mouse: the main mouse when enabled, else the first enabled indexed mouse. Buttons: 0 primary,
        // 1 secondary.
        std::optional<Engine::Vector2> MousePosition() const;
        // Clamped to the bound widget's bounds (or the window) in soft-cursor mode; otherwise moves
        // the engine mouse.
        void MousePosition(Engine::Vector2 value);
        Engine::Point2 MouseMovement() const;
        std::int32_t MouseWheelMovement() const;
        bool IsMouseButtonDown(std::int32_t button) const;
        bool IsMouseButtonDownOnce(std::int32_t button) const;
        // The stored flag, when some mouse device is enabled.
        bool IsMouseCursorVisible() const;
        void IsMouseCursorVisible(bool value) { mouseCursorVisible = value; }
        // The state keeps, moves and draws the mouse cursor itself.
        bool IsSoftMouseCursor() const { return softMouseCursor; }
        void IsSoftMouseCursor(bool value) { softMouseCursor = value; }

        // Game pads: every enabled pad together.
        Engine::Vector2 GetPadStickPosition(std::int32_t stick, float deadZone) const;
        float GetPadTriggerPosition(std::int32_t trigger, float deadZone) const;
        bool IsPadButtonDown(std::int32_t button) const;
        bool IsPadButtonDownOnce(std::int32_t button) const;
        bool IsPadButtonDownRepeat(std::int32_t button) const;
        // The stored flag, when some enabled pad is connected.
        bool IsPadCursorVisible() const;
        void IsPadCursorVisible(bool value) { padCursorEnabled = value; }
        Engine::Vector2 PadCursorPosition() const { return padCursorPosition; }
        // Clamped like the soft mouse position.
        void PadCursorPosition(Engine::Vector2 value);

        Engine::ReadOnlyListView<Engine::TouchLocation> TouchLocations() const;

        // No VR runtime on this platform: sticks and triggers read zero, no button is down and the VR
        // cursor is never visible; the touchpad reads zero while the VR controllers are enabled.
        Engine::Vector2 GetVrStickPosition(std::int32_t controller, float deadZone) const;
        std::optional<Engine::Vector2> GetVrTouchpadPosition(std::int32_t controller, float deadZone) const;
        float GetVrTriggerPosition(std::int32_t controller, float deadZone) const;
        bool IsVrButtonDown(std::int32_t controller, std::int32_t button) const;
        bool IsVrButtonDownOnce(std::int32_t controller, std::int32_t button) const;
        // Only while a head-mounted device runs.
        bool IsVrCursorVisible() const;
        void IsVrCursorVisible(bool value) { vrCursorEnabled = value; }
        const std::optional<Engine::Matrix>& VrControllerMatrix() const { return vrControllerMatrix; }
        void VrControllerMatrix(std::optional<Engine::Matrix> value) { vrControllerMatrix = value; }
        const std::optional<Engine::Vector2>& VrCursorPosition() const { return vrCursorPosition; }
        void VrCursorPosition(std::optional<Engine::Vector2> value) { vrCursorPosition = value; }

        // The frame's results: reset by every Update and Clear, set by the processing steps.
        bool Any() const { return any; }
        void Any(bool value) { any = value; }
        bool Ok() const { return ok; }
        void Ok(bool value) { ok = value; }
        bool Cancel() const { return cancel; }
        void Cancel(bool value) { cancel = value; }
        bool Back() const { return back; }
        void Back(bool value) { back = value; }
        bool Left() const { return left; }
        void Left(bool value) { left = value; }
        bool Right() const { return right; }
        void Right(bool value) { right = value; }
        bool Up() const { return up; }
        void Up(bool value) { up = value; }
        bool Down() const { return down; }
        void Down(bool value) { down = value; }
        const std::optional<Engine::Vector2>& Press() const { return press; }
        void Press(std::optional<Engine::Vector2> value) { press = value; }
        const std::optional<Engine::Vector2>& Tap() const { return tap; }
        void Tap(std::optional<Engine::Vector2> value) { tap = value; }
        const std::optional<PointerSegment>& Click() const { return click; }
        void Click(std::optional<PointerSegment> value) { click = value; }
        const std::optional<PointerSegment>& SpecialClick() const { return specialClick; }
        void SpecialClick(std::optional<PointerSegment> value) { specialClick = value; }
        const std::optional<Engine::Vector2>& Drag() const { return drag; }
        void Drag(std::optional<Engine::Vector2> value) { drag = value; }
        // 0 primary, 1 secondary.
        std::int32_t DragMode() const { return dragMode; }
        void DragMode(std::int32_t value) { dragMode = value; }
        const std::optional<Engine::Vector2>& Hold() const { return hold; }
        void Hold(std::optional<Engine::Vector2> value) { hold = value; }
        float HoldTime() const { return holdTime; }
        void HoldTime(float value) { holdTime = value; }
        // X, Y: the pointer; Z: the amount (wheel notches, or one step of the pad).
        const std::optional<Engine::Vector3>& Scroll() const { return scroll; }
        void Scroll(std::optional<Engine::Vector3> value) { scroll = value; }

        // Opens the platform's text entry; the handler gets the text cut to maxLength characters
        // (UTF-16 code units, never half a pair), or nothing when the user cancels.
        static void EnterText(const std::string& title, const std::string& text, std::int32_t maxLength,
                              std::function<void(const std::optional<std::string>&)> handler);

        // The content names of the cursor images (normal, pressed, drag).
        static constexpr const char* CursorTextureName = "Textures/Gui/Cursor";
        static constexpr const char* PressedCursorTextureName = "Textures/Gui/CursorPressed";
        static constexpr const char* DragCursorTextureName = "Textures/Gui/CursorDrag";

    private:
        friend class WidgetBase;

        bool Enabled(WidgetInputDevices family) const;
        // The index of the indexed keyboard or mouse that answers (-1: the main device; -2: none).
        int KeyboardSource() const;
        int MouseSource() const;
        // Whether some enabled pad answers true (never while cleared).
        template <typename Query> bool AnyPad(Query query) const;
        void ResetResults();
        void ClampToBounds(Engine::Vector2& p) const;

        // The processing steps of Update.
        void ProcessKeyboard();
        void ProcessMouse();
        void ProcessGamePads();
        void ProcessTouch();
        void MoveSoftMouseCursor();
        void MovePadCursor();
        float DragThreshold() const;

        WidgetBase* widget = nullptr;
        bool isCleared = false;
        Engine::Vector2 softMousePosition;
        std::optional<Engine::Vector2> mousePressStart;
        std::int32_t mousePressButton = 0;
        double mousePressTime = 0.0;
        bool mouseDrag = false;
        bool mouseHold = false;
        bool mouseCursorVisible = true;
        bool softMouseCursor = false;
        std::optional<std::int32_t> touchId;
        bool touchIgnored = false;
        Engine::Vector2 touchStart;
        double touchStartTime = 0.0;
        bool touchDrag = false;
        bool touchHold = false;
        Engine::Vector2 padCursorPosition;
        std::optional<Engine::Vector2> padPressStart;
        double padPressTime = 0.0;
        bool padDrag = false;
        bool padCursorEnabled = true;
        std::optional<Engine::Vector2> vrPressStart;
        bool vrDrag = false;
        bool vrCursorEnabled = true;
        bool any = false, ok = false, cancel = false, back = false, left = false, right = false, up = false,
             down = false;
        std::optional<Engine::Vector2> press;
        std::optional<Engine::Vector2> tap;
        std::optional<PointerSegment> click;
        std::optional<PointerSegment> specialClick;
        std::optional<Engine::Vector2> drag;
        std::int32_t dragMode = 0;
        std::optional<Engine::Vector2> hold;
        float holdTime = 0.0f;
        std::optional<Engine::Vector3> scroll;
        std::optional<Engine::Matrix> vrControllerMatrix;
        std::optional<Engine::Vector2> vrCursorPosition;
        WidgetInputDevices devices;
    };
} // namespace Game
