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

    // Whether the text is a name that an XML element or attribute may have (the Name production of
    // XML 1.0, in well-formed UTF-8): "Item", "a-b.c" and "x:y" are, "", "two words" and "1st" are not.
    bool IsValidName(std::string_view text);
    // Throws an ArgumentException quoting the text unless it is a valid name.
    void CheckName(std::string_view text);

    // Makes any non-empty text a valid element name and back: a character that may not stand at its
    // place (and a '_' that starts "_x") becomes "_xHHHH_", its UTF-16 code unit in hexadecimal.
    // The empty text has no name (invalid-operation error).
    std::string EncodeName(std::string_view text);
    std::string DecodeName(std::string_view name);
}
