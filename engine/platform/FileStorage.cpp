/*
 * Maps prefixed storage paths onto the local file system and does the file and folder work there.
 * Operations that take a storage path and touch the disk go through MapPath, which rejects unknown
 * prefixes, paths that climb above their root and writes to application data. Streams are opened
 * in OpenFile, and the reading, writing and copying methods build on it. Error codes become
 * exceptions in ThrowFileError, with the caller's path rather than the mapped one. The name
 * helpers at the end only cut and join text and do not touch the disk.
 */
#include "engine/platform/FileStorage.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Exceptions.h"

namespace fs = std::filesystem;

namespace Engine
{
    namespace
    {
        // A missing file or folder becomes FileNotFoundException; any other code becomes
        // IOException with the system's message.
        [[noreturn]] void ThrowFileError(const std::string& what, const std::string& path, const std::error_code& error)
        {
            if (error == std::errc::no_such_file_or_directory)
                throw FileNotFoundException("Could not find '" + path + "'.");
            throw IOException(what + " '" + path + "' failed: " + error.message());
        }

        // Checks that the '..' parts of a relative path never climb above its start.
        bool StaysInside(std::string_view relative)
        {
            // Counts how many folders deep the walk is: "a/../b" goes 1, 0, 1 and passes, while
            // "a/../../b" goes 1, 0, -1 and fails at the second '..'.
            int depth = 0;
            std::size_t start = 0;
            // start may equal the size, so an empty text or one ending in '/' yields an empty last
            // part, which is ignored like '.'. The next start is past the size and ends the loop.
            while (start <= relative.size())
            {
                std::size_t end = relative.find('/', start);
                if (end == std::string_view::npos)
                    end = relative.size();
                std::string_view part = relative.substr(start, end - start);
                if (part == "..")
                {
                    // A climb above the start is final, even if later parts go down again: "../a"
                    // fails at once.
                    if (--depth < 0)
                        return false;
                }
                else if (!part.empty() && part != ".")
                    ++depth;
                start = end + 1;
            }
            return true;
        }

        // MapPath returns application data paths with no root in front, so a '/' left at the start
        // would turn them into absolute paths. "//a/b" becomes "a/b".
        std::string RemoveLeadingSeparators(std::string_view rest)
        {
            while (!rest.empty() && rest.front() == '/')
                rest.remove_prefix(1);
            return std::string(rest);
        }

        // Gives the part after the prefix once it is known to stay below its root. The original
        // path serves only the message.
        std::string CheckedRelative(const std::string& original, std::string_view rest)
        {
            std::string relative = RemoveLeadingSeparators(rest);
            // The file system stops reading a path at a NUL, so the parts checked here would not be
            // the parts used: "data:..\0/x" would name the folder above the root.
            if (!StaysInside(relative) || relative.find('\0') != std::string::npos)
                throw InvalidOperationException("Storage path leaves its root: " + original);
            return relative;
        }

        // The platform path without separators at its end: "folder/" would name what a link called
        // folder points to, not the link.
        std::string WithoutTrailingSeparators(std::string path)
        {
            // One character is always left, so "/" stays "/" and does not become empty.
            while (path.size() > 1 && path.back() == '/')
                path.pop_back();
            return path;
        }

        // True for a link (of any kind), which deleting removes itself.
        bool IsLink(const std::string& mapped)
        {
            // symlink_status looks at the link itself, where status would look at its target. A
            // path that does not exist gives another type and so answers false.
            std::error_code error;
            return fs::symlink_status(WithoutTrailingSeparators(mapped), error).type() == fs::file_type::symlink;
        }

        // Copies in blocks until the source ends, and throws IOException when either side fails.
        void CopyStream(std::istream& from, std::ostream& to)
        {
            char buffer[65536];
            while (from)
            {
                from.read(buffer, sizeof(buffer));
                // The last block is usually short: read then sets the end and fail bits, but the
                // bytes it did get still have to be written before the loop stops.
                std::streamsize got = from.gcount();
                if (got > 0)
                    to.write(buffer, got);
                if (!to)
                    throw IOException("Writing the copy failed.");
            }
            // Reaching the end sets the fail bit as well, so only the bad bit tells a real read
            // error from a normal end.
            if (from.bad())
                throw IOException("Reading the source of the copy failed.");
            // Bytes still in the buffer can fail to reach the file, so the flush comes before the
            // final check.
            to.flush();
            if (!to)
                throw IOException("Writing the copy failed.");
        }
    }

    // XDG_DATA_HOME counts only as an absolute path. Otherwise the folder lies in .local/share
    // below HOME, or below the current folder when HOME is unset or empty. Nothing is created
    // here; MapPath does that.
    std::string FileStorage::UserDataFolder()
    {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        std::string base;
        if (xdg && xdg[0] == '/')
            base = xdg;
        else
        {
            const char* home = std::getenv("HOME");
            base = std::string(home && home[0] ? home : ".") + "/.local/share";
        }
        return base + "/cellworld";
    }

    // Turns a storage path into a platform path. The prefix picks the root, the current folder for
    // application data and UserDataFolder for user data, and forWriting refuses the first of them.
    std::string FileStorage::MapPath(const std::string& path, bool forWriting)
    {
        std::string p = path;
        // This has to precede the prefix and '..' checks, which know only '/': "a\..\..\b" is then
        // counted like "a/../../b". The view below points into p, so p must not change after this
        // loop.
        for (char& c : p)
            if (c == '\\')
                c = '/';
        std::string_view view(p);
        if (view.starts_with(ApplicationDataPrefix))
        {
            if (forWriting)
                throw InvalidOperationException("Application data is read-only: " + path);
            // The application folder itself is the current folder: an empty path names nothing.
            std::string relative = CheckedRelative(path, view.substr(ApplicationDataPrefix.size()));
            return relative.empty() ? std::string(".") : relative;
        }
        if (view.starts_with(UserDataPrefix))
        {
            std::string relative = CheckedRelative(path, view.substr(UserDataPrefix.size()));
            std::string root = UserDataFolder();
            std::error_code ignored;
            // Reading a user data path creates the root too. A failure is ignored here, and the
            // operation that uses the path then meets it.
            if (!fs::is_directory(root, ignored))
                fs::create_directories(root, ignored);
            return root + "/" + relative;
        }
        throw InvalidOperationException("Storage path has no known prefix: " + path);
    }

    // Maps as for writing, so only user data paths get a result; application data throws
    // InvalidOperationException.
    std::string FileStorage::GetSystemPath(const std::string& path)
    {
        return MapPath(path, true);
    }

    // Links are followed. Folders, missing files and failed lookups answer false, but a path that
    // MapPath rejects still throws.
    bool FileStorage::FileExists(const std::string& path)
    {
        std::error_code error;
        return fs::is_regular_file(MapPath(path, false), error);
    }

    // A link to a folder counts as a folder here; IsLink or EntryKind::RealDirectory tell the two
    // apart.
    bool FileStorage::DirectoryExists(const std::string& path)
    {
        std::error_code error;
        return fs::is_directory(MapPath(path, false), error);
    }

    std::int64_t FileStorage::GetFileSize(const std::string& path)
    {
        std::string mapped = MapPath(path, false);
        std::error_code error;
        auto size = fs::file_size(mapped, error);
        if (error)
            ThrowFileError("Reading the size of", path, error);
        return static_cast<std::int64_t>(size);
    }

    std::chrono::system_clock::time_point FileStorage::GetFileTime(const std::string& path)
    {
        std::string mapped = MapPath(path, false);
        struct stat info{};
        // stat reports through errno, which is wrapped as an error code so that ThrowFileError can
        // tell a missing file from other failures.
        if (stat(mapped.c_str(), &info) != 0)
            ThrowFileError("Reading the time of", path, std::error_code(errno, std::generic_category()));
        // The file time counts from the Unix epoch, as system_clock does, so no offset is needed.
        // The cast drops whatever is finer than the clock's tick.
        auto since = std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
        return std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(since));
    }

    // Mode 0 reads an existing file, 1 reads and writes an existing one, 2 creates a file or
    // empties it, and 3 keeps an existing file's contents or creates it. Every mode but 0 counts
    // as writing, so application data opens only with mode 0.
    std::unique_ptr<std::fstream> FileStorage::OpenFile(const std::string& path, int mode)
    {
        if (mode < 0 || mode > 3)
            throw ArgumentException("Unknown file open mode.");
        std::string mapped = MapPath(path, mode != 0);
        std::error_code error;
        // On POSIX systems opening a folder for reading can succeed, so folders are turned away
        // before the open.
        if (fs::is_directory(mapped, error))
            throw IOException("'" + path + "' is a folder.");
        auto stream = std::make_unique<std::fstream>();
        const auto binary = std::ios::binary;
        switch (mode)
        {
        case 0:
            stream->open(mapped, std::ios::in | binary);
            break;
        case 1:
            stream->open(mapped, std::ios::in | std::ios::out | binary);
            break;
        case 2:
            stream->open(mapped, std::ios::in | std::ios::out | std::ios::trunc | binary);
            break;
        default:
            // Without trunc this open neither creates a file nor empties one. Only when it fails
            // does the second open add trunc, which creates the file.
            stream->open(mapped, std::ios::in | std::ios::out | binary);
            if (!stream->is_open())
            {
                stream->clear();
                stream->open(mapped, std::ios::in | std::ios::out | std::ios::trunc | binary);
            }
            break;
        }
        if (!stream->is_open())
        {
            // Saved first, because the file system calls below may change errno.
            int code = errno;
            // In modes 0 and 1 a missing file is the reason for the failure. Modes 2 and 3 create
            // files, so there it counts as not found only when the parent folder is missing too;
            // otherwise the system's message is reported.
            if (!fs::exists(mapped, error) && (mode < 2 || !fs::is_directory(fs::path(mapped).parent_path(), error)))
                throw FileNotFoundException("Could not find '" + path + "'.");
            throw IOException("Opening '" + path + "' failed: " + std::strerror(code));
        }
        return stream;
    }

    // Deletes a file or a link and refuses a real folder. A file that is not there counts as
    // deleted, so callers need no check beforehand.
    void FileStorage::DeleteFile(const std::string& path)
    {
        std::string mapped = MapPath(path, true);
        std::error_code error;
        // A link is deleted as the file it is, whatever it points to.
        bool link = IsLink(mapped);
        if (!link && fs::is_directory(mapped, error))
            throw IOException("'" + path + "' is a folder.");
        // With a '/' left at its end, the path would name the link's target instead of the link.
        std::string target = link ? WithoutTrailingSeparators(mapped) : mapped;
        fs::remove(target, error);
        if (!error || error == std::errc::no_such_file_or_directory)
            return;
        // Read-only storage refuses even the deletion of a file that is not there: with nothing to
        // delete, nothing failed. A file that is there and stays is a failure.
        std::error_code statusError;
        if (fs::symlink_status(target, statusError).type() == fs::file_type::not_found)
            return;
        if (error == std::errc::read_only_file_system)
            throw IOException("Deleting '" + path + "' failed: the storage it is on is read-only.");
        ThrowFileError("Deleting", path, error);
    }

    void FileStorage::CopyFile(const std::string& sourcePath, const std::string& destinationPath)
    {
        // The source is opened first, so a missing source throws before the destination is created
        // or emptied.
        auto source = OpenFile(sourcePath, 0);
        // Opening the destination truncates it: when it is the source itself (another spelling of
        // the path, or a link to the same file), that would empty the file.
        std::error_code error;
        // equivalent compares the files themselves, not the texts of the paths. A destination that
        // does not exist yet cannot match, so the error code is left unread and the copy goes on.
        if (fs::equivalent(MapPath(sourcePath, false), MapPath(destinationPath, true), error))
            throw IOException("A file cannot be copied onto itself: '" + sourcePath + "'.");
        auto destination = OpenFile(destinationPath, 2);
        try
        {
            CopyStream(*source, *destination);
        }
        catch (...)
        {
            destination.reset();
            source.reset();
            throw;
        }
        destination.reset();
        source.reset();
    }

    void FileStorage::MoveFile(const std::string& sourcePath, const std::string& destinationPath)
    {
        // The source is mapped for writing as well, since moving removes it from its old place.
        std::string from = MapPath(sourcePath, true);
        std::string to = MapPath(destinationPath, true);
        std::error_code error;
        // This follows links, so a link to a file passes, and rename then moves the link itself. A
        // folder is reported as not found.
        if (!fs::is_regular_file(from, error))
            throw FileNotFoundException("Could not find '" + sourcePath + "'.");
        // Renaming onto an existing file replaces it in one step: deleting it first would leave no
        // file at all to a process stopped in between.
        fs::rename(from, to, error);
        if (error)
            ThrowFileError("Moving", sourcePath, error);
    }

    // Creates missing parent folders too, and accepts a folder that already exists.
    void FileStorage::CreateDirectory(const std::string& path)
    {
        std::string mapped = MapPath(path, true);
        std::error_code error;
        fs::create_directories(mapped, error);
        if (error)
            ThrowFileError("Creating the folder", path, error);
        // Catches a file standing at the path even where create_directories reports no error for
        // it.
        if (!fs::is_directory(mapped, error))
            throw IOException("'" + path + "' exists and is not a folder.");
    }

    // Takes empty folders only; DeleteDirectoryRecursive empties a folder first and then ends
    // here.
    void FileStorage::DeleteDirectory(const std::string& path)
    {
        std::string mapped = MapPath(path, true);
        std::error_code error;
        if (!fs::is_directory(mapped, error))
            throw FileNotFoundException("Could not find the folder '" + path + "'.");
        if (!fs::is_empty(mapped, error))
            throw IOException("The folder '" + path + "' is not empty.");
        fs::remove(mapped, error);
        if (error)
            ThrowFileError("Deleting the folder", path, error);
    }

    // Works from the inside out, because DeleteDirectory accepts only an empty folder. The first
    // failure throws, and whatever was not reached by then stays.
    void FileStorage::DeleteDirectoryRecursive(const std::string& path)
    {
        std::string mapped = MapPath(path, true);
        std::error_code error;
        if (IsLink(mapped) && fs::is_directory(mapped, error))
        {
            // A link to a folder: the link goes, what it points to stays.
            DeleteFile(path);
            return;
        }
        // Links are never followed here: every entry that is not a folder itself (links to folders
        // included) is deleted as a file, so nothing outside the folder is touched.
        for (const std::string& name : ListEntries(path, EntryKind::NotRealDirectory))
            DeleteFile(CombinePaths(path, name));
        // ListEntries returns a finished list of names, so deleting while looping disturbs no open
        // folder iterator. Only real folders are left at this point.
        for (const std::string& name : ListEntries(path, EntryKind::RealDirectory))
            DeleteDirectoryRecursive(CombinePaths(path, name));
        DeleteDirectory(path);
    }

    namespace
    {
        // Makes two spellings of one folder comparable by resolving links, '.' and '..' and
        // dropping separators at the end: with plain folders, "/r/a/../b/" and "/r/b" both give
        // "/r/b". Parts that do not exist yet are only tidied as text.
        std::string CanonicalForm(const std::string& path)
        {
            std::error_code error;
            std::string text = fs::weakly_canonical(fs::absolute(path, error), error).lexically_normal().string();
            while (text.size() > 1 && text.back() == '/')
                text.pop_back();
            return text;
        }
    }

    void FileStorage::MoveDirectory(const std::string& sourcePath, const std::string& destinationPath)
    {
        std::string from = MapPath(sourcePath, true);
        std::string to = MapPath(destinationPath, true);
        std::error_code error;
        // Checked before the existence test below, which would otherwise report a folder moved
        // onto itself as a destination that already exists.
        if (CanonicalForm(from) == CanonicalForm(to))
            throw IOException("A folder cannot be moved onto itself: '" + sourcePath + "'.");
        if (!fs::is_directory(from, error))
            throw FileNotFoundException("Could not find the folder '" + sourcePath + "'.");
        // Unlike MoveFile this replaces nothing. The check is needed because rename may take the
        // place of an empty folder.
        if (fs::exists(to, error))
            throw IOException("'" + destinationPath + "' already exists.");
        fs::rename(from, to, error);
        if (error)
            ThrowFileError("Moving the folder", sourcePath, error);
    }

    // Returns bare names without their folder, in whatever order the file system gives them.
    // Callers that need the path join the two with CombinePaths.
    std::vector<std::string> FileStorage::ListEntries(const std::string& path, EntryKind kind)
    {
        std::string mapped = MapPath(path, false);
        std::error_code error;
        fs::directory_iterator it(mapped, error);
        if (error)
            ThrowFileError("Listing", path, error);
        std::vector<std::string> names;
        // An error while stepping turns the iterator into the end iterator, so the loop stops and
        // the check after it reports the error.
        for (; it != fs::directory_iterator(); it.increment(error))
        {
            std::error_code kindError;
            bool take = false;
            switch (kind)
            {
            case EntryKind::File:
                // File and Directory judge what a link points to, so a link to a file is listed as
                // a file.
                take = it->is_regular_file(kindError);
                break;
            case EntryKind::Directory:
                take = it->is_directory(kindError);
                break;
            case EntryKind::RealDirectory:
                // The two real kinds judge the entry itself. A link to a folder falls under
                // NotRealDirectory, which is what keeps the recursive delete from entering it.
                take = it->symlink_status(kindError).type() == fs::file_type::directory;
                break;
            case EntryKind::NotRealDirectory:
                take = it->symlink_status(kindError).type() != fs::file_type::directory;
                break;
            }
            // An entry whose type cannot be read is left out and does not end the listing.
            if (take && !kindError)
                names.push_back(it->path().filename().string());
        }
        if (error)
            ThrowFileError("Listing", path, error);
        return names;
    }

    std::vector<std::string> FileStorage::ListFileNames(const std::string& path)
    {
        return ListEntries(path, EntryKind::File);
    }

    std::vector<std::string> FileStorage::ListDirectoryNames(const std::string& path)
    {
        return ListEntries(path, EntryKind::Directory);
    }

    // The encoding argument has no effect: a UTF-8 byte order mark is recognised from the bytes
    // and cut off, and the rest is returned unconverted.
    std::string FileStorage::ReadAllText(const std::string& path, TextEncoding)
    {
        std::vector<std::uint8_t> bytes = ReadAllBytes(path);
        std::size_t start = 0;
        if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
            start = 3;
        return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
    }

    void FileStorage::WriteAllText(const std::string& path, std::string_view text, TextEncoding encoding)
    {
        auto stream = OpenFile(path, 2);
        if (encoding == TextEncoding::Utf8WithBom)
            stream->write("\xEF\xBB\xBF", 3);
        stream->write(text.data(), static_cast<std::streamsize>(text.size()));
        // Flushing brings a write error to light while it can still be thrown; closing in the
        // destructor would lose it.
        stream->flush();
        if (!*stream)
            throw IOException("Writing '" + path + "' failed.");
    }

    std::vector<std::uint8_t> FileStorage::ReadAllBytes(const std::string& path)
    {
        auto stream = OpenFile(path, 0);
        stream->seekg(0, std::ios::end);
        std::streamoff length = stream->tellg();
        stream->seekg(0, std::ios::beg);
        // tellg answers -1 on failure, which must not reach the vector's size.
        if (length < 0)
            throw IOException("Reading '" + path + "' failed.");
        // The largest file accepted has 2147483647 bytes.
        if (length > INT32_MAX)
            throw IOException("'" + path + "' is too large to read at once.");
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
        stream->read(reinterpret_cast<char*>(bytes.data()), length);
        // A file that has shrunk since it was measured gives fewer bytes than asked. An empty file
        // reads 0 of 0 and passes.
        if (stream->gcount() != length)
            throw IOException("Reading '" + path + "' failed.");
        return bytes;
    }

    // Replaces the whole contents: mode 2 empties an existing file before the first byte is
    // written.
    void FileStorage::WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
    {
        auto stream = OpenFile(path, 2);
        stream->write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        stream->flush();
        if (!*stream)
            throw IOException("Writing '" + path + "' failed.");
    }

    std::int64_t FileStorage::GetFreeSpace()
    {
        // The user data folder may not exist yet: ask about its nearest existing parent.
        fs::path folder = UserDataFolder();
        std::error_code error;
        // Climbs one folder per step. It ends at "/", which is its own parent, or when a relative
        // path has no parts left.
        while (!folder.empty() && !fs::exists(folder, error) && folder != folder.parent_path())
            folder = folder.parent_path();
        struct statvfs info{};
        // When the space cannot be measured the answer is the largest value, so a caller comparing
        // against a needed size sees enough room.
        if (folder.empty() || statvfs(folder.c_str(), &info) != 0)
            return INT64_MAX;
        // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of
        // 4096 bytes give 4096000.
        unsigned long long bytes = static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
        // Compared while still unsigned, since a larger value would turn negative in the signed
        // result.
        return bytes > static_cast<unsigned long long>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(bytes);
    }

    // The dot belongs to the result and the last one counts: "a.tar.gz" gives ".gz". Without a dot
    // the result is empty.
    std::string FileStorage::GetExtension(std::string_view path)
    {
        std::size_t dot = path.rfind('.');
        return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
    }

    // An exact comparison: the extension needs its dot and case matters, so "a.PNG" does not have
    // ".png".
    bool FileStorage::HasExtension(std::string_view path, std::string_view extension)
    {
        return GetExtension(path) == extension;
    }

    // Appends and does not replace: "a.txt" with ".bak" becomes "a.txt.bak", while "a.bak" stays
    // as it is. ChangeExtension replaces.
    std::string FileStorage::WithExtension(std::string_view path, std::string_view extension)
    {
        if (HasExtension(path, extension))
            return std::string(path);
        return std::string(path) + std::string(extension);
    }

    // Only '/' separates here, as backslashes are converted in MapPath alone. "a/b/" gives an
    // empty name.
    std::string FileStorage::GetFileName(std::string_view path)
    {
        std::size_t slash = path.rfind('/');
        return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    }

    // Only the last extension goes: "a.tar.gz" gives "a.tar", and a name like ".cfg" becomes
    // empty.
    std::string FileStorage::GetFileNameWithoutExtension(std::string_view path)
    {
        std::string name = GetFileName(path);
        std::size_t dot = name.rfind('.');
        return dot == std::string::npos ? name : name.substr(0, dot);
    }

    std::string FileStorage::GetDirectoryName(std::string_view path)
    {
        std::size_t slash = path.rfind('/');
        if (slash == std::string_view::npos)
            return std::string();
        std::string_view folder = path.substr(0, slash);
        // Doubled separators go as well: "a//b" gives "a".
        while (!folder.empty() && folder.back() == '/')
            folder.remove_suffix(1);
        return std::string(folder);
    }

    std::string FileStorage::CombinePaths(const std::vector<std::string>& parts)
    {
        std::string result;
        for (std::size_t i = 0; i < parts.size(); ++i)
        {
            if (parts[i].empty())
                continue;
            result += parts[i];
            // A separator is added only where one is missing and another part follows: "a", "" and
            // "b" give "a/b". The empty part was skipped, and the '/' came from "a".
            if (i + 1 < parts.size() && result.back() != '/')
                result += '/';
        }
        return result;
    }

    // "a/b.txt" with ".png" gives "a/b.png". For a plain file name the folder is empty and
    // CombinePaths skips it, so no '/' appears in front.
    std::string FileStorage::ChangeExtension(std::string_view path, std::string_view extension)
    {
        return CombinePaths(GetDirectoryName(path), GetFileNameWithoutExtension(path)) + std::string(extension);
    }
}
