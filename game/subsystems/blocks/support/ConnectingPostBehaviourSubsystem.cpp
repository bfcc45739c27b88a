/*
 * Recomputes a post's connection bits from its four horizontal neighbours and writes the cell only
 * when they differ. Both block events lead to Update, which reads the terrain afresh instead of
 * trusting the values passed in. The handled contents come from one scan of the block table, so
 * the table has to be filled before the first request.
 */
#include "game/subsystems/blocks/support/ConnectingPostBehaviourSubsystem.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ConnectingPostBlocks.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    std::span<const int> ConnectingPostBehaviourSubsystem::HandledBlocks() const
    {
        // A separate flag marks the scan as done, so a table without posts is not scanned again.
        // The returned span views the member vector, which does not change after this.
        if (!handledBlocksKnown)
        {
            std::span<BlockType* const> blocks = BlockRegistry::GetBlocks();
            for (std::size_t i = 0; i < blocks.size(); ++i)
                // Unused indexes repeat entry 0, which is no post.
                if (blocks[i]->BlockIndex == static_cast<int>(i) &&
                    dynamic_cast<const ConnectingPostBlockBase*>(blocks[i]))
                    handledBlocks.push_back(static_cast<int>(i));
            handledBlocksKnown = true;
        }
        return handledBlocks;
    }

    void ConnectingPostBehaviourSubsystem::OnBlockAdded(int, int, int x, int y, int z)
    {
        Update(x, y, z);
    }

    void ConnectingPostBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int, int)
    {
        Update(x, y, z);
    }

    int ConnectingPostBehaviourSubsystem::ConnectionsAt(const ConnectingPostBlockBase& post, const Terrain& terrain,
                                                        int x, int y, int z)
    {
        int mask = 0;
        for (std::size_t k = 0; k < ConnectingPostBlockBase::NeighbourSteps.size(); ++k)
        {
            const auto& step = ConnectingPostBlockBase::NeighbourSteps[k];
            // Neighbours joined at steps 0 and 3 give 1 | 8 = 9.
            if (post.ShouldConnectTo(terrain.ReadCell(x + step[0], y, z + step[1])))
                mask |= 1 << k;
        }
        return mask;
    }

    void ConnectingPostBehaviourSubsystem::Update(int x, int y, int z)
    {
        Game::TerrainSubsystem* terrain = TerrainSubsystem();
        const int value = terrain->Terrain()->ReadCell(x, y, z);
        const auto* post = dynamic_cast<const ConnectingPostBlockBase*>(BlockRegistry::Block(value));
        // The cell may hold something other than a post by now; it is then left alone.
        if (!post)
            return;
        const int data = CellValue::Data(value);
        // The low 14 bits are kept as they are, and the data goes back in from bit 14 up.
        const int updated =
            (value & 0x3FFF) |
            (ConnectingPostBlockBase::SetConnections(data, ConnectionsAt(*post, *terrain->Terrain(), x, y, z)) << 14);
        if (updated != value)
            terrain->ChangeCell(x, y, z, updated);
    }
} // namespace Game
