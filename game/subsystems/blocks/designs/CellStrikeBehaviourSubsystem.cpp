/*
 * Handles the use of a ChiselItemBlock: the ray is cast through the miner into the terrain, the
 * struck block sounds, and the hit face and ray direction go to the voxel designs for capture.
 * Load must run before OnUse, since it finds the designs that OnUse calls.
 */
#include "game/subsystems/blocks/designs/CellStrikeBehaviourSubsystem.h"

#include "engine/math/Ray3.h"
#include "entity/EntityContainer.h"
#include "game/blocks/items/ItemModelBlock.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/audio/BlockSoundSubsystem.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainRaycastHit.h"

namespace Game
{
    std::span<const int> CellStrikeBehaviourSubsystem::HandledBlocks() const
    {
        static constexpr int handled[] = {ChiselItemBlock::Index};
        return handled;
    }

    void CellStrikeBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        voxelDesigns = Container()->FindSubsystem<VoxelDesignSubsystem>(true);
    }

    bool CellStrikeBehaviourSubsystem::OnUse(const Engine::Ray3& ray, MinerComponent& miner)
    {
        std::optional<TerrainRaycastHit> hit = miner.RaycastTerrain(ray, 1);
        if (!hit)
            return false;
        // The sound is optional, so a missing sound subsystem does not stop the capture.
        if (auto* sounds = Container()->FindSubsystem<BlockSoundSubsystem>(false))
            sounds->PlayImpactSound(hit->Value, hit->HitPoint(), 1.0f);
        voxelDesigns->CaptureFromTerrain(hit->CellFace, ray.Direction, miner);
        // True even if the capture is refused, because CaptureFromTerrain reports its outcome only
        // by message.
        return true;
    }
} // namespace Game
