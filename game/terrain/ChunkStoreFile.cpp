/*
 * Gives positioned reads and writes over one fstream. Before it seeks, each operation clears the
 * error state an earlier one left, because a stream whose fail bit is set ignores seeks and
 * transfers. Written bytes go from the stream's buffer to the system in Flush, and from there to
 * the device in Sync, which calls fsync on a second descriptor opened by path because an fstream
 * offers none of its own.
 */
#include "game/terrain/ChunkStoreFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/WriteFaults.h"

namespace Game
{
    namespace
    {
        [[noreturn]] void ThrowClosed()
        {
            throw Engine::IOException("The chunk store file is closed.");
        }

        // The device's reason, when the failed operation left one.
        std::string Reason(int error)
        {
            // Zero means the stream failed without a system error; the message then just ends with
            // a full stop.
            return error != 0 ? std::string(": ") + std::strerror(error) + "." : ".";
        }

        [[noreturn]] void ThrowWriteFailed(const std::string& path, int error)
        {
            throw Engine::IOException("Writing '" + path + "' failed" + Reason(error));
        }

        void SyncDescriptor(const std::string& path, int flags)
        {
            std::string mapped = Engine::FileStorage::MapPath(path, false);
            // fsync works on the file, not on the descriptor, so a fresh read-only descriptor also
            // covers bytes written through the stream, provided they have left its buffer.
            int fd = ::open(mapped.c_str(), flags | O_CLOEXEC);
            if (fd < 0)
                throw Engine::IOException("Opening '" + path + "' to flush it failed" + Reason(errno));
            int result = ::fsync(fd);
            // Saved before close, which may overwrite errno.
            int error = errno;
            ::close(fd);
            // A folder on a file system that cannot flush folders is no failure.
            if (result != 0 && !(flags & O_DIRECTORY && (error == EINVAL || error == EROFS)))
                ThrowWriteFailed(path, error);
        }
    } // namespace

    ChunkStoreFile::ChunkStoreFile(const std::string& path, int mode)
        : path(path), stream(Engine::FileStorage::OpenFile(path, mode)), readOnly(mode == 0)
    {
    }

    ChunkStoreFile::~ChunkStoreFile()
    {
        // Close throws when the last buffered bytes cannot be written, and an exception that
        // leaves a destructor ends the process.
        try
        {
            Close();
        }
        catch (...)
        {
            // A destructor cannot report; the data was flushed by the operations that wrote it.
        }
    }

    bool ChunkStoreFile::IsOpen() const
    {
        return stream && stream->is_open();
    }

    void ChunkStoreFile::Close()
    {
        if (!IsOpen())
            return;
        stream->close();
        // close() also writes out what is still buffered, so a failure here can mean lost output.
        if (stream->fail())
        {
            stream->clear();
            throw Engine::IOException("Closing '" + path + "' failed.");
        }
    }

    std::int64_t ChunkStoreFile::Length()
    {
        if (!IsOpen())
            ThrowClosed();
        stream->clear();
        stream->seekg(0, std::ios::end);
        auto end = static_cast<std::int64_t>(stream->tellg());
        if (!*stream || end < 0)
        {
            stream->clear();
            throw Engine::IOException("Reading the length of '" + path + "' failed.");
        }
        return end;
    }

    void ChunkStoreFile::Extend(std::int64_t length)
    {
        if (length > Length())
        {
            // One byte at the new end is enough, since the file system fills the gap with zeros:
            // growing 100 bytes to 1000 writes only offset 999.
            const std::uint8_t zero = 0;
            WriteAt(length - 1, &zero, 1);
        }
    }

    std::size_t ChunkStoreFile::ReadAt(std::int64_t position, void* data, std::size_t count)
    {
        if (!IsOpen())
            ThrowClosed();
        if (position < 0)
            throw Engine::IOException("Reading '" + path + "' before its start.");
        stream->clear();
        stream->seekg(position);
        if (!*stream)
        {
            stream->clear();
            throw Engine::IOException("Seeking in '" + path + "' failed.");
        }
        // Tested after the seek, so that an empty read still reports a closed file or a bad
        // position.
        if (count == 0)
            return 0;
        stream->read(static_cast<char*>(data), static_cast<std::streamsize>(count));
        auto got = static_cast<std::size_t>(stream->gcount());
        // A short read sets the end and fail bits, which is no error here: asking for 1024 bytes
        // where 300 remain returns 300. Only the bad bit is a device failure.
        bool broken = stream->bad();
        stream->clear();
        if (broken)
            throw Engine::IOException("Reading '" + path + "' failed.");
        return got;
    }

    void ChunkStoreFile::WriteAt(std::int64_t position, const void* data, std::size_t count)
    {
        if (!IsOpen())
            ThrowClosed();
        if (position < 0)
            throw Engine::IOException("Writing '" + path + "' before its start.");
        if (readOnly)
            ThrowWriteFailed(path, EROFS);
        // A non-zero answer is an errno value and is reported like a real failure, before the
        // stream is touched.
        if (int injected = Engine::WriteFaults::Check(path))
            ThrowWriteFailed(path, injected);
        stream->clear();
        // Successful calls do not reset errno, so a stale value would be reported as the reason.
        errno = 0;
        stream->seekp(position);
        if (count > 0)
            stream->write(static_cast<const char*>(data), static_cast<std::streamsize>(count));
        // Success means only that the stream took the bytes; an error in writing them out may
        // surface in a later call.
        if (!*stream)
        {
            int error = errno;
            stream->clear();
            ThrowWriteFailed(path, error);
        }
    }

    void ChunkStoreFile::Flush()
    {
        if (!IsOpen())
            ThrowClosed();
        stream->clear();
        errno = 0;
        stream->flush();
        if (!*stream)
        {
            int error = errno;
            stream->clear();
            ThrowWriteFailed(path, error);
        }
    }

    void ChunkStoreFile::Sync()
    {
        // fsync cannot see bytes still in the stream's buffer, so Flush has to come first.
        Flush();
        if (!readOnly)
            SyncFile(path);
    }

    void ChunkStoreFile::SyncFile(const std::string& path)
    {
        if (int injected = Engine::WriteFaults::Check(path))
            ThrowWriteFailed(path, injected);
        SyncDescriptor(path, O_RDONLY);
    }

    void ChunkStoreFile::SyncFolder(const std::string& path)
    {
        // O_DIRECTORY makes the open fail on anything but a folder, and selects the tolerance for
        // EINVAL and EROFS in SyncDescriptor.
        SyncDescriptor(path, O_RDONLY | O_DIRECTORY);
    }
} // namespace Game
