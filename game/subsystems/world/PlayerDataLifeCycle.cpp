// A player's life in a world: choosing the spawn point, waiting for the terrain around it, creating
// the player's entity, watching the player die and respawning the player.
#include "engine/core/Exceptions.h"
#include "engine/platform/TextFormat.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/FrameComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/world/GameMenuDialog.h"
#include "game/dialogs/world/SpawnDialog.h"
#include "game/generation/ContentGenerator.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/GameSession.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/terrain/TerrainUpdater.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/ui/WidgetInputState.h"
#include "game/view/FirstPersonCamera.h"
#include "game/view/FrozenCamera.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <numbers>

namespace Game
{
    namespace
    {
        // The terrain that must be generated around a spawn point before the spawn point is refined.
        constexpr float SpawnContentDistance = 64.0f;
        // A dead player's input is ignored this long (real seconds), so that the key that was held at
        // the moment of death does not respawn the player at once.
        constexpr double DeadInputDelay = 1.5;
        // How far from the body what a dead player carried is looked for: the things fly off a few
        // cells as they fall.
        constexpr float ThingsSpread = 8.0f;

        // Rounds down for display, so level 5.9 is shown as 5 until 6 is actually reached.
        int FlooredLevel(float level)
        {
            return static_cast<int>(std::floor(level));
        }
    } // namespace

    // Registers the states with an enter and an update callback each, then starts the machine. The
    // usual round is prepare, spawn, play, dead and back to prepare. A player whose entity already
    // exists skips the preparation, since no spawn point has to be found.
    void PlayerData::AddLifeCycleStates()
    {
        stateMachine.AddState(StartState, nullptr,
                              [this]
                              {
                                  if (playerComponent)
                                  {
                                      // The player's entity came with the saved world.
                                      std::string text = Engine::TextFormat::Format(
                                          TextTable::Get("Player.Welcome"), name, FlooredLevel(level));
                                      // True resets the bar to empty; the later calls pass null
                                      // texts and only move the progress.
                                      ShowSpawnDialog(&text, nullptr, 0.0f, true);
                                      stateMachine.TransitionTo(SpawningState);
                                  }
                                  else
                                      stateMachine.TransitionTo(PrepareSpawnState);
                              });
        stateMachine.AddState(
            PrepareSpawnState,
            [this]
            {
                // Must come first: it sets spawnMode, which picks the greeting here and the kind
                // of search in this state's update.
                ChooseSpawnPosition();
                if (spawnMode == 2)
                {
                    std::string text =
                        Engine::TextFormat::Format(TextTable::Get("Player.Respawn"), name, FlooredLevel(level));
                    const std::string& small = TextTable::Get("Player.RespawnHint");
                    ShowSpawnDialog(&text, &small, 0.0f, true);
                }
                else
                {
                    std::string text =
                        Engine::TextFormat::Format(TextTable::Get("Player.Welcome"), name, FlooredLevel(level));
                    ShowSpawnDialog(&text, nullptr, 0.0f, true);
                }
                // Asks for terrain contents only (visibility distance 0), because the searches
                // read cells and need nothing drawn. The column search reaches 30 blocks along x
                // and z, so its corners lie about 42 blocks from the centre, within the 64
                // requested.
                terrain->Updater()->SetUpdateLocation(playerIndex, Engine::Vector2(spawnPosition.X, spawnPosition.Z),
                                                      0.0f, SpawnContentDistance);
                stateEnterTime = Engine::Time::FrameStartTime;
            },
            [this]
            {
                // The progress is polled about ten times a second instead of every frame.
                if (!Engine::Time::PeriodicEvent(0.1, 0.0))
                    return;
                float p = terrain->Updater()->GetUpdateProgress(playerIndex, 0.0f, SpawnContentDistance);
                // Preparing fills the first half of the bar and the spawning state the second: p =
                // 0.6 gives 0.3 here and 0.8 there.
                ShowSpawnDialog(nullptr, nullptr, 0.5f * p, false);
                // Waits for the full area, but no longer than SpawnTimeout; after that the search
                // runs on whatever terrain there is.
                if (p < 1.0f && Engine::Time::FrameStartTime - stateEnterTime < SpawnTimeout)
                    return;
                // Mode 0 has a provisional point straight from the generator, so whole columns are
                // scored and the height comes from the terrain. Modes 1 and 2 start from a known
                // place, whose height matters too, so the cells up to 8 away in each direction are
                // scored.
                if (spawnMode == 0)
                    spawnPosition = FindSpawnColumn(Engine::Vector2(spawnPosition.X, spawnPosition.Z));
                else if (spawnMode == 1 || spawnMode == 2)
                    spawnPosition = FindSpawnCell(spawnPosition);
                else
                    throw Engine::InvalidOperationException("Unknown spawn mode.");
                stateMachine.TransitionTo(SpawningState);
            });
        stateMachine.AddState(
            SpawningState,
            [this]
            {
                // The clock restarts here, so this state has its own full SpawnTimeout, whatever
                // the preparation used up.
                stateEnterTime = Engine::Time::FrameStartTime;
                Engine::Vector3 centre = spawnPosition;
                // A player that came with the world may stand far from spawnPosition, so the
                // terrain is loaded around the entity itself when there is one.
                if (playerComponent)
                    if (auto* frame = playerComponent->Entity()->FindComponent<FrameComponent>())
                        centre = frame->Position();
                // Now the visible range is requested and no further content distance. It is capped
                // at 64, so a long view distance does not lengthen the wait.
                terrain->Updater()->SetUpdateLocation(playerIndex, Engine::Vector2(centre.X, centre.Z),
                                                      std::min(sky->VisibilityRange(), 64.0f), 0.0f);
            },
            [this]
            {
                if (!Engine::Time::PeriodicEvent(0.1, 0.0))
                    return;
                float p = terrain->Updater()->GetUpdateProgress(playerIndex, std::min(sky->VisibilityRange(), 64.0f),
                                                                0.0f);
                ShowSpawnDialog(nullptr, nullptr, 0.5f + 0.5f * p, false);
                double waited = Engine::Time::FrameStartTime - stateEnterTime;
                // Finished terrain still waits until more than 2 seconds have passed, while the
                // timeout ends the wait at any progress.
                if ((p >= 1.0f && waited > 2.0) || waited >= SpawnTimeout)
                {
                    // An entity loaded with the world is kept; creating another would give this
                    // record two bodies.
                    if (!playerComponent)
                    {
                        SpawnPlayer(spawnMode, spawnPosition);
                        // Comes after SpawnPlayer because the message needs the new entity's body
                        // and interface. On a first spawn there is no death place and nothing is
                        // shown.
                        TellWhereThingsLie();
                    }
                    stateMachine.TransitionTo(PlayingState);
                }
            });
        stateMachine.AddState(PlayingState, [this] { HideSpawnDialog(); },
                              [this]
                              {
                                  // The order matters: without an entity there is no health to
                                  // read, so the player is spawned anew. Health at 0 or below only
                                  // records the time of death; the next update sees deathTime and
                                  // enters the dead state.
                                  if (!playerComponent)
                                      stateMachine.TransitionTo(PrepareSpawnState);
                                  else if (deathTime)
                                      stateMachine.TransitionTo(DeadState);
                                  else if (HealthComponent* health = playerComponent->Health();
                                           health && health->Health() <= 0.0f)
                                      deathTime = Engine::Time::RealTime();
                              });
        stateMachine.AddState(DeadState, [this] { EnterDead(); }, [this] { UpdateDead(); });
        // Comes last, when the states it leads to have all been registered.
        stateMachine.TransitionTo(StartState);
    }

    // True for a dead player too: ready means that the spawning is over, not that the player is
    // alive.
    bool PlayerData::IsReady() const
    {
        const std::string& state = stateMachine.CurrentStateName();
        return state == PlayingState || state == DeadState;
    }

    void PlayerData::Update()
    {
        stateMachine.Update();
    }

    // Looks for the view that shows this player and remembers it, so the search runs only until
    // one is found. Returns null when there is none; the pointer does not own the view.
    GameViewWidget* PlayerData::FindView()
    {
        if (!view && views)
            for (const auto& candidate : views->GameViews())
                if (candidate->PlayerData() == this)
                {
                    view = candidate.get();
                    break;
                }
        return view;
    }

    // For callers that cannot go on without a view: it throws where FindView would return null.
    GameViewWidget& PlayerData::View()
    {
        if (!FindView())
            throw Engine::InvalidOperationException("The player has no game view.");
        return *view;
    }

    // Sets the provisional spawnPosition and spawnMode: 2 for a player who already has a point, 1
    // for one who starts near a shared point or another player, 0 for a point fresh from the
    // generator. The zero vector stands for "not chosen yet" throughout.
    void PlayerData::ChooseSpawnPosition()
    {
        if (spawnPosition != Engine::Vector3::Zero)
        {
            spawnMode = 2;
            return;
        }
        if (registry->GlobalSpawnPosition() != Engine::Vector3::Zero)
        {
            spawnPosition = registry->GlobalSpawnPosition();
            spawnMode = 1;
            return;
        }
        // This player cannot be picked here, as its own position is known to be zero by now. The
        // first other player with a point is taken, in registry order.
        const PlayerData* placed = nullptr;
        for (const auto& player : registry->Players())
            if (player->SpawnPosition() != Engine::Vector3::Zero)
            {
                placed = player.get();
                break;
            }
        if (placed)
        {
            FrameComponent* frame = placed->PlayerComponent()
                                        ? placed->PlayerComponent()->Entity()->FindComponent<FrameComponent>()
                                        : nullptr;
            // Where the other player stands now is preferred; its spawn point serves when it has
            // no entity or no frame.
            spawnPosition = frame ? frame->Position() : placed->SpawnPosition();
            spawnMode = 1;
        }
        else
        {
            ContentGenerator* generator = terrain->ContentGenerator();
            // Without a generator there is no source left for a point, so the spawn stops here
            // rather than using the zero vector, which would read as unset.
            if (!generator)
                throw Engine::InvalidOperationException("The player's world has no content generator.");
            spawnPosition = generator->FindSpawnPosition();
            spawnMode = 0;
        }
        // Later players start near the first one's provisional point, not its refined one.
        registry->GlobalSpawnPosition(spawnPosition);
    }

    void PlayerData::EnterDead()
    {
        // The camera is switched even when the entity is already gone; the rest needs the entity
        // and is skipped then.
        GameViewWidget& gameView = View();
        gameView.ActiveCamera(gameView.FindCamera<FrozenCamera>(true));
        if (!playerComponent)
            return;
        if (BodyComponent* body = playerComponent->Body())
        {
            // The middle of the body's box is kept, as the entity will be removed before the
            // respawned player is told where the things lie.
            Engine::BoundingBox box = body->BoundingBox();
            deathPlace = (box.Min + box.Max) / 2.0f;
        }
        HealthComponent* health = playerComponent->Health();
        // A missing health component and an empty cause both fall back to the default text.
        std::string cause = health && !health->DeathCause().empty() ? health->DeathCause()
                                                                     : TextTable::Get("Player.DefaultDeathCause");
        std::string text = Engine::TextFormat::Format(TextTable::Get("Player.Death"), cause);
        const WorldSettings& settings = *worldInfo->WorldSettings;
        std::string message;
        if (settings.GameMode == GameMode::Harsh)
            message = Engine::TextFormat::Format(TextTable::Get("Player.DeathHarsh"), text,
                                                 TextTable::Get("GameMode.Harsh"));
        else if (ReturnsToCheckpoint())
            message = Engine::TextFormat::Format(TextTable::Get("Player.DeathCheckpoint"), text);
        else
            message = Engine::TextFormat::Format(TextTable::Get("Player.DeathRespawn"), text);
        // The message and its prompt stay until the player spawns again (the player's interface goes
        // with the entity then): a dead view without the prompt leaves the player lost.
        if (PlayerGuiComponent* gui = playerComponent->PlayerGui())
            gui->DisplayLargeMessage(TextTable::Get("Player.DeathTitle"), message,
                                     std::numeric_limits<float>::infinity(), 1.5f);
        // Death costs half the level, rounded down but never below 1: 7.8 becomes 3, and 1.5
        // becomes 1.
        level = std::max(1.0f, std::floor(level / 2.0f));
    }

    void PlayerData::TellWhereThingsLie()
    {
        // The place is taken and cleared before any early return, so a death is reported at most
        // once, even when nothing can be shown.
        std::optional<Engine::Vector3> place = deathPlace;
        deathPlace.reset();
        BodyComponent* body = playerComponent ? playerComponent->Body() : nullptr;
        PlayerGuiComponent* gui = playerComponent ? playerComponent->PlayerGui() : nullptr;
        auto* dropped = container->FindSubsystem<DroppedItemSubsystem>(false);
        if (!place || body == nullptr || gui == nullptr || dropped == nullptr)
            return;
        // The things fly a few cells from the body as they fall.
        bool lying = false;
        // Items already marked for removal do not count, and one remaining item close enough
        // suffices. This distance includes height, unlike the one shown to the player.
        for (const auto& item : dropped->DroppedItems())
            lying = lying || (!item->ToRemove && Engine::Vector3::Distance(item->Position, *place) < ThingsSpread);
        if (!lying)
            return;
        Engine::Vector3 way = *place - body->Position();
        // Only the horizontal way counts, so a place straight below reads as "here", not as a
        // distance with a meaningless direction.
        way.Y = 0.0f;
        float distance = way.Length();
        std::string text;
        if (distance < 2.0f)
            text = TextTable::Get("Player.ThingsHere");
        else
        {
            // One of eight ways as the player faces on arriving, ahead first and round to the right.
            Engine::Matrix matrix = body->Matrix();
            float ahead = Engine::Vector3::Dot(way, matrix.Forward()), right = Engine::Vector3::Dot(way, matrix.Right());
            // Rounds the angle to the nearest eighth of a turn, from -4 to 4. Straight right is a
            // quarter turn, sector 2; straight left is -2.
            int sector = static_cast<int>(std::lround(std::atan2(right, ahead) / (std::numbers::pi_v<float> / 4.0f)));
            static constexpr const char* Ways[8] = {"Player.WayAhead",  "Player.WayAheadRight", "Player.WayRight",
                                                    "Player.WayBehindRight", "Player.WayBehind", "Player.WayBehindLeft",
                                                    "Player.WayLeft", "Player.WayAheadLeft"};
            // Adding 8 before the remainder keeps the index in range: left, -2, becomes 6, and
            // both 4 and -4 become 4, behind.
            text = Engine::TextFormat::Format(TextTable::Get("Player.ThingsThere"),
                                              static_cast<int>(std::lround(distance)),
                                              TextTable::Get(Ways[(sector + 8) % 8]));
        }
        gui->DisplaySmallMessage(text, Engine::Color::White, true, true);
    }

    // Decides both the death message and what a key press does afterwards, so the two agree as
    // long as the settings and the backup do not change in between.
    bool PlayerData::ReturnsToCheckpoint() const
    {
        const WorldSettings& settings = *worldInfo->WorldSettings;
        if (settings.GameMode != GameMode::Checkpoint || settings.AdjustableFlags[1])
            return false;
        // A world made in checkpoint mode (not turned into it) has no checkpoint yet: reopening it
        // would load the dead player again, so its player respawns like any other.
        const Game::WorldInfo* world = GameSession::WorldInfo();
        return world && WorldStore::BackupExists(world->DirectoryName, WorldStore::CheckpointBackupName);
    }

    void PlayerData::UpdateDead()
    {
        // Reached after the entity has been removed, by the last step of this method or otherwise;
        // the spawn cycle then starts over.
        if (!playerComponent)
        {
            stateMachine.TransitionTo(PrepareSpawnState);
            return;
        }
        GameViewWidget& gameView = View();
        if (!deathTime || Engine::Time::RealTime() - *deathTime <= DeadInputDelay)
            return;
        ContainerWidget* gui = gameView.GuiWidget();
        // While a dialog is open its input is not taken as a wish to respawn, so an open game menu
        // is not stacked with a second one.
        if ((gui && DialogManager::HasDialogs(gui)) || !gameView.Input().Any())
            return;
        const WorldSettings& settings = *worldInfo->WorldSettings;
        if (settings.GameMode == GameMode::Harsh)
        {
            // A harsh world has no second life: the game menu, whose quit leaves the world. Put away,
            // it comes back with the next key.
            DialogManager::ShowDialog(gui, std::make_shared<GameMenuDialog>(*playerComponent));
            return;
        }
        if (ReturnsToCheckpoint())
        {
            // The world is left (and saved), then its files are replaced by the checkpoint's and it
            // opens again.
            ScreenManager::SwitchScreen(ScreenManager::WorldLoadingScreenName,
                                        {std::make_shared<Game::WorldInfo>(*GameSession::WorldInfo()),
                                         std::string(WorldStore::CheckpointBackupName)});
            return;
        }
        // An ordinary respawn only removes the body; a later update finds no playerComponent and
        // moves on. Holding the returned pointer keeps the entity alive until this method ends.
        std::shared_ptr<Entities::Entity> keep = container->RemoveEntity(*playerComponent->Entity(), true);
    }

    // Creates the dialog on first use and updates it afterwards. A null text leaves the one
    // already shown as it is.
    void PlayerData::ShowSpawnDialog(const std::string* largeText, const std::string* smallText, float progress,
                                     bool resetProgress)
    {
        if (resetProgress)
            spawnProgress = 0.0f;
        // The bar never runs backwards between resets: after 0.4, a reported 0.3 still shows 0.4.
        // That is why a new spawn has to reset it first.
        spawnProgress = std::max(spawnProgress, progress);
        if (!spawnDialog)
        {
            // Over the whole interface rather than the player's view: the view goes with the world,
            // and a dialog fading out must not outlive the widget it stands over.
            spawnDialog = std::make_shared<SpawnDialog>();
            DialogManager::ShowDialog(nullptr, spawnDialog);
        }
        // Repeated on each call and skipped while the world's settings are not there yet.
        if (worldInfo && worldInfo->WorldSettings)
            spawnDialog->SetValue(worldInfo->WorldSettings->AdjustableValue);
        if (largeText)
            spawnDialog->LargeText(*largeText);
        if (smallText)
            spawnDialog->SmallText(*smallText);
        spawnDialog->Progress(spawnProgress);
    }

    void PlayerData::HideSpawnDialog()
    {
        // Nothing to do when no dialog is up, so a repeated call is harmless.
        if (!spawnDialog)
            return;
        DialogManager::HideDialog(spawnDialog.get());
        // Dropping the pointer makes the next ShowSpawnDialog build a new dialog instead of
        // updating the hidden one.
        spawnDialog.reset();
    }
} // namespace Game
