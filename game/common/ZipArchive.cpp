/*
 * Writes ZIP archives to a stream and reads them back, with entries stored plainly or deflated
 * through zlib. Create or Open fixes the mode. In write mode AddEntry writes a local header and
 * the data at the stream's position, then patches the header, and Close ends the archive with the
 * directory of the entries added. In read mode Open loads the directory into memory, ReadEntries
 * decodes it and ExtractEntry unpacks one entry. All of them move the position of the one shared
 * stream, so calls must not overlap.
 */
#include "game/common/ZipArchive.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"

#include <zlib.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <istream>
#include <ostream>
#include <random>
#include <utility>

namespace Game
{
    namespace
    {
        constexpr uint32_t LocalHeaderSignature = 0x04034B50;
        constexpr uint32_t DirectorySignature = 0x02014B50;
        constexpr uint32_t EndSignature = 0x06054B50;
        constexpr uint16_t Version = 20; // 2.0: deflate
        constexpr size_t BufferSize = 16384;
        constexpr size_t EndRecordSize = 22;
        constexpr size_t MaxCommentLength = 65535;

        const char* const AddToOpenedMessage = "Cannot add entries to an archive opened for reading.";
        const char* const ReadCreatedMessage = "Cannot read the entries of an archive created for writing.";
        const char* const DestinationMessage = "The destination stream cannot be written.";
        const char* const BadEntryMessage =
            "The ZIP entry has a bad local header or an unsupported compression method.";

        // The running CRC-32 of ZIP, kept inverted as the entries' loops keep it (zlib's takes and
        // gives the final form).
        uint32_t UpdateCrc(uint32_t crc, const uint8_t* data, size_t count)
        {
            // The callers start with 0xFFFFFFFF, which is inverted to 0 here, zlib's own starting
            // value. They invert the last result to get the checksum kept in the archive; for an
            // entry without data that is 0.
            return ~static_cast<uint32_t>(crc32_z(~crc, data, count));
        }

        uint16_t Get16(const uint8_t* p)
        {
            return static_cast<uint16_t>(p[0] | (p[1] << 8));
        }
        uint32_t Get32(const uint8_t* p)
        {
            // The bytes are widened to uint32_t before the shift, because a byte of 0x80 or more
            // shifted by 24 as an int would not fit in its positive range.
            return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        }

        // Little-endian record under construction.
        struct Record
        {
            std::string bytes;
            // Keeps the low 16 bits and drops the rest without an error, so lengths and counts
            // must be checked before they are passed in.
            void U16(uint32_t v)
            {
                bytes.push_back(static_cast<char>(v & 0xFF));
                bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
            }
            // The low half goes first: 0x04034B50 becomes the bytes 50 4B 03 04.
            void U32(uint32_t v)
            {
                U16(v & 0xFFFF);
                U16(v >> 16);
            }
            void Text(const std::string& s) { bytes.append(s); }
        };

        void Write(std::ostream& stream, const char* data, size_t count)
        {
            stream.write(data, static_cast<std::streamsize>(count));
            if (!stream)
                throw Engine::IOException("Writing the ZIP archive failed.");
        }

        // tellp gives -1 for a stream that has already failed as well as for one without a
        // position, so both cases end in the exception.
        uint64_t TellP(std::ostream& stream)
        {
            std::streamoff p = stream.tellp();
            if (p < 0)
                throw Engine::IOException("The ZIP archive stream cannot seek.");
            return static_cast<uint64_t>(p);
        }

        void SeekP(std::ostream& stream, uint64_t position)
        {
            stream.seekp(static_cast<std::streamoff>(position));
            if (!stream)
                throw Engine::IOException("The ZIP archive stream cannot seek.");
        }

        // The offset and size fields of the records are 32 bits wide. 0xFFFFFFFF still passes,
        // while 0x100000000 throws instead of wrapping to 0.
        uint32_t CheckedU32(uint64_t value)
        {
            if (value > 0xFFFFFFFFu)
                throw Engine::NotSupportedException("ZIP archives above 4 GiB are not supported.");
            return static_cast<uint32_t>(value);
        }

        bool IsLeapYear(int32_t y)
        {
            // 2000 and 2024 are leap years, 1900 is not.
            return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        }
    } // namespace

    // ---- dates ----

    ZipDateTime ZipDateTime::Create(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                    int32_t second)
    {
        static const int32_t daysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // The month is checked before it is used as an index into daysInMonth, and the day after
        // that, since its upper limit depends on month and year: 29 February passes for 2024 and
        // throws for 2023.
        if (year < 1 || year > 9999 || month < 1 || month > 12)
            throw Engine::ArgumentOutOfRangeException(
                "Year, Month, and Day parameters describe an unrepresentable date.");
        int32_t days = daysInMonth[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
        if (day < 1 || day > days)
            throw Engine::ArgumentOutOfRangeException(
                "Year, Month, and Day parameters describe an unrepresentable date.");
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
            throw Engine::ArgumentOutOfRangeException(
                "Hour, Minute, and Second parameters describe an unrepresentable time.");
        return ZipDateTime{year, month, day, hour, minute, second};
    }

    ZipDateTime ZipDateTime::Now()
    {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // tm counts years from 1900 and months from 0. Its seconds may reach 60 for a leap second,
        // which Create would reject when the time is read back, so they are capped at 59.
        return ZipDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                           local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};
    }

    // From the lowest bit up: 5 bits of half seconds, 6 of minutes, 5 of hours, 5 of day, 4 of
    // month and 7 of years since 1980. 2024-05-17 13:45:30 gives 0x58B16DAF. Odd seconds lose one,
    // so 31 comes back as 30.
    uint32_t ZipArchive::PackDosTime(const ZipDateTime& t)
    {
        return static_cast<uint32_t>(t.Second / 2) | (static_cast<uint32_t>(t.Minute) << 5) |
               (static_cast<uint32_t>(t.Hour) << 11) | (static_cast<uint32_t>(t.Day) << 16) |
               (static_cast<uint32_t>(t.Month) << 21) | (static_cast<uint32_t>(t.Year - 1980) << 25);
    }

    // The bit fields can hold values that are no date or time, such as month 0 or 31 half seconds.
    // Create throws ArgumentOutOfRangeException for those, and ReadEntries passes it on.
    ZipDateTime ZipArchive::UnpackDosTime(uint32_t word)
    {
        return ZipDateTime::Create(static_cast<int32_t>(word >> 25) + 1980, static_cast<int32_t>((word >> 21) & 15),
                                   static_cast<int32_t>((word >> 16) & 31), static_cast<int32_t>((word >> 11) & 31),
                                   static_cast<int32_t>((word >> 5) & 63), static_cast<int32_t>(word & 31) * 2);
    }

    // ---- names ----

    std::string ZipArchive::CleanEntryName(const std::string& name)
    {
        // Makes a relative name with forward slashes: "C:\data\a.txt" becomes "C:/data/a.txt",
        // then "/data/a.txt" once the text through the first colon is cut, then "data/a.txt". A
        // name of slashes alone becomes empty. Parts named ".." stay as they are; IsSafeEntryName
        // turns those down at extraction.
        std::string result = name;
        std::replace(result.begin(), result.end(), '\\', '/');
        size_t colon = result.find(':');
        if (colon != std::string::npos)
            result.erase(0, colon + 1);
        size_t first = result.find_first_not_of('/');
        result.erase(0, first == std::string::npos ? result.size() : first);
        return result;
    }

    bool ZipArchive::IsSafeEntryName(const std::string& name)
    {
        if (name.empty() || name.find('\0') != std::string::npos || name.find(':') != std::string::npos ||
            name.front() == '/' || name.front() == '\\')
            return false;
        size_t start = 0;
        while (start <= name.size())
        {
            size_t end = name.find_first_of("/\\", start);
            if (end == std::string::npos)
                end = name.size();
            // Whole path parts are compared, with both slashes as separators: "a/../b" and "a\.."
            // are refused, while "a..b" and "..." pass.
            if (name.compare(start, end - start, "..") == 0)
                return false;
            start = end + 1;
        }
        return true;
    }

    // ---- life cycle ----

    ZipArchive::ZipArchive(std::iostream* stream, std::unique_ptr<std::iostream> owned, bool leaveOpen, bool readMode)
        : stream(stream), owned(std::move(owned)), leaveOpen(leaveOpen), readMode(readMode)
    {
    }

    ZipArchive::~ZipArchive()
    {
        try
        {
            Close();
        }
        catch (...)
        {
            // A destructor cannot report; call Close to see errors.
        }
    }

    // The caller keeps ownership of the stream and must keep it alive until the archive is closed
    // or destroyed. Writing starts at the stream's current position, and the offsets recorded
    // later are positions in the whole stream, not relative to that start.
    std::unique_ptr<ZipArchive> ZipArchive::Create(std::iostream& stream, bool leaveOpen)
    {
        std::unique_ptr<ZipArchive> archive(new ZipArchive(&stream, nullptr, leaveOpen, false));
        // With no entry added, the position still equals highWater at Close, so no zeros are
        // written.
        archive->highWater = TellP(stream);
        return archive;
    }

    std::unique_ptr<ZipArchive> ZipArchive::Create(std::unique_ptr<std::iostream> stream)
    {
        if (!stream)
            throw Engine::ArgumentNullException("stream");
        // The raw pointer is taken before the move, because the order in which the constructor's
        // arguments are evaluated is not fixed and stream may already be empty by then.
        std::iostream* raw = stream.get();
        std::unique_ptr<ZipArchive> archive(new ZipArchive(raw, std::move(stream), false, false));
        archive->highWater = TellP(*raw);
        return archive;
    }

    std::unique_ptr<ZipArchive> ZipArchive::Open(std::iostream& stream, bool leaveOpen)
    {
        std::unique_ptr<ZipArchive> archive(new ZipArchive(&stream, nullptr, leaveOpen, true));
        if (!archive->FindEndRecord())
            throw Engine::FormatException(NotAnArchiveMessage);
        return archive;
    }

    std::unique_ptr<ZipArchive> ZipArchive::Open(std::unique_ptr<std::iostream> stream)
    {
        if (!stream)
            throw Engine::ArgumentNullException("stream");
        std::iostream* raw = stream.get();
        std::unique_ptr<ZipArchive> archive(new ZipArchive(raw, std::move(stream), false, true));
        // Throwing here destroys the new archive and with it the owned stream. In the overload
        // that borrows a stream, the stream itself remains with the caller.
        if (!archive->FindEndRecord())
            throw Engine::FormatException(NotAnArchiveMessage);
        return archive;
    }

    void ZipArchive::Close()
    {
        // A null stream marks a closed archive, so a second Close, or the destructor after an
        // explicit Close, does nothing. AddEntry, ReadEntries and ExtractEntry test the same
        // pointer before they work.
        if (stream == nullptr)
            return;
        std::iostream* s = stream;
        if (!readMode)
        {
            // Stale bytes of an entry rewritten stored are zeroed, and the directory goes after them.
            uint64_t position = TellP(*s);
            if (position < highWater)
            {
                std::string zeros(static_cast<size_t>(highWater - position), '\0');
                Write(*s, zeros.data(), zeros.size());
            }
            // The directory's offset is taken after the zeros are written, since they move the
            // position.
            uint32_t offset = CheckedU32(TellP(*s));
            uint64_t size = 0;
            for (const auto& entry : entries)
            {
                uint64_t before = TellP(*s);
                WriteDirectoryRecord(*entry);
                // The directory's length is summed from the positions before and after each
                // record, because names and comments make the records differ in length.
                size += TellP(*s) - before;
            }
            WriteEndOfDirectory(CheckedU32(size), offset);
        }
        stream = nullptr;
        if (!leaveOpen)
        {
            s->flush();
            // For a borrowed stream owned is empty, so the reset does nothing and the flush is all
            // that happens to it.
            owned.reset();
        }
    }

    // ---- writing ----

    ZipArchiveEntry& ZipArchive::AddEntry(const std::string& name, std::istream& source)
    {
        if (readMode)
            throw Engine::InvalidOperationException(AddToOpenedMessage);
        if (stream == nullptr)
            throw Engine::InvalidOperationException("The ZIP archive is closed.");
        auto entry = std::make_unique<ZipArchiveEntry>();
        entry->Method = 8;
        entry->Name = CleanEntryName(name);
        // The name's length is a 16-bit field in both the local header and the directory record.
        // The check comes before anything is written, so a name that is too long leaves the stream
        // unchanged.
        if (entry->Name.size() > 0xFFFF)
            throw Engine::NotSupportedException("ZIP entry names are limited to 65535 bytes.");
        // Names are UTF-8 text; other tools read a name without the UTF-8 flag in the old DOS code
        // page, so the flag goes on every name that is not plain ASCII.
        entry->Utf8Names = std::any_of(entry->Name.begin(), entry->Name.end(),
                                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        uint64_t before = TellP(*stream);
        entry->HeaderOffset = CheckedU32(before);
        entry->ModificationTime = ZipDateTime::Now();
        // The header goes out before the data is seen, so its checksum and sizes are zeros at
        // first. PatchLocalHeader fills them in once CopyEntryData knows them, along with the
        // method, which may have changed from 8 to 0.
        WriteLocalFileHeader(*entry);
        uint64_t after = TellP(*stream);
        entry->HeaderSize = static_cast<uint32_t>(after - before);
        entry->DataOffset = CheckedU32(after);
        CopyEntryData(*entry, source, true);
        PatchLocalHeader(*entry);
        // The entry joins the list after its data and header are complete. If an earlier step
        // throws, Close writes no directory record for it.
        entries.push_back(std::move(entry));
        // The list holds pointers, so the returned reference stays valid when later entries make
        // the list grow. The entry's Comment is read when Close writes the directory, so it can be
        // set through this reference until then.
        return *entries.back();
    }

    void ZipArchive::WriteLocalFileHeader(const ZipArchiveEntry& entry)
    {
        // The fixed part is 30 bytes long, followed by the name. PatchLocalHeader and DataOffsetOf
        // rely on the offsets that this order gives: method at 8, CRC-32 at 14, the two sizes at
        // 18 and 22, name length at 26 and extra length at 28.
        Record r;
        r.U32(LocalHeaderSignature);
        r.U16(Version);
        r.U16(entry.Utf8Names ? 0x0800 : 0);
        r.U16(entry.Method);
        r.U32(PackDosTime(entry.ModificationTime));
        r.U32(0);
        r.U32(0);
        r.U32(0);
        r.U16(static_cast<uint32_t>(entry.Name.size()));
        r.U16(0);
        r.Text(entry.Name);
        Write(*stream, r.bytes.data(), r.bytes.size());
    }

    // Copies source from its current position to its end, deflating when the method is 8, and sets
    // the entry's checksum and sizes. When deflating does not pay, it calls itself once more to
    // store the same bytes; canFallBack is false then. Both calls begin at the same dataStart, so
    // the second overwrites the first.
    void ZipArchive::CopyEntryData(ZipArchiveEntry& entry, std::istream& source, bool canFallBack)
    {
        std::vector<uint8_t> buffer(BufferSize), output(BufferSize);
        uint64_t total = 0;
        uint64_t dataStart = TellP(*stream);
        // tellg gives -1 for a source without a position. Such a source can be read once only, so
        // its deflated form is kept even when it is the larger one.
        std::streamoff sourceStart = source.tellg();
        bool sourceCanSeek = sourceStart >= 0;

        z_stream z{};
        bool deflating = entry.Method == 8;
        // Negative window bits make zlib write a raw deflate stream without its own header and
        // trailer, which is the form ZIP entries hold. ExtractEntry passes the same -15 to
        // inflateInit2.
        if (deflating && deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw Engine::InvalidOperationException("Could not start the deflate compressor.");
        auto pump = [&](int flush)
        {
            do
            {
                z.next_out = output.data();
                z.avail_out = static_cast<uInt>(output.size());
                int result = deflate(&z, flush);
                if (result == Z_STREAM_ERROR)
                    throw Engine::InvalidOperationException("Deflate compression failed.");
                // A completely filled output buffer means that deflate may hold more, so the loop
                // goes on until space is left over. With Z_FINISH that is also the point where the
                // stream has been written to its end.
                Write(*stream, reinterpret_cast<const char*>(output.data()), output.size() - z.avail_out);
            } while (z.avail_out == 0);
        };

        uint32_t crc = 0xFFFFFFFFu;
        try
        {
            for (;;)
            {
                source.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(BufferSize));
                size_t n = static_cast<size_t>(source.gcount());
                // Reaching the end in the middle of a block sets the source's fail and eof bits,
                // which is the normal way out of this loop. Only bad() is therefore treated as an
                // error.
                if (source.bad())
                    throw Engine::IOException("Reading the ZIP entry source failed.");
                total += n;
                if (n > 0)
                {
                    crc = UpdateCrc(crc, buffer.data(), n);
                    if (deflating)
                    {
                        z.next_in = buffer.data();
                        z.avail_in = static_cast<uInt>(n);
                        pump(Z_NO_FLUSH);
                    }
                    else
                    {
                        Write(*stream, reinterpret_cast<const char*>(buffer.data()), n);
                    }
                }
                // A short block marks the end. A source of 32768 bytes takes three reads: two full
                // ones and one of 0 bytes.
                if (n < BufferSize)
                    break;
            }
            if (deflating)
            {
                z.next_in = nullptr;
                z.avail_in = 0;
                // This also runs for an empty source, for which deflate still writes 2 bytes. As 2
                // is more than 0, such an entry is then stored with no data, provided that falling
                // back is possible.
                pump(Z_FINISH);
                deflateEnd(&z);
            }
        }
        catch (...)
        {
            if (deflating)
                deflateEnd(&z);
            throw;
        }
        stream->flush();

        uint64_t end = TellP(*stream);
        // highWater keeps the furthest byte written. If data starting at 138 deflates to 120 bytes
        // but is then stored in 100, highWater stays 258 while the stream stands at 238. If
        // nothing follows, Close overwrites the 20 bytes between.
        highWater = std::max(highWater, end);
        entry.Crc32 = ~crc;
        entry.UncompressedSize = CheckedU32(total);
        entry.CompressedSize = CheckedU32(end - dataStart);

        // Equal sizes keep the deflated form.
        if (entry.Method == 8 && !AlwaysDeflate && sourceCanSeek && canFallBack &&
            entry.CompressedSize > entry.UncompressedSize)
        {
            // Deflate made it larger: store it instead.
            entry.Method = 0;
            SeekP(*stream, dataStart);
            // The last read left the fail and eof bits set, and seekg would fail while the fail
            // bit is on.
            source.clear();
            source.seekg(sourceStart);
            if (!source)
                throw Engine::IOException("The ZIP entry source cannot seek.");
            CopyEntryData(entry, source, false);
        }
    }

    void ZipArchive::PatchLocalHeader(const ZipArchiveEntry& entry)
    {
        // The position after the data is kept and restored, because the next local header, or the
        // directory, is written wherever the stream stands.
        uint64_t position = TellP(*stream);
        Record method;
        method.U16(entry.Method);
        // For a header at 100 the method is at 108, and the CRC-32 with the two sizes starts at
        // 114. The sizes go compressed first, then uncompressed.
        SeekP(*stream, uint64_t(entry.HeaderOffset) + 8);
        Write(*stream, method.bytes.data(), method.bytes.size());
        Record sizes;
        sizes.U32(entry.Crc32);
        sizes.U32(entry.CompressedSize);
        sizes.U32(entry.UncompressedSize);
        SeekP(*stream, uint64_t(entry.HeaderOffset) + 14);
        Write(*stream, sizes.bytes.data(), sizes.bytes.size());
        SeekP(*stream, position);
    }

    void ZipArchive::WriteDirectoryRecord(const ZipArchiveEntry& entry)
    {
        if (entry.Comment.size() > 0xFFFF)
            throw Engine::NotSupportedException("ZIP entry comments are limited to 65535 bytes.");
        // The fixed part is 46 bytes, then come the name and the comment. ReadEntries picks its
        // fields by the offsets that this order gives, for example the method at 10, the CRC-32 at
        // 16 and the local header's offset at 42.
        Record r;
        r.U32(DirectorySignature);
        r.U16(Version);
        r.U16(Version);
        r.U16(entry.Utf8Names ? 0x0800 : 0);
        r.U16(entry.Method);
        r.U32(PackDosTime(entry.ModificationTime));
        r.U32(entry.Crc32);
        r.U32(entry.CompressedSize);
        r.U32(entry.UncompressedSize);
        r.U16(static_cast<uint32_t>(entry.Name.size()));
        r.U16(0);
        r.U16(static_cast<uint32_t>(entry.Comment.size()));
        r.U16(0);
        r.U16(0);
        r.U32(0x81000000u);
        r.U32(entry.HeaderOffset);
        r.Text(entry.Name);
        r.Text(entry.Comment);
        Write(*stream, r.bytes.data(), r.bytes.size());
    }

    void ZipArchive::WriteEndOfDirectory(uint32_t directorySize, uint32_t offset)
    {
        if (Comment.size() > MaxCommentLength)
            throw Engine::NotSupportedException("ZIP archive comments are limited to 65535 bytes.");
        // The count is a 16-bit field, written twice: the entries on this disk and the entries in
        // total, which are equal in an archive of one part.
        if (entries.size() > 0xFFFF)
            throw Engine::NotSupportedException("ZIP archives are limited to 65535 entries.");
        Record r;
        r.U32(EndSignature);
        r.U16(0);
        r.U16(0);
        r.U16(static_cast<uint32_t>(entries.size()));
        r.U16(static_cast<uint32_t>(entries.size()));
        r.U32(directorySize);
        r.U32(offset);
        r.U16(static_cast<uint32_t>(Comment.size()));
        r.Text(Comment);
        Write(*stream, r.bytes.data(), r.bytes.size());
    }

    // ---- reading ----

    uint64_t ZipArchive::StreamLength() const
    {
        // A stream that has reached its end keeps error bits that would make the seek fail, so
        // they are cleared first. The read position is left at the end; ReadExactly seeks for
        // itself.
        stream->clear();
        stream->seekg(0, std::ios::end);
        std::streamoff length = stream->tellg();
        if (!*stream || length < 0)
            throw Engine::IOException("The ZIP archive stream cannot seek.");
        return static_cast<uint64_t>(length);
    }

    void ZipArchive::ReadExactly(uint64_t position, void* buffer, size_t count) const
    {
        stream->clear();
        // The position is tested first so that streamLength - position cannot wrap below zero.
        // streamLength is measured once in FindEndRecord, and a stream that has become shorter
        // since is caught by the gcount test below.
        if (position > streamLength || count > streamLength - position)
            throw Engine::EndOfStreamException("The ZIP archive ended early.");
        stream->seekg(static_cast<std::streamoff>(position));
        stream->read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
        if (static_cast<size_t>(stream->gcount()) != count)
            throw Engine::EndOfStreamException("The ZIP archive ended early.");
    }

    bool ZipArchive::FindEndRecord()
    {
        try
        {
            // streamLength must be set before the first ReadExactly, which checks its range
            // against it.
            streamLength = StreamLength();
            if (streamLength < EndRecordSize)
                return false;
            // The record's comment must end at the end of the stream, so the record lies within the
            // last 22 + 65535 bytes: only that window is searched, from the end backwards.
            uint64_t windowStart =
                streamLength > EndRecordSize + MaxCommentLength ? streamLength - EndRecordSize - MaxCommentLength : 0;
            std::vector<uint8_t> window(static_cast<size_t>(streamLength - windowStart));
            ReadExactly(windowStart, window.data(), window.size());
            // p starts at the last place where a 22-byte record still fits, so the fields read
            // from record stay inside the window. The test for p == 0 at the bottom ends the loop
            // before the unsigned p would wrap.
            for (size_t p = window.size() - EndRecordSize;; --p)
            {
                if (Get32(&window[p]) == EndSignature)
                {
                    const uint8_t* record = &window[p];
                    uint32_t size = Get32(record + 12);
                    uint32_t offset = Get32(record + 16);
                    uint16_t commentLength = Get16(record + 20);
                    uint64_t recordPosition = windowStart + p;
                    // The match nearest the end decides: if its comment length does not lead
                    // exactly to the end of the stream, the search stops with false. An archive of
                    // 1000 bytes without a comment has its record at 978.
                    if (recordPosition + EndRecordSize + commentLength != streamLength)
                        return false;
                    // The directory must lie before the end record: this bounds what is read.
                    if (uint64_t(offset) + size > recordPosition)
                        return false;
                    // The range check above has limited size to less than the stream's length, so
                    // the buffer cannot grow beyond the archive itself.
                    centralDirectory.resize(size);
                    ReadExactly(offset, centralDirectory.data(), size);
                    directoryOffset = offset;
                    hasDirectory = true;
                    return true;
                }
                if (p == 0)
                    return false;
            }
        }
        catch (const std::exception&)
        {
            // Read errors and failed allocations count as "no archive" too, so Open reports them
            // with the same FormatException.
            return false;
        }
    }

    uint32_t ZipArchive::DataOffsetOf(uint32_t headerOffset) const
    {
        uint8_t lengths[4];
        // The data's start comes from the local header's own name and extra lengths, as its extra
        // field may differ in length from the one in the directory. A header at 100 with a name of
        // 8 bytes and no extra field has its data at 138.
        ReadExactly(uint64_t(headerOffset) + 26, lengths, sizeof lengths);
        uint64_t offset = uint64_t(headerOffset) + 30 + Get16(lengths) + Get16(lengths + 2);
        if (offset > 0xFFFFFFFFu)
            throw Engine::FormatException("A ZIP local header lies outside the archive.");
        return static_cast<uint32_t>(offset);
    }

    std::vector<ZipArchiveEntry> ZipArchive::ReadEntries() const
    {
        // Only a successful FindEndRecord sets hasDirectory, so an archive being written is turned
        // away here whether it is closed or not.
        if (!hasDirectory)
            throw Engine::InvalidOperationException(ReadCreatedMessage);
        if (stream == nullptr)
            throw Engine::InvalidOperationException("The ZIP archive is closed.");
        std::vector<ZipArchiveEntry> result;
        const std::vector<uint8_t>& d = centralDirectory;
        size_t p = 0;
        // The walk ends at the first place without a record signature. The number of entries in
        // the end record is not consulted.
        while (p + 4 <= d.size() && Get32(&d[p]) == DirectorySignature)
        {
            if (d.size() - p < 46)
                throw Engine::FormatException("A ZIP directory record is cut short.");
            const uint8_t* r = &d[p];
            size_t nameLength = Get16(r + 28), extraLength = Get16(r + 30), commentLength = Get16(r + 32);
            size_t recordSize = 46 + nameLength + extraLength + commentLength;
            // The three lengths come from the file, so the whole record is checked against the
            // bytes left before the name and comment are copied. The fixed 46 bytes were checked
            // above, before the lengths were read.
            if (d.size() - p < recordSize)
                throw Engine::FormatException("A ZIP directory record is cut short.");
            ZipArchiveEntry entry;
            entry.Method = Get16(r + 10);
            uint32_t dosTime = Get32(r + 12);
            entry.Crc32 = Get32(r + 16);
            entry.CompressedSize = Get32(r + 20);
            entry.UncompressedSize = Get32(r + 24);
            entry.HeaderOffset = Get32(r + 42);
            entry.Name = CleanEntryName(std::string(reinterpret_cast<const char*>(r + 46), nameLength));
            // This reads the entry's local header from the stream, so listing an archive seeks
            // once for each record.
            entry.DataOffset = DataOffsetOf(entry.HeaderOffset);
            // HeaderSize is the length of the directory record here, while AddEntry sets it to the
            // length of the local header.
            entry.HeaderSize = static_cast<uint32_t>(recordSize);
            entry.ModificationTime = UnpackDosTime(dosTime);
            if (commentLength > 0)
                entry.Comment.assign(reinterpret_cast<const char*>(r + 46 + nameLength + extraLength), commentLength);
            if (result.size() >= MaxEntryCount)
                throw Engine::InvalidOperationException("The ZIP archive holds more entries than allowed.");
            result.push_back(std::move(entry));
            p += recordSize;
        }
        CheckSpans(result);
        return result;
    }

    void ZipArchive::CheckSpans(const std::vector<ZipArchiveEntry>& entries) const
    {
        // Each entry's local header and data lie before the directory, and no two entries share a
        // byte: records that point many times at one stream, or that claim more compressed bytes
        // than the file holds, would let a small archive unpack into far more than it carries.
        std::vector<std::pair<uint64_t, uint64_t>> spans;
        spans.reserve(entries.size());
        for (const ZipArchiveEntry& entry : entries)
        {
            // ExtractEntry reads stored data by its uncompressed size, whereas the span below is
            // measured by the compressed size. They must agree for the span to cover the bytes
            // that are read.
            if (entry.Method == 0 && entry.CompressedSize != entry.UncompressedSize)
                throw Engine::FormatException("A stored ZIP entry claims a size other than the bytes it holds: " +
                                              entry.Name);
            uint64_t end = uint64_t(entry.DataOffset) + entry.CompressedSize;
            if (end > directoryOffset)
                throw Engine::FormatException("A ZIP entry claims more compressed bytes than the archive holds: " +
                                              entry.Name);
            // A span runs from the local header to just past the data. The end is exclusive, so
            // one entry may begin exactly where the one before it ends.
            spans.emplace_back(entry.HeaderOffset, end);
        }
        std::sort(spans.begin(), spans.end());
        // After sorting by start, comparing neighbours is enough: if no span begins before its
        // predecessor ends, none can reach into a later one either.
        for (size_t i = 1; i < spans.size(); ++i)
            if (spans[i].first < spans[i - 1].second)
                throw Engine::FormatException(OverlapMessage);
    }

    // Judges the sizes recorded in the directory, before any data is unpacked. totalBefore is the
    // uncompressed size of what came earlier, so the limits on the sum cover several calls.
    void ZipArchive::CheckEntryLimits(const ZipArchiveEntry& entry, uint64_t totalBefore) const
    {
        if (entry.UncompressedSize > MaxEntrySize)
            throw Engine::InvalidOperationException("The ZIP entry is larger than allowed: " + entry.Name);
        // The subtraction is capped so that it cannot wrap when the total is already above the
        // limit. With a MaxTotalSize of 1000 and 900 used, an entry of 100 passes and one of 101
        // throws.
        if (entry.UncompressedSize > MaxTotalSize - std::min(totalBefore, MaxTotalSize))
            throw Engine::InvalidOperationException("The ZIP archive's entries together are larger than allowed: " +
                                                    entry.Name);
        if (MaxCompressionRatio == 0)
            return;
        // The division drops the remainder, and a quotient equal to the limit is refused. With a
        // limit of 100, an entry packed into 10 bytes passes at 999 bytes and throws at 1000, if
        // that is above RatioFreeSize. A compressed size of 0 counts as 1 to avoid dividing by
        // zero.
        if (entry.UncompressedSize > RatioFreeSize &&
            entry.UncompressedSize / std::max<uint64_t>(entry.CompressedSize, 1) >= MaxCompressionRatio)
            throw Engine::InvalidOperationException("The ZIP entry is packed more tightly than allowed: " + entry.Name);
        // Many entries each just small enough to be free of the rule are held to it together, against
        // the whole archive.
        uint64_t total = totalBefore + entry.UncompressedSize;
        if (total > RatioFreeSize && total / std::max<uint64_t>(streamLength, 1) >= MaxCompressionRatio)
            throw Engine::InvalidOperationException(
                "The ZIP archive's entries together are packed more tightly than allowed: " + entry.Name);
    }

    void ZipArchive::CheckLimits(const std::vector<ZipArchiveEntry>& entries) const
    {
        // Starts from what has been extracted already and adds the given entries in a local total,
        // so checking a list uses up none of the allowance. ExtractEntry is what raises
        // extractedTotal.
        uint64_t total = extractedTotal;
        for (const ZipArchiveEntry& entry : entries)
        {
            CheckEntryLimits(entry, total);
            total += entry.UncompressedSize;
        }
    }

    // Unpacks one entry to destination and checks its CRC-32 at the end. The bytes have been
    // written by then, so a caller that catches an exception may be left with partial or wrong
    // output. ExtractEntryToFile goes through a temporary file for this reason.
    void ZipArchive::ExtractEntry(const ZipArchiveEntry& entry, std::ostream& destination)
    {
        if (!readMode)
            throw Engine::InvalidOperationException(
                "Entries can only be extracted from an archive opened for reading.");
        if (stream == nullptr)
            throw Engine::InvalidOperationException("The ZIP archive is closed.");
        if (!destination.good())
            throw Engine::InvalidOperationException(DestinationMessage);
        if (!IsSafeEntryName(entry.Name))
            throw Engine::InvalidOperationException("The ZIP entry name is not a safe relative path: " + entry.Name);
        uint8_t signature[4];
        ReadExactly(entry.HeaderOffset, signature, sizeof signature);
        if (Get32(signature) != LocalHeaderSignature || (entry.Method != 0 && entry.Method != 8))
            throw Engine::InvalidOperationException(BadEntryMessage);
        CheckEntryLimits(entry, extractedTotal);
        // The size is counted before the data is read, so an extraction that fails later still
        // uses up its share, and extracting the same entry twice counts twice.
        extractedTotal += entry.UncompressedSize;

        std::vector<uint8_t> input(BufferSize), output(BufferSize);
        uint32_t crc = 0xFFFFFFFFu;
        // remaining starts at the recorded size and bounds the output in both branches, so more
        // than the size checked against the limits is not written.
        uint64_t remaining = entry.UncompressedSize;
        auto emit = [&](const uint8_t* data, size_t n)
        {
            crc = UpdateCrc(crc, data, n);
            destination.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
            if (!destination)
                throw Engine::IOException("Writing the extracted ZIP entry failed.");
        };

        if (entry.Method == 0)
        {
            uint64_t position = entry.DataOffset;
            while (remaining > 0)
            {
                size_t n = static_cast<size_t>(std::min<uint64_t>(remaining, BufferSize));
                ReadExactly(position, input.data(), n);
                emit(input.data(), n);
                position += n;
                remaining -= n;
            }
        }
        else
        {
            // The compressed data is read only within the entry's recorded compressed size.
            uint64_t inputPosition = entry.DataOffset;
            uint64_t inputLeft = entry.CompressedSize;
            z_stream z{};
            if (inflateInit2(&z, -15) != Z_OK)
                throw Engine::InvalidOperationException("Could not start the deflate decompressor.");
            try
            {
                while (remaining > 0)
                {
                    // zlib reads straight from input, so the buffer is refilled only after the
                    // previous block has been used up.
                    if (z.avail_in == 0 && inputLeft > 0)
                    {
                        size_t n = static_cast<size_t>(std::min<uint64_t>(inputLeft, BufferSize));
                        ReadExactly(inputPosition, input.data(), n);
                        inputPosition += n;
                        inputLeft -= n;
                        z.next_in = input.data();
                        z.avail_in = static_cast<uInt>(n);
                    }
                    // The output space offered is never more than remaining, which keeps the
                    // subtraction below from wrapping. With 20000 bytes to come, the first round
                    // offers 16384 and, if that is filled, the second offers 3616.
                    size_t want = static_cast<size_t>(std::min<uint64_t>(remaining, BufferSize));
                    z.next_out = output.data();
                    z.avail_out = static_cast<uInt>(want);
                    int result = inflate(&z, Z_NO_FLUSH);
                    size_t produced = want - z.avail_out;
                    // Z_BUF_ERROR is left out on purpose of this list: it means that no progress
                    // was possible in this call, and the check below decides whether the data has
                    // run out.
                    if (result == Z_DATA_ERROR || result == Z_NEED_DICT || result == Z_MEM_ERROR ||
                        result == Z_STREAM_ERROR)
                        throw Engine::FormatException("The ZIP entry's compressed data is corrupt: " + entry.Name);
                    if (produced > 0)
                        emit(output.data(), produced);
                    remaining -= produced;
                    // Without this check, a stream that ends early, or input that is used up with
                    // no output, would keep the loop running forever.
                    if (remaining > 0 &&
                        (result == Z_STREAM_END || (produced == 0 && z.avail_in == 0 && inputLeft == 0)))
                        throw Engine::EndOfStreamException("The ZIP entry's data ended before its recorded size: " +
                                                           entry.Name);
                }
            }
            catch (...)
            {
                inflateEnd(&z);
                throw;
            }
            inflateEnd(&z);
        }
        destination.flush();
        // An entry of size 0 skips both loops; its crc is still 0xFFFFFFFF, so the recorded value
        // must be 0.
        if (~crc != entry.Crc32)
            throw Engine::FormatException("The ZIP entry's data does not match its CRC-32: " + entry.Name);
    }

    // Writes to a temporary file beside path and moves it into place after the data has passed its
    // checks, so a failed extraction leaves no partial file under the final name.
    void ZipArchive::ExtractEntryToFile(const ZipArchiveEntry& entry, const std::string& path)
    {
        using Engine::FileStorage;
        // A name of its own in the same folder, so that the final move is a rename on one file system.
        static constexpr char digits[] = "0123456789abcdef";
        std::random_device random;
        std::string temporary;
        do
        {
            temporary = path + ".partial-";
            // Eight hex digits use up the 32 random bits, four at a time. If a file of that name
            // exists, the outer loop draws again.
            for (uint32_t bits = random(), i = 0; i < 8; ++i, bits >>= 4)
                temporary += digits[bits & 15];
        } while (FileStorage::FileExists(temporary));

        try
        {
            {
                std::unique_ptr<std::fstream> file = FileStorage::OpenFile(temporary, 2);
                ExtractEntry(entry, *file);
                // Closing writes out what is still buffered and sets the fail bit if that does not
                // succeed, so the result is tested before the move. The block around it destroys
                // the stream, so the file is no longer open when it is moved, or deleted after an
                // error.
                file->close();
                if (file->fail())
                    throw Engine::IOException("Writing the extracted ZIP entry failed.");
            }
            FileStorage::MoveFile(temporary, path);
        }
        catch (...)
        {
            try
            {
                // Reached for errors in opening, extracting, closing or moving. A std::exception
                // from the deletion is swallowed so that the throw below passes on the first
                // error.
                FileStorage::DeleteFile(temporary);
            }
            catch (const std::exception&)
            {
                // The entry's own error is the one to report.
            }
            throw;
        }
    }
} // namespace Game
