#pragma once

#include <map>
#include <span>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/weapons/AimedWeapon.h"

namespace Game
{
    class AudioSubsystem;
    class GameClockSubsystem;
    class ProjectileSubsystem;

    // What the bow and the crossbow share: the weapon of one content takes one projectile of the
    // kinds it loads, put on it in the inventory; while it is aimed it sways (more the longer it is
    // held) and poses its shooter, a shooter who holds the aim too long lets it go and grumbles, and
    // on release it shoots.
    class StringWeaponBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        struct Rules
        {
            int WeaponContent;
            int ProjectileContent;
            // The kinds of projectile (data bits 0-3) the weapon takes.
            std::span<const int> LoadableKinds;
            AimedWeapon::SwayRule Sway;
            // Seconds of aim after which the shooter gives up.
            float ComplainAfter;
            float HandAngle;
            Engine::Vector3 ItemOffset;
            Engine::Vector3 ItemRotation;
        };

        explicit StringWeaponBehaviourSubsystem(const Rules& rules);

        std::span<const int> HandledBlocks() const override;
        // Finds the clock, the projectiles and the audio (each required).
        void Load(Entities::ValueTree& values) override;
        bool OnAim(const Engine::Ray3& aim, MinerComponent& miner, AimState state) override;
        int GetProcessInventoryItemCapacity(InventorySlots& inventory, int slotIndex, int value) override;
        void ProcessInventoryItem(InventorySlots& inventory, int slotIndex, int value, int count, int processCount,
                                  int& processedValue, int& processedCount) override;

        Engine::RandomGenerator Random;
        std::map<MinerComponent*, double> AimStartTimes;

    protected:
        // Whether the weapon of that data takes a projectile now.
        virtual bool TakesProjectile(int weaponData) const = 0;
        // Each frame of an aim that goes on.
        virtual void WhileAimed(InventorySlots& inventory, int slot, int value);
        // An aim let go of without a shot.
        virtual void AimCancelled(InventorySlots& inventory, int slot, int value);
        virtual void Shoot(const Engine::Ray3& aim, MinerComponent& miner, InventorySlots& inventory, int slot,
                           int value) = 0;

        GameClockSubsystem* gameClock = nullptr;
        ProjectileSubsystem* projectiles = nullptr;
        AudioSubsystem* audio = nullptr;

    private:
        Rules rules;
    };
} // namespace Game
