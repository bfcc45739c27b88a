// Feeds arbitrary bytes to the image decoders: the first byte picks BMP, PNG, raw, JPEG or detection,
// the rest is the file. Every outcome must be an image or one of the engine's exceptions, never a
// crash, a hang or an allocation out of proportion to the input. With detection the size is read
// from the header first, and an image that then decodes has that size.
#include "engine/core/Exceptions.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    int choice = data[0] % 5;
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data + 1), size - 1), std::ios_base::in | std::ios_base::binary);
    try
    {
        std::optional<Engine::ImageSize> header;
        if (choice == 4)
        {
            try
            {
                header = Engine::ImageFile::ReadSize(stream);
            }
            catch (const Engine::Exception&)
            {
            }
            if (stream.tellg() != 0)
                __builtin_trap();
        }
        auto image = choice < 4 ? Engine::ImageFile::Load(stream, static_cast<Engine::ImageFileFormat>(choice)) : Engine::ImageFile::Load(stream);
        if (image->Pixels.size() != static_cast<std::size_t>(image->Width) * static_cast<std::size_t>(image->Height))
            __builtin_trap();
        if (header && (header->Width != image->Width || header->Height != image->Height))
            __builtin_trap();
    }
    catch (const Engine::Exception&)
    {
    }
    return 0;
}
