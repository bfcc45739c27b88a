/*
 * Checks saving and loading of whole chunks through CompressedChunkStore, over region files and
 * over a single sector file. It covers which chunks SaveChunk accepts, what happens to the change
 * count, and which files and folders appear on disk. Failures are told apart by result: a failed
 * save or an unreadable region is logged and leaves the chunk's state for another try, a blob that
 * fails to decode still counts as loaded, and a disposed store throws. Cases that reopen or damage
 * files first let go of the store that wrote them.
 */
#include "engine/core/Exceptions.h"
#include "game/terrain/ChunkSectorFile.h"
#include "game/terrain/CompressedChunkStore.h"
#include "game/terrain/RegionChunkStore.h"
#include "tests/game/terrain/storage/StorageTestSupport.h"

namespace ChunkStoreTests
{
    using Game::CompressedChunkStore;
    using Game::RegionChunkStore;
    using Game::TerrainChunk;
    using namespace StorageTests;

    namespace
    {
        class ChunkStoreTest : public StorageTest
        {
        protected:
            static void MakeSavable(TerrainChunk& chunk)
            {
                // 5 is the lowest state that SaveChunk writes, and the change count must not be
                // zero. The count of 3 also lets a case tell a kept count from one reset to 0.
                chunk.State = 5;
                chunk.ModificationCounter = 3;
            }
        };
    } // namespace

    TEST_F(ChunkStoreTest, SavedChunksLoadBackAcrossStoresAndMissingOnesStayUntouched)
    {
        std::vector<std::unique_ptr<TerrainChunk>> originals;
        {
            CompressedChunkStore store(World, "");
            EXPECT_TRUE(std::filesystem::is_directory(SystemPath(World + "/Regions")));
            // A region is 16 chunks wide, so (15, 15) is the last chunk of region (0, 0) and (16,
            // 0) lies in the next one. The other two pairs cover negative coordinates.
            for (auto [x, z] : {std::pair{0, 0}, {15, 15}, {16, 0}, {-1, -1}, {-17, 40}})
            {
                auto chunk = std::make_unique<TerrainChunk>(nullptr, x, z);
                // The seed depends on the coordinates, so chunks that were swapped on disk would
                // not match their originals.
                FillSample(*chunk, static_cast<std::uint32_t>(x * 1000 + z));
                MakeSavable(*chunk);
                store.SaveChunk(*chunk);
                EXPECT_EQ(chunk->ModificationCounter, 0);
                originals.push_back(std::move(chunk));
            }
            // The first store is closed before a second one opens the same files, so what is
            // loaded has to come from disk.
            store.Dispose();
        }
        CompressedChunkStore store(World, "");
        for (const auto& original : originals)
        {
            TerrainChunk loaded(nullptr, original->Coords.X, original->Coords.Y);
            ASSERT_TRUE(store.LoadChunk(loaded));
            ExpectStoredForm(*original, loaded);
        }
        // Region (0, 0) exists because of the chunks saved above, but this chunk was never written
        // to it.
        TerrainChunk missing(nullptr, 1, 0);
        missing.Cells[100] = 42;
        EXPECT_FALSE(store.LoadChunk(missing));
        EXPECT_EQ(missing.Cells[100], 42);
        // 500 / 16 rounds down to 31, a region without a file. Looking for the chunk must not
        // create one.
        TerrainChunk noRegion(nullptr, 500, 500);
        EXPECT_FALSE(store.LoadChunk(noRegion));
        EXPECT_FALSE(std::filesystem::exists(SystemPath(World + "/Regions/Region_31_31.dat")));
    }

    TEST_F(ChunkStoreTest, SaveChunkWritesOnlyCompleteChangedChunks)
    {
        CompressedChunkStore store(World, "");
        struct Case
        {
            int State;
            int Counter;
            bool Written;
        };
        // State 4 is refused whatever the count, and state 5 without changes is refused too; both
        // conditions have to hold for a write.
        const Case cases[] = {{4, 5, false}, {5, 0, false}, {5, 1, true}, {9, 2, true}};
        int x = 0;
        for (const Case& c : cases)
        {
            TerrainChunk chunk(nullptr, x++, 0);
            FillSample(chunk, 1);
            chunk.State = c.State;
            chunk.ModificationCounter = c.Counter;
            store.SaveChunk(chunk);
            // The count goes to zero only when the chunk was written, so a skipped chunk keeps its
            // pending changes.
            EXPECT_EQ(chunk.ModificationCounter, c.Written ? 0 : c.Counter) << c.State << "/" << c.Counter;
            TerrainChunk loaded(nullptr, chunk.Coords.X, 0);
            // LoadChunk's result tells whether the store holds the chunk at all, which shows that
            // a skipped save left nothing behind.
            EXPECT_EQ(store.LoadChunk(loaded), c.Written) << c.State << "/" << c.Counter;
        }
        // SaveChunkData stores whatever the state, as the world conversion needs.
        TerrainChunk fresh(nullptr, 20, 0);
        EXPECT_TRUE(store.SaveChunkData(fresh));
        TerrainChunk loaded(nullptr, 20, 0);
        EXPECT_TRUE(store.LoadChunk(loaded));
    }

    TEST_F(ChunkStoreTest, FailedSaveIsLoggedAndKeepsTheChangeCount)
    {
        CompressedChunkStore store(World, "");
        // A folder where the region file belongs: the region cannot be made.
        std::filesystem::create_directories(SystemPath(World + "/Regions/Region_0_0.dat"));
        TerrainChunk chunk(nullptr, 2, 3);
        FillSample(chunk, 2);
        MakeSavable(chunk);
        auto log = LogCapture::Start();
        // SaveChunk does not throw on failure. It logs one message with the chunk's coordinates,
        // and the change count stays at 3, so a later save tries again.
        store.SaveChunk(chunk);
        log->Stop(log);
        EXPECT_EQ(chunk.ModificationCounter, 3);
        ASSERT_EQ(log->Messages.size(), 1u);
        EXPECT_NE(log->Messages[0].find("(2, 3)"), std::string::npos) << log->Messages[0];
        // SaveChunkData reports the same failure through its result.
        EXPECT_FALSE(store.SaveChunkData(chunk));

        // With the folder gone, the same store saves the chunk: a failed attempt does not block
        // its region for later ones.
        std::filesystem::remove(SystemPath(World + "/Regions/Region_0_0.dat"));
        store.SaveChunk(chunk);
        EXPECT_EQ(chunk.ModificationCounter, 0);
    }

    TEST_F(ChunkStoreTest, BlobThatFailsToDecodeCountsAsLoadedAndKeepsWhatWasDecoded)
    {
        // A blob whose runs cover only 65535 cells.
        std::vector<std::uint8_t> code(256, 0x53);
        std::uint8_t run[5];
        // 241 full runs leave 65535 - 65311 = 224 cells for the last one, so no run reaches the
        // last cell of the chunk.
        for (int cells = 65535; cells > 0; cells -= 271)
        {
            int end = CompressedChunkStore::WriteRun(run, 0, 4, std::min(cells, 271));
            code.insert(code.end(), run, run + end);
        }
        std::vector<std::uint8_t> blob(CompressedChunkStore::BlobBufferSize);
        // The deflate stream itself is intact, so the failure can only come from decoding the
        // runs.
        int length = CompressedChunkStore::DeflateBytes(code.data(), 0, static_cast<int>(code.size()), blob);
        auto regions = std::make_unique<RegionChunkStore>();
        regions->Open(World, "");
        // The blob goes straight into the region store, past the codec, because encoding a chunk
        // would always cover all 65536 cells. The store is then handed over, and the
        // CompressedChunkStore owns it from there on.
        regions->WriteBlob(Engine::Point2(5, -6), blob.data(), length);
        CompressedChunkStore store(std::move(regions));

        TerrainChunk chunk(nullptr, 5, -6);
        // A mark in the one cell that no run covers, to show that decoding leaves it alone.
        chunk.Cells[65535] = 77;
        auto log = LogCapture::Start();
        // The result is true although decoding failed: the chunk was found, and the cells decoded
        // so far stay in it.
        EXPECT_TRUE(store.LoadChunk(chunk));
        log->Stop(log);
        EXPECT_EQ(chunk.ReadCellLocal(0, 0, 0), 4);
        EXPECT_EQ(chunk.ReadCellLocal(14, 255, 15), 4);
        EXPECT_EQ(chunk.ReadCellLocal(15, 255, 15), 77);
        // The column byte 0x53 is split into its low half 3 at bit 12 and its high half 5 at bit
        // 8, which gives 0x3500.
        EXPECT_EQ(chunk.ReadColumnLocal(0, 0), (3 << 12) | (5 << 8));
        ASSERT_EQ(log->Messages.size(), 1u);
        EXPECT_NE(log->Messages[0].find("(5, -6)"), std::string::npos) << log->Messages[0];
        EXPECT_NE(log->Messages[0].find("fewer than 65536"), std::string::npos) << log->Messages[0];
    }

    TEST_F(ChunkStoreTest, UnreadableRegionIsLoggedAndTheChunkIsGenerated)
    {
        {
            // The inner block ends this store before the region file is changed.
            CompressedChunkStore store(World, "");
            TerrainChunk chunk(nullptr, 1, 1);
            ASSERT_TRUE(store.SaveChunkData(chunk));
        }
        // Replacing the first four bytes spoils the whole region, not just one chunk's blob.
        PatchFile(SystemPath(World + "/Regions/Region_0_0.dat"), 0, {'X', 'X', 'X', 'X'});
        CompressedChunkStore store(World, "");
        TerrainChunk chunk(nullptr, 1, 1);
        chunk.Cells[0] = 11;
        auto log = LogCapture::Start();
        // Unlike a blob that fails to decode, an unreadable region gives false, and the chunk's
        // cells stay as they were.
        EXPECT_FALSE(store.LoadChunk(chunk));
        log->Stop(log);
        EXPECT_EQ(chunk.Cells[0], 11);
        ASSERT_EQ(log->Messages.size(), 1u);
        EXPECT_NE(log->Messages[0].find("(1, 1)"), std::string::npos);
        EXPECT_NE(log->Messages[0].find("(0, 0)"), std::string::npos) << "names the region: " << log->Messages[0];
    }

    TEST_F(ChunkStoreTest, ConversionSuffixKeepsItsOwnFolderAndDisposeClosesTheFiles)
    {
        CompressedChunkStore store(World, std::string(RegionChunkStore::TemporaryExtension));
        TerrainChunk chunk(nullptr, 0, 0);
        FillSample(chunk, 3);
        EXPECT_TRUE(store.SaveChunkData(chunk));
        EXPECT_TRUE(std::filesystem::exists(SystemPath(World + "/Regions.new/Region_0_0.dat")));
        // The suffix becomes part of the folder's name, so a conversion can write its regions
        // without creating or touching the normal folder.
        EXPECT_FALSE(std::filesystem::exists(SystemPath(World + "/Regions")));
        store.Dispose();
        // Use after Dispose is thrown to the caller, not logged or returned as false like the
        // failures of a single region or chunk.
        EXPECT_THROW(store.LoadChunk(chunk), Engine::InvalidOperationException);
        EXPECT_THROW(store.SaveChunkData(chunk), Engine::InvalidOperationException);
    }

    TEST_F(ChunkStoreTest, SectorFileServesTheCodecLikeTheRegionStore)
    {
        // The sector file is opened by the caller, in a folder that is made first; the store then
        // takes ownership of it.
        Engine::FileStorage::CreateDirectory(World);
        auto sectors = std::make_unique<Game::ChunkSectorFile>();
        sectors->Open(World, "");
        CompressedChunkStore store(std::move(sectors));
        std::vector<std::unique_ptr<TerrainChunk>> chunks;
        for (int i = 0; i < 6; ++i)
        {
            chunks.push_back(std::make_unique<TerrainChunk>(nullptr, i, -i));
            FillSample(*chunks.back(), static_cast<std::uint32_t>(i));
            EXPECT_TRUE(store.SaveChunkData(*chunks.back()));
        }
        // Changed chunks are written again over the reused sectors.
        for (int i = 0; i < 6; i += 2)
        {
            // Chunks 0, 2 and 4 get new content from seeds 100, 102 and 104. The in-memory chunk
            // changes along with the stored one, so it remains the expected value below.
            FillSample(*chunks[static_cast<std::size_t>(i)], static_cast<std::uint32_t>(i + 100));
            EXPECT_TRUE(store.SaveChunkData(*chunks[static_cast<std::size_t>(i)]));
        }
        for (const auto& chunk : chunks)
        {
            // All six are compared, so a rewrite that spilled into the sectors of chunk 1, 3 or 5
            // would show here as well.
            TerrainChunk loaded(nullptr, chunk->Coords.X, chunk->Coords.Y);
            ASSERT_TRUE(store.LoadChunk(loaded));
            ExpectStoredForm(*chunk, loaded);
        }
    }
} // namespace ChunkStoreTests
