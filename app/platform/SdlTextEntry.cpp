/*
 * Keeps at most one open text entry and steers SDL events into it. The keyboard device opens an
 * entry through the presenter that Initialize registers, and SdlInput offers each event here
 * before its own handling. Editing events change the entry directly, while Done and Cancel first
 * take it out of the shared state and then give it its outcome. An entry is open exactly while
 * that state holds a pointer to it.
 */
#include "app/platform/SdlTextEntry.h"

#include "engine/math/Point2.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/TextEntry.h"

namespace App
{
    namespace
    {
        // The window is null before Initialize and after Shutdown, and the size helpers below
        // allow for that.
        struct EntryState
        {
            SDL_Window* window = nullptr;
            std::shared_ptr<Engine::TextEntry> current;
        };

        EntryState& EntryData()
        {
            static EntryState state;
            return state;
        }

        // Takes the entry off the screen and releases it; the caller hands it its outcome.
        std::shared_ptr<Engine::TextEntry> Dismiss()
        {
            // The returned pointer keeps the entry alive once the state lets go of it, so the
            // caller can still finish or cancel it.
            EntryState& state = EntryData();
            SDL_StopTextInput();
            auto entry = std::move(state.current);
            state.current.reset();
            return entry;
        }

        // Window points to drawable pixels, in which the entry's layout is given.
        Engine::Point2 ToPixels(int x, int y)
        {
            SDL_Window* window = EntryData().window;
            if (!window)
                return Engine::Point2(x, y);
            int ww = 0, wh = 0, dw = 0, dh = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            SDL_GL_GetDrawableSize(window, &dw, &dh);
            // A window without a size would mean dividing by zero, so the point is passed on
            // unscaled.
            if (ww <= 0 || wh <= 0)
                return Engine::Point2(x, y);
            // Multiplying first keeps the fraction in integer arithmetic: with a window 800 wide
            // and a drawable 1200 wide, x = 300 gives 360000 / 800 = 450, while 1200 / 800 taken
            // first would round to 1 and give 300.
            return Engine::Point2(x * dw / ww, y * dh / wh);
        }

        Engine::Point2 EntryDrawableSize()
        {
            int dw = 0, dh = 0;
            if (EntryData().window)
                SDL_GL_GetDrawableSize(EntryData().window, &dw, &dh);
            return Engine::Point2(dw, dh);
        }

        // A release on one of the buttons acts on it.
        void Released(Engine::Point2 pixel)
        {
            // The layout is worked out anew for each release, so the buttons are tested where the
            // present drawable size puts them.
            Engine::TextEntryLayout layout = Engine::TextEntryLayout::For(EntryDrawableSize());
            if (layout.DoneButton.Contains(pixel))
                SdlTextEntry::Done();
            else if (layout.CancelButton.Contains(pixel))
                SdlTextEntry::Cancel();
        }
    }

    void SdlTextEntry::Initialize(SDL_Window* window)
    {
        EntryData().window = window;
        Engine::Keyboard::SetTextEntryPresenter(&SdlTextEntry::Present);
    }

    void SdlTextEntry::Shutdown()
    {
        // An open entry is not just dropped: it still hears that it was cancelled.
        if (IsOpen())
        {
            auto entry = Dismiss();
            entry->Cancel();
        }
        Engine::Keyboard::SetTextEntryPresenter(nullptr);
        EntryData().window = nullptr;
    }

    void SdlTextEntry::Present(const std::shared_ptr<Engine::TextEntry>& entry)
    {
        EntryData().current = entry;
        SDL_StartTextInput();
    }

    bool SdlTextEntry::IsOpen()
    {
        return EntryData().current != nullptr;
    }

    const std::string& SdlTextEntry::Text()
    {
        // A static string, because the returned reference must outlive the call when there is no
        // entry.
        static const std::string empty;
        return IsOpen() ? EntryData().current->EditedText() : empty;
    }

    void SdlTextEntry::Done()
    {
        if (!IsOpen())
            return;
        // The text is read before Dismiss, which leaves current null.
        std::string text = EntryData().current->EditedText();
        auto entry = Dismiss();
        // The outcome comes last, when IsOpen is already false. If it leads to a new entry being
        // presented, that one stays; dismissing afterwards would remove it.
        entry->Finish(text);
    }

    void SdlTextEntry::Cancel()
    {
        if (!IsOpen())
            return;
        auto entry = Dismiss();
        entry->Cancel();
    }

    bool SdlTextEntry::HandleEvent(const SDL_Event& event)
    {
        // False lets SdlInput pass the event on to the game's devices.
        if (!IsOpen())
            return false;
        // Done and Cancel may release the last hold on the entry, so this reference must not be
        // used after either call.
        Engine::TextEntry& entry = *EntryData().current;
        switch (event.type)
        {
        case SDL_TEXTINPUT:
            entry.Insert(event.text.text);
            return true;
        case SDL_TEXTEDITING:
        case SDL_KEYUP:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
            return true;
        case SDL_MOUSEBUTTONUP:
            // Mouse reports made up from touches are left out, since the finger's own release acts
            // on the buttons.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                Released(ToPixels(event.button.x, event.button.y));
            return true;
        case SDL_FINGERUP:
        {
            // Finger positions are fractions of the window, so they scale straight to drawable
            // pixels: 0.5 of a width of 1920 is 960.
            Engine::Point2 size = EntryDrawableSize();
            Released(Engine::Point2(static_cast<int>(event.tfinger.x * static_cast<float>(size.X)),
                                    static_cast<int>(event.tfinger.y * static_cast<float>(size.Y))));
            return true;
        }
        case SDL_KEYDOWN:
            switch (event.key.keysym.scancode)
            {
            case SDL_SCANCODE_RETURN:
            case SDL_SCANCODE_KP_ENTER:
                Done();
                break;
            case SDL_SCANCODE_ESCAPE:
            case SDL_SCANCODE_AC_BACK:
                Cancel();
                break;
            case SDL_SCANCODE_BACKSPACE:
                entry.DeleteBefore();
                break;
            case SDL_SCANCODE_DELETE:
                entry.DeleteAfter();
                break;
            case SDL_SCANCODE_LEFT:
                entry.MoveLeft();
                break;
            case SDL_SCANCODE_RIGHT:
                entry.MoveRight();
                break;
            case SDL_SCANCODE_HOME:
                entry.MoveHome();
                break;
            case SDL_SCANCODE_END:
                entry.MoveEnd();
                break;
            case SDL_SCANCODE_V:
                // Without Ctrl the key does nothing here, as a typed v arrives as SDL_TEXTINPUT.
                if ((event.key.keysym.mod & KMOD_CTRL) != 0 && SDL_HasClipboardText())
                {
                    char* pasted = SDL_GetClipboardText();
                    if (pasted)
                    {
                        entry.Insert(pasted);
                        // SDL hands over ownership of the clipboard copy, which has to go back
                        // through SDL_free.
                        SDL_free(pasted);
                    }
                }
                break;
            // Other keys change nothing but still count as handled, which keeps them from the game
            // while the entry is open.
            default:
                break;
            }
            return true;
        // Window and controller events, among others, are not the entry's and go on to the caller.
        default:
            return false;
        }
    }
}
