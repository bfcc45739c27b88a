#pragma once

#include <array>

#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/weapons/StringWeaponBehaviourSubsystem.h"

namespace Game
{
    // The hand-held bow (content 191). An arrow is put on the string in the inventory; while the
    // bow is aimed it is drawn a step every tenth of a second up to 15 and the aim sways, more the
    // longer it is held; on release the arrow flies with a speed that grows with the draw.
    class BowBehaviourSubsystem : public StringWeaponBehaviourSubsystem
    {
    public:
        static constexpr int BowContent = Contents::Bow;
        static constexpr int ArrowContent = Contents::Arrow;
        static constexpr int MaxDraw = 15;
        // The arrows a bow takes: flint, copper, iron, obsidian, fire and bone arrows.
        static constexpr std::array<int, 6> LoadableArrowTypes{0, 1, 2, 3, 4, 8};
        static constexpr const char* ShotSound = "Audio/BowShot";
        static constexpr const char* NoArrowMessage = "Put an arrow on the bow first";

        BowBehaviourSubsystem();

        // Opens the bow's panel in the player's modal panel, or closes it when it is shown.
        bool OnEditInventoryItem(InventorySlots& inventory, int slotIndex, PlayerComponent& player) override;

        // The speed of an arrow shot at a draw, before the shooter's strength.
        static float ShotSpeed(int draw);

    protected:
        // An empty bow takes an arrow.
        bool TakesProjectile(int weaponData) const override;
        // Draws the string a step every tenth of a second.
        void WhileAimed(InventorySlots& inventory, int slot, int value) override;
        // Lets the string go slack.
        void AimCancelled(InventorySlots& inventory, int slot, int value) override;
        void Shoot(const Engine::Ray3& aim, MinerComponent& miner, InventorySlots& inventory, int slot,
                   int value) override;
    };
} // namespace Game
