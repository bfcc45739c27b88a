// Drives the whole game as a person would: SDL events pushed into the queue that the platform layer
// reads (mouse, keyboard, text, the window's close button), a script of steps checked once a frame
// after the game has drawn, and the picture read back from the window to look at. The game runs in a
// process of its own, which ends as the game ends for a player who closes the window.
//
// The same events make the same game on any machine: every frame lasts 1/60 s for the game (the
// platform's frame duration, which the mouse's look rate, the camera and the fades use, as well as the
// step of the game clock), however long it really took, and 0.1 s while a newcomer arrives from the
// sea. A step waits for a state of the game (game
// time among it); its limit in frames is so much game time, not a share of what a slow machine manages.
#pragma once

#include "app/platform/Application.h"
#include "app/platform/ApplicationDelegate.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Time.h"
#include "engine/platform/Window.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/player/IntroSequenceComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/world/GameMenuDialog.h"
#include "game/screens/GameScreen.h"
#include "game/screens/worlds/PlayerEditScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/TitleMenuScreen.h"
#include "game/screens/worlds/WorldListScreen.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameSession.h"
#include "game/shell/ScreenCapture.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/WidgetBase.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "game/view/GameViewsSubsystem.h"
#include "tests/app/SdlEvents.h"
#include "tests/game/support/ChunksAround.h"
#include "tests/support/ShippedContent.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace GameTests
{
    // The length of a frame for the game: the platform's frame duration and the clock's step.
    constexpr float FrameSeconds = 1.0f / 60.0f;
    // The length of a frame while a newcomer's arrival from the sea plays: the flight in from the sea
    // takes some ten seconds of the game, which every game in a new survival world waits through.
    constexpr float ArrivalFrameSeconds = 0.1f;

    // One step of a script: called once a frame until it answers true, at most MaxFrames times (at
    // FrameSeconds of game time each, ArrivalFrameSeconds during an arrival). A step that only waits
    // for the game's own time to pass (a furnace smelting, a fuse burning) while the player keeps
    // still may give its frames a longer game time, at most 0.1 s (the longest step the game clock
    // takes): the game then plays it as on a slow machine, in fewer drawn frames.
    struct Step
    {
        std::string Name;
        int MaxFrames;
        std::function<bool()> Run;
        float GameFrameSeconds = 0.0f;
    };

    // The game time of the frames of the step that runs now, or 0 for FrameSeconds.
    inline float& StepFrameSeconds()
    {
        static float seconds = 0.0f;
        return seconds;
    }

    // The game time of a frame of the step that runs now: its own, or FrameSeconds.
    inline float ScriptFrameSeconds()
    {
        return StepFrameSeconds() > 0.0f ? StepFrameSeconds() : FrameSeconds;
    }

    // The step that lets the game's time pass while the player keeps still, as many seconds as the
    // frames would at FrameSeconds, in frames of the longest step the game clock takes.
    inline Step WaitInLongFrames(const std::string& name, int frames)
    {
        constexpr float Long = 0.1f;
        const int longFrames = static_cast<int>(std::lround(static_cast<float>(frames) * FrameSeconds / Long));
        return {name, longFrames + 1, [longFrames, frame = std::make_shared<int>(0)] { return ++*frame > longFrames; },
                Long};
    }

    // The size of the window a game is played in: a phone's landscape screen, as the scripts find
    // every widget where it is laid out and a picture's cost grows with its pixels. A game about the
    // desktop's own layout or its pictures at full size empties it before it runs, and plays in the
    // window the platform makes.
    inline std::optional<SDL_Point>& WindowSize()
    {
        static std::optional<SDL_Point> size = SDL_Point{640, 360};
        return size;
    }

    // Screen pixels (the drawable's) to window points, in which SDL's mouse events are given.
    inline SDL_Point ToPoints(Engine::Vector2 pixel)
    {
        int ww, wh, dw, dh;
        SDL_GetWindowSize(App::ApplicationDelegate::Window(), &ww, &wh);
        SDL_GL_GetDrawableSize(App::ApplicationDelegate::Window(), &dw, &dh);
        return {static_cast<int>(pixel.X * static_cast<float>(ww) / static_cast<float>(dw)),
                static_cast<int>(pixel.Y * static_cast<float>(wh) / static_cast<float>(dh))};
    }

    inline void Push(SDL_Event event)
    {
        SDL_PushEvent(&event);
    }

    // A motion to, or a press or release of the button at, a point on the screen.
    inline void PushMouse(Uint32 type, Engine::Vector2 pixel, Uint8 button = SDL_BUTTON_LEFT)
    {
        SDL_Point p = ToPoints(pixel);
        Push(type == SDL_MOUSEMOTION ? Tests::SdlEvents::MouseMotion(p.x, p.y, 0, 0)
                                     : Tests::SdlEvents::MouseButton(type, button, p.x, p.y));
    }

    // A movement of a captured mouse: only the relative motion counts.
    inline void PushMouseMotion(int dx, int dy)
    {
        Push(Tests::SdlEvents::MouseMotion(0, 0, dx, dy));
    }

    // A press or release of a button of a captured mouse, in the middle of the window.
    inline void PushMouseButton(Uint32 type, Uint8 button)
    {
        int width, height;
        SDL_GetWindowSize(App::ApplicationDelegate::Window(), &width, &height);
        Push(Tests::SdlEvents::MouseButton(type, button, width / 2, height / 2));
    }

    inline void PushKeyState(Uint32 type, SDL_Scancode scancode)
    {
        Push(Tests::SdlEvents::Key(type, scancode));
    }

    // A press and release in one frame.
    inline void PushKey(SDL_Scancode scancode)
    {
        PushKeyState(SDL_KEYDOWN, scancode);
        PushKeyState(SDL_KEYUP, scancode);
    }

    inline void PushText(const char* text)
    {
        Push(Tests::SdlEvents::Text(text));
    }

    inline Engine::Vector2 Centre(Game::WidgetBase& widget)
    {
        return widget.WidgetToScreen(widget.ActualSize() / 2.0f);
    }

    // The steps that wait for the game menu (opened by the script before them) to stand, then press
    // and release its quit button, which saves the world and leaves for the title menu. A press that
    // the menu did not take as a click (seen now and then, offscreen) is made again after ten frames.
    inline void AddQuitThroughGameMenu(std::vector<Step>& script)
    {
        auto quit = std::make_shared<Engine::Vector2>();
        auto frame = std::make_shared<int>(0);
        auto menu = []
        {
            return Game::DialogManager::Dialogs().Count() == 1
                       ? dynamic_cast<Game::GameMenuDialog*>(Game::DialogManager::Dialogs()[0].get())
                       : nullptr;
        };
        script.push_back({"the game menu stands", 120, [menu] {
                              return menu() && Game::DialogManager::AnimationFactor(*menu()).value_or(0.0f) >= 1.0f;
                          }});
        // Pressed a frame later, once the menu is laid out where it stands; released the frame after.
        script.push_back({"click the menu's quit button", 60,
                          [quit, frame, menu]
                          {
                              if (!menu())
                                  return *frame > 0;
                              int k = (*frame)++ % 10;
                              if (k == 0)
                              {
                                  *quit =
                                      Centre(*Game::FindChild<Game::ButtonWidget>(menu()->Children(), "QuitButton"));
                                  PushMouse(SDL_MOUSEMOTION, *quit);
                                  PushMouse(SDL_MOUSEBUTTONDOWN, *quit);
                              }
                              else if (k == 1)
                                  PushMouse(SDL_MOUSEBUTTONUP, *quit);
                              return false;
                          }});
    }

    // The current screen, once its switch has ended.
    template <typename T> T* Shown()
    {
        if (Game::ScreenManager::IsTransitioning())
            return nullptr;
        return dynamic_cast<T*>(Game::ScreenManager::CurrentScreen());
    }

    // The steps of one tap (a press, a release the next frame, then frames to see its effect) on the
    // widget that find answers, made again every ten frames until done answers true. With moved given
    // (a value each tap steps towards goal, such as a page's number), the next tap comes as soon as the
    // value seen after a tap's release differs from the one before its press and is not yet the goal;
    // once it is, the taps keep their ten frames while done waits for the rest of the tap's effect.
    inline void AddTapUntil(std::vector<Step>& script, const std::string& name, std::function<Game::WidgetBase*()> find,
                            std::function<bool()> done, int maxFrames = 300, std::function<int()> moved = nullptr,
                            std::function<int()> goal = nullptr)
    {
        auto frame = std::make_shared<int>(0);
        auto target = std::make_shared<Engine::Vector2>();
        auto before = std::make_shared<int>(0);
        script.push_back({name, maxFrames,
                          [frame, target, before, find, done, moved, goal]
                          {
                              if (done())
                                  return true;
                              if (moved && *frame % 10 >= 2)
                                  if (int now = moved(); now != *before && now != goal())
                                      *frame = 0;
                              int k = (*frame)++ % 10;
                              if (k == 0)
                              {
                                  Game::WidgetBase* widget = find();
                                  if (!widget || !widget->IsVisibleGlobal() || !widget->IsEnabledGlobal())
                                  {
                                      *frame = 0;
                                      return false;
                                  }
                                  if (moved)
                                      *before = moved();
                                  *target = Centre(*widget);
                                  PushMouse(SDL_MOUSEMOTION, *target);
                                  PushMouse(SDL_MOUSEBUTTONDOWN, *target);
                              }
                              else if (k == 1)
                                  PushMouse(SDL_MOUSEBUTTONUP, *target);
                              return false;
                          }});
    }

    // The steps that tap the text box until the platform's text entry opens, clear it, type the text
    // and enter it with Return, then wait for the entry to close with the box holding the text.
    inline void AddTypeInto(std::vector<Step>& script, const std::string& name,
                            std::function<Game::TextBoxWidget*()> find, const std::string& text)
    {
        AddTapUntil(
            script, "the " + name + " box", [find]() -> Game::WidgetBase* { return find(); },
            [] { return Engine::Keyboard::OpenEntry() != nullptr; });
        script.push_back({"type the " + name, 30,
                          [text]
                          {
                              for (int i = 0; i < 20; ++i)
                                  PushKey(SDL_SCANCODE_BACKSPACE);
                              PushText(text.c_str());
                              PushKey(SDL_SCANCODE_RETURN);
                              return true;
                          }});
        script.push_back({"the " + name + " is entered", 60,
                          [find, text] { return !Engine::Keyboard::OpenEntry() && find() && find()->Text() == text; }});
    }

    // The title menu once it is shown with no dialog over it; else null.
    inline Game::TitleMenuScreen* IdleTitleMenu()
    {
        Game::TitleMenuScreen* title = Shown<Game::TitleMenuScreen>();
        return title && Game::DialogManager::Dialogs().Count() == 0 ? title : nullptr;
    }

    // The steps that wait for the title menu (after start-up, or after leaving a world or the world
    // list) and tap its button of the named screen until that screen is shown.
    inline void AddFromTitleMenu(std::vector<Step>& script, const char* screenName, int maxFrames = 3000)
    {
        script.push_back({"the title menu is shown", maxFrames, [] { return IdleTitleMenu() != nullptr; }});
        AddTapUntil(
            script, std::string("the title menu's ") + screenName + " button",
            [screenName]() -> Game::WidgetBase* {
                return IdleTitleMenu() ? Game::FindChild<Game::ButtonWidget>(IdleTitleMenu()->Children(), screenName)
                                       : nullptr;
            },
            [screenName]
            {
                return !Game::ScreenManager::IsTransitioning() &&
                       Game::ScreenManager::GetScreenName(Game::ScreenManager::CurrentScreen()) == screenName;
            });
    }

    // The world list once it is shown, has read the worlds and has no dialog over it; else null.
    inline Game::WorldListScreen* IdleWorldList()
    {
        Game::WorldListScreen* list = Shown<Game::WorldListScreen>();
        return list && !list->IsRefreshing() && Game::DialogManager::Dialogs().Count() == 0 ? list : nullptr;
    }

    // The steps that go from the title menu to the world list and wait for it to have read the worlds.
    inline void AddToWorldList(std::vector<Step>& script, int maxFrames = 3000)
    {
        AddFromTitleMenu(script, Game::ScreenManager::WorldListScreenName, maxFrames);
        script.push_back({"the world list is shown", 600, [] { return IdleWorldList() != nullptr; }});
    }

    // The steps that open the one world of the world list: the first tap on it selects it, the second
    // opens it. A tap is a press, a release the next frame, then a few frames to see its effect.
    inline void AddOpenOnlyWorld(std::vector<Step>& script)
    {
        auto tapUntil = [&script](const std::string& name, std::function<bool()> done)
        {
            auto frame = std::make_shared<int>(0);
            auto target = std::make_shared<Engine::Vector2>();
            script.push_back({name, 300,
                              [frame, target, done]
                              {
                                  if (done())
                                      return true;
                                  Game::WorldListScreen* list = IdleWorldList();
                                  if (!list || list->WorldsList().Children().Count() != 1)
                                      return false;
                                  int k = (*frame)++ % 10;
                                  if (k == 0)
                                  {
                                      *target = Centre(*list->WorldsList().Children()[0]);
                                      PushMouse(SDL_MOUSEMOTION, *target);
                                      PushMouse(SDL_MOUSEBUTTONDOWN, *target);
                                  }
                                  else if (k == 1)
                                      PushMouse(SDL_MOUSEBUTTONUP, *target);
                                  return false;
                              }});
        };
        tapUntil("select the world",
                 []
                 {
                     Game::WorldListScreen* list = Shown<Game::WorldListScreen>();
                     return list && !list->WorldsList().SelectedItem().IsNull();
                 });
        tapUntil("open the world", [] { return Shown<Game::WorldListScreen>() == nullptr; });
    }

    // The picture as drawn so far, top row first.
    inline Engine::Image ReadPicture()
    {
        int width, height;
        SDL_GL_GetDrawableSize(App::ApplicationDelegate::Window(), &width, &height);
        std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        Engine::Image image(width, height);
        for (int y = 0; y < height; ++y)
        {
            const std::uint8_t* p = &pixels[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4];
            Engine::Color* row = &image.Pixels[static_cast<size_t>(y) * static_cast<size_t>(width)];
            for (int x = 0; x < width; ++x, p += 4)
                row[x] = Engine::Color(p[0], p[1], p[2], std::uint8_t{255});
        }
        return image;
    }

    inline void SavePicture(const Engine::Image& image, const char* name)
    {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        Engine::ImageFile::Save(image, out, Engine::ImageFileFormat::Png, false);
    }

    inline Game::TerrainSubsystem* LoadedTerrain()
    {
        Entities::EntityContainer* container = Game::GameSession::Container();
        return container ? container->FindSubsystem<Game::TerrainSubsystem>(false) : nullptr;
    }

    // The first view of the open world, or null.
    inline Game::GameViewWidget* FirstView()
    {
        Entities::EntityContainer* container = Game::GameSession::Container();
        auto* views = container ? container->FindSubsystem<Game::GameViewsSubsystem>(false) : nullptr;
        return views && !views->GameViews().empty() ? views->GameViews()[0].get() : nullptr;
    }

    inline Engine::Vector3 ViewPosition()
    {
        Game::GameViewWidget* view = FirstView();
        return view && view->ActiveCamera() ? view->ActiveCamera()->ViewPosition() : Engine::Vector3(0.0f);
    }

    // Every chunk within the visibility range of the first view's eye is meshed and drawn.
    inline bool ChunksSettled()
    {
        Entities::EntityContainer* container = Game::GameSession::Container();
        // The terrain plans its work again only once the view has moved 8 cells from where it last
        // planned (a view flown in from elsewhere may end up to 8 cells short of its range).
        float range = container->FindSubsystem<Game::SkySubsystem>(true)->VisibilityRange() - 8.0f;
        return ChunksDrawnAround(*LoadedTerrain()->Terrain(), ViewPosition(), range) > 0;
    }

    // The first player of the open world while it plays (spawned and alive or dead), else null.
    inline Game::PlayerComponent* FirstPlayer()
    {
        Entities::EntityContainer* container = Game::GameSession::Container();
        auto* registry = container ? container->FindSubsystem<Game::PlayerRegistrySubsystem>(false) : nullptr;
        if (!registry || registry->Players().empty())
            return nullptr;
        Game::PlayerData& record = *registry->Players().front();
        return record.StateMachine().CurrentStateName() == Game::PlayerData::PlayingState ? record.PlayerComponent()
                                                                                          : nullptr;
    }

    // The first player's arrival from the sea plays.
    inline bool ArrivalPlaying()
    {
        Game::PlayerComponent* player = FirstPlayer();
        auto* intro = player ? player->Entity()->FindComponent<Game::IntroSequenceComponent>() : nullptr;
        return intro && intro->IsRunning();
    }

    // The game screen shows the open world with its first player in it, seen through the first view,
    // the newcomer's arrival from the sea over.
    inline bool Playing()
    {
        if (!Shown<Game::GameScreen>() || !FirstPlayer() || ViewPosition() == Engine::Vector3(0.0f))
            return false;
        auto* intro = FirstPlayer()->Entity()->FindComponent<Game::IntroSequenceComponent>();
        return !intro || (!intro->IntroPending() && !intro->IsRunning());
    }

    // A settings file in the user data folder under the root, read at start-up like a player's: a
    // short view keeps the tests quick.
    inline void WriteSettings(const std::filesystem::path& dataHome, int visibilityRange)
    {
        std::filesystem::create_directories(dataHome / "cellworld");
        std::ofstream settings(dataHome / "cellworld" / "Settings.xml");
        settings << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Settings>\n"
                    "  <Setting Name=\"VisibilityRange\" Value=\""
                 << visibilityRange << "\" />\n</Settings>\n";
    }

    // A step that saves the picture as drawn to the file.
    inline void AddPicture(std::vector<Step>& script, const char* name)
    {
        script.push_back({std::string("picture ") + name, 1,
                          [name]
                          {
                              SavePicture(ReadPicture(), name);
                              return true;
                          }});
    }

    // A step that takes the game's own photo of the screen at the size of a wide screen, checks that
    // the player's Screenshots folder holds it as a PNG of that size, and keeps a copy in the file.
    inline void AddPhoto(std::vector<Step>& script, const char* name)
    {
        script.push_back({std::string("photo ") + name, 1,
                          [name]
                          {
                              std::string path = Game::ScreenCapture::Capture(1280, 720);
                              EXPECT_EQ(path.rfind(std::string(Game::ScreenCapture::ScreenshotsFolder) + "/", 0), 0u) << path;
                              std::shared_ptr<Engine::Image> photo = Engine::ImageFile::Load(path);
                              EXPECT_EQ(photo->Width, 1280);
                              EXPECT_EQ(photo->Height, 720);
                              std::filesystem::copy_file(Engine::FileStorage::MapPath(path, false), name,
                                                         std::filesystem::copy_options::overwrite_existing);
                              return true;
                          }});
    }

    // Runs the game with the shipped content until the script has ended or a step gave up (then
    // failure names it and e2e_failure.png shows the last picture), and then closes the window as a
    // player does, with the world still open; eachFrame runs first in every frame. The world must be
    // saved and released as the window closes, while the GL context is still there (a script that
    // stays in the menus says so with withWorld false). Answers the frames run.
    // Whether the next RunScript's last step ends the game itself (a quit button, which ends it as
    // closing the window does): the game must then end while that step runs, and the script closes
    // no window. Read and cleared by RunScript.
    inline bool& LastStepQuits()
    {
        static bool quits = false;
        return quits;
    }

    // Whether RunScript plays a new world's first player as the player edit screen offers it, with
    // a click on its play button: the games that are about something else take the default player.
    inline bool& PlayFirstPlayerAsOffered()
    {
        static bool play = true;
        return play;
    }

    // One frame of that: the first-player screen, idle, gets a press on its play button, then a release.
    inline void ClickPlayOnFirstPlayerScreen()
    {
        static int frame = 0;
        auto* edit = Shown<Game::PlayerEditScreen>();
        if (!edit || !edit->Player() || edit->Mode() != Game::PlayerEditMode::FirstPlayers ||
            Game::DialogManager::Dialogs().Count() != 0)
        {
            frame = 0;
            return;
        }
        static Engine::Vector2 target;
        int k = frame++ % 10;
        if (k == 0)
        {
            target = Centre(*Game::FindChild<Game::ButtonWidget>(edit->Children(), "PlayButton"));
            PushMouse(SDL_MOUSEMOTION, target);
            PushMouse(SDL_MOUSEBUTTONDOWN, target);
        }
        else if (k == 1)
            PushMouse(SDL_MOUSEBUTTONUP, target);
    }

    inline int RunScript(std::vector<Step>& script, std::string& failure, size_t& current,
                         const std::function<void()>& eachFrame = nullptr, bool withWorld = true)
    {
        int frames = 0;
        current = 0;
        int stepFrames = 0;
        StepFrameSeconds() = script.empty() ? 0.0f : script[0].GameFrameSeconds;
        bool closing = false;
        bool quits = LastStepQuits();
        LastStepQuits() = false;
        auto closeWindow = [&closing]
        {
            closing = true;
            Push(Tests::SdlEvents::WindowClose());
        };
        App::Application::Register({});
        // The game menu's advice follows the frame times measured in real time, which no script can
        // fix: it counts as given, so that a menu stands alone on every machine.
        Game::GameMenuDialog::AdviceGiven(true);
        Engine::Window::Created.Add(
            []
            {
                Tests::AddShippedContent();
                // Set before the first frame, which lays the screens out for it.
                if (WindowSize())
                    SDL_SetWindowSize(App::ApplicationDelegate::Window(), WindowSize()->x, WindowSize()->y);
            });
        Game::GameApp::Subscribe();
        // After the platform has measured the frame and before the game runs it, the frame clock
        // moves on by one fixed step: what the game times by it (a press held long enough to be a
        // hold, key repeats, periodic events) comes out the same on a slow machine as on a fast one.
        // Actions queued for a moment of real time still run by the real clock.
        static double clock;
        clock = -1.0;
        Engine::Window::AddBeforeFrameStep(
            []
            {
                if (clock < 0.0)
                    clock = Engine::Time::FrameStartTime;
                Engine::Time::PreviousFrameStartTime = clock;
                float step = ArrivalPlaying() ? ArrivalFrameSeconds : ScriptFrameSeconds();
                clock += step;
                Engine::Time::FrameStartTime = clock;
                Engine::Time::FrameDuration = step;
            });
        // With CW_STEP_TIMES naming a file, each step's frames and real time are added to it: where a
        // game spends its time (the play's own output is held by the process that watches it).
        const char* stepTimes = std::getenv("CW_STEP_TIMES");
        double stepStart = Engine::Time::RealTime();
        int closings = 0;
        auto closingToken = Game::GameSession::WorldClosing.Add(
            [&closings](Entities::EntityContainer&)
            {
                ++closings;
                EXPECT_TRUE(Engine::Window::IsCreated() && SDL_GL_GetCurrentContext() != nullptr)
                    << "a world is released while its GL context is current";
            });
        // The game's handler runs first in every frame: the script sees what the game has just drawn.
        auto token = Engine::Window::Frame.Add(
            [&]
            {
                ++frames;
                if (Engine::Time::FrameIndex < 1 || current >= script.size() || closing)
                    return;
                if (eachFrame)
                    eachFrame();
                // The game clock takes the arrival's longer frames too, whatever step the game set.
                if (ArrivalPlaying())
                    Game::GameSession::Container()->FindSubsystem<Game::GameClockSubsystem>(true)->FixedTimeStep(
                        ArrivalFrameSeconds);
                if (PlayFirstPlayerAsOffered())
                    ClickPlayOnFirstPlayerScreen();
                Step& step = script[current];
                if (step.Run())
                {
                    if (stepTimes)
                    {
                        double now = Engine::Time::RealTime();
                        std::ofstream(stepTimes, std::ios::app)
                            << "step " << current << " \"" << step.Name << "\": " << stepFrames + 1 << " of "
                            << step.MaxFrames << " frames, " << now - stepStart << " s" << std::endl;
                        stepStart = now;
                    }
                    ++current;
                    stepFrames = 0;
                    StepFrameSeconds() = current < script.size() ? script[current].GameFrameSeconds : 0.0f;
                    if (current == script.size())
                        closeWindow();
                }
                else if (++stepFrames >= step.MaxFrames)
                {
                    failure = "gave up waiting for: " + step.Name;
                    SavePicture(ReadPicture(), "e2e_failure.png");
                    closeWindow();
                }
            });
        Engine::Window::Run(0, 0, 0, Game::GameApp::Title);
        StepFrameSeconds() = 0.0f;
        Engine::Window::Frame.Remove(token);
        Game::GameSession::WorldClosing.Remove(closingToken);
        if (quits)
        {
            EXPECT_FALSE(closing) << "the script closed the window: the game did not end by itself";
            EXPECT_EQ(current + 1, script.size()) << "the game ended before the quitting step";
        }
        else
            EXPECT_TRUE(closing) << "the game ended before the script closed its window";
        EXPECT_EQ(Game::GameSession::Container(), nullptr) << "the world is released as the window closes";
        if (withWorld)
        {
            EXPECT_GT(closings, 0);
        }
        return frames;
    }

    // Stderr without a report of the address, leak or undefined-behaviour sanitizer.
    class NoSanitizerReport : public ::testing::MatcherInterface<const std::string&>
    {
    public:
        bool MatchAndExplain(const std::string& output, ::testing::MatchResultListener*) const override
        {
            return output.find("Sanitizer") == std::string::npos && output.find("runtime error:") == std::string::npos;
        }
        void DescribeTo(std::ostream* os) const override { *os << "has no sanitizer report"; }
        void DescribeNegationTo(std::ostream* os) const override { *os << "has a sanitizer report"; }
    };

    // Runs the play and answers the number of its failures, which go to stderr (the test program
    // that runs only one test for another reports nothing itself).
    inline int PlayAndReport(void (*play)())
    {
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
            play();
        }
        int failures = 0;
        for (int i = 0; i < results.size(); ++i)
            if (results.GetTestPartResult(i).failed())
            {
                ++failures;
                std::cerr << results.GetTestPartResult(i) << std::endl;
            }
        return failures;
    }

    // Plays the game in a process of its own (the test program again, running only this test) and
    // expects that process to end as the game ends for a player who closed the window: exit code 0,
    // past the static destructors and the leak check, with no sanitizer report. The play's own
    // failures are printed by that process and make its exit code 1.
    inline void ExpectPlayEndsCleanly(void (*play)())
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(std::exit(PlayAndReport(play) > 0 ? 1 : 0), ::testing::ExitedWithCode(0),
                    ::testing::MakeMatcher(new NoSanitizerReport));
    }
} // namespace GameTests
