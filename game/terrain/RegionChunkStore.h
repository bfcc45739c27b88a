#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "game/terrain/ChunkBlobStorage.h"

namespace Game
{
    class ChunkStoreFile;

    // A four-character tag as a 32-bit value: its characters in order when written little-endian.
    constexpr std::int32_t MakeTagCode(std::string_view tag)
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned char>(tag[0])) |
                                         (static_cast<std::uint32_t>(static_cast<unsigned char>(tag[1])) << 8) |
                                         (static_cast<std::uint32_t>(static_cast<unsigned char>(tag[2])) << 16) |
                                         (static_cast<std::uint32_t>(static_cast<unsigned char>(tag[3])) << 24));
    }

    // Keeps the chunk blobs of a world in region files of 16 x 16 chunks, one file per region in a
    // region folder under the world's directory. A region file starts with its header code and a
    // directory of 256 entries (blob offset, blob length; offset 0 = no blob), 32-bit little-endian,
    // followed from byte 2052 by blob records (the blob marker, then the blob's bytes) in any order
    // with gaps between them. Appended blobs get 1024 spare bytes after them.
    //
    // A stored blob is never overwritten: a new blob goes to space that no directory entry refers to
    // and the entry is switched to it last, with a single 8-byte write. A process killed at any
    // moment so leaves each chunk with its old or its new blob. Space freed by moved blobs is reused
    // first; when the dead space grows larger than the live data, the region is rewritten packed into
    // a temporary file that then replaces the old one.
    class RegionChunkStore : public ChunkBlobStorage
    {
    public:
        // Names on the device; worlds are stored with them, so they never change.
        static constexpr std::string_view FolderName = "Regions";
        static constexpr std::string_view TemporaryFileName = "Region.tmp";
        static constexpr std::string_view TemporaryExtension = ".new";
        static constexpr std::string_view HeaderTag = "CWRF";
        static constexpr std::string_view BlobTag = "CWBL";

        static constexpr int EntryCount = 256;
        static constexpr int DirectoryEnd = 4 + 8 * EntryCount;
        static constexpr int SpareBytes = 1024;
        static constexpr int MaxOpenFiles = 100;
        static constexpr std::int64_t MaxFileLength = 268435456;

        static constexpr std::int32_t HeaderCode = MakeTagCode(HeaderTag);
        static constexpr std::int32_t BlobMarker = MakeTagCode(BlobTag);

        struct Entry
        {
            std::int32_t Offset = 0;
            std::int32_t Length = 0;
        };
        using Directory = std::array<Entry, EntryCount>;

        RegionChunkStore();
        ~RegionChunkStore() override;
        RegionChunkStore(const RegionChunkStore&) = delete;
        RegionChunkStore& operator=(const RegionChunkStore&) = delete;

        // Makes the region folder, deletes a leftover temporary file and finishes rewrites that a
        // stopped process had not put in place. A world the game cannot write is read as it is:
        // nothing is made, moved or deleted, and the store is read-only.
        void Open(const std::string& directory, const std::string& suffix) override;
        int ReadBlob(Engine::Point2 chunk, std::span<std::uint8_t> buffer) override;
        void WriteBlob(Engine::Point2 chunk, const std::uint8_t* buffer, int length) override;
        void Dispose() override;
        bool IsReadOnly() const override { return readOnly; }

        static Engine::Point2 RegionOf(Engine::Point2 chunk) { return Engine::Point2(chunk.X >> 4, chunk.Y >> 4); }
        static int DirectoryIndex(Engine::Point2 chunk) { return (chunk.X & 15) + 16 * (chunk.Y & 15); }

        const std::string& RegionFolder() const { return regionFolder; }
        std::string GetRegionPath(Engine::Point2 region) const;

        // Reads the 256 entries of a region file; a length outside 0 .. 1048576 is an
        // invalid-operation error.
        static Directory ReadDirectory(ChunkStoreFile& file);
        static Entry ReadDirectoryEntry(ChunkStoreFile& file, int index);

    private:
        ChunkStoreFile* GetRegionStream(Engine::Point2 region, bool create);
        void CreateRegionFile(const std::string& path);
        static void WriteDirectory(ChunkStoreFile& file, const Directory& entries);
        static void WriteDirectoryEntry(ChunkStoreFile& file, int index, Entry entry);
        static void ReadBlobData(ChunkStoreFile& file, std::int64_t offset, std::uint8_t* buffer, int length);
        static void WriteBlobData(ChunkStoreFile& file, std::int64_t offset, const std::uint8_t* buffer, int length);
        static void SetFileLength(ChunkStoreFile& file, std::int64_t length);
        void RewriteRegion(ChunkStoreFile& file, Engine::Point2 region, const Directory& entries, int index,
                           const std::uint8_t* buffer, int length);

        std::string regionFolder;
        std::string temporaryPath;
        bool readOnly = false;
        std::map<std::pair<int, int>, std::shared_ptr<ChunkStoreFile>> openFiles;
        std::deque<std::shared_ptr<ChunkStoreFile>> openQueue;
    };
} // namespace Game
