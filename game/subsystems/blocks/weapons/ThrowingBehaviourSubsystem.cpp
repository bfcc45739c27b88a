/*
 * Poses the thrower while the held item is aimed and launches one item when the aim is completed.
 * OnAim does both and keeps no state between calls, so a cancelled aim has nothing to undo here.
 * It answers false in every case. The item leaves the inventory only after the projectile exists,
 * which keeps a failed launch from costing anything.
 */
#include "game/subsystems/blocks/weapons/ThrowingBehaviourSubsystem.h"

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/PlainModelBlocks.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/FirstPersonItemComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/weapons/AimedWeapon.h"
#include "game/subsystems/world/ProjectileSubsystem.h"

namespace Game
{
    void ThrowingBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        projectiles = Container()->FindSubsystem<ProjectileSubsystem>(true);
    }

    bool ThrowingBehaviourSubsystem::OnAim(const Engine::Ray3& aim, MinerComponent& miner, AimState state)
    {
        CreatureHub* hub = miner.Creature();
        if (state == AimState::InProgress)
        {
            // The active block is looked up on every call, so changing the held item in mid-aim
            // changes the pose as well.
            const bool spear =
                dynamic_cast<const SpearLikeBlock*>(BlockRegistry::Block(miner.ActiveBlockValue())) != nullptr;
            CreatureModelComponent* model = hub != nullptr ? hub->CreatureModel() : nullptr;
            // The hub and its parts may each be missing; the matching part of the pose is then
            // left out and the aim goes on.
            if (model != nullptr)
                model->AimHandAngleOrder(3.2f);
            Entities::Entity* entity = hub != nullptr ? hub->Entity() : nullptr;
            // The sight and the first-person offset are for entities that have this component;
            // others get just the body pose.
            if (auto* firstPerson = entity != nullptr ? entity->FindComponent<FirstPersonItemComponent>() : nullptr)
            {
                AimedWeapon::ShowAimingSight(miner, aim);
                firstPerson->InHandItemOffsetOrder(FirstPersonItemOffset);
                if (spear)
                    firstPerson->InHandItemRotationOrder(FirstPersonSpearRotation);
            }
            if (spear && model != nullptr)
            {
                // This turns the spear in the creature's own hand, apart from the first-person
                // view above, so it also applies to throwers without that view.
                model->InHandItemOffsetOrder(SpearOffset);
                model->InHandItemRotationOrder(SpearRotation);
            }
            return false;
        }
        if (state != AimState::Completed)
            return false;
        Engine::Vector3 start = AimedWeapon::LaunchPoint(miner, aim, 0.4f, 0.0f);
        // The start cancels out, so this is the aim direction at length 1 and the speed below is
        // not scaled by the ray's length. The throw runs parallel to the aim from the launch
        // point.
        Engine::Vector3 dir = Engine::Vector3::Normalize((start + 10.0f * aim.Direction) - start);
        InventorySlots* inventory = miner.Inventory();
        if (inventory == nullptr)
            return false;
        int slot = inventory->ActiveSlotIndex();
        // A negative index means that no slot is active.
        if (slot < 0)
            return false;
        int value = inventory->GetSlotValue(slot);
        // An empty slot may still hold a value, so the count decides whether there is something to
        // throw.
        if (inventory->GetSlotCount(slot) <= 0)
            return false;
        float speed = BlockRegistry::Block(value)->ProjectileSpeed;
        // Half of a player's strength difference goes into the throw: a factor of 1.4 gives 1.2
        // times the speed, and 0.6 gives 0.8 times. Throwers that are not players use the block's
        // speed as it is.
        if (miner.Player() != nullptr)
            speed *= 1.0f + 0.5f * (AimedWeapon::StrengthFactor(miner) - 1.0f);
        // Adding the body's velocity makes a throw on the run fly faster forward and slower
        // backward.
        Engine::Vector3 velocity = AimedWeapon::BodyVelocity(miner) + speed * dir;
        Engine::Vector3 spin = Random.ScaledVector3(5.0f, 10.0f);
        // A null result means nothing was launched, so the item stays in its slot and there is no
        // sound or swing.
        if (projectiles->FireProjectile(value, start, velocity, spin, hub) != nullptr)
        {
            inventory->RemoveSlotItems(slot, 1);
            audio->PlayPositionedSound(ThrowSound, Random.Float(0.2f, 0.3f), Random.Float(-0.2f, 0.2f), aim.Position,
                                       2.0f, true);
            miner.Swing(false);
        }
        return false;
    }
} // namespace Game
