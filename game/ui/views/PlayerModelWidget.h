#pragma once

#include "game/shell/content/TexturePackCache.h"
#include "game/ui/panels/CanvasWidget.h"

#include <memory>
#include <optional>
#include <string>

namespace Engine
{
    class Texture;
}

namespace Game
{
    class ModelWidget;

    // A player figure of one class in a skin (by name, through a skin cache, or as a texture), framed
    // whole or by the head. A horizontal drag that starts on it spins it, and it swings back to face
    // the viewer once let go. With a seed, the head (and the arms) move gently on their own, driven
    // by noise of the frame clock.
    class PlayerModelWidget : public CanvasWidget
    {
    public:
        static constexpr const char* HeadBoneName = "Head";
        static constexpr const char* FirstArmBoneName = "Hand1";
        static constexpr const char* SecondArmBoneName = "Hand2";

        PlayerModelWidget();

        // Null: the widget's own cache. A cache given empties the own one.
        SkinTextureCache* SkinCache() const { return skinCache; }
        void SkinCache(SkinTextureCache* value);
        // 0 the whole body, 1 the head; any other value fails at the next measure.
        int CameraShot() const { return cameraShot; }
        void CameraShot(int value) { cameraShot = value; }
        // 0 still; positive: that seed; negative: a seed of the widget's own.
        int AnimateHeadSeed() const { return animateHeadSeed; }
        void AnimateHeadSeed(int value) { animateHeadSeed = value; }
        int AnimateHandsSeed() const { return animateHandsSeed; }
        void AnimateHandsSeed(int value) { animateHandsSeed = value; }
        bool UseOuterModel() const { return useOuterModel; }
        void UseOuterModel(bool value) { useOuterModel = value; }
        int PlayerClass() const { return playerClass; }
        void PlayerClass(int value) { playerClass = value; }
        // Empty: Texture is shown.
        const std::string& CharacterSkinName() const { return characterSkinName; }
        void CharacterSkinName(const std::string& value) { characterSkinName = value; }
        const std::shared_ptr<Engine::Texture>& Texture() const { return texture; }
        void Texture(std::shared_ptr<Engine::Texture> value) { texture = std::move(value); }
        const std::shared_ptr<Engine::Texture>& OuterModelTexture() const { return outerModelTexture; }
        void OuterModelTexture(std::shared_ptr<Engine::Texture> value) { outerModelTexture = std::move(value); }

        float Rotation() const { return rotation; }
        ModelWidget& ModelView() const { return *modelView; }

        void Update() override;
        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;

    private:
        int Seed(int seed) const;

        std::shared_ptr<ModelWidget> modelViewOwner;
        ModelWidget* modelView;
        SkinTextureCache ownSkinCache;
        SkinTextureCache* skinCache;
        std::string characterSkinName;
        std::shared_ptr<Engine::Texture> texture;
        std::shared_ptr<Engine::Texture> outerModelTexture;
        std::optional<Engine::Vector2> dragPosition;
        // A press went on in the last update.
        bool pressHeld = false;
        float rotation = 0.0f;
        int cameraShot = 0;
        int animateHeadSeed = 0;
        int animateHandsSeed = 0;
        bool useOuterModel = false;
        int playerClass = 0;
    };
} // namespace Game
