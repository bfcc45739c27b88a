/*
 * Holds four separate support rules. Three of them answer a neighbour change by testing the cell
 * that carries the block and destroying the block when the test fails. The fragile cover works
 * over time instead: collisions add strain to a record per cell, and the update breaks covers,
 * lets strain fade and drops spent records.
 */
#include "game/subsystems/blocks/support/SupportRuleBehaviours.h"

#include <algorithm>

#include "game/blocks/BlockRegistry.h"
#include "game/components/body/BodyComponent.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    void FragileBlockBehaviourSubsystem::OnCollide(const CellFace& cellFace, float velocity, BodyComponent& body)
    {
        // Only face 4, the top, counts, and a body of exactly the minimum mass adds nothing.
        if (cellFace.Face != 4 || !(body.Mass() > MinMass))
            return;
        Engine::Point3 cell(cellFace.X, cellFace.Y, cellFace.Z);
        auto& record = strains[cell];
        if (!record)
            record = std::make_shared<StrainRecord>();
        // A landing comes down with a negative velocity: the harder, the more strain.
        record->Strain -= velocity;
    }

    // Breaking happens here and not in the collision, so landings between two updates add up
    // first. Two landings at -0.7 half a second apart leave 0.7 - 0.25 + 0.7 = 1.15 and break the
    // cover; a single one fades away.
    void FragileBlockBehaviourSubsystem::Update(float dt)
    {
        Terrain* terrain = TerrainSubsystem()->Terrain();
        for (auto& [cell, record] : strains)
        {
            if (record->Strain > 1.0f)
            {
                for (int i = -1; i <= 1; ++i)
                    for (int j = -1; j <= 1; ++j)
                    {
                        if (std::abs(i) + std::abs(j) > 1)
                            continue;
                        // The content is read again for each of the five cells, the middle one
                        // included, so that only covers still standing there are destroyed.
                        if (terrain->ReadCellContent(cell.X + i, cell.Y, cell.Z + j) == Index)
                            TerrainSubsystem()->DestroyCell(0, cell.X + i, cell.Y, cell.Z + j, 0, false, false);
                    }
                record->Strain = 0.0f;
            }
            else
                record->Strain -= Relaxation * dt;
            if (record->Strain <= 0.0f)
                toForget.push_back(cell);
        }
        // Spent cells are erased after the loop, because erasing the current entry inside it would
        // invalidate the iterator.
        for (const Engine::Point3& cell : toForget)
            strains.erase(cell);
        toForget.clear();
    }

    float FragileBlockBehaviourSubsystem::StrainAt(const Engine::Point3& cell) const
    {
        auto found = strains.find(cell);
        return found == strains.end() ? 0.0f : found->second->Strain;
    }

    void FloorSupportBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int, int)
    {
        int below = TerrainSubsystem()->Terrain()->ReadCell(x, y - 1, z);
        if (BlockRegistry::Block(below)->IsTransparent)
            TerrainSubsystem()->DestroyCell(0, x, y, z, 0, false, false);
    }

    void WallSupportBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int, int)
    {
        Terrain* terrain = TerrainSubsystem()->Terrain();
        // Masking with 3 limits the face to 0 to 3, the horizontal ones, and ignores any higher
        // data bits.
        int face = CellValue::Data(terrain->ReadCell(x, y, z)) & 3;
        Engine::Point3 d = CellFace::FaceToPoint3(face);
        int carrier = terrain->ReadCell(x + d.X, y + d.Y, z + d.Z);
        // The carrier's face that touches the block is the one turned back towards it.
        if (BlockRegistry::Block(carrier)->SeeThroughFace(nullptr, CellFace::OppositeFace(face), carrier))
            TerrainSubsystem()->DestroyCell(0, x, y, z, 0, false, false);
    }

    void PlantSupportBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY,
                                                                int neighborZ)
    {
        BlockBehaviourSubsystem::OnNeighborBlockChanged(x, y, z, neighborX, neighborY, neighborZ);
        Terrain* terrain = TerrainSubsystem()->Terrain();
        int content = terrain->ReadCellContent(x, y, z);
        int below = terrain->ReadCellContent(x, y - 1, z);
        // An equal content below is accepted without looking further down, so each plant of a
        // stack answers only for the cell directly under it.
        if (below != content && std::find(Grounds.begin(), Grounds.end(), below) == Grounds.end())
            TerrainSubsystem()->DestroyCell(0, x, y, z, 0, false, false);
    }
} // namespace Game
