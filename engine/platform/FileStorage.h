#pragma once

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
    enum class TextEncoding
    {
        // UTF-8 starting with the byte-order mark EF BB BF.
        Utf8WithBom,
        // UTF-8 without a byte-order mark.
        Utf8,
    };

    // The file system behind two path prefixes. Storage paths use '/' (a backslash counts as '/'):
    //   "app:"  the shipped content, read-only: the process's current folder, which the launcher
    //           sets to the folder holding the executable and the built content;
    //   "data:" the user's data: $XDG_DATA_HOME/cellworld (default ~/.local/share/cellworld),
    //           created when first needed.
    // Operations that write refuse application-data paths, and a path whose ".." parts would leave
    // its root is refused. File errors are IOException (FileNotFoundException for a missing file).
    class FileStorage
    {
    public:
        static constexpr std::string_view ApplicationDataPrefix = "app:";
        static constexpr std::string_view UserDataPrefix = "data:";

        // The platform path of a storage path. InvalidOperationException for a path without a known
        // prefix, for an application-data path when writing, and for a path leaving its root. The
        // application folder itself ("app:") maps to ".".
        static std::string MapPath(const std::string& path, bool forWriting);
        // The platform path, mapped for writing.
        static std::string GetSystemPath(const std::string& path);

        static bool FileExists(const std::string& path);
        static bool DirectoryExists(const std::string& path);
        static std::int64_t GetFileSize(const std::string& path);
        // The last modification time.
        static std::chrono::system_clock::time_point GetFileTime(const std::string& path);

        // Modes: 0 open existing for reading; 1 open existing for reading and writing; 2 create or
        // truncate for reading and writing; 3 open or create for reading and writing. The stream
        // starts at position 0. Modes 1 to 3 refuse application-data paths.
        static std::unique_ptr<std::fstream> OpenFile(const std::string& path, int mode);

        // A link is deleted itself, also a link to a folder; a folder is refused.
        static void DeleteFile(const std::string& path);
        // A destination that is the source itself (another spelling, or a link to the same file) is an
        // IOException and leaves the file as it was.
        static void CopyFile(const std::string& sourcePath, const std::string& destinationPath);
        // Replaces an existing destination.
        static void MoveFile(const std::string& sourcePath, const std::string& destinationPath);
        static void CreateDirectory(const std::string& path);
        // The folder must be empty.
        static void DeleteDirectory(const std::string& path);
        // Deletes the folder and everything in it without following links: a link inside is deleted
        // as a file, and a path that is itself a link to a folder deletes just the link, so nothing
        // outside the folder is ever touched.
        static void DeleteDirectoryRecursive(const std::string& path);
        static void MoveDirectory(const std::string& sourcePath, const std::string& destinationPath);
        // The names of the files and of the folders directly in a folder. Links are followed here: a
        // link to a file counts as a file, a link to a folder as a folder.
        static std::vector<std::string> ListFileNames(const std::string& path);
        static std::vector<std::string> ListDirectoryNames(const std::string& path);

        static std::string ReadAllText(const std::string& path, TextEncoding encoding = TextEncoding::Utf8WithBom);
        static void WriteAllText(const std::string& path, std::string_view text,
                                 TextEncoding encoding = TextEncoding::Utf8WithBom);
        static std::vector<std::uint8_t> ReadAllBytes(const std::string& path);
        static void WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

        // Free bytes on the storage of the user data; the largest int64 when the query fails.
        static std::int64_t GetFreeSpace();

        // The extension from the last dot on (with the dot), or the empty text.
        static std::string GetExtension(std::string_view path);
        // Whether the path ends in that extension (with its dot, case counting).
        static bool HasExtension(std::string_view path, std::string_view extension);
        // The path with the extension appended unless it already ends in it (case counting).
        static std::string WithExtension(std::string_view path, std::string_view extension);
        static std::string GetFileName(std::string_view path);
        static std::string GetFileNameWithoutExtension(std::string_view path);
        static std::string GetDirectoryName(std::string_view path);
        static std::string CombinePaths(const std::vector<std::string>& parts);
        template <typename... P>
        static std::string CombinePaths(const P&... parts)
        {
            return CombinePaths(std::vector<std::string>{std::string(parts)...});
        }
        static std::string ChangeExtension(std::string_view path, std::string_view extension);

        // The folder that user-data paths map into.
        static std::string UserDataFolder();

    private:
        enum class EntryKind
        {
            File,             // regular files, and links to them
            Directory,        // folders, and links to them
            RealDirectory,    // folders that are not links
            NotRealDirectory, // everything else: files, links of any kind, special files
        };
        static std::vector<std::string> ListEntries(const std::string& path, EntryKind kind);
    };
}
