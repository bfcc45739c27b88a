/*
 * Runs loading, aiming and release for a weapon that shoots one projectile at a time, with the
 * figures taken from a Rules value. A derived class says when the weapon can be loaded and how it
 * shoots, and may hook into the aim. Loading goes through the inventory calls: first the capacity
 * check, then the processing. Aiming arrives as a run of OnAim calls, tied together by the start
 * time kept for each miner.
 */
#include "game/subsystems/blocks/weapons/StringWeaponBehaviourSubsystem.h"

#include <algorithm>

#include "entity/EntityContainer.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/ProjectileSubsystem.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    // The rules are copied, but LoadableKinds is a span, so the array behind it must outlive this
    // object.
    StringWeaponBehaviourSubsystem::StringWeaponBehaviourSubsystem(const Rules& rules) : rules(rules) {}

    std::span<const int> StringWeaponBehaviourSubsystem::HandledBlocks() const
    {
        // The span points into this object's own rules, so it is valid only as long as the object
        // lives.
        return {&rules.WeaponContent, 1};
    }

    void StringWeaponBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        projectiles = Container()->FindSubsystem<ProjectileSubsystem>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        BlockBehaviourSubsystem::Load(values);
    }

    int StringWeaponBehaviourSubsystem::GetProcessInventoryItemCapacity(InventorySlots& inventory, int slotIndex,
                                                                        int value)
    {
        // A capacity of 0 refuses the item. The item's content and kind are checked first, then
        // the weapon in the slot, and last the derived class is asked whether that weapon has
        // room.
        if (CellValue::Content(value) != rules.ProjectileContent)
            return 0;
        int kind = CellValue::Data(value) & 0xF;
        if (std::find(rules.LoadableKinds.begin(), rules.LoadableKinds.end(), kind) == rules.LoadableKinds.end())
            return 0;
        int weapon = inventory.GetSlotValue(slotIndex);
        if (CellValue::Content(weapon) != rules.WeaponContent)
            return 0;
        return TakesProjectile(CellValue::Data(weapon)) ? 1 : 0;
    }

    void StringWeaponBehaviourSubsystem::ProcessInventoryItem(InventorySlots& inventory, int slotIndex, int value,
                                                              int count, int processCount, int& processedValue,
                                                              int& processedCount)
    {
        // LoadOne is not given the loadable kinds; the capacity check above is where an unsuitable
        // kind is turned away.
        AimedWeapon::LoadOne(inventory, slotIndex, rules.WeaponContent, value, count, processCount, processedValue,
                             processedCount);
    }

    bool StringWeaponBehaviourSubsystem::OnAim(const Engine::Ray3& aim, MinerComponent& miner, AimState state)
    {
        std::optional<AimedWeapon::Aiming> aiming =
            AimedWeapon::Begin(aim, miner, rules.WeaponContent, AimStartTimes, gameClock->GameTime(), rules.Sway);
        // With no aim to work on, nothing is posed or shot and none of the hooks run.
        if (!aiming)
            return false;
        InventorySlots& inventory = *aiming->Inventory;
        switch (state)
        {
        case AimState::InProgress:
            // Reaching the limit exactly already counts as too long. Returning true here skips the
            // sight, the pose and WhileAimed for this call.
            if (aiming->AimTime >= rules.ComplainAfter)
            {
                AimedWeapon::Complain(miner);
                return true;
            }
            // The sight is drawn along the swayed ray, and Shoot is given the swayed ray too, so
            // the player sees the sway that the shot will have.
            AimedWeapon::ShowAimingSight(miner, aiming->Swayed);
            AimedWeapon::Pose(miner, rules.HandAngle, rules.ItemOffset, rules.ItemRotation);
            WhileAimed(inventory, aiming->Slot, aiming->Value);
            return false;
        case AimState::Cancelled:
            AimCancelled(inventory, aiming->Slot, aiming->Value);
            // The hook runs first, then the start time is dropped, so a later aim by this miner is
            // not timed from this one.
            AimStartTimes.erase(&miner);
            return false;
        case AimState::Completed:
            Shoot(aiming->Swayed, miner, inventory, aiming->Slot, aiming->Value);
            return false;
        }
        return false;
    }

    // Both hooks do nothing by default, so a weapon that does not change while it is aimed need
    // not override them.
    void StringWeaponBehaviourSubsystem::WhileAimed(InventorySlots&, int, int) {}

    void StringWeaponBehaviourSubsystem::AimCancelled(InventorySlots&, int, int) {}
} // namespace Game
