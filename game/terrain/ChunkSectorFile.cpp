/*
 * Stores chunk blobs in one file: a 12-byte header, a directory of fixed slots, then equal-sized
 * sectors that each link to the next one of their chain. A blob is a chain of sectors whose first
 * one is named by its directory slot, and unused sectors form one more chain that starts at the
 * header's free head. Open loads the directory into a map and must come before ReadBlob, WriteBlob
 * and Dump. WriteBlob builds the new chain from free or appended sectors, points the slot at it
 * and only then frees the old chain, so the previous blob stays readable until the slot changes.
 */
#include "game/terrain/ChunkSectorFile.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "game/terrain/ChunkStoreFile.h"

using Engine::FileStorage;

namespace Game
{
    namespace
    {
        // A slot is three 32-bit integers: X, Z and first sector. 65536 slots take 786432 bytes.
        constexpr std::size_t DirectoryBytes = 12 * static_cast<std::size_t>(ChunkSectorFile::SlotCount);

        // Being noreturn lets ChainOf end in a call to it without a return value.
        [[noreturn]] void Fail(const char* message)
        {
            throw Engine::InvalidOperationException(message);
        }
    } // namespace

    ChunkSectorFile::ChunkSectorFile() = default;

    // An exception that left a destructor would end the process, so whatever closing throws stops
    // here.
    ChunkSectorFile::~ChunkSectorFile()
    {
        try
        {
            Dispose();
        }
        catch (...)
        {
            // Every write was flushed when it was made.
        }
    }

    // Creates the header and an empty directory when the file has no bytes yet, then reads both
    // back through the same checks as an existing file.
    void ChunkSectorFile::Open(const std::string& directory, const std::string& suffix)
    {
        path = FileStorage::CombinePaths(directory, std::string(FileName) + suffix);
        stream = std::make_unique<ChunkStoreFile>(path, 3);
        if (stream->Length() == 0)
        {
            // A half-written header must not stay behind: its length would no longer be 0, so the
            // next Open would take it for an existing file and fail its checks. The stream is
            // released before the file is deleted.
            try
            {
                std::vector<std::uint8_t> header(12 + DirectoryBytes);
                // The magic number is stored with its bytes swapped relative to the other
                // integers, and each check swaps them back.
                ChunkStoreFile::PutInt32(header.data(), static_cast<std::int32_t>(SwapBytes(FileMagic)));
                ChunkStoreFile::PutInt32(header.data() + 4, NewSectorSize);
                ChunkStoreFile::PutInt32(header.data() + 8, -1);
                // A first sector of -1 marks a slot as empty. The zeros the vector starts with
                // would name sector 0 instead.
                for (int i = 0; i < SlotCount; ++i)
                    ChunkStoreFile::PutInt32(header.data() + 12 + 12 * i + 8, -1);
                stream->WriteAt(0, header.data(), header.size());
                stream->Flush();
            }
            catch (...)
            {
                stream.reset();
                FileStorage::DeleteFile(path);
                throw;
            }
        }
        std::uint8_t header[12];
        if (stream->ReadAt(0, header, 12) != 12 ||
            SwapBytes(static_cast<std::uint32_t>(ChunkStoreFile::GetInt32(header))) != FileMagic)
            Fail("The chunk sector file does not start with its magic number.");
        int size = ChunkStoreFile::GetInt32(header + 4);
        // The bounds keep the later arithmetic sound: the payload, which is the sector size less
        // its 8-byte header, is at least 56 bytes and can be divided by.
        if (size < MinSectorSize || size > MaxSectorSize)
            Fail("The chunk sector file's sector size lies outside 64 .. 65536.");
        sectorSize = size;
        freeHead = ChunkStoreFile::GetInt32(header + 8);
        chunks.clear();
        usedSlots = 0;
        // The directory in blocks of slots.
        constexpr int BlockSlots = 4096;
        // Each read must fill the whole block, so SlotCount has to be a multiple of BlockSlots:
        // 65536 slots make 16 reads.
        std::vector<std::uint8_t> block(12 * BlockSlots);
        for (int first = 0; first < SlotCount; first += BlockSlots)
        {
            if (stream->ReadAt(12 + 12 * std::int64_t{first}, block.data(), block.size()) != block.size())
                Fail("The chunk sector file's directory is cut short.");
            for (int k = 0; k < BlockSlots; ++k)
            {
                const std::uint8_t* slot = block.data() + 12 * k;
                DirectoryEntry entry{first + k, ChunkStoreFile::GetInt32(slot), ChunkStoreFile::GetInt32(slot + 4),
                                     ChunkStoreFile::GetInt32(slot + 8)};
                if (entry.FirstSector >= 0)
                {
                    // Should two slots name the same chunk, the later one wins. usedSlots ends as
                    // one past the highest filled slot, so an empty slot below it is not handed
                    // out again.
                    chunks[{entry.X, entry.Z}] = entry;
                    usedSlots = entry.Index + 1;
                }
            }
        }
    }

    // Only whole sectors count: with 256-byte sectors, 1000 bytes after the directory make 3. A
    // file that ends before the sectors start gives 0.
    int ChunkSectorFile::SectorCount()
    {
        std::int64_t count = (stream->Length() - SectorsStart) / sectorSize;
        return static_cast<int>(std::clamp<std::int64_t>(count, 0, 0x7FFFFFFF));
    }

    // The bound is the file's present length, so a sector must have been appended before
    // ReadSector or WriteSector can touch it.
    void ChunkSectorFile::CheckSector(int sector)
    {
        if (sector < 0 || sector >= SectorCount())
            Fail("A sector number lies outside the chunk sector file.");
    }

    // Reads one sector's link and, when buffer is not null, copies its data to buffer + offset. A
    // null buffer reads the header alone, which is how chains are walked.
    ChunkSectorFile::SectorInfo ChunkSectorFile::ReadSector(int sector, std::uint8_t* buffer, std::size_t bufferSize,
                                                            std::size_t offset)
    {
        if (!stream)
            Fail("The chunk sector file is not open.");
        CheckSector(sector);
        std::int64_t position = SectorsStart + std::int64_t{sector} * sectorSize;
        std::uint8_t header[8];
        if (stream->ReadAt(position, header, 8) != 8 ||
            SwapBytes(static_cast<std::uint32_t>(ChunkStoreFile::GetInt32(header))) != SectorMagic)
            Fail("A sector does not start with the sector magic number.");
        std::int32_t link = ChunkStoreFile::GetInt32(header + 4);
        SectorInfo info;
        int payload = sectorSize - 8;
        // An odd link ends the chain and holds the data length: 201 means 100 bytes. An even link
        // means a full sector and holds the distance to the next one, counted from the sector
        // after this: in sector 5, link 0 leads to 6 and link -4 to 4.
        if (link & 1)
        {
            info.Length = link >> 1;
            info.Next = -1;
            if (info.Length < 0 || info.Length > payload)
                Fail("A sector's data length does not fit the sector.");
        }
        else
        {
            info.Length = payload;
            // Worked out in 64 bits, so that a damaged link cannot overflow. A number past the end
            // of the file gets through here and is caught by CheckSector when that sector is read.
            std::int64_t next = std::int64_t{sector} + 1 + (link >> 1);
            if (next < 0 || next > 0x7FFFFFFF)
                Fail("A sector number lies outside the chunk sector file.");
            info.Next = static_cast<int>(next);
        }
        if (buffer)
        {
            // offset is compared first because the unsigned subtraction would wrap around if it
            // were larger than bufferSize.
            if (offset > bufferSize || static_cast<std::size_t>(info.Length) > bufferSize - offset)
                Fail("A chunk's sectors hold more than the buffer that receives them.");
            if (stream->ReadAt(position + 8, buffer + offset, static_cast<std::size_t>(info.Length)) !=
                static_cast<std::size_t>(info.Length))
                Fail("A sector's data is cut short.");
        }
        return info;
    }

    // Rewrites a sector that already exists. With null data only the header changes, which relinks
    // the sector and leaves its payload bytes as they were.
    void ChunkSectorFile::WriteSector(int sector, const std::uint8_t* data, int length, int next)
    {
        CheckSector(sector);
        std::int64_t position = SectorsStart + std::int64_t{sector} * sectorSize;
        std::uint8_t header[8];
        ChunkStoreFile::PutInt32(header, static_cast<std::int32_t>(SwapBytes(SectorMagic)));
        ChunkStoreFile::PutInt32(header + 4, EncodeLink(sector, length, next));
        stream->WriteAt(position, header, 8);
        if (data && length > 0)
            stream->WriteAt(position + 8, data, static_cast<std::size_t>(length));
    }

    // The head lies at byte 8 of the file. The member follows the write, so it keeps the old head
    // if the write throws.
    void ChunkSectorFile::SetFreeHead(int sector)
    {
        std::uint8_t bytes[4];
        ChunkStoreFile::PutInt32(bytes, sector);
        stream->WriteAt(8, bytes, 4);
        freeHead = sector;
    }

    // The slot's place follows from Index alone: slot 2 starts at byte 36. A chunk saved again
    // keeps its Index and so overwrites its own slot.
    void ChunkSectorFile::WriteDirectoryEntry(const DirectoryEntry& entry)
    {
        std::uint8_t bytes[12];
        ChunkStoreFile::PutInt32(bytes, entry.X);
        ChunkStoreFile::PutInt32(bytes + 4, entry.Z);
        ChunkStoreFile::PutInt32(bytes + 8, entry.FirstSector);
        stream->WriteAt(12 + 12 * std::int64_t{entry.Index}, bytes, 12);
    }

    // Lists a chain's sectors in order, the given one first, reading headers only.
    std::vector<int> ChunkSectorFile::ChainOf(int sector)
    {
        // A damaged chain could loop: no chain is longer than the file has sectors.
        std::vector<int> chain;
        int limit = SectorCount();
        for (int steps = 0; steps <= limit; ++steps)
        {
            chain.push_back(sector);
            SectorInfo info = ReadSector(sector, nullptr, 0, 0);
            if (info.Next < 0)
                return chain;
            sector = info.Next;
        }
        Fail("A sector chain loops.");
    }

    // Returns count sectors, which must be at least 1, that follow one another on the free chain.
    // They stay on that chain; the caller moves the free head past them. With free chain 4, 7 in a
    // file of 10 sectors and count 4, sectors 10 and 11 are appended, 7 is linked to 10, and the
    // result is 4, 7, 10, 11.
    std::vector<int> ChunkSectorFile::AllocateSectors(int count)
    {
        std::vector<int> sectors;
        std::unordered_set<int> taken;
        for (int s = freeHead; s >= 0 && static_cast<int>(sectors.size()) < count;)
        {
            // Without this check a looping free chain would hand out the same sector twice, and
            // one part of the blob would overwrite another.
            if (!taken.insert(s).second)
                Fail("The free sector chain loops.");
            sectors.push_back(s);
            s = ReadSector(s, nullptr, 0, 0).Next;
        }
        int needed = count - static_cast<int>(sectors.size());
        if (needed > 0)
        {
            int n = SectorCount();
            if (std::int64_t{n} + needed > 0x7FFFFFFF)
                Fail("The chunk sector file is full.");
            // The new sectors are written whole, as one chain, before the free chain is linked to
            // them: a process stopped between the link and the blob's data must leave a free chain
            // that the next save can walk. Zero-filled sectors there would lack their magic number,
            // and every later save that reached them would fail.
            std::vector<std::uint8_t> added(static_cast<std::size_t>(needed) * static_cast<std::size_t>(sectorSize));
            for (int k = 0; k < needed; ++k)
            {
                std::uint8_t* header =
                    added.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(sectorSize);
                ChunkStoreFile::PutInt32(header, static_cast<std::int32_t>(SwapBytes(SectorMagic)));
                ChunkStoreFile::PutInt32(header + 4, k + 1 < needed ? EncodeLink(n + k, sectorSize - 8, n + k + 1)
                                                                    : EncodeLink(n + k, 0, -1));
            }
            // Written straight to the stream because WriteSector refuses sectors beyond the
            // present end of the file.
            stream->WriteAt(SectorsStart + std::int64_t{n} * sectorSize, added.data(), added.size());
            // Sectors run short only when the free chain was walked to its end, so the last one
            // taken is its tail and can be linked to the new ones. If the chain was empty, the
            // head itself must point at them.
            if (!sectors.empty())
                WriteSector(sectors.back(), nullptr, sectorSize - 8, n);
            else
                SetFreeHead(n);
            for (int k = 0; k < needed; ++k)
                sectors.push_back(n + k);
        }
        return sectors;
    }

    // Returns the blob's length, or -1 for a chunk that has no slot; 0 is a stored empty blob. A
    // span whose data pointer is null gets the length without any copying, while a real buffer
    // that is too small fails.
    int ChunkSectorFile::ReadBlob(Engine::Point2 chunk, std::span<std::uint8_t> buffer)
    {
        if (!stream)
            Fail("The chunk sector file is not open.");
        auto found = chunks.find({chunk.X, chunk.Y});
        if (found == chunks.end())
            return -1;
        std::size_t total = 0;
        int limit = SectorCount();
        int s = found->second.FirstSector;
        for (int steps = 0; s >= 0; ++steps)
        {
            if (steps > limit)
                Fail("A sector chain loops.");
            SectorInfo info = ReadSector(s, buffer.data(), buffer.size(), total);
            total += static_cast<std::size_t>(info.Length);
            s = info.Next;
        }
        return static_cast<int>(total);
    }

    // Replaces or adds a chunk's blob. The map and usedSlots change only after the slot is
    // flushed, so a write that throws before then leaves the chunk's old entry in memory.
    void ChunkSectorFile::WriteBlob(Engine::Point2 chunk, const std::uint8_t* buffer, int length)
    {
        if (!stream)
            Fail("The chunk sector file is not open.");
        if (length < 0 || length > MaxBlobLength)
            Fail("A chunk blob must be 0 to 1048576 bytes long.");
        auto found = chunks.find({chunk.X, chunk.Y});
        bool exists = found != chunks.end();
        DirectoryEntry entry;
        if (exists)
            entry = found->second;
        else
        {
            if (usedSlots >= SlotCount)
                Fail("The chunk sector file holds 65536 chunks, all it can.");
            entry = DirectoryEntry{usedSlots, chunk.X, chunk.Y, -1};
        }

        int payload = sectorSize - 8;
        // Rounds up, with one sector as the least so that an empty blob still has a chain. With
        // 256-byte sectors the payload is 248, and 500 bytes take 3 sectors holding 248, 248 and
        // 4.
        int count = std::max(1, (length + payload - 1) / payload);
        std::vector<int> sectors = AllocateSectors(count);
        // Has to be read before the loop below, which ends the chain at this sector and so
        // overwrites its link to the rest of the free chain.
        int newFreeHead = ReadSector(sectors.back(), nullptr, 0, 0).Next;
        for (int k = 0; k < count; ++k)
        {
            int offset = k * payload;
            int part = std::min(payload, length - offset);
            int next = k + 1 < count ? sectors[static_cast<std::size_t>(k + 1)] : -1;
            WriteSector(sectors[static_cast<std::size_t>(k)], buffer + offset, part, next);
        }
        // The new chain leaves the free chain before the slot points at it, and the old chain joins
        // the free chain only after the slot has left it: no sector is ever both free and in use.
        SetFreeHead(newFreeHead);
        // Kept aside because the entry is about to name the new chain, and the old one is still to
        // be freed.
        int oldFirst = entry.FirstSector;
        entry.FirstSector = sectors.front();
        WriteDirectoryEntry(entry);
        stream->Flush();
        chunks[{chunk.X, chunk.Y}] = entry;
        if (!exists)
            ++usedSlots;
        if (exists && oldFirst >= 0)
        {
            // A damaged file may have handed out sectors of the old chain again; such a chain is left
            // where it is rather than freed under the new blob.
            std::vector<int> old = ChainOf(oldFirst);
            std::unordered_set<int> fresh(sectors.begin(), sectors.end());
            if (std::none_of(old.begin(), old.end(), [&](int s) { return fresh.count(s) != 0; }))
            {
                // The whole old chain is freed by one link: with old chain 3, 5 and free head 9,
                // sector 5 is linked to 9 and the head becomes 3, giving 3, 5, 9. The tail is
                // linked first, since moving the head before that would cut off the rest of the
                // free chain.
                WriteSector(old.back(), nullptr, freeHead < 0 ? 0 : sectorSize - 8, freeHead);
                SetFreeHead(oldFirst);
                stream->Flush();
            }
        }
    }

    void ChunkSectorFile::Dispose()
    {
        if (stream)
        {
            // Moving the stream out first leaves the member null even if Close throws, so a second
            // call does nothing and later reads and writes report that the file is not open.
            std::unique_ptr<ChunkStoreFile> closing = std::move(stream);
            closing->Close();
        }
    }

    void ChunkSectorFile::Dump()
    {
        if (!stream)
            Fail("The chunk sector file is not open.");
        Engine::Log::Information("Chunk sector file: {0} chunks", static_cast<int>(chunks.size()));
        for (const auto& [point, entry] : chunks)
            Engine::Log::Information("Slot {0}: chunk ({1}, {2}), first sector {3}", entry.Index, entry.X, entry.Z,
                                     entry.FirstSector);
        int count = SectorCount();
        Engine::Log::Information("{0} sectors, free head {1}", count, freeHead);
        // Walks sectors by number, not by chain, so free ones are logged as well. A sector that
        // ends its chain shows next -1, and one with a bad header stops the dump with an
        // exception.
        for (int n = 0; n < count; ++n)
        {
            SectorInfo info = ReadSector(n, nullptr, 0, 0);
            Engine::Log::Information("Sector {0}: next {1}, length {2}", n, info.Next, info.Length);
        }
    }
} // namespace Game
