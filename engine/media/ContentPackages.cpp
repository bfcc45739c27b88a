/*
 * Turns the two hexadecimal key settings, fixed at compile time, into bytes and hands them to the
 * content cache with the shipped package's path. The settings are decoded on each call, so a bad
 * digit shows up as an exception when a key is asked for, before the package is registered.
 */
#include "engine/media/ContentPackages.h"

#include "engine/media/ContentCache.h"
#include "engine/serialization/TextForms.h"

#include <string>

#ifndef CW_CONTENT_DIRECTORY_KEY
#define CW_CONTENT_DIRECTORY_KEY ""
#endif
#ifndef CW_CONTENT_DATA_KEY
#define CW_CONTENT_DATA_KEY ""
#endif

namespace Engine
{
    namespace
    {
        std::vector<std::uint8_t> FromHex(std::string_view text)
        {
            auto digit = [](char c) -> int
            {
                int value = TextForms::HexDigitValue(c);
                if (value < 0)
                    throw InvalidOperationException("The content key setting is not hexadecimal.");
                return value;
            };
            std::vector<std::uint8_t> bytes;
            // Two digits make one byte, high digit first: "1f" gives 1 * 16 + 15 = 31. Comparing i
            // + 1 with the size keeps the unsigned arithmetic from wrapping on an empty text.
            for (std::size_t i = 0; i + 1 < text.size(); i += 2)
                bytes.push_back(static_cast<std::uint8_t>(digit(text[i]) * 16 + digit(text[i + 1])));
            return bytes;
        }
    } // namespace

    std::vector<std::uint8_t> ContentPackages::DirectoryKey()
    {
        return FromHex(CW_CONTENT_DIRECTORY_KEY);
    }

    std::vector<std::uint8_t> ContentPackages::DataKey()
    {
        return FromHex(CW_CONTENT_DATA_KEY);
    }

    void ContentPackages::AddShippedPackages()
    {
        ContentCache::AddPackage(std::string(ShippedPackage), DirectoryKey(), DataKey());
    }
} // namespace Engine
