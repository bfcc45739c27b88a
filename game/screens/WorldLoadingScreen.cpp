/*
 * Takes the player from a chosen world to the running game through a small state machine that
 * Update drives. It waits for the screen transition to end, restores a snapshot if one was named,
 * upgrades the world's files on a background task, and then loads the world and switches to the
 * game screen. The task reports back through taskDone, taskFailed and taskFailure, which the
 * prepare state polls. Exceptions from the states, and those carried over from the task, meet in
 * Update, which logs them, returns to the previous screen and shows a dialog. A world without
 * players also gets its first one here.
 */
#include "game/screens/WorldLoadingScreen.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/Log.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/MessageDialog.h"
#include "entity/Entity.h"
#include "game/components/BodyComponent.h"
#include "game/components/PlayerComponent.h"
#include "game/generation/ContentGenerator.h"
#include "game/screens/GameScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/ContentTableManager.h"
#include "game/shell/ExceptionReporter.h"
#include "game/shell/GameSession.h"
#include "game/shell/ProgressStatus.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/PlayerData.h"
#include "game/subsystems/PlayerRegistrySubsystem.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/LabelWidget.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"
#include "entity/EntityContainer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <pugixml.hpp>

namespace Game
{
    namespace
    {
        constexpr const char* PlayerTemplateName = "Player";
        // Where a player's eyes are above the feet, and the feet above the generated surface.
        constexpr float EyeHeight = 1.6f;
        constexpr float StartHeight = 8.0f;

        // Until the generators find spawn places, a player starts on the lowest dry land of a coarse
        // grid around the world's centre (low land has room to look around), or over the sea at the
        // centre when there is none near.
        Engine::Vector3 FindStart(const ContentGenerator& generator)
        {
            float sea = static_cast<float>(generator.SeaLevel());
            std::optional<Engine::Vector3> best;
            // Nine by nine samples, 16 cells apart, reach from -63.5 to 64.5 on both axes; the
            // added 0.5 puts a sample in the middle of a cell.
            for (int dx = -4; dx <= 4; ++dx)
                for (int dz = -4; dz <= 4; ++dz)
                {
                    float x = static_cast<float>(dx * 16) + 0.5f, z = static_cast<float>(dz * 16) + 0.5f;
                    float ground = generator.SurfaceHeight(x, z);
                    // Ground must be more than one unit above the sea to count as dry. The
                    // comparison is strict, so among equally low places the first one sampled
                    // stays.
                    if (ground > sea + 1.0f && (!best || ground < best->Y))
                        best = Engine::Vector3(x, ground, z);
                }
            // Over the sea the feet are level with the water, as only the eye height is added. On
            // land a surface of 70.4 gives 70 + 8 + 1.6 = 79.6 for the eyes.
            if (!best)
                return Engine::Vector3(0.5f, sea + EyeHeight, 0.5f);
            // Until the player can move, the first view looks out over the land from a few cells up
            // (the surface height also leaves out the top layers: soil, grass, snow).
            return Engine::Vector3(best->X, std::floor(best->Y) + StartHeight + EyeHeight, best->Z);
        }

        // A world without players gets its first player here, as the player setup will do when it
        // exists: a record with its player entity (the one an earlier visit left, else a new one),
        // whose view then shows the world from the spawn point.
        void AddFirstPlayer(Entities::EntityContainer& container)
        {
            // A world whose registry already has a player is left alone, so calling this after
            // every load does not add a second one.
            auto* registry = container.FindSubsystem<PlayerRegistrySubsystem>(false);
            if (!registry || !registry->Players().empty())
                return;
            auto player = std::make_shared<PlayerData>();
            player->Registry(registry);
            player->Views(container.FindSubsystem<GameViewsSubsystem>(false));
            // Without a terrain subsystem or a generator the spawn position keeps the value
            // PlayerData starts with.
            if (auto* terrain = container.FindSubsystem<TerrainSubsystem>(false))
                if (ContentGenerator* generator = terrain->ContentGenerator())
                    player->SpawnPosition(FindStart(*generator));
            // Takes the first player entity that no PlayerData has claimed. Such an entity keeps
            // its place in the world; only a newly created one is moved to the spawn point.
            PlayerComponent* component = nullptr;
            for (const auto& entity : container.Entities())
                if (auto* found = entity->FindComponent<PlayerComponent>(); found && !found->PlayerData())
                {
                    component = found;
                    break;
                }
            if (!component)
            {
                std::shared_ptr<Entities::Entity> entity =
                    ContentTableManager::CreateEntity(container, PlayerTemplateName, true);
                // A new player stands with its eyes at the spawn point (and falls from there to the ground).
                if (auto* body = entity->FindComponent<BodyComponent>())
                    body->Position(player->SpawnPosition() - Engine::Vector3(0.0f, EyeHeight, 0.0f));
                container.AddEntity(entity);
                component = entity->FindComponent<PlayerComponent>(true);
            }
            // The component gets a plain pointer and the registry the shared one. The links in
            // both directions are made before AddPlayer, so the registry receives a record that
            // already has its entity.
            component->PlayerData(player.get());
            player->PlayerComponent(component);
            registry->AddPlayer(player);
        }
    }

    WorldLoadingScreen::WorldLoadingScreen()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        statusLabel = FindChild<LabelWidget>(Children(), "Status");
        // Loading holds back until the transition has ended. An empty snapshot name goes straight
        // to the preparation; any other name passes through the restore state first.
        states.AddState(WaitForSwitchState, nullptr,
                        [this]
                        {
                            if (ScreenManager::IsTransitioning())
                                return;
                            states.TransitionTo(snapshotName.empty() ? PrepareState : RestoreState);
                        });
        // Entering the state starts the task, and later updates poll its flags. Rethrowing here
        // carries the task's exception over to Update's catch block, which the task itself could
        // not reach.
        states.AddState(
            PrepareState, [this] { StartPreparation(); },
            [this]
            {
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
                // The open world is closed before its directory is replaced. StartPreparation
                // closes again on this path, because it is also reached without a restore.
                GameSession::CloseWorld();
                if (!world)
                    throw Engine::ArgumentNullException("No world to restore.");
                // If no backup of that name exists, nothing is restored and the world is prepared
                // as it stands.
                if (WorldStore::BackupExists(world->DirectoryName, snapshotName))
                    WorldStore::RestoreBackup(world->DirectoryName, snapshotName);
                states.TransitionTo(PrepareState);
            });
    }

    WorldLoadingScreen::~WorldLoadingScreen()
    {
        // The task writes to this screen's members through the captured pointer, so they must not
        // go away while it still runs.
        if (task.valid())
            task.wait();
    }

    void WorldLoadingScreen::Enter(const ScreenParameters& parameters)
    {
        world = Parameter<std::shared_ptr<WorldInfo>>(parameters, 0);
        snapshotName = Parameter<std::string>(parameters, 1);
        // Starts the sequence anew on every entry, whatever state an earlier visit ended in. World
        // and snapshot name are set first because the states read them.
        states.TransitionTo(WaitForSwitchState);
        ProgressStatus::Set(TextTable::Get("WorldLoading.Waiting"), 0.0f);
    }

    void WorldLoadingScreen::StartPreparation()
    {
        GameSession::CloseWorld();
        // A task left from an earlier visit could still set the flags, so it is waited for before
        // they are cleared.
        if (task.valid())
            task.wait();
        taskDone = false;
        taskFailed = false;
        taskFailure = nullptr;
        // The task gets its own shared pointer: a later Enter may replace the member while the
        // task runs, and the WorldInfo must stay alive until the upgrade ends.
        std::shared_ptr<WorldInfo> prepared = world;
        task = std::async(std::launch::async,
                          [this, prepared]
                          {
                              try
                              {
                                  if (!prepared)
                                      throw Engine::ArgumentNullException("No world to load.");
                                  ProgressStatus::Set(TextTable::Get("WorldLoading.Upgrading"), 0.0f);
                                  WorldVersionManager::UpgradeWorld(prepared->DirectoryName);
                                  taskDone = true;
                              }
                              catch (...)
                              {
                                  // The exception is stored before the flag is raised, since the
                                  // polling state reads it as soon as it sees the flag.
                                  taskFailure = std::current_exception();
                                  taskFailed = true;
                              }
                          });
    }

    void WorldLoadingScreen::StartWorld()
    {
        auto* gameScreen = ScreenManager::FindScreen<GameScreen>(ScreenManager::GameScreenName);
        if (!gameScreen)
            throw Engine::InvalidOperationException("The in-game screen is missing.");
        auto* views = FindChild<ContainerWidget>(gameScreen->Children(), GameSession::ViewsWidgetKey);
        if (!world)
            throw Engine::ArgumentNullException("No world to load.");
        // This step runs within Update, not on the task. The world has to be loaded before the
        // first player is added, as the player goes into the session's container, and the game
        // screen is shown last.
        GameSession::LoadWorld(*world, views);
        AddFirstPlayer(*GameSession::Container());
        ScreenManager::SwitchScreen(ScreenManager::GameScreenName);
    }

    void WorldLoadingScreen::Update()
    {
        try
        {
            states.Update();
            // Shows whatever message was set last, be it by a state or by the upgrade task.
            statusLabel->Text(ProgressStatus::Message());
        }
        catch (const std::exception& e)
        {
            Engine::Log::Error("Loading the world failed: " + ExceptionReporter::MakeFullErrorMessage(e));
            // Leaving the screen ends the attempt; the next Enter starts the states from the
            // beginning. The dialog shows the same full error text as the log.
            ScreenManager::SwitchScreenTo(ScreenManager::PreviousScreen());
            DialogManager::ShowDialog(nullptr, std::make_shared<MessageDialog>(
                                                   TextTable::Get("WorldLoading.ErrorTitle"),
                                                   ExceptionReporter::MakeFullErrorMessage(e),
                                                   TextTable::Get("Common.Ok"), std::string(), nullptr));
        }
    }
} // namespace Game
