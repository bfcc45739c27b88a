#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::ColladaText
{
    // Locale-independent number texts of COLLADA documents. A piece that does not parse is
    // FormatException.
    float ParseFloat(std::string_view text);
    std::int32_t ParseInt(std::string_view text);
    // The pieces of a text split at runs of whitespace (leading and trailing whitespace ignored).
    std::vector<float> ParseFloats(std::string_view text);
    std::vector<std::int32_t> ParseInts(std::string_view text);
    // The shortest text that reads back as the same float.
    std::string FormatFloat(float value);
    void AppendFloats(std::string& text, const float* values, std::size_t count);

    // The child element of that name, or FormatException naming it.
    pugi::xml_node RequiredChild(pugi::xml_node element, const char* name);
    // The attribute text, or FormatException naming it.
    std::string_view RequiredAttribute(pugi::xml_node element, const char* name);
}
