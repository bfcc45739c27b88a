/*
 * Handles one use of the held fertiliser: a raycast picks the target, the 3 x 3 patch at that
 * height is rewritten cell by cell, then sound, particles and item cost follow. Load must have run
 * first, since OnUse follows the audio and particle pointers unchecked.
 */
#include "game/subsystems/blocks/plants/FertiliserBehaviourSubsystem.h"

#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/cubes/LowTopCubeBlock.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/ParticleSystemBase.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    void FertiliserBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        particles = Container()->FindSubsystem<ParticleSubsystem>(true);
    }

    bool FertiliserBehaviourSubsystem::OnUse(const Engine::Ray3& ray, MinerComponent& miner)
    {
        std::optional<TerrainRaycastHit> hit = miner.RaycastTerrain(ray, MinerComponent::DigRaycastMode);
        // Face 4 is the top. Returning false here comes before any change, so a miss or a side hit
        // costs nothing.
        if (!hit || hit->CellFace.Face != 4)
            return false;
        const CellFace& cell = hit->CellFace;
        Game::TerrainSubsystem* terrainSubsystem = TerrainSubsystem();
        for (int x = cell.X - 1; x <= cell.X + 1; ++x)
            for (int z = cell.Z - 1; z <= cell.Z + 1; ++z)
            {
                int value = terrainSubsystem->Terrain()->ReadCell(x, cell.Y, z);
                // Other blocks in the patch are skipped, and finding no farmland at all still
                // counts as a use.
                if (CellValue::Content(value) != FarmlandContent)
                    continue;
                int data = LowTopCubeBlock::SetLevel(CellValue::Data(value), FullLevel);
                terrainSubsystem->ChangeCell(x, cell.Y, z, CellValue::WithData(value, data), true);
            }
        Engine::Vector3 corner(static_cast<float>(cell.X), static_cast<float>(cell.Y), static_cast<float>(cell.Z));
        audio->PlayRandomPositionedSound(SoundsDirectory, 0.5f, 0.0f, corner, 3.0f, true);
        // Read before the item is consumed below, because the debris is built from the held value.
        int item = miner.ActiveBlockValue();
        // Centre of the cell, half a block above its top: a hit at height 64 puts the puff at
        // 65.5.
        Engine::Vector3 debris(static_cast<float>(cell.X) + 0.5f, static_cast<float>(cell.Y) + 1.5f,
                               static_cast<float>(cell.Z) + 0.5f);
        if (auto system = BlockRegistry::Block(item)->CreateDebrisParticles(terrainSubsystem, debris, item, 1.25f))
            particles->AddParticleSystem(std::move(system));
        miner.ConsumeActiveItems(1);
        return true;
    }
} // namespace Game
