// Feeds arbitrary bytes to the clothing table's reader. Bad input must end in one of the engine's
// exceptions, never a crash, a hang or an unbounded allocation; a table that reads must hold each
// index 0 .. count - 1 once, in a slot 0..3, and list every record in the catalogue order.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/core/Exceptions.h"
#include "entity/XmlHelpers.h"
#include "game/blocks/items/BodyTextureItemBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<Game::BodyTextureRecord> records;
    try
    {
        auto document =
            Entities::XmlHelpers::LoadXmlFromString(std::string_view(reinterpret_cast<const char*>(data), size), false);
        records = Game::BodyTextureItemBlock::ReadRecords(document.Root());
    }
    catch (const Engine::Exception&)
    {
        return 0;
    }
    if (records.size() > 256)
        abort();
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].Index != static_cast<int>(i) || records[i].Slot < 0 || records[i].Slot > 3 ||
            records[i].DisplayOrder < 0 || records[i].DisplayOrder >= static_cast<int>(records.size()))
            abort();
    return 0;
}
