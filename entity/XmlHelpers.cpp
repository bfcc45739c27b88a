/*
 * Reads and writes XML over pugixml for the entity code. Loading runs one way: a stream is drained
 * into a string, its encoding is chosen from the first bytes, and Parse builds the document and
 * refuses what the formats do not allow; text already in memory goes straight to Parse. Saving
 * runs through one Print routine that writes the declaration itself and then the nodes, into a
 * stream or a string. The attribute setters all end in SetAttributeText, and failures leave as
 * exceptions that name the element, the attribute or the offset.
 */
#include "entity/XmlHelpers.h"

#include "engine/core/Exceptions.h"
#include "entity/XmlPagePool.h"

#include <cstring>
#include <iterator>
#include <ostream>
#include <sstream>

namespace Entities
{
    namespace
    {
        // Before main, while no other thread can be using pugixml.
        const bool pagePoolInstalled = (XmlPagePool::Install(), true);

        // Serves error messages. pugixml gives an empty string, not null, as the name of a null or
        // document node, so the first character can be tested at once.
        std::string ElementName(pugi::xml_node element)
        {
            const char* name = element.name();
            return *name ? name : "(document)";
        }

        // The rest of the stream, read from its buffer in blocks (not a character at a time); the
        // stream's state is left as it was.
        std::string ReadAll(std::istream& stream)
        {
            std::string data;
            if (std::streambuf* buffer = stream.rdbuf())
            {
                char block[16384];
                // A block may come back partly filled; the loop ends when the buffer delivers
                // nothing more. The cast cannot wrap, because read is positive inside the loop.
                for (std::streamsize read; (read = buffer->sgetn(block, sizeof block)) > 0;)
                    data.append(block, static_cast<std::size_t>(read));
            }
            // Reading through the buffer sets no flags on the stream, so this reports a stream
            // that was bad already. One without a buffer is among them, since the standard library
            // marks it bad.
            if (stream.bad())
                throw Engine::IOException("Cannot read the XML stream");
            return data;
        }

        // Chooses the encoding from a byte-order mark alone.
        pugi::xml_encoding DetectEncoding(const std::string& data)
        {
            // Past the end the result is -1, which equals no byte, so short or empty input falls
            // through to UTF-8. The cast to unsigned keeps 0xEF at 239 where char is signed.
            auto byte = [&](size_t i) { return i < data.size() ? static_cast<unsigned char>(data[i]) : -1; };
            if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
                return pugi::encoding_utf8;
            // Must come before the UTF-16 test: FF FE 00 00 also begins with FF FE and would be
            // taken for UTF-16 little-endian.
            if (byte(0) == 0xFF && byte(1) == 0xFE && byte(2) == 0 && byte(3) == 0)
                return pugi::encoding_utf32_le;
            if (byte(0) == 0 && byte(1) == 0 && byte(2) == 0xFE && byte(3) == 0xFF)
                return pugi::encoding_utf32_be;
            if (byte(0) == 0xFF && byte(1) == 0xFE)
                return pugi::encoding_utf16_le;
            if (byte(0) == 0xFE && byte(1) == 0xFF)
                return pugi::encoding_utf16_be;
            // Naming UTF-8 outright, rather than leaving pugixml to detect it, means that an
            // encoding named in the XML declaration has no say.
            return pugi::encoding_utf8;
        }

        // Appends the bytes of a document to a text.
        struct TextWriter : pugi::xml_writer
        {
            // Not owned, and must be set before the first write, which appends through it
            // unchecked.
            std::string* Text = nullptr;
            void write(const void* data, size_t size) override { Text->append(static_cast<const char*>(data), size); }
        };

        // About the length of the element's text: names, values and markup, without escapes. Cheaper
        // than printing twice; a text that turns out longer just grows.
        size_t EstimateTextSize(pugi::xml_node element, bool noFormatting)
        {
            // Covers the declaration, 39 bytes with its line break, with some room over.
            size_t size = 64;
            size_t depth = 0;
            pugi::xml_node node = element;
            // Visits the tree in document order without recursion, so deep nesting costs no stack.
            while (node)
            {
                // The name counts twice, for the opening and closing tags, and 5 stands for the
                // characters of <></>. Formatted, <a b="c"/> gives 64 + 7 + 2 + 6 = 79, and 80
                // with the margin added at the end.
                size += 2 * std::strlen(node.name()) + std::strlen(node.value()) + 5;
                if (!noFormatting)
                    size += depth + 2;
                // The 4 are the space, the equals sign and the two quotes.
                for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute())
                    size += std::strlen(attribute.name()) + std::strlen(attribute.value()) + 4;
                if (pugi::xml_node child = node.first_child())
                {
                    node = child;
                    ++depth;
                    continue;
                }
                // Climbs until a node has a sibling still to visit. Stopping at the starting
                // element keeps its own siblings out of the count, and depth cannot pass below
                // zero because each step up undoes one step down.
                while (node != element && !node.next_sibling())
                {
                    node = node.parent();
                    --depth;
                }
                if (node == element)
                    break;
                node = node.next_sibling();
            }
            return size + size / 64;
        }

        // The one place where output is put together; the stream and string forms both end here.
        void Print(pugi::xml_node element, pugi::xml_writer& writer, bool withBom, bool noFormatting)
        {
            unsigned flags = noFormatting ? pugi::format_raw : pugi::format_indent;
            if (withBom)
                writer.write("\xEF\xBB\xBF", 3);
            std::string_view declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
            // Unformatted output drops the final line break of the declaration, writing 38 bytes
            // instead of 39.
            writer.write(declaration.data(), noFormatting ? declaration.size() - 1 : declaration.size());
            // A document is printed child by child so that its own declaration can be skipped;
            // otherwise the text would carry two.
            if (element.type() == pugi::node_document)
            {
                for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
                    if (child.type() != pugi::node_declaration)
                        child.print(writer, "\t", flags, pugi::encoding_utf8);
            }
            else
                element.print(writer, "\t", flags, pugi::encoding_utf8);
        }

        void Print(pugi::xml_node element, std::ostream& stream, bool withBom, bool noFormatting)
        {
            pugi::xml_writer_stream writer(stream);
            Print(element, writer, withBom, noFormatting);
            // The flush pushes buffered bytes out first, so that a failure to write them shows in
            // the test that follows.
            stream.flush();
            if (stream.bad())
                throw Engine::IOException("Cannot write the XML stream");
        }
    }

    void XmlHelpers::ThrowMissingAttribute(pugi::xml_node element, const char* name)
    {
        throw Engine::Exception("Required XML attribute \"" + std::string(name) + "\" not found in element \"" + ElementName(element) + "\"");
    }

    AnyValue XmlHelpers::GetAttributeValue(pugi::xml_node element, const char* name, Engine::Type type)
    {
        pugi::xml_attribute attribute = element.attribute(name);
        if (!attribute)
            ThrowMissingAttribute(element, name);
        return AnyValue::FromText(type, attribute.value());
    }

    AnyValue XmlHelpers::GetAttributeValue(pugi::xml_node element, const char* name, Engine::Type type, const AnyValue& defaultValue)
    {
        pugi::xml_attribute attribute = element.attribute(name);
        // Only absence selects the default. An attribute that is present but empty is converted
        // like any other text.
        if (!attribute)
            return defaultValue;
        return AnyValue::FromText(type, attribute.value());
    }

    void XmlHelpers::SetAttributeValue(pugi::xml_node element, const char* name, const AnyValue& value)
    {
        SetAttributeText(element, name, value.ToText());
    }

    void XmlHelpers::SetAttributeText(pugi::xml_node element, const char* name, std::string_view text)
    {
        pugi::xml_attribute attribute = element.attribute(name);
        if (!attribute)
            attribute = element.append_attribute(name);
        // The length is passed along, so the view need not end in a zero.
        attribute.set_value(text.data(), text.size());
    }

    pugi::xml_node XmlHelpers::GetChildElement(pugi::xml_node element, const char* name, bool required)
    {
        pugi::xml_node child = element.child(name);
        if (!child && required)
            throw Engine::Exception("Required XML element \"" + std::string(name) + "\" not found in element \"" + ElementName(element) + "\"");
        return child;
    }

    pugi::xml_node XmlHelpers::AddElement(pugi::xml_node element, const char* name)
    {
        return element.append_child(name);
    }

    XmlDocument XmlHelpers::Parse(const void* data, size_t size, pugi::xml_encoding encoding, bool keepWhiteSpace)
    {
        // The result owns the tree from the start, so each throw below also frees what was parsed.
        XmlDocument result;
        // parse_doctype only makes a declaration visible so that it can be refused; pugixml never
        // reads a DTD nor expands entities other than the predefined ones.
        unsigned options = (pugi::parse_default | pugi::parse_doctype) & ~pugi::parse_pi;
        if (keepWhiteSpace)
            options |= pugi::parse_ws_pcdata;
        // pugixml parses a private copy of the bytes, so the caller's buffer may go away after the
        // call.
        pugi::xml_parse_result parsed = result.Document().load_buffer(data, size, options, encoding);
        if (!parsed)
            throw Engine::FormatException(std::string("Malformed XML: ") + parsed.description() + " at offset " + std::to_string(parsed.offset));
        // The top level is enough, since a document type declaration cannot stand inside an
        // element.
        for (pugi::xml_node node = result.Document().first_child(); node; node = node.next_sibling())
            if (node.type() == pugi::node_doctype)
                throw Engine::FormatException("XML documents with a document type declaration are not accepted");
        if (!result.Root())
            throw Engine::FormatException("Malformed XML: no root element");
        return result;
    }

    XmlDocument XmlHelpers::LoadXml(std::istream& stream)
    {
        return LoadXml(stream, std::nullopt, false);
    }

    XmlDocument XmlHelpers::LoadXml(std::istream& stream, std::optional<Engine::TextEncoding> encoding, bool keepWhiteSpace)
    {
        std::string data = ReadAll(stream);
        // With an encoding given, the bytes are parsed as UTF-8 and no mark is looked for; without
        // one, the first bytes decide.
        return Parse(data.data(), data.size(), encoding ? pugi::encoding_utf8 : DetectEncoding(data), keepWhiteSpace);
    }

    XmlDocument XmlHelpers::LoadXmlFromString(std::string_view text, bool keepWhiteSpace)
    {
        return Parse(text.data(), text.size(), pugi::encoding_utf8, keepWhiteSpace);
    }

    void XmlHelpers::SaveXml(pugi::xml_node element, std::ostream& stream)
    {
        Print(element, stream, false, false);
    }

    void XmlHelpers::SaveXml(pugi::xml_node element, std::ostream& stream, std::optional<Engine::TextEncoding> encoding, bool noFormatting)
    {
        // An absent encoding compares unequal to the enumerator, so it writes no byte-order mark.
        Print(element, stream, encoding == Engine::TextEncoding::Utf8WithBom, noFormatting);
    }

    std::string XmlHelpers::SaveXmlToString(pugi::xml_node element, bool noFormatting)
    {
        std::string text;
        // Reserving the estimate spares most of the regrowth and copying while pugixml delivers
        // the text in pieces.
        text.reserve(EstimateTextSize(element, noFormatting));
        TextWriter writer;
        writer.Text = &text;
        Print(element, writer, false, noFormatting);
        return text;
    }
}
