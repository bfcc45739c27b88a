#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/math/Point2.h"

namespace Game
{
    // Where the compressed chunk store keeps its blobs: one byte string per chunk point. Not safe for
    // two threads at once; the compressed chunk store serialises every call under its own lock.
    class ChunkBlobStorage
    {
    public:
        // The longest blob a storage keeps.
        static constexpr int MaxBlobLength = 1048576;

        virtual ~ChunkBlobStorage() = default;

        // Prepares the storage in the world's directory; the suffix tells apart stores that live side
        // by side (a world being converted writes into a store of its own).
        virtual void Open(const std::string& directory, const std::string& suffix) = 0;
        // Copies the chunk's blob into the buffer from offset 0 and answers its length, or -1 when
        // the chunk has no blob. A blob longer than the buffer is an invalid-operation error.
        virtual int ReadBlob(Engine::Point2 chunk, std::span<std::uint8_t> buffer) = 0;
        // Stores buffer[0 .. length) as the chunk's blob.
        virtual void WriteBlob(Engine::Point2 chunk, const std::uint8_t* buffer, int length) = 0;
        // Closes the storage's files.
        virtual void Dispose() = 0;
    };
} // namespace Game
