#pragma once

#include <string>

#include "game/worlds/FormatStepConverter.h"

namespace Game
{
    // Format step 30 to 31: the chunks of the raw 256-high chunk file move into the compressed
    // chunk store. The store is built under the temporary extension and put in place with the new
    // world file; the raw file is kept under the backup extension until then.
    class CompressedStoreConverter : public FormatStepConverter
    {
    public:
        CompressedStoreConverter() : FormatStepConverter(30, 31) {}

        void ConvertWorld(const std::string& directory) override;
        void ConvertWorldFile(const std::string& directory);
        static void ConvertChunksToStore(const std::string& directory);
    };
} // namespace Game
