#pragma once

#include <optional>

#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/components/models/ModelComponent.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class CreatureHub;
    class GameClockSubsystem;
    class HealthComponent;
    class SpawnComponent;

    // The model of a creature, where its body language meets. Behaviours write per-frame orders
    // (look at a point, look around, shake the head, attack, feed, and the humanoid's rowing, aiming
    // and held item) and read back where the eyes are and whether this update is the moment an attack
    // lands. Each update turns the look orders into look commands for the body motion, advances the
    // death and the injury tint and clears the look orders; each drawn frame the model type poses its
    // bones, then the model fades in and out with the spawn times, turns red when hurt and picks its
    // draw list. A model type derives from it and supplies the bones, the gait and the poses; every
    // shipped creature and the player have one. The base alone poses nothing and keeps its eyes
    // working.
    class CreatureModelComponent : public ModelComponent, public Updatable
    {
    public:
        CreatureModelComponent();
        ~CreatureModelComponent() override;

        // The model's load, then the game clock (required), the hub (required), the health and the
        // spawn component (where the entity has them).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        // Follows the body's moves and turns to drop the eye caches.
        void OnEntityAdded() override;
        void OnEntityRemoved() override;

        // 10, or one above the model of the body this creature's body is attached to.
        int UpdateOrder() const override;
        // Look orders into look commands, head shake, death and injury; clears the look orders and
        // the eye caches. A model type does its own work first and calls this last.
        void Update(float dt) override;
        // Poses the bones, then sets the opacity, the tint and the draw list.
        void AnimateModel() override;
        // Sets one pose per bone of the model type; nothing in the base.
        virtual void AnimateCreature() {}

        // Where the eyes are and how they are turned: computed on first use after every update and
        // every move or turn of the body. The setters place them by hand until the next of these.
        Engine::Vector3 EyePosition() const;
        void EyePosition(const Engine::Vector3& value) { eyePositionCache = value; }
        Engine::Quaternion EyeRotation() const;
        void EyeRotation(const Engine::Quaternion& value) { eyeRotationCache = value; }
        // The eyes of the body as it stands now: near the top of its box, a little ahead of its centre.
        virtual Engine::Vector3 CalculateEyePosition() const;
        // The body's turn, then the look's yaw (to the right for positive angles) and pitch.
        virtual Engine::Quaternion CalculateEyeRotation() const;
        // 0..1: the entity fades in after it appeared and out once it despawns; 1 without a spawn
        // component.
        float Opacity() const;

        // Records where a killing blow came from.
        void OnAttacked(CreatureHub* attacker);

        CreatureHub* Hub() const { return hub; }

        float InjuryColorFactor() const { return injuryColorFactor; }
        void InjuryColorFactor(float value) { injuryColorFactor = value; }
        float Bob() const { return bob; }
        void Bob(float value) { bob = value; }
        float MovementAnimationPhase() const { return movementAnimationPhase; }
        void MovementAnimationPhase(float value) { movementAnimationPhase = value; }
        float DeathPhase() const { return deathPhase; }
        void DeathPhase(float value) { deathPhase = value; }
        Engine::Vector3 DeathCauseOffset() const { return deathCauseOffset; }
        void DeathCauseOffset(const Engine::Vector3& value) { deathCauseOffset = value; }
        std::optional<Engine::Vector3> LookAtOrder() const { return lookAtOrder; }
        void LookAtOrder(std::optional<Engine::Vector3> value) { lookAtOrder = value; }
        bool LookRandomOrder() const { return lookRandomOrder; }
        void LookRandomOrder(bool value) { lookRandomOrder = value; }
        // Seconds of head shaking left; counts down instead of being cleared.
        float HeadShakeOrder() const { return headShakeOrder; }
        void HeadShakeOrder(float value) { headShakeOrder = value; }
        bool AttackOrder() const { return attackOrder; }
        void AttackOrder(bool value) { attackOrder = value; }
        bool FeedOrder() const { return feedOrder; }
        void FeedOrder(bool value) { feedOrder = value; }
        bool RowLeftOrder() const { return rowLeftOrder; }
        void RowLeftOrder(bool value) { rowLeftOrder = value; }
        bool RowRightOrder() const { return rowRightOrder; }
        void RowRightOrder(bool value) { rowRightOrder = value; }
        float AimHandAngleOrder() const { return aimHandAngleOrder; }
        void AimHandAngleOrder(float value) { aimHandAngleOrder = value; }
        Engine::Vector3 InHandItemOffsetOrder() const { return inHandItemOffsetOrder; }
        void InHandItemOffsetOrder(const Engine::Vector3& value) { inHandItemOffsetOrder = value; }
        Engine::Vector3 InHandItemRotationOrder() const { return inHandItemRotationOrder; }
        void InHandItemRotationOrder(const Engine::Vector3& value) { inHandItemRotationOrder = value; }
        // True only in the update in which the attack animation passes its hit point.
        bool IsAttackHitMoment() const { return isAttackHitMoment; }
        void IsAttackHitMoment(bool value) { isAttackHitMoment = value; }

    protected:
        // The factor by which smoothed pose values move toward their targets this update.
        float SmoothingFactor() const;
        // An attack animation of two strokes a second: while the attack order is set its factor rises
        // at the rate and its phase runs round, the hit moment when the phase passes a half; without
        // it the factor falls and a stroke past its middle runs on to its end, one before it winds
        // back. The attack order is left for the caller to clear.
        void AdvanceAttack(float& factor, float& phase, float rate, float dt);
        GameClockSubsystem* Clock() const { return clock; }

    private:
        void DropEyeCaches();

        GameClockSubsystem* clock = nullptr;
        CreatureHub* hub = nullptr;
        HealthComponent* health = nullptr;
        SpawnComponent* spawn = nullptr;
        Engine::RandomGenerator random;
        mutable std::optional<Engine::Vector3> eyePositionCache;
        mutable std::optional<Engine::Quaternion> eyeRotationCache;
        Engine::Event<CreatureHub*>::Token attackedToken = 0;
        Engine::Event<FrameComponent&>::Token movedToken = 0;
        Engine::Event<FrameComponent&>::Token turnedToken = 0;
        FrameComponent* followedBody = nullptr;
        float injuryColorFactor = 0.0f;
        Engine::Vector3 randomLookTarget;
        float bob = 0.0f;
        float movementAnimationPhase = 0.0f;
        float deathPhase = 0.0f;
        Engine::Vector3 deathCauseOffset;
        std::optional<Engine::Vector3> lookAtOrder;
        bool lookRandomOrder = false;
        float headShakeOrder = 0.0f;
        bool attackOrder = false;
        bool feedOrder = false;
        bool rowLeftOrder = false;
        bool rowRightOrder = false;
        float aimHandAngleOrder = 0.0f;
        Engine::Vector3 inHandItemOffsetOrder;
        Engine::Vector3 inHandItemRotationOrder;
        bool isAttackHitMoment = false;
    };
} // namespace Game
