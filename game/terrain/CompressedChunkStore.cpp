#include "game/terrain/CompressedChunkStore.h"

#include <zlib.h>

#include "engine/core/Exceptions.h"
#include "engine/platform/Log.h"
#include "game/shell/ExceptionReporter.h"
#include "game/terrain/RegionChunkStore.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    namespace
    {
        constexpr int LightBits = 0x3C00;
        constexpr int LongRunTag = 15;

        std::string ChunkText(const TerrainChunk& chunk)
        {
            return "(" + std::to_string(chunk.Coords.X) + ", " + std::to_string(chunk.Coords.Y) + ")";
        }

        void PutWord(std::uint8_t* bytes, int value)
        {
            auto v = static_cast<std::uint32_t>(value);
            bytes[0] = static_cast<std::uint8_t>(v);
            bytes[1] = static_cast<std::uint8_t>(v >> 8);
            bytes[2] = static_cast<std::uint8_t>(v >> 16);
            bytes[3] = static_cast<std::uint8_t>(v >> 24);
        }

        int GetWord(const std::uint8_t* bytes)
        {
            return static_cast<int>(static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                    (static_cast<std::uint32_t>(bytes[2]) << 16) |
                                    (static_cast<std::uint32_t>(bytes[3]) << 24));
        }
    }

    CompressedChunkStore::CompressedChunkStore(const std::string& directory, const std::string& suffix)
        : blobBuffer(BlobBufferSize), runBuffer(RunBufferSize)
    {
        auto regions = std::make_unique<RegionChunkStore>();
        regions->Open(directory, suffix);
        storage = std::move(regions);
    }

    CompressedChunkStore::CompressedChunkStore(std::unique_ptr<ChunkBlobStorage> storage)
        : storage(std::move(storage)), blobBuffer(BlobBufferSize), runBuffer(RunBufferSize)
    {
        if (!this->storage)
            throw Engine::ArgumentNullException("The chunk store needs a blob storage.");
    }

    CompressedChunkStore::~CompressedChunkStore() = default;

    bool CompressedChunkStore::LoadChunk(TerrainChunk& chunk)
    {
        return LoadChunkData(chunk);
    }

    bool CompressedChunkStore::LoadChunkData(TerrainChunk& chunk)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!storage)
            throw Engine::InvalidOperationException("The chunk store is disposed.");
        int length;
        try
        {
            length = storage->ReadBlob(chunk.Coords, blobBuffer);
        }
        catch (const std::exception& e)
        {
            // The blob cannot be read at all: the chunk stays as it is and is generated anew. Its
            // stored blob is left alone until the chunk is saved again.
            Engine::Log::Error(ExceptionReporter::MakeFullErrorMessage(
                "Could not read the stored chunk " + ChunkText(chunk) + ".", e));
            return false;
        }
        if (length < 0)
            return false;
        try
        {
            DecompressChunk(chunk, blobBuffer.data(), length);
        }
        catch (const std::exception& e)
        {
            Engine::Log::Error(
                ExceptionReporter::MakeFullErrorMessage("Could not load the chunk " + ChunkText(chunk) + ".", e));
        }
        return true;
    }

    void CompressedChunkStore::SaveChunk(TerrainChunk& chunk)
    {
        if (chunk.State >= 5 && chunk.ModificationCounter >= 1)
        {
            // A chunk that could not be stored keeps its count, so that the next save tries again.
            if (SaveChunkData(chunk))
                chunk.ModificationCounter = 0;
        }
    }

    bool CompressedChunkStore::SaveChunkData(TerrainChunk& chunk)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!storage)
            throw Engine::InvalidOperationException("The chunk store is disposed.");
        try
        {
            int length = CompressChunk(chunk, blobBuffer);
            storage->WriteBlob(chunk.Coords, blobBuffer.data(), length);
            return true;
        }
        catch (const std::exception& e)
        {
            Engine::Log::Error(
                ExceptionReporter::MakeFullErrorMessage("Could not save the chunk " + ChunkText(chunk) + ".", e));
            return false;
        }
    }

    void CompressedChunkStore::Dispose()
    {
        if (storage)
        {
            std::unique_ptr<ChunkBlobStorage> closing = std::move(storage);
            closing->Dispose();
        }
    }

    int CompressedChunkStore::CompressChunk(const TerrainChunk& chunk, std::span<std::uint8_t> output)
    {
        int length = EncodeRuns(chunk, runBuffer.data());
        return DeflateBytes(runBuffer.data(), 0, length, output);
    }

    void CompressedChunkStore::DecompressChunk(TerrainChunk& chunk, const std::uint8_t* blob, int length)
    {
        int m = InflateBytes(blob, 0, length, runBuffer);
        DecodeRuns(chunk, runBuffer.data(), m);
    }

    int CompressedChunkStore::EncodeRuns(const TerrainChunk& chunk, std::uint8_t* code)
    {
        if (chunk.Cells.size() != TerrainChunk::CellCount || chunk.Columns.size() != TerrainChunk::ColumnCount)
            throw Engine::InvalidOperationException("The chunk has no cells to store.");
        int j = 0;
        for (int x = 0; x < 16; ++x)
        {
            for (int z = 0; z < 16; ++z)
            {
                int c = chunk.Columns[static_cast<std::size_t>(x + 16 * z)];
                code[j++] = static_cast<std::uint8_t>((((c >> 8) & 15) << 4) | ((c >> 12) & 15));
            }
        }
        const int* cells = chunk.Cells.data();
        int count = 0;
        int previous = -1;
        for (int y = 0; y < 256; ++y)
        {
            for (int z = 0; z < 16; ++z)
            {
                const int* row = cells + y + 4096 * z;
                for (int x = 0; x < 16; ++x)
                {
                    int v = row[256 * x] & ~LightBits;
                    if (count == 0)
                    {
                        previous = v;
                        count = 1;
                    }
                    else if (v == previous)
                    {
                        if (++count == MaxRunLength)
                        {
                            j = WriteRun(code, j, previous, count);
                            count = 0;
                        }
                    }
                    else
                    {
                        j = WriteRun(code, j, previous, count);
                        previous = v;
                        count = 1;
                    }
                }
            }
        }
        if (count > 0)
            j = WriteRun(code, j, previous, count);
        return j;
    }

    void CompressedChunkStore::DecodeRuns(TerrainChunk& chunk, const std::uint8_t* code, int length)
    {
        if (chunk.Cells.size() != TerrainChunk::CellCount || chunk.Columns.size() != TerrainChunk::ColumnCount)
            throw Engine::InvalidOperationException("The chunk has no cells to load into.");
        if (length < TerrainChunk::ColumnCount)
            throw Engine::InvalidOperationException("A stored chunk's column bytes are cut short.");
        int p = 0;
        for (int x = 0; x < 16; ++x)
        {
            for (int z = 0; z < 16; ++z)
            {
                int b = code[p++];
                chunk.Columns[static_cast<std::size_t>(x + 16 * z)] = ((b & 15) << 12) | ((b >> 4) << 8);
            }
        }
        int* cells = chunk.Cells.data();
        int written = 0;
        while (p < length)
        {
            Run run = ReadRun(code, length, p);
            p = run.Position;
            if (run.Count > TerrainChunk::CellCount - written)
                throw Engine::InvalidOperationException("A stored chunk's runs cover more than 65536 cells.");
            for (int end = written + run.Count; written < end; ++written)
            {
                int x = written & 15;
                int z = (written >> 4) & 15;
                int y = written >> 8;
                cells[y + 256 * x + 4096 * z] = run.Value;
            }
        }
        if (written != TerrainChunk::CellCount)
            throw Engine::InvalidOperationException("A stored chunk's runs cover fewer than 65536 cells.");
    }

    int CompressedChunkStore::WriteRun(std::uint8_t* bytes, int position, int value, int count)
    {
        if (count >= 1 && count <= 15)
        {
            PutWord(bytes + position, value | ((count - 1) << 10));
            return position + 4;
        }
        if (count >= 16 && count <= MaxRunLength)
        {
            PutWord(bytes + position, value | LightBits);
            bytes[position + 4] = static_cast<std::uint8_t>(count - 16);
            return position + 5;
        }
        throw Engine::InvalidOperationException("A run must hold 1 to 271 cells.");
    }

    CompressedChunkStore::Run CompressedChunkStore::ReadRun(const std::uint8_t* bytes, int length, int position)
    {
        if (position < 0 || length - position < 4)
            throw Engine::InvalidOperationException("A stored chunk's run is cut short.");
        int w = GetWord(bytes + position);
        int t = (w & LightBits) >> 10;
        int value = w & ~LightBits;
        if (t < LongRunTag)
            return Run{value, t + 1, position + 4};
        if (length - position < 5)
            throw Engine::InvalidOperationException("A stored chunk's run is cut short.");
        return Run{value, bytes[position + 4] + 16, position + 5};
    }

    int CompressedChunkStore::DeflateBytes(const std::uint8_t* source, int index, int count,
                                           std::span<std::uint8_t> destination)
    {
        if (index < 0 || count < 0)
            throw Engine::ArgumentOutOfRangeException("The source range is invalid.");
        z_stream z{};
        if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw Engine::InvalidOperationException("Could not start the deflate compressor.");
        z.next_in = const_cast<Bytef*>(source + index);
        z.avail_in = static_cast<uInt>(count);
        z.next_out = destination.data();
        z.avail_out = static_cast<uInt>(destination.size());
        int result = deflate(&z, Z_FINISH);
        auto written = static_cast<int>(z.total_out);
        deflateEnd(&z);
        if (result != Z_STREAM_END)
            throw Engine::InvalidOperationException("The compressed chunk does not fit its buffer.");
        return written;
    }

    int CompressedChunkStore::InflateBytes(const std::uint8_t* source, int index, int count,
                                           std::span<std::uint8_t> destination)
    {
        if (index < 0 || count < 0)
            throw Engine::ArgumentOutOfRangeException("The source range is invalid.");
        z_stream z{};
        if (inflateInit2(&z, -15) != Z_OK)
            throw Engine::InvalidOperationException("Could not start the deflate decompressor.");
        z.next_in = const_cast<Bytef*>(source + index);
        z.avail_in = static_cast<uInt>(count);
        z.next_out = destination.data();
        z.avail_out = static_cast<uInt>(destination.size());
        int result = inflate(&z, Z_FINISH);
        auto written = static_cast<int>(z.total_out);
        inflateEnd(&z);
        if (result == Z_STREAM_END)
            return written;
        if (result == Z_DATA_ERROR)
            throw Engine::InvalidOperationException("A stored chunk's deflate stream is damaged.");
        if (z.avail_out == 0)
            throw Engine::InvalidOperationException("A stored chunk inflates beyond its buffer.");
        throw Engine::InvalidOperationException("A stored chunk's deflate stream is cut short.");
    }
}
