#include "game/subsystems/blocks/textures/BlocksTextureSubsystem.h"

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "entity/EntityContainer.h"
#include "game/shell/content/TexturePackManager.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    BlocksTextureSubsystem::BlocksTextureSubsystem() = default;

    BlocksTextureSubsystem::~BlocksTextureSubsystem()
    {
        if (deviceResetToken)
            Engine::GraphicsDevice::DeviceReset.Remove(*deviceResetToken);
    }

    void BlocksTextureSubsystem::Load(Entities::ValueTree& /*values*/)
    {
        deviceResetToken = Engine::GraphicsDevice::DeviceReset.Add([this] { OnDeviceReset(); });
        LoadTexture();
    }

    void BlocksTextureSubsystem::Dispose()
    {
        if (deviceResetToken)
        {
            Engine::GraphicsDevice::DeviceReset.Remove(*deviceResetToken);
            deviceResetToken.reset();
        }
        UnloadTexture();
    }

    void BlocksTextureSubsystem::LoadTexture()
    {
        // The world's block-texture pack; none, a missing or a broken one is drawn with the default
        // atlas.
        auto* info = Container()->FindSubsystem<WorldInfoSubsystem>(false);
        const std::string name = info != nullptr ? info->WorldSettings->BlocksTextureName : std::string();
        atlasTexture = name.empty() ? nullptr : TexturePackManager::LoadTexture(name);
        if (!atlasTexture)
            atlasTexture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(DefaultAtlasName);
    }

    void BlocksTextureSubsystem::UnloadTexture()
    {
        if (atlasTexture && !IsDefaultTexture(atlasTexture))
        {
            atlasTexture->Dispose();
            atlasTexture.reset();
        }
    }

    bool BlocksTextureSubsystem::IsDefaultTexture(const std::shared_ptr<Engine::Texture>& texture)
    {
        return texture && Engine::ContentCache::GetName(texture, false) == DefaultAtlasName;
    }

    void BlocksTextureSubsystem::OnDeviceReset()
    {
        // The default atlas is refilled in place by the content cache; an atlas of the world's own
        // would be released here before the new one is taken.
        UnloadTexture();
        LoadTexture();
    }
} // namespace Game
