#pragma once

#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class ExplosionSubsystem;

    // Thrown or shot items that blow up where they hit (their block types name this handler): the
    // hit sets the item off through the explosions, and an item that does not explode flies on.
    class ExplodeOnHitBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        std::span<const int> HandledBlocks() const override { return {}; }
        // Finds the explosions (required).
        void Load(Entities::ValueTree& values) override;
        // True (the projectile goes) when the item exploded at the cell it is in.
        bool OnHitAsProjectile(const std::optional<CellFace>& cellFace, BodyComponent* body, WorldItem& worldItem) override;

    private:
        ExplosionSubsystem* explosions = nullptr;
    };
} // namespace Game
