/*
 * Runs water and magma on top of the common fluid flow, with one shared class for timing, ambient
 * loudness and the meeting of the two, and one class for each fluid's own effects. The differences
 * in pace, sound and meeting block are passed as Rates by the two constructors, so the shared code
 * has few branches on the fluid. Update drives the flow through SimulateFlow, and FlowInto steps
 * in where one fluid reaches the other. Magma also reacts with the cells around it through
 * ReactAt, which needs the subsystems found in Load.
 */
#include "game/subsystems/blocks/fluids/Fluid18BehaviourSubsystem.h"

#include <limits>
#include <typeinfo>

#include "engine/core/Exceptions.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/cubes/CornerTintedCubeBlock.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/blocks/cubes/PaintableCubeBlock.h"
#include "game/blocks/shapes/EighthLayerBlock.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/fire/FireBehaviourSubsystem.h"
#include "game/subsystems/particles/CellPuffParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        constexpr int waterContents[] = {Fluid18Block::Index};
        constexpr int magmaContents[] = {Fluid92Block::Index};

        // Throws when the table is too short or the entry is not a fluid, so a handler is never
        // constructed with a null block. A negative index becomes a huge unsigned number and fails
        // the size check as well.
        FluidLikeBlock* FluidOfTable(int index)
        {
            auto blocks = BlockRegistry::GetBlocks();
            auto* block = blocks.size() > static_cast<std::size_t>(index) ? dynamic_cast<FluidLikeBlock*>(blocks[static_cast<std::size_t>(index)])
                                                                           : nullptr;
            if (!block)
                throw Engine::InvalidOperationException("The block table has no fluid at that index.");
            return block;
        }

        // Whether the block is of the class of the block at the index (derived classes included).
        bool IsOfClassOf(const BlockType* block, int index)
        {
            auto blocks = BlockRegistry::GetBlocks();
            if (!block || blocks.size() <= static_cast<std::size_t>(index))
                return false;
            const BlockType* other = blocks[static_cast<std::size_t>(index)];
            // The two fluids are tested with dynamic_cast so that derived classes match; the
            // typeid comparison for other indices accepts only exactly the same class. FlowInto
            // asks only about the two fluids.
            if (index == Fluid18Block::Index)
                return dynamic_cast<const Fluid18Block*>(block) != nullptr;
            if (index == Fluid92Block::Index)
                return dynamic_cast<const Fluid92Block*>(block) != nullptr;
            return typeid(*block) == typeid(*other);
        }
    } // namespace

    FluidPairBehaviourSubsystem::FluidPairBehaviourSubsystem(FluidLikeBlock* fluidBlock, bool generateSources,
                                                             const Rates& rates)
        : FluidBehaviourSubsystem(fluidBlock, generateSources), rates(rates)
    {
    }

    // Ignores the frame time and asks the game clock instead, so the pace follows game time: water
    // flows every 0.25 seconds, magma every 2.
    void FluidPairBehaviourSubsystem::Update(float)
    {
        if (GameClock()->PeriodicGameTimeEvent(rates.FlowPeriod, 0.0))
            SimulateFlow();
        // The offsets of 0.25 for water and 0.75 for magma set their measures half a second apart.
        // Between measures soundVolume keeps its last value.
        if (GameClock()->PeriodicGameTimeEvent(1.0, rates.SoundOffset))
        {
            // Starts at the largest float so that any distance found is smaller. With no listener,
            // or no fluid found near one, it stays there and the volume is worked out for that
            // distance. With several listeners the nearest decides.
            float distance = std::numeric_limits<float>::max();
            for (const Engine::Vector3& listener : Audio()->ListenerPositions())
                if (auto r = GetNearestFluidDistance(listener, 8, rates.FlowingSurfaceOnly); r && *r < distance)
                    distance = *r;
            soundVolume = rates.SoundFactor * AudioSubsystem::CalculateVolume(distance, 2.0f, 3.5f);
        }
    }

    bool FluidPairBehaviourSubsystem::FlowInto(int cellValue, int x, int y, int z, int fluidValue)
    {
        // Of the pair, the one this handler does not run. Each other target goes to the common
        // flow unchanged.
        int other = FluidBlock()->BlockIndex == Fluid18Block::Index ? Fluid92Block::Index : Fluid18Block::Index;
        if (!IsOfClassOf(BlockRegistry::Block(cellValue), other))
            return FluidBehaviourSubsystem::FlowInto(cellValue, x, y, z, fluidValue);
        Engine::Vector3 position(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        Audio()->PlayRandomPositionedSound(MeetingSounds, 1.0f, Random.Float(-0.1f, 0.1f), position, 5.0f, true);
        // The other fluid's cell is destroyed first, then the solid block is handed over as a
        // pending value instead of being written here. The block depends on which fluid moves:
        // water flowing into magma gives granite, magma flowing into water gives basalt.
        TerrainSubsystem()->DestroyCell(0, x, y, z, 0, false, false);
        SetPendingValue(x, y, z, CellValue::Make(rates.MeetingContent, 0, 0));
        return true;
    }

    // In the order of Rates: flow period, sound offset, flowing surfaces only, loudness factor,
    // meeting block. The true before them lets water make new sources.
    Fluid18BehaviourSubsystem::Fluid18BehaviourSubsystem()
        : FluidPairBehaviourSubsystem(FluidOfTable(Fluid18Block::Index), true,
                                      Rates{0.25, 0.25, true, 0.5f, GraniteBlock::Index})
    {
    }

    std::span<const int> Fluid18BehaviourSubsystem::HandledBlocks() const
    {
        return waterContents;
    }

    void Fluid18BehaviourSubsystem::OnItemHarvested(int x, int y, int z, int value, BlockDropEntry& drop, int& newValue)
    {
        // The test is on what drops, not on the cell dug. The height must be above 80, so a cell
        // at 80 still gives water however cold it is. When ice is given, the common handling is
        // skipped and newValue stays as the caller set it.
        if (CellValue::Content(drop.Value) == Fluid18Block::Index && y > 80 &&
            WeatherSubsystem::IsPlaceFrozen(TerrainSubsystem()->Terrain()->Temperature(x, z), y))
        {
            drop.Value = IceBlock::Index;
            return;
        }
        FluidBehaviourSubsystem::OnItemHarvested(x, y, z, value, drop, newValue);
    }

    // Magma makes no sources, flows at an eighth of water's pace, measures its sound from still
    // surfaces too and has twice water's loudness factor.
    Fluid92BehaviourSubsystem::Fluid92BehaviourSubsystem()
        : FluidPairBehaviourSubsystem(FluidOfTable(Fluid92Block::Index), false,
                                      Rates{2.0, 0.75, false, 1.0f, BasaltBlock::Index})
    {
    }

    std::span<const int> Fluid92BehaviourSubsystem::HandledBlocks() const
    {
        return magmaContents;
    }

    void Fluid92BehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        // The base class loads first; both subsystems must be there before the first ReactAt,
        // which uses them without a check.
        FluidPairBehaviourSubsystem::Load(values);
        fire = Container()->FindSubsystem<FireBehaviourSubsystem>(true);
        particles = Container()->FindSubsystem<ParticleSubsystem>(true);
    }

    void Fluid92BehaviourSubsystem::OnBlockAdded(int value, int oldValue, int x, int y, int z)
    {
        FluidPairBehaviourSubsystem::OnBlockAdded(value, oldValue, x, y, z);
        // Covers the 27 cells of the 3 by 3 by 3 cube, diagonals and the magma's own cell
        // included, whereas a later neighbour change reacts only at the cell that changed.
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j)
                for (int k = -1; k <= 1; ++k)
                    ReactAt(x + i, y + j, z + k);
    }

    void Fluid92BehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY,
                                                          int neighborZ)
    {
        FluidPairBehaviourSubsystem::OnNeighborBlockChanged(x, y, z, neighborX, neighborY, neighborZ);
        ReactAt(neighborX, neighborY, neighborZ);
    }

    void Fluid92BehaviourSubsystem::ReactAt(int x, int y, int z)
    {
        (void)fire->SetCellOnFire(x, y, z, 1.0f);
        // Read after the attempt to set fire, so the choice below rests on what the cell holds by
        // then. Whether the fire took is ignored: melting and scorching go on either way.
        int content = TerrainSubsystem()->Terrain()->ReadCellContent(x, y, z);
        if (content == EighthLayerBlock::Index || content == IceBlock::Index)
            TerrainSubsystem()->DestroyCell(0, x, y, z, 0, false, false);
        else if (content == CornerTintedCubeBlock::Index)
            TerrainSubsystem()->ChangeCell(x, y, z, CellValue::Make(DirtBlock::Index, 0, 0), true);
        else
            return;
        // Only a cell that melted or was scorched gets here, as the others have returned. The puff
        // sits at the middle of the cell's top face: for (4, 60, 7) that is (4.5, 61, 7.5).
        particles->AddParticleSystem(std::make_unique<CellPuffParticleSystem>(
            TerrainSubsystem(), Engine::Vector3(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 1.0f,
                                                static_cast<float>(z) + 0.5f)));
    }
} // namespace Game
