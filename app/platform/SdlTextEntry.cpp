#include "app/platform/SdlTextEntry.h"

#include "engine/platform/Keyboard.h"
#include "engine/platform/TextEntry.h"

namespace App
{
    namespace
    {
        struct EntryState
        {
            SDL_Window* window = nullptr;
            std::shared_ptr<Engine::TextEntry> current;
            std::string text;
            std::string savedTitle;
        };

        EntryState& State()
        {
            static EntryState state;
            return state;
        }

        std::size_t CodePointCount(const std::string& text)
        {
            std::size_t count = 0;
            for (unsigned char c : text)
            {
                if ((c & 0xC0) != 0x80)
                    ++count;
            }
            return count;
        }

        void RemoveLastCodePoint(std::string& text)
        {
            while (!text.empty())
            {
                unsigned char c = static_cast<unsigned char>(text.back());
                text.pop_back();
                if ((c & 0xC0) != 0x80)
                    break;
            }
        }

        void Show()
        {
            EntryState& state = State();
            if (state.window)
                SDL_SetWindowTitle(state.window, SdlTextEntry::DisplayText().c_str());
        }

        // Takes the entry off the screen and releases it; the caller hands it its outcome.
        std::shared_ptr<Engine::TextEntry> Dismiss()
        {
            EntryState& state = State();
            if (state.window)
                SDL_SetWindowTitle(state.window, state.savedTitle.c_str());
            auto entry = std::move(state.current);
            state.current.reset();
            return entry;
        }
    }

    void SdlTextEntry::Initialize(SDL_Window* window)
    {
        State().window = window;
        Engine::Keyboard::SetTextEntryPresenter(&SdlTextEntry::Present);
    }

    void SdlTextEntry::Shutdown()
    {
        if (IsOpen())
        {
            auto entry = Dismiss();
            entry->Cancel();
        }
        Engine::Keyboard::SetTextEntryPresenter(nullptr);
        State().window = nullptr;
    }

    void SdlTextEntry::Present(const std::shared_ptr<Engine::TextEntry>& entry)
    {
        EntryState& state = State();
        const char* title = state.window ? SDL_GetWindowTitle(state.window) : "";
        state.savedTitle = title ? title : "";
        state.current = entry;
        state.text = entry->Text();
        SDL_StartTextInput();
        Show();
    }

    bool SdlTextEntry::IsOpen()
    {
        return State().current != nullptr;
    }

    const std::string& SdlTextEntry::Text()
    {
        static const std::string empty;
        return IsOpen() ? State().text : empty;
    }

    std::string SdlTextEntry::DisplayText()
    {
        const EntryState& state = State();
        if (!state.current)
            return {};
        std::string line = state.current->PasswordMode() ? std::string(CodePointCount(state.text), '*') : state.text;
        std::string shown = state.current->Title();
        if (!state.current->Description().empty())
            shown += " - " + state.current->Description();
        return shown + ": " + line + "_";
    }

    void SdlTextEntry::Done()
    {
        if (!IsOpen())
            return;
        std::string text = State().text;
        auto entry = Dismiss();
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
        if (!IsOpen())
            return false;
        EntryState& state = State();
        switch (event.type)
        {
        case SDL_TEXTINPUT:
            state.text += event.text.text;
            Show();
            return true;
        case SDL_TEXTEDITING:
        case SDL_KEYUP:
            return true;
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
                RemoveLastCodePoint(state.text);
                Show();
                break;
            default:
                break;
            }
            return true;
        default:
            return false;
        }
    }
}
