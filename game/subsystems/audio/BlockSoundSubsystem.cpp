/*
 * Chooses sound names by block material and hands them to the audio subsystem with a random pitch.
 * Load has to run first, since both play methods read the subsystems and tables it finds. An
 * impact goes straight from cell value to material to sound; a footstep first settles what the
 * creature steps on, then tries the creature's own table before the shared one. An empty string
 * means "nothing" along the whole path, so a missing material, table or entry ends in silence and
 * not in an error.
 */
#include "game/subsystems/audio/BlockSoundSubsystem.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/VitalStatsComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        // Null when the key is absent; Lookup takes a null table as an empty one, so callers pass
        // the result on without a test.
        const Entities::ValueTree* Table(const Entities::ValueTree& values, const char* key)
        {
            const Entities::AnyValue* value = values.Find(key);
            return value ? value->Tree() : nullptr;
        }

        // The block type gets the whole cell value and the terrain, so it can name its material by
        // the cell's data and not by its content alone.
        std::string MaterialOf(TerrainSubsystem* terrain, int value)
        {
            return BlockRegistry::Block(value)->GetSoundMaterialName(terrain, value);
        }
    } // namespace

    void BlockSoundSubsystem::Load(Entities::ValueTree& values)
    {
        terrainSubsystem = Container()->FindSubsystem<TerrainSubsystem>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        // Only pointers to the tables are kept, so the tables must stay alive for as long as
        // sounds are played.
        impactSounds = Table(values, ImpactSoundsKey);
        footstepSounds = Table(values, FootstepSoundsKey);
    }

    std::string BlockSoundSubsystem::Lookup(const Entities::ValueTree* table, const std::string& material)
    {
        if (!table || material.empty())
            return std::string();
        return table->GetValue<std::string>(material, std::string());
    }

    void BlockSoundSubsystem::PlayImpactSound(int value, const Engine::Vector3& position, float loudness)
    {
        std::string sound = Lookup(impactSounds, MaterialOf(terrainSubsystem, value));
        if (sound.empty())
            return;
        // Loudness scales both volume and range: 1 gives volume 0.5 and range 5, 2 gives 1.0 and
        // 10.
        audio->PlayPositionedSound(sound, 0.5f * loudness, random.Float(-0.2f, 0.2f), position, 5.0f * loudness, true);
    }

    std::string BlockSoundSubsystem::GetFootstepSoundMaterial(CreatureHub& creature) const
    {
        // The creature must have a body; the motion component tested further down may be missing.
        const BodyComponent& body = *creature.Body();
        // Knee-deep in water every step splashes, whatever the ground.
        if (body.ImmersionDepth() > 0.2f && dynamic_cast<const Fluid18Block*>(body.ImmersionFluidBlock()))
            return WaterMaterial;
        // A climber's steps are on what it climbs.
        if (BodyMotionComponent* motion = creature.BodyMotion())
            if (std::optional<int> climbed = motion->LadderValue())
                return CellValue::Content(*climbed) == LadderContent ? LadderMaterial : ClimbingMaterial;
        // The sample lies 0.1 above the body's position, so a body sunk slightly into the ground
        // still reads the cell at its feet: at Y 63.95 the height used is 64.05.
        Engine::Vector3 p = body.Position();
        int value = terrainSubsystem->Terrain()->ReadCell(Terrain::ToCell(p.X), Terrain::ToCell(p.Y + 0.1f),
                                                          Terrain::ToCell(p.Z));
        std::string material = MaterialOf(terrainSubsystem, value);
        // The block underfoot is asked only when the cell at the feet names no material. With
        // neither, the result stays empty and PlayFootstepSound returns false.
        if (material.empty() && body.StandingOnValue())
            material = MaterialOf(terrainSubsystem, *body.StandingOnValue());
        return material;
    }

    bool BlockSoundSubsystem::PlayFootstepSound(CreatureHub& creature, float loudness)
    {
        std::string material = GetFootstepSoundMaterial(creature);
        if (material.empty())
            return false;
        // The creature's own steps first, then the world's.
        std::string sound;
        if (auto* sounds = creature.Entity()->FindComponent<CreatureSoundsComponent>())
            sound = Lookup(Table(sounds->Values(), FootstepSoundsKey), material);
        // The fallback works per material: a creature that lists a sound for one material still
        // gets the shared sounds on all others.
        if (sound.empty())
            sound = Lookup(footstepSounds, material);
        if (sound.empty())
            return false;
        // Drawn once and used for both sounds below, so that the player's layer keeps the pitch of
        // the step it lies over.
        float pitch = random.Float(-0.2f, 0.2f);
        audio->PlayPositionedSound(sound, 0.75f * loudness, pitch, creature.Body()->Position(), 2.0f * loudness, true);
        // A player's steps carry a layer of their own, the stronger the wetter the player is.
        if (auto* player = dynamic_cast<PlayerComponent*>(&creature))
            if (VitalStatsComponent* vitals = player->VitalStats(); vitals != nullptr && vitals->Wetness() > 0.0f)
            {
                std::string layer = Lookup(footstepSounds, PlayerLayerKey);
                // Wetness above 1 counts as 1. The fourth power keeps the layer faint until the
                // player is nearly soaked: at loudness 1, a level of 0.5 gives volume 0.7 x
                // 0.0625, about 0.04, and a level of 1 gives 0.7.
                float level = std::min(vitals->Wetness(), 1.0f);
                if (!layer.empty())
                    audio->PlayPositionedSound(layer, 0.7f * loudness * level * level * level * level, pitch,
                                               creature.Body()->Position(), 2.0f * loudness, true);
            }
        return true;
    }
} // namespace Game
