#include <cstdio>

#include "app/platform/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/math/Color.h"
#include "engine/math/Point2.h"
#include "engine/platform/Log.h"
#include "engine/platform/Window.h"

using Engine::Log;
using Engine::Window;

int main(int argc, char** argv)
{
    App::ApplicationOptions options;
    try
    {
        options = App::Application::ParseArguments(argc, argv);
    }
    catch (const Engine::ArgumentException& e)
    {
        std::fprintf(stderr, "cellworld: %s\nusage: cellworld [--frames N] [URL...]\n", e.what());
        return 2;
    }
    App::Application::Register(options);
    Engine::GraphicsDevice::InstallHooks();

    Window::Created.Add([] {
        Engine::Point2 size = Window::Size();
        Log::Information("Window created, {0}x{1} pixels", size.X, size.Y);
    });
    Window::Resized.Add([] {
        Engine::Point2 size = Window::Size();
        Log::Information("Window resized to {0}x{1} pixels", size.X, size.Y);
    });
    Window::Frame.Add([] {
        Engine::GraphicsDevice::Clear(Engine::Color(0, 0, 0, 255), 1.0f);
    });
    Window::HandleUri.Add([](const Engine::Uri& uri) { Log::Information("Open URL {0}", uri.OriginalString()); });
    Window::UnhandledException.Add([](Engine::UnhandledExceptionInfo& info) {
        Log::Error("Unhandled exception: {0}", info.Exception);
    });
    Window::Closed.Add([] { Log::Information("Window closed"); });

    Log::Information("Cellworld starting");
    Window::Run(0, 0, 0, "Cellworld");
    Log::Information("Cellworld stopped");
    return 0;
}
