#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/platform/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/math/Color.h"
#include "engine/media/ContentCache.h"
#include "engine/media/ContentPackages.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/math/Point2.h"
#include "engine/platform/Log.h"
#include "engine/platform/Window.h"

using Engine::Log;
using Engine::Window;

int main(int argc, char** argv)
{
    // The launcher starts the game in its own folder: that is where the application data (the content
    // packages) lives, whatever folder the player started it from.
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        std::filesystem::current_path(executable.parent_path(), error);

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
        Engine::ContentPackages::AddShippedPackages();
        auto font = Engine::ContentCache::Get<std::shared_ptr<Engine::GlyphFont>>("Fonts/Engine");
        Log::Information("Content ready, font \"Fonts/Engine\" {0} pixels high", font->GlyphHeight);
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
