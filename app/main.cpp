#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/platform/Application.h"
#include "app/platform/SingleInstance.h"
#include "engine/core/Exceptions.h"
#include "engine/media/ContentPackages.h"
#include "engine/platform/Log.h"
#include "engine/platform/Window.h"
#include "game/shell/GameApp.h"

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
    // A link opened while the game runs goes to the running game, which takes it from the window's
    // creation on; a start with no game running opens its links itself.
    switch (App::SingleInstance::Claim(options.Urls))
    {
    case App::SingleInstance::ClaimResult::HandedOver:
        return 0;
    case App::SingleInstance::ClaimResult::Refused:
        return 1;
    case App::SingleInstance::ClaimResult::Run:
        break;
    }
    App::Application::Register(options);
    Engine::Window::Created.Add(
        []
        {
            Engine::ContentPackages::AddShippedPackages();
            App::SingleInstance::StartListening();
        });
    Engine::Log::Information("Cellworld starting");
    Game::GameApp::Main();
    App::SingleInstance::Stop();
    Engine::Log::Information("Cellworld stopped");
    return 0;
}
