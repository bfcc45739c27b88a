#pragma once

#include "engine/math/Color.h"
#include "engine/media/ContentCache.h"
#include "engine/media/ContentStream.h"

#include <string>

namespace Engine
{
    // Text content: one length-prefixed UTF-8 string, loaded as std::string.
    class TextContentReader : public IContentReader
    {
    public:
        ContentObject Read(ContentStream& stream, const ContentObject* existing, const std::string& name) override;
    };

    // XML content: the document text as one string, loaded as a parsed document
    // (std::shared_ptr<pugi::xml_document>; ContentCache::GetXml gives its root element).
    class XmlContentReader : public IContentReader
    {
    public:
        ContentObject Read(ContentStream& stream, const ContentObject* existing, const std::string& name) override;
    };

    // Colour content: the packed colour, four bytes R, G, B, A.
    class ColorContentReader : public IContentReader
    {
    public:
        ContentObject Read(ContentStream& stream, const ContentObject* existing, const std::string& name) override;
    };

    class TextDescription : public IContentDescription
    {
    public:
        explicit TextDescription(std::string sourceFile) : SourceFile(std::move(sourceFile)) {}
        std::vector<std::string> GetDependencies() const override { return {SourceFile}; }
        void Write(const std::string& folder, std::ostream& stream) const override;
        std::string SourceFile;
    };

    // Checks that the file parses before storing its text unchanged.
    class XmlDescription : public IContentDescription
    {
    public:
        explicit XmlDescription(std::string sourceFile) : SourceFile(std::move(sourceFile)) {}
        std::vector<std::string> GetDependencies() const override { return {SourceFile}; }
        void Write(const std::string& folder, std::ostream& stream) const override;
        std::string SourceFile;
    };

    class ColorDescription : public IContentDescription
    {
    public:
        explicit ColorDescription(Engine::Color color = Engine::Color(0u)) : Color(color) {}
        std::vector<std::string> GetDependencies() const override { return {}; }
        void Write(const std::string& folder, std::ostream& stream) const override;
        Engine::Color Color;
    };

    // The not-supported error of readers that cannot refill an object.
    void ThrowIfExisting(const ContentObject* existing, const std::string& name);
} // namespace Engine
