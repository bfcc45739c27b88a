/*
 * Translates block events into calls on the circuit subsystem. Changes to cells and chunks are
 * only queued there, while neighbour changes, interactions, collisions and projectile hits go at
 * once to the elements found on the cell's faces. The callbacks use the circuit pointer unchecked,
 * so Load has to run before the first of them. The list of served contents is built once, on first
 * request.
 */
#include "game/subsystems/blocks/circuits/CircuitBlocksBehaviourSubsystem.h"

#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"
#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"

namespace Game
{
    namespace
    {
        // Faces are tried from 0 to 5 and the first element wins: with elements on faces 2 and 4,
        // the one on face 2 is returned.
        CircuitElement* FirstElement(const CircuitSubsystem& circuits, int x, int y, int z)
        {
            for (int face = 0; face < 6; ++face)
                if (CircuitElement* element = circuits.GetElement(x, y, z, face))
                    return element;
            return nullptr;
        }
    } // namespace

    void CircuitBlocksBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        circuits = Container()->FindSubsystem<CircuitSubsystem>(true);
    }

    // The block table must be complete before the first call, as later additions are not picked
    // up. The returned span points into the member vector, which stays valid because the vector is
    // not touched again.
    std::span<const int> CircuitBlocksBehaviourSubsystem::HandledBlocks() const
    {
        if (!handledBlocksKnown)
        {
            std::span<BlockType* const> blocks = BlockRegistry::GetBlocks();
            for (std::size_t i = 0; i < blocks.size(); ++i)
                // Unused indexes repeat entry 0, which is no circuit block.
                if (blocks[i]->BlockIndex == static_cast<int>(i) &&
                    dynamic_cast<const CircuitBlockInterface*>(blocks[i]))
                    handledBlocks.push_back(static_cast<int>(i));
            // A separate flag, rather than a test for an empty vector, keeps a table without
            // circuit blocks from being scanned on each call.
            handledBlocksKnown = true;
        }
        return handledBlocks;
    }

    // Generated and loaded cells are treated alike, and are queued by another call than the cells
    // changed during play.
    void CircuitBlocksBehaviourSubsystem::OnBlockGenerated(int, int x, int y, int z, bool)
    {
        circuits->QueueCell(x, y, z);
    }

    void CircuitBlocksBehaviourSubsystem::OnBlockAdded(int, int, int x, int y, int z)
    {
        circuits->QueueChangedCell(x, y, z);
    }

    void CircuitBlocksBehaviourSubsystem::OnBlockRemoved(int, int, int x, int y, int z)
    {
        circuits->QueueChangedCell(x, y, z);
    }

    // A change of data alone can alter a circuit block, so it is queued just like a placement or a
    // removal.
    void CircuitBlocksBehaviourSubsystem::OnBlockModified(int, int, int x, int y, int z)
    {
        circuits->QueueChangedCell(x, y, z);
    }

    void CircuitBlocksBehaviourSubsystem::OnChunkDiscarding(TerrainChunk& chunk)
    {
        circuits->QueueChunkCells(chunk);
    }

    void CircuitBlocksBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY,
                                                                 int neighborZ)
    {
        // Elements stay alive until the next step even when one of them changes the cell, so each
        // face is asked in turn.
        for (int face = 0; face < 6; ++face)
            if (CircuitElement* element = circuits->GetElement(x, y, z, face))
                element->OnNeighborBlockChanged(CellFace(x, y, z, face), neighborX, neighborY, neighborZ);
    }

    // A cell without an element leaves the interaction unhandled; otherwise the element's own
    // answer is passed back.
    bool CircuitBlocksBehaviourSubsystem::OnInteract(const TerrainRaycastHit& hit, MinerComponent& miner)
    {
        CircuitElement* element = FirstElement(*circuits, hit.CellFace.X, hit.CellFace.Y, hit.CellFace.Z);
        return element && element->OnInteract(hit, miner);
    }

    void CircuitBlocksBehaviourSubsystem::OnCollide(const CellFace& cellFace, float velocity, BodyComponent& body)
    {
        if (CircuitElement* element = FirstElement(*circuits, cellFace.X, cellFace.Y, cellFace.Z))
            element->OnCollide(cellFace, velocity, body);
    }

    void CircuitBlocksBehaviourSubsystem::OnHitByProjectile(const CellFace& cellFace, WorldItem& worldItem)
    {
        if (CircuitElement* element = FirstElement(*circuits, cellFace.X, cellFace.Y, cellFace.Z))
            element->OnHitByProjectile(cellFace, worldItem);
    }
} // namespace Game
