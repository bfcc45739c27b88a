#pragma once

#include <memory>
#include <string>

#include "entity/Component.h"
#include "game/shell/TexturePackCache.h"
#include "game/shell/Updatable.h"

namespace Engine
{
    class Texture;
}

namespace Game
{
    class CreatureModelComponent;
    class FollowerModelComponent;
    class PlayerComponent;

    // What the player wears over the skin. For now it dresses the player's model in the skin the
    // player's record names (a built-in skin or one of the player's own skin files), reloading it
    // whenever the record's skin changes; the worn items and their layers come with the clothing.
    class LayeredSlotsInventory : public Entities::Component, public Updatable
    {
    public:
        LayeredSlotsInventory();
        ~LayeredSlotsInventory() override;

        // Finds the inner model (the creature model), the outer model (where there is one) and the
        // player (required).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;
        // Releases the skins it loaded from files.
        void Dispose() override;

        // Loads the skin when the record names another one and gives it to the inner model.
        void UpdateTextures();

        const std::shared_ptr<Engine::Texture>& SkinTexture() const { return skinTexture; }
        const std::string& SkinName() const { return skinName; }

    private:
        CreatureModelComponent* innerModel = nullptr;
        FollowerModelComponent* outerModel = nullptr;
        PlayerComponent* player = nullptr;
        SkinTextureCache skins;
        std::shared_ptr<Engine::Texture> skinTexture;
        std::string skinName;
    };
} // namespace Game
