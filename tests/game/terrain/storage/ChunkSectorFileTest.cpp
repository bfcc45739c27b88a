/*
 * Checks the sector file both through its interface and byte by byte on disk. A 12-byte header and
 * a directory of 65536 entries, 12 bytes each, come before the sectors, which is where the offset
 * 786444 comes from. A blob is a chain of sectors that starts at its directory entry, and replaced
 * chains go to a free chain headed in the header. Several cases dispose the file, change its bytes
 * and open it again, which shows what Open checks and what only a read or write finds.
 */
#include "game/terrain/ChunkSectorFile.h"
#include "engine/core/Exceptions.h"
#include "tests/game/terrain/storage/StorageTestSupport.h"

namespace ChunkSectorFileTests
{
    using Engine::Point2;
    using Game::ChunkSectorFile;
    using namespace StorageTests;

    namespace
    {
        class ChunkSectorFileTest : public StorageTest
        {
        protected:
            void SetUp() override
            {
                StorageTest::SetUp();
                // The folder is made before Open creates the file in it, and the path is taken
                // from the opened file.
                Engine::FileStorage::CreateDirectory(World);
                file.Open(World, "");
                path = SystemPath(file.Path());
            }

            static std::vector<std::uint8_t> Blob(int length, int seed) { return TestBlob(length, seed); }

            void Write(Point2 chunk, const std::vector<std::uint8_t>& blob)
            {
                file.WriteBlob(chunk, blob.data(), static_cast<int>(blob.size()));
            }

            std::vector<std::uint8_t> Read(ChunkSectorFile& from, Point2 chunk)
            {
                std::vector<std::uint8_t> buffer(200000);
                int length = from.ReadBlob(chunk, buffer);
                // A missing chunk (-1) and an empty blob (0) both come back as an empty vector, so
                // absence has to be checked on ReadBlob itself.
                buffer.resize(length < 0 ? 0 : static_cast<std::size_t>(length));
                return buffer;
            }

            std::int32_t LinkWord(int sector)
            {
                auto bytes = ReadFileBytes(path);
                // Each sector starts with four magic bytes, then the link word at offset 4, then
                // the data at offset 8. The word is read from disk while the file is still open,
                // so a write must be visible there at once.
                return Int32At(bytes, 786444 + 1024 * static_cast<std::size_t>(sector) + 4);
            }

            ChunkSectorFile file;
            std::filesystem::path path;
        };
    } // namespace

    TEST_F(ChunkSectorFileTest, NewFileHasItsHeaderAndNoSectors)
    {
        auto bytes = ReadFileBytes(path);
        ASSERT_EQ(bytes.size(), 786444u);
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4),
                  (std::vector<std::uint8_t>{0xDE, 0xAD, 0xAA, 0x00}));
        EXPECT_EQ(Int32At(bytes, 4), 1024);
        EXPECT_EQ(Int32At(bytes, 8), -1);
        // A directory entry is x, z and first sector, four bytes each; a first sector of -1 marks
        // a free entry. This is the first entry, and the line below looks at the last one.
        EXPECT_EQ(Int32At(bytes, 12 + 8), -1);
        EXPECT_EQ(Int32At(bytes, 786444 - 4), -1);
        EXPECT_EQ(file.SectorCount(), 0);
        // An absent chunk is reported as -1 even for an empty buffer, so the lookup comes before
        // any check of the buffer's size.
        EXPECT_EQ(file.ReadBlob(Point2(0, 0), std::span<std::uint8_t>()), -1);
    }

    TEST_F(ChunkSectorFileTest, LinkWordsTellLastSectorsFromLinks)
    {
        // In the last sector the word is its data length doubled plus one, so it is odd: 1016
        // gives 2033. Otherwise it is even and leads to the next sector. An empty blob still takes
        // one sector, with the word 1.
        struct Case
        {
            int Length;
            int Sectors;
            std::int32_t FirstLink;
        };
        // 1016 bytes of data fit a 1024-byte sector.
        const Case cases[] = {{0, 1, 1}, {1016, 1, 2033}, {1017, 2, 0}, {3000, 3, 0}};
        int x = 0;
        for (const Case& c : cases)
        {
            // Each case writes a new chunk and so frees nothing; the sectors are therefore
            // appended, and the old count is the number of the first new one.
            int first = file.SectorCount();
            auto blob = Blob(c.Length, x);
            Write(Point2(x, 0), blob);
            EXPECT_EQ(file.SectorCount() - first, c.Sectors) << c.Length;
            EXPECT_EQ(LinkWord(first), c.FirstLink) << c.Length;
            // For 3000 bytes the third sector holds 3000 - 2032 = 968 bytes, so its word is 1937.
            EXPECT_EQ(LinkWord(first + c.Sectors - 1), ((c.Length - 1016 * (c.Sectors - 1)) << 1) | 1) << c.Length;
            EXPECT_EQ(Read(file, Point2(x, 0)), blob);
            ++x;
        }
        // A link is stored as (next - current - 1) * 2. The directly following sector gives 0, and
        // a step back gives a negative number: from 5 to 4 is -4.
        EXPECT_EQ(ChunkSectorFile::EncodeLink(5, 0, 6), 0);
        EXPECT_EQ(ChunkSectorFile::EncodeLink(5, 0, 4), -4);
        EXPECT_EQ(ChunkSectorFile::EncodeLink(5, 0, 9), 6);
    }

    TEST_F(ChunkSectorFileTest, RewrittenChainHeadsTheFreeChainAndIsReused)
    {
        // These take sectors 0 and 1 for the first chunk and sector 2 for the second.
        Write(Point2(0, 0), Blob(2000, 1));
        Write(Point2(1, 0), Blob(500, 2));
        EXPECT_EQ(file.SectorCount(), 3);
        EXPECT_EQ(file.FreeHead(), -1);
        // The second write takes new sectors first; the old chain then heads the free chain.
        Write(Point2(0, 0), Blob(1500, 3));
        EXPECT_EQ(file.SectorCount(), 5);
        EXPECT_EQ(file.FreeHead(), 0);
        // The two sectors needed are exactly the freed 0 and 1, so the file does not grow and the
        // free chain is empty again.
        Write(Point2(2, 0), Blob(2000, 4));
        EXPECT_EQ(file.SectorCount(), 5);
        EXPECT_EQ(file.FreeHead(), -1);
        // Nothing is free at this point, so the three sectors come from the end of the file, and
        // the old sector 2 is freed afterwards.
        Write(Point2(1, 0), Blob(3000, 5));
        EXPECT_EQ(Read(file, Point2(0, 0)), Blob(1500, 3));
        EXPECT_EQ(Read(file, Point2(1, 0)), Blob(3000, 5));
        EXPECT_EQ(Read(file, Point2(2, 0)), Blob(2000, 4));

        // The directory slots go by the number of chunks, and a reopened file finds everything.
        auto bytes = ReadFileBytes(path);
        for (int slot = 0; slot < 3; ++slot)
        {
            // Slots follow the order in which chunks were first written; a rewritten chunk keeps
            // its slot and only its first sector changes.
            EXPECT_EQ(Int32At(bytes, 12 + 12 * static_cast<std::size_t>(slot)), slot);
            EXPECT_EQ(Int32At(bytes, 16 + 12 * static_cast<std::size_t>(slot)), 0);
        }
        // Slot 3 is the first one without a chunk, and its first sector is still -1.
        EXPECT_EQ(Int32At(bytes, 12 + 36 + 8), -1);
        file.Dispose();
        ChunkSectorFile reopened;
        reopened.Open(World, "");
        EXPECT_EQ(reopened.ChunkCount(), 3);
        EXPECT_EQ(reopened.FreeHead(), Int32At(bytes, 8));
        EXPECT_EQ(Read(reopened, Point2(0, 0)), Blob(1500, 3));
        EXPECT_EQ(Read(reopened, Point2(1, 0)), Blob(3000, 5));
        EXPECT_EQ(Read(reopened, Point2(2, 0)), Blob(2000, 4));

        auto log = LogCapture::Start();
        reopened.Dump();
        log->Stop(log);
        // Besides one message for each of the three chunks and one for each sector, the dump logs
        // two more.
        EXPECT_EQ(log->Messages.size(), 1 + 3 + 1 + static_cast<std::size_t>(reopened.SectorCount()));
    }

    TEST_F(ChunkSectorFileTest, ChainsMayRunBackwards)
    {
        // Sector 1 holds the first part and links back to sector 0, which ends the chain.
        Write(Point2(0, 0), Blob(1500, 1));
        // The file is closed before its bytes are changed on disk.
        file.Dispose();
        auto data = Blob(1500, 1);
        PatchFile(path, 786444 + 1024 + 4, Int32Bytes(ChunkSectorFile::EncodeLink(1, 1016, 0)));
        PatchFile(path, 786444 + 1024 + 8, std::vector<std::uint8_t>(data.begin(), data.begin() + 1016));
        // The remaining 484 bytes end the chain in sector 0, with the word 969.
        PatchFile(path, 786444 + 4, Int32Bytes(((1500 - 1016) << 1) | 1));
        PatchFile(path, 786444 + 8, std::vector<std::uint8_t>(data.begin() + 1016, data.end()));
        // Offset 20 is the first sector of slot 0, so reading now begins at sector 1.
        PatchFile(path, 12 + 8, Int32Bytes(1));
        ChunkSectorFile reopened;
        reopened.Open(World, "");
        EXPECT_EQ(Read(reopened, Point2(0, 0)), data);
    }

    TEST_F(ChunkSectorFileTest, DamagedFilesAreInvalidOperations)
    {
        // The first blob takes sectors 0 to 2 and the second takes sector 3. The sector damage
        // below lies in the first chain, which is the one read back.
        Write(Point2(0, 0), Blob(3000, 1));
        Write(Point2(1, 0), Blob(100, 2));
        file.Dispose();
        auto good = ReadFileBytes(path);
        auto patched = [&](std::size_t at, const std::vector<std::uint8_t>& bytes) { return Patched(good, at, bytes); };
        struct Case
        {
            const char* What;
            std::vector<std::uint8_t> File;
            // Open checks only the header and the directory's length; damage to an entry or a
            // sector shows when the chunk is read.
            bool FailsToOpen;
        };
        const std::size_t sector0 = 786444;
        const Case cases[] = {
            {"file magic", patched(0, {0x00, 0xAA, 0xAD, 0xDE}), true},
            {"sector size 63", patched(4, Int32Bytes(63)), true},
            {"sector size 65537", patched(4, Int32Bytes(65537)), true},
            {"directory cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 5000), true},
            {"first sector outside", patched(20, Int32Bytes(99)), false},
            {"sector magic", patched(sector0 + 1024, {0, 0, 0, 0}), false},
            {"link past the file", patched(sector0 + 4, Int32Bytes(ChunkSectorFile::EncodeLink(0, 0, 1000))), false},
            {"length beyond the sector", patched(sector0 + 2048 + 4, Int32Bytes((1017 << 1) | 1)), false},
            {"negative length", patched(sector0 + 2048 + 4, Int32Bytes(-1)), false},
            {"chain that loops", patched(sector0 + 1024 + 4, Int32Bytes(ChunkSectorFile::EncodeLink(1, 0, 0))), false},
            {"sectors cut off", std::vector<std::uint8_t>(good.begin(), good.end() - 1024 - 600), false},
        };
        for (const Case& c : cases)
        {
            // The previous case's file object is gone by now, so the path can be written over.
            WriteFileBytes(path, c.File);
            ChunkSectorFile damaged;
            if (c.FailsToOpen)
            {
                EXPECT_THROW(damaged.Open(World, ""), Engine::InvalidOperationException) << c.What;
                continue;
            }
            damaged.Open(World, "");
            std::vector<std::uint8_t> buffer(100000);
            EXPECT_THROW(damaged.ReadBlob(Point2(0, 0), buffer), Engine::InvalidOperationException) << c.What;
        }
        // A buffer too small for the chain.
        WriteFileBytes(path, good);
        ChunkSectorFile small;
        small.Open(World, "");
        // One byte less than the blob's 3000.
        std::vector<std::uint8_t> buffer(2999);
        EXPECT_THROW(small.ReadBlob(Point2(0, 0), buffer), Engine::InvalidOperationException);
        // A free chain that loops is found before a sector is handed out twice.
        small.Dispose();
        // The free chain now starts at sector 3, which links to itself. A write of 3000 bytes
        // needs three sectors and would otherwise get the same one each time.
        auto looping = patched(8, Int32Bytes(3));
        auto link = Int32Bytes(ChunkSectorFile::EncodeLink(3, 0, 3));
        std::copy(link.begin(), link.end(), looping.begin() + static_cast<long>(sector0 + 3 * 1024 + 4));
        WriteFileBytes(path, looping);
        ChunkSectorFile loop;
        loop.Open(World, "");
        auto blob = Blob(3000, 9);
        EXPECT_THROW(loop.WriteBlob(Point2(5, 5), blob.data(), 3000), Engine::InvalidOperationException);
    }
} // namespace ChunkSectorFileTests
