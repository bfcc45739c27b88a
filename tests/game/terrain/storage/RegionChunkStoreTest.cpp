/*
 * Checks how a store keeps chunk blobs in region files of 16 by 16 chunks, through its calls and
 * through the bytes on disk. A region file is a 4-byte tag, 256 directory entries of offset and
 * length, then tagged blobs with spare bytes behind them. A rewritten blob goes to a new place
 * before its entry is switched, and a region with too much dead space is rewritten packed. Tests
 * that damage, link or swap files dispose the store first, change the folder, then open a fresh
 * store to see what it recovers or refuses.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <numeric>

#include "engine/core/Exceptions.h"
#include "game/terrain/RegionChunkStore.h"
#include "tests/game/terrain/storage/StorageTestSupport.h"

namespace RegionChunkStoreTests
{
    using Engine::Point2;
    using Game::RegionChunkStore;
    using namespace StorageTests;

    namespace
    {
        class RegionChunkStoreTest : public StorageTest
        {
        protected:
            void SetUp() override
            {
                StorageTest::SetUp();
                store.Open(World, "");
            }

            static std::vector<std::uint8_t> Blob(int length, int seed) { return TestBlob(length, seed); }

            void Write(Point2 chunk, const std::vector<std::uint8_t>& blob)
            {
                store.WriteBlob(chunk, blob.data(), static_cast<int>(blob.size()));
            }

            // Returns an empty vector for a missing blob as well as for one of length zero, so
            // tests that care about -1 call ReadBlob themselves. The buffer has room for
            // MaxBlobLength bytes, so a blob within that limit is not refused for want of space.
            std::vector<std::uint8_t> Read(Point2 chunk)
            {
                std::vector<std::uint8_t> buffer(RegionChunkStore::MaxBlobLength);
                int length = store.ReadBlob(chunk, buffer);
                buffer.resize(length < 0 ? 0 : static_cast<std::size_t>(length));
                return buffer;
            }

            // Takes region coordinates, not chunk coordinates: chunk (40, 40) is found in
            // RegionFile(2, 2).
            std::filesystem::path RegionFile(int x, int z) { return SystemPath(store.GetRegionPath(Point2(x, z))); }

            // Reads the entry from disk and not from the store, so it shows what a later open
            // would find. The directory is 4 + 256 * 8 = 2052 bytes long; entry i has its offset
            // at 4 + 8 * i and its length 4 bytes further on.
            RegionChunkStore::Entry EntryOf(int x, int z, int index)
            {
                auto bytes = ReadFileBytes(RegionFile(x, z), 2052);
                return {Int32At(bytes, 4 + 8 * static_cast<std::size_t>(index)),
                        Int32At(bytes, 8 + 8 * static_cast<std::size_t>(index))};
            }

            RegionChunkStore store;
        };
    } // namespace

    TEST_F(RegionChunkStoreTest, FirstBlobLandsAfterTheDirectoryWithSpareBytes)
    {
        auto blob = Blob(300, 1);
        Write(Point2(3, 2), blob);
        // The store is still open here, so a write has to reach the file before WriteBlob returns,
        // not just when the store is disposed.
        auto bytes = ReadFileBytes(RegionFile(0, 0));
        // The file is 2052 bytes of directory, 4 of blob tag, 300 of data and 1024 spare, 3380 in
        // total.
        ASSERT_EQ(bytes.size(), 2052u + 4 + 300 + 1024);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), std::string(RegionChunkStore::HeaderTag));
        // Chunk (3, 2) has index 3 + 16 * 2 = 35. The offset points at the blob's tag, while the
        // length counts the data alone, without the tag or the spare bytes.
        EXPECT_EQ(Int32At(bytes, 4 + 8 * 35), 2052);
        EXPECT_EQ(Int32At(bytes, 8 + 8 * 35), 300);
        for (int i = 0; i < 256; ++i)
        {
            if (i != 35)
            {
                ASSERT_EQ(Int32At(bytes, 4 + 8 * static_cast<std::size_t>(i)), 0) << i;
            }
        }
        EXPECT_EQ(std::string(bytes.begin() + 2052, bytes.begin() + 2056), std::string(RegionChunkStore::BlobTag));
        EXPECT_TRUE(std::equal(blob.begin(), blob.end(), bytes.begin() + 2056));
        EXPECT_EQ(Read(Point2(3, 2)), blob);
        // With no blob stored the answer is -1 even for an empty buffer; the lack of room is not
        // an error here.
        EXPECT_EQ(store.ReadBlob(Point2(4, 2), std::span<std::uint8_t>()), -1);
    }

    TEST_F(RegionChunkStoreTest, ChunksMapToRegionsAndDirectoryIndexes)
    {
        struct Case
        {
            Point2 Chunk;
            Point2 Region;
            int Index;
        };
        // Regions come from rounding down, not toward zero: -33 = -3 * 16 + 15 gives region -3 and
        // local 15, where plain integer division would give -2. The index is local x + 16 * local
        // z, so (5, -1) has index 5 + 240 = 245.
        const Case cases[] = {
            {Point2(-1, 0), Point2(-1, 0), 15},
            {Point2(-16, 0), Point2(-1, 0), 0},
            {Point2(16, 0), Point2(1, 0), 0},
            {Point2(5, -1), Point2(0, -1), 5 + 16 * 15},
            {Point2(-33, 47), Point2(-3, 2), 15 + 16 * 15},
        };
        int seed = 0;
        for (const Case& c : cases)
        {
            EXPECT_EQ(RegionChunkStore::RegionOf(c.Chunk), c.Region);
            EXPECT_EQ(RegionChunkStore::DirectoryIndex(c.Chunk), c.Index);
            // A new seed for each case makes the blobs differ, so one read from the wrong region
            // or entry would not match.
            auto blob = Blob(10, ++seed);
            Write(c.Chunk, blob);
            EXPECT_EQ(EntryOf(c.Region.X, c.Region.Y, c.Index).Length, 10);
            EXPECT_EQ(Read(c.Chunk), blob);
        }
    }

    TEST_F(RegionChunkStoreTest, ReadingNeverCreatesARegionFile)
    {
        std::uint8_t buffer[16];
        EXPECT_EQ(store.ReadBlob(Point2(40, 40), buffer), -1);
        EXPECT_FALSE(std::filesystem::exists(RegionFile(2, 2)));
        // A file made by someone else afterwards is found by the next call.
        RegionChunkStore other;
        other.Open(World, "");
        other.WriteBlob(Point2(40, 40), buffer, 16);
        other.Dispose();
        EXPECT_EQ(store.ReadBlob(Point2(40, 40), buffer), 16);
    }

    TEST_F(RegionChunkStoreTest, RewrittenBlobMovesAndLeavesTheOldRecordWholeUntilTheSwitch)
    {
        auto first = Blob(500, 1);
        // The neighbour is not rewritten in this test, so reading it back after each round shows
        // whether a moved record ran over it.
        auto neighbour = Blob(700, 2);
        Write(Point2(0, 0), first);
        Write(Point2(1, 0), neighbour);
        auto before = ReadFileBytes(RegionFile(0, 0));
        auto oldEntry = EntryOf(0, 0, 0);

        // Shorter, then slightly longer: each goes to space no entry refers to; the old record's bytes
        // are never touched.
        for (int length : {200, 900})
        {
            auto blob = Blob(length, length);
            Write(Point2(0, 0), blob);
            auto entry = EntryOf(0, 0, 0);
            EXPECT_NE(entry.Offset, oldEntry.Offset);
            auto after = ReadFileBytes(RegionFile(0, 0));
            // Compares the tag and data of the record that the entry named before this write, 4 +
            // Length bytes. While they survive, a write that stops before the entry is switched
            // still leaves a readable blob.
            EXPECT_TRUE(std::equal(after.begin() + oldEntry.Offset,
                                   after.begin() + oldEntry.Offset + 4 + oldEntry.Length,
                                   before.begin() + oldEntry.Offset))
                << length;
            EXPECT_EQ(Read(Point2(0, 0)), blob);
            EXPECT_EQ(Read(Point2(1, 0)), neighbour);
            // The next round compares with the file as this one left it, so the 900-byte write is
            // checked against the 200-byte record and not against the first blob.
            before = after;
            oldEntry = entry;
        }
    }

    TEST_F(RegionChunkStoreTest, FreedSpaceIsReusedFirst)
    {
        for (int i = 0; i < 4; ++i)
            Write(Point2(i, 0), Blob(3000, i));
        auto length = std::filesystem::file_size(RegionFile(0, 0));
        // Chunk 1 moves to the end; its old place is the first gap that fits, and chunk 2's next blob
        // lands there instead of growing the file.
        auto freed = EntryOf(0, 0, 1);
        // Chunk 1's own 3004 bytes stay in use until its entry is switched, so they cannot take
        // the new record of 4 + 3100 bytes and the file has to grow.
        Write(Point2(1, 0), Blob(3100, 10));
        auto grown = std::filesystem::file_size(RegionFile(0, 0));
        EXPECT_GT(grown, length);
        // Chunk 2's old record is still in use as well, but 4 + 2900 = 2904 bytes fit into the
        // 3004 that chunk 1 gave up.
        Write(Point2(2, 0), Blob(2900, 11));
        EXPECT_EQ(EntryOf(0, 0, 2).Offset, freed.Offset);
        EXPECT_EQ(std::filesystem::file_size(RegionFile(0, 0)), grown);
        EXPECT_EQ(Read(Point2(0, 0)), Blob(3000, 0));
        EXPECT_EQ(Read(Point2(1, 0)), Blob(3100, 10));
        EXPECT_EQ(Read(Point2(2, 0)), Blob(2900, 11));
        EXPECT_EQ(Read(Point2(3, 0)), Blob(3000, 3));
    }

    TEST_F(RegionChunkStoreTest, DeadSpacePacksTheRegionInIndexOrder)
    {
        for (int i = 0; i < 4; ++i)
            Write(Point2(i, 0), Blob(1000, i));
        // Chunk 2 moves to the end with a large blob, then shrinks again: the large record would stay
        // behind as dead space, so the region is rewritten packed instead of grown.
        Write(Point2(2, 0), Blob(300000, 10));
        auto large = std::filesystem::file_size(RegionFile(0, 0));
        Write(Point2(2, 0), Blob(2000, 11));
        auto bytes = ReadFileBytes(RegionFile(0, 0));
        EXPECT_LT(bytes.size(), large);
        // Packed records follow the index order, each taking its length + 4 of tag + 1024 spare.
        // The offsets come out as 2052, 4080, 6108 and 9136, and the file ends at 11164.
        std::int32_t position = 2052;
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(Int32At(bytes, 4 + 8 * static_cast<std::size_t>(i)), position) << i;
            position += Int32At(bytes, 8 + 8 * static_cast<std::size_t>(i)) + 1028;
        }
        EXPECT_EQ(bytes.size(), static_cast<std::size_t>(position));
        // A rewrite may use two working names, a .new file beside the region and Region.tmp in the
        // same folder. Neither may be left behind, since the next open would have to deal with it.
        EXPECT_FALSE(std::filesystem::exists(RegionFile(0, 0).string() + ".new"));
        EXPECT_FALSE(std::filesystem::exists(RegionFile(0, 0).parent_path() / "Region.tmp"));
        EXPECT_EQ(Read(Point2(0, 0)), Blob(1000, 0));
        EXPECT_EQ(Read(Point2(1, 0)), Blob(1000, 1));
        EXPECT_EQ(Read(Point2(2, 0)), Blob(2000, 11));
        EXPECT_EQ(Read(Point2(3, 0)), Blob(1000, 3));
        // The store goes on with the new file.
        Write(Point2(3, 0), Blob(1500, 12));
        EXPECT_EQ(Read(Point2(3, 0)), Blob(1500, 12));
    }

    TEST_F(RegionChunkStoreTest, AtMostAHundredRegionFilesStayOpen)
    {
        // Counts this process's descriptors that lead to region files. It relies on Linux, where
        // /proc/self/fd holds one symbolic link for each open descriptor.
        auto countOpenRegions = []
        {
            int open = 0;
            for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd"))
            {
                // With an error_code, read_symlink returns an empty path instead of throwing when
                // a link cannot be read, for example because its descriptor was closed during the
                // walk.
                std::error_code error;
                auto target = std::filesystem::read_symlink(fd.path(), error).string();
                if (target.find("/Regions/Region_") != std::string::npos)
                    ++open;
            }
            return open;
        };
        auto blob = Blob(10, 1);
        // Chunk (16 * r, 0) is the first chunk of region (r, 0), so the loop uses 101 files, one
        // more than may stay open.
        for (int r = 0; r < 101; ++r)
            Write(Point2(16 * r, 0), blob);
        EXPECT_EQ(countOpenRegions(), 100);
        // The first region was closed; it opens again when used.
        EXPECT_EQ(Read(Point2(0, 0)), blob);
        // Opening region (0, 0) again must close some other file, or the count would now be 101.
        EXPECT_EQ(countOpenRegions(), 100);
        store.Dispose();
        EXPECT_EQ(countOpenRegions(), 0);
    }

    TEST_F(RegionChunkStoreTest, OpenFinishesInterruptedRewrites)
    {
        Write(Point2(0, 0), Blob(100, 1));
        Write(Point2(16, 0), Blob(100, 2));
        store.Dispose();
        auto folder = RegionFile(0, 0).parent_path();
        // A finished rewrite of region (0, 0) waiting beside its old file, one of region (2, 0) whose
        // old file is gone, and a temporary file left half written.
        RegionChunkStore scratch;
        // A second world supplies real region files with other contents. Its blobs have 120 bytes
        // against 100 in the first world, so the length read back tells which file was kept.
        scratch.Open("data:Scratch", "");
        auto newer = Blob(120, 3);
        scratch.WriteBlob(Point2(0, 0), newer.data(), 120);
        scratch.WriteBlob(Point2(32, 0), newer.data(), 120);
        scratch.Dispose();
        auto scratchFolder = SystemPath("data:Scratch/Regions");
        std::filesystem::copy_file(scratchFolder / "Region_0_0.dat", folder / "Region_0_0.dat.new");
        std::filesystem::copy_file(scratchFolder / "Region_2_0.dat", folder / "Region_2_0.dat.new");
        WriteFileBytes(folder / "Region.tmp", {1, 2, 3});

        RegionChunkStore reopened;
        reopened.Open(World, "");
        EXPECT_FALSE(std::filesystem::exists(folder / "Region.tmp"));
        EXPECT_FALSE(std::filesystem::exists(folder / "Region_0_0.dat.new"));
        EXPECT_FALSE(std::filesystem::exists(folder / "Region_2_0.dat.new"));
        std::vector<std::uint8_t> buffer(200);
        // Region (0, 0) still has its old file, so that one wins and the .new file is deleted,
        // hence 100 bytes. Region (2, 0) has lost its old file, so the .new file takes its place
        // and gives 120.
        ASSERT_EQ(reopened.ReadBlob(Point2(0, 0), buffer), 100);
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 100, Blob(100, 1).begin()));
        ASSERT_EQ(reopened.ReadBlob(Point2(32, 0), buffer), 120);
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 120, newer.begin()));
    }

    // A journal that a stopped save wrote under its temporary name was never moved in place: the next
    // open deletes it.
    TEST_F(RegionChunkStoreTest, OpenDeletesAJournalLeftUnderItsTemporaryName)
    {
        Write(Point2(0, 0), Blob(100, 1));
        store.Dispose();
        auto folder = RegionFile(0, 0).parent_path();
        WriteFileBytes(folder / std::string(RegionChunkStore::JournalTemporaryFileName), {'C', 'W', 'J', 'L', 1});
        RegionChunkStore reopened;
        reopened.Open(World, "");
        EXPECT_FALSE(std::filesystem::exists(folder / std::string(RegionChunkStore::JournalTemporaryFileName)));
        std::vector<std::uint8_t> buffer(200);
        // Clearing the leftover must not touch the stored data: the blob written before still
        // reads back with its 100 bytes.
        EXPECT_EQ(reopened.ReadBlob(Point2(0, 0), buffer), 100);
    }

    // A world folder from elsewhere whose region folder, or one of whose region files, is a link to a
    // file outside the world: the chunks are read from what it names, and every write goes to the
    // world's own copy; what the link named is never written.
    TEST_F(RegionChunkStoreTest, RegionFilesAndFoldersThatAreLinksAreReplacedByCopiesBeforeAnyWrite)
    {
        namespace fs = std::filesystem;
        // Two regions written elsewhere: one to be linked file by file, one folder to be linked whole.
        RegionChunkStore elsewhere;
        elsewhere.Open("data:Elsewhere", "");
        auto first = Blob(100, 1);
        auto second = Blob(150, 2);
        elsewhere.WriteBlob(Point2(0, 0), first.data(), 100);
        elsewhere.WriteBlob(Point2(16, 0), second.data(), 150);
        elsewhere.Dispose();
        fs::path outside = SystemPath("data:Elsewhere/Regions");
        auto bytesOf = [](const fs::path& path)
        { return ReadFileBytes(path, static_cast<std::size_t>(fs::file_size(path))); };
        // The link targets are recorded before either round and compared after the writes of both.
        auto before0 = bytesOf(outside / "Region_0_0.dat");
        auto before1 = bytesOf(outside / "Region_1_0.dat");

        for (bool wholeFolder : {false, true})
        {
            // Each round starts without a region folder. In the second round the store is already
            // disposed, so Dispose has to bear a second call.
            store.Dispose();
            fs::path folder = SystemPath("data:World/Regions");
            // remove_all deletes links without following them, so the files outside the world stay
            // even where a link still points to them.
            fs::remove_all(folder);
            if (wholeFolder)
                fs::create_directory_symlink(outside, folder);
            else
            {
                fs::create_directories(folder);
                fs::create_symlink(outside / "Region_0_0.dat", folder / "Region_0_0.dat");
                fs::create_symlink(outside / "Region_1_0.dat", folder / "Region_1_0.dat");
                // A link to something that is not a file is dropped, never opened.
                fs::create_symlink("/dev/zero", folder / "Region_5_5.dat");
            }
            RegionChunkStore linked;
            linked.Open(World, "");
            // These checks come straight after Open, so the links must be replaced by then and not
            // just at the first write.
            EXPECT_FALSE(fs::is_symlink(folder));
            EXPECT_FALSE(fs::is_symlink(folder / "Region_0_0.dat"));
            EXPECT_FALSE(fs::is_symlink(folder / "Region_1_0.dat"));
            // symlink_status looks at the link itself, whereas a plain exists would follow it and
            // report on its target.
            EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "Region_5_5.dat")));
            std::vector<std::uint8_t> buffer(200);
            ASSERT_EQ(linked.ReadBlob(Point2(0, 0), buffer), 100) << wholeFolder;
            EXPECT_TRUE(std::equal(first.begin(), first.end(), buffer.begin()));
            ASSERT_EQ(linked.ReadBlob(Point2(16, 0), buffer), 150) << wholeFolder;
            auto changed = Blob(120, 3);
            // Two rewritten blobs and one chunk that is new to region (0, 0) cover both kinds of
            // write into the copied files.
            linked.WriteBlob(Point2(0, 0), changed.data(), 120);
            linked.WriteBlob(Point2(16, 0), changed.data(), 120);
            linked.WriteBlob(Point2(1, 1), changed.data(), 120);
            linked.Dispose();
            EXPECT_EQ(bytesOf(outside / "Region_0_0.dat"), before0) << wholeFolder;
            EXPECT_EQ(bytesOf(outside / "Region_1_0.dat"), before1) << wholeFolder;
            // Comparing the two files would miss a new one beside them, so the outside folder must
            // also still hold exactly two entries.
            EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 2) << wholeFolder;
            RegionChunkStore again;
            again.Open(World, "");
            ASSERT_EQ(again.ReadBlob(Point2(0, 0), buffer), 120);
            EXPECT_TRUE(std::equal(changed.begin(), changed.end(), buffer.begin()));
            again.Dispose();
        }
    }

    // A world folder from elsewhere may hold region files of any name: those whose regions lie past the
    // range of chunk coordinates (the lowest integer among them, whose absolute value stays negative) are
    // left out of the stored chunks, and those just inside it are listed.
    TEST_F(RegionChunkStoreTest, StoredChunksLeaveOutRegionsPastTheChunkRange)
    {
        namespace fs = std::filesystem;
        // Chunk (3, 2) is index 35, and the copies made below keep that entry. The file name alone
        // then decides the region: the copy named for region (1, 0) holds chunk (16 + 3, 2) = (19,
        // 2).
        Write(Point2(3, 2), Blob(100, 1));
        store.Dispose();
        const fs::path folder = RegionFile(0, 0).parent_path();
        for (const char* name : {"Region_-2147483648_0.dat", "Region_0_-2147483648.dat", "Region_2147483647_0.dat",
                                 "Region_67108865_0.dat", "Region_-67108865_0.dat", "Region_0_67108865.dat",
                                 "Region_-67108864_0.dat", "Region_1_0.dat"})
            fs::copy_file(folder / "Region_0_0.dat", folder / name);
        RegionChunkStore stored;
        stored.Open(World, "");
        std::vector<Point2> chunks = stored.StoredChunks();
        stored.Dispose();
        // Region -67108864 is still accepted; its chunk has X = -1073741824 + 3 = -1073741821,
        // which fits in 32 bits. One region further out, 67108865 on either side, is left out. The
        // expected list runs from the lowest X up.
        EXPECT_EQ(chunks, (std::vector<Point2>{Point2(-67108864 * 16 + 3, 2), Point2(3, 2), Point2(19, 2)}));
    }

    TEST_F(RegionChunkStoreTest, DamagedRegionFilesAreInvalidOperations)
    {
        Write(Point2(0, 0), Blob(100, 1));
        Write(Point2(1, 0), Blob(100, 2));
        store.Dispose();
        auto path = RegionFile(0, 0);
        auto good = ReadFileBytes(path);
        auto patched = [&](std::size_t at, const std::vector<std::uint8_t>& bytes) { return Patched(good, at, bytes); };
        struct Case
        {
            const char* What;
            std::vector<std::uint8_t> File;
            // The chunk whose read meets the damage. Chunk (8, 12) has index 200, so its entry at
            // 4 + 1600 lies behind the cut at byte 1000.
            Point2 Chunk;
        };
        // Entry 0 has its offset at byte 4 and its length at 8; entry 1 has its offset at 12. An
        // offset 10 bytes before the end starts inside the file but has no room for a record of
        // 104. 0x7FFFFFF0 is 15 below the largest 32-bit integer, so adding 104 to it in 32 bits
        // would overflow instead of giving a large end position.
        const Case cases[] = {
            {"header code", patched(0, {'N', 'O', 'P', 'E'}), Point2(0, 0)},
            {"length above 1 MiB", patched(8, Int32Bytes(1048577)), Point2(0, 0)},
            {"negative length", patched(8, Int32Bytes(-5)), Point2(0, 0)},
            {"blob marker", patched(2052, {0, 0, 0, 0}), Point2(0, 0)},
            {"blob past the end", patched(12, Int32Bytes(static_cast<std::int32_t>(good.size()) - 10)), Point2(1, 0)},
            {"offset past the end", patched(12, Int32Bytes(0x7FFFFFF0)), Point2(1, 0)},
            {"directory cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 1000), Point2(8, 12)},
            {"header cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 2), Point2(0, 0)},
            {"longer than the buffer", patched(8, Int32Bytes(200000)), Point2(0, 0)},
        };
        for (const Case& c : cases)
        {
            WriteFileBytes(path, c.File);
            RegionChunkStore damaged;
            damaged.Open(World, "");
            // The buffer is ample for the real 100-byte blobs, while the patched length of 200000
            // is within the 1 MiB limit but over this size.
            std::vector<std::uint8_t> buffer(100000);
            EXPECT_THROW(damaged.ReadBlob(c.Chunk, buffer), Engine::InvalidOperationException) << c.What;
        }
        // Writing into a region with a damaged directory fails before it writes anything.
        WriteFileBytes(path, patched(8, Int32Bytes(-1)));
        RegionChunkStore damaged;
        damaged.Open(World, "");
        auto blob = Blob(10, 3);
        // The bad length belongs to chunk (0, 0), not to the chunk being written. Free space can
        // be found only when the places of the other records are known, so another chunk's entry
        // is enough to stop the write.
        EXPECT_THROW(damaged.WriteBlob(Point2(2, 0), blob.data(), 10), Engine::InvalidOperationException);
        EXPECT_EQ(ReadFileBytes(path), patched(8, Int32Bytes(-1)));
        // The vector holds just 10 bytes, so a length of 1 MiB plus one has to be refused before
        // the data is read.
        EXPECT_THROW(damaged.WriteBlob(Point2(2, 0), blob.data(), 1048577), Engine::InvalidOperationException);
    }

    TEST_F(RegionChunkStoreTest, RegionThatWouldPassTheSizeLimitIsRefusedBeforeAnyWrite)
    {
        // A sparse region whose 256 blobs of 1 MiB each cannot be packed under 256 MiB.
        auto path = RegionFile(0, 0);
        {
            // The inner block closes the stream, so the directory is in the file before
            // resize_file lengthens it.
            std::ofstream out(path, std::ios::binary);
            auto code = Int32Bytes(RegionChunkStore::HeaderCode);
            out.write(reinterpret_cast<const char*>(code.data()), 4);
            for (int i = 0; i < 256; ++i)
            {
                // The records lie end to end without spare bytes. The last one starts at 2052 +
                // 255 * 1048580 = 267389952, which still fits in an int.
                auto offset = Int32Bytes(2052 + i * (1048576 + 4));
                auto length = Int32Bytes(1048576);
                out.write(reinterpret_cast<const char*>(offset.data()), 4);
                out.write(reinterpret_cast<const char*>(length.data()), 4);
            }
        }
        // The size comes to 268438532, which is 3076 bytes over 256 MiB: the 2052 of directory and
        // 256 tags of 4 bytes tip it over, even with no spare bytes. Where the file system
        // supports sparse files, the added part takes almost no disk space.
        std::filesystem::resize_file(path, 2052 + 256 * std::uintmax_t{1048580});
        auto before = std::filesystem::file_size(path);
        std::vector<std::uint8_t> blob(1048576, 7);
        EXPECT_THROW(store.WriteBlob(Point2(0, 0), blob.data(), static_cast<int>(blob.size())),
                     Engine::InvalidOperationException);
        // Neither the file's length nor entry 0 may change, so the limit has to be checked before
        // a record is appended or an entry switched.
        EXPECT_EQ(std::filesystem::file_size(path), before);
        EXPECT_EQ(EntryOf(0, 0, 0).Offset, 2052);
    }
} // namespace RegionChunkStoreTests
