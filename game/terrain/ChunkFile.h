#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Point2.h"

namespace Game
{
    class Terrain;
    class TerrainChunk;

    // The uncompressed chunk files of older worlds: one file in the world's directory holding a
    // directory of 65537 entries (chunk x, chunk z, record index or offset; 786444 bytes) and then
    // fixed-size chunk records. A record is a header (0xDEADBEEF, the variant's tag, chunk x, chunk z),
    // the cells of every column from bottom to top (columns x outer, z inner) and 256 column values.
    // Integers are 32-bit little-endian; a byte read past the end of the file counts as -1.
    // They are read only to upgrade old worlds, so the three variants differ only in their layout.
    class ChunkFile
    {
    public:
        static constexpr int DirectoryEntryCount = 65537;
        static constexpr int MaxChunks = 65536;
        static constexpr std::int64_t DirectorySize = 12 * std::int64_t{DirectoryEntryCount};
        static constexpr std::int32_t RecordMagic = static_cast<std::int32_t>(0xDEADBEEFu);
        static constexpr int HeaderSize = 16;
        static constexpr int ColumnBlockSize = 1024;

        struct DirectoryEntry
        {
            int X = 0;
            int Z = 0;
            int Value = 0;
        };

        virtual ~ChunkFile();
        ChunkFile(const ChunkFile&) = delete;
        ChunkFile& operator=(const ChunkFile&) = delete;

        bool LoadChunk(TerrainChunk& chunk);
        // False when the chunk is not in the file or its record cannot be read in full (logged); the
        // chunk is then untouched.
        bool LoadChunkData(TerrainChunk& chunk);
        // Saves a chunk whose content is complete and that changed; its change counter goes back to
        // 0 only when it was stored.
        void SaveChunk(TerrainChunk& chunk);
        // Writes the chunk's record, appending a new one for a chunk not yet in the file. A failure is
        // logged; the answer tells whether the chunk was stored.
        bool SaveChunkData(TerrainChunk& chunk);
        void Dispose();

        int ChunkCount() const { return static_cast<int>(records.size()); }
        const std::string& Path() const { return path; }

        // A chunk whose cells and far corner have int coordinates: x and z within -2^27 .. 2^27 - 2.
        // Directory entries of other points come from damaged files and are skipped (their slots
        // stay taken).
        static constexpr bool IsChunkPointValid(int x, int z)
        {
            return x >= -(1 << 27) && x < (1 << 27) - 1 && z >= -(1 << 27) && z < (1 << 27) - 1;
        }

        // 32-bit little-endian values read and written one byte at a time; a byte past the end reads
        // as -1 and raises no error.
        static std::int32_t ReadInt32(std::istream& stream);
        static void WriteInt32(std::ostream& stream, std::int32_t value);
        // Three values at the current position.
        static DirectoryEntry ReadDirectoryEntry(std::istream& stream);
        static void WriteDirectoryEntry(std::ostream& stream, int x, int z, int value);

    protected:
        struct Layout
        {
            std::string_view FileName;
            int Tag;
            int Height;
            int BytesPerCell;
            // The third value of an entry is the record's byte offset (0 = empty) rather than its index
            // (negative = empty).
            bool OffsetEntries;
            // The columns go through the terrain at world coordinates rather than into the chunk.
            bool ColumnsThroughTerrain;
        };

        ChunkFile(const Layout& layout, Game::Terrain* terrain, const std::string& directory);

        static void ReadHeader(std::istream& stream, int tag);
        static void WriteHeader(std::ostream& stream, int tag, int x, int z);

        // Chunk points in directory order.
        std::vector<Engine::Point2> points;

    private:
        int CellBlockSize() const { return 256 * layout.Height * layout.BytesPerCell; }
        std::int64_t RecordSize() const { return HeaderSize + CellBlockSize() + ColumnBlockSize; }
        void Seek(std::int64_t position);
        void SeekRecord(std::int64_t offset);

        Layout layout;
        Game::Terrain* terrain;
        std::string path;
        std::vector<std::uint8_t> cellBuffer;
        // Chunk point -> record byte offset.
        std::map<std::pair<int, int>, std::int64_t> records;
        // Directory entries in use: a new chunk takes the next one.
        int usedSlots = 0;
        std::unique_ptr<std::fstream> stream;
    };

    // 128 cells a column, 4 bytes a cell, tag -2, entries hold record indexes; columns through the
    // terrain. Loading fills cells 0..127 of each column and leaves the rest; saving drops them.
    class ChunkFileV1 : public ChunkFile
    {
    public:
        static constexpr std::string_view FileName = "Chunks.dat";
        static constexpr int Tag = -2;
        static constexpr int RecordSize = 132112;

        ChunkFileV1(Game::Terrain& terrain, const std::string& directory);

        static void ReadHeader(std::istream& stream) { ChunkFile::ReadHeader(stream, Tag); }
        static void WriteHeader(std::ostream& stream, int x, int z) { ChunkFile::WriteHeader(stream, Tag, x, z); }
    };

    // 256 cells a column, the low 16 bits of each cell, tag -1, entries hold record byte offsets;
    // columns through the terrain.
    class ChunkFileV2 : public ChunkFile
    {
    public:
        static constexpr std::string_view FileName = "Chunks16.dat";
        static constexpr int Tag = -1;
        static constexpr int RecordSize = 132112;

        ChunkFileV2(Game::Terrain& terrain, const std::string& directory);

        static void ReadHeader(std::istream& stream) { ChunkFile::ReadHeader(stream, Tag); }
        static void WriteHeader(std::ostream& stream, int x, int z) { ChunkFile::WriteHeader(stream, Tag, x, z); }
    };

    // 256 cells a column, 4 bytes a cell, tag -2, entries hold record indexes; columns in the chunk.
    class ChunkFileV3 : public ChunkFile
    {
    public:
        static constexpr std::string_view FileName = "Chunks32.dat";
        static constexpr int Tag = -2;
        static constexpr int RecordSize = 263184;

        explicit ChunkFileV3(const std::string& directory);

        // Every chunk in the file, in directory order.
        const std::vector<Engine::Point2>& ChunkPoints() const { return points; }

        static void ReadHeader(std::istream& stream) { ChunkFile::ReadHeader(stream, Tag); }
        static void WriteHeader(std::ostream& stream, int x, int z) { ChunkFile::WriteHeader(stream, Tag, x, z); }
    };
} // namespace Game
