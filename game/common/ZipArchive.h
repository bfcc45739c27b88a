#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace Game
{
    // A calendar date and time of a ZIP entry (local time, DOS resolution once stored).
    struct ZipDateTime
    {
        int32_t Year = 1980, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;

        // Checked: a field outside its calendar range is an ArgumentOutOfRangeException.
        static ZipDateTime Create(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                  int32_t second);
        static ZipDateTime Now();
        bool operator==(const ZipDateTime&) const = default;
    };

    // One entry of a ZIP archive, made by the archive.
    class ZipArchiveEntry
    {
    public:
        std::string Name;
        std::string Comment;
        uint16_t Method = 8; // 0 stored, 8 deflate
        uint32_t UncompressedSize = 0;
        uint32_t CompressedSize = 0;
        uint32_t HeaderOffset = 0;
        uint32_t DataOffset = 0;
        // Written entries: the local header with its name; read entries: the directory record.
        uint32_t HeaderSize = 0;
        uint32_t Crc32 = 0;
        ZipDateTime ModificationTime;
        bool Utf8Names = false;

        const std::string& ToString() const { return Name; }
    };

    // Reads or writes a ZIP archive on a seekable stream: entries stored or raw-deflated, CRC-32,
    // DOS times, a central directory, archive and entry comments. No ZIP64, encryption, data
    // descriptors or multi-disk archives; an archive is either created and written once, or opened
    // and read.
    //
    // Reading is safe against hostile archives: the directory must lie inside the stream; each
    // entry's header and data must lie before the directory, apart from every other entry's, and
    // decompress to exactly its recorded size (at most MaxEntrySize, and MaxTotalSize for all
    // extracted entries together); its CRC-32 is checked, and entries whose names would leave the
    // folder they are extracted into (".." parts, absolute or drive paths, NUL characters) are
    // refused.
    class ZipArchive
    {
    public:
        static constexpr uint32_t DefaultMaxEntrySize = 0x40000000; // 1 GiB
        static constexpr uint64_t DefaultMaxTotalSize = 0x100000000ull; // 4 GiB
        // The message of the format error of a stream that holds no archive.
        static constexpr const char* NotAnArchiveMessage = "The file is not a ZIP archive.";
        // The message of the format error of a directory whose entries share bytes.
        static constexpr const char* OverlapMessage =
            "The ZIP archive's entries overlap, so it would unpack into more than it holds.";

        ~ZipArchive();
        ZipArchive(const ZipArchive&) = delete;
        ZipArchive& operator=(const ZipArchive&) = delete;

        // An archive written to the stream, which must be writable and seekable. With leaveOpen
        // false the archive owns the stream and flushes and releases it at Close.
        static std::unique_ptr<ZipArchive> Create(std::iostream& stream, bool leaveOpen = true);
        static std::unique_ptr<ZipArchive> Create(std::unique_ptr<std::iostream> stream);
        // An archive read from the stream; a stream that holds no archive is a FormatException.
        static std::unique_ptr<ZipArchive> Open(std::iostream& stream, bool leaveOpen = true);
        static std::unique_ptr<ZipArchive> Open(std::unique_ptr<std::iostream> stream);

        // Write mode: adds an entry with the whole rest of the source.
        ZipArchiveEntry& AddEntry(const std::string& name, std::istream& source);
        // Read mode: the entries of the central directory, a new list each call. A FormatException
        // for entries whose data overlaps, lies past the directory, or is stored under two sizes.
        std::vector<ZipArchiveEntry> ReadEntries() const;
        // Read mode: an InvalidOperationException when extracting all the entries (after those
        // extracted already) would break the limits below, so that an archive can be refused
        // before anything of it is written.
        void CheckLimits(const std::vector<ZipArchiveEntry>& entries) const;
        // Read mode: writes the entry's uncompressed data to the destination. The CRC-32 is known only
        // at the end: when it (or anything else) fails, the destination already holds the bytes
        // written so far and the caller must discard them. Extract to a file with
        // ExtractEntryToFile, which never leaves a failed entry behind.
        void ExtractEntry(const ZipArchiveEntry& entry, std::ostream& destination);
        // Read mode: extracts the entry into the file at the storage path (see Engine::FileStorage).
        // The data goes to a temporary file beside it, which replaces the file only once the whole
        // entry has been written and checked; when the entry fails, the temporary file is deleted and
        // nothing exists under the final name that was not there before.
        void ExtractEntryToFile(const ZipArchiveEntry& entry, const std::string& path);
        // Finishes a written archive and releases the stream; a second call does nothing.
        void Close();

        static std::string CleanEntryName(const std::string& name);
        // False for names that must not become paths: empty, with a ".." part, absolute after
        // cleaning, or holding NUL.
        static bool IsSafeEntryName(const std::string& name);
        static uint32_t PackDosTime(const ZipDateTime& time);
        static ZipDateTime UnpackDosTime(uint32_t word);

        std::string Comment;
        bool AlwaysDeflate = false;
        // Entries that claim more uncompressed bytes than this are refused at extraction.
        uint32_t MaxEntrySize = DefaultMaxEntrySize;
        // Extraction stops with an error once the entries extracted from this archive would together
        // pass this many uncompressed bytes, so many entries (or many entries sharing one compressed
        // stream) cannot fill the disk either.
        uint64_t MaxTotalSize = DefaultMaxTotalSize;
        // ReadEntries refuses a directory of more entries than this.
        uint32_t MaxEntryCount = 0xFFFFFFFFu;
        // An entry larger than RatioFreeSize that claims more than this many uncompressed bytes per
        // compressed byte is refused at extraction, and so are entries that pass RatioFreeSize
        // together and claim that many bytes per byte of the whole archive (0: no such check).
        uint32_t MaxCompressionRatio = 0;
        static constexpr uint32_t RatioFreeSize = 1u << 20;

        const std::vector<std::unique_ptr<ZipArchiveEntry>>& Entries() const { return entries; }

    private:
        ZipArchive(std::iostream* stream, std::unique_ptr<std::iostream> owned, bool leaveOpen, bool readMode);

        void WriteLocalFileHeader(const ZipArchiveEntry& entry);
        void CopyEntryData(ZipArchiveEntry& entry, std::istream& source, bool canFallBack);
        void PatchLocalHeader(const ZipArchiveEntry& entry);
        void WriteDirectoryRecord(const ZipArchiveEntry& entry);
        void WriteEndOfDirectory(uint32_t directorySize, uint32_t directoryOffset);
        bool FindEndRecord();
        void CheckSpans(const std::vector<ZipArchiveEntry>& entries) const;
        void CheckEntryLimits(const ZipArchiveEntry& entry, uint64_t totalBefore) const;
        uint32_t DataOffsetOf(uint32_t headerOffset) const;
        uint64_t StreamLength() const;
        void ReadExactly(uint64_t position, void* buffer, size_t count) const;

        std::vector<std::unique_ptr<ZipArchiveEntry>> entries;
        std::iostream* stream;
        std::unique_ptr<std::iostream> owned;
        bool leaveOpen;
        bool readMode;
        bool hasDirectory = false;
        std::vector<uint8_t> centralDirectory;
        uint64_t directoryOffset = 0;
        uint64_t streamLength = 0;
        // Write mode: the furthest position written, so that stale bytes left by an entry that was
        // rewritten stored never trail the end record.
        uint64_t highWater = 0;
        // Read mode: the uncompressed bytes claimed by the entries extracted so far.
        uint64_t extractedTotal = 0;
    };
} // namespace Game
