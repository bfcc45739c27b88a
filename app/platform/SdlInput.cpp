#include "app/platform/SdlInput.h"

#include "app/platform/SdlGamePads.h"
#include "app/platform/SdlKeyMap.h"
#include "app/platform/SdlTextEntry.h"
#include "engine/math/Point2.h"
#include "engine/math/Vector2.h"
#include "engine/platform/InputDevices.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "engine/platform/Time.h"
#include "engine/platform/TouchInput.h"
#include "engine/platform/Window.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace App
{
    namespace
    {
        // Wheel movement per notch.
        constexpr int WheelNotch = 120;
        // SDL's button numbers run from 1 (left) to 5 (second extra button).
        constexpr std::size_t ButtonSlots = 8;

        struct InputState
        {
            SDL_Window* window = nullptr;
            std::unique_ptr<SdlGamePads> gamePads;
            // The touch identity of every finger that is down, by SDL touch device and finger.
            std::map<std::pair<SDL_TouchID, SDL_FingerID>, std::int32_t> fingers;
            std::int32_t lastFingerId = 0;
            Engine::Point2 movement;
            int wheel = 0;
            bool relativeMode = false;
            // The left button is being held as a touch.
            bool mouseTouchDown = false;
            bool startedControllers = false;
            std::optional<Engine::Event<>::Token> frameEndToken;
            // Mouse motion and button events held back for later frames, in their order (see
            // IsEarlyPress).
            std::deque<SDL_Event> heldBack;
            // Per SDL button: the frame in which it last went down, and the first frame in which it
            // may go down again (the one after the frame that shows its last release).
            std::array<int, ButtonSlots> pressFrame{};
            std::array<int, ButtonSlots> nextPressFrame{};
        };

        InputState& InputData()
        {
            static InputState state;
            return state;
        }

        // Drawable pixels per window point, per axis.
        Engine::Vector2 PixelScale()
        {
            SDL_Window* window = InputData().window;
            if (!window)
                return {1.0f, 1.0f};
            int ww = 0, wh = 0, dw = 0, dh = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            SDL_GL_GetDrawableSize(window, &dw, &dh);
            if (ww <= 0 || wh <= 0 || dw <= 0 || dh <= 0)
                return {1.0f, 1.0f};
            return {static_cast<float>(dw) / static_cast<float>(ww), static_cast<float>(dh) / static_cast<float>(wh)};
        }

        Engine::Vector2 InputDrawableSize()
        {
            int dw = 0, dh = 0;
            if (InputData().window)
                SDL_GL_GetDrawableSize(InputData().window, &dw, &dh);
            return {static_cast<float>(dw), static_cast<float>(dh)};
        }

        Engine::Vector2 MousePixels(int x, int y)
        {
            Engine::Vector2 scale = PixelScale();
            return {static_cast<float>(x) * scale.X, static_cast<float>(y) * scale.Y};
        }

        Engine::Point2 ToPoint(Engine::Vector2 v)
        {
            return Engine::Point2{v.X, v.Y};
        }

        bool IsFingerInUse(std::int32_t id)
        {
            for (const auto& entry : InputData().fingers)
            {
                if (entry.second == id)
                    return true;
            }
            return false;
        }

        // A finger keeps one identity from its first report to its lift.
        std::int32_t FingerId(const SDL_TouchFingerEvent& finger)
        {
            InputState& state = InputData();
            auto key = std::make_pair(finger.touchId, finger.fingerId);
            auto it = state.fingers.find(key);
            if (it != state.fingers.end())
                return it->second;
            std::int32_t id = state.lastFingerId;
            do
                id = id >= INT32_MAX ? 1 : id + 1;
            while (IsFingerInUse(id));
            state.lastFingerId = id;
            state.fingers.emplace(key, id);
            return id;
        }

        std::optional<Engine::MouseButton> ToMouseButton(Uint8 button)
        {
            switch (button)
            {
            case SDL_BUTTON_LEFT:
                return Engine::MouseButton::Left;
            case SDL_BUTTON_RIGHT:
                return Engine::MouseButton::Right;
            case SDL_BUTTON_MIDDLE:
                return Engine::MouseButton::Middle;
            case SDL_BUTTON_X1:
                return Engine::MouseButton::Extra1;
            case SDL_BUTTON_X2:
                return Engine::MouseButton::Extra2;
            default:
                return std::nullopt;
            }
        }

        void HandleFinger(const SDL_Event& event)
        {
            const SDL_TouchFingerEvent& finger = event.tfinger;
            Engine::Vector2 size = InputDrawableSize();
            Engine::Vector2 position{finger.x * size.X, finger.y * size.Y};
            if (event.type == SDL_FINGERDOWN)
                Engine::TouchInput::ProcessTouchPressed(FingerId(finger), position);
            else if (event.type == SDL_FINGERMOTION)
                Engine::TouchInput::ProcessTouchMoved(FingerId(finger), position);
            else
            {
                std::int32_t id = FingerId(finger);
                InputData().fingers.erase(std::make_pair(finger.touchId, finger.fingerId));
                Engine::TouchInput::ProcessTouchReleased(id, position);
            }
        }

        void HandleMouseMotion(const SDL_MouseMotionEvent& motion)
        {
            InputState& state = InputData();
            Engine::Vector2 position = MousePixels(motion.x, motion.y);
            Engine::Vector2 scale = PixelScale();
            state.movement = state.movement + ToPoint({static_cast<float>(motion.xrel) * scale.X,
                                                       static_cast<float>(motion.yrel) * scale.Y});
            Engine::Mouse::SetMouseMovement(state.movement);
            Engine::Mouse::ProcessMouseMove(ToPoint(position));
            if ((motion.state & SDL_BUTTON_LMASK) && state.mouseTouchDown && !state.relativeMode)
                Engine::TouchInput::ProcessTouchMoved(SdlInput::MouseTouchId, position);
        }

        void HandleMouseButton(const SDL_MouseButtonEvent& button, bool down)
        {
            InputState& state = InputData();
            if (button.button < ButtonSlots)
            {
                // The devices show a press and a release in the same frame as a press in that frame
                // and a release in the next: the button may go down again only after that.
                const int frame = Engine::Time::FrameIndex;
                if (down)
                    state.pressFrame[button.button] = frame;
                else
                {
                    const int shown = state.pressFrame[button.button] == frame ? frame + 1 : frame;
                    state.nextPressFrame[button.button] = shown + 1;
                }
            }
            Engine::Vector2 position = MousePixels(button.x, button.y);
            if (auto engineButton = ToMouseButton(button.button))
            {
                if (down)
                    Engine::Mouse::ProcessMouseDown(*engineButton, ToPoint(position));
                else
                    Engine::Mouse::ProcessMouseUp(*engineButton, ToPoint(position));
            }
            // While the pointer is captured it has no place on the screen: the left button digs along
            // the crosshair and is no touch. A touch begun before the capture still ends.
            if (button.button == SDL_BUTTON_LEFT)
            {
                if (down && !state.relativeMode)
                {
                    state.mouseTouchDown = true;
                    Engine::TouchInput::ProcessTouchPressed(SdlInput::MouseTouchId, position);
                }
                else if (!down && state.mouseTouchDown)
                {
                    state.mouseTouchDown = false;
                    Engine::TouchInput::ProcessTouchReleased(SdlInput::MouseTouchId, position);
                }
            }
        }

        // The mouse devices keep one state per button and frame: a press that comes after a release
        // the frames have not shown yet would merge with the press before it, and a click would be
        // lost (two quick clicks in one long frame). Such a press waits for a later frame, and so does
        // every mouse event after it, so that they keep their order.
        bool IsEarlyPress(const SDL_Event& event)
        {
            if (event.type != SDL_MOUSEBUTTONDOWN || event.button.button >= ButtonSlots)
                return false;
            // A press never waits more than two frames, also when the frame clock was set back.
            const int wait = InputData().nextPressFrame[event.button.button] - Engine::Time::FrameIndex;
            return wait > 0 && wait <= 2;
        }

        void HandleMouseEvent(const SDL_Event& event)
        {
            if (event.type == SDL_MOUSEMOTION)
                HandleMouseMotion(event.motion);
            else
                HandleMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
        }

        // Hands on the held-back events that the next frame can show.
        void ReleaseHeldBack()
        {
            InputState& state = InputData();
            while (!state.heldBack.empty())
            {
                SDL_Event event = state.heldBack.front();
                if (IsEarlyPress(event))
                    break;
                state.heldBack.pop_front();
                HandleMouseEvent(event);
            }
        }

        void HandleText(const char* text)
        {
            // The keyboard device takes UTF-16 code units.
            const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
            while (*p)
            {
                char32_t cp;
                int length;
                if (*p < 0x80)
                    cp = *p, length = 1;
                else if ((*p & 0xE0) == 0xC0)
                    cp = *p & 0x1F, length = 2;
                else if ((*p & 0xF0) == 0xE0)
                    cp = *p & 0x0F, length = 3;
                else if ((*p & 0xF8) == 0xF0)
                    cp = *p & 0x07, length = 4;
                else
                {
                    ++p;
                    continue;
                }
                int i = 1;
                for (; i < length && (p[i] & 0xC0) == 0x80; ++i)
                    cp = (cp << 6) | (p[i] & 0x3F);
                p += i;
                if (i < length || cp > 0x10FFFF)
                    continue;
                if (cp >= 0x10000)
                {
                    cp -= 0x10000;
                    Engine::Keyboard::ProcessCharacterEntered(static_cast<char16_t>(0xD800 + (cp >> 10)));
                    Engine::Keyboard::ProcessCharacterEntered(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
                }
                else
                    Engine::Keyboard::ProcessCharacterEntered(static_cast<char16_t>(cp));
            }
        }

        // After every frame: the movement of the next frame starts from zero, and the pointer is
        // captured (relative mode) while the game hides it.
        void OnFrameEnd()
        {
            InputState& state = InputData();
            state.movement = Engine::Point2{};
            state.wheel = 0;
            Engine::Mouse::SetMouseMovement(state.movement);
            Engine::Mouse::SetMouseWheelMovement(0);
            bool relative = !Engine::Mouse::IsMouseVisible();
            if (relative != state.relativeMode)
            {
                state.relativeMode = relative;
                SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
            }
            // The frame clock has moved on: what was held back may count in the next frame.
            ReleaseHeldBack();
        }
    }

    void SdlInput::Initialize(SDL_Window* window)
    {
        InputState& state = InputData();
        state.window = window;
        // Touches and the mouse are each translated once: no mouse events made up from touches and
        // no touches made up from the mouse.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // Game pads are read every frame whether or not the window has the keyboard focus (a window
        // without a display never gets it); the window's own activation decides what the game does.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        Engine::InputDevices::AddSteps();
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
            state.startedControllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!state.gamePads)
            state.gamePads = std::make_unique<SdlGamePads>();
        Engine::GamePadInput::SetPlatform(state.gamePads.get());
        // Controllers present at start arrive as device-added events.
        SdlTextEntry::Initialize(window);
        SDL_StartTextInput();
        if (!state.frameEndToken)
            state.frameEndToken = Engine::Window::FrameEnd.Add(&OnFrameEnd);
    }

    bool SdlInput::HandleEvent(const SDL_Event& event)
    {
        InputState& state = InputData();
        if (SdlTextEntry::HandleEvent(event))
            return true;
        switch (event.type)
        {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // Fingers that SDL makes up from the mouse (where its hint is forced on from outside) are
            // not taken twice: the mouse's left button is already a touch of its own.
            if (event.tfinger.touchId != SDL_MOUSE_TOUCHID)
                HandleFinger(event);
            return true;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Reports made up from touches are not taken twice (the fingers arrive themselves).
            if ((event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which) == SDL_TOUCH_MOUSEID)
                return true;
            if (!state.heldBack.empty() || IsEarlyPress(event))
                state.heldBack.push_back(event);
            else
                HandleMouseEvent(event);
            return true;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID)
            {
                int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
                state.wheel += notches * WheelNotch;
                Engine::Mouse::SetMouseWheelMovement(state.wheel);
            }
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (auto key = SdlKeyMap::ToKey(event.key.keysym.scancode))
            {
                if (event.type == SDL_KEYDOWN)
                    Engine::Keyboard::ProcessKeyDown(*key);
                else
                    Engine::Keyboard::ProcessKeyUp(*key);
            }
            return true;
        case SDL_TEXTINPUT:
            HandleText(event.text.text);
            return true;
        case SDL_TEXTEDITING:
            return true;
        default:
            return state.gamePads && state.gamePads->HandleEvent(event);
        }
    }

    void SdlInput::Shutdown()
    {
        InputState& state = InputData();
        SdlTextEntry::Shutdown();
        if (state.frameEndToken)
        {
            Engine::Window::FrameEnd.Remove(*state.frameEndToken);
            state.frameEndToken.reset();
        }
        if (state.relativeMode)
        {
            SDL_SetRelativeMouseMode(SDL_FALSE);
            state.relativeMode = false;
        }
        state.mouseTouchDown = false;
        state.heldBack.clear();
        state.pressFrame.fill(0);
        state.nextPressFrame.fill(0);
        Engine::GamePadInput::SetPlatform(nullptr);
        if (state.gamePads)
            state.gamePads->CloseAll();
        state.gamePads.reset();
        if (state.startedControllers)
        {
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
            state.startedControllers = false;
        }
        state.fingers.clear();
        state.window = nullptr;
    }
}
