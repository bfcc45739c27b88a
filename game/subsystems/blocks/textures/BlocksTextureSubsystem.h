#pragma once

#include <memory>
#include <optional>

#include "engine/core/Event.h"
#include "entity/Subsystem.h"

namespace Engine
{
    class Texture;
}

namespace Game
{
    // Holds the block atlas of the open world: 16 x 16 square tiles from which terrain and block
    // items are drawn. Loaded when the world loads and again after the graphics device was reset.
    class BlocksTextureSubsystem : public Entities::Subsystem
    {
    public:
        // The content name of the shared default atlas.
        static constexpr const char* DefaultAtlasName = "Textures/Blocks";

        BlocksTextureSubsystem();
        ~BlocksTextureSubsystem() override;

        const std::shared_ptr<Engine::Texture>& AtlasTexture() const { return atlasTexture; }
        void AtlasTexture(std::shared_ptr<Engine::Texture> value) { atlasTexture = std::move(value); }

        void Load(Entities::ValueTree& values) override;
        void Dispose() override;

        // Loads the atlas of the world's block-texture pack, or the shared default atlas.
        void LoadTexture();
        // Releases an atlas of the world's own; the shared default atlas stays (it belongs to the
        // content cache).
        void UnloadTexture();
        // Whether the texture is the shared default atlas.
        static bool IsDefaultTexture(const std::shared_ptr<Engine::Texture>& texture);

    private:
        void OnDeviceReset();

        std::shared_ptr<Engine::Texture> atlasTexture;
        std::optional<Engine::Event<>::Token> deviceResetToken;
    };
} // namespace Game
