/*
 * Ties the built-in content type names to the readers that load them and to the C++ types their
 * objects are stored as. RegisterBuiltinReaders serves the way from a package item to an object,
 * TypeNameOf the way from an object's type back to a name. The two tables cover the same names and
 * have to be changed together. The two predicates sort loaded objects into those bound to the
 * graphics device and those bound to the audio device.
 */
#include "engine/media/ContentReaders.h"

#include "engine/audio/SoundBuffer.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "engine/math/Color.h"
#include "engine/media/ContentCache.h"
#include "engine/media/FontContent.h"
#include "engine/media/ImageContent.h"
#include "engine/media/ModelContent.h"
#include "engine/media/ShaderContent.h"
#include "engine/media/SoundContent.h"
#include "engine/media/TextContent.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ModelData.h"
#include "engine/media/data/StreamingSource.h"

#include <pugixml.hpp>

#include <typeindex>
#include <unordered_map>

namespace Engine::ContentReaders
{
    // Since the first reader of a name wins, a reader registered for one of these names before
    // this call stays in use.
    void RegisterBuiltinReaders()
    {
        ContentCache::RegisterReader(std::string(Texture), std::make_shared<TextureContentReader>());
        ContentCache::RegisterReader(std::string(Image), std::make_shared<ImageContentReader>());
        ContentCache::RegisterReader(std::string(GlyphFont), std::make_shared<GlyphFontContentReader>());
        ContentCache::RegisterReader(std::string(Model), std::make_shared<ModelContentReader>());
        ContentCache::RegisterReader(std::string(ModelData), std::make_shared<ModelDataContentReader>());
        ContentCache::RegisterReader(std::string(Shader), std::make_shared<ShaderContentReader>());
        ContentCache::RegisterReader(std::string(Sound), std::make_shared<SoundContentReader>());
        ContentCache::RegisterReader(std::string(StreamedSound), std::make_shared<StreamedSoundContentReader>());
        ContentCache::RegisterReader(std::string(Text), std::make_shared<TextContentReader>());
        ContentCache::RegisterReader(std::string(Xml), std::make_shared<XmlContentReader>());
        ContentCache::RegisterReader(std::string(Color), std::make_shared<ColorContentReader>());
    }

    std::string TypeNameOf(const std::type_info& type)
    {
        // Inside this namespace the bare names are the content type names, so the classes need the
        // Engine:: prefix. Keys are the exact stored types: a shared pointer to a class derived
        // from Texture does not match the Texture entry.
        static const std::unordered_map<std::type_index, std::string_view> names = {
            {typeid(std::shared_ptr<Engine::Texture>), Texture},
            {typeid(std::shared_ptr<Engine::Image>), Image},
            {typeid(std::shared_ptr<Engine::GlyphFont>), GlyphFont},
            {typeid(std::shared_ptr<Engine::Model>), Model},
            {typeid(std::shared_ptr<Engine::ModelData>), ModelData},
            {typeid(std::shared_ptr<Engine::Shader>), Shader},
            {typeid(std::shared_ptr<Engine::SoundBuffer>), Sound},
            {typeid(std::shared_ptr<Engine::StreamingSource>), StreamedSound},
            {typeid(std::string), Text},
            {typeid(std::shared_ptr<pugi::xml_document>), Xml},
            {typeid(Engine::Color), Color},
        };
        auto it = names.find(std::type_index(type));
        // A type outside the table still gets a name, but type.name() depends on the compiler, so
        // it should not be saved or compared across builds.
        return it != names.end() ? std::string(it->second) : std::string(type.name());
    }

    bool IsDeviceContent(const ContentObject& content)
    {
        // The cast also accepts classes derived from Texture, and gives null when the object is no
        // graphics resource. As matches only the exact stored type, so models and glyph fonts must
        // be held as precisely these shared pointers. Shaders and ModelData yield false.
        return std::dynamic_pointer_cast<Engine::Texture>(content.Resource()) != nullptr ||
               content.As<std::shared_ptr<Engine::Model>>() != nullptr ||
               content.As<std::shared_ptr<Engine::GlyphFont>>() != nullptr;
    }

    bool IsSoundContent(const ContentObject& content)
    {
        // Streamed sounds are stored as StreamingSource and so do not count here.
        return content.As<std::shared_ptr<Engine::SoundBuffer>>() != nullptr;
    }
} // namespace Engine::ContentReaders
