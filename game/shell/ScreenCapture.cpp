/*
 * Turns a request into a PNG file of the current view. RequestCapture only stores the callbacks;
 * the next Update takes the request out, chooses the size, runs Capture and calls one of them with
 * the outcome. Capture draws the screens into a render target of its own, reads the pixels back,
 * and encodes and writes them once the changed settings and widgets have been put back.
 */
#include "game/shell/ScreenCapture.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/math/MathHelpers.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/Png.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "engine/platform/Window.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/AtomicFile.h"
#include "game/shell/GameSession.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/ContainerWidget.h"

#include <algorithm>
#include <ctime>
#include <sstream>
#include <utility>
#include <vector>

namespace Game
{
    namespace
    {
        struct Request
        {
            bool pending = false;
            std::function<void()> success;
            std::function<void(const std::exception_ptr&)> failure;
        };

        // Holds the single request there can be; a default Request in its place means that nothing
        // is pending.
        Request& TheRequest()
        {
            static Request request;
            return request;
        }

        // "Cellworld 2026-12-17 04-55-12.png", numbered when a picture of the same second exists.
        std::string NewFilePath()
        {
            std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            char stamp[32];
            std::strftime(stamp, sizeof(stamp), "%Y-%m-%d %H-%M-%S", &local);
            std::string base = std::string("Cellworld ") + stamp;
            std::string path = Engine::FileStorage::CombinePaths(ScreenCapture::ScreenshotsFolder, base + ".png");
            // The first picture of a second has no number, so the next ones get (2), (3) and so on
            // until a name is free.
            for (int n = 2; Engine::FileStorage::FileExists(path); n++)
                path = Engine::FileStorage::CombinePaths(ScreenCapture::ScreenshotsFolder,
                                                         base + " (" + std::to_string(n) + ").png");
            return path;
        }

        // Puts back what a capture changed, also when drawing it failed.
        struct Restore
        {
            std::shared_ptr<Engine::RenderTarget> renderTarget;
            // Plain pointers, so the widgets must outlive the block that draws the picture.
            std::vector<std::pair<WidgetBase*, bool>> widgets;
            int resolutionMode = 0;
            ~Restore()
            {
                Engine::GraphicsDevice::RenderTarget(renderTarget);
                for (auto& [widget, visible] : widgets)
                    widget->IsVisible(visible);
                SettingsManager::ResolutionMode(resolutionMode);
            }
        };
    } // namespace

    void ScreenCapture::RequestCapture(std::function<void()> success,
                                       std::function<void(const std::exception_ptr&)> failure)
    {
        // While one request waits, a further one is dropped and neither of its callbacks is
        // called.
        Request& request = TheRequest();
        if (request.pending)
            return;
        request.pending = true;
        request.success = std::move(success);
        request.failure = std::move(failure);
    }

    bool ScreenCapture::IsPending()
    {
        return TheRequest().pending;
    }

    // Any mode but 0 gives the fixed size. Mode 0 keeps the display's proportions, always in
    // landscape and at most 2048 wide: 2400 x 1080 has a ratio of 2.22 and gives 2048 x 922, and
    // so does 1080 x 2400. The short side counts as at least 1 to avoid dividing by zero.
    void ScreenCapture::CaptureSize(int mode, int displayWidth, int displayHeight, int& width, int& height)
    {
        if (mode != 0)
        {
            width = 1920;
            height = 1080;
            return;
        }
        int longSide = std::max(displayWidth, displayHeight);
        int shortSide = std::max(1, std::min(displayWidth, displayHeight));
        float ratio = static_cast<float>(longSide) / static_cast<float>(shortSide);
        width = std::min(longSide, 2048);
        height = static_cast<int>(Engine::MathHelpers::Round(static_cast<float>(width) / ratio));
    }

    void ScreenCapture::Update()
    {
        Request& request = TheRequest();
        if (!request.pending)
            return;
        // Taken out first, so that the request is cleared whatever happens below.
        Request taken = std::exchange(request, Request{});
        try
        {
            Engine::Point2 display = Engine::Window::ScreenSize();
            // Without a usable screen size the window's own size sets the proportions.
            if (display.X <= 0 || display.Y <= 0)
                display = Engine::Window::Size();
            int width = 0, height = 0;
            CaptureSize(SettingsManager::ScreenshotSizeMode(), display.X, display.Y, width, height);
            Capture(width, height);
            // Called inside the try block, so a standard exception thrown by the callback is
            // logged and passed to failure as well. A callback may request another capture, which
            // the next Update takes up.
            if (taken.success)
                taken.success();
            // The picture's buffers are large.
            Engine::Window::ReleaseUnusedMemory();
        }
        catch (const std::exception& e)
        {
            Engine::Log::Error(std::string("Taking a screenshot failed: ") + e.what());
            // Hands over the exception being handled with its original type, so the receiver can
            // rethrow and tell the kinds apart.
            if (taken.failure)
                taken.failure(std::current_exception());
        }
    }

    // Returns the path of the written file, or an empty string when no world is loaded. Errors
    // leave as exceptions, which Update catches.
    std::string ScreenCapture::Capture(int width, int height)
    {
        Entities::EntityContainer* container = GameSession::Container();
        if (!container)
            return std::string();
        auto target = std::make_shared<Engine::RenderTarget>(width, height, 1, Engine::TextureFormat::Rgba8888,
                                                             Engine::DepthFormat::Depth24Stencil8);
        auto image = std::make_shared<Engine::Image>(width, height);
        {
            // This scope ends before the encoding, so the screen state is back before the slow
            // work starts, and also when drawing throws. The old values are read before anything
            // is changed, because the destructor writes back whatever is stored here.
            Restore restore;
            restore.renderTarget = Engine::GraphicsDevice::RenderTarget();
            restore.resolutionMode = SettingsManager::ResolutionMode();
            if (!SettingsManager::ScreenshotKeepsControls())
                for (const auto& entity : container->Entities())
                    if (auto* gui = entity->FindComponent<PlayerGuiComponent>())
                        if (WidgetBase* controls = gui->ControlsPanel())
                        {
                            // The earlier visibility is recorded before hiding, so controls that
                            // were already hidden stay hidden afterwards.
                            restore.widgets.emplace_back(controls, controls->IsVisible());
                            controls->IsVisible(false);
                        }
            SettingsManager::ResolutionMode(2);
            Engine::GraphicsDevice::RenderTarget(target);
            ScreenManager::Draw();
            if (SettingsManager::ScreenshotStamp())
            {
                Engine::BatchRenderer2D renderer;
                auto stamp = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(StampContent);
                float x = static_cast<float>(StampX(width, stamp->Width()));
                renderer.GetTexturedBatch(stamp)->QueueQuad(
                    Engine::Vector2(x, 0.0f),
                    Engine::Vector2(x + static_cast<float>(stamp->Width()), static_cast<float>(stamp->Height())), 0.0f,
                    Engine::Vector2(0.0f, 0.0f), Engine::Vector2(1.0f, 1.0f), Engine::Color::White);
                // Queued quads reach the target only here; flushing after the pixels are read
                // would leave the stamp out of the picture.
                renderer.Flush();
            }
            // Read while the target is still current; its rows come top first.
            target->GetData(image->Pixels.data(), Engine::Rectangle(0, 0, width, height));
        }
        // By now the pixels have been copied and the previous target is current again, so nothing
        // draws into this one any more.
        target->Dispose();
        // The last byte of each pixel is not part of the picture.
        std::ostringstream png;
        Engine::Png::Save(*image, png, Engine::PngPixelFormat::Rgb8);
        // The folder has to exist before the file is written into it.
        Engine::FileStorage::CreateDirectory(ScreenshotsFolder);
        std::string path = NewFilePath();
        AtomicFile::Write(path, png.str());
        return path;
    }

    // Forgets a waiting request without calling its callbacks.
    void ScreenCapture::Reset()
    {
        TheRequest() = Request{};
    }
} // namespace Game
