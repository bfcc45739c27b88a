/*
 * Keeps the one open world of the process: loads it from its folder, updates it, saves it in the
 * background and closes it. A save has two halves: the calling thread turns the live container
 * into a snapshot, then a separate thread writes that snapshot to disk together with the save
 * steps collected while it was taken. The SaveCompleted handle joins the halves; a new save and
 * closing both wait on it, so two writes never overlap and a world is not torn down in the middle
 * of one. Loading closes the previous world first, without saving it.
 */
#include "game/shell/GameSession.h"

#include <malloc.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "engine/platform/WaitHandle.h"
#include "engine/serialization/ValueTextConverter.h"
#include "entity/ContainerData.h"
#include "entity/EntityContainer.h"
#include "entity/TemplateTypeSet.h"
#include "entity/ValueTree.h"
#include "entity/XmlHelpers.h"
#include "game/shell/AtomicFile.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/UpdateSubsystem.h"
#include "game/shell/WorldSaveStep.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"

namespace Game
{
    namespace
    {
        // Shared by the calling thread and the save task without a lock. The task touches just the
        // two atomic flags and SaveCompleted; a further field used by the task would need
        // protection of its own.
        struct Statics
        {
            std::unique_ptr<Entities::EntityContainer> Container;
            std::unique_ptr<Game::WorldInfo> WorldInfo;
            // Points into Container and does not own; it has to be cleared whenever Container is
            // released.
            UpdateSubsystem* Updates = nullptr;
            // The world has been updated since it was loaded or its last snapshot was taken.
            bool RunSinceSave = false;
            // The world's folder could not be written when it was loaded.
            bool ReadOnly = false;
            // Set while no save task runs.
            Engine::WaitHandle SaveCompleted{false, true};
            // Stays joinable after its work is done, until the next SaveWorld or the destructor
            // joins it.
            std::thread SaveTask;
            // The steps that the snapshot being taken has handed in.
            std::vector<std::shared_ptr<WorldSaveStep>> SnapshotSteps;
            // Tells AddSaveStep whether a step belongs to the session's save or has to commit by
            // itself.
            bool TakingSnapshot = false;
            // A failure has been shown and no save has gone through since.
            std::atomic<bool> FailureShown{false};
            // Set by every failed write, whether or not the player is told; FailureShown changes
            // to true just for saves that may show a message.
            std::atomic<bool> LastSaveFailed{false};

            // The body runs before the members are destroyed, so the task still finds its flags
            // and handle alive. Destroying a thread that is still joinable would end the process
            // through std::terminate.
            ~Statics()
            {
                // A save still under way at exit is finished, not cut off.
                if (SaveTask.joinable())
                    SaveTask.join();
            }
        };

        Statics& SessionStatics()
        {
            static Statics statics;
            return statics;
        }

        void ReleaseUnusedMemory()
        {
            // Hands free heap pages back to the system; called after loading and closing, when
            // large blocks have just been freed.
            malloc_trim(0);
        }

        // Writes the snapshot as the world file of the folder, keeping the previous file as backup.
        void WriteWorldFile(const Entities::ContainerData& snapshot, const std::string& directory)
        {
            WorldStore::BackupWorldFile(directory);
            pugi::xml_document document;
            pugi::xml_node root = document.append_child(WorldFile::RootElement);
            snapshot.Save(root);
            // Set after the snapshot has written to the root, so that nothing it writes there can
            // replace the current format version.
            Entities::XmlHelpers::SetAttributeText(root, WorldFile::VersionAttribute,
                                                   WorldVersionManager::CurrentWorldFormatVersion());
            if (!Engine::FileStorage::DirectoryExists(directory))
                Engine::FileStorage::CreateDirectory(directory);
            AtomicFile::WriteXml(Engine::FileStorage::CombinePaths(directory, WorldFile::FileName), root);
        }
    } // namespace

    // Null while no world is open. The pointer is valid until CloseWorld, which LoadWorld calls
    // too.
    Entities::EntityContainer* GameSession::Container()
    {
        return SessionStatics().Container.get();
    }

    const WorldInfo* GameSession::WorldInfo()
    {
        return SessionStatics().WorldInfo.get();
    }

    // Judged once, when the world is loaded; false while no world is open.
    bool GameSession::IsWorldReadOnly()
    {
        return SessionStatics().Container && SessionStatics().ReadOnly;
    }

    // The world argument must not be the object that WorldInfo() returns, as CloseWorld destroys
    // that one before the argument is read. The session keeps its own copy.
    void GameSession::LoadWorld(const Game::WorldInfo& world, ContainerWidget* viewsWidget)
    {
        // Comes before the file is read, so if reading throws, no world is open. What the old
        // world did since its last snapshot is lost unless the caller saved it first.
        CloseWorld();
        Statics& state = SessionStatics();
        const std::shared_ptr<Entities::TemplateTypeSet>& types = ContentTableManager::Database();
        std::string path = Engine::FileStorage::CombinePaths(world.DirectoryName, WorldFile::FileName);

        Entities::ValueTree overrides;
        auto gameInfo = std::make_shared<Entities::ValueTree>();
        gameInfo->SetValue(WorldInfoSubsystem::DirectoryKey, world.DirectoryName);
        overrides.SetValue(WorldFile::GameInfoName, gameInfo);
        auto views = std::make_shared<Entities::ValueTree>();
        views->SetValue(ViewsWidgetKey, viewsWidget);
        overrides.SetValue(WorldFile::ViewsName, views);

        // Declared outside the block so that it outlives the stream and the parsed document, which
        // are both released before the container is built.
        Entities::ContainerData data;
        {
            std::unique_ptr<std::fstream> stream = Engine::FileStorage::OpenFile(path, 0);
            Entities::XmlDocument document = Entities::XmlHelpers::LoadXml(*stream);
            data.Load(*types, document.Root(), &overrides, true);
        }
        state.Container = std::make_unique<Entities::EntityContainer>(types, data);
        // If this lookup throws, Container is already set while Updates is still null, the state
        // that UpdateWorld checks for.
        state.Updates = state.Container->FindSubsystem<UpdateSubsystem>(true);
        state.WorldInfo = std::make_unique<Game::WorldInfo>(world);
        state.RunSinceSave = false;
        state.ReadOnly = !WorldStore::IsWorldWritable(world.DirectoryName);
        if (state.ReadOnly)
            Engine::Log::Warning("The world \"" + world.WorldSettings.Name +
                                 "\" lies where the game cannot write: its saves will fail.");

        const WorldSettings& settings = world.WorldSettings;
        Engine::Log::Information("Loaded world \"" + settings.Name + "\" (mode " +
                                 Engine::ValueTextConverter::ToText(settings.GameMode) + ", terrain " +
                                 Engine::ValueTextConverter::ToText(settings.TerrainGenerationMode) +
                                 ", visibility range " + std::to_string(SettingsManager::VisibilityRange()) +
                                 ", resolution mode " + std::to_string(SettingsManager::ResolutionMode()) + ").");
        ReleaseUnusedMemory();
    }

    // Failures while taking the snapshot are thrown to the caller; failures while writing are not,
    // and show up in the log and in LastSaveFailed. Does nothing without an open world.
    void GameSession::SaveWorld(bool waitForCompletion, bool showErrorMessage)
    {
        Statics& state = SessionStatics();
        if (!state.Container)
            return;
        double start = Engine::Time::RealTime();
        // Taken here, on the main thread, so that the task never touches live game objects.
        state.SnapshotSteps.clear();
        std::shared_ptr<Entities::ContainerData> snapshot;
        state.TakingSnapshot = true;
        try
        {
            snapshot = std::make_shared<Entities::ContainerData>(state.Container->Save());
        }
        catch (...)
        {
            // What the steps sealed goes with the next save.
            state.TakingSnapshot = false;
            state.SnapshotSteps.clear();
            throw;
        }
        state.TakingSnapshot = false;
        std::vector<std::shared_ptr<WorldSaveStep>> steps = std::move(state.SnapshotSteps);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly for the next
        // snapshot.
        state.SnapshotSteps.clear();
        state.RunSinceSave = false;
        // Blocks for an earlier save even when waitForCompletion is false. The join below is
        // needed as well: assigning to a joinable std::thread ends the process.
        state.SaveCompleted.Wait();
        state.SaveCompleted.Reset();
        if (state.SaveTask.joinable())
            state.SaveTask.join();
        std::string directory;
        try
        {
            directory = state.Container->FindSubsystem<WorldInfoSubsystem>(true)->DirectoryName;
        }
        catch (...)
        {
            // The handle is already reset but no task will start to set it; without this the next
            // WaitForSave would block forever.
            state.SaveCompleted.Set();
            throw;
        }
        // The task keeps the template database its snapshot refers to.
        std::shared_ptr<Entities::TemplateTypeSet> types = ContentTableManager::Database();
        state.SaveTask = std::thread(
            [snapshot, directory, types, showErrorMessage, start, steps = std::move(steps)]
            {
                Statics& task = SessionStatics();
                try
                {
                    // Every step prepares before the world file is written, and finishes only
                    // after it. If the second of three steps throws in Prepare, the third is not
                    // prepared, the file is not written and no step finishes.
                    for (const std::shared_ptr<WorldSaveStep>& step : steps)
                        step->Prepare();
                    WriteWorldFile(*snapshot, directory);
                    // The world file is in place here, so the save counts as successful even if a
                    // step fails to finish.
                    task.LastSaveFailed.store(false);
                    task.FailureShown.store(false);
                    for (const std::shared_ptr<WorldSaveStep>& step : steps)
                    {
                        // Caught per step, so that one failure does not keep the later steps from
                        // finishing.
                        try
                        {
                            step->Finish();
                        }
                        catch (const std::exception& e)
                        {
                            Engine::Log::Warning(std::string("A saved part of the world is put in place later: ") +
                                                 e.what());
                        }
                    }
                    // The time runs from the start of SaveWorld, so it includes the snapshot and
                    // any wait for an earlier save.
                    Engine::Log::Information("World saved in " +
                                             std::to_string(std::llround((Engine::Time::RealTime() - start) * 1000.0)) + " ms.");
                }
                catch (const std::exception& e)
                {
                    std::string message = e.what();
                    Engine::Log::Error("The world could not be saved: " + message);
                    task.LastSaveFailed.store(true);
                    // The exchange lets one message through per run of failures: the first failure
                    // finds false and is shown, the second finds true and is only logged, and
                    // after a successful save the next failure is shown again.
                    if (showErrorMessage && !task.FailureShown.exchange(true))
                    {
                        try
                        {
                            // The presenter is looked up inside the dispatched call, not on the
                            // save thread; the message is copied because the task may be gone by
                            // then.
                            Engine::Dispatcher::Dispatch(
                                [message]
                                {
                                    if (GameSession::SaveFailurePresenter)
                                        GameSession::SaveFailurePresenter(message);
                                });
                        }
                        catch (const std::exception&)
                        {
                            // No main thread to show it on: the log line stays.
                        }
                    }
                }
                // Comes last, so that whoever waited finds LastSaveFailed already up to date.
                SessionStatics().SaveCompleted.Set();
            });
        if (waitForCompletion)
            WaitForSave();
    }

    // Returns at once when no save is running. The handle stays set after a wait, so waiting
    // several times in a row is fine. The outcome has to be asked from LastSaveFailed.
    void GameSession::WaitForSave()
    {
        SessionStatics().SaveCompleted.Wait();
    }

    // Steps handed in during a snapshot are queued and later run in that order on the save thread.
    // Otherwise the step runs on the calling thread, and a failure is logged without changing
    // LastSaveFailed.
    void GameSession::AddSaveStep(std::shared_ptr<WorldSaveStep> step)
    {
        if (!step)
            return;
        Statics& state = SessionStatics();
        if (state.TakingSnapshot)
        {
            state.SnapshotSteps.push_back(std::move(step));
            return;
        }
        // A container saved by other code than the session's save has no world file to wait for:
        // the step commits at once.
        try
        {
            step->Prepare();
            step->Finish();
        }
        catch (const std::exception& e)
        {
            Engine::Log::Error(std::string("A saved part of the world could not be stored: ") + e.what());
        }
    }

    // While a save is running this is still the result of the one before; closing a world does not
    // reset it.
    bool GameSession::LastSaveFailed()
    {
        return SessionStatics().LastSaveFailed.load();
    }

    void GameSession::UpdateWorld()
    {
        Statics& state = SessionStatics();
        // A container whose update subsystem could not be found is left loaded but not updated.
        if (state.Container && state.Updates)
        {
            // Set before the update, so that an update that throws halfway still counts as a
            // change to save.
            state.RunSinceSave = true;
            state.Updates->Update();
        }
    }

    void GameSession::CloseWorld()
    {
        Statics& state = SessionStatics();
        if (!state.Container)
            return;
        WaitForSave();
        // Listeners get the container before it is disposed, while the world can still be read.
        WorldClosing.Raise(*state.Container);
        state.Container->Dispose();
        state.Container.reset();
        state.Updates = nullptr;
        state.WorldInfo.reset();
        state.RunSinceSave = false;
        state.ReadOnly = false;
        ReleaseUnusedMemory();
    }

    void GameSession::SaveAndCloseWorld()
    {
        Statics& state = SessionStatics();
        if (!state.Container)
            return;
        // Nothing new to write if no update followed the last snapshot. A save started earlier may
        // still be running then, which the wait below covers.
        if (state.RunSinceSave)
        {
            // A snapshot that throws is logged here, so that the world is still closed.
            try
            {
                SaveWorld(true, false);
            }
            catch (const std::exception& e)
            {
                Engine::Log::Error(std::string("The world could not be saved as the game ended: ") + e.what());
            }
        }
        WaitForSave();
        CloseWorld();
    }
} // namespace Game
