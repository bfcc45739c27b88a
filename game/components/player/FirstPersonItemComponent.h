#pragma once

#include <memory>
#include <optional>
#include <span>

#include "engine/math/Vector3.h"
#include "entity/Component.h"
#include "game/shell/Updatable.h"
#include "game/view/Drawable.h"

namespace Engine
{
    class BatchRenderer3D;
    class Model;
} // namespace Engine

namespace Game
{
    class BlockDrawContext;
    class MinerComponent;
    class PlayerComponent;
    class TerrainSubsystem;

    // What the player holds in the first-person view: the bare hand in the player's own skin, or the
    // held block. It follows the eyes with a small lagging sway, bobs with the gait and dips out and
    // back in when the held item changes; it draws only for the camera that shows this player in
    // first person, in front of the world.
    class FirstPersonItemComponent : public Entities::Component, public Updatable, public Drawable
    {
    public:
        // The template's parameter naming the hand's model.
        static constexpr const char* HandModelParameter = "HandModelName";

        FirstPersonItemComponent();
        ~FirstPersonItemComponent() override;

        // The terrain, the entity's player and miner (all required) and the hand's model.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        int UpdateOrder() const override { return 20; }
        void Update(float dt) override;
        std::span<const int> DrawOrders() const override;
        void Draw(Camera& camera, int drawOrder) override;

        // Orders for this frame: where the item is pushed and how it is turned (radians).
        Engine::Vector3 InHandItemOffsetOrder() const { return inHandItemOffsetOrder; }
        void InHandItemOffsetOrder(const Engine::Vector3& value) { inHandItemOffsetOrder = value; }
        Engine::Vector3 InHandItemRotationOrder() const { return inHandItemRotationOrder; }
        void InHandItemRotationOrder(const Engine::Vector3& value) { inHandItemRotationOrder = value; }

        // The cell value shown (0: the bare hand), the sway (yaw, pitch), the swap's phase and the
        // smoothed offset and turn.
        int DisplayedValue() const { return displayedValue; }
        float SwayYaw() const { return swayYaw; }
        float SwayPitch() const { return swayPitch; }
        float SwapPhase() const { return swapPhase; }
        Engine::Vector3 ItemOffset() const { return itemOffset; }
        Engine::Vector3 ItemRotation() const { return itemRotation; }
        // Whether the last draw drew anything.
        bool LastDrawn() const { return lastDrawn; }

    private:
        void DrawHand(Camera& camera, const Engine::Matrix& animation, const Engine::Matrix& sway,
                      const Engine::Matrix& eye, const Engine::Vector3& eyePosition);
        void DrawBlock(Camera& camera, const Engine::Matrix& animation, const Engine::Matrix& sway,
                       const Engine::Matrix& eye, const Engine::Vector3& eyePosition);

        TerrainSubsystem* terrain = nullptr;
        MinerComponent* miner = nullptr;
        PlayerComponent* player = nullptr;
        std::shared_ptr<Engine::Model> handModel;
        std::unique_ptr<BlockDrawContext> drawContext;
        std::unique_ptr<Engine::BatchRenderer3D> renderer;
        int displayedValue = 0;
        std::optional<Engine::Vector3> previousEyeAngles;
        float swayYaw = 0.0f;
        float swayPitch = 0.0f;
        float swapPhase = 0.0f;
        float pokePhase = 0.0f;
        Engine::Vector3 itemOffset;
        Engine::Vector3 itemRotation;
        double nextLightTime = 0.0;
        float handLight = 1.0f;
        int blockLight = 15;
        Engine::Vector3 inHandItemOffsetOrder;
        Engine::Vector3 inHandItemRotationOrder;
        bool lastDrawn = false;
    };
} // namespace Game
