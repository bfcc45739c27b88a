/*
 * Keeps the flames map in step with the terrain: the block events for placing, generating,
 * changing and removing a cell, and for discarding a chunk, all come down to AddFlame and
 * RemoveFlame. The particle subsystem owns the flames, while the map holds plain pointers by cell
 * so that a flame can be found again. Load must have run before either method, since both go
 * through the particles pointer it sets. Losing the carrying cell destroys the block itself and
 * leaves the map alone.
 */
#include "game/subsystems/blocks/fire/TorchFlameBehaviourSubsystem.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/subsystems/blocks/fire/CellFlames.h"
#include "game/subsystems/blocks/ChunkCells.h"
#include "game/subsystems/particles/FlameParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    // The bowls are decided by content before the data is looked at, so their data never moves the
    // flame. For the rest the data picks the pose: 0 shifts the flame towards -Z (z 0.27), 2
    // towards +Z (z 0.73), and each value outside 0..3 gets the upright flame in the middle.
    TorchFlameBehaviourSubsystem::Placement TorchFlameBehaviourSubsystem::FlamePlacement(int value)
    {
        const int content = CellValue::Content(value);
        if (content == OfferingBowlContent)
            return {Engine::Vector3(0.5f, 0.1f, 0.5f), 0.1f};
        if (content == FireBowlContent)
            return {Engine::Vector3(0.5f, 0.2f, 0.5f), 0.2f};
        switch (CellValue::Data(value))
        {
        case 0:
            return {Engine::Vector3(0.5f, 0.58f, 0.27f), 0.15f};
        case 1:
            return {Engine::Vector3(0.27f, 0.58f, 0.5f), 0.15f};
        case 2:
            return {Engine::Vector3(0.5f, 0.58f, 0.73f), 0.15f};
        case 3:
            return {Engine::Vector3(0.73f, 0.58f, 0.5f), 0.15f};
        default:
            return {Engine::Vector3(0.5f, 0.53f, 0.5f), 0.15f};
        }
    }

    std::span<const int> TorchFlameBehaviourSubsystem::HandledBlocks() const
    {
        // Static storage, because the returned span only points at the array and must stay valid
        // after the call.
        static constexpr int contents[] = {TorchContent, OfferingBowlContent, FireBowlContent};
        return contents;
    }

    void TorchFlameBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        particles = Container()->FindSubsystem<ParticleSubsystem>(true);
    }

    void TorchFlameBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int, int)
    {
        Game::TerrainSubsystem* terrainSubsystem = TerrainSubsystem();
        int value = terrainSubsystem->Terrain()->ReadCell(x, y, z);
        const int content = CellValue::Content(value);
        // A torch hangs on the cell across its pose's face, a bowl stands on the cell below.
        Engine::Point3 d(0, 1, 0);
        if (content == TorchContent)
        {
            int face = CellValue::Data(value);
            // A pose beyond the faces has no carrier and is left as it is.
            if (face > 5)
                return;
            d = CellFace::FaceToPoint3(face);
        }
        else if (content != OfferingBowlContent && content != FireBowlContent)
            return;
        // Subtracting the face's direction steps back to the carrier. A bowl keeps the default (0,
        // 1, 0), so one at (3, 10, 3) looks at (3, 9, 3).
        int support = terrainSubsystem->Terrain()->ReadCell(x - d.X, y - d.Y, z - d.Z);
        if (!BlockRegistry::Block(support)->IsCollidable)
            terrainSubsystem->DestroyCell(0, x, y, z, 0, false, false);
    }

    void TorchFlameBehaviourSubsystem::OnBlockAdded(int value, int, int x, int y, int z)
    {
        AddFlame(value, x, y, z);
    }

    void TorchFlameBehaviourSubsystem::OnBlockRemoved(int, int, int x, int y, int z)
    {
        RemoveFlame(x, y, z);
    }

    void TorchFlameBehaviourSubsystem::OnBlockModified(int value, int, int x, int y, int z)
    {
        RemoveFlame(x, y, z);
        // The flame gets its position and size when it is constructed, so a changed pose needs a
        // new one.
        AddFlame(value, x, y, z);
    }

    void TorchFlameBehaviourSubsystem::OnBlockGenerated(int value, int x, int y, int z, bool)
    {
        // The last argument is ignored: newly generated and loaded blocks get their flame alike.
        AddFlame(value, x, y, z);
    }

    void TorchFlameBehaviourSubsystem::OnChunkDiscarding(TerrainChunk& chunk)
    {
        // Goes over the cells found for the chunk, not over the map, because RemoveFlame works on
        // that map during the loop.
        for (const Engine::Point3& cell : CellsInChunk(flames, chunk))
            RemoveFlame(cell.X, cell.Y, cell.Z);
    }

    void TorchFlameBehaviourSubsystem::AddFlame(int value, int x, int y, int z)
    {
        // A cell has one flame: a second add replaces it rather than leaving the first burning.
        RemoveFlame(x, y, z);
        Placement placement = FlamePlacement(value);
        // The offset is relative to the cell's corner: a torch of pose 0 at (10, 64, 20) burns at
        // (10.5, 64.58, 20.27).
        Engine::Vector3 position =
            Engine::Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) + placement.Offset;
        auto flame = std::make_unique<FlameParticleSystem>(position, placement.Size, 32.0f);
        // Taken before the move below, which leaves the unique_ptr empty.
        FlameParticleSystem* pointer = flame.get();
        particles->AddParticleSystem(std::move(flame));
        flames[Engine::Point3(x, y, z)] = pointer;
    }

    void TorchFlameBehaviourSubsystem::RemoveFlame(int x, int y, int z)
    {
        RemoveCellFlame(*particles, flames, Engine::Point3(x, y, z));
    }
} // namespace Game
