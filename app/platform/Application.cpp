#include "app/platform/Application.h"

#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/platform/ApplicationDelegate.h"
#include "app/platform/EngineView.h"
#include "app/platform/SdlInput.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Point2.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Window.h"

namespace App
{
    namespace
    {
        ApplicationOptions options;
        bool quitRequested = false;
        long heldFrames = 0;

        Engine::Point2 ScreenSize()
        {
            if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
                return Engine::Point2(0, 0);
            SDL_DisplayMode mode;
            if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
                return Engine::Point2(0, 0);
            return Engine::Point2(mode.w, mode.h);
        }

        bool GetIdleTimerDisabled()
        {
            return !SDL_IsScreenSaverEnabled();
        }

        void SetIdleTimerDisabled(bool disabled)
        {
            if (disabled)
                SDL_DisableScreenSaver();
            else
                SDL_EnableScreenSaver();
        }

        void ReleaseMemory()
        {
            malloc_trim(0);
        }

        std::string GetClipboardText()
        {
            if (!SDL_HasClipboardText())
                return std::string();
            char* text = SDL_GetClipboardText();
            std::string result = text ? text : "";
            SDL_free(text);
            return result;
        }

        void SetClipboardText(const std::string& text)
        {
            SDL_SetClipboardText(text.c_str());
        }
    }

    ApplicationOptions Application::ParseArguments(int argc, const char* const* argv)
    {
        ApplicationOptions result;
        for (int i = 1; i < argc; ++i)
        {
            std::string argument = argv[i];
            if (argument == "--frames")
            {
                if (i + 1 >= argc)
                    throw Engine::ArgumentException("--frames needs a number of frames.");
                std::string value = argv[++i];
                char* end = nullptr;
                long frames = std::strtol(value.c_str(), &end, 10);
                if (value.empty() || *end != '\0' || frames <= 0 || frames > 1000000000)
                    throw Engine::ArgumentException("--frames needs a positive number of frames, not '" + value + "'.");
                result.Frames = static_cast<int>(frames);
            }
            else if (argument.starts_with("--"))
                throw Engine::ArgumentException("Unknown option '" + argument + "'.");
            else
                result.Urls.push_back(argument);
        }
        return result;
    }

    const ApplicationOptions& Application::Options()
    {
        return options;
    }

    long Application::HeldFrames()
    {
        return heldFrames;
    }

    void Application::Register(const ApplicationOptions& applicationOptions)
    {
        // The software renderer allocates the storage of each frame's scene as it draws and frees it
        // once the frame is drawn. With glibc's thresholds, the top of the heap went back to the
        // system after every frame and was faulted in again by the next one: the heap keeps up to
        // 256 MiB free (a memory warning still trims it), and blocks up to 32 MiB come from it.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        options = applicationOptions;
        Engine::WindowPlatform platform;
        platform.RunApplication = &Application::RunApplication;
        platform.ScreenSize = &ScreenSize;
        platform.GetIdleTimerDisabled = &GetIdleTimerDisabled;
        platform.SetIdleTimerDisabled = &SetIdleTimerDisabled;
        platform.ReleaseMemory = &ReleaseMemory;
        platform.Quit = &Application::Quit;
        Engine::Window::SetPlatform(platform);
        Engine::Clipboard::SetPlatform(&GetClipboardText, &SetClipboardText);
    }

    void Application::Quit()
    {
        quitRequested = true;
    }

    void Application::HandleEvent(const SDL_Event& event)
    {
        SdlInput::HandleEvent(event);
        switch (event.type)
        {
        case SDL_QUIT:
            quitRequested = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            ApplicationDelegate::ApplicationWillResignActive();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            ApplicationDelegate::ApplicationDidBecomeActive();
            break;
        case SDL_APP_LOWMEMORY:
            ApplicationDelegate::ApplicationDidReceiveMemoryWarning();
            break;
        case SDL_WINDOWEVENT:
        {
            SDL_Window* window = ApplicationDelegate::Window();
            if (!window || event.window.windowID != SDL_GetWindowID(window))
                break;
            switch (event.window.event)
            {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                ApplicationDelegate::ApplicationDidBecomeActive();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                ApplicationDelegate::ApplicationWillResignActive();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (EngineView* view = ApplicationDelegate::View())
                    view->LayoutSubviews();
                break;
            case SDL_WINDOWEVENT_CLOSE:
                quitRequested = true;
                break;
            default:
                break;
            }
            break;
        }
        default:
            break;
        }
    }

    void Application::RunApplication()
    {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw Engine::InvalidOperationException(std::string("SDL could not start: ") + SDL_GetError());
        quitRequested = false;
        heldFrames = 0;
        // An exception that leaves the loop ends the process through the unhandled-exception hook,
        // so nothing is torn down on the way out.
        {
            ApplicationDelegate::ApplicationDidFinishLaunching();
            for (const std::string& url : options.Urls)
                ApplicationDelegate::OpenUrl(url);
            // Like a launched application, the window starts active; focus changes follow.
            ApplicationDelegate::ApplicationDidBecomeActive();

            using Clock = std::chrono::steady_clock;
            const auto period60 = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
            auto refreshPeriod = period60;
            SDL_DisplayMode mode;
            if (SDL_GetWindowDisplayMode(ApplicationDelegate::Window(), &mode) == 0 && mode.refresh_rate > 0)
                refreshPeriod = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / mode.refresh_rate));
            auto nextFrame = Clock::now();
            long frames = 0;
            while (!quitRequested)
            {
                SDL_Event event;
                while (SDL_PollEvent(&event))
                    HandleEvent(event);
                if (quitRequested)
                    break;

                EngineView* view = ApplicationDelegate::View();
                long presented = view->PresentCount();
                auto frameStart = Clock::now();
                view->FireRenderFrameEvent();
                ++frames;
                if (options.Frames > 0 && frames >= options.Frames)
                    break;

                // Unpaced, the next frame follows a presented one at once; a frame that presented
                // nothing (an inactive window) still keeps the pace, so that the loop does not spin.
                if (options.Unpaced && view->PresentCount() != presented)
                    continue;
                // The swap waits for the display's refresh where vsync works. Without vsync keep to
                // 60 frames a second; where no frame was presented, or the swap plainly did not wait
                // (some drivers accept vsync and ignore it), keep to the display's refresh rate.
                auto now = Clock::now();
                bool waited = view->HasVsync() && view->PresentCount() != presented && now - frameStart >= refreshPeriod / 2;
                if (waited)
                {
                    nextFrame = now;
                    continue;
                }
                nextFrame += view->HasVsync() ? refreshPeriod : period60;
                if (nextFrame < now)
                    nextFrame = now;
                else
                {
                    ++heldFrames;
                    std::this_thread::sleep_until(nextFrame);
                }
            }
            ApplicationDelegate::ApplicationWillTerminate();
        }
        SDL_Quit();
    }
}
