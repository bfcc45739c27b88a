// Saves of the region store made as one step with a world file: blobs stay out of the directories
// until their save commits, a journal of a save whose world file never came is dropped, one whose
// world file is in place is applied on opening, a save that never committed goes with the next one,
// and a long random run of writes, seals, commits and stops (with blobs that grow, shrink and make
// regions be rewritten) reads back after every stop as the last committed save had it.

#include <map>
#include <random>

#include "game/terrain/RegionChunkStore.h"
#include "tests/game/terrain/storage/StorageTestSupport.h"

namespace RegionSaveCommitTests
{
    using Engine::Point2;
    using Game::RegionChunkStore;
    using namespace StorageTests;

    namespace
    {
        class RegionSaveCommitTest : public StorageTest
        {
        protected:
            void SetUp() override
            {
                StorageTest::SetUp();
                Reopen(0);
            }

            // A new process opening the store of a world whose world file belongs to the save.
            void Reopen(std::int64_t committedSave)
            {
                store = std::make_unique<RegionChunkStore>();
                store->Open(World, "");
                store->BeginSaves(committedSave);
            }

            void Write(Point2 chunk, int length, int seed)
            {
                std::vector<std::uint8_t> blob = TestBlob(length, seed);
                store->WriteBlob(chunk, blob.data(), length);
            }

            std::vector<std::uint8_t> Read(Point2 chunk)
            {
                std::vector<std::uint8_t> buffer(RegionChunkStore::MaxBlobLength);
                int length = store->ReadBlob(chunk, buffer);
                buffer.resize(length < 0 ? 0 : static_cast<std::size_t>(length));
                return buffer;
            }

            // The save up to the moment its world file would be written.
            void Prepare(std::int64_t save)
            {
                store->SealSave(save);
                store->WriteJournal(store->PrepareSave(save));
            }

            // What comes after the world file of the save is in place.
            void Finish(std::int64_t save)
            {
                store->CloseJournal(store->ApplySave(save));
                store->EndSave(save);
            }

            RegionChunkStore::Entry DirectoryEntry(Point2 chunk)
            {
                auto bytes = ReadFileBytes(SystemPath(store->GetRegionPath(RegionChunkStore::RegionOf(chunk))), 2052);
                std::size_t at = 4 + 8 * static_cast<std::size_t>(RegionChunkStore::DirectoryIndex(chunk));
                return {Int32At(bytes, at), Int32At(bytes, at + 4)};
            }

            bool JournalExists() const
            {
                return std::filesystem::exists(SystemPath(World) / "Regions" / "Journal.dat");
            }

            std::unique_ptr<RegionChunkStore> store;
        };
    } // namespace

    TEST_F(RegionSaveCommitTest, BlobsReachTheDirectoryOnlyWhenTheirSaveCommits)
    {
        const Point2 a(1, 1), b(-3, 20);
        Write(a, 500, 1);
        Prepare(1);
        Finish(1);
        EXPECT_FALSE(JournalExists());
        ASSERT_GT(DirectoryEntry(a).Offset, 0);

        // Save 2 is read back at once but stays out of the directory; its journal waits for its world
        // file.
        RegionChunkStore::Entry before = DirectoryEntry(a);
        Write(a, 700, 2);
        Write(b, 300, 3);
        EXPECT_EQ(Read(a), TestBlob(700, 2));
        Prepare(2);
        EXPECT_TRUE(JournalExists());
        EXPECT_EQ(DirectoryEntry(a), before);
        EXPECT_EQ(DirectoryEntry(b).Offset, 0);

        // Stopped before the world file of save 2 came: save 1 as it was, the journal gone.
        Reopen(1);
        EXPECT_FALSE(JournalExists());
        EXPECT_EQ(Read(a), TestBlob(500, 1));
        EXPECT_TRUE(Read(b).empty());

        // Stopped after it came: the journal is applied on opening.
        Write(a, 800, 4);
        Write(b, 200, 5);
        Prepare(3);
        Reopen(3);
        EXPECT_FALSE(JournalExists());
        EXPECT_EQ(Read(a), TestBlob(800, 4));
        EXPECT_EQ(Read(b), TestBlob(200, 5));
        EXPECT_EQ(DirectoryEntry(b).Length, 200);
        EXPECT_EQ(store->UncommittedBlobCount(), 0);
    }

    TEST_F(RegionSaveCommitTest, ASaveThatNeverCommittedGoesWithTheNextOne)
    {
        const Point2 a(0, 0), b(5, 5), c(40, -2);
        Write(a, 400, 1);
        Write(b, 400, 2);
        store->SealSave(1);
        // Save 1 failed before its world file; save 2 replaces a, keeps b and adds c.
        Write(a, 600, 3);
        Write(c, 100, 4);
        Prepare(2);
        Finish(2);
        EXPECT_EQ(store->UncommittedBlobCount(), 0);
        Reopen(2);
        EXPECT_EQ(Read(a), TestBlob(600, 3));
        EXPECT_EQ(Read(b), TestBlob(400, 2));
        EXPECT_EQ(Read(c), TestBlob(100, 4));
    }

    TEST_F(RegionSaveCommitTest, ARewrittenRegionKeepsItsCommittedAndItsUncommittedBlobsApart)
    {
        // Five large blobs, each followed by a small one of another chunk, committed; then the large
        // ones shrunk (into the spare bytes at the end) and committed again: the region is mostly dead
        // space in pieces of 100 KB.
        std::vector<Point2> chunks;
        for (int i = 0; i < 5; ++i)
            chunks.push_back(Point2(i, 3));
        for (int i = 0; i < 5; ++i)
        {
            Write(chunks[static_cast<std::size_t>(i)], 100000, 10 + i);
            Write(Point2(i, 4), 20, 40 + i);
        }
        Prepare(1);
        Finish(1);
        for (int i = 0; i < 5; ++i)
            Write(chunks[static_cast<std::size_t>(i)], 20, 20 + i);
        Prepare(2);
        Finish(2);
        auto path = SystemPath(store->GetRegionPath(Point2(0, 0)));
        auto lengthBefore = std::filesystem::file_size(path);
        ASSERT_GT(lengthBefore, 500000u);

        // A blob that fits no gap makes the region be rewritten, packed; it stays out of the directory.
        const Point2 large(9, 9);
        Write(large, 300000, 30);
        EXPECT_LT(std::filesystem::file_size(path), lengthBefore);
        EXPECT_EQ(DirectoryEntry(large).Offset, 0);
        EXPECT_EQ(Read(large), TestBlob(300000, 30));
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ(Read(chunks[static_cast<std::size_t>(i)]), TestBlob(20, 20 + i)) << i;
            EXPECT_EQ(Read(Point2(i, 4)), TestBlob(20, 40 + i)) << i;
        }

        // Stopped before it commits: the rewritten region holds save 2.
        Reopen(2);
        EXPECT_TRUE(Read(large).empty());
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Read(chunks[static_cast<std::size_t>(i)]), TestBlob(20, 20 + i)) << i;

        // Written and rewritten again, then committed.
        Write(large, 300000, 31);
        Write(chunks[0], 500000, 32);
        Prepare(3);
        Finish(3);
        Reopen(3);
        EXPECT_EQ(Read(large), TestBlob(300000, 31));
        EXPECT_EQ(Read(chunks[0]), TestBlob(500000, 32));
        EXPECT_EQ(Read(chunks[4]), TestBlob(20, 24));
    }

    TEST_F(RegionSaveCommitTest, ARandomRunReadsBackAsTheLastCommittedSaveAfterEveryStop)
    {
        std::mt19937 random(52);
        constexpr int Chunks = 24;
        auto chunkPoint = [](int i) { return Point2((i % 6) * 7 - 17, (i / 6) * 9 - 13); };
        // Seed and length of each chunk's blob: as written, and as the last committed save has it.
        std::map<int, std::pair<int, int>> written, committed;
        std::int64_t save = 0;
        std::int64_t lastCommitted = 0;
        int seed = 0;
        int stops = 0;
        for (int step = 0; step < 1500; ++step)
        {
            int action = static_cast<int>(random() % 100);
            bool stopped = false;
            if (action < 80)
            {
                int i = static_cast<int>(random() % Chunks);
                // Mostly small, now and then large enough to outgrow its room.
                int length = random() % 8 == 0 ? 3000 + static_cast<int>(random() % 20000)
                                               : 50 + static_cast<int>(random() % 1500);
                Write(chunkPoint(i), length, ++seed);
                written[i] = {seed, length};
            }
            else if (action < 92)
            {
                ++save;
                Prepare(save);
                // The world file is in place; now and then the process stops before the finish.
                committed = written;
                lastCommitted = save;
                if (random() % 3 == 0)
                {
                    Reopen(lastCommitted);
                    stopped = true;
                }
                else
                    Finish(save);
            }
            else if (action < 96)
            {
                // A save that fails before its world file; its blobs go with the next one.
                ++save;
                if (random() % 2 == 0)
                    Prepare(save);
                else
                    store->SealSave(save);
            }
            else
            {
                // A stop at any other moment: back to the last committed save.
                Reopen(lastCommitted);
                stopped = true;
            }
            if (!stopped)
                continue;
            ++stops;
            written = committed;
            EXPECT_FALSE(JournalExists()) << "step " << step;
            EXPECT_EQ(store->UncommittedBlobCount(), 0) << "step " << step;
            for (int i = 0; i < Chunks; ++i)
            {
                auto found = committed.find(i);
                std::vector<std::uint8_t> expected = found == committed.end()
                                                         ? std::vector<std::uint8_t>()
                                                         : TestBlob(found->second.second, found->second.first);
                ASSERT_EQ(Read(chunkPoint(i)), expected) << "step " << step << ", chunk " << i;
            }
        }
        EXPECT_GT(stops, 50);
    }
} // namespace RegionSaveCommitTests
