#pragma once

#include "engine/math/RandomGenerator.h"
#include "entity/Component.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class BodyComponent;
    class CreatureHub;
    class GameClockSubsystem;
    class TerrainSubsystem;

    // The fire an entity catches: from fire cells it keeps touching, from magma, or from whoever sets
    // it alight. It burns for a while, water puts it out, and the health reads it to deal the burns.
    // For now without the flames and the fire's sound, which come with the particle effects and the
    // ambient sounds.
    class BurningComponent : public Entities::Component, public Updatable
    {
    public:
        // Finds the clock, the terrain and the body (all required); reads "BurnTime": a positive value
        // sets the entity on fire for that long.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        bool IsBurning() const { return burnTime > 0.0f; }
        // A running fire keeps its first attacker and only burns longer.
        void SetOnFire(CreatureHub* attacker, float duration);
        void Extinguish();

        float BurnTime() const { return burnTime; }
        CreatureHub* Attacker() const { return attacker; }
        void Attacker(CreatureHub* value) { attacker = value; }
        bool IsTouchingFire() const { return isTouchingFire; }
        void IsTouchingFire(bool value) { isTouchingFire = value; }
        BodyComponent* Body() const { return body; }
        void Body(BodyComponent* value) { body = value; }

        // Whether the body's box, grown by a quarter cell, meets a burning part of a fire cell.
        bool TouchesFireCells() const;

    private:
        GameClockSubsystem* gameClock = nullptr;
        TerrainSubsystem* terrainSubsystem = nullptr;
        Engine::RandomGenerator random;
        BodyComponent* body = nullptr;
        CreatureHub* attacker = nullptr;
        double nextTouchCheckTime = 0.0;
        int touchCount = 0;
        float burnTime = 0.0f;
        bool isTouchingFire = false;
    };
} // namespace Game
