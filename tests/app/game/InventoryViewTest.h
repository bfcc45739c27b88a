// The application over a world with one player entity whose view fills the window and looks along
// -Z over a stone floor, driven with SDL mouse and key events and drawn frame by frame into a picture
// of the window's size: what the inventory panels' tests share.
#pragma once

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Time.h"
#include "engine/platform/Window.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/dialogs/DialogManager.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/PerformanceStats.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/panels/GridPanelWidget.h"
#include "game/view/FrozenCamera.h"
#include "game/worlds/WorldSettings.h"
#include "tests/app/game/PlayerViewTest.h"
#include "tests/game/support/CreatureTemplate.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace GameTests::InventoryView
{
    using namespace Game;
    using Engine::Vector2;
    using Engine::Vector3;

    class InventoryViewTest : public PlayerViewTest
    {
    protected:
        static std::string Component(const char* name, int guid, const char* type, const std::string& parameters)
        {
            return ComponentTemplate(name, guid, type, guid & 0xFF, parameters);
        }

        // The "TestPlayer" template: a whole creature with the control, interface and input
        // components, the given inventories (guids 0x620 to 0x623), a miner and the vital statistics.
        static std::string PlayerTemplates(const std::string& inventories)
        {
            std::string creature = CreatureTemplate("TestPlayer", 0x600, "Game::PlayerComponent", {},
                                                    {"Game::PlayerGuiComponent", "Game::PlayerInputComponent"});
            return creature.substr(0, creature.rfind("</EntityTemplate>")) + inventories +
                   Component("Miner", 0x624, "Game::MinerComponent",
                             "<Parameter Name=\"MeleePower\" Value=\"1\" Type=\"float\"/>"
                             "<Parameter Name=\"AutoInteractRate\" Value=\"0\" Type=\"float\"/>") +
                   Component("VitalStats", 0x625, "Game::VitalStatsComponent",
                             "<Parameter Name=\"Food\" Value=\"0.7\" Type=\"float\"/>"
                             "<Parameter Name=\"Stamina\" Value=\"1\" Type=\"float\"/>"
                             "<Parameter Name=\"Sleep\" Value=\"1\" Type=\"float\"/>"
                             "<Parameter Name=\"Temperature\" Value=\"12\" Type=\"float\"/>"
                             "<Parameter Name=\"Wetness\" Value=\"0\" Type=\"float\"/>") +
                   Component("Sickness", 0x626, "Game::SicknessComponent",
                             "<Parameter Name=\"SicknessTime\" Value=\"0\" Type=\"float\"/>") +
                   Component("Flu", 0x627, "Game::FluComponent",
                             "<Parameter Name=\"ChillTime\" Value=\"0\" Type=\"float\"/>"
                             "<Parameter Name=\"FluTime\" Value=\"0\" Type=\"float\"/>") +
                   "</EntityTemplate>";
        }

        // What every test needs before its world: no dialogs of an earlier test, the GL objects and
        // content made again, the shipped blocks and recipes.
        void PrepareView()
        {
            InputAppTest::SetUp();
            StartFixedClock();
            // No dialog of an earlier test stays.
            DialogManager::Reset();
            // Every test launches the application anew, with a new GL context: what an earlier test
            // made (shaders, buffers, content) is made again in it, as after a device reset, or
            // nothing draws.
            Engine::GraphicsDevice::HandleDeviceLost();
            Engine::GraphicsDevice::HandleDeviceReset();
            Engine::ContentCache::ReloadDeviceContent();
            // The blocks and the recipes come from the shipped content, as the game's start-up makes
            // them: no earlier test of this process has started the game (it plays in a process of
            // its own).
            GameTests::InitializeBlocks();
            CraftingRecipeBook::Initialize();
        }

        // The world with the templates (one "TestPlayer") in the game mode, the camera looking a
        // little down over the floor, the window at 1280 x 720.
        void OpenView(const std::string& templates, GameMode mode)
        {
            SetUpPlayer(templates, WidgetInputDevices::Keyboard | WidgetInputDevices::Mouse,
                        [mode](Entities::EntityContainer& w)
                        { w.FindSubsystem<WorldInfoSubsystem>(true)->WorldSettings->GameMode = mode; });
            view->FindCamera<FrozenCamera>(true)->SetupView(eye, Vector3(0, -0.3f, -1), Vector3(0, 1, 0));
            SetWindowSize(1280, 720);
        }

        void TearDown() override
        {
            DialogManager::Reset();
            picture.reset();
            PlayerViewTest::TearDown();
            fixedClock = -1.0;
        }

        // From here on, after the platform has measured each frame and before the game runs it, the
        // frame clock moves on by one 60 Hz step: what the interface times by it (a press held long
        // enough to be a hold, fades, messages) comes out the same when a frame takes a second on a
        // loaded machine. The step is added to the window once per process and idles between tests.
        static void StartFixedClock()
        {
            static bool added = false;
            if (!added)
            {
                added = true;
                Engine::Window::AddBeforeFrameStep(
                    []
                    {
                        if (fixedClock < 0.0)
                            return;
                        Engine::Time::PreviousFrameStartTime = fixedClock;
                        fixedClock += FrameStep;
                        Engine::Time::FrameStartTime = fixedClock;
                        Engine::Time::FrameDuration = static_cast<float>(FrameStep);
                    });
            }
            fixedClock = Engine::Time::FrameStartTime;
        }

        static constexpr double FrameStep = 1.0 / 60.0;
        static inline double fixedClock = -1.0;

        // The window takes the size, for the pointer's positions; the offscreen surface keeps the size
        // it was made with, so the view is drawn into a picture of the window's size instead.
        void SetWindowSize(int width, int height)
        {
            SDL_SetWindowSize(App::ApplicationDelegate::Window(), width, height);
            size = Vector2(static_cast<float>(width), static_cast<float>(height));
            picture = std::make_shared<Engine::RenderTarget>(width, height, 1, Engine::TextureFormat::Rgba8888,
                                                             Engine::DepthFormat::Depth24Stencil8);
            for (int i = 0; i < 3; ++i)
                Frame();
        }

        // One frame of the game's order: the view laid out at the window's size, its devices and
        // widgets, the dialogs, the game clock, the player's components in their update order; then
        // the view drawn, unless draw is false: a frame that only carries input on (a drag's pointer
        // on its way, a panel fading in), whose picture nothing looks at, plays undrawn.
        void Frame(bool draw = true)
        {
            RunFrame(
                [&]
                {
                    // The window's frame swallows errors: they fail the test here instead.
                    try
                    {
                        FrameBody(draw || saveAs || drawStatistics);
                    }
                    catch (const std::exception& e)
                    {
                        ADD_FAILURE() << "frame: " << e.what();
                    }
                });
        }

        // Lays the view out at the window's size: in window points, or, as the game's screens do, at
        // the interface's size and scale.
        void Place()
        {
            if (!interfaceScale)
            {
                GameTests::PlaceView(*view, size);
                return;
            }
            float k = 1.0f;
            Vector2 units = ScreenManager::InterfaceSize(size.X, size.Y, k);
            GameTests::PlaceView(*view, units, Engine::Matrix::CreateScale(k, k, 1.0f));
        }

        void FrameBody(bool draw)
        {
            Place();
            view->Update();
            // The walk updates the view's own input state first, once: a second update would
            // lose the gestures (clicks) of the frame.
            WidgetBase::UpdateWidgetsHierarchy(*view);
            DialogManager::Update();
            UpdateClockAndPlayer();
            Place();
            if (!draw)
                return;
            Engine::GraphicsDevice::RenderTarget(picture);
            Engine::GraphicsDevice::Clear(Engine::Color(77, 128, 204), 1.0f, 0);
            WidgetBase::DrawWidgetsHierarchy(*view);
            // The game draws the statistics over the interface; a picture taken in the same frame
            // keeps what lies under them.
            if (drawStatistics)
            {
                if (saveAs)
                {
                    SavePicture("under_" + *saveAs);
                    underStatistics = std::move(lastPicture);
                }
                PerformanceStats::Draw();
            }
            if (saveAs)
            {
                SavePicture(*saveAs);
                saveAs.reset();
            }
            Engine::GraphicsDevice::RenderTarget(nullptr);
        }

        void Frames(int n, bool draw = true)
        {
            for (int i = 0; i < n; ++i)
                Frame(draw);
        }

        void Key(SDL_Scancode key)
        {
            PushKey(SDL_KEYDOWN, key);
            Frame();
            PushKey(SDL_KEYUP, key);
            Frame();
        }

        // The fade's frames play undrawn; the frame after it is drawn.
        void FinishTransition()
        {
            PlayerViewTest::FinishTransition([this] { Frame(false); });
            Frame();
        }

        static void PushMotion(Vector2 at, bool down, std::uint8_t button = SDL_BUTTON_LEFT)
        {
            SDL_Event event{};
            event.type = SDL_MOUSEMOTION;
            event.motion.windowID = WindowId();
            event.motion.x = static_cast<int>(at.X);
            event.motion.y = static_cast<int>(at.Y);
            event.motion.state = down ? SDL_BUTTON(button) : 0;
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }

        static void PushButton(Vector2 at, bool down, std::uint8_t button = SDL_BUTTON_LEFT)
        {
            SDL_Event event{};
            event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.windowID = WindowId();
            event.button.button = button;
            event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = static_cast<int>(at.X);
            event.button.y = static_cast<int>(at.Y);
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }

        // The middle of a widget in window points.
        static Vector2 Centre(const WidgetBase& widget) { return widget.WidgetToScreen(widget.ActualSize() / 2.0f); }

        // Presses on one widget, moves to the other in small steps and lets go there.
        void Drag(const WidgetBase& from, const WidgetBase& to) { DragTo(from, Centre(to)); }

        // Presses on the widget with the button, moves to the point in small steps and lets go there.
        // The pointer's way between plays undrawn; the frames at both ends are drawn.
        void DragTo(const WidgetBase& from, Vector2 b, std::uint8_t button = SDL_BUTTON_LEFT)
        {
            Vector2 a = Centre(from);
            PushMotion(a, false);
            Frame();
            PushButton(a, true, button);
            Frame();
            const int steps = 12;
            for (int i = 1; i <= steps; ++i)
            {
                PushMotion(a + (b - a) * (static_cast<float>(i) / steps), true, button);
                Frame(i == steps);
            }
            Frame();
            PushButton(b, false, button);
            Frames(3);
        }

        // A click on the widget; with draw false, one whose frames nothing looks at plays undrawn.
        void Click(const WidgetBase& widget, std::uint8_t button = SDL_BUTTON_LEFT, bool draw = true)
        {
            Vector2 at = Centre(widget);
            PushMotion(at, false);
            Frame(draw);
            PushButton(at, true, button);
            Frame(draw);
            PushButton(at, false, button);
            Frames(2, draw);
        }

        static ItemSlotWidget& Tile(GridPanelWidget& grid, int index)
        {
            return *dynamic_cast<ItemSlotWidget*>(grid.Children()[index]);
        }

        void SavePicture(const std::string& name)
        {
            int width = picture->Width(), height = picture->Height();
            std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            Engine::Image image(width, height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    // A render target's rows come top row first.
                    const std::uint8_t* p =
                        &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
                    image.SetPixel(x, y, Engine::Color(p[0], p[1], p[2], std::uint8_t{255}));
                }
            lastPicture = std::make_unique<Engine::Image>(image);
            std::ofstream out(name, std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(image, out, Engine::ImageFileFormat::Png, false);
        }

        void Picture(const std::string& name)
        {
            saveAs = name;
            Frame();
        }

        // The widgets' screen boxes must not overlap.
        static void ExpectApart(const WidgetBase& a, const WidgetBase& b)
        {
            EXPECT_FALSE(WidgetBase::TestOverlap(a, b)) << a.Name() << " overlaps " << b.Name();
        }

        std::optional<std::string> saveAs;
        Vector2 size;
        bool interfaceScale = false;
        bool drawStatistics = false;
        std::unique_ptr<Engine::Image> underStatistics;
        std::shared_ptr<Engine::RenderTarget> picture;
        std::unique_ptr<Engine::Image> lastPicture;
    };
} // namespace GameTests::InventoryView

namespace GameTests
{
    using InventoryView::InventoryViewTest;
} // namespace GameTests
