#pragma once

#include <memory>

#include "game/terrain/TerrainChunkGeometry.h"

namespace Game
{
    // A terrain geometry whose every subset, for every face and kind of surface, is its subset 4: what
    // block types emit into it lands in one vertex list and one index list, for drawing blocks
    // outside the terrain's chunks (the crack overlay, moving block sets).
    inline std::unique_ptr<TerrainGeometry> SingleSubsetGeometry()
    {
        auto geometry = std::make_unique<TerrainGeometry>();
        TerrainGeometrySubset* main = geometry->Subsets[4].get();
        geometry->SubsetOpaque = main;
        geometry->SubsetAlphaTest = main;
        geometry->SubsetTransparent = main;
        geometry->OpaqueSubsetsByFace.fill(main);
        geometry->AlphaTestSubsetsByFace.fill(main);
        geometry->TransparentSubsetsByFace.fill(main);
        return geometry;
    }
} // namespace Game
