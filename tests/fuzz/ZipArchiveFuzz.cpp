// Feeds arbitrary bytes to the ZIP reader: opening, listing and extracting must end in one of the
// engine's exceptions, never a crash, a hang or an unbounded allocation.
#include "game/common/ZipArchive.h"

#include "engine/core/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto stream = std::make_unique<std::stringstream>(std::string(reinterpret_cast<const char*>(data), size));
    try
    {
        auto archive = Game::ZipArchive::Open(std::move(stream));
        archive->MaxEntrySize = 1 << 20;
        archive->MaxTotalSize = 4 << 20;
        for (const auto& entry : archive->ReadEntries())
        {
            try
            {
                std::stringstream out;
                archive->ExtractEntry(entry, out);
            }
            catch (const Engine::Exception&)
            {
            }
        }
    }
    catch (const Engine::Exception&)
    {
    }
    return 0;
}
