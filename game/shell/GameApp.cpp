#include "game/shell/GameApp.h"

#include "engine/audio/Mixer.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/math/Point2.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "engine/platform/TextFormat.h"
#include "engine/platform/Time.h"
#include "engine/platform/Utilities.h"
#include "engine/platform/Window.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/MessageDialog.h"
#include "game/online/CommunityContentClient.h"
#include "game/online/DiagnosticsReport.h"
#include "game/online/OnlineDocumentService.h"
#include "game/online/ValueConversionHelper.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/DeviceQueries.h"
#include "game/shell/DisplayDensity.h"
#include "game/shell/ExceptionReporter.h"
#include "game/shell/FrameTaskQueue.h"
#include "game/shell/GameSession.h"
#include "game/shell/LightingTables.h"
#include "game/shell/MusicPlayer.h"
#include "game/shell/PerformanceStats.h"
#include "game/shell/ScreenCapture.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/SoundHelper.h"
#include "game/shell/TextTable.h"
#include "game/ui/controls/TextEntryOverlay.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <ctime>
#include <deque>
#include <locale>
#include <mutex>
#include <thread>

namespace Game
{
    namespace
    {
        // What the platform gives for the two kinds of build: this one runs the released game.
        constexpr int BuildKindRelease = 3;
        constexpr const char* UnhandledErrorMessage = "An error reached the window";

        struct AppState
        {
            std::mutex urlLock;
            std::deque<std::string> pendingUrls;
            double lastFrameStart = 0.0;
            double lastFrameEnd = 0.0;
            bool subscribed = false;
        };

        AppState& AppStateOf()
        {
            static AppState state;
            return state;
        }

        std::string Now()
        {
            std::time_t t = std::time(nullptr);
            std::tm local{};
            localtime_r(&t, &local);
            char text[32];
            std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
            return text;
        }

        // A failed start-up task is shown over the whole interface until the player answers: go on,
        // or go on and only log later failures.
        void ShowTaskFailure(const std::string& message, std::function<void(bool)> answer)
        {
            auto dialog = std::make_shared<MessageDialog>(
                TextTable::Get("StartupFailure.Title"), message, TextTable::Get("StartupFailure.Continue"),
                TextTable::Get("StartupFailure.IgnoreLater"),
                [answer = std::move(answer)](MessageDialogButton button)
                { answer(button == MessageDialogButton::Button2); });
            DialogManager::ShowDialog(ScreenManager::RootWidget(), dialog);
        }

        void ReportAndGoToTitle(const std::exception* exception)
        {
            ExceptionReporter::ReportException(std::string_view(), exception);
            ScreenManager::SwitchScreen(ScreenManager::TitleScreenName);
        }
    } // namespace

    void GameApp::Subscribe()
    {
        AppState& state = AppStateOf();
        if (state.subscribed)
            return;
        state.subscribed = true;
        Engine::Window::HandleUri.Add([](const Engine::Uri& uri) { EnqueueUrl(uri.OriginalString()); });
        Engine::Window::Deactivated.Add(&GameApp::OnDeactivated);
        Engine::Window::Frame.Add(&GameApp::WindowFrame);
        Engine::Window::UnhandledException.Add(
            [](Engine::UnhandledExceptionInfo& info)
            {
                try
                {
                    std::rethrow_exception(info.Exception);
                }
                catch (const std::exception& e)
                {
                    ExceptionReporter::ReportException(UnhandledErrorMessage, &e);
                }
                catch (...)
                {
                    ExceptionReporter::ReportException(UnhandledErrorMessage, nullptr);
                }
                info.IsHandled = true;
            });
        // The game drives the audio mixer: the device opens with the window, every frame finished
        // one-shot sounds are released, and the sounds pause while the window is in the background.
        Engine::Window::AddInitializeStep(&Engine::Mixer::Initialize);
        Engine::Window::AddBeforeFrameStep(&Engine::Mixer::Update);
        // A world still open as the window closes is saved (unless the deactivation that comes first
        // has just saved it) and released while the GL context and the audio device are still there,
        // not among the static destructors after them.
        Engine::Window::AddShutdownStep(&GameSession::SaveAndCloseWorld);
        Engine::Window::AddShutdownStep(&OnlineDocumentService::CancelDownload);
        // Interface sounds still playing are released while their device is open.
        Engine::Window::AddShutdownStep([] { SoundHelper::StopAll(); });
        Engine::Window::AddShutdownStep(&Engine::Mixer::Shutdown);
        Engine::Window::Deactivated.Add([] { Engine::Mixer::PauseAll(); });
        Engine::Window::Activated.Add([] { Engine::Mixer::ResumeAll(); });
        Engine::GraphicsDevice::InstallHooks();
    }

    void GameApp::Main()
    {
        // Numbers and dates in files and messages never depend on the user's language.
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
        Subscribe();
        Engine::Window::Run(0, 0, 0, Title);
    }

    void GameApp::WindowFrame()
    {
        int frame = Engine::Time::FrameIndex;
        if (frame < 0)
            Engine::GraphicsDevice::Clear(ScreenManager::ClearColor, 1.0f);
        else if (frame == 0)
            Initialize();
        else
            FrameHandler();
    }

    std::string GameApp::SystemInformation()
    {
        Engine::Point2 view = Engine::Window::Size();
        return Engine::TextFormat::Format(
            "System information: time {0}, version {1}, system {2}, platform {3}, device {4}, OS {5}, free storage "
            "{6} MB, display {7} dpi, scale {8}, view {9}x{10}, threads {11}, memory {12} MB, 64-bit {13}, build "
            "kind {14}/{15}",
            Now(), WorldVersionManager::Version(), 0, 0, DeviceQueries::DeviceModel(), DeviceQueries::SystemVersion(),
            Engine::FileStorage::GetFreeSpace() / 1048576, DisplayDensity::DisplayDpi(), Engine::Window::Scale(), view.X, view.Y,
            static_cast<int>(std::thread::hardware_concurrency()),
            static_cast<std::int64_t>(Engine::Utilities::GetPhysicalMemory() / 1048576), sizeof(void*) == 8,
            BuildKindRelease, BuildKindRelease);
    }

    void GameApp::Initialize()
    {
        // The system information shows the display density.
        DisplayDensity::Initialize();
        Engine::Log::Information(SystemInformation());
        SettingsManager::Initialize();
        OnlineDocumentService::CheckVersion();
        DiagnosticsReport::SendsReports = true;
        // Brightness comes from the settings.
        LightingTables::Initialize();
        WorldStore::Initialize();
        CommunityContentClient::Initialize();
        // Layouts name their texts by key.
        TextTable::Load();
        ValueConversionHelper::SetTextLookup([](std::string_view key) { return TextTable::Get(key); });
        // The content built into the executable: the screenshots' stamp.
        ValueConversionHelper::OpenKeyedResource();
        InstallFailureDialogs();
        MusicPlayer::Initialize();
        ScreenManager::Initialize();
    }

    void GameApp::InstallFailureDialogs()
    {
        FrameTaskQueue::FailureDialog = &ShowTaskFailure;
        // Saves that keep failing (the autosave, every few minutes) show one box, not a stack of them:
        // while it is up, a later failure only changes its text.
        GameSession::SaveFailurePresenter = [shown = std::weak_ptr<MessageDialog>()](const std::string& message) mutable
        {
            // What the player can do about it first, then what failed.
            std::string text = TextTable::Get("SaveFailure.Advice") + "\n\n" + message;
            if (std::shared_ptr<MessageDialog> open = shown.lock())
                for (const auto& dialog : DialogManager::Dialogs())
                    if (dialog.get() == open.get())
                    {
                        open->TextLabel().Text(text);
                        return;
                    }
            auto dialog = std::make_shared<MessageDialog>(TextTable::Get("SaveFailure.Title"), text,
                                                          TextTable::Get("Common.Ok"), std::string(), nullptr);
            shown = dialog;
            DialogManager::ShowDialog(nullptr, dialog);
        };
    }

    void GameApp::FrameHandler()
    {
        AppState& state = AppStateOf();
        double now = Engine::Time::RealTime();
        frameDuration = static_cast<float>(now - state.lastFrameStart);
        processingDuration = static_cast<float>(state.lastFrameEnd - state.lastFrameStart);
        state.lastFrameStart = now;
        Engine::Window::PresentationInterval(std::clamp(SettingsManager::PresentationInterval(), 1, 4));
        try
        {
            for (;;)
            {
                std::string url;
                {
                    std::lock_guard guard(state.urlLock);
                    if (state.pendingUrls.empty())
                        break;
                    url = std::move(state.pendingUrls.front());
                    state.pendingUrls.pop_front();
                }
                UrlReceived.Raise(url);
            }
            ScreenManager::Update();
            DialogManager::Update();
            MusicPlayer::Update();
            OnlineDocumentService::Update();
            PerformanceStats::Update();
            ScreenCapture::Update();
        }
        catch (const std::exception& e)
        {
            ReportAndGoToTitle(&e);
        }
        catch (...)
        {
            ReportAndGoToTitle(nullptr);
        }
        try
        {
            Engine::GraphicsDevice::RenderTarget(nullptr);
            ScreenManager::Draw();
            TextEntryOverlay::Draw();
            PerformanceStats::Draw();
            state.lastFrameEnd = Engine::Time::RealTime();
        }
        catch (const std::exception& e)
        {
            ReportAndGoToTitle(&e);
        }
        catch (...)
        {
            ReportAndGoToTitle(nullptr);
        }
    }

    void GameApp::OnDeactivated()
    {
        Engine::Window::ReleaseUnusedMemory();
    }

    void GameApp::EnqueueUrl(const std::string& url)
    {
        AppState& state = AppStateOf();
        std::lock_guard guard(state.urlLock);
        state.pendingUrls.push_back(url);
    }

    std::vector<std::string> GameApp::PendingUrls()
    {
        AppState& state = AppStateOf();
        std::lock_guard guard(state.urlLock);
        return std::vector<std::string>(state.pendingUrls.begin(), state.pendingUrls.end());
    }
} // namespace Game
