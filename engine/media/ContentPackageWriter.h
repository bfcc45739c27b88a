#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace Engine
{
    // Writes content packages: the signature, the directory scrambled with the directory key and the
    // items, back to back after the directory, scrambled with the data key.
    class ContentPackageWriter
    {
    public:
        struct Item
        {
            std::string Name;
            std::string TypeName;
            std::string Bytes;
        };

        // The stream's position 0 is the start of the package.
        static void Write(std::ostream& stream, const std::vector<Item>& items,
                          const std::vector<std::uint8_t>& directoryKey, const std::vector<std::uint8_t>& dataKey);
        // Writes to a temporary file beside the path and renames it into place.
        static void WriteFile(const std::string& path, const std::vector<Item>& items,
                              const std::vector<std::uint8_t>& directoryKey, const std::vector<std::uint8_t>& dataKey);
    };
} // namespace Engine
