/*
 * Gives the shared string-weapon behaviour the rules and steps of the bow. The whole state sits in
 * the item's data: the draw in bits 0-3 and the arrow as an attachment, so each change swaps the
 * item in the slot. WhileAimed raises the draw, AimCancelled drops it to 0, and Shoot turns it
 * into speed and wear before slackening the string.
 */
#include "game/subsystems/blocks/weapons/BowBehaviourSubsystem.h"

#include <algorithm>
#include <cmath>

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
    namespace
    {
        int Draw(int data)
        {
            return data & 0xF;
        }
        int WithDraw(int data, int draw)
        {
            // Bits above the draw stay as they are: data 0x25 with draw 6 becomes 0x26. The mask
            // keeps a draw over 15 from spilling into them.
            return (data & ~0xF) | (draw & 0xF);
        }
    } // namespace

    // The sway starts at 0.02 crouched or 0.04 otherwise, grows after 2.1 s and has gained its
    // full 0.25 at 7.1 s.
    BowBehaviourSubsystem::BowBehaviourSubsystem()
        : StringWeaponBehaviourSubsystem(Rules{BowContent, ArrowContent, LoadableArrowTypes,
                                               AimedWeapon::SwayRule{0.02f, 0.04f, 0.25f, 2.1f, 5.0f}, 9.0f, 1.2f,
                                               Engine::Vector3::Zero, Engine::Vector3(0.0f, -0.2f, 0.0f)})
    {
    }

    float BowBehaviourSubsystem::ShotSpeed(int draw)
    {
        // The power below 1 favours the first steps: draw 7 gives about 15.8 rather than the 13.1
        // of a straight line, draw 15 the full 28 and draw 0 nothing. The cast avoids an integer
        // division.
        return 28.0f * std::pow(static_cast<float>(draw) / 15.0f, 0.75f);
    }

    bool BowBehaviourSubsystem::TakesProjectile(int weaponData) const
    {
        // Tests whether an attachment is present, not its number, since 0 is a valid arrow type.
        return !LoadedItemBlockBase::GetAttachment(weaponData);
    }

    void BowBehaviourSubsystem::WhileAimed(InventorySlots& inventory, int slot, int value)
    {
        if (!gameClock->PeriodicGameTimeEvent(0.1, 0.0))
            return;
        int data = CellValue::Data(value);
        int draw = std::min(Draw(data) + 1, MaxDraw);
        // At full draw nothing changes, so the item is not swapped again on every tick.
        if (draw != Draw(data))
            AimedWeapon::ReplaceItem(inventory, slot, CellValue::Make(BowContent, 0, WithDraw(data, draw)));
    }

    void BowBehaviourSubsystem::AimCancelled(InventorySlots& inventory, int slot, int value)
    {
        AimedWeapon::ReplaceItem(inventory, slot, CellValue::Make(BowContent, 0, WithDraw(CellValue::Data(value), 0)));
    }

    void BowBehaviourSubsystem::Shoot(const Engine::Ray3& aim, MinerComponent& miner, InventorySlots& inventory,
                                      int slot, int value)
    {
        int data = CellValue::Data(value);
        int draw = Draw(data);
        int newData = data;
        std::optional<int> arrow = LoadedItemBlockBase::GetAttachment(data);
        // A bow without an arrow still goes through the slackening and wear below.
        if (!arrow)
            AimedWeapon::Message(miner, NoArrowMessage);
        else
        {
            Engine::Vector3 launch = AimedWeapon::LaunchPoint(miner, aim, 0.3f, 0.2f);
            Engine::Vector3 aimPoint = aim.Position + 10.0f * aim.Direction;
            Engine::Vector3 d = Engine::Vector3::Normalize(aimPoint - launch);
            // Only half of the strength bonus counts: a factor of 1.5 gives 1.25 times the speed.
            float speed = ShotSpeed(draw) * (0.5f * (AimedWeapon::StrengthFactor(miner) - 1.0f) + 1.0f);
            float spread = *arrow == 0 ? 0.025f : *arrow == 1 ? 0.01f : 0.0f;
            float r1 = Random.Float(-spread, spread);
            float r2 = Random.Float(-spread, spread);
            float r3 = Random.Float(-spread, spread);
            // Normalized again so that the random spread bends the path without changing the
            // speed.
            d = Engine::Vector3::Normalize(d + Engine::Vector3(r1, r2, r3));
            Engine::Vector3 velocity = AimedWeapon::BodyVelocity(miner) + speed * d;
            if (projectiles->FireProjectile(CellValue::Make(ArrowContent, 0, *arrow & 0xF), launch, velocity,
                                            Engine::Vector3::Zero, miner.Creature()) != nullptr)
            {
                // The arrow leaves the bow only once a projectile exists; if none was made, it
                // stays on the string.
                newData = LoadedItemBlockBase::SetAttachment(newData, std::nullopt);
                audio->PlayPositionedSound(ShotSound, 1.0f, Random.Float(-0.1f, 0.1f), launch, 3.0f, true);
            }
        }
        AimedWeapon::ReplaceItem(inventory, slot, CellValue::Make(BowContent, 0, WithDraw(newData, 0)));
        // Wear goes by the draw before release: 2 at 15, 1 from 4 to 14, none below. It follows
        // the swap, which would otherwise write over a change to the slot with a value built from
        // the old data.
        if (draw >= 15)
            miner.WearActiveTool(2);
        else if (draw >= 4)
            miner.WearActiveTool(1);
        // Ends the timing, so the next aim starts again with the small sway.
        AimStartTimes.erase(&miner);
    }

    bool BowBehaviourSubsystem::OnEditInventoryItem(InventorySlots& inventory, int slotIndex, PlayerComponent& player)
    {
        AimedWeapon::TogglePanel(
            player, [](WidgetBase* shown) { return dynamic_cast<ItemStatusPanelWidget*>(shown) != nullptr; },
            [&inventory, slotIndex] { return std::make_shared<ItemStatusPanelWidget>(inventory, slotIndex); });
        return true;
    }
} // namespace Game
