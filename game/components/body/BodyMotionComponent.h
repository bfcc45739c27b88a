#pragma once

#include <optional>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "entity/Component.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class CreatureHub;
    class GameClockSubsystem;
    class NoiseSubsystem;
    class PlayerComponent;
    class PlayerLevelComponent;
    class MountComponent;
    class RiderComponent;
    class TerrainSubsystem;
    class WorldInfoSubsystem;

    // Turns movement orders into motion of the entity's body. Players and creatures both have it: the
    // player's control writes the orders from the player's input, behaviours from their steering.
    // Each frame it turns the body and its look, then walks, flies, swims, climbs or jumps by blending
    // the body's velocity towards the wanted one. Orders are one-frame requests: the update clears
    // them after use. A stun suspends control for a while.
    class BodyMotionComponent : public Entities::Component, public Updatable
    {
    public:
        // The look's yaw offset and pitch limits, in radians (140 and 82 degrees).
        static constexpr float MaxLookYaw = 2.4434612f;
        static constexpr float MaxLookPitch = 1.43117f;
        // The saved look angles (a Vector2).
        static constexpr const char* LookAnglesKey = "LookAngles";
        // What a player walking at full speed on ground where bare feet slip is told.
        static constexpr const char* FootwearHintText = "Boots that grip would carry you faster";

        BodyMotionComponent();
        ~BodyMotionComponent() override;

        // Finds the clock, the noises, the terrain, the world information and the hub (required) and
        // the player and level components (where there are); reads the parameters. Creatures of one
        // kind differ a little: their speeds are 85 to 100 % of the template's.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

        // After the control (0) has written the orders, before the bodies (2) move.
        int UpdateOrder() const override { return 1; }
        void Update(float dt) override;

        // The orders; a walk, fly or swim order longer than 1 is cut to length 1.
        std::optional<Engine::Vector2> WalkOrder() const { return walkOrder; }
        void WalkOrder(std::optional<Engine::Vector2> value);
        std::optional<Engine::Vector3> FlyOrder() const { return flyOrder; }
        void FlyOrder(std::optional<Engine::Vector3> value);
        std::optional<Engine::Vector3> SwimOrder() const { return swimOrder; }
        void SwimOrder(std::optional<Engine::Vector3> value);
        Engine::Vector2 TurnOrder() const { return turnOrder; }
        void TurnOrder(const Engine::Vector2& value) { turnOrder = value; }
        Engine::Vector2 LookOrder() const { return lookOrder; }
        void LookOrder(const Engine::Vector2& value) { lookOrder = value; }
        float JumpOrder() const { return jumpOrder; }
        // Kept within 0..1.
        void JumpOrder(float value);
        std::optional<Engine::Vector3> VrMoveOrder() const { return vrMoveOrder; }
        void VrMoveOrder(std::optional<Engine::Vector3> value) { vrMoveOrder = value; }
        std::optional<Engine::Vector2> VrLookOrder() const { return vrLookOrder; }
        void VrLookOrder(std::optional<Engine::Vector2> value) { vrLookOrder = value; }

        // x: yaw offset, y: pitch; both kept within their limits.
        Engine::Vector2 LookAngles() const { return lookAngles; }
        void LookAngles(const Engine::Vector2& value);

        bool RecenterYaw() const { return recenterYaw; }
        void RecenterYaw(bool value) { recenterYaw = value; }
        bool RecenterPitch() const { return recenterPitch; }
        void RecenterPitch(bool value) { recenterPitch = value; }
        float TurningWalkFactor() const { return turningWalkFactor; }
        void TurningWalkFactor(float value) { turningWalkFactor = value; }
        float MinTraction() const { return minTraction; }
        void MinTraction(float value) { minTraction = value; }
        float Acceleration() const { return acceleration; }
        void Acceleration(float value) { acceleration = value; }
        float WalkSpeed() const { return walkSpeed; }
        void WalkSpeed(float value) { walkSpeed = value; }
        float LadderSpeed() const { return ladderSpeed; }
        void LadderSpeed(float value) { ladderSpeed = value; }
        float JumpSpeed() const { return jumpSpeed; }
        void JumpSpeed(float value) { jumpSpeed = value; }
        float FlySpeed() const { return flySpeed; }
        void FlySpeed(float value) { flySpeed = value; }
        float CreativeFlySpeed() const { return creativeFlySpeed; }
        void CreativeFlySpeed(float value) { creativeFlySpeed = value; }
        float SwimSpeed() const { return swimSpeed; }
        void SwimSpeed(float value) { swimSpeed = value; }
        float TurnSpeed() const { return turnSpeed; }
        void TurnSpeed(float value) { turnSpeed = value; }
        float LookSpeed() const { return lookSpeed; }
        void LookSpeed(float value) { lookSpeed = value; }
        float InAirWalkFactor() const { return inAirWalkFactor; }
        void InAirWalkFactor(float value) { inAirWalkFactor = value; }
        // Set in a frame in which the body walks on slippery ground.
        std::optional<float> SlideSpeed() const { return slideSpeed; }
        void SlideSpeed(std::optional<float> value) { slideSpeed = value; }
        // The cell value of the ladder being climbed.
        std::optional<int> LadderValue() const { return ladderValue; }
        void LadderValue(std::optional<int> value) { ladderValue = value; }
        float StunTime() const { return stunTime; }
        void StunTime(float value) { stunTime = value; }
        bool IsCreativeFlying() const { return isCreativeFlying; }
        void IsCreativeFlying(bool value) { isCreativeFlying = value; }

        // The orders as they were in the last update, for animation and steering.
        std::optional<Engine::Vector2> LastWalkOrder() const { return lastWalkOrder; }
        void LastWalkOrder(std::optional<Engine::Vector2> value) { lastWalkOrder = value; }
        float LastJumpOrder() const { return lastJumpOrder; }
        void LastJumpOrder(float value) { lastJumpOrder = value; }
        std::optional<Engine::Vector3> LastFlyOrder() const { return lastFlyOrder; }
        void LastFlyOrder(std::optional<Engine::Vector3> value) { lastFlyOrder = value; }
        std::optional<Engine::Vector3> LastSwimOrder() const { return lastSwimOrder; }
        void LastSwimOrder(std::optional<Engine::Vector3> value) { lastSwimOrder = value; }
        Engine::Vector2 LastTurnOrder() const { return lastTurnOrder; }
        void LastTurnOrder(const Engine::Vector2& value) { lastTurnOrder = value; }

    private:
        void CountStatistics();
        void NormalMovement(float dt);
        // Whether the player's outermost footwear makes the walk quicker (boots that grip).
        bool FootwearGrips() const;
        void LadderMovement(int value, float dt);
        // A step loud enough for the creatures around to hear.
        void MakeJumpNoise();

        GameClockSubsystem* gameClock = nullptr;
        NoiseSubsystem* noise = nullptr;
        TerrainSubsystem* terrainSubsystem = nullptr;
        WorldInfoSubsystem* worldInfo = nullptr;
        CreatureHub* creature = nullptr;
        PlayerComponent* player = nullptr;
        PlayerLevelComponent* playerLevel = nullptr;
        MountComponent* mount = nullptr;
        RiderComponent* rider = nullptr;
        Engine::RandomGenerator random;
        std::optional<Engine::Vector2> walkOrder;
        std::optional<Engine::Vector3> flyOrder;
        std::optional<Engine::Vector3> swimOrder;
        Engine::Vector2 turnOrder;
        Engine::Vector2 lookOrder;
        float jumpOrder = 0.0f;
        bool recenterYaw = false;
        bool recenterPitch = false;
        float turningWalkFactor = 0.0f;
        float minTraction = 0.0f;
        double ladderCooldown = 0.0;
        float swimBurst = 0.0f;
        // When the player was last told of footwear that grips (frame time); 0 for never.
        double footwearHintTime = 0.0;
        Engine::Vector2 lookAngles;
        std::optional<Engine::Vector3> lastPosition;
        bool walked = false;
        bool inAir = false;
        bool climbed = false;
        bool jumped = false;
        bool swam = false;
        bool flew = false;
        float acceleration = 0.0f;
        float walkSpeed = 0.0f;
        float ladderSpeed = 0.0f;
        float jumpSpeed = 0.0f;
        float flySpeed = 0.0f;
        float creativeFlySpeed = 0.0f;
        float swimSpeed = 0.0f;
        float turnSpeed = 0.0f;
        float lookSpeed = 0.0f;
        float inAirWalkFactor = 0.0f;
        std::optional<float> slideSpeed;
        std::optional<int> ladderValue;
        std::optional<Engine::Vector3> vrMoveOrder;
        std::optional<Engine::Vector2> vrLookOrder;
        float stunTime = 0.0f;
        std::optional<Engine::Vector2> lastWalkOrder;
        float lastJumpOrder = 0.0f;
        std::optional<Engine::Vector3> lastFlyOrder;
        std::optional<Engine::Vector3> lastSwimOrder;
        Engine::Vector2 lastTurnOrder;
        bool isCreativeFlying = false;
    };
} // namespace Game
