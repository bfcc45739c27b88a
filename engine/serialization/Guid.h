#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{
    // A 128-bit identifier: one 32-bit field, two 16-bit fields and eight bytes.
    struct Guid
    {
        std::uint32_t A = 0;
        std::uint16_t B = 0;
        std::uint16_t C = 0;
        std::array<std::uint8_t, 8> D{};

        bool operator==(const Guid&) const = default;

        // 36 lowercase hexadecimal digits in groups of 8-4-4-4-12.
        std::string ToString() const;
        // The 36-character form, 32 digits without hyphens, or the hyphenated form in braces or
        // parentheses; anything else is a format error.
        static Guid Parse(std::string_view text);
        // The 16-byte form: the three fields little-endian, then the eight bytes.
        std::array<std::uint8_t, 16> ToBytes() const;
        static Guid FromBytes(const std::uint8_t* bytes);
    };
}
