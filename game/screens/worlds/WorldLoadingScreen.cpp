/*
 * Brings a stored world into play through a small state machine that Update drives once per call.
 * It waits for the screen switch, optionally restores a backup, upgrades the world on a background
 * task and then starts it on the thread that calls Update. The task reports back through two
 * atomic flags and a stored exception, which the prepare state polls. Errors from the states and
 * the task meet in Update's single handler.
 */
#include "game/screens/worlds/WorldLoadingScreen.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/Log.h"
#include "entity/EntityContainer.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/MessageDialog.h"
#include "game/screens/GameScreen.h"
#include "game/screens/worlds/PlayerEditScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/ExceptionReporter.h"
#include "game/shell/GameSession.h"
#include "game/shell/ProgressStatus.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"

#include <cstdlib>
#include <pugixml.hpp>

namespace Game
{
    WorldLoadingScreen::WorldLoadingScreen()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        statusLabel = FindChild<LabelWidget>(Children(), "Status");
        // Work begins only when the transition is over. An empty backup name goes straight to the
        // preparation; any other name goes through the restore state, which then leads to the same
        // preparation.
        states.AddState(WaitForSwitchState, nullptr,
                        [this]
                        {
                            if (ScreenManager::IsTransitioning())
                                return;
                            states.TransitionTo(snapshotName.empty() ? PrepareState : RestoreState);
                        });
        states.AddState(
            PrepareState, [this] { StartPreparation(); },
            [this]
            {
                // The task's exception is thrown again here, on the thread running Update, so that
                // its handler can report it like an error from any other state.
                if (taskDone)
                    states.TransitionTo(StartState);
                else if (taskFailed)
                    std::rethrow_exception(taskFailure);
            });
        states.AddState(
            StartState, [] { ProgressStatus::Set(TextTable::Get("WorldLoading.Starting"), 0.0f); },
            [this] { StartWorld(); });
        states.AddState(
            RestoreState, [] { ProgressStatus::Set(TextTable::Get("WorldLoading.Restoring"), 0.0f); },
            [this]
            {
                // The open world is closed before the backup is put back, so the session is not
                // holding a world whose files are being replaced.
                GameSession::CloseWorld();
                if (!world)
                    throw Engine::ArgumentNullException("No world to restore.");
                // A backup that does not exist is passed over without an error, and the world is
                // loaded as it is stored.
                if (WorldStore::BackupExists(world->DirectoryName, snapshotName))
                    WorldStore::RestoreBackup(world->DirectoryName, snapshotName);
                states.TransitionTo(PrepareState);
            });
    }

    WorldLoadingScreen::~WorldLoadingScreen()
    {
        // The task writes its flags and its exception into this object, so the object must outlive
        // it.
        if (task.valid())
            task.wait();
    }

    void WorldLoadingScreen::Enter(const ScreenParameters& parameters)
    {
        world = Parameter<std::shared_ptr<WorldInfo>>(parameters, 0);
        snapshotName = Parameter<std::string>(parameters, 1);
        // Every visit starts the machine over, whatever state the last one ended in, for instance
        // after a failure.
        states.TransitionTo(WaitForSwitchState);
        ProgressStatus::Set(TextTable::Get("WorldLoading.Waiting"), 0.0f);
    }

    void WorldLoadingScreen::StartPreparation()
    {
        // The session has to let go of its world before the task upgrades the stored files. After
        // a restore this is the second such call.
        GameSession::CloseWorld();
        // Waiting comes before the reset: an earlier task still running could otherwise set a flag
        // after it was cleared, and its result would pass for that of the new one.
        if (task.valid())
            task.wait();
        taskDone = false;
        taskFailed = false;
        taskFailure = nullptr;
        // The task keeps its own reference, so a later Enter may replace the member while the
        // upgrade is still running.
        std::shared_ptr<WorldInfo> prepared = world;
        task =
            std::async(std::launch::async,
                       [this, prepared]
                       {
                           try
                           {
                               if (!prepared)
                                   throw Engine::ArgumentNullException("No world to load.");
                               ProgressStatus::Set(TextTable::Get("WorldLoading.Upgrading"), 0.0f);
                               WorldVersionManager::UpgradeWorld(prepared->DirectoryName);
                               // The upgrade may have repaired the world file: the session opens
                               // the world as it now is.
                               if (std::unique_ptr<WorldInfo> fresh = WorldStore::GetWorldInfo(prepared->DirectoryName))
                                   *prepared = *fresh;
                               // Set last: once the main thread reads true, the refreshed world
                               // record written above is complete and visible to it.
                               taskDone = true;
                           }
                           catch (...)
                           {
                               // The exception is stored before the flag is raised, because the
                               // prepare state rethrows it as soon as it sees the flag. Left to
                               // escape, it would stay in the future, whose result is never
                               // fetched.
                               taskFailure = std::current_exception();
                               taskFailed = true;
                           }
                       });
    }

    // Runs in the update and not on the task, since it works with the screens and their widgets.
    // It ends by switching either to the player screen or to the game.
    void WorldLoadingScreen::StartWorld()
    {
        auto* gameScreen = ScreenManager::FindScreen<GameScreen>(ScreenManager::GameScreenName);
        if (!gameScreen)
            throw Engine::InvalidOperationException("The in-game screen is missing.");
        auto* views = FindChild<ContainerWidget>(gameScreen->Children(), GameSession::ViewsWidgetKey);
        if (!world)
            throw Engine::ArgumentNullException("No world to load.");
        GameSession::LoadWorld(*world, views);
        // Said once, over the game: a world the game cannot write is played without saving.
        if (GameSession::IsWorldReadOnly())
            DialogManager::ShowDialog(
                gameScreen, std::make_shared<MessageDialog>(TextTable::Get("WorldLoading.ReadOnlyTitle"),
                                                            TextTable::Get("WorldLoading.ReadOnlyText"),
                                                            TextTable::Get("Common.Ok"), std::string(), nullptr));
        // A world without players asks for its first one. An interface without the player screen
        // (the world screens tried on their own) gives it a player with the defaults of a new record.
        Entities::EntityContainer* container = GameSession::Container();
        // The result may be null; a world without a player registry skips the question of players
        // and goes directly to the game.
        auto* registry = container->FindSubsystem<PlayerRegistrySubsystem>(false);
        if (registry && registry->Players().empty())
        {
            if (ScreenManager::FindScreen<Screen>(ScreenManager::PlayerEditScreenName))
            {
                ScreenManager::SwitchScreen(ScreenManager::PlayerEditScreenName,
                                            {PlayerEditMode::FirstPlayers, container});
                // Without this return the switch to the game screen below would follow at once and
                // override the player screen.
                return;
            }
            registry->AddPlayer(std::make_shared<PlayerData>(*container));
        }
        ScreenManager::SwitchScreen(ScreenManager::GameScreenName);
    }

    void WorldLoadingScreen::Update()
    {
        // One handler covers the restore, the rethrown task failure and the start of the world.
        // The error is logged, the previous screen is brought back and the message is shown over
        // it.
        try
        {
            states.Update();
            statusLabel->Text(ProgressStatus::Message());
        }
        catch (const std::exception& e)
        {
            Engine::Log::Error("Loading the world failed: " + ExceptionReporter::MakeFullErrorMessage(e));
            ScreenManager::SwitchScreenTo(ScreenManager::PreviousScreen());
            DialogManager::ShowDialog(
                nullptr, std::make_shared<MessageDialog>(TextTable::Get("WorldLoading.ErrorTitle"),
                                                         ExceptionReporter::MakeFullErrorMessage(e),
                                                         TextTable::Get("Common.Ok"), std::string(), nullptr));
        }
    }
} // namespace Game
