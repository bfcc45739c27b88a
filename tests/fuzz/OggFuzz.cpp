// Feeds arbitrary bytes to the Ogg Vorbis path: opening, streamed decoding, seeking and loading must
// end in one of the engine's exceptions, never a crash, a hang or an unbounded allocation.
#include "engine/core/Exceptions.h"
#include "engine/media/data/MemoryReadStream.h"
#include "engine/media/data/Ogg.h"
#include "engine/media/data/SoundData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    try
    {
        auto source = Engine::Ogg::Stream(std::make_unique<Engine::MemoryReadStream>(bytes));
        std::vector<std::uint8_t> chunk(8192);
        // A bounded amount of decoding: hostile files may state any length.
        for (int i = 0; i < 64 && source->Read(chunk, 0, static_cast<int>(chunk.size())) > 0; ++i)
        {
        }
        (void)source->BytesCount();
        source->Position(0);
        source->Read(chunk, 0, 100);
    }
    catch (const Engine::Exception&)
    {
    }
    try
    {
        Engine::MemoryReadStream stream(bytes);
        (void)Engine::SoundData::Load(stream, Engine::SoundFileFormat::Ogg);
    }
    catch (const Engine::Exception&)
    {
    }
    return 0;
}
