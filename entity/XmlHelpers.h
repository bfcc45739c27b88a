#pragma once

#include "engine/platform/FileStorage.h"
#include "engine/serialization/ValueTextConverter.h"
#include "entity/AnyValue.h"

#include <pugixml.hpp>

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Entities
{
    // A parsed XML document and its root element.
    class XmlDocument
    {
    public:
        XmlDocument() : document(std::make_unique<pugi::xml_document>()) {}
        pugi::xml_node Root() const { return document->document_element(); }
        pugi::xml_document& Document() { return *document; }

    private:
        std::unique_ptr<pugi::xml_document> document;
    };

    // How the entity library reads and writes XML: typed attributes through the value-text
    // converters, child lookup with one error, and whole documents. Documents are parsed without
    // DTD processing; a document type declaration is refused, since none of our formats has one.
    class XmlHelpers
    {
    public:
        // Required attribute read as the type; a missing attribute is a general error naming the
        // attribute and the element.
        static AnyValue GetAttributeValue(pugi::xml_node element, const char* name, Engine::Type type);
        // Optional form: a missing attribute yields the default as given.
        static AnyValue GetAttributeValue(pugi::xml_node element, const char* name, Engine::Type type, const AnyValue& defaultValue);

        template <typename T>
        static T GetAttributeValue(pugi::xml_node element, const char* name)
        {
            pugi::xml_attribute attribute = element.attribute(name);
            if (!attribute)
                ThrowMissingAttribute(element, name);
            return Convert<T>(attribute.value());
        }
        template <typename T>
        static T GetAttributeValue(pugi::xml_node element, const char* name, const T& defaultValue)
        {
            pugi::xml_attribute attribute = element.attribute(name);
            if (!attribute)
                return defaultValue;
            return Convert<T>(attribute.value());
        }

        // Replaces the attribute's text, or appends the attribute when the element has none.
        static void SetAttributeValue(pugi::xml_node element, const char* name, const AnyValue& value);
        template <typename T>
        static void SetAttributeValue(pugi::xml_node element, const char* name, const T& value)
        {
            if constexpr (std::is_convertible_v<const T&, std::string_view>)
                SetAttributeText(element, name, std::string_view(value));
            else
                SetAttributeText(element, name, Engine::ValueTextConverter::ToText(value));
        }
        static void SetAttributeText(pugi::xml_node element, const char* name, std::string_view text);

        // The first child element of that name; missing: a general error when required, else a null node.
        static pugi::xml_node GetChildElement(pugi::xml_node element, const char* name, bool required);
        // A new, empty child element after the existing children.
        static pugi::xml_node AddElement(pugi::xml_node element, const char* name);

        // Parses a whole stream (encoding from its byte-order mark, UTF-8 otherwise), without
        // insignificant white space. Malformed XML is a format error.
        static XmlDocument LoadXml(std::istream& stream);
        // With an encoding given, the stream is read in it; white space kept when asked.
        static XmlDocument LoadXml(std::istream& stream, std::optional<Engine::TextEncoding> encoding, bool keepWhiteSpace);
        static XmlDocument LoadXmlFromString(std::string_view text, bool keepWhiteSpace);

        // Writes the element as a document: declaration, UTF-8, indented.
        static void SaveXml(pugi::xml_node element, std::ostream& stream);
        static void SaveXml(pugi::xml_node element, std::ostream& stream, std::optional<Engine::TextEncoding> encoding, bool noFormatting);
        static std::string SaveXmlToString(pugi::xml_node element, bool noFormatting);

    private:
        template <typename T>
        static T Convert(const char* text)
        {
            if constexpr (std::is_same_v<T, std::string>)
                return std::string(text);
            else
                return Engine::ValueTextConverter::FromText<T>(text);
        }
        [[noreturn]] static void ThrowMissingAttribute(pugi::xml_node element, const char* name);
        static XmlDocument Parse(const void* data, size_t size, pugi::xml_encoding encoding, bool keepWhiteSpace);
    };
}
