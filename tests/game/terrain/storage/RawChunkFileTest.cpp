/*
 * Checks three on-disk chunk file formats, both byte by byte and through save and load. The tests
 * save chunks through one file object, let it go out of scope so that the raw bytes can be read or
 * patched, then open a second object on the same world to see what comes back. The formats share a
 * directory of 12-byte entries (X, Z, value) followed by fixed-size records that start with a
 * 16-byte header. They differ in what the value means, how many cells a record keeps and how wide
 * a stored cell is.
 */
#include <sstream>

#include "engine/core/Exceptions.h"
#include "game/terrain/ChunkFile.h"
#include "game/terrain/Terrain.h"
#include "tests/game/terrain/storage/StorageTestSupport.h"

namespace RawChunkFileTests
{
    using Engine::Point2;
    using Game::ChunkFile;
    using Game::ChunkFileV1;
    using Game::ChunkFileV2;
    using Game::ChunkFileV3;
    using Game::Terrain;
    using Game::TerrainChunk;
    using namespace StorageTests;

    namespace
    {
        class RawChunkFileTest : public StorageTest
        {
        protected:
            std::filesystem::path FileOf(std::string_view name) { return SystemPath(World + "/" + std::string(name)); }

            void SetUp() override
            {
                StorageTest::SetUp();
                Engine::FileStorage::CreateDirectory(World);
            }

            // Cell inputs to Mix never overlap between seeds: a chunk has 65536 cells, so seed 1
            // uses 65536 to 131071 and seed 2 starts at 131072. Swapped cells or chunks are
            // therefore likely to show in the comparisons.
            static void FillDistinct(TerrainChunk& chunk, int seed)
            {
                for (int i = 0; i < TerrainChunk::CellCount; ++i)
                    chunk.Cells[static_cast<std::size_t>(i)] =
                        static_cast<int>(Mix(static_cast<std::uint32_t>(seed * 65536 + i)));
                for (int i = 0; i < TerrainChunk::ColumnCount; ++i)
                    chunk.Columns[static_cast<std::size_t>(i)] =
                        static_cast<int>(Mix(static_cast<std::uint32_t>(seed + i * 3)));
            }
        };
    } // namespace

    TEST_F(RawChunkFileTest, NewFilesHoldOnlyTheEmptyDirectory)
    {
        Terrain terrain;
        {
            ChunkFileV1 v1(terrain, World);
            ChunkFileV2 v2(terrain, World);
            ChunkFileV3 v3(World);
            EXPECT_EQ(v3.ChunkPoints().size(), 0u);
        }
        // V2 marks a free entry with 0 because its values are byte offsets and offset 0 lies in
        // the directory. V1 stores record indexes, where 0 is the first record, so it needs -1,
        // and V3 uses -1 too.
        for (auto [name, empty] :
             {std::pair{ChunkFileV1::FileName, -1}, {ChunkFileV2::FileName, 0}, {ChunkFileV3::FileName, -1}})
        {
            auto bytes = ReadFileBytes(FileOf(name));
            // 786444 is 65537 entries of 12 bytes, so entry 65536 is the last one and its value
            // fills the final four bytes, from 786440.
            ASSERT_EQ(bytes.size(), 786444u) << name;
            for (std::size_t i : {std::size_t{0}, std::size_t{1000}, std::size_t{65536}})
            {
                EXPECT_EQ(Int32At(bytes, 12 * i), 0);
                EXPECT_EQ(Int32At(bytes, 12 * i + 8), empty) << name;
            }
        }
    }

    TEST_F(RawChunkFileTest, V1RecordsAppendByIndexAndKeepTheLowerHalf)
    {
        Terrain terrain;
        TerrainChunk* a = terrain.AllocateChunk(-1, 2);
        TerrainChunk* b = terrain.AllocateChunk(4, 4);
        FillDistinct(*a, 1);
        FillDistinct(*b, 2);
        {
            ChunkFileV1 file(terrain, World);
            EXPECT_TRUE(file.SaveChunkData(*a));
            EXPECT_TRUE(file.SaveChunkData(*b));
        }
        auto bytes = ReadFileBytes(FileOf(ChunkFileV1::FileName));
        // A V1 record takes 132112 bytes: 16 of header, 128 * 256 * 4 = 131072 of cells and 256 *
        // 4 = 1024 of columns.
        ASSERT_EQ(bytes.size(), 786444u + 2 * 132112);
        EXPECT_EQ(Int32At(bytes, 0), -1);
        EXPECT_EQ(Int32At(bytes, 4), 2);
        EXPECT_EQ(Int32At(bytes, 8), 0);
        // The value of entry 1, at 12 + 8, is a record index and not an offset. Offset 32 is the
        // value of entry 2, which is still empty.
        EXPECT_EQ(Int32At(bytes, 20), 1);
        EXPECT_EQ(Int32At(bytes, 32), -1);
        EXPECT_EQ(static_cast<std::uint32_t>(Int32At(bytes, 786444)), 0xDEADBEEFu);
        EXPECT_EQ(Int32At(bytes, 786444 + 4), -2);
        EXPECT_EQ(Int32At(bytes, 786444 + 8), -1);
        EXPECT_EQ(Int32At(bytes, 786444 + 12), 2);
        EXPECT_EQ(Int32At(bytes, 786444 + 132112 + 8), 4);
        // Cells column by column from the bottom, then the columns.
        EXPECT_EQ(Int32At(bytes, 786444 + 16 + 4), a->ReadCellLocal(0, 1, 0));
        // Height runs fastest: the next cell up is 4 bytes on, while the next z is 128 cells on,
        // since only heights 0 to 127 are stored.
        EXPECT_EQ(Int32At(bytes, 786444 + 16 + 128 * 4), a->ReadCellLocal(0, 0, 1));
        EXPECT_EQ(Int32At(bytes, 786444 + 16 + 131072 + 4), a->ReadColumnLocal(0, 1));

        Terrain other;
        TerrainChunk* loaded = other.AllocateChunk(-1, 2);
        // The marker shows what loading leaves alone: heights 128 to 255 must still be 9
        // afterwards, because V1 has no data for them.
        for (int& cell : loaded->Cells)
            cell = 9;
        ChunkFileV1 file(other, World);
        ASSERT_TRUE(file.LoadChunk(*loaded));
        for (int x = 0; x < 16; ++x)
        {
            for (int z = 0; z < 16; ++z)
            {
                ASSERT_EQ(loaded->ReadCellLocal(x, 127, z), a->ReadCellLocal(x, 127, z));
                ASSERT_EQ(loaded->ReadCellLocal(x, 0, z), a->ReadCellLocal(x, 0, z));
                ASSERT_EQ(loaded->ReadCellLocal(x, 128, z), 9);
                ASSERT_EQ(loaded->ReadCellLocal(x, 255, z), 9);
                ASSERT_EQ(loaded->ReadColumnLocal(x, z), a->ReadColumnLocal(x, z));
            }
        }
    }

    TEST_F(RawChunkFileTest, V2KeepsTheLow16BitsAndAddressesRecordsByOffset)
    {
        Terrain terrain;
        TerrainChunk* chunk = terrain.AllocateChunk(3, -3);
        FillDistinct(*chunk, 3);
        TerrainChunk* second = terrain.AllocateChunk(0, 0);
        {
            ChunkFileV2 file(terrain, World);
            EXPECT_TRUE(file.SaveChunkData(*chunk));
            EXPECT_TRUE(file.SaveChunkData(*second));
        }
        auto bytes = ReadFileBytes(FileOf(ChunkFileV2::FileName));
        // The first record starts straight after the directory, and the second at 786444 + 132112
        // = 918556. The record is as long as in V1, because 65536 cells of 2 bytes also take
        // 131072 bytes.
        EXPECT_EQ(Int32At(bytes, 8), 786444);
        EXPECT_EQ(Int32At(bytes, 20), 786444 + 132112);
        // The tag is -1 here and -2 in V1, which tells the two equally long kinds of record apart.
        EXPECT_EQ(Int32At(bytes, 786444 + 4), -1);

        Terrain other;
        TerrainChunk* loaded = other.AllocateChunk(3, -3);
        ChunkFileV2 file(other, World);
        ASSERT_TRUE(file.LoadChunk(*loaded));
        // Bits 16 to 31 of a cell are dropped on the way and come back as zero, while the columns
        // keep their full 32 bits.
        for (int i = 0; i < TerrainChunk::CellCount; ++i)
            ASSERT_EQ(loaded->Cells[static_cast<std::size_t>(i)], chunk->Cells[static_cast<std::size_t>(i)] & 0xFFFF);
        EXPECT_EQ(loaded->Columns, chunk->Columns);
    }

    TEST_F(RawChunkFileTest, V3RoundTripsWholeChunksAndListsThemInOrder)
    {
        std::vector<std::unique_ptr<TerrainChunk>> chunks;
        {
            ChunkFileV3 file(World);
            // The points are (10, 0), (9, 1) and (8, 2). X goes down, so the list checked below
            // matches the order of saving and not a sort by X.
            for (int i = 0; i < 3; ++i)
            {
                chunks.push_back(std::make_unique<TerrainChunk>(nullptr, 10 - i, i));
                FillDistinct(*chunks.back(), 10 + i);
                EXPECT_TRUE(file.SaveChunkData(*chunks.back()));
            }
            // A second save rewrites the record in place.
            FillDistinct(*chunks[0], 50);
            EXPECT_TRUE(file.SaveChunkData(*chunks[0]));
        }
        // Four saves leave three records of 16 + 65536 * 4 + 1024 = 263184 bytes each.
        EXPECT_EQ(std::filesystem::file_size(FileOf(ChunkFileV3::FileName)), 786444u + 3 * 263184);
        ChunkFileV3 file(World);
        EXPECT_EQ(file.ChunkPoints(), (std::vector<Point2>{Point2(10, 0), Point2(9, 1), Point2(8, 2)}));
        for (const auto& chunk : chunks)
        {
            TerrainChunk loaded(nullptr, chunk->Coords.X, chunk->Coords.Y);
            ASSERT_TRUE(file.LoadChunk(loaded));
            EXPECT_EQ(loaded.Cells, chunk->Cells);
            EXPECT_EQ(loaded.Columns, chunk->Columns);
        }
        TerrainChunk absent(nullptr, 0, 0);
        EXPECT_FALSE(file.LoadChunk(absent));
    }

    TEST_F(RawChunkFileTest, ChunkPointComesFromTheOrigin)
    {
        TerrainChunk chunk(nullptr, -1, 2);
        // Origin counts cells, 16 to a chunk, but the directory holds chunk points, so (-16, 32)
        // has to be stored as (-1, 2).
        EXPECT_EQ(chunk.Origin, Point2(-16, 32));
        FillDistinct(chunk, 4);
        {
            ChunkFileV3 file(World);
            ASSERT_TRUE(file.SaveChunkData(chunk));
        }
        ChunkFileV3 file(World);
        EXPECT_EQ(file.ChunkPoints(), (std::vector<Point2>{Point2(-1, 2)}));
    }

    TEST_F(RawChunkFileTest, DirectoryEndsAtTheFirstEmptyEntry)
    {
        {
            ChunkFileV3 file(World);
            for (int i = 0; i < 3; ++i)
            {
                TerrainChunk chunk(nullptr, i, 0);
                ASSERT_TRUE(file.SaveChunkData(chunk));
            }
        }
        // Empties entry 1 while entry 2 still holds a valid index. The scan stops at entry 1, so
        // chunk (2, 0) is not listed although its record is still in the file.
        PatchFile(FileOf(ChunkFileV3::FileName), 12 + 8, Int32Bytes(-1));
        ChunkFileV3 file(World);
        EXPECT_EQ(file.ChunkPoints(), (std::vector<Point2>{Point2(0, 0)}));
    }

    TEST_F(RawChunkFileTest, SaveChunkResetsTheCountOnlyWhenStored)
    {
        ChunkFileV3 file(World);
        TerrainChunk chunk(nullptr, 0, 0);
        // SaveChunk skips a chunk in state 4 and stores one in state 5. The count has to survive
        // the skipped call, or the chunk would look saved.
        chunk.State = 4;
        chunk.ModificationCounter = 2;
        file.SaveChunk(chunk);
        EXPECT_EQ(chunk.ModificationCounter, 2);
        EXPECT_TRUE(file.ChunkPoints().empty());
        chunk.State = 5;
        file.SaveChunk(chunk);
        EXPECT_EQ(chunk.ModificationCounter, 0);
        // After Dispose the save fails inside SaveChunk: the error goes to the log with the
        // chunk's coordinates instead of to the caller, and the count stays at 1.
        file.Dispose();
        chunk.ModificationCounter = 1;
        auto log = LogCapture::Start();
        file.SaveChunk(chunk);
        log->Stop(log);
        EXPECT_EQ(chunk.ModificationCounter, 1);
        ASSERT_EQ(log->Messages.size(), 1u);
        EXPECT_NE(log->Messages[0].find("(0, 0)"), std::string::npos);
    }

    TEST_F(RawChunkFileTest, StaticHelpersReadPastTheEndAsMinusOne)
    {
        std::stringstream stream;
        ChunkFileV2::WriteHeader(stream, 7, -8);
        ChunkFile::WriteDirectoryEntry(stream, 1, 2, 3);
        std::string bytes = stream.str();
        ASSERT_EQ(bytes.size(), 28u);
        // Integers are stored low byte first, so 0xDEADBEEF begins with EF, and the tag -1 follows
        // as four FF bytes.
        EXPECT_EQ(bytes.substr(0, 8), std::string("\xEF\xBE\xAD\xDE\xFF\xFF\xFF\xFF", 8));

        stream.seekg(0);
        ChunkFileV2::ReadHeader(stream);
        auto entry = ChunkFile::ReadDirectoryEntry(stream);
        EXPECT_EQ(entry.X, 1);
        EXPECT_EQ(entry.Z, 2);
        EXPECT_EQ(entry.Value, 3);
        EXPECT_EQ(ChunkFile::ReadInt32(stream), -1);
        // Only the bytes 05 and 01 exist. The two missing high bytes count as FF, which gives
        // 0xFFFF0105; with no bytes left, the same rule gives -1.
        std::stringstream shortStream(std::string("\x05\x01", 2));
        EXPECT_EQ(ChunkFile::ReadInt32(shortStream), static_cast<std::int32_t>(0xFFFF0105u));

        stream.seekg(0);
        EXPECT_THROW(ChunkFileV1::ReadHeader(stream), Engine::InvalidOperationException);
        // Running out of bytes is no error for ReadInt32, so it is ReadHeader that must turn an
        // empty stream into an exception.
        std::stringstream empty;
        EXPECT_THROW(ChunkFileV3::ReadHeader(empty), Engine::InvalidOperationException);
    }

    TEST_F(RawChunkFileTest, DamagedRecordsFailToLoadAndLeaveTheChunkUntouched)
    {
        TerrainChunk chunk(nullptr, 0, 0);
        FillDistinct(chunk, 5);
        {
            ChunkFileV3 file(World);
            ASSERT_TRUE(file.SaveChunkData(chunk));
            TerrainChunk second(nullptr, 1, 0);
            ASSERT_TRUE(file.SaveChunkData(second));
        }
        auto path = FileOf(ChunkFileV3::FileName);
        auto good = ReadFileBytes(path);
        auto patched = [&](std::size_t at, const std::vector<std::uint8_t>& bytes) { return Patched(good, at, bytes); };
        struct Case
        {
            const char* What;
            std::vector<std::uint8_t> File;
            // X of the chunk whose entry or record is damaged. Chunk 1 was saved last, so its
            // record is the one that loses the final 100 bytes.
            int X;
        };
        const Case cases[] = {
            {"magic", patched(786444, {0, 0, 0, 0}), 0},
            {"tag", patched(786444 + 4, Int32Bytes(-1)), 0},
            {"record cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 100), 1},
            {"index past any record", patched(20, Int32Bytes(70000)), 1},
        };
        for (const Case& c : cases)
        {
            WriteFileBytes(path, c.File);
            ChunkFileV3 file(World);
            TerrainChunk target(nullptr, c.X, 0);
            for (int& cell : target.Cells)
                cell = 3;
            auto log = LogCapture::Start();
            EXPECT_FALSE(file.LoadChunk(target)) << c.What;
            log->Stop(log);
            EXPECT_EQ(log->Messages.size(), 1u) << c.What;
            // In the shortened record the first cells are still readable, so a 3 here shows that
            // no partly read data reached the chunk before the failure.
            EXPECT_EQ(target.Cells[0], 3) << c.What;
            EXPECT_EQ(target.Cells[65535], 3) << c.What;
        }
        // A V2 entry that points into the directory is refused for loading and for saving.
        Terrain terrain;
        {
            ChunkFileV2 v2(terrain, World);
        }
        PatchFile(FileOf(ChunkFileV2::FileName), 0, Int32Bytes(0));
        // Entry 0 now says that chunk (0, 0) has its record at offset 12, which is where entry 1
        // begins. Saving there would overwrite the directory with a record header; the last check
        // finds the X of entry 1 still 0.
        PatchFile(FileOf(ChunkFileV2::FileName), 8, Int32Bytes(12));
        ChunkFileV2 v2(terrain, World);
        TerrainChunk* target = terrain.AllocateChunk(0, 0);
        EXPECT_FALSE(v2.LoadChunk(*target));
        EXPECT_FALSE(v2.SaveChunkData(*target));
        EXPECT_EQ(Int32At(ReadFileBytes(FileOf(ChunkFileV2::FileName)), 12), 0);
    }
} // namespace RawChunkFileTests
