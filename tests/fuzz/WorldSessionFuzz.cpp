// Opens the world file it is handed as the game does: the world upgrade and repair, then the game
// session with the shipped templates (sky, weather, creatures, the terrain and its generation) on a
// real GL ES 2.0 context (offscreen), a few frames of updates drawn through a camera over the world's
// start, a save and the close. A world from outside must never crash the game, hold a frame up for
// good or fill the disk: bad input ends in one of the engine's exceptions or a logged error.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/graphics/GLStateCache.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/platform/Time.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/FrameTaskQueue.h"
#include "game/shell/GameSession.h"
#include "game/shell/GameTypes.h"
#include "game/shell/LightingTables.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/view/DrawSubsystem.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/fuzz/StorageFuzzSupport.h"
#include "tests/game/support/TestCamera.h"
#include "tests/support/ShippedContent.h"

namespace
{
    const std::string Directory = "data:Worlds/Fuzz";
    constexpr int Frames = 4;
    constexpr int Size = 32;

    // The process's window and GL ES 2.0 context, hidden, and the game's start-up that a world needs.
    void Prepare()
    {
        StorageFuzz::DataRoot();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            abort();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        SDL_Window* window = SDL_CreateWindow("Cellworld fuzz", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                              Size, Size, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window || !SDL_GL_CreateContext(window))
            abort();
        Engine::GLStateCache::Initialize();
        Engine::GraphicsDevice::BackbufferSize(Engine::Point2(Size, Size));
        Tests::AddShippedContent();
        // The terrain's work is done on this thread, in the frames' slices.
        Game::SettingsManager::TerrainUpdateSwitch(false);
        Game::RegisterGameTypes();
        Game::ContentTableManager::Initialize();
        Game::LightingTables::Initialize();
        Game::BlockRegistry::Initialize();
        while (Game::FrameTaskQueue::Run())
        {
        }
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool prepared = []
    {
        Prepare();
        return true;
    }();
    (void)prepared;
    static auto target = std::make_shared<Engine::RenderTarget>(Size, Size, 1, Engine::TextureFormat::Rgba8888,
                                                                Engine::DepthFormat::Depth16);

    auto folder = StorageFuzz::DataRoot() / "cellworld" / "Worlds" / "Fuzz";
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    StorageFuzz::WriteFile(folder / Game::WorldFile::FileName, std::vector<std::uint8_t>(data, data + size));
    try
    {
        Game::WorldVersionManager::UpgradeWorld(Directory);
        std::unique_ptr<Game::WorldInfo> info = Game::WorldStore::GetWorldInfo(Directory);
        if (!info)
            return 0;
        Game::GameSession::LoadWorld(*info, nullptr);
        Entities::EntityContainer& world = *Game::GameSession::Container();
        auto* clock = world.FindSubsystem<Game::GameClockSubsystem>(true);
        auto* draw = world.FindSubsystem<Game::DrawSubsystem>(false);
        GameTests::TestCamera camera(0, Engine::Vector3(8, 90, 8), Engine::Vector3(8, 60, 20), Engine::Vector3(0, 1, 0));
        for (int frame = 0; frame < Frames; ++frame)
        {
            ++Engine::Time::FrameIndex;
            Engine::Time::FrameDuration = 1.0f / 60.0f;
            clock->FixedTimeStep(1.0f / 60.0f);
            clock->TimeSpeed(1.0f);
            Game::GameSession::UpdateWorld();
            Engine::GraphicsDevice::RenderTarget(target);
            Engine::GraphicsDevice::Clear(Engine::Color(0, 0, 0, 255), 1.0f);
            if (draw)
                draw->Draw(camera);
            Engine::GraphicsDevice::RenderTarget(nullptr);
        }
        Game::GameSession::SaveWorld(true, false);
    }
    catch (const Engine::Exception&)
    {
    }
    Game::GameSession::CloseWorld();
    Game::GameSession::WaitForSave();
    return 0;
}
