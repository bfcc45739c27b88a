#pragma once

#include <memory>
#include <span>

#include "engine/math/Vector3.h"
#include "entity/Component.h"
#include "game/shell/Updatable.h"
#include "game/view/Drawable.h"

namespace Engine
{
    class Model;
}

namespace Game
{
    class MinerComponent;
    class PlayerComponent;
    class TerrainSubsystem;

    // The held item of a view through a head-mounted display: it takes the per-frame item offset and
    // turn orders as the first-person item does and clears them every update, and draws nothing of
    // its own (the head-mounted views of this platform show no hand).
    class HeadMountedItemComponent : public Entities::Component, public Updatable, public Drawable
    {
    public:
        // The template's parameter naming the hand's model.
        static constexpr const char* HandModelParameter = "HeadMountedHandModelName";

        // The terrain, the entity's player and miner (all required) and the hand's model.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        int UpdateOrder() const override { return 20; }
        void Update(float dt) override;
        std::span<const int> DrawOrders() const override;
        void Draw(Camera& camera, int drawOrder) override;

        Engine::Vector3 InHandItemOffsetOrder() const { return inHandItemOffsetOrder; }
        void InHandItemOffsetOrder(const Engine::Vector3& value) { inHandItemOffsetOrder = value; }
        // Radians.
        Engine::Vector3 InHandItemRotationOrder() const { return inHandItemRotationOrder; }
        void InHandItemRotationOrder(const Engine::Vector3& value) { inHandItemRotationOrder = value; }
        const std::shared_ptr<Engine::Model>& HandModel() const { return handModel; }

    private:
        TerrainSubsystem* terrain = nullptr;
        PlayerComponent* player = nullptr;
        MinerComponent* miner = nullptr;
        std::shared_ptr<Engine::Model> handModel;
        Engine::Vector3 inHandItemOffsetOrder;
        Engine::Vector3 inHandItemRotationOrder;
    };
} // namespace Game
