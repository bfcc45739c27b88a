#pragma once

#include <string>

#include "entity/Component.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class AudioSubsystem;
    class BodyComponent;
    class BurningComponent;
    class ParticleSubsystem;
    class TerrainSubsystem;

    // The hit points of a thing with a body that is not alive (a boat, say): being stuck in cells,
    // hard landings, leaving the world's height band, fire and blows wear them down, and when they
    // run out the thing breaks apart with debris and a sound and leaves the world.
    class DamageableObjectComponent : public Entities::Component, public Updatable
    {
    public:
        // Finds the terrain, the audio, the particles and the body (all required) and the burning
        // (where there is one); reads "HitPoints", "Toughness", "SafeLandingSpeed", "BurnResistance",
        // "BreakEffectKind", "BreakEffectSizeA", "BreakEffectSizeB" and "BreakSound".
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        // Takes the amount off while there are hit points left; nothing for an amount of 0 or less.
        void Damage(float amount);

        float HitPoints() const { return hitPoints; }
        void HitPoints(float value) { hitPoints = value; }
        float HitPointsChange() const { return hitPointsChange; }
        void HitPointsChange(float value) { hitPointsChange = value; }
        float Toughness() const { return toughness; }
        void Toughness(float value) { toughness = value; }
        const std::string& BreakSound() const { return breakSound; }
        void BreakSound(const std::string& value) { breakSound = value; }

    private:
        TerrainSubsystem* terrain = nullptr;
        AudioSubsystem* audio = nullptr;
        ParticleSubsystem* particles = nullptr;
        BodyComponent* body = nullptr;
        BurningComponent* burning = nullptr;
        std::string breakSound;
        float lastHitPoints = 0.0f;
        float safeLandingSpeed = 0.0f;
        float burnResistance = 1.0f;
        int breakEffectKind = 0;
        float breakEffectSizeA = 1.0f;
        float breakEffectSizeB = 1.0f;
        float hitPoints = 1.0f;
        float hitPointsChange = 0.0f;
        float toughness = 1.0f;
    };
} // namespace Game
