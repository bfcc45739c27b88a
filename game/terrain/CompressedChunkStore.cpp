/*
 * Turns a chunk into a blob and back: one byte for each column, then run-length coded cells, all
 * packed with raw deflate and handed to a ChunkBlobStorage under the chunk's coordinates. Loading
 * and storing share one pair of zlib streams and two buffers, so one mutex lets a single chunk
 * through at a time. A world save is sealed under that mutex and then carried on by a step object,
 * whose Prepare must come before its Finish; both call back into the store and do the slow journal
 * work with the mutex released.
 */
#include "game/terrain/CompressedChunkStore.h"

#include <zlib.h>

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/platform/Log.h"
#include "game/shell/ExceptionReporter.h"
#include "game/shell/WorldSaveStep.h"
#include "game/terrain/ChunkStoreFile.h"
#include "game/terrain/RegionChunkStore.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    namespace
    {
        // Bits 10 to 13 of a cell. They are not stored: a blob uses their place for the run
        // length, and loaded cells have zeros there.
        constexpr int LightBits = 0x3C00;
        // The largest four-bit value. Tags 0 to 14 stand for 1 to 15 cells; 15 says that a fifth
        // byte holds the length.
        constexpr int LongRunTag = 15;

        std::string ChunkText(const TerrainChunk& chunk)
        {
            return "(" + std::to_string(chunk.Coords.X) + ", " + std::to_string(chunk.Coords.Y) + ")";
        }

        // Run order (y outermost, then z, then x) puts cell (x, y, z) at 256 y + c, where c = x + 16 z
        // is its column; the chunk keeps it at 256 c + y. Between the two is a transpose of a 256 x 256
        // matrix, done in 16 x 16 blocks: walking one order while writing the other strides 1 KiB,
        // which lands every access of a layer on the same few cache sets.
        void Transpose(const int* from, int* to)
        {
            // A transpose undoes itself, so saving and loading both use this. For x = 3, z = 2, y
            // = 5 the column is 35, and the cell moves between 256 * 5 + 35 = 1315 and 256 * 35 +
            // 5 = 8965. The two arrays must not overlap.
            for (int rowBlock = 0; rowBlock < 256; rowBlock += 16)
            {
                for (int columnBlock = 0; columnBlock < 256; columnBlock += 16)
                {
                    for (int r = rowBlock; r < rowBlock + 16; ++r)
                    {
                        const int* source = from + 256 * r + columnBlock;
                        int* target = to + r + 256 * columnBlock;
                        for (int c = 0; c < 16; ++c)
                            target[256 * c] = source[c];
                    }
                }
            }
        }

        // The cells in run order, in a buffer that each thread keeps for itself.
        std::vector<int>& RunOrderBuffer()
        {
            // Keeps its contents between calls: whatever the current chunk has not overwritten
            // still belongs to an earlier one.
            thread_local std::vector<int> buffer(TerrainChunk::CellCount);
            return buffer;
        }

        inline CompressedChunkStore::Run ReadRunAt(const std::uint8_t* bytes, int length, int position)
        {
            // Compared as a difference because position + 4 could overflow for a position near the
            // int limit.
            if (position < 0 || length - position < 4)
                throw Engine::InvalidOperationException("A stored chunk's run is cut short.");
            int w = ChunkStoreFile::GetInt32(bytes + position);
            int t = (w & LightBits) >> 10;
            int value = w & ~LightBits;
            if (t < LongRunTag)
                return {value, t + 1, position + 4};
            if (length - position < 5)
                throw Engine::InvalidOperationException("A stored chunk's run is cut short.");
            // Byte 0 means 16 cells and byte 255 means 271, because shorter runs fit in the tag.
            return {value, bytes[position + 4] + 16, position + 5};
        }
    } // namespace

    // Setting up a deflate state costs about as much as compressing a chunk, so the store keeps one
    // of each kind.
    struct CompressedChunkStore::Streams
    {
        z_stream Deflate{};
        z_stream Inflate{};

        Streams()
        {
            // Negative window bits select raw deflate, without zlib's header and checksum; both
            // streams must agree on this. With no checksum, damage shows up only as a malformed
            // stream or as runs that do not add up.
            if (deflateInit2(&Deflate, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
                throw Engine::InvalidOperationException("Could not start the deflate compressor.");
            if (inflateInit2(&Inflate, -15) != Z_OK)
            {
                // The destructor does not run for an object whose constructor throws, so the
                // deflate state is released here.
                deflateEnd(&Deflate);
                throw Engine::InvalidOperationException("Could not start the deflate decompressor.");
            }
        }
        ~Streams()
        {
            deflateEnd(&Deflate);
            inflateEnd(&Inflate);
        }
        // A copied z_stream would point to the same internal state, and both destructors would
        // free it.
        Streams(const Streams&) = delete;
        Streams& operator=(const Streams&) = delete;
    };

    CompressedChunkStore::CompressedChunkStore(const std::string& directory, const std::string& suffix)
        : streams(std::make_unique<Streams>()), blobBuffer(BlobBufferSize), runBuffer(RunBufferSize)
    {
        auto regions = std::make_unique<RegionChunkStore>();
        regions->Open(directory, suffix);
        storage = std::move(regions);
    }

    // Accepts any storage for loading and storing chunks, but the save methods go through
    // Regions() and throw unless it is a RegionChunkStore.
    CompressedChunkStore::CompressedChunkStore(std::unique_ptr<ChunkBlobStorage> storage)
        : streams(std::make_unique<Streams>()), storage(std::move(storage)), blobBuffer(BlobBufferSize),
          runBuffer(RunBufferSize)
    {
        // The parameter hides the member and has already been moved from, so the test must name
        // the member.
        if (!this->storage)
            throw Engine::ArgumentNullException("The chunk store needs a blob storage.");
    }

    // Defined here because destroying the streams pointer needs the complete Streams type.
    CompressedChunkStore::~CompressedChunkStore() = default;

    bool CompressedChunkStore::LoadChunk(TerrainChunk& chunk)
    {
        return LoadChunkData(chunk);
    }

    // False means that no usable blob was read and the chunk is untouched. A blob that was read
    // but does not decode is logged and still answers true: if inflating fails the chunk keeps its
    // contents, and if the runs are damaged it holds the part decoded before them.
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
        // A negative length is the storage's answer for a chunk it does not hold.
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

    // True means that nothing is left to store, not that something was written: a chunk below
    // state 5, or without modifications, also answers true.
    bool CompressedChunkStore::SaveChunk(TerrainChunk& chunk)
    {
        if (chunk.State >= 5 && chunk.ModificationCounter >= 1)
        {
            // A chunk that could not be stored keeps its count, so that the next save tries again.
            if (!SaveChunkData(chunk))
                return false;
            chunk.ModificationCounter = 0;
        }
        return true;
    }

    bool CompressedChunkStore::SaveChunkData(TerrainChunk& chunk)
    {
        // Held until WriteBlob returns, since the compressed bytes lie in the shared blobBuffer
        // and another chunk would overwrite them.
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
            // Kept for LastStoreFailure until the next failure replaces it; a later success does
            // not clear it.
            lastStoreFailure = ExceptionReporter::MakeFullErrorMessage("Could not save the chunk " + ChunkText(chunk) + ".", e);
            Engine::Log::Error(lastStoreFailure);
            return false;
        }
    }

    namespace
    {
        // Keeps a reference to the store, so the store must outlive the step.
        class ChunkSaveStep : public WorldSaveStep
        {
        public:
            ChunkSaveStep(CompressedChunkStore& store, int save, std::string failure)
                : store(store), save(save), failure(std::move(failure))
            {
            }
            void Prepare() override
            {
                // A failure known when the save was sealed is thrown here, before any journal is
                // written.
                if (!failure.empty())
                    throw Engine::IOException(failure);
                store.PrepareSave(save);
            }
            void Finish() override { store.FinishSave(save); }

        private:
            CompressedChunkStore& store;
            int save;
            std::string failure;
        };
    } // namespace

    // Callers hold the lock. The cast gives null both for a missing storage and for one of another
    // type, so a single test catches both and the message tells them apart.
    RegionChunkStore& CompressedChunkStore::Regions()
    {
        auto* regions = dynamic_cast<RegionChunkStore*>(storage.get());
        if (!regions)
            throw Engine::InvalidOperationException(storage ? "Saves need the region chunk store."
                                                            : "The chunk store is disposed.");
        return *regions;
    }

    void CompressedChunkStore::BeginSaves(int committedSave)
    {
        std::lock_guard<std::mutex> guard(lock);
        Regions().BeginSaves(committedSave);
    }

    // Sealing happens at once, while the journal waits for the returned step. A non-empty failure
    // makes that step's Prepare throw.
    std::shared_ptr<WorldSaveStep> CompressedChunkStore::SealSave(int save, const std::string& failure)
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            // A closed store has nothing to seal; its save cannot commit.
            if (!storage)
                return std::make_shared<ChunkSaveStep>(*this, save, "The chunk store is disposed.");
            Regions().SealSave(save);
        }
        return std::make_shared<ChunkSaveStep>(*this, save, failure);
    }

    void CompressedChunkStore::PrepareSave(int save)
    {
        // The device is waited for outside the lock, so that chunks load and store meanwhile.
        RegionChunkStore* regions;
        // Filled under the lock, so that WriteJournal can work from this value after the lock is
        // released.
        RegionChunkStore::PreparedSave prepared;
        {
            std::lock_guard<std::mutex> guard(lock);
            regions = &Regions();
            prepared = regions->PrepareSave(save);
        }
        regions->WriteJournal(prepared);
    }

    // Runs in three stages: apply under the lock, close the journal without it, end the save under
    // it again. An exception in one stage keeps the later ones from running, so EndSave is reached
    // only after CloseJournal has returned.
    void CompressedChunkStore::FinishSave(int save)
    {
        RegionChunkStore* regions;
        std::vector<std::string> written;
        {
            std::lock_guard<std::mutex> guard(lock);
            regions = &Regions();
            written = regions->ApplySave(save);
        }
        regions->CloseJournal(written);
        std::lock_guard<std::mutex> guard(lock);
        // Looked up again because the lock was released in between; if the storage has gone
        // meanwhile, this throws.
        Regions().EndSave(save);
    }

    std::string CompressedChunkStore::LastStoreFailure()
    {
        std::lock_guard<std::mutex> guard(lock);
        // Returned by value, so the copy is made before the guard lets go of the lock.
        return lastStoreFailure;
    }

    void CompressedChunkStore::Dispose()
    {
        if (storage)
        {
            // Moved out first, so that the store already counts as disposed if closing throws, and
            // a second call does nothing.
            std::unique_ptr<ChunkBlobStorage> closing = std::move(storage);
            closing->Dispose();
        }
    }

    // Writes 256 column bytes, then the runs, and returns the number of bytes used. The size of
    // code is not checked: with no two neighbouring cells equal it takes 256 + 4 * 65536 = 262400
    // bytes.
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
                // Bits 8 to 11 go to the high half of the byte and bits 12 to 15 to the low half,
                // so 0x3A00 becomes 0xA3. The other bits are dropped. The bytes run with z
                // fastest, unlike the x + 16 z index of Columns.
                code[j++] = static_cast<std::uint8_t>((((c >> 8) & 15) << 4) | ((c >> 12) & 15));
            }
        }
        std::vector<int>& ordered = RunOrderBuffer();
        Transpose(chunk.Cells.data(), ordered.data());
        const int* cells = ordered.data();
        int count = 0;
        int previous = -1;
        for (int k = 0; k < TerrainChunk::CellCount; ++k)
        {
            // Masked before comparing, so that cells differing only in these bits share a run and
            // WriteRun finds the bits free for its tag.
            int v = cells[k] & ~LightBits;
            if (count == 0)
            {
                previous = v;
                count = 1;
            }
            else if (v == previous)
            {
                // A full run is written at once, and count 0 makes the next cell start a new one
                // even if its value is the same: 300 equal cells become runs of 271 and 29, ten
                // bytes in all.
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
        // count is 0 here only when the last cell completed a run of full length.
        if (count > 0)
            j = WriteRun(code, j, previous, count);
        return j;
    }

    void CompressedChunkStore::DecodeRuns(TerrainChunk& chunk, const std::uint8_t* code, int length)
    {
        if (chunk.Cells.size() != TerrainChunk::CellCount || chunk.Columns.size() != TerrainChunk::ColumnCount)
            throw Engine::InvalidOperationException("The chunk has no cells to load into.");
        // Checked before the loop below, which reads 256 bytes without testing the length.
        if (length < TerrainChunk::ColumnCount)
            throw Engine::InvalidOperationException("A stored chunk's column bytes are cut short.");
        int p = 0;
        for (int x = 0; x < 16; ++x)
        {
            for (int z = 0; z < 16; ++z)
            {
                int b = code[p++];
                // Reverses EncodeRuns: 0xA3 gives 0x3A00. The columns are replaced before any run
                // is examined, so they stay changed if the runs prove damaged.
                chunk.Columns[static_cast<std::size_t>(x + 16 * z)] = ((b & 15) << 12) | ((b >> 4) << 8);
            }
        }
        std::vector<int>& ordered = RunOrderBuffer();
        int written = 0;
        try
        {
            while (p < length)
            {
                Run run = ReadRunAt(code, length, p);
                p = run.Position;
                // Checked before filling, or a damaged count would write past the end of the
                // buffer.
                if (run.Count > TerrainChunk::CellCount - written)
                    throw Engine::InvalidOperationException("A stored chunk's runs cover more than 65536 cells.");
                std::fill_n(ordered.begin() + written, run.Count, run.Value);
                written += run.Count;
            }
            // Too few cells is an error as well, since the rest of the buffer would be left over
            // from another chunk.
            if (written != TerrainChunk::CellCount)
                throw Engine::InvalidOperationException("A stored chunk's runs cover fewer than 65536 cells.");
        }
        catch (...)
        {
            // The cells decoded before the damage are kept.
            int* cells = chunk.Cells.data();
            const int* decoded = ordered.data();
            // Only the first written entries belong to this chunk, so they are moved one by one
            // instead of transposing the whole buffer. Index k is 256 y + c and goes to 256 c + y:
            // 1315 goes to 8965.
            for (int k = 0; k < written; ++k)
                cells[(k >> 8) | ((k & 255) << 8)] = decoded[k];
            throw;
        }
        Transpose(ordered.data(), chunk.Cells.data());
    }

    // The value must have bits 10 to 13 clear, because the tag is merged in with OR. Returns the
    // position after the run.
    int CompressedChunkStore::WriteRun(std::uint8_t* bytes, int position, int value, int count)
    {
        if (count >= 1 && count <= 15)
        {
            // Five cells give the tag 4, which adds 0x1000 to the value.
            ChunkStoreFile::PutInt32(bytes + position, value | ((count - 1) << 10));
            return position + 4;
        }
        if (count >= 16 && count <= MaxRunLength)
        {
            // The tag 15 announces the extra byte: 40 cells store 24 in it.
            ChunkStoreFile::PutInt32(bytes + position, value | LightBits);
            bytes[position + 4] = static_cast<std::uint8_t>(count - 16);
            return position + 5;
        }
        throw Engine::InvalidOperationException("A run must hold 1 to 271 cells.");
    }

    CompressedChunkStore::Run CompressedChunkStore::ReadRun(const std::uint8_t* bytes, int length, int position)
    {
        return ReadRunAt(bytes, length, position);
    }

    namespace
    {
        void Point(z_stream& z, const std::uint8_t* source, int index, int count, std::span<std::uint8_t> destination)
        {
            if (index < 0 || count < 0)
                throw Engine::ArgumentOutOfRangeException("The source range is invalid.");
            // zlib declares its input pointer without const but does not write through it.
            z.next_in = const_cast<Bytef*>(source + index);
            z.avail_in = static_cast<uInt>(count);
            z.next_out = destination.data();
            z.avail_out = static_cast<uInt>(destination.size());
        }

        int Deflate(z_stream& z, const std::uint8_t* source, int index, int count, std::span<std::uint8_t> destination)
        {
            Point(z, source, index, count, destination);
            // The whole input is there and Z_FINISH asks for all the output in one call, so any
            // result but Z_STREAM_END counts as a lack of room.
            int result = deflate(&z, Z_FINISH);
            // total_out counts from the last reset, so the stream must be new or just reset for
            // this to be the length of this chunk alone.
            auto written = static_cast<int>(z.total_out);
            if (result != Z_STREAM_END)
                throw Engine::InvalidOperationException("The compressed chunk does not fit its buffer.");
            return written;
        }

        int Inflate(z_stream& z, const std::uint8_t* source, int index, int count, std::span<std::uint8_t> destination)
        {
            Point(z, source, index, count, destination);
            int result = inflate(&z, Z_FINISH);
            auto written = static_cast<int>(z.total_out);
            if (result == Z_STREAM_END)
                return written;
            if (result == Z_DATA_ERROR)
                throw Engine::InvalidOperationException("A stored chunk's deflate stream is damaged.");
            // Tested only after the stream's end and damage are ruled out: a result that exactly
            // fills the buffer has already returned. If room is left, the input ran out first.
            if (z.avail_out == 0)
                throw Engine::InvalidOperationException("A stored chunk inflates beyond its buffer.");
            throw Engine::InvalidOperationException("A stored chunk's deflate stream is cut short.");
        }
    } // namespace

    int CompressedChunkStore::DeflateBytes(const std::uint8_t* source, int index, int count,
                                           std::span<std::uint8_t> destination)
    {
        // Uses streams of its own, so it needs no lock and leaves the store's streams alone, at
        // the cost of setting up both on each call.
        Streams streams;
        return Deflate(streams.Deflate, source, index, count, destination);
    }

    int CompressedChunkStore::InflateBytes(const std::uint8_t* source, int index, int count,
                                           std::span<std::uint8_t> destination)
    {
        Streams streams;
        return Inflate(streams.Inflate, source, index, count, destination);
    }

    int CompressedChunkStore::CompressChunk(const TerrainChunk& chunk, std::span<std::uint8_t> output)
    {
        int length = EncodeRuns(chunk, runBuffer.data());
        // Drops what the previous chunk left, including after a failed call, and keeps the
        // allocated memory, which is the point of holding on to the streams.
        deflateReset(&streams->Deflate);
        return Deflate(streams->Deflate, runBuffer.data(), 0, length, output);
    }

    void CompressedChunkStore::DecompressChunk(TerrainChunk& chunk, const std::uint8_t* blob, int length)
    {
        inflateReset(&streams->Inflate);
        // The size of runBuffer limits how far a blob may inflate; m is the real length, and
        // DecodeRuns must not read past it.
        int m = Inflate(streams->Inflate, blob, 0, length, runBuffer);
        DecodeRuns(chunk, runBuffer.data(), m);
    }
} // namespace Game
