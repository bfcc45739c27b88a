#pragma once

// Worlds on real files for the game's tests: a user data folder of its own (XDG_DATA_HOME), and a
// template database whose world template holds only subsystems that need no GL context, so that
// worlds can be created, opened, updated and saved without a window.

#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "entity/TemplateDatabaseXml.h"
#include "entity/XmlHelpers.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/GameTypes.h"
#include "tests/game/support/LightDatabase.h"
#include "tests/support/TempFolder.h"

namespace GameTests
{
    // Points the user data folder at a fresh temporary folder while it lives.
    class UserDataFolder
    {
    public:
        UserDataFolder()
        {
            if (const char* previous = std::getenv("XDG_DATA_HOME"))
                saved = previous;
            setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
        }
        ~UserDataFolder()
        {
            if (saved)
                setenv("XDG_DATA_HOME", saved->c_str(), 1);
            else
                unsetenv("XDG_DATA_HOME");
        }
        UserDataFolder(const UserDataFolder&) = delete;
        UserDataFolder& operator=(const UserDataFolder&) = delete;

        // The platform folder that "data:" paths map into.
        std::string Root() const { return (folder.Path() / "cellworld").string(); }

    private:
        Tests::TempFolder folder;
        std::optional<std::string> saved;
    };

    // Makes the light database the game's template database while it lives.
    class LightTemplates
    {
    public:
        explicit LightTemplates(const std::vector<std::pair<std::string, std::string>>& extra = {},
                                const std::string& moreObjects = std::string())
        {
            Game::RegisterGameTypes();
            Game::ContentTableManager::Reset();
            auto document = Entities::XmlHelpers::LoadXmlFromString(LightDatabaseXml(extra, moreObjects), false);
            Game::ContentTableManager::Initialize(Entities::TemplateDatabaseXml::Load(document.Root()));
        }
        ~LightTemplates() { Game::ContentTableManager::Reset(); }
        LightTemplates(const LightTemplates&) = delete;
        LightTemplates& operator=(const LightTemplates&) = delete;
    };

    // Keeps the messages logged while it lives (from any thread).
    class LogCapture
    {
    public:
        LogCapture() : sink(std::make_shared<Sink>()) { Engine::Log::AddLogSink(sink); }
        ~LogCapture() { Engine::Log::RemoveLogSink(sink); }
        LogCapture(const LogCapture&) = delete;
        LogCapture& operator=(const LogCapture&) = delete;

        std::vector<std::string> Messages() const
        {
            std::lock_guard lock(sink->Mutex);
            return sink->Messages;
        }
        int Count(std::string_view part) const
        {
            int count = 0;
            for (const std::string& m : Messages())
                count += m.find(part) != std::string::npos;
            return count;
        }
        bool Contains(std::string_view part) const { return Count(part) > 0; }

    private:
        struct Sink : Engine::ILogSink
        {
            void Log(Engine::LogType, const std::string& message) override
            {
                std::lock_guard lock(Mutex);
                Messages.push_back(message);
            }
            mutable std::mutex Mutex;
            std::vector<std::string> Messages;
        };
        std::shared_ptr<Sink> sink;
    };
} // namespace GameTests
