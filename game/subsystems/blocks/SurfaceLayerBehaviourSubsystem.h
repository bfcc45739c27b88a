#pragma once

#include "entity/Subsystem.h"

namespace Game
{
    // The handler of the thin surface layer (content 61, snow). For now its support rule, which the
    // terrain generators share before they lay snow.
    class SurfaceLayerBehaviourSubsystem : public Entities::Subsystem
    {
    public:
        // Whether a cell of this value carries the layer on top: any block that is not see-through,
        // and among the see-through ones only leaves.
        static bool CanCarrySurfaceLayer(int value);
    };
} // namespace Game
