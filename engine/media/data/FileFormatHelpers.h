#pragma once

#include "engine/core/Exceptions.h"
#include "engine/media/data/PeekStream.h"
#include "engine/platform/FileStorage.h"

#include <istream>
#include <string>

// The steps every file-format front end (images, models) takes the same way.
namespace Engine::FileFormatHelpers
{
    // Detects the format on the first headSize bytes, then loads from the start; the stream need not seek.
    template <typename Detect, typename LoadAs>
    auto LoadDetected(std::istream& stream, int headSize, Detect detect, LoadAs load)
    {
        PeekStream peek(stream, headSize);
        auto format = [&]
        {
            auto head = peek.GetBufferStream();
            return detect(*head);
        }();
        return load(peek, format);
    }

    // Creates the storage file anew, lets save write it, and makes sure every byte reached it.
    template <typename SaveTo>
    void SaveToFile(const std::string& path, const char* failure, SaveTo save)
    {
        auto file = FileStorage::OpenFile(path, 2);
        save(*file);
        file->flush();
        if (!*file)
            throw IOException(failure);
    }
}
