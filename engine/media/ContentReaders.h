#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace Engine
{
    class ContentObject;

    // The content type names that packages store and readers serve, and the registration of the
    // engine's own readers with the content cache.
    namespace ContentReaders
    {
        inline constexpr std::string_view Texture = "Texture";
        inline constexpr std::string_view Image = "Image";
        inline constexpr std::string_view GlyphFont = "GlyphFont";
        inline constexpr std::string_view Model = "Model";
        inline constexpr std::string_view ModelData = "ModelData";
        inline constexpr std::string_view Shader = "Shader";
        inline constexpr std::string_view Sound = "SoundBuffer";
        inline constexpr std::string_view StreamedSound = "StreamingSource";
        inline constexpr std::string_view Text = "String";
        inline constexpr std::string_view Xml = "XElement";
        inline constexpr std::string_view Color = "Color";

        // Registers one reader per content type name (an earlier registration of a name wins).
        void RegisterBuiltinReaders();
        // The content type name of a C++ type held by the cache; the compiler's name for others.
        std::string TypeNameOf(const std::type_info& type);
        // Textures (and derived types), models and glyph fonts: reread after a device reset.
        bool IsDeviceContent(const ContentObject& content);
        // Sound buffers: uploaded to the audio device, so read again when a new device opens.
        bool IsSoundContent(const ContentObject& content);
    } // namespace ContentReaders
} // namespace Engine
