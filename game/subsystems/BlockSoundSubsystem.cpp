/*
 * Plays the sounds of blocks being struck and walked on. A block gives the name of its sound
 * material, a table taken from the loaded values turns that into the name of a sound, and the
 * audio subsystem plays it at a position. Load has to run first, because both play methods use the
 * pointers it sets. An empty name at either stage means silence, not an error.
 */
#include "game/subsystems/BlockSoundSubsystem.h"

#include <cmath>

#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/components/BodyComponent.h"
#include "game/components/CreatureHub.h"
#include "game/subsystems/AudioSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    void BlockSoundSubsystem::Load(Entities::ValueTree& values)
    {
        terrainSubsystem = Container()->FindSubsystem<TerrainSubsystem>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        auto table = [&](const char* key) -> const Entities::ValueTree* {
            const Entities::AnyValue* value = values.Find(key);
            return value ? value->Tree() : nullptr;
        };
        // Both tables are plain pointers into the loaded values, not copies, so those values must
        // live as long as sounds are looked up. A missing table is null, which Lookup answers with
        // an empty name.
        impactSounds = table(ImpactSoundsKey);
        footstepSounds = table(FootstepSoundsKey);
    }

    std::string BlockSoundSubsystem::Lookup(const Entities::ValueTree* table, const std::string& material)
    {
        if (!table || material.empty())
            return std::string();
        return table->GetValue<std::string>(material, std::string());
    }

    void BlockSoundSubsystem::PlayImpactSound(int value, const Engine::Vector3& position, float loudness)
    {
        std::string sound =
            Lookup(impactSounds, BlockRegistry::Block(value)->GetSoundMaterialName(terrainSubsystem, value));
        if (sound.empty())
            return;
        // Loudness scales both the volume and the minimum distance: 0.5 gives volume 0.25 and
        // distance 2.5. The random pitch shifts each sound by up to a fifth of an octave either
        // way.
        audio->PlayPositionedSound(sound, 0.5f * loudness, random.Float(-0.2f, 0.2f), position, 5.0f * loudness, true);
    }

    std::string BlockSoundSubsystem::GetFootstepSoundMaterial(CreatureHub& creature) const
    {
        const BodyComponent& body = *creature.Body();
        Engine::Vector3 p = body.Position();
        // The sample is taken 0.1 above the body's position, so a body at height 64.95 is looked
        // up at 65.05.
        int value = terrainSubsystem->Terrain()->ReadCell(Terrain::ToCell(p.X), Terrain::ToCell(p.Y + 0.1f),
                                                          Terrain::ToCell(p.Z));
        std::string material = BlockRegistry::Block(value)->GetSoundMaterialName(terrainSubsystem, value);
        // The block stood on is asked only when the sampled cell has no material. With neither,
        // the name stays empty and PlayFootstepSound returns false.
        if (material.empty() && body.StandingOnValue())
            material = BlockRegistry::Block(*body.StandingOnValue())
                           ->GetSoundMaterialName(terrainSubsystem, *body.StandingOnValue());
        return material;
    }

    bool BlockSoundSubsystem::PlayFootstepSound(CreatureHub& creature, float loudness)
    {
        std::string sound = Lookup(footstepSounds, GetFootstepSoundMaterial(creature));
        if (sound.empty())
            return false;
        audio->PlayPositionedSound(sound, 0.75f * loudness, random.Float(-0.2f, 0.2f), creature.Body()->Position(),
                                   2.0f * loudness, true);
        return true;
    }
} // namespace Game
