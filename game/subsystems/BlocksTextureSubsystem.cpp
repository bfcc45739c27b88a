/*
 * Holds the block atlas taken from the content cache and takes it again after each graphics device
 * reset. Load subscribes to the reset before it first fetches the texture, and Dispose ends the
 * subscription before it lets the texture go.
 */
#include "game/subsystems/BlocksTextureSubsystem.h"

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"

namespace Game
{
    BlocksTextureSubsystem::BlocksTextureSubsystem() = default;

    BlocksTextureSubsystem::~BlocksTextureSubsystem()
    {
        // The handler captures this, so it must not stay subscribed once the object is gone. After
        // Dispose the token is empty and nothing is removed a second time.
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
        atlasTexture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(DefaultAtlasName);
    }

    void BlocksTextureSubsystem::UnloadTexture()
    {
        // The default atlas belongs to the content cache, so it is neither disposed nor reset
        // here. Only another texture is.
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
