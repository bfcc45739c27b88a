#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

namespace Game
{
    // A file of the chunk stores, opened through the platform's file storage and read and written
    // at explicit positions. Every operation seeks first, so that reads and writes may alternate, and
    // pending output reaches the file in the order it was written. File errors are IOException.
    class ChunkStoreFile
    {
    public:
        // Modes as FileStorage::OpenFile: 0 open existing for reading only (writes then fail), 1 open
        // existing, 2 create or empty, 3 open or create.
        ChunkStoreFile(const std::string& path, int mode);
        ~ChunkStoreFile();
        ChunkStoreFile(const ChunkStoreFile&) = delete;
        ChunkStoreFile& operator=(const ChunkStoreFile&) = delete;

        const std::string& Path() const { return path; }
        bool IsOpen() const;
        bool IsReadOnly() const { return readOnly; }
        // Closing twice does nothing.
        void Close();

        std::int64_t Length();
        // Makes the file at least this long; the new bytes read as zero. Never shortens it.
        void Extend(std::int64_t length);

        // Reads up to count bytes at the position; answers how many arrived (fewer at the end).
        std::size_t ReadAt(std::int64_t position, void* data, std::size_t count);
        void WriteAt(std::int64_t position, const void* data, std::size_t count);
        // Hands pending output to the file system.
        void Flush();
        // Flushes, then waits until the file's bytes are on the device.
        void Sync();
        // Waits until the bytes of the file at the storage path, written through any stream that has
        // been flushed, are on the device. Safe beside a stream that another thread uses.
        static void SyncFile(const std::string& path);
        // The same for a folder's entries (a file moved or made in it).
        static void SyncFolder(const std::string& path);

        // 32-bit little-endian values.
        static std::int32_t GetInt32(const std::uint8_t* bytes)
        {
            return static_cast<std::int32_t>(
                static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24));
        }
        static void PutInt32(std::uint8_t* bytes, std::int32_t value)
        {
            auto v = static_cast<std::uint32_t>(value);
            bytes[0] = static_cast<std::uint8_t>(v);
            bytes[1] = static_cast<std::uint8_t>(v >> 8);
            bytes[2] = static_cast<std::uint8_t>(v >> 16);
            bytes[3] = static_cast<std::uint8_t>(v >> 24);
        }

    private:
        std::string path;
        std::unique_ptr<std::fstream> stream;
        bool readOnly = false;
    };
} // namespace Game
