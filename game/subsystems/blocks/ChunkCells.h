#pragma once

#include <vector>

#include "engine/math/Point3.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    // The keys of a map by cell that lie in the chunk's 16 x 16 columns, collected first so that the
    // caller may erase them from the map afterwards.
    template <typename CellMap>
    std::vector<Engine::Point3> CellsInChunk(const CellMap& cells, const TerrainChunk& chunk)
    {
        std::vector<Engine::Point3> inside;
        for (const auto& entry : cells)
        {
            const Engine::Point3& cell = entry.first;
            if (cell.X >= chunk.Origin.X && cell.X < chunk.Origin.X + 16 && cell.Z >= chunk.Origin.Y &&
                cell.Z < chunk.Origin.Y + 16)
                inside.push_back(cell);
        }
        return inside;
    }
} // namespace Game
