/*
 * Loads, cocks and fires a muzzle-loaded firearm whose whole state lives in its item data. The
 * load state climbs from 0 to 3 as powder, wad and shot go in through ProcessInventoryItem, in
 * that order only. OnAim cocks the firearm during a long enough aim, and on release passes a
 * cocked one to Fire, which sends out the projectiles and sets the load state back to 0. Each aim
 * frame gathers its changes in one data value and swaps the item at most once, at the end.
 */
#include "game/subsystems/blocks/weapons/FirearmBehaviourSubsystem.h"

#include <memory>

#include "entity/EntityContainer.h"
#include "game/blocks/items/LoadedItemBlockBase.h"
#include "game/blocks/items/TwoPoseItemBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/weapons/AimedWeapon.h"
#include "game/subsystems/particles/DirectionalBurstParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/NoiseSubsystem.h"
#include "game/subsystems/world/ProjectileSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/ui/inventory/AimedWeaponWidget.h"

namespace Game
{
    void FirearmBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        // The other methods use these pointers without a null check, so Load must have run before
        // any of them.
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        projectiles = Container()->FindSubsystem<ProjectileSubsystem>(true);
        particles = Container()->FindSubsystem<ParticleSubsystem>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        noise = Container()->FindSubsystem<NoiseSubsystem>(true);
        BlockBehaviourSubsystem::Load(values);
    }

    int FirearmBehaviourSubsystem::GetProcessInventoryItemCapacity(InventorySlots& inventory, int slotIndex, int value)
    {
        int firearm = inventory.GetSlotValue(slotIndex);
        if (CellValue::Content(firearm) != FirearmContent || inventory.GetSlotCount(slotIndex) <= 0)
            return 0;
        // The load state names the one item that fits next, and one piece at a time: powder at 0,
        // wad at 1, shot at 2. A fully loaded firearm takes nothing.
        switch (LoadState(CellValue::Data(firearm)))
        {
        case 0:
            return CellValue::Content(value) == PowderContent ? 1 : 0;
        case 1:
            return CellValue::Content(value) == WadContent ? 1 : 0;
        case 2:
            // The cannon keeps kinds 0..14 of shot; a kind beyond that would be stored as another.
            return CellValue::Content(value) == ShotContent &&
                           (CellValue::Data(value) & 0xF) <= LoadedItemBlockBase::MaxAttachment
                       ? 1
                       : 0;
        default:
            return 0;
        }
    }

    void FirearmBehaviourSubsystem::ProcessInventoryItem(InventorySlots& inventory, int slotIndex, int value,
                                                         int count, int processCount, int& processedValue,
                                                         int& processedCount)
    {
        // The outputs start as the whole offer, so each refusal below hands it back untouched.
        processedValue = value;
        processedCount = count;
        // The capacity is asked again here, so an item that does not fit the current step is not
        // used up even if the caller did not ask first.
        if (processCount != 1 || GetProcessInventoryItemCapacity(inventory, slotIndex, value) != 1)
            return;
        processedValue = 0;
        processedCount = 0;
        int data = CellValue::Data(inventory.GetSlotValue(slotIndex));
        int state = LoadState(data);
        // Stays empty except at the shot step. Passing it on at the powder and wad steps clears
        // the attachment, so no earlier shot kind can linger in a new load.
        std::optional<int> shot;
        if (state == 2)
            shot = CellValue::Data(value) & 0xF;
        // Moves on one step: shot of kind 0 put in at state 2 gives state 3 with attachment 0.
        data = TwoPoseItemBlock212::SetSelector(data, state + 1);
        data = LoadedItemBlockBase::SetAttachment(data, shot);
        AimedWeapon::ReplaceItem(inventory, slotIndex, CellValue::Make(FirearmContent, 0, data));
    }

    FirearmBehaviourSubsystem::Discharge FirearmBehaviourSubsystem::DischargeOf(std::optional<int> shotKind)
    {
        // A count of 0 makes the firing loop run no times, so nothing flies.
        if (!shotKind)
            return Discharge{0, 0, Engine::Vector3::Zero, 0.0f};
        switch (*shotKind)
        {
        case 1:
            // Kind 1 bursts into eight pieces of kind 2. The spread of 0.25 along the line of fire
            // varies their speed, from 80 * 0.75 = 60 to 80 * 1.25 = 100, so they also string out
            // in depth.
            return Discharge{CellValue::Make(ShotContent, 0, 2), 8, Engine::Vector3(0.04f, 0.04f, 0.25f), 80.0f};
        case 2:
            return Discharge{CellValue::Make(ShotContent, 0, 2), 1, Engine::Vector3(0.06f, 0.06f, 0.0f), 60.0f};
        default:
            // The remaining kinds fly as themselves, straight and fastest.
            return Discharge{CellValue::Make(ShotContent, 0, *shotKind & 15), 1, Engine::Vector3::Zero, 120.0f};
        }
    }

    void FirearmBehaviourSubsystem::PlayAt(const char* sound, const Engine::Vector3& position, float minDistance)
    {
        audio->PlaySoundDelayed(sound, 1.0f, Random.Float(-0.1f, 0.1f), position, minDistance, 0.0f);
    }

    // Returns true only while the aim is in progress and has lasted MaxAimTime or longer; every
    // other path returns false.
    bool FirearmBehaviourSubsystem::OnAim(const Engine::Ray3& aim, MinerComponent& miner, AimState state)
    {
        static constexpr AimedWeapon::SwayRule sway{0.01f, 0.03f, 0.2f, 2.5f, 6.0f};
        std::optional<AimedWeapon::Aiming> aiming =
            AimedWeapon::Begin(aim, miner, FirearmContent, AimStartTimes, gameClock->GameTime(), sway);
        if (!aiming)
            return false;
        // Sight, pose and shot all work from the swayed ray, so the shot goes where the marker
        // showed.
        const Engine::Ray3& swayed = aiming->Swayed;
        Engine::Vector3 eye = AimedWeapon::EyePosition(miner, swayed);
        int data = CellValue::Data(aiming->Value);
        int newData = data;
        bool fired = false;
        switch (state)
        {
        case AimState::InProgress:
            if (aiming->AimTime >= MaxAimTime)
            {
                AimedWeapon::Complain(miner);
                // Leaves before the pose and sight are set, and keeps the start time; the
                // cancelled and completed cases erase it.
                return true;
            }
            // The cocked test makes this happen once per aim; without it the sound would start
            // again every frame.
            if (aiming->AimTime > CockTime && !IsCocked(data))
            {
                newData = TwoPoseItemBlock212::SetPose(newData, true);
                PlayAt(CockSound, eye, 3.0f);
            }
            AimedWeapon::ShowAimingSight(miner, swayed);
            AimedWeapon::Pose(miner, 1.4f, Engine::Vector3(-0.08f, -0.08f, 0.07f), Engine::Vector3(-1.7f, 0.0f, 0.0f));
            break;
        case AimState::Cancelled:
            if (IsCocked(data))
            {
                newData = TwoPoseItemBlock212::SetPose(newData, false);
                PlayAt(ReleaseSound, eye, 3.0f);
            }
            AimStartTimes.erase(&miner);
            break;
        case AimState::Completed:
            // An uncocked firearm does not fire on release and keeps its load.
            if (IsCocked(data))
                newData = Fire(swayed, miner, data, fired);
            // Looks at the data Fire gave back, not at the old data, so that lowering the pose
            // keeps the emptied load state.
            if (IsCocked(newData))
            {
                newData = TwoPoseItemBlock212::SetPose(newData, false);
                PlayAt(ReleaseSound, eye, 3.0f);
            }
            AimStartTimes.erase(&miner);
            break;
        }
        // Skips the swap on frames that changed nothing, which is the usual case while aiming.
        if (newData != data)
            AimedWeapon::ReplaceItem(*aiming->Inventory, aiming->Slot, CellValue::Make(FirearmContent, 0, newData));
        if (fired)
            miner.Swing(false);
        return false;
    }

    // Returns the data after the shot and leaves the swap to OnAim. The flag tells whether the
    // charge was spent, not whether a projectile flew.
    int FirearmBehaviourSubsystem::Fire(const Engine::Ray3& aim, MinerComponent& miner, int data, bool& fired)
    {
        Engine::Vector3 eye = AimedWeapon::EyePosition(miner, aim);
        Discharge discharge{0, 0, Engine::Vector3::Zero, 0.0f};
        switch (LoadState(data))
        {
        case 0:
            // With no powder in it nothing is spent: no sound, no recoil, and the data comes back
            // unchanged.
            AimedWeapon::Message(miner, NotLoadedMessage);
            fired = false;
            return data;
        case 1:
        case 2:
            // With powder but no shot the discharge keeps its count of 0. The charge still goes
            // off with smoke, noise and recoil, and the load is lost.
            AimedWeapon::Message(miner, HalfLoadedMessage);
            break;
        default:
            discharge = DischargeOf(LoadedItemBlockBase::GetAttachment(data));
            break;
        }
        fired = true;
        CreatureHub* creature = miner.Creature();
        BodyComponent* body = creature != nullptr ? creature->Body() : nullptr;
        // A wet firearm only misfires, yet still ends at load state 0 below, so its charge is
        // gone. A miner without a body never counts as wet.
        if (body != nullptr && body->ImmersionFactor() > WetImmersion)
            PlayAt(MisfireSound, eye, 3.0f);
        else
        {
            Engine::Vector3 muzzle = AimedWeapon::LaunchPoint(miner, aim, 0.3f, 0.2f);
            Engine::Vector3 aimPoint = aim.Position + 10.0f * aim.Direction;
            Engine::Vector3 d = Engine::Vector3::Normalize(aimPoint - muzzle);
            // Two axes across the line of fire, so that the spread is measured from the shot and
            // not from the world. The random ranges are symmetric, so the sign of an axis does not
            // matter.
            Engine::Vector3 right = Engine::Vector3::Normalize(Engine::Vector3::Cross(d, Engine::Vector3::UnitY));
            Engine::Vector3 up = Engine::Vector3::Normalize(Engine::Vector3::Cross(d, right));
            Engine::Vector3 bodyVelocity = AimedWeapon::BodyVelocity(miner);
            for (int i = 0; i < discharge.Count; ++i)
            {
                float u1 = Random.Float(-discharge.Spread.X, discharge.Spread.X);
                float u2 = Random.Float(-discharge.Spread.Y, discharge.Spread.Y);
                float u3 = Random.Float(-discharge.Spread.Z, discharge.Spread.Z);
                Engine::Vector3 offset = u1 * right + u2 * up + u3 * d;
                // The offset is scaled by the speed as well, which keeps the scatter angle the
                // same at any speed. With speed 60 and a sideways offset of 0.06, the piece drifts
                // 3.6 units a second.
                Engine::Vector3 velocity = bodyVelocity + discharge.Speed * (d + offset);
                // A null result means that this piece was not made; the others are still tried.
                if (Projectile* projectile = projectiles->FireProjectile(discharge.Value, muzzle, velocity,
                                                                         Engine::Vector3::Zero, creature))
                    projectile->StoppedAction = static_cast<int32_t>(ProjectileStoppedAction::Disappear);
            }
            PlayAt(ShotSound, eye, 10.0f);
            particles->AddParticleSystem(
                std::make_unique<DirectionalBurstParticleSystem>(TerrainSubsystem(), muzzle + 0.3f * d, d));
            noise->MakeNoise(muzzle, 1.0f, 40.0f);
            // Recoil pushes the body against the line of fire, by the same amount for each kind of
            // load.
            if (body != nullptr)
                body->AddImpulse(-4.0f * d);
        }
        // Reached by shot, blank and misfire alike, so the next loading has to begin with powder.
        return TwoPoseItemBlock212::SetSelector(data, 0);
    }

    bool FirearmBehaviourSubsystem::OnEditInventoryItem(InventorySlots& inventory, int slotIndex,
                                                        PlayerComponent& player)
    {
        // Any open panel is closed, whatever its kind, so the firearm's own panel opens only when
        // none is shown.
        AimedWeapon::TogglePanel(
            player, [](WidgetBase*) { return true; },
            [&inventory, slotIndex] { return std::make_shared<ItemStatePanelWidget>(inventory, slotIndex); });
        return true;
    }
} // namespace Game
