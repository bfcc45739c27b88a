#pragma once

#include <string>

#include "game/worlds/FormatStepConverter.h"

namespace Game
{
    // Format step 25 to 26: 16-bit cells (content 8 bits, light 4, data 4) become 32-bit cell values
    // (content 10 bits, light 4, data 18), in the world file and in the chunk file, which moves from
    // the offset-directory layout to the index-directory one. Some contents merge on the way and
    // their data bits are re-encoded.
    class CellValueWideningConverter : public FormatStepConverter
    {
    public:
        CellValueWideningConverter() : FormatStepConverter(25, 26) {}

        // The new chunk file and world file are written under temporary names and put in place
        // together, so that the world never says format 26 beside chunks of format 25.
        void ConvertWorld(const std::string& directory) override;
        // Writes the new chunk file under its temporary name; the old chunk file stays.
        static void ConvertChunkFile(const std::string& directory);

        static int UpgradeCellValue(int old);
        static void RemapContentAndData(int& content, int& light, int& data);

    protected:
        void ConvertValues(pugi::xml_node root) override;
    };
} // namespace Game
