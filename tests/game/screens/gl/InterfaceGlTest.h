#pragma once

#include "engine/graphics/GLStateCache.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/TextEntry.h"
#include "engine/platform/Time.h"
#include "entity/XmlHelpers.h"
#include "game/dialogs/DialogManager.h"
#include "game/online/ValueConversionHelper.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/MusicPlayer.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetTypes.h"
#include "game/ui/controls/SliderWidget.h"
#include "tests/engine/platform/InputTestWindow.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace InterfaceTests
{
    // The interface as the game runs it, with the shipped layouts, fonts and texts: a root with its
    // input state, an active window whose devices the test feeds, and frames that update the screens
    // and dialogs, run what was dispatched to the main thread, lay the tree out and draw it into a
    // 1024 x 576 target. The platform's text entry is the test's: it keeps the open entry.
    class InterfaceGlTest : public Tests::InputTest
    {
    protected:
        static constexpr int Width = 1024;
        static constexpr int Height = 576;

        void SetUp() override
        {
            InputTest::SetUp();
            static bool once = []
            {
                Engine::GLStateCache::Initialize();
                Tests::AddShippedContent();
                Game::TextTable::Load();
                Game::ValueConversionHelper::SetTextLookup([](std::string_view key)
                                                           { return Game::TextTable::Get(key); });
                Game::WidgetTypes::EnsureRegistered();
                return true;
            }();
            (void)once;
            Engine::GLStateCache::Reset();
            Engine::GraphicsDevice::BackbufferSize(Engine::Point2(context.Width(), context.Height()));
            target = std::make_shared<Engine::RenderTarget>(Width, Height, 1, Engine::TextureFormat::Rgba8888,
                                                            Engine::DepthFormat::Depth16);
            savedVolume = Game::SettingsManager::SoundsVolume();
            savedDuration = Engine::Time::FrameDuration;
            Game::SettingsManager::SoundsVolume(0.0f);
            Engine::Time::FrameDuration = 1.0f / 60.0f;
            Engine::Keyboard::SetTextEntryPresenter([this](const std::shared_ptr<Engine::TextEntry>& e) { entry = e; });
            Game::DialogManager::Reset();
            Game::ScreenManager::Reset();
            Game::ScreenManager::CreateRoot();
        }

        void TearDown() override
        {
            Game::DialogManager::Reset();
            Game::ScreenManager::Reset();
            // The frame handler's music is released with the test.
            Game::MusicPlayer::Reset(0);
            target->Dispose();
            Engine::GraphicsDevice::RenderTarget(nullptr);
            Game::SettingsManager::SoundsVolume(savedVolume);
            Engine::Time::FrameDuration = savedDuration;
            InputTest::TearDown();
        }

        // Makes the screen the current one, under the name "S", and runs a frame.
        void ShowScreen(const std::shared_ptr<Game::Screen>& shown)
        {
            Game::ScreenManager::AddScreen("S", shown);
            Game::ScreenManager::SwitchScreen("S");
            Frame();
        }

        // One frame of the game's interface.
        void Frame(const std::function<void()>& events = nullptr) { RunFrame(events, true); }

        // A frame whose picture nothing looks at: updated and laid out over the target as a drawn one,
        // but not drawn (filling the pixels is most of a frame's time on a software renderer).
        void Step(const std::function<void()>& events = nullptr) { RunFrame(events, false); }

        void RunFrame(const std::function<void()>& events, bool draw)
        {
            time += Engine::Time::FrameDuration;
            Engine::Time::PreviousFrameStartTime = Engine::Time::FrameStartTime;
            Engine::Time::FrameStartTime = time;
            if (events)
                events();
            Engine::Dispatcher::BeforeFrame();
            Game::ScreenManager::Update();
            Game::DialogManager::Update();
            Engine::GraphicsDevice::RenderTarget(target);
            if (draw)
            {
                Engine::GraphicsDevice::Clear(Engine::Color(0, 0, 0, 255), 1.0f);
                Game::ScreenManager::Draw();
            }
            else
                Game::ScreenManager::Layout();
            Engine::GraphicsDevice::RenderTarget(nullptr);
            EndFrame();
        }

        void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                Frame();
        }

        // Frames of which only the last is drawn: a wait (a fade, a dialog coming in) whose pictures
        // nothing looks at but the one it ends on.
        void FramesDrawingLast(int count)
        {
            for (int i = 1; i < count; ++i)
                Step();
            Frame();
        }

        // Frames until the condition holds (at most the count); whether it does.
        bool FramesUntil(const std::function<bool()>& condition, int count = 600)
        {
            for (int i = 0; i < count && !condition(); ++i)
                Frame();
            return condition();
        }

        // Undrawn frames (Step) until the condition holds (at most the count); whether it does.
        bool StepsUntil(const std::function<bool()>& condition, int count = 600)
        {
            for (int i = 0; i < count && !condition(); ++i)
                Step();
            return condition();
        }

        // While it lives, a frame steps a tenth of a second of game time, the game clock's longest step:
        // a wait that only takes game time (a switch's fade, a spawn's two seconds) in a sixth of the
        // frames it takes at 60 a second, each still drawn.
        class LongFrames
        {
        public:
            LongFrames() : saved(Engine::Time::FrameDuration) { Engine::Time::FrameDuration = LongestStep; }
            ~LongFrames() { Engine::Time::FrameDuration = saved; }
            LongFrames(const LongFrames&) = delete;
            LongFrames& operator=(const LongFrames&) = delete;

            // The game clock's longest step, in seconds.
            static constexpr float LongestStep = 0.1f;

        private:
            float saved;
        };

        // Frames until the condition holds, for at most the seconds of real time, pausing a little
        // before each: work on other threads (requests, imports) may take longer than a count of
        // quick frames lasts on a busy machine. Whether it holds.
        bool FramesWithin(const std::function<bool()>& condition, double seconds = 10.0)
        {
            double start = Engine::Time::RealTime();
            while (!condition() && Engine::Time::RealTime() - start < seconds)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                Frame();
            }
            return condition();
        }

        // Undrawn frames (Step) until the condition holds, for at most the seconds of real time, pausing a
        // little before each (as FramesWithin); whether it holds.
        bool StepsWithin(const std::function<bool()>& condition, double seconds = 10.0)
        {
            double start = Engine::Time::RealTime();
            while (!condition() && Engine::Time::RealTime() - start < seconds)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                Step();
            }
            return condition();
        }

        // The top dialog once it is of the type (within 10 s), or null.
        template <typename T> T* Top()
        {
            T* found = nullptr;
            FramesWithin(
                [&]
                {
                    auto dialogs = Game::DialogManager::Dialogs();
                    found = dialogs.Count() > 0 ? dynamic_cast<T*>(dialogs[dialogs.Count() - 1].get()) : nullptr;
                    return found != nullptr;
                });
            return found;
        }

        // A click of the mouse in the middle of the widget, over two frames.
        void Click(Game::WidgetBase& widget) { ClickAt(widget.WidgetToScreen(widget.ActualSize() / 2.0f)); }

        // The middle of where the two widgets lie over one another on the screen, or none.
        static std::optional<Engine::Vector2> Overlap(const Game::WidgetBase& a, const Game::WidgetBase& b)
        {
            const Engine::BoundingRectangle& p = a.GlobalBounds();
            const Engine::BoundingRectangle& q = b.GlobalBounds();
            Engine::Vector2 min(std::max(p.Min.X, q.Min.X), std::max(p.Min.Y, q.Min.Y));
            Engine::Vector2 max(std::min(p.Max.X, q.Max.X), std::min(p.Max.Y, q.Max.Y));
            if (max.X - min.X < 2.0f || max.Y - min.Y < 2.0f)
                return std::nullopt;
            return (min + max) / 2.0f;
        }

        // A click of the mouse at a point of the screen, over two frames.
        void ClickAt(Engine::Vector2 c)
        {
            Engine::Point2 at(static_cast<int>(c.X), static_cast<int>(c.Y));
            Frame(
                [at]
                {
                    Engine::Mouse::ProcessMouseMove(at);
                    Engine::Mouse::ProcessMouseDown(Engine::MouseButton::Left, at);
                });
            Frame([at] { Engine::Mouse::ProcessMouseUp(Engine::MouseButton::Left, at); });
        }

        // Shows the dialog over the current screen and lets it settle: the frames of its coming in are
        // not drawn, but the one it ends on.
        template <class T> void Show(const std::shared_ptr<T>& dialog)
        {
            Game::DialogManager::ShowDialog(nullptr, dialog);
            FramesDrawingLast(12);
        }

        // Presses the mouse on the slider's thumb, moves it to the given share of the track (0 its
        // start, 1 its end, beyond either end allowed) and lets go, a frame for each.
        void Drag(Game::SliderWidget& slider, float share)
        {
            Engine::Vector2 from = slider.Thumb().WidgetToScreen(slider.Thumb().ActualSize() / 2.0f);
            Engine::Vector2 to = slider.Track().WidgetToScreen(
                Engine::Vector2(slider.Track().ActualSize().X * share, slider.Track().ActualSize().Y / 2.0f));
            auto point = [](Engine::Vector2 v) { return Engine::Point2(static_cast<int>(v.X), static_cast<int>(v.Y)); };
            Frame(
                [&]
                {
                    Engine::Mouse::ProcessMouseMove(point(from));
                    Engine::Mouse::ProcessMouseDown(Engine::MouseButton::Left, point(from));
                });
            for (int i = 1; i <= 4; ++i)
            {
                Engine::Vector2 at = from + (to - from) * (static_cast<float>(i) / 4.0f);
                Frame([&] { Engine::Mouse::ProcessMouseMove(point(at)); });
            }
            Frame([&] { Engine::Mouse::ProcessMouseUp(Engine::MouseButton::Left, point(to)); });
            Frame();
        }

        void Key(Engine::Key key)
        {
            Frame([key] { Engine::Keyboard::ProcessKeyDown(key); });
            Frame([key] { Engine::Keyboard::ProcessKeyUp(key); });
        }

        std::shared_ptr<Engine::Image> Picture() { return target->GetImage(); }

        // Draws the interface into a target of another size from now on (a window of that size).
        void UseTargetSize(int width, int height)
        {
            target->Dispose();
            target = std::make_shared<Engine::RenderTarget>(width, height, 1, Engine::TextureFormat::Rgba8888,
                                                            Engine::DepthFormat::Depth16);
        }

        // Draws the interface 850 pixels across from now on, one interface unit to the pixel (so that a
        // pixel names an exact point), and loads the layout's widgets into the widget given.
        void LoadLayoutAtOneUnitToThePixel(Game::WidgetBase& into, const char* layout)
        {
            UseTargetSize(850, 480);
            auto document = Entities::XmlHelpers::LoadXmlFromString(layout, false);
            Game::WidgetBase::LoadContents(into, document.Root());
        }

        static void Save(const Engine::Image& image, const char* name)
        {
            std::ofstream out(name, std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(image, out, Engine::ImageFileFormat::Png, false);
        }

        Tests::GlTestContext context;
        std::shared_ptr<Engine::RenderTarget> target;
        std::shared_ptr<Engine::TextEntry> entry;
        double time = 0.0;
        float savedVolume = 0.0f;
        float savedDuration = 0.0f;
    };
} // namespace InterfaceTests
