/*
 * Checks the chunk codec in both of its stages: cells to run code, run code to a deflated blob,
 * and the way back. A run code is 256 column bytes followed by runs of equal cells, and the sizes
 * and bytes expected below pin that layout. The fixture's helpers cut each stage's output to its
 * real length, so that a case can inspect it, or damage it and pass it to the decoding side.
 * Damaged input at either stage has to end in an InvalidOperationException.
 */
#include <zlib.h>

#include "engine/core/Exceptions.h"
#include "game/terrain/CompressedChunkStore.h"
#include "tests/game/terrain/storage/StorageTestSupport.h"

namespace ChunkCodecTests
{
    using Game::CompressedChunkStore;
    using Game::TerrainChunk;
    using namespace StorageTests;

    namespace
    {
        class ChunkCodecTest : public StorageTest
        {
        protected:
            std::vector<std::uint8_t> Encode(const TerrainChunk& chunk)
            {
                // The buffer starts at the size of the longest possible code and shrinks to the
                // length that EncodeRuns returns.
                std::vector<std::uint8_t> code(CompressedChunkStore::RunBufferSize);
                code.resize(static_cast<std::size_t>(CompressedChunkStore::EncodeRuns(chunk, code.data())));
                return code;
            }

            // Sets the first count cells in cell order (y, z, x) to one value and every later cell to a
            // value of its own.
            static void FillLeadingRun(TerrainChunk& chunk, int count)
            {
                for (int k = 0; k < TerrainChunk::CellCount; ++k)
                {
                    // x runs fastest, then z, then y: k = 272 gives x = 0, z = 1, y = 1.
                    int x = k & 15, z = (k >> 4) & 15, y = k >> 8;
                    // Later cells carry k from bit 14 up, so bits 10-13 stay free for the run tag
                    // and no two neighbours match. The low bits 7 also keep them apart from the
                    // leading 5, and 65535 << 14 still fits a 32-bit int.
                    chunk.WriteCellLocal(x, y, z, k < count ? 5 : (k << 14) | 7);
                }
            }

            static std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& code)
            {
                // DeflateBytes throws when its output does not fit, so it gets the full blob size
                // here.
                std::vector<std::uint8_t> blob(CompressedChunkStore::BlobBufferSize);
                blob.resize(static_cast<std::size_t>(
                    CompressedChunkStore::DeflateBytes(code.data(), 0, static_cast<int>(code.size()), blob)));
                return blob;
            }
        };
    } // namespace

    // 241 runs of 271 cells cover 65311 of the 65536 cells, and a last run takes the other 225. At
    // five bytes a run that is 256 + 242 * 5 = 1466 bytes.
    TEST_F(ChunkCodecTest, UniformChunkIsColumnBytesAnd242LongRuns)
    {
        TerrainChunk chunk(nullptr, 0, 0);
        // The mask clears the tag bits: the cell becomes 0x10345, and a long run stores it with
        // tag 15 as 0x13F45.
        for (int i = 0; i < TerrainChunk::CellCount; ++i)
            chunk.Cells[static_cast<std::size_t>(i)] = 0x12345 & ~0x3C00;
        auto code = Encode(chunk);
        ASSERT_EQ(code.size(), 1466u);
        for (int r = 0; r < 242; ++r)
        {
            std::size_t at = 256 + 5 * static_cast<std::size_t>(r);
            EXPECT_EQ(Int32At(code, at), (0x12345 & ~0x3C00) | 0x3C00);
            // The fifth byte holds the count minus 16, so 255 stands for 271 cells and 209 for the
            // last 225.
            EXPECT_EQ(code[at + 4], r < 241 ? 255 : 225 - 16) << "run " << r;
        }
    }

    TEST_F(ChunkCodecTest, ChunkWithoutEqualNeighboursFillsTheRunBufferAndStillStores)
    {
        // Random cells: the longest code there is, which the store keeps and loads back.
        CompressedChunkStore store(World, "");
        TerrainChunk chunk(nullptr, 3, -4);
        for (int i = 0; i < TerrainChunk::CellCount; ++i)
            chunk.Cells[static_cast<std::size_t>(i)] = static_cast<int>(Mix(static_cast<std::uint32_t>(i)) & ~0x3C00u);
        auto code = Encode(chunk);
        // Every run is a run of one and takes four bytes: 256 + 65536 * 4 = 262400.
        EXPECT_EQ(code.size(), static_cast<std::size_t>(CompressedChunkStore::RunBufferSize));
        EXPECT_EQ(code.size(), 262400u);

        std::vector<std::uint8_t> blob(CompressedChunkStore::BlobBufferSize);
        store.CompressChunk(chunk, blob);
        // The blob buffer is held between two limits: at most 4096 bytes above the longest code,
        // and no less than zlib's own worst case for that code.
        EXPECT_LE(static_cast<uLong>(CompressedChunkStore::BlobBufferSize), 262400u + 4096u);
        z_stream z{};
        // deflateBound depends on the stream's settings, so a stream is set up first; the negative
        // window bits select raw deflate without a zlib header.
        ASSERT_EQ(deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
        EXPECT_LE(deflateBound(&z, 262400), static_cast<uLong>(CompressedChunkStore::BlobBufferSize));
        deflateEnd(&z);

        // SaveChunk skips a chunk without changes or with too low a state, so both fields are set
        // before the call.
        chunk.ModificationCounter = 1;
        chunk.State = 9;
        store.SaveChunk(chunk);
        EXPECT_EQ(chunk.ModificationCounter, 0);
        TerrainChunk loaded(nullptr, 3, -4);
        ASSERT_TRUE(store.LoadChunk(loaded));
        // Whole cells can be compared because bits 10-13, which the code uses for its tag, were
        // cleared when the chunk was filled.
        EXPECT_EQ(loaded.Cells, chunk.Cells);
    }

    TEST_F(ChunkCodecTest, RunLengthsAroundTheTagLimits)
    {
        // Counts 1 to 15 are stored as count - 1 in the tag. Tag 15 announces a fifth byte with
        // count - 16, so a run covers at most 16 + 255 = 271 cells, and 272 equal cells need a
        // long run plus a run of one.
        struct Case
        {
            int Equal;
            std::vector<std::uint8_t> Expected;
        };
        // The first run of a chunk whose first cells are equal; value 5, tag in bits 10-13.
        const Case cases[] = {
            {1, {5, 0x00, 0, 0}},
            {15, {5, 14 << 2, 0, 0}},
            {16, {5, 15 << 2, 0, 0, 0}},
            {271, {5, 15 << 2, 0, 0, 255}},
            {272, {5, 15 << 2, 0, 0, 255, 5, 0, 0, 0}},
        };
        for (const Case& c : cases)
        {
            TerrainChunk chunk(nullptr, 0, 0);
            FillLeadingRun(chunk, c.Equal);
            auto code = Encode(chunk);
            std::vector<std::uint8_t> first(code.begin() + 256,
                                            code.begin() + 256 + static_cast<long>(c.Expected.size()));
            EXPECT_EQ(first, c.Expected) << c.Equal << " equal cells";
            // The next run starts with the first different cell, a run of one.
            auto run = CompressedChunkStore::ReadRun(code.data(), static_cast<int>(code.size()),
                                                     256 + static_cast<int>(c.Expected.size()));
            EXPECT_EQ(run.Count, 1);
            EXPECT_EQ(run.Value, (c.Equal << 14) | 7);
        }
        std::uint8_t bytes[8];
        // A single run holds 1 to 271 cells; WriteRun refuses a count on either side of that
        // range.
        EXPECT_THROW(CompressedChunkStore::WriteRun(bytes, 0, 5, 272), Engine::InvalidOperationException);
        EXPECT_THROW(CompressedChunkStore::WriteRun(bytes, 0, 5, 0), Engine::InvalidOperationException);
    }

    TEST_F(ChunkCodecTest, RoundTripDropsLightAndColumnHeights)
    {
        CompressedChunkStore store(World, "");
        TerrainChunk chunk(nullptr, -7, 12);
        FillSample(chunk, 99);
        std::vector<std::uint8_t> blob(CompressedChunkStore::BlobBufferSize);
        int length = store.CompressChunk(chunk, blob);
        TerrainChunk loaded(nullptr, -7, 12);
        // The target starts with bits 10-13 set in each cell, so a cell that decoding left alone
        // would not pass for a zeroed one.
        for (int& cell : loaded.Cells)
            cell = 0x3C00;
        store.DecompressChunk(loaded, blob.data(), length);
        ExpectStoredForm(chunk, loaded);
    }

    TEST_F(ChunkCodecTest, DamagedCodesAreInvalidOperations)
    {
        TerrainChunk chunk(nullptr, 0, 0);
        FillSample(chunk, 5);
        auto good = Encode(chunk);

        auto withCells = [&](int cells)
        {
            // Column bytes, then long runs of one value covering the given number of cells.
            std::vector<std::uint8_t> code(good.begin(), good.begin() + 256);
            std::uint8_t run[5];
            while (cells > 0)
            {
                // For 65537 cells this gives 241 full runs and a last one of 226, which begins at
                // cell 65311 and crosses the end of the chunk by one.
                int n = std::min(cells, 271);
                int end = CompressedChunkStore::WriteRun(run, 0, 9, n);
                code.insert(code.end(), run, run + end);
                cells -= n;
            }
            return code;
        };
        // Without its last byte the code ends inside a run.
        auto cut = good;
        cut.pop_back();
        // One cell too few, one too many, a run cut off, column bytes cut off, and no bytes at
        // all.
        const std::vector<std::vector<std::uint8_t>> damaged = {
            withCells(65535), withCells(65537), cut, std::vector<std::uint8_t>(good.begin(), good.begin() + 255), {},
        };
        for (const auto& code : damaged)
        {
            TerrainChunk target(nullptr, 0, 0);
            EXPECT_THROW(CompressedChunkStore::DecodeRuns(target, code.data(), static_cast<int>(code.size())),
                         Engine::InvalidOperationException)
                << code.size() << " bytes";
        }
        // A run past the 65536th cell stops before it writes: the cells before it stay decoded.
        TerrainChunk target(nullptr, 0, 0);
        auto over = withCells(65537);
        EXPECT_THROW(CompressedChunkStore::DecodeRuns(target, over.data(), static_cast<int>(over.size())),
                     Engine::InvalidOperationException);
        EXPECT_EQ(target.ReadCellLocal(15, 255, 15), 0);
        EXPECT_EQ(target.ReadCellLocal(0, 0, 0), 9);
        // Column byte 16 belongs to column (1, 0). Its low four bits go to bits 12-15 of the
        // column and its high four to bits 8-11.
        EXPECT_EQ(target.ReadColumnLocal(1, 0), (good[16] & 15) << 12 | (good[16] >> 4) << 8);
    }

    TEST_F(ChunkCodecTest, DamagedDeflateStreamsAreInvalidOperations)
    {
        TerrainChunk chunk(nullptr, 0, 0);
        FillSample(chunk, 6);
        auto blob = Deflate(Encode(chunk));
        std::vector<std::uint8_t> runs(CompressedChunkStore::RunBufferSize);

        auto cutShort = std::vector<std::uint8_t>(blob.begin(), blob.begin() + static_cast<long>(blob.size() / 2));
        auto garbage = blob;
        garbage[0] = 0xFF; // block type 3 does not exist
        // The stream made from this is valid, but it inflates to one byte more than the run buffer
        // holds.
        std::vector<std::uint8_t> tooLong(CompressedChunkStore::RunBufferSize + 1, 0);
        auto inflatesTooFar = Deflate(tooLong);
        for (const auto& input : {cutShort, garbage, inflatesTooFar, std::vector<std::uint8_t>{}})
            EXPECT_THROW(CompressedChunkStore::InflateBytes(input.data(), 0, static_cast<int>(input.size()), runs),
                         Engine::InvalidOperationException);

        // The code has 256 column bytes before its first run, and its deflated form does not fit
        // 16 bytes.
        std::vector<std::uint8_t> small(16);
        auto code = Encode(chunk);
        EXPECT_THROW(CompressedChunkStore::DeflateBytes(code.data(), 0, static_cast<int>(code.size()), small),
                     Engine::InvalidOperationException);
    }
} // namespace ChunkCodecTests
