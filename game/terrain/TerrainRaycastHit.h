#pragma once

#include "engine/math/Ray3.h"
#include "game/terrain/CellFace.h"

namespace Game
{
    // What a ray cast into the terrain hit: the ray (start and unit direction), the hit cell's value,
    // the cell and the face of the hit box nearest to the hit point, the index of that box in the
    // block type's box list and the distance along the ray.
    struct TerrainRaycastHit
    {
        Engine::Ray3 Ray;
        int Value = 0;
        Game::CellFace CellFace;
        int CollisionBoxIndex = 0;
        float Distance = 0.0f;

        // The hit point moved by offset along the hit face's outward direction: a positive offset
        // leaves the cell, a negative one enters it.
        Engine::Vector3 HitPoint(float offset = 0.0f) const
        {
            return Ray.Position + Ray.Direction * Distance + Game::CellFace::FaceToVector3(CellFace.Face) * offset;
        }
    };
}
