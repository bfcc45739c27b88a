// Feeds arbitrary bytes to the WAV reader: the header scan, loading and streamed reading must end in
// one of the engine's exceptions, never a crash, a hang or an unbounded allocation.
#include "engine/core/Exceptions.h"
#include "engine/media/data/MemoryReadStream.h"
#include "engine/media/data/SoundData.h"
#include "engine/media/data/StreamingSource.h"
#include "engine/media/data/Wav.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    try
    {
        Engine::MemoryReadStream stream(bytes);
        auto sound = Engine::SoundData::Load(stream);
        if (sound->ChannelsCount == 2 && !sound->Data.empty())
            sound->ConvertToMono();
    }
    catch (const Engine::Exception&)
    {
    }
    try
    {
        auto source = Engine::Wav::Stream(std::make_unique<Engine::MemoryReadStream>(bytes));
        std::vector<std::uint8_t> chunk(4 * 1000);
        while (source->Read(chunk, 0, static_cast<int>(chunk.size())) > 0)
        {
        }
        source->Position(source->BytesCount() / (2 * source->ChannelsCount()));
        source->Position(0);
        source->Duplicate()->Read(chunk, 0, 4 * 10);
    }
    catch (const Engine::Exception&)
    {
    }
    return 0;
}
