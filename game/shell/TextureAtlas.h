#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Engine
{
    class Texture;
}

namespace Game
{
    class Subtexture;

    // Names of rectangular regions of textures, so that drawing code can ask for a picture by name
    // without knowing whether it lies alone in its own texture or packed with others into the
    // interface atlas. A name the atlas does not know is taken as the content name of a texture of
    // its own, which the region then covers whole. Main thread only.
    class TextureAtlas
    {
    public:
        // The interface atlas: its texture, its description ("name x y width height" a line, in
        // pixels from the top-left corner) and the prefix of its region names.
        static constexpr const char* AtlasTextureName = "Textures/Atlas/Gui";
        static constexpr const char* AtlasDescriptionName = "Textures/Atlas/GuiRegions";
        static constexpr const char* AtlasPrefix = "Textures/Atlas/";

        // The start-up step: loads the interface atlas from the content cache.
        static void LoadAtlases();
        // Adds one region per description line under prefix + name; a later line of the same name
        // replaces the earlier region. A line with fewer than five fields is an invalid-operation
        // error, a number that is no integer a format error; regions of earlier lines stay.
        static void LoadTextureAtlas(const std::shared_ptr<Engine::Texture>& texture, std::string_view description,
                                     const std::string& prefix);
        // The named region; for an unknown name the texture of that content name, whole (kept, so
        // later lookups return the same object). The content cache's error for an unknown texture
        // propagates and nothing is kept.
        static std::shared_ptr<Subtexture> GetSubtexture(const std::string& name);
        // Forgets every region (tests).
        static void Clear();
    };
} // namespace Game
