/*
 * Static helpers that turn a held item and an aim ray into one frame of aiming, and supply the
 * pieces a shot is built from. Begin finds the weapon in the active slot, times the aim and
 * returns a swayed ray; sight, pose, launch point and body velocity are then worked out from the
 * miner. No state is kept here: the caller owns the map of start times and must erase a miner's
 * entry when the aim ends, or the next aim carries on with the old time. Where a creature, body,
 * model or player is null, a helper skips its step or returns a neutral value.
 */
#include "game/subsystems/blocks/weapons/AimedWeapon.h"

#include <cmath>

#include "engine/math/MathHelpers.h"

#include "engine/math/Color.h"
#include "entity/Entity.h"
#include "game/common/SimplexNoise.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/blocks/items/LoadedItemBlockBase.h"
#include "game/terrain/CellValue.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/CrosshairComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/PlayerLevelComponent.h"

namespace Game
{
    namespace
    {
        // The three axes of the sway share this one noise curve and differ only in the time they
        // pass in.
        float SwayNoise(float t)
        {
            return SimplexNoise::OctavedNoise1(3, t, 2.0f, 2.0f, 0.5f);
        }
    }

    Engine::Vector3 AimedWeapon::Sway(double gameTime, float amplitude)
    {
        // Wrapped while still a double, because a float loses fine steps at large values: near
        // 1,000,000 seconds its steps are 0.0625 s and the sway would jerk. A time of 1234.5
        // becomes 234.5.
        auto t = static_cast<float>(std::fmod(gameTime, 1000.0));
        // The shifts of 100 and 200 read separate stretches of the noise. With one shared time all
        // three components would be equal and the aim would swing along a single diagonal.
        return amplitude * Engine::Vector3(SwayNoise(t), SwayNoise(t + 100.0f), SwayNoise(t + 200.0f));
    }

    Engine::Ray3 AimedWeapon::Swayed(const Engine::Ray3& aim, double gameTime, float amplitude)
    {
        // Only the direction moves, and it is brought back to length 1 so that the sway cannot
        // change a shot's speed. An offset of 0.04 across a unit direction turns it by about 2.3
        // degrees.
        return Engine::Ray3(aim.Position, Engine::Vector3::Normalize(aim.Direction + Sway(gameTime, amplitude)));
    }

    bool AimedWeapon::IsSteadied(const MinerComponent& miner)
    {
        CreatureHub* creature = miner.Creature();
        // Any crouch above 0 gives the full steadying, with no blend in between. Without a
        // creature or body the aim counts as unsteadied.
        return creature != nullptr && creature->Body() != nullptr && creature->Body()->CrouchFactor() > 0.0f;
    }

    void AimedWeapon::Complain(const MinerComponent& miner)
    {
        if (CreatureHub* creature = miner.Creature())
            if (CreatureSoundsComponent* sounds = creature->Sounds())
                sounds->PlaySound4();
    }

    void AimedWeapon::ShowAimingSight(const MinerComponent& miner, const Engine::Ray3& aim)
    {
        PlayerComponent* player = miner.Player();
        if (player == nullptr || player->Entity() == nullptr)
            return;
        if (auto* crosshair = player->Entity()->FindComponent<CrosshairComponent>())
            crosshair->ShowAimMarker(aim.Position, aim.Direction);
    }

    void AimedWeapon::Pose(const MinerComponent& miner, float aimHandAngle, const Engine::Vector3& itemOffset,
                           const Engine::Vector3& itemRotation)
    {
        CreatureHub* creature = miner.Creature();
        if (creature == nullptr || creature->CreatureModel() == nullptr)
            return;
        CreatureModelComponent& model = *creature->CreatureModel();
        model.AimHandAngleOrder(aimHandAngle);
        model.InHandItemOffsetOrder(itemOffset);
        model.InHandItemRotationOrder(itemRotation);
    }

    void AimedWeapon::Message(const MinerComponent& miner, const std::string& text)
    {
        if (PlayerComponent* player = miner.Player())
            if (PlayerGuiComponent* gui = player->PlayerGui())
                gui->DisplaySmallMessage(text, Engine::Color::White, true, true);
    }

    Engine::Vector3 AimedWeapon::EyePosition(const MinerComponent& miner, const Engine::Ray3& aim)
    {
        CreatureHub* creature = miner.Creature();
        if (creature != nullptr && creature->CreatureModel() != nullptr)
            return creature->CreatureModel()->EyePosition();
        // The fallback gives callers a usable point in every case, so they need no null check.
        return aim.Position;
    }

    Engine::Vector3 AimedWeapon::LaunchPoint(const MinerComponent& miner, const Engine::Ray3& aim, float right,
                                             float down)
    {
        Engine::Vector3 eye = EyePosition(miner, aim);
        CreatureHub* creature = miner.Creature();
        if (creature == nullptr || creature->Body() == nullptr)
            return eye;
        Engine::Matrix matrix = creature->Body()->Matrix();
        // The offset follows the body's axes, not the aim. With right 0.3 and down 0.2 the point
        // lies beside the aim ray, so a shot sent parallel to the aim would miss its mark by that
        // much; callers therefore aim anew from here at a point on the ray.
        return eye + right * matrix.Right() - down * matrix.Up();
    }

    Engine::Vector3 AimedWeapon::BodyVelocity(const MinerComponent& miner)
    {
        CreatureHub* creature = miner.Creature();
        return creature != nullptr && creature->Body() != nullptr ? creature->Body()->Velocity() : Engine::Vector3::Zero;
    }

    float AimedWeapon::StrengthFactor(const MinerComponent& miner)
    {
        PlayerComponent* player = miner.Player();
        if (player == nullptr || player->PlayerLevel() == nullptr)
            return 1.0f;
        return player->PlayerLevel()->StrengthFactor();
    }

    InventorySlots* AimedWeapon::HeldItem(const MinerComponent& miner, int content, int& slot, int& value)
    {
        InventorySlots* inventory = miner.Inventory();
        if (inventory == nullptr || inventory->ActiveSlotIndex() < 0)
            return nullptr;
        // Both outputs are written before the content is tested, so they may have changed even
        // when null comes back. Callers must go by the returned pointer.
        slot = inventory->ActiveSlotIndex();
        value = inventory->GetSlotValue(slot);
        if (CellValue::Content(value) != content || inventory->GetSlotCount(slot) <= 0)
            return nullptr;
        return inventory;
    }

    float AimedWeapon::AimTime(std::map<MinerComponent*, double>& startTimes, MinerComponent& miner, double now)
    {
        // An existing entry is left alone, so the first call gives 0 and later ones the time
        // since: begun at 50.0, a call at 52.5 gives 2.5.
        auto start = startTimes.try_emplace(&miner, now).first;
        return static_cast<float>(now - start->second);
    }

    void AimedWeapon::ReplaceItem(InventorySlots& inventory, int slot, int value)
    {
        // A weapon's state is part of its item value, so changing state means swapping the item.
        // The old one goes first, which leaves the slot empty for the new value.
        inventory.RemoveSlotItems(slot, 1);
        inventory.AddSlotItems(slot, value, 1);
    }

    void AimedWeapon::LoadOne(InventorySlots& inventory, int slot, int content, int value, int count, int processCount,
                              int& processedValue, int& processedCount)
    {
        // Whether the weapon can take the item is not tested here; the caller must have settled
        // that before.
        if (processCount != 1)
        {
            processedValue = value;
            processedCount = count;
            return;
        }
        // Zero value and zero count tell the caller that nothing is left of the offered item.
        processedValue = 0;
        processedCount = 0;
        int weapon = inventory.GetSlotValue(slot);
        int data = LoadedItemBlockBase::SetAttachment(CellValue::Data(weapon), CellValue::Data(value) & 0xF);
        ReplaceItem(inventory, slot, CellValue::Make(content, 0, data));
    }

    std::optional<AimedWeapon::Aiming> AimedWeapon::Begin(const Engine::Ray3& aim, MinerComponent& miner, int content,
                                                          std::map<MinerComponent*, double>& startTimes, double now,
                                                          const SwayRule& rule)
    {
        int slot = 0, value = 0;
        InventorySlots* inventory = HeldItem(miner, content, slot, value);
        if (inventory == nullptr)
            return std::nullopt;
        // Reached only with the weapon in hand, so a miner without it leaves no start time behind.
        float aimTime = AimTime(startTimes, miner, now);
        // Saturate keeps the growth at 0 until Delay has passed and at its full size after Delay +
        // Span; Span must not be 0. With the rule 0.04 unsteadied, growth 0.25, delay 2.1 and span
        // 5, an aim of 4.6 s gives 0.04 + 0.25 * 0.5 = 0.165. Crouching lowers the base only, not
        // the growth.
        float amplitude = (IsSteadied(miner) ? rule.Steadied : rule.Unsteadied) +
                          rule.Growth * Engine::MathHelpers::Saturate((aimTime - rule.Delay) / rule.Span);
        return Aiming{inventory, slot, value, aimTime, Swayed(aim, now, amplitude)};
    }
} // namespace Game

namespace Game
{
    void AimedWeapon::TogglePanel(PlayerComponent& player, const std::function<bool(WidgetBase*)>& closes,
                                  const std::function<std::shared_ptr<WidgetBase>()>& make)
    {
        PlayerGuiComponent* gui = player.PlayerGui();
        if (gui == nullptr)
            return;
        WidgetBase* shown = gui->ModalPanelWidget();
        // A panel that is fading out is closed already.
        if (gui->Transition() && gui->Transition()->NewWidget == nullptr)
            shown = nullptr;
        // The predicate is never handed a null panel. When another kind of panel is open, the new
        // one takes its place; make runs only in that case or when none is shown.
        if (shown != nullptr && closes(shown))
            gui->ModalPanelWidget(nullptr);
        else
            gui->ModalPanelWidget(make());
    }
} // namespace Game
