/*
 * Handles one use of the hoe as a single step: OnUse casts the ray, picks the new content from
 * what was hit, and Change writes it and plays the effects. Grass becomes dirt and dirt becomes
 * farmland, so a grass cell needs two uses. Load has to run first, because Change uses the audio
 * and particle pointers without a check.
 */
#include "game/subsystems/blocks/plants/TillingBehaviourSubsystem.h"

#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/ParticleSystemBase.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    void TillingBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        particles = Container()->FindSubsystem<ParticleSubsystem>(true);
    }

    bool TillingBehaviourSubsystem::OnUse(const Engine::Ray3& ray, MinerComponent& miner)
    {
        std::optional<TerrainRaycastHit> hit = miner.RaycastTerrain(ray, MinerComponent::DigRaycastMode);
        if (!hit)
            return false;
        // This refers into hit, which therefore has to stay alive until the last use of cell.
        const CellFace& cell = hit->CellFace;
        // Face 4 is the top; a hit on another face changes nothing but still reaches the swing
        // below.
        if (cell.Face == 4)
        {
            int value = hit->Value;
            switch (CellValue::Content(value))
            {
            case DirtContent:
                Change(cell.X, cell.Y, cell.Z, value, FarmlandContent, TillSoundName, 1.25f, 0.5f);
                break;
            case GrassContent:
                Change(cell.X, cell.Y, cell.Z, value, DirtContent, StripSoundName, 1.2f, 0.75f);
                break;
            default:
                break;
            }
        }
        miner.Swing(false);
        return true;
    }

    void TillingBehaviourSubsystem::Change(int x, int y, int z, int value, int newContent, const char* sound,
                                           float debrisHeight, float debrisStrength)
    {
        TerrainSubsystem()->ChangeCell(x, y, z, CellValue::WithContent(value, newContent), true);
        Engine::Vector3 corner(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        audio->PlayPositionedSound(sound, 0.5f, 0.0f, corner, 3.0f, true);
        // The debris starts above the middle of the cell: with y = 64 and a height of 1.25 it
        // appears at 65.25.
        Engine::Vector3 debris(static_cast<float>(x) + 0.5f, static_cast<float>(y) + debrisHeight,
                               static_cast<float>(z) + 0.5f);
        // value was read before the cell changed, so the debris still shows the old block. A block
        // may give no particle system, and then none is added.
        if (auto system = BlockRegistry::Block(value)->CreateDebrisParticles(TerrainSubsystem(), debris, value,
                                                                            debrisStrength))
            particles->AddParticleSystem(std::move(system));
    }
} // namespace Game
