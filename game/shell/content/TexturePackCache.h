#pragma once

#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"

#include <map>
#include <memory>
#include <string>

namespace Game
{
    class SkinPackManager;
    class TexturePackManager;

    // Loaded pack textures by item name, kept by the screens and world subsystems that draw with
    // packs. Clear disposes what it loaded itself; textures the content cache owns (the shipped
    // atlas, the built-in skins) are left alone.
    template <typename Manager> class PackTextureCache
    {
    public:
        // The cached texture, else the manager's texture of the name, kept.
        const std::shared_ptr<Engine::Texture>& GetTexture(const std::string& name)
        {
            auto found = textures.find(name);
            if (found != textures.end())
                return found->second;
            return textures.emplace(name, Manager::LoadTexture(name)).first->second;
        }
        bool Contains(const std::string& name) const { return textures.count(name) != 0; }
        void Clear()
        {
            for (auto& [name, texture] : textures)
                if (texture && !Engine::ContentCache::Contains(texture))
                    texture->Dispose();
            textures.clear();
        }

    private:
        std::map<std::string, std::shared_ptr<Engine::Texture>> textures;
    };

    using TexturePackCache = PackTextureCache<TexturePackManager>;
    using SkinTextureCache = PackTextureCache<SkinPackManager>;
} // namespace Game
