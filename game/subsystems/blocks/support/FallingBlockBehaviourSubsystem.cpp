/*
 * Lifts a column of loose blocks out of the terrain, lets it fall as a moving set and writes it
 * back where it stops. A neighbour change starts TryToFall, which creates the set and then clears
 * the cells. From there the moving blocks report back through the listener: OnCollided stops the
 * set, destroys the cell it met or lets it pass, and OnStopped puts the blocks down and removes
 * the set. IsSupport and IsCrushable together decide between those three outcomes.
 */
#include "game/subsystems/blocks/support/FallingBlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/mechanisms/PistonBehaviourSubsystem.h"

#include <cmath>
#include <vector>

#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/blocks/circuits/HingedHatchBlocks.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/subsystems/audio/BlockSoundSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/MovingBlocksSubsystem.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    namespace
    {
        // Sand and gravel.
        constexpr int fallingContents[] = {Contents::Sand, Contents::Gravel};
        // The arm of a piston holds what lies on it.
        constexpr int pistonArmContent = PistonBehaviourSubsystem::ArmContent;
        // The fall: the speed grows by 10 cells a second each second, less 70 % of it a second.
        constexpr float fallAcceleration = 10.0f;
        constexpr float fallDrag = 0.7f;
    } // namespace

    FallingBlockBehaviourSubsystem::~FallingBlockBehaviourSubsystem() = default;

    std::span<const int> FallingBlockBehaviourSubsystem::HandledBlocks() const
    {
        return fallingContents;
    }

    void FallingBlockBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
        blockSounds = Container()->FindSubsystem<BlockSoundSubsystem>(true);
        movingBlocks = Container()->FindSubsystem<MovingBlocksSubsystem>(true);
        // The callbacks capture this, so Dispose has to end the subscription before the handler
        // goes away.
        listener.Subscribe(
            *movingBlocks, [this](MovingBlockSet& set, const Engine::Point3& cell) { OnCollided(set, cell); },
            [this](MovingBlockSet& set) { OnStopped(set); });
    }

    void FallingBlockBehaviourSubsystem::Dispose()
    {
        listener.Unsubscribe();
        BlockBehaviourSubsystem::Dispose();
    }

    void FallingBlockBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int, int)
    {
        // Without world settings nothing falls.
        if (worldInfo->WorldSettings && worldInfo->WorldSettings->ModeSetting1 == EnvironmentBehaviour::Living)
            TryToFall(Engine::Point3(x, y, z));
    }

    bool FallingBlockBehaviourSubsystem::IsFallingContent(int value)
    {
        int content = CellValue::Content(value);
        return content == fallingContents[0] || content == fallingContents[1];
    }

    bool FallingBlockBehaviourSubsystem::IsSupport(int value) const
    {
        int content = CellValue::Content(value);
        if (content == Contents::Air)
            return false;
        const BlockType* block = BlockRegistry::Block(value);
        // A hatch holds a block only when it is upside down and closed, whatever its faces look
        // like.
        if (dynamic_cast<const HingedHatchBlockBase*>(block))
        {
            int data = CellValue::Data(value);
            return HingedHatchBlockBase::GetUpsideDown(data) && !HingedHatchBlockBase::GetOpen(data);
        }
        if (content == pistonArmContent)
            return true;
        // Any other block holds when its top, face 4, cannot be seen through.
        return !block->SeeThroughFace(TerrainSubsystem()->Mesher(), 4, value);
    }

    bool FallingBlockBehaviourSubsystem::IsCrushable(int value)
    {
        const BlockType* block = BlockRegistry::Block(value);
        if (dynamic_cast<const HingedHatchBlockBase*>(block))
        {
            int data = CellValue::Data(value);
            // An upside-down open hatch is neither support nor crushable, so a column passes it
            // unharmed. A closed one counts as crushable here, but OnCollided asks IsSupport first
            // and stops on it.
            return !(HingedHatchBlockBase::GetUpsideDown(data) && HingedHatchBlockBase::GetOpen(data));
        }
        return dynamic_cast<const FluidLikeBlock*>(block) == nullptr;
    }

    // Safe to call for a cell that holds no loose block: the collected column is then empty and
    // the result is false.
    bool FallingBlockBehaviourSubsystem::TryToFall(const Engine::Point3& cell)
    {
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        // A block in the lowest layer has no cell below it to read, so it stays where it is.
        if (cell.Y < 1 || IsSupport(terrain.ReadCell(cell.X, cell.Y - 1, cell.Z)))
            return false;
        std::vector<MovingBlock> blocks;
        // Collects upwards from the cell until the first block that is not loose, or the top layer
        // at 255. Offsets count from the bottom block, so sand at heights 10 to 12 gets offsets 0,
        // 1 and 2.
        for (int y = cell.Y; y <= 255; ++y)
        {
            int value = terrain.ReadCell(cell.X, y, cell.Z);
            if (!IsFallingContent(value))
                break;
            blocks.push_back(MovingBlock{Engine::Point3(0, y - cell.Y, 0), value});
        }
        if (blocks.empty())
            return false;
        int n = static_cast<int>(blocks.size());
        Engine::Vector3 start(static_cast<float>(cell.X), static_cast<float>(cell.Y), static_cast<float>(cell.Z));
        // The target lies deep enough for the whole column to leave the world if nothing stops it:
        // three blocks aim at -4, which brings the top one to -2.
        Engine::Vector3 target(static_cast<float>(cell.X), static_cast<float>(-(n + 1)), static_cast<float>(cell.Z));
        // Has to be set before the set is created, since collisions with the column's own cells
        // are told apart by it.
        lifting = Column{cell.X, cell.Z, cell.Y, cell.Y + n - 1};
        MovingBlockSet* set = movingBlocks->AddMovingBlockSet(start, target, 0.0f, fallAcceleration, fallDrag,
                                                              Engine::Vector2(0.0f, 0.0f), blocks, SetName, {}, true);
        // Reset before the null check, so that a failed start does not leave these cells exempt
        // from later collisions.
        lifting.reset();
        if (!set)
            return false;
        // The cells are cleared only once the set exists; if none was made, the terrain keeps its
        // blocks.
        for (const MovingBlock& block : blocks)
            TerrainSubsystem()->ChangeCell(cell.X, cell.Y + block.Offset.Y, cell.Z, 0, true);
        return true;
    }

    void FallingBlockBehaviourSubsystem::OnCollided(MovingBlockSet& set, const Engine::Point3& cell)
    {
        if (set.Id != SetName)
            return;
        // The column's own cells, still in the terrain while it is being lifted.
        if (lifting && cell.X == lifting->X && cell.Z == lifting->Z && cell.Y >= lifting->Bottom && cell.Y <= lifting->Top)
            return;
        int value = TerrainSubsystem()->Terrain()->ReadCell(cell.X, cell.Y, cell.Z);
        // The order matters, as a support may also count as crushable. A cell that is neither is
        // left alone and the set moves on.
        if (IsSupport(value))
            set.Stop();
        else if (IsCrushable(value))
            TerrainSubsystem()->DestroyCell(0, cell.X, cell.Y, cell.Z, 0, false, false);
    }

    void FallingBlockBehaviourSubsystem::OnStopped(MovingBlockSet& set)
    {
        if (set.Id != SetName)
            return;
        // Rounds to the nearest cell, because a plain cast would cut 11.97 down to 11 and land the
        // column one cell too low.
        Engine::Point3 landing(static_cast<int>(std::round(set.Position.X)), static_cast<int>(std::round(set.Position.Y)),
                               static_cast<int>(std::round(set.Position.Z)));
        // Blocks and position are copied so that the impact sound can use them after the set is
        // removed.
        std::vector<MovingBlock> blocks = set.Blocks();
        Engine::Vector3 position = set.Position;
        for (const MovingBlock& block : blocks)
        {
            Engine::Point3 p = landing + block.Offset;
            // Whatever still occupies the landing cell is destroyed, and the falling block's value
            // takes its place.
            TerrainSubsystem()->DestroyCell(0, p.X, p.Y, p.Z, block.Value, false, false);
        }
        movingBlocks->RemoveMovingBlockSet(&set);
        if (!blocks.empty())
            blockSounds->PlayImpactSound(blocks.front().Value, position, 1.0f);
    }
} // namespace Game
