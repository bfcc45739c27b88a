/*
 * Does two separate jobs: it rewrites type texts in a loaded world file, and it moves an old data
 * folder to its new place. The move runs on a detached thread, and its outcome goes back through
 * the dispatcher, which closes the busy dialog, shows the result and reloads the settings.
 */
#include "game/worlds/TypeNameRenameConverter.h"

#include <memory>
#include <thread>

#include "engine/platform/Dispatcher.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "entity/EntityNames.h"
#include "entity/XmlHelpers.h"
#include "game/dialogs/BusyDialog.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/MessageDialog.h"
#include "game/shell/ExceptionReporter.h"
#include "game/shell/SettingsManager.h"
#include "game/worlds/WorldFormatNames.h"

using Engine::FileStorage;

namespace Game
{
    namespace
    {
        // Visits the elements below the root in document order without recursion: a world file
        // from elsewhere may nest deeply.
        struct TypeRenamer : pugi::xml_tree_walker
        {
            bool for_each(pugi::xml_node& node) override
            {
                // Other nodes are passed over, but returning true still lets the walk go down into
                // their children.
                if (node.type() != pugi::node_element || std::string_view(node.name()) != Entities::Names::ValueElement)
                    return true;
                pugi::xml_attribute type = node.attribute(Entities::Names::TypeAttribute);
                if (!type)
                    return true;
                // The comparison is exact and case-sensitive, so "String" becomes "string" while
                // an already current name stays. No new name is also an old one, so a second run
                // changes nothing.
                for (const auto& [oldName, newName] : WorldFormatNames::TypeNameRenames)
                {
                    if (oldName == type.value())
                    {
                        // The new name is a string view, while set_value needs terminated text,
                        // hence the copy.
                        type.set_value(std::string(newName).c_str());
                        break;
                    }
                }
                return true;
            }
        };
    } // namespace

    void TypeNameRenameConverter::ConvertValues(pugi::xml_node root)
    {
        RenameValueTypes(root);
    }

    void TypeNameRenameConverter::RenameValueTypes(pugi::xml_node root)
    {
        TypeRenamer renamer;
        // The traversal starts below the root; the root element itself is not visited.
        root.traverse(renamer);
    }

    void TypeNameRenameConverter::MoveFile(const std::string& file, const std::string& targetFolder)
    {
        // The copy comes first, so if it throws, the source file has not been deleted.
        FileStorage::CopyFile(file, FileStorage::CombinePaths(targetFolder, FileStorage::GetFileName(file)));
        FileStorage::DeleteFile(file);
        Engine::Log::Information("Moved " + file);
    }

    int TypeNameRenameConverter::MoveFolder(const std::string& source, const std::string& target)
    {
        // The target must exist before files are copied into it; an existing folder is merged
        // into.
        if (!FileStorage::DirectoryExists(target))
            FileStorage::CreateDirectory(target);
        int count = 0;
        // Only files are counted: a folder with 2 files and a sub-folder of 3 answers 5.
        for (const std::string& name : FileStorage::ListDirectoryNames(source))
            count += MoveFolder(FileStorage::CombinePaths(source, name), FileStorage::CombinePaths(target, name));
        for (const std::string& name : FileStorage::ListFileNames(source))
        {
            MoveFile(FileStorage::CombinePaths(source, name), target);
            ++count;
        }
        // Reached only when everything inside has moved. After an exception the old folder
        // remains, so a later MigrateOldFolder finds it and goes on with what is left.
        FileStorage::DeleteDirectory(source);
        Engine::Log::Information("Moved " + source);
        return count;
    }

    void TypeNameRenameConverter::MigrateOldFolder()
    {
        // A completed move deletes the old folder, so later calls end here without a dialog.
        if (!FileStorage::DirectoryExists(OldDataFolder))
            return;
        Engine::Log::Information("Moving the old data folder.");
        auto dialog = std::make_shared<BusyDialog>("Moving data", "Your worlds and settings are being moved.");
        DialogManager::ShowDialog(nullptr, dialog);
        // The thread is detached, so this method returns while files are still moving. Capturing
        // the shared pointer keeps the dialog alive until the final callback has used it.
        std::thread(
            [dialog]
            {
                std::string title;
                std::string text;
                // An exception that left the thread function would terminate the program, so a
                // failure is turned into a title and text for the player.
                try
                {
                    int count = MoveFolder(OldDataFolder, DataFolder);
                    title = "Data moved";
                    text = std::to_string(count) + " files were moved.";
                }
                catch (const std::exception& e)
                {
                    title = "Moving data failed";
                    text = e.what();
                    Engine::Log::Error(std::string("Moving the old data folder failed: ") + e.what());
                    ExceptionReporter::ReportException("Moving the old data folder", &e);
                }
                // Title and text are captured by copy, because the thread may have ended before
                // the callback runs. Success and failure both pass through here, so the busy
                // dialog is closed either way.
                Engine::Dispatcher::Dispatch(
                    [dialog, title, text]
                    {
                        DialogManager::HideDialog(dialog.get());
                        DialogManager::ShowDialog(nullptr,
                                                  std::make_shared<MessageDialog>(title, text, "OK", "", nullptr));
                        // The moved folder may hold a settings file.
                        SettingsManager::Load();
                    });
            })
            .detach();
    }
} // namespace Game
