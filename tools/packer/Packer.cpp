// Writes a content package from a manifest of items.
// Usage: cw_packer --manifest <file.xml> --root <name>=<folder>... --output <package>
//                  [--directory-key <hex>] [--data-key <hex>] [--resource-key] [--extract <item name>=<file>]...
// --resource-key scrambles the package with the program's resource key and its one-byte data key,
// as the game opens its keyed package.
// The manifest is <Content> with one <Item Name=".." Type=".." Root=".." .../> per item; the other
// attributes are the fields of the item's description. Source files are read through the root's
// folder and may not leave it.
#include "engine/core/Exceptions.h"
#include "engine/math/Color.h"
#include "engine/media/ContentCache.h"
#include "engine/media/ContentPackageWriter.h"
#include "engine/media/ContentReaders.h"
#include "engine/media/ContentStream.h"
#include "engine/media/FontContent.h"
#include "engine/media/ImageContent.h"
#include "engine/media/ModelContent.h"
#include "engine/media/ShaderContent.h"
#include "engine/media/SoundContent.h"
#include "engine/media/TextContent.h"
#include "engine/serialization/EngineBinaryWriter.h"
#include "game/online/ResourceKey.h"

#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Engine;

// The packer never draws text: the built-in font is what it helps to make.
namespace Engine::BuiltinFontData
{
    // A namespace-scope const has internal linkage by default, so these extern declarations must
    // come before the definitions below. Without them the two symbols would stay private to this
    // translation unit and could not satisfy references to them from elsewhere in the link.
    extern const std::uint8_t Bytes[];
    extern const std::size_t Size;
    // C++ has no zero-length arrays, so one placeholder byte stands here while Size reports 0.
    const std::uint8_t Bytes[1] = {0};
    const std::size_t Size = 0;
} // namespace Engine::BuiltinFontData

namespace
{
    // Turns each pair of digits into one byte, first pair first: "0aff" gives {10, 255}. Empty
    // text gives an empty key. When a pair does not start with a number, std::stoul throws, and
    // main reports that like any other failure.
    std::vector<std::uint8_t> ParseHex(const std::string& text)
    {
        // With an odd length the last substr would hold a single digit and quietly become a byte
        // of its own, so "abc" is refused instead of being read as ab, 0c.
        if (text.size() % 2 != 0)
            throw ArgumentException("A key needs an even number of hex digits.");
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; i < text.size(); i += 2)
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
        return bytes;
    }

    // Typed access to the attributes of one manifest item. It holds only a pugixml handle, not the
    // data, so the document loaded in main must outlive it. The getters that take a fallback use
    // it when the attribute is absent.
    class Attributes
    {
    public:
        explicit Attributes(pugi::xml_node node) : node(node) {}

        // An attribute that is present but empty returns the empty string, not the fallback.
        std::string Text(const char* name, const std::string& fallback = std::string()) const
        {
            pugi::xml_attribute a = node.attribute(name);
            return a ? std::string(a.value()) : fallback;
        }
        // Only absence is an error here; an empty value is passed on. The message quotes the
        // item's Name, which shows as empty quotes when Name itself is the missing attribute.
        std::string Required(const char* name) const
        {
            pugi::xml_attribute a = node.attribute(name);
            if (!a)
                throw InvalidOperationException(std::string("Item \"") + node.attribute("Name").value() + "\" needs " +
                                                name + ".");
            return a.value();
        }
        int Int(const char* name, int fallback) const
        {
            return node.attribute(name) ? node.attribute(name).as_int() : fallback;
        }
        float Float(const char* name, float fallback) const
        {
            return node.attribute(name) ? node.attribute(name).as_float() : fallback;
        }
        bool Bool(const char* name, bool fallback) const
        {
            return node.attribute(name) ? node.attribute(name).as_bool() : fallback;
        }
        Vector2 Vector(const char* name) const
        {
            // A missing and an empty attribute look the same here, and both give the default
            // vector.
            std::string text = Text(name);
            if (text.empty())
                return Vector2();
            float x = 0, y = 0;
            // sscanf returns the number of values it converted: "3,4" gives 2 and passes, while
            // "3" gives 1 and throws.
            if (std::sscanf(text.c_str(), "%f,%f", &x, &y) != 2)
                throw FormatException(std::string("Bad vector in ") + name + ".");
            return Vector2(x, y);
        }
        // Sixteen numbers in row order, or the identity matrix.
        Matrix Transform() const
        {
            std::string text = Text("RootTransform");
            if (text.empty())
                return Matrix::Identity;
            float m[16];
            // The array starts uninitialised, so the count must be exactly 16 before it is used; a
            // list of fifteen numbers throws instead of passing on an unset element.
            if (std::sscanf(text.c_str(), "%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f", &m[0], &m[1], &m[2], &m[3],
                            &m[4], &m[5], &m[6], &m[7], &m[8], &m[9], &m[10], &m[11], &m[12], &m[13], &m[14],
                            &m[15]) != 16)
                throw FormatException("Bad RootTransform.");
            return Matrix(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11], m[12], m[13], m[14],
                          m[15]);
        }
        ImageFileFormat Format() const
        {
            // Bmp applies only when the attribute is absent. The names are compared with their
            // exact case, so "png" or an empty value ends at the exception below.
            std::string text = Text("Format", "Bmp");
            if (text == "Bmp")
                return ImageFileFormat::Bmp;
            if (text == "Png")
                return ImageFileFormat::Png;
            if (text == "Raw")
                return ImageFileFormat::Raw;
            if (text == "Jpg")
                return ImageFileFormat::Jpg;
            throw FormatException("Unknown image format " + text + ".");
        }

    private:
        pugi::xml_node node;
    };

    // Picks the description class by comparing the manifest's Type with the reader names, and
    // fills it from the attributes. No source is read here; main later calls Write on the result
    // to produce the item's bytes. A new content type needs its own branch, otherwise it ends at
    // the exception at the bottom.
    std::unique_ptr<IContentDescription> MakeDescription(const std::string& type, const Attributes& a)
    {
        namespace R = ContentReaders;
        if (type == R::Texture)
        {
            auto d = std::make_unique<TextureDescription>(a.Required("Source"));
            d->KeepImage = a.Bool("KeepImage", false);
            d->GenerateMipmaps = a.Bool("GenerateMipmaps", true);
            // Passing the field's present value as the fallback keeps the default set by the
            // description class when the attribute is absent, so that default is not repeated
            // here.
            d->MaximumLevels = a.Int("MaximumLevels", d->MaximumLevels);
            d->PremultiplyAlpha = a.Bool("PremultiplyAlpha", false);
            d->Format = a.Format();
            return d;
        }
        if (type == R::Image)
            return std::make_unique<ImageDescription>(a.Required("Source"), a.Format());
        if (type == R::GlyphFont)
        {
            auto d = std::make_unique<GlyphFontDescription>(a.Required("Source"));
            d->FirstCode = a.Int("FirstCode", d->FirstCode);
            d->FallbackCode = a.Int("FallbackCode", d->FallbackCode);
            d->Spacing = a.Vector("Spacing");
            d->Scale = a.Float("Scale", 1.0f);
            d->Offset = a.Vector("Offset");
            d->MinimumWidth = a.Float("MinimumWidth", 0.0f);
            d->KerningLimit = a.Int("KerningLimit", -1);
            d->KerningRadius = a.Int("KerningRadius", 1);
            d->KerningSlope = a.Float("KerningSlope", 1.0f);
            d->KerningTolerance = a.Int("KerningTolerance", 1);
            d->GenerateMipmaps = a.Bool("GenerateMipmaps", false);
            d->MaximumLevels = a.Int("MaximumLevels", d->MaximumLevels);
            d->Premultiply = a.Bool("Premultiply", true);
            d->Format = a.Format();
            return d;
        }
        if (type == R::ModelData)
            return std::make_unique<ModelDataDescription>(a.Required("Source"), a.Transform());
        if (type == R::Model)
            return std::make_unique<ModelDescription>(a.Required("Source"), a.Bool("Flag", false), a.Transform());
        if (type == R::Shader)
            return std::make_unique<ShaderDescription>(a.Required("VertexShader"), a.Required("PixelShader"),
                                                       a.Text("Macros"));
        if (type == R::Sound)
            return std::make_unique<SoundDescription>(a.Required("Source"), a.Bool("Compress", false),
                                                      a.Bool("KeepSoundData", false));
        if (type == R::StreamedSound)
            return std::make_unique<StreamedSoundDescription>(a.Required("Source"));
        if (type == R::Text)
            return std::make_unique<TextDescription>(a.Required("Source"));
        if (type == R::Xml)
            return std::make_unique<XmlDescription>(a.Required("Source"));
        if (type == R::Color)
        {
            // Alpha starts at 255 because sscanf leaves unmatched variables alone: "10,20,30"
            // converts three values and stays opaque, "10,20,30,128" sets all four, and "10,20"
            // converts two and throws.
            int r = 0, g = 0, b = 0, alpha = 255;
            std::string text = a.Required("Value");
            if (std::sscanf(text.c_str(), "%d,%d,%d,%d", &r, &g, &b, &alpha) < 3)
                throw FormatException("Bad colour " + text + ".");
            return std::make_unique<ColorDescription>(Color(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                                            static_cast<std::uint8_t>(b),
                                                            static_cast<std::uint8_t>(alpha)));
        }
        throw InvalidOperationException("No description for content type \"" + type + "\".");
    }

} // namespace

// Works in stages: options, manifest, all items built in memory, extracted files, then the
// package. The package comes last, so a bad option, item or extract name ends the run before the
// output is touched. Failures are reported on stderr with exit code 1.
int main(int argc, char** argv)
{
    std::string manifestPath, outputPath;
    std::map<std::string, std::string> roots;
    std::map<std::string, std::string> extracts;
    std::vector<std::uint8_t> directoryKey, dataKey;
    try
    {
        for (int i = 1; i < argc; ++i)
        {
            std::string arg = argv[i];
            // Advances the loop's own index through the reference capture, so the value is
            // consumed and not taken for the next option.
            auto next = [&]() -> std::string
            {
                if (i + 1 >= argc)
                    throw ArgumentException("Missing value after " + arg + ".");
                return argv[++i];
            };
            // Cuts at the first '=', so the name cannot contain one but the path can: "a=b=c"
            // gives "a" and "b=c".
            auto split = [](const std::string& text)
            {
                std::size_t eq = text.find('=');
                if (eq == std::string::npos)
                    throw ArgumentException("Expected name=value: " + text);
                return std::make_pair(text.substr(0, eq), text.substr(eq + 1));
            };
            if (arg == "--manifest")
                manifestPath = next();
            else if (arg == "--output")
                outputPath = next();
            else if (arg == "--root")
                roots.insert(split(next()));
            else if (arg == "--extract")
                extracts.insert(split(next()));
            else if (arg == "--directory-key")
                directoryKey = ParseHex(next());
            else if (arg == "--data-key")
                dataKey = ParseHex(next());
            else if (arg == "--resource-key")
            {
                // Sets both keys at once. Options apply in order, so a later --directory-key or
                // --data-key replaces its half.
                const std::string key = Game::ResourceKey::Build();
                directoryKey.assign(key.begin(), key.end());
                dataKey = {Game::ResourceKey::DataByte};
            }
            else
                throw ArgumentException("Unknown argument " + arg + ".");
        }
        if (manifestPath.empty() || outputPath.empty())
            throw ArgumentException("--manifest and --output are needed.");

        pugi::xml_document manifest;
        if (!manifest.load_file(manifestPath.c_str()))
            throw FormatException("Cannot read the manifest " + manifestPath + ".");
        // Remembered before any folder change. Each item returns here, so relative root folders,
        // extract files and the output path all resolve against the folder the program was started
        // in.
        fs::path start = fs::current_path();
        std::vector<ContentPackageWriter::Item> items;
        std::map<std::string, std::size_t> seen;
        for (pugi::xml_node node : manifest.document_element().children("Item"))
        {
            Attributes a(node);
            ContentPackageWriter::Item item;
            item.Name = a.Required("Name");
            item.TypeName = a.Required("Type");
            if (!ContentCache::IsValidName(item.Name))
                throw FormatException("Item name \"" + item.Name + "\" is not a relative content path.");
            // Stores the index the item will have once it is pushed at the end of this pass; the
            // extract loop uses it to find the bytes. emplace reports false for a name already
            // present, which makes duplicates an error.
            if (!seen.emplace(item.Name, items.size()).second)
                throw FormatException("Item \"" + item.Name + "\" is listed twice.");
            // Items without a Root attribute need a --root source=<folder> on the command line.
            std::string root = a.Text("Root", "source");
            auto folder = roots.find(root);
            if (folder == roots.end())
                throw ArgumentException("Item \"" + item.Name + "\" names the unknown root \"" + root + "\".");
            // Built before the folder changes, so a missing or malformed attribute throws while
            // the working folder is still the starting one.
            std::unique_ptr<IContentDescription> description = MakeDescription(item.TypeName, a);
            // Source files are storage paths under "app:", which maps to the current folder.
            fs::current_path(folder->second);
            std::ostringstream bytes;
            try
            {
                description->Write("app:", bytes);
            }
            catch (...)
            {
                fs::current_path(start);
                throw;
            }
            // The working folder belongs to the whole process. Without this step a relative root
            // "b" after a root "a" would be looked up as a/b.
            fs::current_path(start);
            item.Bytes = std::move(bytes).str();
            items.push_back(std::move(item));
        }
        // Writes chosen items to files of their own as Write serialized them, with neither key
        // applied, since the keys are used only in the package call below.
        for (const auto& [name, file] : extracts)
        {
            auto it = seen.find(name);
            if (it == seen.end())
                throw ArgumentException("No item \"" + name + "\" to extract.");
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(items[it->second].Bytes.data(), static_cast<std::streamsize>(items[it->second].Bytes.size()));
            if (!out)
                throw IOException("Writing " + file + " failed.");
        }
        // Items go in manifest order. Without key options both key vectors are empty here.
        ContentPackageWriter::WriteFile(outputPath, items, directoryKey, dataKey);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "cw_packer: %s\n", e.what());
        return 1;
    }
    return 0;
}
