#pragma once

#include <array>
#include <string_view>

namespace Engine::TypeNames
{
    // Full names of the built-in types: the names by which data refers to them. Engine types keep
    // their C++ qualified name; generic containers are named after their element types.
    inline constexpr std::string_view Boolean = "bool";
    inline constexpr std::string_view Byte = "uint8_t";
    inline constexpr std::string_view SByte = "int8_t";
    inline constexpr std::string_view Int16 = "int16_t";
    inline constexpr std::string_view UInt16 = "uint16_t";
    inline constexpr std::string_view Int32 = "int32_t";
    inline constexpr std::string_view UInt32 = "uint32_t";
    inline constexpr std::string_view Int64 = "int64_t";
    inline constexpr std::string_view UInt64 = "uint64_t";
    inline constexpr std::string_view Single = "float";
    inline constexpr std::string_view Double = "double";
    inline constexpr std::string_view Char = "char16_t";
    inline constexpr std::string_view String = "std::string";
    inline constexpr std::string_view Guid = "Engine::Guid";
    inline constexpr std::string_view DateTime = "Engine::DateTime";
    // An XML element, held as the document whose root it is.
    inline constexpr std::string_view XmlElement = "pugi::xml_document";

    // Prefixes of the generic container names: "List<int>", "Dictionary<string,int>" (element types
    // by their short names).
    inline constexpr std::string_view List = "List";
    inline constexpr std::string_view GrowableList = "GrowableList";
    inline constexpr std::string_view HashSet = "HashSet";
    inline constexpr std::string_view SortedSet = "SortedSet";
    inline constexpr std::string_view Dictionary = "Dictionary";
    inline constexpr std::string_view SortedDictionary = "SortedDictionary";
    inline constexpr std::string_view Optional = "Optional";
    inline constexpr std::string_view KeyValuePair = "KeyValuePair";

    struct Alias
    {
        std::string_view ShortName;
        std::string_view FullName;
    };

    // The built-in short names, in their fixed order. "float" (the tenth) is also the type word of
    // the model exporter's float arrays.
    inline constexpr std::array<Alias, 30> BuiltinAliases{{
        {"bool", Boolean},
        {"byte", Byte},
        {"sbyte", SByte},
        {"short", Int16},
        {"ushort", UInt16},
        {"int", Int32},
        {"uint", UInt32},
        {"long", Int64},
        {"ulong", UInt64},
        {"float", Single},
        {"double", Double},
        {"char", Char},
        {"string", String},
        {"Guid", Guid},
        {"Color", "Engine::Color"},
        {"Point2", "Engine::Point2"},
        {"Point3", "Engine::Point3"},
        {"Vector2", "Engine::Vector2"},
        {"Vector3", "Engine::Vector3"},
        {"Vector4", "Engine::Vector4"},
        {"Quaternion", "Engine::Quaternion"},
        {"Matrix", "Engine::Matrix"},
        {"Plane", "Engine::Plane"},
        {"Rectangle", "Engine::Rectangle"},
        {"Box", "Engine::Box"},
        {"BoundingCircle", "Engine::BoundingCircle"},
        {"BoundingSphere", "Engine::BoundingSphere"},
        {"BoundingRectangle", "Engine::BoundingRectangle"},
        {"BoundingBox", "Engine::BoundingBox"},
        {"Interval", "Engine::Interval"},
    }};
}
