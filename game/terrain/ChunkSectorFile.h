#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/terrain/ChunkBlobStorage.h"

namespace Game
{
    class ChunkStoreFile;

    // Keeps the blobs of all chunks of a world in one file of fixed-size sectors chained like the
    // clusters of a simple file system, with a chain of free sectors for reuse.
    //
    // File: the magic 0xDEADAA00 (big-endian), the sector size (1024 in a new file), the free head
    // (-1 = none), then 65536 directory slots of (chunk x, chunk z, first sector; -1 = unused); from
    // byte 786444 the sectors. A sector is the magic 0xDEADBA00 (big-endian), a link word and data.
    // The link word of the last sector of a chain is (data length << 1) | 1; of any other sector
    // (next - (n + 1)) << 1, the signed distance from the sector after it. Other integers are 32-bit
    // little-endian.
    //
    // A blob is written to sectors that no chunk uses, the free head is moved past them, the
    // directory slot is switched to them, and only then is the old chain given back: a process
    // stopped at any moment leaves each chunk with its old or its new blob (at worst a few sectors
    // are lost to both chains).
    class ChunkSectorFile : public ChunkBlobStorage
    {
    public:
        static constexpr std::string_view FileName = "ChunkSectors.dat";
        static constexpr std::uint32_t FileMagic = 0xDEADAA00u;
        static constexpr std::uint32_t SectorMagic = 0xDEADBA00u;
        static constexpr int SlotCount = 65536;
        static constexpr std::int64_t SectorsStart = 12 + 12 * std::int64_t{SlotCount};
        static constexpr int NewSectorSize = 1024;
        static constexpr int MinSectorSize = 64;
        static constexpr int MaxSectorSize = 65536;

        struct DirectoryEntry
        {
            int Index = 0;
            int X = 0;
            int Z = 0;
            int FirstSector = -1;
        };

        ChunkSectorFile();
        ~ChunkSectorFile() override;
        ChunkSectorFile(const ChunkSectorFile&) = delete;
        ChunkSectorFile& operator=(const ChunkSectorFile&) = delete;

        void Open(const std::string& directory, const std::string& suffix) override;
        int ReadBlob(Engine::Point2 chunk, std::span<std::uint8_t> buffer) override;
        // A chunk beyond the 65536 directory slots is an invalid-operation error, before anything
        // is written.
        void WriteBlob(Engine::Point2 chunk, const std::uint8_t* buffer, int length) override;
        void Dispose() override;
        // Logs the file's contents: its chunks, then every sector with its next sector and length.
        void Dump();

        int SectorSize() const { return sectorSize; }
        int FreeHead() const { return freeHead; }
        int SectorCount();
        int ChunkCount() const { return static_cast<int>(chunks.size()); }
        const std::string& Path() const { return path; }

        // Big-endian storage of the two magic numbers.
        static std::uint32_t SwapBytes(std::uint32_t value)
        {
            return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
        }
        static std::int32_t EncodeLink(int sector, int length, int next)
        {
            if (next < 0)
                return static_cast<std::int32_t>((static_cast<std::uint32_t>(length) << 1) | 1u);
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(next - (sector + 1)) << 1);
        }

        struct SectorInfo
        {
            int Length = 0;
            // -1 for the last sector of a chain.
            int Next = -1;
        };
        // Reads the sector's header and, when a buffer is given, its data into buffer[offset ..).
        SectorInfo ReadSector(int sector, std::uint8_t* buffer, std::size_t bufferSize, std::size_t offset);

    private:
        void WriteSector(int sector, const std::uint8_t* data, int length, int next);
        std::vector<int> AllocateSectors(int count);
        // The sectors of the chain that starts at the sector, in order.
        std::vector<int> ChainOf(int sector);
        void SetFreeHead(int sector);
        void WriteDirectoryEntry(const DirectoryEntry& entry);
        void CheckSector(int sector);

        std::unique_ptr<ChunkStoreFile> stream;
        std::string path;
        std::map<std::pair<int, int>, DirectoryEntry> chunks;
        int freeHead = -1;
        int sectorSize = NewSectorSize;
        // Slots in use: a new chunk takes the next one.
        int usedSlots = 0;
    };
} // namespace Game
