#pragma once

#include <memory>
#include <span>

#include "engine/math/Vector3.h"
#include "entity/Component.h"
#include "game/shell/Updatable.h"
#include "game/view/Drawable.h"

namespace Engine
{
    class BatchRenderer2D;
    class BatchRenderer3D;
    class Texture;
}

namespace Game
{
    class PlayerComponent;

    // Draws the player's markers into the player's own view: the aim marker far along a ray that an
    // aiming component asks for in each frame, or else a small crosshair straight ahead. Its update
    // comes before the player's other components and forgets the last frame's request.
    class CrosshairComponent : public Entities::Component, public Updatable, public Drawable
    {
    public:
        // The content names of the two pictures.
        static constexpr const char* AimMarkerTextureName = "Textures/Gui/AimMarker";
        static constexpr const char* CrosshairTextureName = "Textures/Gui/Crosshair";

        CrosshairComponent();
        ~CrosshairComponent() override;

        // Finds the player component of the entity (required).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        // Shows the aim marker in this frame, along the ray from origin in the (unit) direction.
        void ShowAimMarker(const Engine::Vector3& origin, const Engine::Vector3& direction);
        bool IsAimMarkerShown() const { return isAimMarkerShown; }
        void IsAimMarkerShown(bool value) { isAimMarkerShown = value; }

        int UpdateOrder() const override { return -100; }
        void Update(float dt) override;
        std::span<const int> DrawOrders() const override;
        void Draw(Camera& camera, int drawOrder) override;

    private:
        void QueueMarker(Camera& camera, const std::shared_ptr<Engine::Texture>& texture, const Engine::Vector3& centre,
                         const Engine::Vector3& direction, float size);

        PlayerComponent* player = nullptr;
        std::unique_ptr<Engine::BatchRenderer2D> renderer2D;
        std::unique_ptr<Engine::BatchRenderer3D> renderer3D;
        Engine::Vector3 aimOrigin;
        Engine::Vector3 aimDirection;
        bool isAimMarkerShown = false;
    };
} // namespace Game
