/*
 * Writes zip archives in memory and reads them back, then changes single header fields to see that
 * damaged or oversized archives are refused with the right exception. Intact archives come from
 * the writer itself or from a byte-level builder that can also state false sizes and list one
 * entry several times. Most checks follow the same path: open the bytes, read the directory,
 * extract an entry, with each kind of damage expected to stop at a given step. The last tests go
 * through real files and need the zip and unzip commands.
 */
#include "game/common/ZipArchive.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZipBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <streambuf>

namespace ZipArchiveTests
{
    using Game::ZipArchive;
    using Game::ZipArchiveEntry;

    namespace
    {
        // The seed fixes the whole sequence, so every run sees the same bytes. Data like this does
        // not shrink under deflate, which is how the tests bring about stored entries.
        std::string RandomBytes(size_t count, unsigned seed)
        {
            std::mt19937 rng(seed);
            std::string s(count, '\0');
            for (char& c : s)
                c = static_cast<char>(rng());
            return s;
        }

        // The repeated sentence deflates well, and the final resize cuts it to exactly count
        // characters, possibly in mid-sentence.
        std::string Text(size_t count)
        {
            std::string s;
            while (s.size() < count)
                s += "The quick brown fox jumps over the lazy dog. ";
            s.resize(count);
            return s;
        }

        // A source that cannot seek.
        class ForwardOnlyBuffer : public std::streambuf
        {
        public:
            explicit ForwardOnlyBuffer(std::string data) : data(std::move(data))
            {
                // The get area must point into the member, as the parameter of the same name has
                // just been moved from; hence the this->. No seek function is overridden, and the
                // defaults of std::streambuf report failure, so tellg and seekg fail on a stream
                // over this buffer.
                setg(this->data.data(), this->data.data(), this->data.data() + this->data.size());
            }

        private:
            std::string data;
        };

        uint32_t Get32(const std::string& s, size_t p)
        {
            // Zip fields are little-endian. Each char goes through uint8_t first, because a signed
            // char of 0xFF would otherwise widen to 0xFFFFFFFF and spoil the higher bytes. The
            // caller keeps p + 3 inside the string.
            return uint32_t(uint8_t(s[p])) | uint32_t(uint8_t(s[p + 1])) << 8 | uint32_t(uint8_t(s[p + 2])) << 16 |
                   uint32_t(uint8_t(s[p + 3])) << 24;
        }
        uint16_t Get16(const std::string& s, size_t p)
        {
            return uint16_t(uint8_t(s[p]) | uint8_t(s[p + 1]) << 8);
        }
        void Put32(std::string& s, size_t p, uint32_t v)
        {
            // Low byte first, the reverse of Get32: 0x12345678 is stored as 78 56 34 12. It
            // overwrites in place, so the length and all other offsets stay valid.
            for (int i = 0; i < 4; ++i)
                s[p + size_t(i)] = char((v >> (8 * i)) & 0xFF);
        }

        std::string Extract(ZipArchive& archive, const ZipArchiveEntry& entry)
        {
            std::stringstream out;
            archive.ExtractEntry(entry, out);
            return out.str();
        }

        std::string MakeArchive(const std::vector<std::pair<std::string, std::string>>& files,
                                const std::string& comment = "")
        {
            std::stringstream s;
            auto archive = ZipArchive::Create(s);
            archive->Comment = comment;
            for (const auto& [name, data] : files)
            {
                std::istringstream source(data);
                archive->AddEntry(name, source);
            }
            // The archive has to be closed before its bytes are taken from the stream, or the
            // string would not be a finished archive.
            archive->Close();
            return s.str();
        }

        size_t EndRecordPosition(const std::string& zip)
        {
            // An end record is 22 bytes long without a comment, so that is the last place it can
            // start; a comment pushes it further forward, hence the backward search. The input
            // must hold an end record, as nothing else ends the loop.
            for (size_t p = zip.size() - 22;; --p)
                if (Get32(zip, p) == 0x06054B50)
                    return p;
        }
    } // namespace

    TEST(ZipArchive, WrittenArchiveReadsBack)
    {
        std::vector<std::pair<std::string, std::string>> files{
            {"text.txt", Text(50000)},      {"noise.bin", RandomBytes(40000, 1)}, {"empty", ""},
            {"exact.bin", Text(16384 * 2)}, {"c:\\dir\\file.txt", "drive path"},
        };
        std::stringstream s;
        auto writer = ZipArchive::Create(s);
        writer->Comment = "archive comment";
        for (const auto& [name, data] : files)
        {
            std::istringstream source(data);
            writer->AddEntry(name, source);
        }
        const auto& written = writer->Entries();
        // Method 8 is deflate and 0 is stored, the numbers of the zip format.
        EXPECT_EQ(written[0]->Method, 8);
        EXPECT_LT(written[0]->CompressedSize, written[0]->UncompressedSize);
        EXPECT_EQ(written[1]->Method, 0); // deflate would make it larger
        EXPECT_EQ(written[1]->CompressedSize, 40000u);
        EXPECT_EQ(written[2]->UncompressedSize, 0u);
        EXPECT_EQ(written[4]->Name, "dir/file.txt");
        writer->Close();
        // Closing twice is allowed: the second call must not throw, and the bytes are taken only
        // after it.
        writer->Close();

        std::string bytes = s.str();
        // The local header agrees with the directory after the patch.
        for (const auto& e : written)
        {
            // The offsets below count from the local header's signature: method at 8, CRC at 14,
            // compressed size at 18, uncompressed size at 22. They must match what the writer
            // reports in its own entry list.
            size_t h = e->HeaderOffset;
            EXPECT_EQ(Get32(bytes, h), 0x04034B50u);
            EXPECT_EQ(Get16(bytes, h + 8), e->Method);
            EXPECT_EQ(Get32(bytes, h + 14), e->Crc32);
            EXPECT_EQ(Get32(bytes, h + 18), e->CompressedSize);
            EXPECT_EQ(Get32(bytes, h + 22), e->UncompressedSize);
        }

        std::stringstream in(bytes);
        auto reader = ZipArchive::Open(in);
        auto entries = reader->ReadEntries();
        ASSERT_EQ(entries.size(), files.size());
        for (size_t i = 0; i < files.size(); ++i)
        {
            EXPECT_EQ(entries[i].Name, written[i]->Name);
            EXPECT_EQ(entries[i].Method, written[i]->Method);
            EXPECT_EQ(entries[i].Crc32, written[i]->Crc32);
            EXPECT_EQ(entries[i].DataOffset, written[i]->DataOffset);
            // DOS times count seconds in steps of two, so an odd second cannot come back.
            EXPECT_EQ(entries[i].ModificationTime.Second % 2, 0);
            EXPECT_EQ(Extract(*reader, entries[i]), files[i].second) << files[i].first;
        }
        // An archive is either a reader or a writer for its whole life, depending on whether Open
        // or Create made it. Each refuses the other's operation.
        EXPECT_THROW(reader->AddEntry("x", in), Engine::InvalidOperationException);
        EXPECT_THROW(writer->ReadEntries(), Engine::InvalidOperationException);
    }

    TEST(ZipArchive, StoredFallbackNeedsASeekableSourceAndIsOffWithAlwaysDeflate)
    {
        std::string noise = RandomBytes(70000, 2);
        std::stringstream s;
        auto writer = ZipArchive::Create(s);
        ForwardOnlyBuffer buffer(noise);
        std::istream forward(&buffer);
        // The noise grows under deflate, but storing it instead would mean reading the source a
        // second time, which this stream cannot do. The deflated form therefore stays.
        EXPECT_EQ(writer->AddEntry("forward", forward).Method, 8);
        writer->AlwaysDeflate = true;
        std::istringstream seekable(noise);
        EXPECT_EQ(writer->AddEntry("always", seekable).Method, 8);
        writer->AlwaysDeflate = false;
        // The previous AddEntry read this stream to its end. The error flags are cleared first
        // because seekg does nothing on a stream that has failed.
        seekable.clear();
        seekable.seekg(0);
        EXPECT_EQ(writer->AddEntry("stored", seekable).Method, 0);
        writer->Close();

        std::stringstream in(s.str());
        auto reader = ZipArchive::Open(in);
        for (const auto& entry : reader->ReadEntries())
            EXPECT_EQ(Extract(*reader, entry), noise) << entry.Name;
    }

    TEST(ZipArchive, LastEntryStoredLeavesNoTrailingBytes)
    {
        // A large incompressible last entry with no comment: the stale deflate bytes of its first
        // attempt must not trail the end record.
        std::string noise = RandomBytes(1 << 20, 3);
        std::string zip = MakeArchive({{"a", noise}});
        std::stringstream in(zip);
        // Open refuses an archive with bytes after its end record, so leftovers of the longer
        // first attempt would already make this line throw.
        auto reader = ZipArchive::Open(in);
        auto entries = reader->ReadEntries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].Method, 0);
        EXPECT_EQ(Extract(*reader, entries[0]), noise);
    }

    TEST(ZipArchive, NamesAndDosTimes)
    {
        struct Case
        {
            const char* name;
            const char* clean;
            bool safe;
        };
        // Cleaning turns backslashes into slashes and drops a drive prefix and leading slashes,
        // but it keeps "..", so the second check is still needed. That check looks at whole path
        // parts: "a/../b" fails while "dots..ok/..name" passes. From "x:y:z" only the first prefix
        // goes, and the colon left in "y:z" makes it fail. A name that cleans to nothing fails
        // too.
        for (const Case& c : std::vector<Case>{{"c:\\dir\\file", "dir/file", true},
                                               {"///abs/path", "abs/path", true},
                                               {"a/b/c.txt", "a/b/c.txt", true},
                                               {"../evil", "../evil", false},
                                               {"a/../../evil", "a/../../evil", false},
                                               {"a\\..\\b", "a/../b", false},
                                               {"x:y:z", "y:z", false},
                                               {"dots..ok/..name", "dots..ok/..name", true},
                                               {"/", "", false}})
        {
            std::string clean = ZipArchive::CleanEntryName(c.name);
            EXPECT_EQ(clean, c.clean) << c.name;
            EXPECT_EQ(ZipArchive::IsSafeEntryName(clean), c.safe) << c.name;
        }
        auto t = Game::ZipDateTime::Create(2024, 2, 29, 23, 59, 59);
        uint32_t word = ZipArchive::PackDosTime(t);
        EXPECT_EQ(ZipArchive::UnpackDosTime(word), Game::ZipDateTime::Create(2024, 2, 29, 23, 59, 58));
        // Seconds are halved, so 59 is packed as 29 and comes back as 58. The year is counted from
        // 1980, which makes 2024 the 44 in the top bits.
        EXPECT_EQ(word, (59u / 2) + (59u << 5) + (23u << 11) + (29u << 16) + (2u << 21) + (44u << 25));
        EXPECT_THROW(ZipArchive::UnpackDosTime(0), Engine::ArgumentOutOfRangeException); // month and day 0
        EXPECT_THROW(Game::ZipDateTime::Create(2023, 2, 29, 0, 0, 0), Engine::ArgumentOutOfRangeException);
    }

    TEST(ZipArchive, NamesBeyondAsciiCarryTheUtf8Flag)
    {
        // Bit 11 of the general-purpose flags tells other tools that the name is UTF-8; without it they
        // read the name in the old DOS code page.
        struct Case
        {
            std::string Name;
            bool Utf8;
        };
        // The names are spelled as UTF-8 bytes, so the result does not depend on the encoding of
        // the source. A hex escape runs on to the first character that is not a hex digit, so take
        // care what follows one. The tilde, 0x7E, is the last printable ASCII character and must
        // not set the flag.
        const std::vector<Case> cases{{"plain/World.xml", false},
                                      {"Welt \xC3\xA4\xC3\xB6\xC3\xBC.txt", true},
                                      {"\xE4\xB8\x96\xE7\x95\x8C/a", true},
                                      {"tilde~and space.bin", false}};
        std::vector<std::pair<std::string, std::string>> files;
        for (const Case& c : cases)
            files.emplace_back(c.Name, "data of " + c.Name);
        std::string zip = MakeArchive(files);

        // The local headers, in entry order.
        size_t p = 0;
        for (const Case& c : cases)
        {
            ASSERT_EQ(Get32(zip, p), 0x04034B50u) << c.Name;
            EXPECT_EQ((Get16(zip, p + 6) & 0x0800) != 0, c.Utf8) << c.Name;
            uint16_t nameLength = Get16(zip, p + 26);
            EXPECT_EQ(zip.substr(p + 30, nameLength), c.Name);
            // Steps over the 30 fixed bytes, the name, the extra field and the data to reach the
            // next header. This works only because the writer puts the real compressed size into
            // the local header.
            p += 30 + nameLength + Get16(zip, p + 28) + Get32(zip, p + 18);
        }
        // The central directory records.
        size_t end = EndRecordPosition(zip);
        // The end record holds the start of the central directory at offset 16.
        p = Get32(zip, end + 16);
        for (const Case& c : cases)
        {
            ASSERT_EQ(Get32(zip, p), 0x02014B50u) << c.Name;
            EXPECT_EQ((Get16(zip, p + 8) & 0x0800) != 0, c.Utf8) << c.Name;
            uint16_t nameLength = Get16(zip, p + 28);
            EXPECT_EQ(zip.substr(p + 46, nameLength), c.Name);
            // A directory record is 46 fixed bytes followed by name, extra field and comment, with
            // their lengths at 28, 30 and 32. No data lies between the records.
            p += 46 + nameLength + Get16(zip, p + 30) + Get16(zip, p + 32);
        }

        // Reading is unchanged: the names and data come back as written.
        std::stringstream stream(zip);
        auto archive = ZipArchive::Open(stream, true);
        std::map<std::string, std::string> contents;
        for (const auto& entry : archive->ReadEntries())
            contents[entry.Name] = Extract(*archive, entry);
        // The map would merge equal names, so matching counts show that every name came back
        // distinct.
        ASSERT_EQ(contents.size(), cases.size());
        for (const Case& c : cases)
            EXPECT_EQ(contents[c.Name], "data of " + c.Name);
    }

    TEST(ZipArchive, CommentsAndTrailers)
    {
        std::string zip = MakeArchive({{"a", "alpha"}}, "hello");
        {
            std::stringstream in(zip);
            EXPECT_NO_THROW(ZipArchive::Open(in));
        }
        {
            // The end record states a comment of five characters, but six now follow it. An end
            // record must account for every byte up to the end of the archive.
            std::stringstream in(zip + "x");
            EXPECT_THROW(ZipArchive::Open(in), Engine::FormatException);
        }
        // Nothing at all, one byte less than the smallest end record, plenty of bytes without a
        // signature, and an archive that lost its five-character comment and the last three bytes
        // of its end record.
        for (const std::string& bad :
             {std::string(), std::string(21, '\0'), std::string(5000, 'z'), zip.substr(0, zip.size() - 8)})
        {
            std::stringstream in(bad);
            EXPECT_THROW(ZipArchive::Open(in), Engine::FormatException) << bad.size();
        }
    }

    TEST(ZipArchive, HostileArchivesAreRefused)
    {
        std::string text = Text(30000);
        std::string good = MakeArchive({{"first", text}, {"second", "beta"}});
        size_t end = EndRecordPosition(good);
        size_t directory = Get32(good, end + 16);
        // A directory record has 46 fixed bytes, and "first" adds five. Renaming the first entry
        // would move the second record and needs a new number here.
        size_t second = directory + 46 + 5; // after the first record's name

        auto open = [](const std::string& bytes)
        {
            // The stream is handed over with its ownership, because it has to live on in the
            // archive after this lambda returns. A stream passed by reference would be destroyed
            // too early.
            auto in = std::make_unique<std::stringstream>(bytes);
            return ZipArchive::Open(std::move(in));
        };

        {
            // A bad signature on the second directory record ends the list.
            std::string zip = good;
            Put32(zip, second, 0x12345678);
            EXPECT_EQ(open(zip)->ReadEntries().size(), 1u);
        }
        {
            // Wrong CRC.
            std::string zip = good;
            // Flipping one bit is certain to give a different value. Only the directory's copy
            // changes while the local header keeps the right CRC, so this also fixes which of the
            // two the extracted data is checked against.
            Put32(zip, directory + 16, Get32(zip, directory + 16) ^ 1);
            auto archive = open(zip);
            EXPECT_THROW(Extract(*archive, archive->ReadEntries()[0]), Engine::FormatException);
        }
        {
            // A recorded size far beyond the cap.
            std::string zip = good;
            // Within a directory record the compressed size is at 20, the uncompressed size at 24
            // and the local header offset at 42; the cases below change these fields too.
            Put32(zip, directory + 24, 0xFFFFFFF0u);
            auto archive = open(zip);
            archive->MaxEntrySize = 1 << 20;
            EXPECT_THROW(Extract(*archive, archive->ReadEntries()[0]), Engine::InvalidOperationException);
        }
        {
            // Entries that each pass the entry cap but together pass the archive's total cap.
            auto archive = open(good);
            // The entries unpack to 30000 and 4 bytes. With 30002 the first one fits and the
            // second does not. Raised to 30004 the total is met exactly and allowed, which also
            // shows that the refused attempt was not added to the running total.
            archive->MaxTotalSize = 30002;
            auto entries = archive->ReadEntries();
            EXPECT_EQ(Extract(*archive, entries[0]), text);
            EXPECT_THROW(Extract(*archive, entries[1]), Engine::InvalidOperationException);
            archive->MaxTotalSize = 30004;
            EXPECT_EQ(Extract(*archive, entries[1]), "beta");
        }
        {
            // A recorded size larger than the deflate stream holds: the copy stops with an error.
            std::string zip = good;
            // The stream really holds 30000 bytes, so it ends 10000 short of the recorded size.
            // The copy must notice this instead of waiting for more or accepting the short result.
            Put32(zip, directory + 24, 40000);
            auto archive = open(zip);
            EXPECT_THROW(Extract(*archive, archive->ReadEntries()[0]), Engine::EndOfStreamException);
        }
        {
            // A stored entry whose data runs past the end of the archive is refused with the directory.
            std::string zip = MakeArchive({{"noise", RandomBytes(3000, 4)}});
            size_t e = EndRecordPosition(zip);
            size_t d = Get32(zip, e + 16);
            // Both sizes get the same value, since a stored entry with two different sizes is
            // refused for that reason alone. The entry cap is raised below so that it cannot be
            // the cause either.
            Put32(zip, d + 20, 0x7FFFFFFF);
            Put32(zip, d + 24, 0x7FFFFFFF);
            auto archive = open(zip);
            archive->MaxEntrySize = 0xFFFFFFFFu;
            EXPECT_THROW(archive->ReadEntries(), Engine::FormatException);
        }
        {
            // A directory said to lie beyond the end record, and a directory record cut short.
            std::string zip = good;
            Put32(zip, end + 16, 0x7FFFFFF0);
            EXPECT_THROW(open(zip), Engine::FormatException);
            zip = good;
            // Offset 12 of the end record is the directory's size. Thirty bytes cannot hold even
            // the 46 fixed bytes of one record.
            Put32(zip, end + 12, 30);
            EXPECT_THROW(open(zip)->ReadEntries(), Engine::FormatException);
        }
        {
            // A local header offset outside the archive.
            std::string zip = good;
            Put32(zip, directory + 42, 0x7FFFFFF0);
            EXPECT_THROW(open(zip)->ReadEntries(), Engine::EndOfStreamException);
        }
        {
            // Names that would leave the extraction folder; the bad-header check.
            std::string zip = MakeArchive({{"../evil", "x"}, {"ok", "y"}});
            auto archive = open(zip);
            auto entries = archive->ReadEntries();
            EXPECT_THROW(Extract(*archive, entries[0]), Engine::InvalidOperationException);
            EXPECT_EQ(Extract(*archive, entries[1]), "y");
            // One byte further on there is no local header signature, so the header check must
            // fail before any data is copied.
            entries[1].HeaderOffset += 1;
            EXPECT_THROW(Extract(*archive, entries[1]), Engine::InvalidOperationException);
            std::stringstream closed;
            closed.setstate(std::ios::badbit);
            EXPECT_THROW(archive->ExtractEntry(entries[1], closed), Engine::InvalidOperationException);
        }
    }

    // What a small archive can claim to hold: records that share one stream, compressed sizes the
    // file does not have, and stored entries of two sizes are refused with the directory, before
    // anything is unpacked.
    TEST(ZipArchive, EntriesThatShareBytesOrClaimBytesTheFileLacksAreRefused)
    {
        // The lambdas below capture this by reference, so it has to outlive the case list. A
        // million equal bytes pack into about a kilobyte, which makes a small archive claim a lot.
        const std::string megabyte(1 << 20, '\0');
        struct Case
        {
            const char* what;
            // Builds the archive only when the case is run, so a failure is reported together with
            // that case's text.
            std::function<std::string()> make;
            bool refused;
        };
        const Case cases[] = {
            {"every record its own entry",
             [&]
             {
                 Tests::ZipBytes zip;
                 zip.AddDeflated("a.dat", megabyte);
                 zip.AddStored("b.txt", "beta");
                 return zip.Finish();
             },
             false},
            {"two records of one entry",
             [&]
             {
                 Tests::ZipBytes zip;
                 size_t big = zip.AddDeflated("big.dat", megabyte);
                 zip.Record(big);
                 // A different name does not make it a different entry: what counts is which bytes
                 // of the archive a record lays claim to.
                 zip.Record(big, "copy.dat");
                 return zip.Finish();
             },
             true},
            {"a record that starts inside another entry's data",
             [&]
             {
                 Tests::ZipBytes zip;
                 size_t a = zip.AddStored("a.txt", std::string(100, 'a'));
                 zip.AddStored("b.txt", "beta");
                 zip.Record(a);
                 // Claims 200 bytes for an entry that holds only 100, so the claimed range runs on
                 // over what follows it.
                 zip.Record(a, "a.txt", 200);
                 return zip.Finish();
             },
             true},
            {"a compressed size past the directory",
             [&]
             {
                 Tests::ZipBytes zip;
                 size_t big = zip.AddDeflated("big.dat", megabyte);
                 // Claims 16 MiB of compressed data in an archive of a few kilobytes.
                 zip.Record(big, std::nullopt, 1u << 24);
                 return zip.Finish();
             },
             true},
            {"a stored entry of two sizes",
             [&]
             {
                 Tests::ZipBytes zip;
                 // Method 0 means the data is stored as it is, so both sizes must be equal. Here
                 // five bytes of data are said to unpack to 5000.
                 zip.AddRaw("s.txt", 0, "short", Tests::ZipBytes::Crc("short"), 5000);
                 return zip.Finish();
             },
             true},
        };
        for (const Case& c : cases)
        {
            std::stringstream in(c.make());
            auto archive = ZipArchive::Open(in);
            if (!c.refused)
            {
                auto entries = archive->ReadEntries();
                EXPECT_EQ(Extract(*archive, entries[0]), megabyte) << c.what;
                EXPECT_EQ(Extract(*archive, entries[1]), "beta") << c.what;
                continue;
            }
            EXPECT_THROW(archive->ReadEntries(), Engine::FormatException) << c.what;
        }

        // One entry listed a thousand times in an archive of a few kilobytes.
        Tests::ZipBytes bomb;
        size_t big = bomb.AddDeflated("big.dat", megabyte);
        // Each further record costs 46 bytes and a name of at most 11 characters, so all 1023 add
        // about 58000 bytes and the archive stays under the 70000 checked below. Unpacked, the
        // records would together claim about a gigabyte.
        for (int i = 0; i < 1023; ++i)
            bomb.Record(big, "big" + std::to_string(i) + ".dat");
        std::string bytes = bomb.Finish();
        EXPECT_LT(bytes.size(), 70000u);
        std::stringstream in(bytes);
        try
        {
            ZipArchive::Open(in)->ReadEntries();
            ADD_FAILURE() << "the records were read";
        }
        catch (const Engine::FormatException& e)
        {
            // Several faults raise FormatException, so the message is compared to make sure that
            // the overlap check is the one that fired.
            EXPECT_STREQ(e.what(), ZipArchive::OverlapMessage);
        }
    }

    // Entries each just small enough to be free of the ratio rule are held to it together, against the
    // whole archive's size; the check comes before anything is written.
    TEST(ZipArchive, ManySmallEntriesAreHeldToTheRatioTogether)
    {
        const std::string zeros(ZipArchive::RatioFreeSize, '\0');
        // Packed once and added many times as raw bytes. Every entry still has its own copy of the
        // stream in the archive, so the rule against shared bytes does not come into play.
        const std::string packed = Tests::ZipBytes::Deflate(zeros);
        const uint32_t crc = Tests::ZipBytes::Crc(zeros);
        auto archiveOf = [&](int count, const std::string& padding)
        {
            Tests::ZipBytes zip;
            for (int i = 0; i < count; ++i)
                zip.AddRaw("p" + std::to_string(i) + ".dat", 8, packed, crc, ZipArchive::RatioFreeSize);
            if (!padding.empty())
                zip.AddStored("padding.bin", padding);
            return zip.Finish();
        };
        struct Case
        {
            const char* what;
            int count;
            size_t padding;
            bool refused;
        };
        // Each entry is a megabyte packed into about a kilobyte.
        const Case cases[] = {
            {"one entry alone", 1, 0, false},
            {"many entries in a small archive", 16, 0, true},
            {"many entries with enough other bytes beside them", 16, 120000, false},
        };
        for (const Case& c : cases)
        {
            // With a padding of 0 this passes an empty string, and archiveOf then adds no padding
            // entry at all.
            std::stringstream in(archiveOf(c.count, RandomBytes(c.padding, 9)));
            auto archive = ZipArchive::Open(in);
            // Sixteen entries unpack to about 16.8 million bytes from an archive of some 18
            // thousand, a ratio of around 900, far above 200. The 120000 bytes of noise bring it
            // down to about 120. The single entry has a high ratio as well but passes, being no
            // larger than the free size.
            archive->MaxCompressionRatio = 200;
            auto entries = archive->ReadEntries();
            if (c.refused)
            {
                EXPECT_THROW(archive->CheckLimits(entries), Engine::InvalidOperationException) << c.what;
                // Extraction refuses the entry that passes the limit, having written all before it.
                int extracted = 0;
                // The archive adds up what it has unpacked so far. At 200 times some 18 thousand
                // bytes, roughly three of the sixteen megabyte entries fit before one is refused.
                try
                {
                    for (const auto& entry : entries)
                    {
                        Extract(*archive, entry);
                        ++extracted;
                    }
                }
                catch (const Engine::InvalidOperationException&)
                {
                }
                // The catch above swallows the exception, so these two bounds carry the check: at
                // least one entry came out, and not all of them did.
                EXPECT_GT(extracted, 0) << c.what;
                EXPECT_LT(extracted, c.count) << c.what;
            }
            else
            {
                EXPECT_NO_THROW(archive->CheckLimits(entries)) << c.what;
                // CheckLimits ran on the same archive just before, so this also shows that
                // checking does not use up the allowance for extraction.
                for (const auto& entry : entries)
                    EXPECT_NO_THROW(Extract(*archive, entry)) << c.what << " " << entry.Name;
            }
        }
    }

    TEST(ZipArchive, AFailedEntryLeavesNothingUnderItsFileName)
    {
        Tests::TempFolder user;
        // Sends the "data:" paths below into the temporary folder, so this must come before the
        // first FileStorage call of the test. The variable belongs to the whole process and is
        // removed again at the end.
        setenv("XDG_DATA_HOME", user.Path().c_str(), 1);
        std::filesystem::path root = user.Path() / "cellworld";
        using Engine::FileStorage;

        std::string text = Text(40000);
        std::string good = MakeArchive({{"a", text}, {"b", RandomBytes(3000, 7)}});
        size_t directory = Get32(good, EndRecordPosition(good) + 16);
        std::string badCrc = good;
        // With only the CRC wrong, the data unpacks in full and the error shows up at the very
        // end, when all the output has already been written somewhere. The second damaged archive
        // has its stream itself corrupted.
        Put32(badCrc, directory + 16, Get32(badCrc, directory + 16) ^ 1);
        std::string badData = good;
        // Bytes in the middle of the first entry's deflate stream.
        size_t compressed = Get32(good, directory + 20);
        // The first entry starts at 0 with a 30-byte header and the one-letter name "a", so its
        // data begins at 31. Inverting the bits guarantees that each of the eight bytes changes.
        for (size_t p = 31 + compressed / 2; p < 31 + compressed / 2 + 8; ++p)
            badData[p] = static_cast<char>(~badData[p]);

        auto open = [](const std::string& bytes)
        { return ZipArchive::Open(std::make_unique<std::stringstream>(bytes)); };
        FileStorage::CreateDirectory("data:out");
        for (const std::string& zip : {badCrc, badData})
        {
            auto archive = open(zip);
            auto entries = archive->ReadEntries();
            EXPECT_THROW(archive->ExtractEntryToFile(entries[0], "data:out/a.txt"), Engine::Exception);
            EXPECT_FALSE(FileStorage::FileExists("data:out/a.txt"));

            // A file already under the name stays as it was.
            FileStorage::WriteAllText("data:out/kept.txt", "before");
            EXPECT_THROW(archive->ExtractEntryToFile(entries[0], "data:out/kept.txt"), Engine::Exception);
            EXPECT_EQ(FileStorage::ReadAllText("data:out/kept.txt"), "before");
            // The full listing matters here: a leftover temporary file under another name would
            // show up as a second entry.
            EXPECT_EQ(FileStorage::ListFileNames("data:out"), std::vector<std::string>{"kept.txt"});
            // Empties the folder again, so the listing in the next round has the same single name
            // to expect.
            FileStorage::DeleteFile("data:out/kept.txt");
        }

        // A sound entry replaces the file and leaves nothing beside it.
        FileStorage::WriteAllText("data:out/a.txt", "old");
        auto archive = open(good);
        auto entries = archive->ReadEntries();
        archive->ExtractEntryToFile(entries[0], "data:out/a.txt");
        archive->ExtractEntryToFile(entries[1], "data:out/b.bin");
        std::vector<uint8_t> a = FileStorage::ReadAllBytes("data:out/a.txt");
        // Compared inside EXPECT_TRUE, so a failure does not print two texts of 40000 characters.
        EXPECT_TRUE(std::string(a.begin(), a.end()) == text);
        EXPECT_EQ(FileStorage::GetFileSize("data:out/b.bin"), 3000);
        auto names = FileStorage::ListFileNames("data:out");
        // Sorted first, so the test does not depend on the order in which the folder is listed.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.bin"}));
        unsetenv("XDG_DATA_HOME");
    }

    TEST(ZipArchive, ReadsAndIsReadByTheSystemZipTool)
    {
        Tests::TempFolder folder;
        auto root = folder.Path();
        std::filesystem::create_directories(root / "in" / "sub");
        std::string text = Text(100000), noise = RandomBytes(20000, 5);
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the zip command reads it.
        std::ofstream(root / "in" / "a.txt", std::ios::binary) << text;
        std::ofstream(root / "in" / "sub" / "b.bin", std::ios::binary) << noise;
        // The folder is entered first so that the entry names come out relative, as "a.txt" and
        // "sub/b.bin". The quotes let the path contain spaces.
        std::string command = "cd '" + (root / "in").string() + "' && zip -q -r -z ../tool.zip a.txt sub < /dev/null";
        // -z reads the archive comment from standard input (empty here).
        ASSERT_EQ(std::system(command.c_str()), 0);

        auto file = std::make_unique<std::fstream>(root / "tool.zip", std::ios::in | std::ios::binary);
        auto archive = ZipArchive::Open(std::move(file));
        std::map<std::string, std::string> contents;
        for (const auto& entry : archive->ReadEntries())
            contents[entry.Name] = Extract(*archive, entry);
        EXPECT_EQ(contents["a.txt"], text);
        EXPECT_EQ(contents["sub/b.bin"], noise);
        // With -r the tool also stores the folder itself, as an entry with a trailing slash and no
        // data, and extracting that must work too. It is looked up with count because operator[]
        // would insert the missing name and hide its absence.
        EXPECT_EQ(contents.count("sub/"), 1u);
        archive->Close();

        // Our archive passes the system tool's test.
        {
            // The trunc flag is what creates the file: opening for both reading and writing fails
            // without it when the file does not exist yet.
            auto out = std::make_unique<std::fstream>(root / "ours.zip", std::ios::in | std::ios::out |
                                                                             std::ios::trunc | std::ios::binary);
            auto writer = ZipArchive::Create(std::move(out));
            std::istringstream a(text), b(noise);
            writer->AddEntry("a.txt", a);
            writer->AddEntry("sub/b.bin", b);
            writer->Comment = "made by the game";
            // Close finishes the archive, and the end of the block then destroys the writer and
            // the stream handed to it. Both must happen before unzip opens the file, or it could
            // see unflushed data.
            writer->Close();
        }
        // The -t option unpacks every entry in memory and checks its CRC without writing files.
        // The exit status is 0 only if there was neither an error nor a warning.
        std::string test = "unzip -tqq '" + (root / "ours.zip").string() + "' > /dev/null";
        EXPECT_EQ(std::system(test.c_str()), 0);
    }
} // namespace ZipArchiveTests
