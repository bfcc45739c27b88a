/*
 * Turns the devices enabled in a mask into answers for a widget tree: direct queries go to the
 * engine's keyboard, mouse, pad, touch and VR layers, while Update rebuilds the frame's commands
 * and gestures. Keyboard and mouse queries first pick one source and then go through Ask; pad
 * queries combine the enabled pads. The flag isCleared links the parts: Clear and Hide set it, the
 * device queries then report nothing, and the next Update lifts it. Cursor positions and
 * visibility flags are kept apart from the frame's results and survive from frame to frame.
 */
#include "game/ui/WidgetInputState.h"

#include "game/shell/VrManager.h"

#include "engine/platform/GamePadInput.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "engine/platform/MultiKeyboard.h"
#include "engine/platform/MultiMouse.h"
#include "engine/platform/Window.h"
#include "engine/serialization/TextForms.h"
#include "game/ui/WidgetBase.h"

#include <algorithm>
#include <vector>

namespace Game
{
    using Engine::Vector2;

    namespace
    {
        // The place in each of these three arrays is also the device index handed to the engine,
        // so the order must stay 0 to 3.
        constexpr WidgetInputDevices IndexedKeyboards[] = {
            WidgetInputDevices::IndexedKeyboard0, WidgetInputDevices::IndexedKeyboard1,
            WidgetInputDevices::IndexedKeyboard2, WidgetInputDevices::IndexedKeyboard3};
        constexpr WidgetInputDevices IndexedMice[] = {
            WidgetInputDevices::IndexedMouse0, WidgetInputDevices::IndexedMouse1, WidgetInputDevices::IndexedMouse2,
            WidgetInputDevices::IndexedMouse3};
        constexpr WidgetInputDevices Pads[] = {WidgetInputDevices::GamePad0, WidgetInputDevices::GamePad1,
                                               WidgetInputDevices::GamePad2, WidgetInputDevices::GamePad3};
        // Both markers are negative so that they can't collide with the indices 0 to 3 of the
        // indexed devices.
        constexpr int MainDevice = -1;
        constexpr int NoDevice = -2;

        // A query answered by the device that answers: the main one or an indexed one (none while
        // cleared or without a device).
        template <typename R, typename Main, typename Indexed>
        R Ask(bool cleared, int source, R none, Main main, Indexed indexed)
        {
            // Neither callable runs on this path, so the engine is not asked at all. The callables
            // are alternatives: below, just one of them is called.
            if (cleared || source == NoDevice)
                return none;
            return source == MainDevice ? main() : indexed(source);
        }

        const std::vector<Engine::TouchLocation>& NoTouches()
        {
            // Static, because callers get a reference and wrap it in a view that has to stay valid
            // after the call returns.
            static const std::vector<Engine::TouchLocation> empty;
            return empty;
        }

        // Cuts a text to at most maxLength UTF-16 code units without splitting a surrogate pair.
        std::string CutToLength(const std::string& text, std::int32_t maxLength)
        {
            // The limit counts UTF-16 units, so the UTF-8 text is converted first; its byte count
            // would give a different length for non-ASCII text.
            std::u16string units = Engine::TextForms::Utf8ToUtf16(text);
            // A negative maximum counts as 0. Cast directly, -1 would become a huge size_t and
            // nothing would be cut.
            size_t limit = static_cast<size_t>(std::max(maxLength, 0));
            if (units.size() <= limit)
                return text;
            // A unit from 0xD800 to 0xDBFF is the first half of a pair, so a cut right after it
            // would leave half a character. For the units 0061 D83D DE00 with a maximum of 2, the
            // last kept unit would be D83D, so the limit drops to 1 and "a" remains; with a
            // maximum of 3 the pair fits whole.
            if (limit > 0 && units[limit - 1] >= 0xD800 && units[limit - 1] <= 0xDBFF)
                --limit;
            return Engine::TextForms::Utf16ToUtf8(std::u16string_view(units).substr(0, limit));
        }
    } // namespace

    WidgetInputState::WidgetInputState(WidgetInputDevices devices) : devices(devices) {}

    // Built on the first call and shared by every caller, so a value set through the reference is
    // seen by all of them.
    WidgetInputState& WidgetInputState::Default()
    {
        static WidgetInputState state(WidgetInputDevices::None);
        return state;
    }

    bool WidgetInputState::Enabled(WidgetInputDevices family) const
    {
        // True when at least one bit is shared, so a family mask asks for some member and not for
        // all of them. With only IndexedKeyboard2 (0x8) enabled, Keyboards (0x1F) gives 0x8 and so
        // true.
        return (devices & family) != WidgetInputDevices::None;
    }

    int WidgetInputState::KeyboardSource() const
    {
        // The main keyboard wins over the indexed ones even when both kinds are enabled.
        if (Enabled(WidgetInputDevices::Keyboard))
            return MainDevice;
        // The lowest enabled index answers alone; input is not merged as it is for pads. With
        // IndexedKeyboard1 and IndexedKeyboard3 enabled the result is 1, and keyboard 3 is not
        // read.
        for (int i = 0; i < 4; ++i)
            if (Enabled(IndexedKeyboards[i]))
                return i;
        return NoDevice;
    }

    // Follows the same priority as KeyboardSource, and is chosen anew on each call, so a change of
    // the mask takes effect at once.
    int WidgetInputState::MouseSource() const
    {
        if (Enabled(WidgetInputDevices::Mouse))
            return MainDevice;
        for (int i = 0; i < 4; ++i)
            if (Enabled(IndexedMice[i]))
                return i;
        return NoDevice;
    }

    // Touches only the per-frame results. The press starts, drag flags and cursor positions stay,
    // because a gesture spans several frames; Clear drops the press state itself.
    void WidgetInputState::ResetResults()
    {
        any = ok = cancel = back = left = right = up = down = false;
        press.reset();
        tap.reset();
        click.reset();
        specialClick.reset();
        drag.reset();
        dragMode = 0;
        hold.reset();
        holdTime = 0.0f;
        scroll.reset();
    }

    void WidgetInputState::Update()
    {
        // Must come before the processing steps, since the device queries report nothing while the
        // flag is set.
        isCleared = false;
        ResetResults();
        // With an inactive window the frame ends with empty results, but isCleared is already
        // false, so direct queries still reach the engine.
        if (!Engine::Window::IsActive())
            return;
        // Each family is processed when at least one of its devices is enabled. The VR controllers
        // have no step here; they are read through their own queries.
        if (Enabled(WidgetInputDevices::Keyboards))
            ProcessKeyboard();
        if (Enabled(WidgetInputDevices::Mice))
            ProcessMouse();
        if (Enabled(WidgetInputDevices::GamePads))
            ProcessGamePads();
        if (Enabled(WidgetInputDevices::Touch))
            ProcessTouch();
    }

    void WidgetInputState::Clear()
    {
        isCleared = true;
        // Without a start point the press can't go on as a click or drag in the next frame, which
        // is the difference from Hide. For touch, touchId is left alone and touchIgnored is set
        // instead.
        mousePressStart.reset();
        mouseDrag = false;
        touchIgnored = true;
        padPressStart.reset();
        padDrag = false;
        vrPressStart.reset();
        vrDrag = false;
        ResetResults();
    }

    void WidgetInputState::Hide()
    {
        // The press starts and drag flags are left as they are, so the next Update picks up a
        // press where it stood.
        isCleared = true;
        ResetResults();
    }

    // Asks the enabled pads in index order and stops at the first that answers true; disabled pads
    // are not asked.
    template <typename Query> bool WidgetInputState::AnyPad(Query query) const
    {
        if (isCleared)
            return false;
        for (int i = 0; i < 4; ++i)
            if (Enabled(Pads[i]) && query(i))
                return true;
        return false;
    }

    std::optional<Engine::Key> WidgetInputState::LastKey() const
    {
        // The result type is spelled out because std::nullopt would otherwise make the compiler
        // deduce std::nullopt_t for it.
        return Ask<std::optional<Engine::Key>>(
            isCleared, KeyboardSource(), std::nullopt, [] { return Engine::Keyboard::LastKey(); },
            [](int i) { return Engine::MultiKeyboard::LastKey(i); });
    }

    std::optional<char16_t> WidgetInputState::LastChar() const
    {
        return Ask<std::optional<char16_t>>(
            isCleared, KeyboardSource(), std::nullopt, [] { return Engine::Keyboard::LastChar(); },
            [](int i) { return Engine::MultiKeyboard::LastChar(i); });
    }

    bool WidgetInputState::IsKeyDown(Engine::Key key) const
    {
        return Ask(
            isCleared, KeyboardSource(), false, [key] { return Engine::Keyboard::IsKeyDown(key); },
            [key](int i) { return Engine::MultiKeyboard::IsKeyDown(i, key); });
    }

    bool WidgetInputState::IsKeyDownOnce(Engine::Key key) const
    {
        return Ask(
            isCleared, KeyboardSource(), false, [key] { return Engine::Keyboard::IsKeyDownOnce(key); },
            [key](int i) { return Engine::MultiKeyboard::IsKeyDownOnce(i, key); });
    }

    bool WidgetInputState::IsKeyDownRepeat(Engine::Key key) const
    {
        return Ask(
            isCleared, KeyboardSource(), false, [key] { return Engine::Keyboard::IsKeyDownRepeat(key); },
            [key](int i) { return Engine::MultiKeyboard::IsKeyDownRepeat(i, key); });
    }

    std::optional<Vector2> WidgetInputState::MousePosition() const
    {
        // No position is a real answer here: it comes back while cleared, without an enabled
        // mouse, or when the main mouse itself has none. Callers must test for it before using the
        // value.
        if (isCleared)
            return std::nullopt;
        int source = MouseSource();
        if (source == NoDevice)
            return std::nullopt;
        // The software cursor replaces the device's position, but only after the source check, so
        // a mouse must still be enabled for it to be reported.
        if (softMouseCursor)
            return softMousePosition;
        if (source == MainDevice)
        {
            std::optional<Engine::Point2> position = Engine::Mouse::MousePosition();
            if (!position)
                return std::nullopt;
            return position->ToVector2();
        }
        return Engine::MultiMouse::MousePosition(source).ToVector2();
    }

    // Limits the point to the last whole pixel inside the area, hence the 1 taken off the maximum.
    // For bounds from (100, 50) to (300, 150), the point (350, 40) becomes (299, 50).
    void WidgetInputState::ClampToBounds(Vector2& p) const
    {
        Vector2 min, max;
        if (widget)
        {
            min = widget->GlobalBounds().Min;
            max = widget->GlobalBounds().Max;
        }
        else
            max = Engine::Window::Size().ToVector2();
        p.X = p.X < min.X ? min.X : (p.X > max.X - 1.0f ? max.X - 1.0f : p.X);
        p.Y = p.Y < min.Y ? min.Y : (p.Y > max.Y - 1.0f ? max.Y - 1.0f : p.Y);
    }

    // Does not look at isCleared, so the cursor can be moved after the input was consumed. An
    // indexed mouse outside soft-cursor mode has no position to set here, and the call leaves
    // everything unchanged.
    void WidgetInputState::MousePosition(Vector2 value)
    {
        int source = MouseSource();
        if (source == NoDevice)
            return;
        if (source == MainDevice && !softMouseCursor)
        {
            Engine::Mouse::SetMousePosition(Engine::Point2(value.X, value.Y));
            return;
        }
        if (softMouseCursor)
        {
            ClampToBounds(value);
            softMousePosition = value;
        }
    }

    // Reports the device's own movement even in soft-cursor mode, where MousePosition no longer
    // reads the device.
    Engine::Point2 WidgetInputState::MouseMovement() const
    {
        return Ask(
            isCleared, MouseSource(), Engine::Point2(), [] { return Engine::Mouse::MouseMovement(); },
            [](int i) { return Engine::MultiMouse::MouseMovement(i); });
    }

    std::int32_t WidgetInputState::MouseWheelMovement() const
    {
        return Ask(
            isCleared, MouseSource(), 0, [] { return Engine::Mouse::MouseWheelMovement(); },
            [](int i) { return Engine::MultiMouse::MouseWheelMovement(i); });
    }

    bool WidgetInputState::IsMouseButtonDown(std::int32_t button) const
    {
        auto b = static_cast<Engine::MouseButton>(button);
        return Ask(
            isCleared, MouseSource(), false, [b] { return Engine::Mouse::IsMouseButtonDown(b); },
            [b](int i) { return Engine::MultiMouse::IsMouseButtonDown(i, b); });
    }

    bool WidgetInputState::IsMouseButtonDownOnce(std::int32_t button) const
    {
        auto b = static_cast<Engine::MouseButton>(button);
        return Ask(
            isCleared, MouseSource(), false, [b] { return Engine::Mouse::IsMouseButtonDownOnce(b); },
            [b](int i) { return Engine::MultiMouse::IsMouseButtonDownOnce(i, b); });
    }

    bool WidgetInputState::IsMouseCursorVisible() const
    {
        // Independent of isCleared, so consuming the input doesn't make the cursor vanish for the
        // rest of the frame.
        return mouseCursorVisible && Enabled(WidgetInputDevices::Mice);
    }

    Vector2 WidgetInputState::GetPadStickPosition(std::int32_t stick, float deadZone) const
    {
        if (isCleared)
            return Vector2::Zero;
        Vector2 sum = Vector2::Zero;
        // The dead zone is applied to each pad before the sum, so small drift on several pads
        // can't add up past it. Opposite sticks cancel out.
        for (int i = 0; i < 4; ++i)
            if (Enabled(Pads[i]))
                sum =
                    sum + Engine::GamePadInput::GetStickPosition(i, static_cast<Engine::GamePadStick>(stick), deadZone);
        // Keeps the combined stick within the range of a single one: (0.8, 0) and (0.7, 0) add up
        // to (1.5, 0) and become (1, 0), while (0.3, 0.4) stays as it is. The test also keeps a
        // zero vector away from Normalize.
        if (sum.LengthSquared() > 1.0f)
            sum = Vector2::Normalize(sum);
        return sum;
    }

    float WidgetInputState::GetPadTriggerPosition(std::int32_t trigger, float deadZone) const
    {
        if (isCleared)
            return 0.0f;
        float sum = 0.0f;
        for (int i = 0; i < 4; ++i)
            if (Enabled(Pads[i]))
                sum +=
                    Engine::GamePadInput::GetTriggerPosition(i, static_cast<Engine::GamePadTrigger>(trigger), deadZone);
        // Triggers add up as well, so 0.7 and 0.6 give 1.3, which is capped at 1.
        return std::min(sum, 1.0f);
    }

    bool WidgetInputState::IsPadButtonDown(std::int32_t button) const
    {
        auto b = static_cast<Engine::GamePadButton>(button);
        return AnyPad([b](int i) { return Engine::GamePadInput::IsButtonDown(i, b); });
    }

    bool WidgetInputState::IsPadButtonDownOnce(std::int32_t button) const
    {
        auto b = static_cast<Engine::GamePadButton>(button);
        // The question is put to each pad separately, not to a merged button state. The same holds
        // for the repeat query.
        return AnyPad([b](int i) { return Engine::GamePadInput::IsButtonDownOnce(i, b); });
    }

    bool WidgetInputState::IsPadButtonDownRepeat(std::int32_t button) const
    {
        auto b = static_cast<Engine::GamePadButton>(button);
        return AnyPad([b](int i) { return Engine::GamePadInput::IsButtonDownRepeat(i, b); });
    }

    bool WidgetInputState::IsPadCursorVisible() const
    {
        if (!padCursorEnabled)
            return false;
        // The pad must be enabled and connected; an enabled slot without a pad doesn't show the
        // cursor.
        for (int i = 0; i < 4; ++i)
            if (Enabled(Pads[i]) && Engine::GamePadInput::IsGamePadConnected(i))
                return true;
        return false;
    }

    void WidgetInputState::PadCursorPosition(Vector2 value)
    {
        // Uses the bounds at the time of the call and works on the by-value copy, so the caller's
        // point is unchanged.
        ClampToBounds(value);
        padCursorPosition = value;
    }

    Engine::ReadOnlyListView<Engine::TouchLocation> WidgetInputState::TouchLocations() const
    {
        if (isCleared || !Enabled(WidgetInputDevices::Touch))
            return Engine::ReadOnlyListView<Engine::TouchLocation>(NoTouches());
        return Engine::TouchInput::TouchLocations();
    }

    bool WidgetInputState::IsVrCursorVisible() const
    {
        // Depends on the stored flag and on VR running, not on the device mask or isCleared.
        return vrCursorEnabled && VrManager::IsVrStarted();
    }

    Vector2 WidgetInputState::GetVrStickPosition(std::int32_t controller, float deadZone) const
    {
        if (isCleared || !Enabled(WidgetInputDevices::VrControllers))
            return Vector2::Zero;
        return VrManager::GetStickPosition(controller, deadZone);
    }

    std::optional<Vector2> WidgetInputState::GetVrTouchpadPosition(std::int32_t controller, float deadZone) const
    {
        // Nothing means that the touchpad may not be read now, which a caller can tell apart from
        // a zero position.
        if (isCleared || !Enabled(WidgetInputDevices::VrControllers))
            return std::nullopt;
        return VrManager::GetTouchpadPosition(controller, deadZone);
    }

    float WidgetInputState::GetVrTriggerPosition(std::int32_t controller, float deadZone) const
    {
        if (isCleared || !Enabled(WidgetInputDevices::VrControllers))
            return 0.0f;
        return VrManager::GetTriggerPosition(controller, deadZone);
    }

    bool WidgetInputState::IsVrButtonDown(std::int32_t controller, std::int32_t button) const
    {
        // The tests run from left to right, so VrManager is not asked while the input is cleared
        // or the controllers are disabled.
        return !isCleared && Enabled(WidgetInputDevices::VrControllers) && VrManager::IsButtonDown(controller, button);
    }

    bool WidgetInputState::IsVrButtonDownOnce(std::int32_t controller, std::int32_t button) const
    {
        return !isCleared && Enabled(WidgetInputDevices::VrControllers) &&
               VrManager::IsButtonDownOnce(controller, button);
    }

    void WidgetInputState::EnterText(const std::string& title, const std::string& text, std::int32_t maxLength,
                                     std::function<void(const std::optional<std::string>&)> handler)
    {
        // Two callbacks need the one handler, so it is moved into shared storage that lives as
        // long as either of them. They capture no input state, so the entry may finish after the
        // widget tree is gone.
        auto shared = std::make_shared<std::function<void(const std::optional<std::string>&)>>(std::move(handler));
        Engine::Keyboard::ShowKeyboard(
            title, std::string(), text, false,
            [shared, maxLength](const std::string& entered)
            {
                // An empty std::function throws when called, so a caller may pass no handler. The
                // text is cut here as well, although maxLength also goes to the keyboard, so the
                // handler's limit doesn't rest on the platform.
                if (*shared)
                    (*shared)(CutToLength(entered, maxLength));
            },
            [shared]
            {
                if (*shared)
                    (*shared)(std::nullopt);
            },
            maxLength);
    }
} // namespace Game
