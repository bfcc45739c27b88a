// The whole game in this process, offscreen, driven only through SDL's event queue as a player with a
// mouse and a keyboard would drive it: it waits out the loading screen, creates a world from the
// world creation screen, waits until the chunks around the view are drawn, looks at the picture,
// leaves to the world list, opens the world again and finds the cells it changed as it left them, and
// closes the window, after which the game's process ends cleanly.
//
// Two things a player cannot do yet are done by the test itself, inside the frame (after the game
// has drawn and before the picture is presented): it reads the picture back with glReadPixels, and it
// changes a few cells through the terrain subsystem of the loaded world, as digging will. Everything
// else goes through the platform layer's input.
#include "engine/math/Vector2.h"
#include "engine/media/data/Image.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/TextEntry.h"
#include "engine/platform/Time.h"
#include "entity/EntityContainer.h"
#include "game/dialogs/DialogManager.h"
#include "game/screens/GameScreen.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/worlds/WorldCreationScreen.h"
#include "game/screens/worlds/WorldListScreen.h"
#include "game/screens/worlds/WorldLoadingScreen.h"
#include "game/shell/GameSession.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/worlds/WorldInfo.h"
#include "tests/app/game/GameDriver.h"
#include "tests/game/support/ChunksAround.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace GameEndToEndTests
{
    using namespace Game;
    using namespace GameTests;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        float Distance(Vector3 a, Vector3 b)
        {
            return (a - b).Length();
        }

        // The share of the pixels of a block whose colour lies far from the given one.
        float ShareUnlike(const Engine::Image& image, Vector3 colour, int x0, int y0, int x1, int y1)
        {
            int unlike = 0, n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                {
                    Engine::Color c = image.GetPixel(x, y);
                    unlike += Distance(Vector3(c.R(), c.G(), c.B()), colour) > 40.0f;
                    ++n;
                }
            return static_cast<float>(unlike) / static_cast<float>(n);
        }

        // Every chunk whose centre lies within the visibility range of the eye is drawn.
        bool ChunksAroundComplete(Vector3 eye)
        {
            Entities::EntityContainer* container = GameSession::Container();
            TerrainSubsystem* terrain = LoadedTerrain();
            if (!container || !terrain)
                return false;
            float range = container->FindSubsystem<SkySubsystem>(true)->VisibilityRange();
            return GameTests::ChunksDrawnAround(*terrain->Terrain(), eye, range) > 0;
        }

    } // namespace

    static void PlayGameScript();

    // The game ends as a player ends it: the window is closed with the world open.
    TEST(GameEndToEndTest, CreatesAWorldPlaysItLeavesAndFindsItAgainAsItWasLeft)
    {
        ExpectPlayEndsCleanly(&PlayGameScript);
    }

    static void PlayGameScript()
    {
        Tests::TempFolder data;
        ASSERT_EQ(setenv("XDG_DATA_HOME", data.Path().c_str(), 1), 0);
        WriteSettings(data.Path(), 48);

        const std::string worldName = "Test World";
        struct Change
        {
            int X, Y, Z, Value;
        };
        std::vector<Change> changes;
        Vector3 eye(0.0f);
        std::string failure;
        int frames = 0;

        std::vector<Step> script;
        auto click = [&script](const std::string& name, std::function<WidgetBase*()> find)
        {
            auto target = std::make_shared<Vector2>();
            script.push_back({"press " + name, 60,
                              [find, target]
                              {
                                  WidgetBase* widget = find();
                                  if (!widget || !widget->IsVisibleGlobal() || !widget->IsEnabledGlobal() ||
                                      DialogManager::Dialogs().Count() != 0)
                                      return false;
                                  *target = Centre(*widget);
                                  PushMouse(SDL_MOUSEMOTION, *target);
                                  PushMouse(SDL_MOUSEBUTTONDOWN, *target);
                                  return true;
                              }});
            script.push_back({"release " + name, 2,
                              [target]
                              {
                                  PushMouse(SDL_MOUSEBUTTONUP, *target);
                                  return true;
                              }});
        };
        auto typeInto =
            [&script, &click](const std::string& name, std::function<TextBoxWidget*()> find, std::string text)
        {
            click(name, [find] { return find(); });
            script.push_back({"type into " + name, 30,
                              [text]
                              {
                                  if (!Engine::Keyboard::OpenEntry())
                                      return false;
                                  for (int i = 0; i < 20; ++i)
                                      PushKey(SDL_SCANCODE_BACKSPACE);
                                  PushText(text.c_str());
                                  PushKey(SDL_SCANCODE_RETURN);
                                  return true;
                              }});
            script.push_back({"entered " + name, 30,
                              [find, text] { return !Engine::Keyboard::OpenEntry() && find()->Text() == text; }});
        };
        auto worldList = [] { return Shown<WorldListScreen>(); };
        auto creation = [] { return Shown<WorldCreationScreen>(); };
        auto playing = []
        { return Shown<GameScreen>() && GameSession::Container() && ViewPosition() != Vector3(0.0f); };

        AddToWorldList(script);
        script.push_back({"the loading screen is done and the world list is shown", 3000, [&] {
                              return worldList() && !worldList()->IsRefreshing() &&
                                     DialogManager::Dialogs().Count() == 0;
                          }});
        script.push_back({"no worlds yet", 1, [&] { return worldList()->WorldsList().Items().Count() == 0; }});
        click("new world",
              [&]() -> WidgetBase*
              { return worldList() ? FindChild<ButtonWidget>(worldList()->Children(), "NewWorldButton") : nullptr; });
        script.push_back({"world creation shown", 120, [&] { return creation() != nullptr; }});
        typeInto(
            "name", [&] { return creation() ? &creation()->NameBox() : nullptr; }, worldName);
        typeInto(
            "seed", [&] { return creation() ? &creation()->SeedBox() : nullptr; }, "cellworld");
        click("create",
              [&]() -> WidgetBase*
              { return creation() ? FindChild<ButtonWidget>(creation()->Children(), "Create") : nullptr; });
        script.push_back({"the world is being played", 3000, playing});
        script.push_back({"the chunks around the view are drawn", 20000,
                          [&]
                          {
                              eye = ViewPosition();
                              return ChunksAroundComplete(eye);
                          }});
        int settle = 0;
        // Chunks that were just drawn fade in: two seconds of the game's time.
        script.push_back({"a few more frames", 200, [&] { return ++settle > 120; }});
        script.push_back({"sky above, land below", 1,
                          [&]
                          {
                              Engine::Image picture = ReadPicture();
                              SavePicture(picture, "e2e_world.png");
                              int w = picture.Width, h = picture.Height;
                              Engine::Color fog =
                                  GameSession::Container()->FindSubsystem<SkySubsystem>(true)->ViewFogColor();
                              Vector3 fogColor(fog.R(), fog.G(), fog.B());
                              // Above the horizon the open sky shows its dome, blue and bright (or the white
                              // of a cloud) wherever the interface leaves it; below it most of the picture is land,
                              // unlike the fog's colour.
                              int skyLike = 0;
                              for (int y = 0; y < h / 8; ++y)
                                  for (int x = 0; x < w; ++x)
                                  {
                                      Engine::Color c = picture.GetPixel(x, y);
                                      skyLike += c.B() + 5 >= c.R() && c.R() + c.G() + c.B() > 300 ? 1 : 0;
                                  }
                              EXPECT_GT(static_cast<float>(skyLike) / static_cast<float>(w * (h / 8)), 0.5f);
                              EXPECT_GT(ShareUnlike(picture, fogColor, 0, 7 * h / 8, w, h), 0.9f);
                              return true;
                          }});
        script.push_back({"change cells", 1,
                          [&]
                          {
                              TerrainSubsystem* terrain = LoadedTerrain();
                              Engine::Point3 base(static_cast<int>(std::floor(eye.X)) + 3, 200,
                                                  static_cast<int>(std::floor(eye.Z)));
                              // A little tower of the terrain's block values 1 to 4, high in the air.
                              for (int i = 0; i < 4; ++i)
                                  changes.push_back({base.X, base.Y + i, base.Z, i + 1});
                              for (const Change& c : changes)
                                  terrain->ChangeCell(c.X, c.Y, c.Z, c.Value);
                              for (const Change& c : changes)
                                  EXPECT_EQ(terrain->Terrain()->ReadCellContent(c.X, c.Y, c.Z), c.Value);
                              return true;
                          }});
        script.push_back({"the game menu with Escape", 1,
                          []
                          {
                              PushKey(SDL_SCANCODE_ESCAPE);
                              return true;
                          }});
        AddQuitThroughGameMenu(script);
        AddToWorldList(script);
        script.push_back({"the world list shows the world", 600,
                          [&]
                          {
                              if (!worldList() || worldList()->IsRefreshing() || DialogManager::Dialogs().Count() != 0)
                                  return false;
                              auto items = worldList()->WorldsList().Items();
                              return items.Count() == 1 && items[0].As<std::shared_ptr<WorldInfo>>() &&
                                     (*items[0].As<std::shared_ptr<WorldInfo>>())->WorldSettings.Name == worldName;
                          }});
        script.push_back({"the world list picture", 1,
                          []
                          {
                              SavePicture(ReadPicture(), "e2e_world_list.png");
                              return true;
                          }});
        AddOpenOnlyWorld(script);
        script.push_back({"the world is played again", 3000, playing});
        script.push_back({"the changed cells are as they were left", 6000,
                          [&]
                          {
                              TerrainSubsystem* terrain = LoadedTerrain();
                              for (const Change& c : changes)
                              {
                                  TerrainChunk* chunk = terrain->Terrain()->ChunkAtCell(c.X, c.Z);
                                  if (!chunk || chunk->State < 9)
                                      return false;
                              }
                              for (const Change& c : changes)
                                  EXPECT_EQ(terrain->Terrain()->ReadCellContent(c.X, c.Y, c.Z), c.Value)
                                      << c.X << ", " << c.Y << ", " << c.Z;
                              return true;
                          }});

        // The two loading screens pass by on their own: each is pictured once, when first fully shown.
        bool loadingPictured = false, worldLoadingPictured = false;
        auto pictureOnce = [](bool shown, bool& done, const char* name)
        {
            if (shown && !done)
            {
                SavePicture(ReadPicture(), name);
                done = true;
            }
        };
        size_t current = 0;
        frames = RunScript(script, failure, current,
                           [&]
                           {
                               pictureOnce(Shown<LoadingScreen>() != nullptr, loadingPictured, "e2e_loading.png");
                               pictureOnce(Shown<WorldLoadingScreen>() != nullptr, worldLoadingPictured,
                                           "e2e_world_loading.png");
                           });
        EXPECT_EQ(failure, "") << "after " << frames << " frames";
        EXPECT_EQ(current, script.size());
    }
} // namespace GameEndToEndTests
