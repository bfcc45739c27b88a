#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Ray3.h"
#include "engine/math/Vector3.h"

namespace Game
{
    class BodyComponent;
    class CreatureHub;
    class InventorySlots;
    class MinerComponent;
    class PlayerComponent;
    class WidgetBase;

    // What the bow, the crossbow, the firearm and throwing share while an item is aimed: the slow
    // sway of the aim, the aiming pose of the creature, the aiming sight and messages of a player,
    // and the launch point beside the eyes.
    class AimedWeapon
    {
    public:
        // How much an aim sways: a base amplitude (smaller crouched) growing by Growth over Span
        // seconds once the aim has been held Delay seconds.
        struct SwayRule
        {
            float Steadied;
            float Unsteadied;
            float Growth;
            float Delay;
            float Span;
        };

        // One frame of an aim with a held weapon: where it is, how long it has been aimed and the
        // swayed ray.
        struct Aiming
        {
            InventorySlots* Inventory;
            int Slot;
            int Value;
            float AimTime;
            Engine::Ray3 Swayed;
        };

        // The frame of an aim with an item of the content in the active slot (its start noted at the
        // first call); none without one.
        static std::optional<Aiming> Begin(const Engine::Ray3& aim, MinerComponent& miner, int content,
                                           std::map<MinerComponent*, double>& startTimes, double now,
                                           const SwayRule& rule);
        // The aim's sway at a game time: amplitude x three smooth noises of the time.
        static Engine::Vector3 Sway(double gameTime, float amplitude);
        // The ray turned by the sway.
        static Engine::Ray3 Swayed(const Engine::Ray3& aim, double gameTime, float amplitude);
        // Whether the aiming creature's body is crouched (which steadies the aim).
        static bool IsSteadied(const MinerComponent& miner);
        // The creature grumbles about an aim held too long.
        static void Complain(const MinerComponent& miner);
        // A player sees where the aim points.
        static void ShowAimingSight(const MinerComponent& miner, const Engine::Ray3& aim);
        // The creature model's hand and held item while aiming.
        static void Pose(const MinerComponent& miner, float aimHandAngle, const Engine::Vector3& itemOffset,
                         const Engine::Vector3& itemRotation);
        // A short message to a player (nothing for other creatures).
        static void Message(const MinerComponent& miner, const std::string& text);
        // The aiming creature's eyes, or the aim's start when it has no model.
        static Engine::Vector3 EyePosition(const MinerComponent& miner, const Engine::Ray3& aim);
        // The eyes moved right and down by the body's axes.
        static Engine::Vector3 LaunchPoint(const MinerComponent& miner, const Engine::Ray3& aim, float right, float down);
        static Engine::Vector3 BodyVelocity(const MinerComponent& miner);
        // The player's strength factor, or 1 for creatures and players without one.
        static float StrengthFactor(const MinerComponent& miner);

        // The miner's inventory when its active slot holds at least one item of the content (its
        // slot and value then given back), else null.
        static InventorySlots* HeldItem(const MinerComponent& miner, int content, int& slot, int& value);
        // Seconds since the miner's aim began, its start noted at the first call.
        static float AimTime(std::map<MinerComponent*, double>& startTimes, MinerComponent& miner, double now);
        // The weapon's panel in the player's modal panel: the one shown is closed when closes says so,
        // else a new one made by make is shown.
        static void TogglePanel(PlayerComponent& player, const std::function<bool(WidgetBase*)>& closes,
                                const std::function<std::shared_ptr<WidgetBase>()>& make);
        // The single item in the slot becomes the value.
        static void ReplaceItem(InventorySlots& inventory, int slot, int value);
        // Puts one offered item (its kind in data bits 0-3) into the weapon of the content in the slot:
        // the offered items come back unless exactly one is processed, which is then used up.
        static void LoadOne(InventorySlots& inventory, int slot, int content, int value, int count, int processCount,
                            int& processedValue, int& processedCount);
    };
} // namespace Game
