#pragma once

#include <string>

#include "game/worlds/FormatStepConverter.h"

namespace Game
{
    // Format step 0 to 1: the oldest worlds kept one file per chunk in a chunk folder, named
    // "<anything>_<x>_<z>[_...].<ext>"; the step gathers them into one chunks file with an offset
    // directory (each record a header and the old file's bytes unchanged), then removes the folder.
    // A file with a bad name or that cannot be read is logged and left out. The new files are put
    // in place together, as by the steps that replace chunk files.
    class ChunkFolderConverter : public FormatStepConverter
    {
    public:
        ChunkFolderConverter() : FormatStepConverter(0, 1) {}

        void ConvertWorld(const std::string& directory) override;
        // Writes the chunks file (a storage path) from the chunk folder; answers the number of chunks
        // gathered.
        static int GatherChunkFiles(const std::string& directory, const std::string& target);
    };
} // namespace Game
