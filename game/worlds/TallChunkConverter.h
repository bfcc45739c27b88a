#pragma once

#include <string>

#include "game/worlds/FormatStepConverter.h"

namespace Game
{
    // Format step 29 to 30: chunks become 256 cells high (the upper half empty) and a few contents
    // merge. New files are written under the temporary extension, the replaced chunk file is kept
    // under the backup extension, and only then are they put in place; a failure restores the
    // world as it was.
    class TallChunkConverter : public FormatStepConverter
    {
    public:
        TallChunkConverter() : FormatStepConverter(29, 30) {}

        void ConvertWorld(const std::string& directory) override;
        // The converted world file, under the temporary name.
        void ConvertWorldFile(const std::string& directory);
        // The 256-high chunk file under the temporary name; the old file then takes its backup name.
        static void ConvertChunkFile(const std::string& directory);

        static int RemapCellContent(int value);
        static void RemapContent(int& content, int& light, int& data);

        // Free bytes needed for a step that writes this many new bytes: the bytes and 50 MiB; too
        // few is an invalid-operation error naming the MiB needed.
        static void CheckFreeSpace(std::int64_t needed);

    protected:
        void ConvertValues(pugi::xml_node root) override;
    };
} // namespace Game
