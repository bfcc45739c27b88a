#pragma once

#include <optional>

#include "entity/Component.h"

namespace Game
{
    class FrameComponent;

    // Marks an entity that the entity storage may take out of the world while no camera is near
    // and bring back when one comes (creatures). While an exemption is set (a creature a player
    // rides, say) it stays in the world however far it goes.
    class StorableComponent : public Entities::Component
    {
    public:
        // Finds the frame (required); reads "StoreWhenFar".
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        bool StoreWhenFar() const { return storeWhenFar; }
        void StoreWhenFar(bool value) { storeWhenFar = value; }
        const std::optional<int>& Exemption() const { return exemption; }
        void Exemption(std::optional<int> value) { exemption = value; }
        FrameComponent* Frame() const { return frame; }

        // Takes the entity out of the world (and disposes it).
        void RemoveFromWorld();

    private:
        FrameComponent* frame = nullptr;
        bool storeWhenFar = true;
        std::optional<int> exemption;
    };
} // namespace Game
