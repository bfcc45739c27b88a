/*
 * Keeps the lit fuses in a map with one entry per cell. Ignite picks a random time by the type of
 * block and adds the entry, and removing the block takes it out again.
 */
#include "game/subsystems/blocks/FuseBehaviourSubsystem.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/FusedBlocks.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    bool FuseBehaviourSubsystem::Ignite(int x, int y, int z)
    {
        Game::TerrainSubsystem* terrain = TerrainSubsystem();
        if (terrain == nullptr || terrain->Terrain() == nullptr)
            return false;
        const BlockType* block = BlockRegistry::Block(terrain->Terrain()->ReadCell(x, y, z));
        const Engine::Point3 point(x, y, z);
        if (dynamic_cast<const SlowFuseBlock*>(block) != nullptr)
        {
            AddFuse(point, random.Float(6.0f, 7.0f));
            return true;
        }
        if (dynamic_cast<const QuickFuseBlock*>(block) != nullptr)
        {
            AddFuse(point, random.Float(0.8f, 1.2f));
            return true;
        }
        return false;
    }

    bool FuseBehaviourSubsystem::AddFuse(const Engine::Point3& point, float time)
    {
        // A cell already lit keeps its first time and this gives false; Ignite ignores that result
        // and still returns true.
        return fuses.try_emplace(point, FuseState{point, time}).second;
    }

    void FuseBehaviourSubsystem::RemoveFuse(const Engine::Point3& point)
    {
        fuses.erase(point);
    }

    void FuseBehaviourSubsystem::OnBlockRemoved(int, int, int x, int y, int z)
    {
        // Otherwise the entry would stay with the cell after its block is gone. Erasing a cell
        // without a fuse does nothing.
        RemoveFuse(Engine::Point3(x, y, z));
    }
} // namespace Game
