/*
 * Maps names to texture regions in one shared table. Loading an atlas turns each described pixel
 * rectangle into texture coordinates and stores it under a prefixed name; a lookup that misses
 * loads a texture by that name and stores it as a whole region. Atlases should be loaded before
 * their names are looked up, because a miss treats the name as a texture of its own.
 */
#include "game/shell/TextureAtlas.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "game/common/TextureRegions.h"
#include "game/shell/Subtexture.h"

#include <unordered_map>

namespace Game
{
    namespace
    {
        std::unordered_map<std::string, std::shared_ptr<Subtexture>>& Regions()
        {
            static std::unordered_map<std::string, std::shared_ptr<Subtexture>> regions;
            return regions;
        }
    } // namespace

    void TextureAtlas::LoadAtlases()
    {
        auto texture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(AtlasTextureName);
        auto description = Engine::ContentCache::Get<std::string>(AtlasDescriptionName);
        LoadTextureAtlas(texture, description, AtlasPrefix);
    }

    void TextureAtlas::LoadTextureAtlas(const std::shared_ptr<Engine::Texture>& texture, std::string_view description,
                                        const std::string& prefix)
    {
        if (!texture)
            throw Engine::ArgumentNullException("texture");
        // Both operands of each division are single precision, the sums whole numbers.
        float width = static_cast<float>(texture->Width());
        float height = static_cast<float>(texture->Height());
        TextureRegions::ParseDescription(
            description,
            [&](std::string_view name, const TextureRegions::Region& r)
            {
                // Pixels become fractions of the texture size. In a texture 256 wide, a region at
                // X 64 with width 32 runs from 0.25 to 0.375.
                Engine::Vector2 topLeft(static_cast<float>(r.X) / width, static_cast<float>(r.Y) / height);
                // The corner is added in unsigned arithmetic, where overflow wraps, since overflow
                // of a signed sum would be undefined.
                Engine::Vector2 bottomRight(
                    static_cast<float>(static_cast<std::int32_t>(static_cast<std::uint32_t>(r.X) +
                                                                 static_cast<std::uint32_t>(r.Width))) / width,
                    static_cast<float>(static_cast<std::int32_t>(static_cast<std::uint32_t>(r.Y) +
                                                                 static_cast<std::uint32_t>(r.Height))) / height);
                // Assignment replaces an entry of the same name, but code already holding the
                // earlier region keeps that object unchanged.
                Regions()[prefix + std::string(name)] = std::make_shared<Subtexture>(texture, topLeft, bottomRight);
            });
    }

    std::shared_ptr<Subtexture> TextureAtlas::GetSubtexture(const std::string& name)
    {
        auto& regions = Regions();
        auto found = regions.find(name);
        if (found != regions.end())
            return found->second;
        // The texture is fetched before the table is touched, so an exception here leaves no entry
        // behind and the next lookup tries again.
        auto texture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(name);
        auto region = std::make_shared<Subtexture>(std::move(texture));
        regions.emplace(name, region);
        return region;
    }

    void TextureAtlas::Clear()
    {
        Regions().clear();
    }
} // namespace Game
