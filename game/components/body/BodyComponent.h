#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/math/BoundingBox.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "game/components/body/FrameComponent.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class AudioSubsystem;
    class BlockBehaviourRegistry;
    class BlockType;
    class BodyComponent;
    class CreatureHub;
    class BodyTrackingSubsystem;
    class Fluid18BehaviourSubsystem;
    class GameClockSubsystem;
    class MovingBlockSet;
    class MovingBlocksSubsystem;
    class ParticleSubsystem;
    class TerrainSubsystem;

    // One box that a body collides with: a block's box (Value is its cell value), another body's
    // box, or an invisible guard wall (Value 0, no body).
    struct CollisionBox
    {
        int Value = 0;
        // The owner's velocity: a moving block set's, else zero.
        Engine::Vector3 Velocity;
        BodyComponent* Body = nullptr;
        Engine::BoundingBox Box;
    };

    // The physics body of an entity: an upright box whose bottom face is centred on the frame's
    // position. It falls, floats, is slowed by air and fluids, collides with cells, moving blocks and
    // other bodies, may ride on a parent body and frees itself when it ends up inside blocks. It
    // moves only in its update, always through the frame's position setter.
    class BodyComponent : public FrameComponent, public Updatable
    {
    public:
        // Offsets of a quarter cell up to half a cell on each axis, nearest first: the places the
        // freeing search tries.
        static const std::array<Engine::Vector3, 125>& FreeingOffsets();

        BodyComponent();
        ~BodyComponent() override;

        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;
        void OnEntityRemoved() override;

        // Parents move before their children.
        int UpdateOrder() const override;
        void Update(float dt) override;

        Engine::Event<BodyComponent&> CollidedWithBody;

        Engine::Vector3 BoxSize() const { return boxSize; }
        // A size that is not a finite number of at least 0 (saved entities and templates are outside
        // input) counts as 0 on that axis.
        void BoxSize(const Engine::Vector3& value);
        float Mass() const { return mass; }
        // The hub of the creature this is the body of (it sets itself when it loads); null for others.
        CreatureHub* Hub() const { return hub; }
        void Hub(CreatureHub* value) { hub = value; }
        void Mass(float value) { mass = value; }
        float Density() const { return density; }
        void Density(float value) { density = value; }
        Engine::Vector2 AirDrag() const { return airDrag; }
        void AirDrag(const Engine::Vector2& value) { airDrag = value; }
        Engine::Vector2 FluidDrag() const { return fluidDrag; }
        void FluidDrag(const Engine::Vector2& value) { fluidDrag = value; }
        float FluidSwayAngle() const { return fluidSwayAngle; }
        void FluidSwayAngle(float value) { fluidSwayAngle = value; }
        float FluidTurnSpeed() const { return fluidTurnSpeed; }
        void FluidTurnSpeed(float value) { fluidTurnSpeed = value; }
        bool CanFreezeInIce() const { return canFreezeInIce; }
        void CanFreezeInIce(bool value) { canFreezeInIce = value; }
        bool CanCrouch() const { return canCrouch; }
        void CanCrouch(bool value) { canCrouch = value; }
        float MaxSmoothRiseHeight() const { return maxSmoothRiseHeight; }
        void MaxSmoothRiseHeight(float value) { maxSmoothRiseHeight = value; }
        Engine::Vector3 ParentOffset() const { return parentOffset; }
        void ParentOffset(const Engine::Vector3& value) { parentOffset = value; }
        Engine::Quaternion ParentOffsetRotation() const { return parentOffsetRotation; }
        void ParentOffsetRotation(const Engine::Quaternion& value) { parentOffsetRotation = value; }
        bool IsGravityEnabled() const { return isGravityEnabled; }
        void IsGravityEnabled(bool value) { isGravityEnabled = value; }
        bool IsFluidDragEnabled() const { return isFluidDragEnabled; }
        void IsFluidDragEnabled(bool value) { isFluidDragEnabled = value; }
        bool IsGroundDragEnabled() const { return isGroundDragEnabled; }
        void IsGroundDragEnabled(bool value) { isGroundDragEnabled = value; }
        bool IsSmoothRiseEnabled() const { return isSmoothRiseEnabled; }
        void IsSmoothRiseEnabled(bool value) { isSmoothRiseEnabled = value; }
        // The cell value of what the box rested on after the last movement; none when it rested on
        // nothing (0 when on another body or on a guard wall).
        std::optional<int> StandingOnValue() const { return standingOnValue; }
        void StandingOnValue(std::optional<int> value) { standingOnValue = value; }
        BodyComponent* StandingOnBody() const { return standingOnBody; }
        void StandingOnBody(BodyComponent* value) { standingOnBody = value; }
        Engine::Vector3 StandingOnVelocity() const { return standingOnVelocity; }
        void StandingOnVelocity(const Engine::Vector3& value) { standingOnVelocity = value; }
        float ImmersionDepth() const { return immersionDepth; }
        void ImmersionDepth(float value) { immersionDepth = value; }
        float ImmersionFactor() const { return immersionFactor; }
        void ImmersionFactor(float value) { immersionFactor = value; }
        BlockType* ImmersionFluidBlock() const { return immersionFluidBlock; }
        void ImmersionFluidBlock(BlockType* value) { immersionFluidBlock = value; }
        float EmbeddedTime() const { return embeddedTime; }
        void EmbeddedTime(float value) { embeddedTime = value; }
        Engine::Vector3 CollisionVelocityChange() const { return collisionVelocityChange; }
        void CollisionVelocityChange(const Engine::Vector3& value) { collisionVelocityChange = value; }
        float StillTime() const { return stillTime; }
        float Shake() const { return shake; }
        int IceContactCount() const { return iceContactCount; }

        Engine::Vector3 Velocity() const { return velocity; }
        // Longer than 25 units a second is cut to 25, the direction kept.
        void Velocity(const Engine::Vector3& value);
        float TargetCrouchFactor() const { return targetCrouchFactor; }
        // Bodies that cannot crouch keep 0.
        void TargetCrouchFactor(float value) { targetCrouchFactor = canCrouch ? value : 0.0f; }
        float CrouchFactor() const { return crouchFactor; }
        void CrouchFactor(float value) { crouchFactor = canCrouch ? value : 0.0f; }

        // The box size with the height halved while crouching at 0.8 or more.
        Engine::Vector3 BoxSizeEffective() const
        {
            return Engine::Vector3(boxSize.X, boxSize.Y * (crouchFactor >= 0.8f ? 0.5f : 1.0f), boxSize.Z);
        }
        // The box in world coordinates at the current position.
        Engine::BoundingBox BoundingBox() const { return BoxAt(Position()); }
        bool IsFrozenInIce() const { return iceContactCount >= 2; }

        // Added to the velocity at the next update.
        void AddImpulse(const Engine::Vector3& v) { pendingImpulse = pendingImpulse + v; }
        // Added to the first movement step of the next update in which the body moves.
        void AddDirectMove(const Engine::Vector3& v) { pendingDirectMove = pendingDirectMove + v; }
        void AddShake(float amount) { shake += amount; }

        BodyComponent* ParentBody() const { return parentBody; }
        void ParentBody(BodyComponent* value);
        const std::vector<BodyComponent*>& ChildBodies() const { return childBodies; }
        bool IsChildOf(const BodyComponent* body) const;

        // Searches a free place near the body when it overlaps obstacles; counts EmbeddedTime while
        // none is found.
        void HandleEmbedded(float dt);
        // True when the body is free already or was moved to a free place within reach (a factor of
        // the box size).
        bool TryFree(float reach);
        // One collision-resolved movement by the displacement; the velocity changes on impact.
        void MoveAndCollide(float step, Engine::Vector3 move);

        // The signed distance that moves box a out of box b along the axis (0 X, 1 Y, 2 Z); 0 when
        // they do not overlap (touching faces do not).
        static float CalculateAxisSeparation(const Engine::BoundingBox& a, const Engine::BoundingBox& b, int axis);

    private:
        // Asked for many times in every update, of this body and of the bodies around it.
        Engine::BoundingBox BoxAt(const Engine::Vector3& p) const
        {
            Engine::Vector3 s = BoxSizeEffective();
            return Engine::BoundingBox(Engine::Vector3(p.X - s.X / 2.0f, p.Y, p.Z - s.Z / 2.0f),
                                       Engine::Vector3(p.X + s.X / 2.0f, p.Y + s.Y, p.Z + s.Z / 2.0f));
        }
        void GatherTerrainBoxes(const Engine::BoundingBox& box, std::vector<CollisionBox>& list) const;
        // Whether a collision box of an ice cell among the box's cells intersects the box.
        bool TouchesIce(const Engine::BoundingBox& box) const;
        void GatherBodyBoxes(const Engine::Vector3& position, std::vector<CollisionBox>& list);
        void GatherMovingBlockBoxes(const Engine::Vector3& position, std::vector<CollisionBox>& list);
        void GatherEdgeGuardWalls(const Engine::Vector3& p, float marginX, float marginZ,
                                  std::vector<CollisionBox>& list) const;
        static float LargestSeparation(const Engine::BoundingBox& box, int axis, const std::vector<CollisionBox>& list,
                                       const CollisionBox*& record);
        float LargestSeparation(const Engine::BoundingBox& box, const Engine::BoundingBox& raisedBox, int axis,
                                const std::vector<CollisionBox>& list, const CollisionBox*& record) const;
        static bool IsColliding(const Engine::BoundingBox& box, const std::vector<CollisionBox>& list);
        bool TrySmoothRise(Engine::Vector3& move, const Engine::Vector3& p, float dt);
        void MoveAxis(int axis, Engine::Vector3& p, bool rising, float d);
        // Gathers every obstacle of a candidate freeing box into the terrain list.
        void GatherObstacles(const Engine::BoundingBox& box);
        // Whether any obstacle that GatherObstacles would gather intersects the box, found without
        // gathering them: the first one found answers.
        bool IsObstructed(const Engine::BoundingBox& box) const;
        void UpdateImmersion();
        void UpdateSplash(const Engine::Vector3& p);
        void UpdateFluidDrag(const Engine::Vector3& p, float dt, double gameTime);

        GameClockSubsystem* gameClock = nullptr;
        TerrainSubsystem* terrainSubsystem = nullptr;
        BodyTrackingSubsystem* bodyTracking = nullptr;
        MovingBlocksSubsystem* movingBlocks = nullptr;
        AudioSubsystem* audio = nullptr;
        ParticleSubsystem* particles = nullptr;
        BlockBehaviourRegistry* blockBehaviours = nullptr;
        Fluid18BehaviourSubsystem* fluids = nullptr;
        Engine::RandomGenerator random;
        std::vector<CollisionBox> terrainCollisionBoxes;
        std::vector<MovingBlockSet*> movingBlockSetsQuery;
        std::vector<CollisionBox> bodiesCollisionBoxes;
        std::vector<CollisionBox> movingBlocksCollisionBoxes;
        BodyComponent* parentBody = nullptr;
        std::vector<BodyComponent*> childBodies;
        BlockType* immersionFluidBlock = nullptr;
        BodyComponent* standingOnBody = nullptr;
        Engine::Vector3 velocity;
        Engine::Vector3 pendingImpulse;
        Engine::Vector3 pendingDirectMove;
        bool fluidEffectsPlayed = false;
        float stillTime = 0.0f;
        float targetCrouchFactor = 0.0f;
        float crouchFactor = 0.0f;
        int iceContactCount = 0;
        float shake = 0.0f;
        Engine::Vector3 boxSize;
        float mass = 0.0f;
        CreatureHub* hub = nullptr;
        float density = 0.0f;
        Engine::Vector2 airDrag;
        Engine::Vector2 fluidDrag;
        float fluidSwayAngle = 0.0f;
        float fluidTurnSpeed = 0.0f;
        bool canFreezeInIce = false;
        float immersionDepth = 0.0f;
        float immersionFactor = 0.0f;
        std::optional<int> standingOnValue;
        Engine::Vector3 standingOnVelocity;
        bool canCrouch = false;
        float embeddedTime = 0.0f;
        bool isGravityEnabled = false;
        bool isFluidDragEnabled = false;
        bool isGroundDragEnabled = false;
        bool isSmoothRiseEnabled = false;
        float maxSmoothRiseHeight = 0.0f;
        Engine::Vector3 collisionVelocityChange;
        Engine::Vector3 parentOffset;
        Engine::Quaternion parentOffsetRotation{0.0f, 0.0f, 0.0f, 0.0f};
    };
} // namespace Game
