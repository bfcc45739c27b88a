#pragma once

#include <string>

#include "game/blocks/Contents.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"

namespace Game
{
    class AudioSubsystem;
    class CreatureHub;
    class TerrainSubsystem;

    // Turns the sound material of a block into its impact and footstep sounds, from two tables of the
    // subsystem's parameters (material name to sound name), played with a random pitch at a volume
    // and range that follow the caller's loudness. A creature walks on water when it is more than
    // 0.2 deep in it, else on the cell at its feet or the block it stands on; a creature whose sounds
    // component lists its own steps (under the same key) uses those first. A creature on a ladder
    // steps on the ladder's material (or that of other climbing), and a wet player's steps carry
    // the table's extra layer, the louder the wetter.
    class BlockSoundSubsystem : public Entities::Subsystem
    {
    public:
        // The parameter keys of the two tables.
        static constexpr const char* ImpactSoundsKey = "ImpactSounds";
        static constexpr const char* FootstepSoundsKey = "FootstepSounds";
        // The material of every step of a creature wading in water.
        static constexpr const char* WaterMaterial = "Water";
        // The materials of a climber's steps: on a ladder, and on anything else it climbs.
        static constexpr const char* LadderMaterial = "Ladder";
        static constexpr const char* ClimbingMaterial = "Climbing";
        // The ladder's content.
        static constexpr int LadderContent = Contents::WoodenLadder;
        // The entry of the footstep table laid over a player's steps.
        static constexpr const char* PlayerLayerKey = "PlayerLayer";

        // Finds the terrain and the audio (required); the tables may be absent (no sounds).
        void Load(Entities::ValueTree& values) override;

        void PlayImpactSound(int value, const Engine::Vector3& position, float loudness);
        // True when a step sound was played.
        bool PlayFootstepSound(CreatureHub& creature, float loudness);
        // The sound material under the creature's feet; empty when there is none.
        std::string GetFootstepSoundMaterial(CreatureHub& creature) const;

    private:
        static std::string Lookup(const Entities::ValueTree* table, const std::string& material);

        TerrainSubsystem* terrainSubsystem = nullptr;
        AudioSubsystem* audio = nullptr;
        const Entities::ValueTree* impactSounds = nullptr;
        const Entities::ValueTree* footstepSounds = nullptr;
        Engine::RandomGenerator random;
    };
} // namespace Game
