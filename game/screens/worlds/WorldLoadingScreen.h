#pragma once

#include "game/common/StateMachine.h"
#include "game/screens/Screen.h"

#include <atomic>
#include <exception>
#include <future>
#include <memory>
#include <string>

namespace Game
{
    class LabelWidget;
    class WorldInfo;

    // Takes a chosen world to play: once the switch to this screen has finished it closes any world
    // still open, restores a named backup when asked, upgrades the stored world on a background task,
    // then loads it into the game session and switches to the in-game screen. A label follows the
    // progress messages. Any failure goes back to the previous screen and shows the error.
    // Parameters: the world (a shared WorldInfo) and a backup name (a string, empty for none).
    class WorldLoadingScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/WorldLoadingScreen";
        // The states, in their order.
        static constexpr const char* WaitForSwitchState = "WaitForSwitch";
        static constexpr const char* PrepareState = "Prepare";
        static constexpr const char* StartState = "Start";
        static constexpr const char* RestoreState = "Restore";

        WorldLoadingScreen();
        ~WorldLoadingScreen() override;

        const std::shared_ptr<WorldInfo>& World() const { return world; }
        const StateMachine& States() const { return states; }

        void Enter(const ScreenParameters& parameters) override;
        void Update() override;

    private:
        void StartPreparation();
        void StartWorld();

        std::shared_ptr<WorldInfo> world;
        std::string snapshotName;
        LabelWidget* statusLabel;
        StateMachine states;
        std::exception_ptr taskFailure;
        std::atomic<bool> taskDone = false;
        std::atomic<bool> taskFailed = false;
        std::future<void> task;
    };
} // namespace Game
