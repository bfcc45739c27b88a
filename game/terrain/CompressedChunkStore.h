#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace Game
{
    class ChunkBlobStorage;
    class RegionChunkStore;
    class TerrainChunk;
    class WorldSaveStep;

    // The terrain's chunk store in the current world format. A chunk becomes a run-length code of its
    // column climate and cells, then a raw deflate stream of that code, kept as a blob in a
    // ChunkBlobStorage under the chunk's coordinates.
    //
    // Run-length code: 256 column bytes, byte x * 16 + z = (temperature << 4) | humidity of column
    // (x, z); then runs of equal cells in the order y (outermost), z, x (innermost). A run is a
    // 32-bit little-endian word, the cell with its light bits 10-13 replaced by a tag t: t 0..14 is a
    // run of t + 1 cells; t 15 is followed by one byte, the run length - 16 (16 .. 271 cells). Light
    // and the column heights are not stored. Runs cover exactly 65536 cells.
    //
    // One lock serialises every load and save; the two buffers belong to the store and are reused.
    class CompressedChunkStore
    {
    public:
        // 256 column bytes and one 4-byte run per cell: the longest run code there can be.
        static constexpr int RunBufferSize = 256 + 65536 * 4;
        // The longest deflate output of a full run buffer (deflate's worst case of stored blocks,
        // rounded up), so that even a chunk whose code does not compress is stored.
        static constexpr int BlobBufferSize = RunBufferSize + 4096;
        static constexpr int MaxRunLength = 271;

        // Opens the world's region store: its folder is made under the directory, named with the
        // suffix (empty for the world's own store).
        CompressedChunkStore(const std::string& directory, const std::string& suffix);
        // Keeps the blobs in the given storage, which is already open.
        explicit CompressedChunkStore(std::unique_ptr<ChunkBlobStorage> storage);
        ~CompressedChunkStore();
        CompressedChunkStore(const CompressedChunkStore&) = delete;
        CompressedChunkStore& operator=(const CompressedChunkStore&) = delete;

        // True when the chunk had a blob: its cells and column climate are filled (a blob that
        // fails to decode is logged and the chunk keeps what was decoded before the failure). False
        // when it has none, or when its blob could not be read; the chunk is then untouched.
        bool LoadChunk(TerrainChunk& chunk);
        bool LoadChunkData(TerrainChunk& chunk);
        // Saves a chunk whose content is complete (state 5 or more) and that changed since its last
        // save; the change counter goes back to 0 only when the chunk was stored. False when the
        // chunk had changes that could not be stored (the failure is logged).
        bool SaveChunk(TerrainChunk& chunk);
        // Stores the chunk whatever its state. A failure is logged; the answer tells whether the
        // chunk was stored.
        bool SaveChunkData(TerrainChunk& chunk);
        // Closes the storage's files.
        void Dispose();

        // Saves made as one step with the world file (RegionChunkStore's class comment tells how);
        // the store keeps its blobs in a region store. BeginSaves names the save the world file
        // belongs to; from then on a stored chunk reaches its directory only when a save commits.
        void BeginSaves(int committedSave);
        // The chunks stored since the last seal belong to this save; the answer is the step that
        // commits them with the save's world file (GameSession::AddSaveStep). With a failure (why a
        // chunk of the save could not be stored) the step stops the save before it writes anything.
        std::shared_ptr<WorldSaveStep> SealSave(int save, const std::string& failure);
        // The step's two halves, on the save task: before and after the world file is written.
        void PrepareSave(int save);
        void FinishSave(int save);
        // Why the last chunk that could not be stored was not; empty when none failed.
        std::string LastStoreFailure();

        // The run code of the chunk, deflated into output; answers the blob's length. An output too
        // small for the blob is an invalid-operation error.
        int CompressChunk(const TerrainChunk& chunk, std::span<std::uint8_t> output);
        // Inflates the blob and decodes it into the chunk. Damaged input is an invalid-operation
        // error; the cells and columns decoded before the damage are kept.
        void DecompressChunk(TerrainChunk& chunk, const std::uint8_t* blob, int length);

        // The run code of a chunk into a buffer of RunBufferSize bytes; answers its length.
        static int EncodeRuns(const TerrainChunk& chunk, std::uint8_t* code);
        // Decodes a run code of the given length into the chunk.
        static void DecodeRuns(TerrainChunk& chunk, const std::uint8_t* code, int length);

        // Raw deflate (no header) at the fastest level into destination from offset 0; answers the
        // bytes written. A destination too small is an invalid-operation error.
        static int DeflateBytes(const std::uint8_t* source, int index, int count, std::span<std::uint8_t> destination);
        // Inflates one raw deflate stream; answers the bytes written. A damaged or cut stream, or
        // output longer than the destination, is an invalid-operation error.
        static int InflateBytes(const std::uint8_t* source, int index, int count, std::span<std::uint8_t> destination);

        // One run of a value whose light bits are clear: 4 bytes for 1..15 cells, 5 for 16..271.
        static int WriteRun(std::uint8_t* bytes, int position, int value, int count);
        struct Run
        {
            int Value = 0;
            int Count = 0;
            int Position = 0;
        };
        // Reads the run at the position of a code of the given length; a run cut by the end of the
        // code is an invalid-operation error.
        static Run ReadRun(const std::uint8_t* bytes, int length, int position);

        ChunkBlobStorage* Storage() const { return storage.get(); }

    private:
        // The deflate and inflate states, made once and reset for each chunk.
        struct Streams;

        std::mutex lock;
        std::unique_ptr<Streams> streams;
        RegionChunkStore& Regions();

        std::unique_ptr<ChunkBlobStorage> storage;
        std::string lastStoreFailure;
        std::vector<std::uint8_t> blobBuffer;
        std::vector<std::uint8_t> runBuffer;
    };
} // namespace Game
