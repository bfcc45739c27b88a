#pragma once

#include <string>

#include "game/worlds/FormatStepConverter.h"

namespace Game
{
    // Format step 23 to 24: value type texts of older worlds take their current names. The class
    // also moves the whole content of the game's old data folder into its data folder, on a
    // background task behind a busy dialog.
    class TypeNameRenameConverter : public FormatStepConverter
    {
    public:
        // Where an earlier release of the game kept its user data.
        static constexpr const char* OldDataFolder = "data:Documents";
        static constexpr const char* DataFolder = "data:";

        TypeNameRenameConverter() : FormatStepConverter(23, 24) {}

        // Renames the type attribute of every value element below the root whose text equals an
        // old type name exactly.
        static void RenameValueTypes(pugi::xml_node root);

        // Starts the move when the old data folder exists: a busy dialog while it runs, a message
        // with the outcome after it, and the settings read again.
        static void MigrateOldFolder();
        // Moves the folder's files (all levels) into the target, recreating the sub-folders, and
        // deletes the emptied folders; answers the number of files moved.
        static int MoveFolder(const std::string& source, const std::string& target);
        static void MoveFile(const std::string& file, const std::string& targetFolder);

    protected:
        void ConvertValues(pugi::xml_node root) override;
    };
} // namespace Game
