/*
 * Writes and reads content items that hold a single value: a string, an XML document stored as its
 * text, or a colour. Each description writes with EngineBinaryWriter what its reader takes back
 * with the matching EngineBinaryReader call, so the two must change together. XML goes through the
 * same Parse when it is written and when it is loaded.
 */
#include "engine/media/TextContent.h"

#include "engine/platform/FileStorage.h"
#include "engine/serialization/EngineBinaryReader.h"
#include "engine/serialization/EngineBinaryWriter.h"

#include <pugixml.hpp>

namespace Engine
{
    namespace
    {
        // The what argument only names the document in error messages: the source file when
        // writing, the content name when loading.
        std::shared_ptr<pugi::xml_document> Parse(const std::string& text, const std::string& what)
        {
            // Nodes of a pugixml document are handles into it, so the document is shared and must
            // outlive any node taken from it. load_buffer works on its own copy of the text, so
            // the caller's string may go away.
            auto document = std::make_shared<pugi::xml_document>();
            pugi::xml_parse_result result =
                document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
            if (!result)
                throw FormatException("XML of \"" + what + "\" is malformed: " + result.description() + ".");
            if (!document->document_element())
                throw FormatException("XML of \"" + what + "\" has no root element.");
            return document;
        }
    } // namespace

    // Readers call this before touching the stream, so a refused read consumes nothing. A null
    // pointer means that a new object is wanted and passes.
    void ThrowIfExisting(const ContentObject* existing, const std::string& name)
    {
        if (existing)
            throw NotSupportedException("Content \"" + name + "\" cannot be read into an existing object.");
    }

    ContentObject TextContentReader::Read(ContentStream& stream, const ContentObject* existing, const std::string& name)
    {
        ThrowIfExisting(existing, name);
        EngineBinaryReader reader(stream, true);
        return ContentObject::From(reader.ReadString());
    }

    ContentObject XmlContentReader::Read(ContentStream& stream, const ContentObject* existing, const std::string& name)
    {
        ThrowIfExisting(existing, name);
        EngineBinaryReader reader(stream, true);
        return ContentObject::From(Parse(reader.ReadString(), name));
    }

    ContentObject ColorContentReader::Read(ContentStream& stream, const ContentObject* existing,
                                           const std::string& name)
    {
        ThrowIfExisting(existing, name);
        EngineBinaryReader reader(stream, true);
        return ContentObject::From(reader.ReadColor());
    }

    void TextDescription::Write(const std::string& folder, std::ostream& stream) const
    {
        std::string text = FileStorage::ReadAllText(FileStorage::CombinePaths(folder, SourceFile));
        EngineBinaryWriter writer(stream, true);
        writer.Write(text);
    }

    void XmlDescription::Write(const std::string& folder, std::ostream& stream) const
    {
        std::string text = FileStorage::ReadAllText(FileStorage::CombinePaths(folder, SourceFile));
        // Called only for its exceptions, and the parsed tree is dropped. It runs before the
        // writer is created, so malformed XML leaves the output untouched.
        Parse(text, SourceFile);
        EngineBinaryWriter writer(stream, true);
        writer.Write(text);
    }

    // The folder is ignored, since the colour is held by the description itself and
    // GetDependencies returns an empty list.
    void ColorDescription::Write(const std::string&, std::ostream& stream) const
    {
        EngineBinaryWriter writer(stream, true);
        writer.WriteColor(Color);
    }
} // namespace Engine
