#pragma once

#include <iosfwd>

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace Game
{
    // Replaces a file so that, whenever the process dies, the file holds either its old content or
    // its whole new content: the bytes go to a temporary file beside it ("<name>.new"), are flushed
    // to the disk, and the temporary file is then renamed over the file. Used for the world file, the
    // settings and the other small files the game rewrites.
    class AtomicFile
    {
    public:
        static constexpr const char* TemporarySuffix = ".new";

        // Writes the bytes to the file at the storage path. A private file is readable and writable
        // by its owner only. I/O errors are IOException; the old file is then untouched.
        static void Write(const std::string& path, std::string_view bytes, bool privateFile = false);
        // The rest of the stream, copied piece by piece (never held whole in memory).
        static void Write(const std::string& path, std::istream& stream);
        // The element as an XML document (the entity library's writer settings).
        static void WriteXml(const std::string& path, pugi::xml_node element, bool privateFile = false);
        // Copies a file in the same way: the destination is never left half copied.
        static void Copy(const std::string& sourcePath, const std::string& destinationPath);
    };
} // namespace Game
