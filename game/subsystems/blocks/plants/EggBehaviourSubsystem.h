#pragma once

#include <array>

#include "engine/math/RandomGenerator.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class CreatureSpawnSubsystem;
    class WorldInfoSubsystem;

    // Hatches thrown eggs (content 118): an egg that hits something as a projectile may hatch into a
    // young creature of the kind the egg names, at the egg's position, unless the world already holds
    // too many creatures. The egg is used up either way. Boiled eggs never hatch; outside the
    // creative mode a laid egg hatches only now and then, any other always.
    class EggBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int Index = Contents::Egg;
        static constexpr int CreatureLimit = 45;
        // The chance of a laid egg outside the creative mode.
        static constexpr float LaidEggChance = 0.15f;
        // The hatchling fades in over this many seconds.
        static constexpr float HatchFadeIn = 0.25f;
        static constexpr const char* TooManyMessage = "Too many creatures: the egg did not hatch";

        std::span<const int> HandledBlocks() const override { return handled; }
        void Load(Entities::ValueTree& values) override;
        // Always true: the egg is gone.
        bool OnHitAsProjectile(const std::optional<CellFace>& cellFace, BodyComponent* body,
                               WorldItem& worldItem) override;

    private:
        static constexpr std::array<int, 1> handled{Index};
        WorldInfoSubsystem* worldInfo = nullptr;
        CreatureSpawnSubsystem* creatureSpawn = nullptr;
        Engine::RandomGenerator random;
    };
} // namespace Game
