#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace Entities
{
    class EntityContainer;
}

namespace Game
{
    class ContainerWidget;
    class UpdateSubsystem;
    class WorldInfo;
    class WorldSaveStep;

    // The one world being played: its entity container, loaded from the world file of a world folder,
    // updated once per frame and saved back on a background task. Everything here runs on the main
    // thread except the save task, which works only on its own snapshot of the world.
    class GameSession
    {
    public:
        // The key under which the views subsystem finds the game's view widget; the game screen's
        // layout names that widget the same.
        static constexpr const char* ViewsWidgetKey = "GameWidgets";

        // The loaded world's container and record; null when no world is loaded.
        static Entities::EntityContainer* Container();
        static const Game::WorldInfo* WorldInfo();
        // Whether the loaded world lay where the game cannot write (read-only storage, a folder of
        // another owner) when it was loaded: it is played, and its saves fail without changing it.
        static bool IsWorldReadOnly();
        // Raised by CloseWorld before the container is disposed.
        static inline Engine::Event<Entities::EntityContainer&> WorldClosing;
        // Shows a failed save's message to the player (set by the dialogs); called on the main thread.
        // Without one the failure is only logged. Failing saves are shown once: the next failure is
        // shown again only after a save has gone through.
        static inline std::function<void(const std::string& message)> SaveFailurePresenter;

        // Closes the current world, then loads the world's container from its world file (the
        // world's folder and the view widget supplied as overrides). The world must be of the
        // current format (WorldVersionManager::UpgradeWorld first). A missing or damaged world file,
        // an unknown template or a container without update subsystem throws.
        static void LoadWorld(const Game::WorldInfo& world, ContainerWidget* viewsWidget);
        // Saves the current world: the snapshot is taken now; the world file is written on a
        // background task, after any save still running. With wait, returns when the file is
        // written. A failing save never throws: it is shown when asked (else logged). No world: no-op.
        // A save commits as one step: the task prepares the save steps that the snapshot handed in,
        // writes the world file (the commit) and then finishes the steps. A step that cannot be
        // prepared, or a world file that cannot be written, leaves the last complete save as it was,
        // and what the failed save held goes with the next one.
        static void SaveWorld(bool waitForCompletion, bool showErrorMessage);
        // Hands in a part of the snapshot being taken that is stored beside the world file (main
        // thread, from a subsystem's Save). Outside a save of the session (a container saved by
        // other code) the step is prepared and finished at once, a failure logged.
        static void AddSaveStep(std::shared_ptr<WorldSaveStep> step);
        // The last save that ended failed.
        static bool LastSaveFailed();
        // One frame of the world's update subsystem; nothing without a world.
        static void UpdateWorld();
        // Raises WorldClosing and disposes the container; a running save is waited for first, since
        // its steps finish through the world's subsystems.
        static void CloseWorld();
        // Ends the world as the game ends with it still open: saves it (waiting) unless it has not
        // run since it was last saved or loaded, then closes it. A save that cannot start is logged;
        // the world is closed all the same. No world: no-op. Main thread, while the graphics device
        // lives.
        static void SaveAndCloseWorld();
        // Waits until no save is running (tests, shutting down).
        static void WaitForSave();
    };
} // namespace Game
