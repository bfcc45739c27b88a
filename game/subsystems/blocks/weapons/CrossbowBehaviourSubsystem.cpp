/*
 * Gives the shared string-weapon behaviour the rules of the crossbow. Draw and bolt are both kept
 * in the item's data, and a bolt can be loaded or shot only at draw 15. Aiming does not change the
 * draw here; Shoot reads it, fires if it can, and then lets the string go in every case.
 */
#include "game/subsystems/blocks/weapons/CrossbowBehaviourSubsystem.h"

#include <algorithm>

#include "engine/math/MathHelpers.h"
#include "game/blocks/items/LoadedItemBlockBase.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/weapons/AimedWeapon.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/ProjectileSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/ui/inventory/AimedWeaponWidget.h"

namespace Game
{
    // The sway gains 0.15 between 2.5 s and 8.5 s of aiming, so uncrouched it rises from 0.03 to
    // 0.18.
    CrossbowBehaviourSubsystem::CrossbowBehaviourSubsystem()
        : StringWeaponBehaviourSubsystem(Rules{CrossbowContent, BoltContent, LoadableBoltTypes,
                                               AimedWeapon::SwayRule{0.01f, 0.03f, 0.15f, 2.5f, 6.0f}, 10.0f, 1.3f,
                                               Engine::Vector3(-0.08f, -0.1f, 0.07f),
                                               Engine::Vector3(-1.55f, 0.0f, 0.0f)})
    {
    }

    bool CrossbowBehaviourSubsystem::TakesProjectile(int weaponData) const
    {
        // The string comes first, then the bolt: draw 14 is refused, and so is a crossbow that
        // already holds a bolt of whatever type.
        return !LoadedItemBlockBase::GetAttachment(weaponData) && (weaponData & 0xF) == MaxDraw;
    }

    void CrossbowBehaviourSubsystem::Shoot(const Engine::Ray3& aim, MinerComponent& miner, InventorySlots& inventory,
                                           int slot, int value)
    {
        int data = CellValue::Data(value);
        int newData = data;
        int draw = data & 0xF;
        // Taken before the branches because the release sound below needs it even when no bolt
        // flies.
        Engine::Vector3 eye = AimedWeapon::EyePosition(miner, aim);
        // The draw is tested before the bolt, so the player is told the steps in the order in
        // which they must be done.
        if (draw != MaxDraw)
            AimedWeapon::Message(miner, NotDrawnMessage);
        else if (std::optional<int> bolt = LoadedItemBlockBase::GetAttachment(data); !bolt)
            AimedWeapon::Message(miner, NoBoltMessage);
        else
        {
            Engine::Vector3 launch = AimedWeapon::LaunchPoint(miner, aim, 0.3f, 0.2f);
            // The launch point lies beside the eyes, so the bolt is sent to a point 10 units along
            // the aim and meets the aim line there.
            Engine::Vector3 aimPoint = aim.Position + 10.0f * aim.Direction;
            Engine::Vector3 d = Engine::Vector3::Normalize(aimPoint - launch);
            // Neither strength nor random spread enters here, unlike with the bow; only the
            // shooter's own motion is added.
            Engine::Vector3 velocity = AimedWeapon::BodyVelocity(miner) + BoltSpeed * d;
            if (projectiles->FireProjectile(CellValue::Make(BoltContent, 0, *bolt & 0xF), launch, velocity,
                                            Engine::Vector3::Zero, miner.Creature()) != nullptr)
            {
                newData = LoadedItemBlockBase::SetAttachment(newData, std::nullopt);
                audio->PlaySoundDelayed(ShotSound, 1.0f, Random.Float(-0.1f, 0.1f), eye, 3.0f, 0.05f);
            }
        }
        // Clears the draw and keeps the rest, so 0x2F becomes 0x20. A bolt that could not be fired
        // therefore stays loaded, but the string must be drawn again.
        AimedWeapon::ReplaceItem(inventory, slot, CellValue::Make(CrossbowContent, 0, newData & ~0xF));
        // Uses the draw from before the swap. Letting go a partly drawn or unloaded string also
        // costs wear and is heard; a slack one does neither.
        if (draw != 0)
        {
            miner.WearActiveTool(1);
            audio->PlaySoundDelayed(ReleaseSound, 1.0f, Random.Float(-0.1f, 0.1f), eye, 3.0f, 0.0f);
        }
        // Without this the next aim would go on from the old start time, with its sway already
        // grown.
        AimStartTimes.erase(&miner);
    }

    bool CrossbowBehaviourSubsystem::OnEditInventoryItem(InventorySlots& inventory, int slotIndex,
                                                         PlayerComponent& player)
    {
        AimedWeapon::TogglePanel(
            player, [](WidgetBase* shown) { return dynamic_cast<ItemLevelPanelWidget*>(shown) != nullptr; },
            [&inventory, slotIndex] { return std::make_shared<ItemLevelPanelWidget>(inventory, slotIndex); });
        return true;
    }
} // namespace Game
