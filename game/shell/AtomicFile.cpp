/*
 * Rewrites files by filling a temporary sibling and renaming it over the target. The public
 * writers differ in where the bytes come from and all end in Replace, which owns the descriptor,
 * the flush, the rename and the cleanup. Its order is what keeps the promise: write, flush, close,
 * rename, then sync the folder. Failures up to the rename remove the temporary file and reach the
 * caller as exceptions.
 */
#include "game/shell/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <istream>
#include <sstream>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/WriteFaults.h"
#include "entity/XmlHelpers.h"

namespace Game
{
    namespace
    {
        [[noreturn]] void Fail(const std::string& what, const std::string& path, int error)
        {
            throw Engine::IOException(what + " '" + path + "' failed: " + std::strerror(error));
        }

        // A write may take fewer bytes than asked, so the view is shortened by what was taken: if
        // 60 of 100 bytes go out, the next round offers the remaining 40.
        void WriteAll(int fd, std::string_view bytes, const std::string& path)
        {
            while (!bytes.empty())
            {
                ssize_t written = ::write(fd, bytes.data(), bytes.size());
                if (written < 0)
                {
                    // Interrupted by a signal before any byte was written, so the same bytes are
                    // offered again.
                    if (errno == EINTR)
                        continue;
                    Fail("Writing", path, errno);
                }
                bytes.remove_prefix(static_cast<std::size_t>(written));
            }
        }

        // Makes the rename itself durable.
        void SyncFolder(const std::string& file)
        {
            // "/data/a.xml" gives "/data"; a name without a slash gives empty text, which opens
            // the current folder.
            std::string folder =
                file.substr(0, file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/'));
            int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            // Failing to open the folder is not reported, because the new content is already in
            // place by now.
            if (fd >= 0)
            {
                ::fsync(fd);
                ::close(fd);
            }
        }
    } // namespace

    namespace
    {
        // The temporary file, filled by the writer, flushed to the disk and renamed over the file.
        template <typename Writer>
        void Replace(const std::string& path, bool privateFile, Writer&& writer)
        {
            std::string target = Engine::FileStorage::MapPath(path, true);
            // Beside the target, because rename cannot move a file between file systems.
            std::string temporary = target + AtomicFile::TemporarySuffix;
            // A leftover of an interrupted write is simply overwritten; a link in its place is refused.
            int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                            privateFile ? 0600 : 0666);
            // Outside the try block: no descriptor is open yet, so there is nothing to close or
            // unlink.
            if (fd < 0)
                Fail("Creating", path + AtomicFile::TemporarySuffix, errno);
            try
            {
                // The mode given to open applies only to a file it creates; a leftover keeps its
                // old mode, so it is narrowed here before any content is written.
                if (privateFile && ::fchmod(fd, 0600) != 0)
                    Fail("Protecting", path + AtomicFile::TemporarySuffix, errno);
                if (int injected = Engine::WriteFaults::Check(path))
                    Fail("Writing", path + AtomicFile::TemporarySuffix, injected);
                writer(fd, path + AtomicFile::TemporarySuffix);
                // Must come before the rename, or a power loss could leave the final name pointing
                // at content that never reached the disk.
                if (::fsync(fd) != 0)
                    Fail("Flushing", path + AtomicFile::TemporarySuffix, errno);
                int closed = ::close(fd);
                // Marks the descriptor as gone before the result is checked, so the handler below
                // does not close a number that another thread may have been given meanwhile.
                fd = -1;
                if (closed != 0)
                    Fail("Closing", path + AtomicFile::TemporarySuffix, errno);
                if (::rename(temporary.c_str(), target.c_str()) != 0)
                    Fail("Replacing", path, errno);
            }
            catch (...)
            {
                if (fd >= 0)
                    ::close(fd);
                ::unlink(temporary.c_str());
                throw;
            }
            SyncFolder(target);
        }
    } // namespace

    void AtomicFile::Write(const std::string& path, std::string_view bytes, bool privateFile)
    {
        Replace(path, privateFile, [bytes](int fd, const std::string& name) { WriteAll(fd, bytes, name); });
    }

    void AtomicFile::Write(const std::string& path, std::istream& stream)
    {
        Replace(path, false,
                [&stream](int fd, const std::string& name)
                {
                    std::vector<char> piece(64 * 1024);
                    while (stream)
                    {
                        // The last read usually comes up short and sets the fail bit, so gcount
                        // tells how much to write: 150000 bytes go out as 65536, 65536 and 18928.
                        stream.read(piece.data(), static_cast<std::streamsize>(piece.size()));
                        WriteAll(fd, std::string_view(piece.data(), static_cast<std::size_t>(stream.gcount())), name);
                    }
                    // Reaching the end is normal; a bad stream throws, which makes Replace discard
                    // the partial temporary file.
                    if (stream.bad())
                        throw Engine::IOException("Reading the content to write to '" + name + "' failed.");
                });
    }

    void AtomicFile::WriteXml(const std::string& path, pugi::xml_node element, bool privateFile)
    {
        std::ostringstream text;
        Entities::XmlHelpers::SaveXml(element, text);
        Write(path, text.str(), privateFile);
    }

    void AtomicFile::Copy(const std::string& sourcePath, const std::string& destinationPath)
    {
        // The source is read whole before the destination is touched, so a failed read changes
        // nothing.
        std::vector<std::uint8_t> bytes = Engine::FileStorage::ReadAllBytes(sourcePath);
        Write(destinationPath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
} // namespace Game
