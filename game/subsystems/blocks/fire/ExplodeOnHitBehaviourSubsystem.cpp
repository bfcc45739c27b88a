/*
 * Sets off a thrown item in the cell that holds its position when it hits, and reports whether it
 * exploded; the cell face and body that were hit are ignored.
 */
#include "game/subsystems/blocks/fire/ExplodeOnHitBehaviourSubsystem.h"

#include <cmath>

#include "entity/EntityContainer.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ExplosionSubsystem.h"

namespace Game
{
    void ExplodeOnHitBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        explosions = Container()->FindSubsystem<ExplosionSubsystem>(true);
    }

    bool ExplodeOnHitBehaviourSubsystem::OnHitAsProjectile(const std::optional<CellFace>&, BodyComponent*,
                                                           WorldItem& worldItem)
    {
        const Engine::Vector3& p = worldItem.Position;
        // NaN or infinity has no valid conversion to int, so such a position explodes nothing.
        if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z))
            return false;
        // Rounding down keeps negative positions in their own cell: -0.5 gives -1, where a bare
        // cast gives 0.
        return explosions->TryExplodeBlock(static_cast<int>(std::floor(p.X)), static_cast<int>(std::floor(p.Y)),
                                           static_cast<int>(std::floor(p.Z)), worldItem.Value);
    }
} // namespace Game
