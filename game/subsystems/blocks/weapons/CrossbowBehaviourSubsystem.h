#pragma once

#include <array>

#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/weapons/StringWeaponBehaviourSubsystem.h"

namespace Game
{
    // The hand-held crossbow (content 200). Its string is drawn in its inventory widget; a fully
    // drawn, empty crossbow takes one bolt in the inventory; it sways while aimed and on release shoots
    // the bolt at 38 cells a second, plus the shooter's own speed.
    class CrossbowBehaviourSubsystem : public StringWeaponBehaviourSubsystem
    {
    public:
        static constexpr int CrossbowContent = Contents::Crossbow;
        static constexpr int BoltContent = Contents::Arrow;
        static constexpr int MaxDraw = 15;
        static constexpr float BoltSpeed = 38.0f;
        // Iron, copper and blasting bolts.
        static constexpr std::array<int, 3> LoadableBoltTypes{5, 6, 7};
        static constexpr const char* ShotSound = "Audio/CrossbowShot";
        static constexpr const char* ReleaseSound = "Audio/CrossbowRelease";
        static constexpr const char* NotDrawnMessage = "Draw the crossbow first";
        static constexpr const char* NoBoltMessage = "Load a bolt first";

        CrossbowBehaviourSubsystem();

        // Opens the crossbow's panel in the player's modal panel, or closes it when it is shown.
        bool OnEditInventoryItem(InventorySlots& inventory, int slotIndex, PlayerComponent& player) override;

    protected:
        // A fully drawn, empty crossbow takes a bolt.
        bool TakesProjectile(int weaponData) const override;
        void Shoot(const Engine::Ray3& aim, MinerComponent& miner, InventorySlots& inventory, int slot,
                   int value) override;
    };
} // namespace Game
