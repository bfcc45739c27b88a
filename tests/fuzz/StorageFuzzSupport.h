#pragma once

// What the chunk store fuzz targets share: a private user data folder, files written into it, and
// the little-endian reads of the targets' compact input forms.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace StorageFuzz
{
    // Points the user data folder at a fresh temporary folder (removed at exit) and silences the
    // log: the stores log every damaged chunk they meet.
    inline const std::filesystem::path& DataRoot()
    {
        static const std::filesystem::path root = []
        {
            char pattern[] = "/tmp/cellworld-fuzz-XXXXXX";
            const char* made = mkdtemp(pattern);
            if (!made)
                abort();
            std::filesystem::path path(made);
            setenv("XDG_DATA_HOME", path.c_str(), 1);
            static const std::filesystem::path removeAtExit = path;
            atexit(
                []
                {
                    std::error_code error;
                    std::filesystem::remove_all(removeAtExit, error);
                });
            Engine::Log::RemoveAllLogSinks();
            return path;
        }();
        return root;
    }

    // The system folder of the storage path "data:World", emptied.
    inline std::filesystem::path FreshWorld()
    {
        auto world = DataRoot() / "cellworld" / "World";
        std::error_code error;
        std::filesystem::remove_all(world, error);
        std::filesystem::create_directories(world);
        return world;
    }

    inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Writes a file made of a base and patches over it, then a tail after the base.
    struct Patch
    {
        std::size_t Offset;
        const std::uint8_t* Data;
        std::size_t Size;
    };
    inline void WritePatchedFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& base,
                                 const std::vector<Patch>& patches, const std::uint8_t* tail, std::size_t tailSize)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(base.data()), static_cast<std::streamsize>(base.size()));
        out.write(reinterpret_cast<const char*>(tail), static_cast<std::streamsize>(tailSize));
        for (const Patch& patch : patches)
        {
            out.seekp(static_cast<std::streamoff>(patch.Offset));
            out.write(reinterpret_cast<const char*>(patch.Data), static_cast<std::streamsize>(patch.Size));
        }
    }

    // Reads little-endian values from the input, zeros past its end.
    class Reader
    {
    public:
        Reader(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}
        std::uint32_t Take(int bytes)
        {
            std::uint32_t value = 0;
            for (int k = 0; k < bytes; ++k, ++position)
                value |= static_cast<std::uint32_t>(position < size ? data[position] : 0) << (8 * k);
            return value;
        }
        std::size_t Left() const { return position < size ? size - position : 0; }
        const std::uint8_t* Here() const { return data + std::min(position, size); }
        void Skip(std::size_t count) { position += count; }

    private:
        const std::uint8_t* data;
        std::size_t size;
        std::size_t position = 0;
    };
} // namespace StorageFuzz
