/*
 * Drains a decoded source into an output stream and manages the lifetime of the stream that a
 * source reads.
 */
#include "engine/media/data/StreamingSource.h"

#include "engine/core/Exceptions.h"

#include <fstream>
#include <vector>

namespace Engine
{
    void StreamingSource::CopyTo(std::ostream& destination)
    {
        std::vector<std::uint8_t> chunk(4096);
        while (true)
        {
            int n = Read(chunk, 0, 4096);
            if (n > 0)
                destination.write(reinterpret_cast<const char*>(chunk.data()), n);
            if (!destination)
                throw IOException("Unable to write the decoded sound");
            // A short read means the end: 5000 bytes arrive as 4096 and 904, while 8192 need a
            // third read that returns 0.
            if (n < 4096)
                break;
        }
    }

    // The raw pointer is declared first in the class, so it is taken before the unique_ptr is
    // moved.
    SourceStream::SourceStream(std::unique_ptr<std::istream> owned) : stream(owned.get()), owned(std::move(owned)), leaveOpen(false)
    {
        if (!stream)
            throw ArgumentNullException("stream");
    }

    void SourceStream::Release()
    {
        // Makes repeated calls harmless.
        if (!stream)
            return;
        if (!owned && !leaveOpen)
        {
            if (auto* file = dynamic_cast<std::ifstream*>(stream))
                file->close();
            else if (auto* file2 = dynamic_cast<std::fstream*>(stream))
                file2->close();
        }
        owned.reset();
        stream = nullptr;
    }
}
