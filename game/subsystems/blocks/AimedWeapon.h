#pragma once

#include <string>

#include "engine/math/Ray3.h"
#include "engine/math/Vector3.h"

namespace Game
{
    class BodyComponent;
    class CreatureHub;
    class MinerComponent;

    // What the bow, the crossbow, the firearm and throwing share while an item is aimed: the slow
    // sway of the aim, the aiming pose of the creature, the aiming sight and messages of a player,
    // and the launch point beside the eyes.
    class AimedWeapon
    {
    public:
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
    };
} // namespace Game
