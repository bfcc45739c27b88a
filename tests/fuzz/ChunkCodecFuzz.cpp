// Feeds arbitrary bytes to the chunk codec: the first byte chooses whether the rest is a deflate
// blob (inflated, then decoded) or a run code decoded directly. Damage must end in one of the
// engine's exceptions, never a crash, an overrun or an unbounded allocation. A code that decodes is
// encoded again and must decode to the same cells.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/terrain/CompressedChunkStore.h"
#include "game/terrain/TerrainChunk.h"

using Game::CompressedChunkStore;
using Game::TerrainChunk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static TerrainChunk chunk(nullptr, 0, 0);
    static TerrainChunk again(nullptr, 0, 0);
    static std::vector<std::uint8_t> code(CompressedChunkStore::RunBufferSize);
    static std::vector<std::uint8_t> blob(CompressedChunkStore::BlobBufferSize);
    const std::uint8_t* input = data + 1;
    int length = static_cast<int>(size - 1);
    try
    {
        int codeLength = length;
        const std::uint8_t* runs = input;
        if (data[0] & 1)
        {
            codeLength = CompressedChunkStore::InflateBytes(input, 0, length, code);
            runs = code.data();
        }
        CompressedChunkStore::DecodeRuns(chunk, runs, codeLength);
    }
    catch (const Engine::Exception&)
    {
        return 0;
    }
    int encoded = CompressedChunkStore::EncodeRuns(chunk, code.data());
    int blobLength = CompressedChunkStore::DeflateBytes(code.data(), 0, encoded, blob);
    int inflated = CompressedChunkStore::InflateBytes(blob.data(), 0, blobLength, code);
    CompressedChunkStore::DecodeRuns(again, code.data(), inflated);
    if (again.Cells != chunk.Cells || again.Columns != chunk.Columns)
        abort();
    return 0;
}
