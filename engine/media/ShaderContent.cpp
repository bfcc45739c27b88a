/*
 * Packs two shader source texts and a parsed macro list into one stream, and creates a Shader from
 * that stream when the content is read. The description does all parsing of the macro text, so the
 * reader only sees finished name and value pairs. Both sides must keep the same order: vertex
 * source, pixel source, count, pairs.
 */
#include "engine/media/ShaderContent.h"

#include "engine/graphics/Shader.h"
#include "engine/media/TextContent.h"
#include "engine/platform/FileStorage.h"
#include "engine/serialization/EngineBinaryReader.h"
#include "engine/serialization/EngineBinaryWriter.h"

namespace Engine
{
    namespace
    {
        // Returns an owned copy, so the result does not depend on the viewed text; text made only
        // of blanks gives an empty string.
        std::string Trim(std::string_view text)
        {
            auto blank = [](char c)
            { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
            while (!text.empty() && blank(text.front()))
                text.remove_prefix(1);
            while (!text.empty() && blank(text.back()))
                text.remove_suffix(1);
            return std::string(text);
        }

        // Keeps empty pieces: "A;;B" gives "A", "" and "B", and empty text gives one empty piece.
        // The pieces are views into the text, which must outlive them.
        std::vector<std::string_view> Split(std::string_view text, char separator)
        {
            std::vector<std::string_view> parts;
            std::size_t start = 0;
            // Runs one step past the end so that the last piece is added too; the size test comes
            // first and prevents a read beyond the text.
            for (std::size_t i = 0; i <= text.size(); ++i)
                if (i == text.size() || text[i] == separator)
                {
                    parts.push_back(text.substr(start, i - start));
                    start = i + 1;
                }
            return parts;
        }
    } // namespace

    ContentObject ShaderContentReader::Read(ContentStream& stream, const ContentObject* existing,
                                            const std::string& name)
    {
        ThrowIfExisting(existing, name);
        EngineBinaryReader reader(stream, true);
        std::string vertex = reader.ReadString();
        std::string pixel = reader.ReadString();
        std::int32_t count = reader.ReadInt32();
        if (count < 0)
            throw FormatException("Shader content \"" + name + "\" has a negative macro count.");
        // Grows pair by pair and is not sized from the count, which comes straight from the
        // stream.
        std::vector<ShaderMacro> macros;
        for (std::int32_t i = 0; i < count; ++i)
        {
            std::string macroName = reader.ReadString();
            std::string value = reader.ReadString();
            macros.emplace_back(macroName, value);
        }
        return ContentObject::From(std::make_shared<Shader>(vertex, pixel, macros));
    }

    std::vector<std::pair<std::string, std::string>> ShaderDescription::ParseMacros(const std::string& definitions)
    {
        std::vector<std::pair<std::string, std::string>> macros;
        for (std::string_view entry : Split(definitions, ';'))
        {
            if (entry.empty())
                continue;
            // "B" gives one piece and an empty value, "A=" two pieces with the same result, and
            // "A=1=2" three, which is refused.
            std::vector<std::string_view> pieces = Split(entry, '=');
            if (pieces.size() == 1)
                macros.emplace_back(Trim(pieces[0]), std::string());
            else if (pieces.size() == 2)
                macros.emplace_back(Trim(pieces[0]), Trim(pieces[1]));
            else
                throw InvalidOperationException("Shader macro \"" + std::string(entry) + "\" has more than one '='.");
        }
        return macros;
    }

    void ShaderDescription::Write(const std::string& folder, std::ostream& stream) const
    {
        std::string vertex = FileStorage::ReadAllText(FileStorage::CombinePaths(folder, VertexShaderFile));
        std::string pixel = FileStorage::ReadAllText(FileStorage::CombinePaths(folder, PixelShaderFile));
        // Parsed before the writer is used, so a malformed definition throws with nothing written.
        auto macros = ParseMacros(Macros);
        EngineBinaryWriter writer(stream, true);
        writer.Write(vertex);
        writer.Write(pixel);
        writer.Write(static_cast<std::int32_t>(macros.size()));
        for (const auto& [macroName, value] : macros)
        {
            writer.Write(macroName);
            writer.Write(value);
        }
    }
} // namespace Engine
