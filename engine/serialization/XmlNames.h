#pragma once

#include <string>
#include <string_view>

namespace Engine::XmlNames
{
    // The reserved words of the XML archive format.
    inline constexpr const char* ElementName = "ElementName";
    inline constexpr const char* ObjectId = "ObjectId";
    inline constexpr const char* ObjectRef = "ObjectRef";
    inline constexpr const char* ObjectType = "ObjectType";
    inline constexpr const char* Item = "Item";
    inline constexpr const char* Entry = "Entry";
    inline constexpr const char* EntryKey = "EntryKey";
    inline constexpr const char* EntryValue = "EntryValue";

    // Makes any non-empty text a valid element name and back: a character that may not stand at its
    // place (and a '_' that starts "_x") becomes "_xHHHH_", its UTF-16 code unit in hexadecimal.
    // The empty text has no name (invalid-operation error).
    std::string EncodeName(std::string_view text);
    std::string DecodeName(std::string_view name);
}
