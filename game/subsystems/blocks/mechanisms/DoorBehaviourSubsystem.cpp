/*
 * Runs two-cell doors on top of the shared hinged block code: that code writes the open bit of one
 * cell, and the reactions to terrain changes here carry it to the other half. Interaction reads
 * the cell, asks whether a circuit holds the door, and otherwise goes through SetOpen, the same
 * entry circuits use. Adding, removing and neighbour changes keep the pair complete, each working
 * out from the terrain which half it is dealing with. Load has to come before any use of circuits
 * or sound.
 */
#include "game/subsystems/blocks/mechanisms/DoorBehaviourSubsystem.h"

#include "engine/math/RandomGenerator.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/models/HingedDoorBlockBase.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/mechanisms/HingedBlockBehaviour.h"
#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        // One generator serves every door and is built on the first call, so the pitch sequence
        // runs on from one sound to the next.
        Engine::RandomGenerator& SoundRandom()
        {
            static Engine::RandomGenerator random;
            return random;
        }

        // Without the sanitizer's dynamic type check: it needs the block types' type information in
        // every program that links this file.
        __attribute__((no_sanitize("vptr"))) bool IsDoor(int value)
        {
            return dynamic_cast<const HingedDoorBlockBase*>(BlockRegistry::Block(value)) != nullptr;
        }
    } // namespace

    void DoorBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        circuits = Container()->FindSubsystem<CircuitSubsystem>(true);
        // Audio may be absent, since the shared SetOpen tests the pointer before playing. The
        // circuits are used without such a test, which is why they are required.
        audio = Container()->FindSubsystem<AudioSubsystem>(false);
    }

    std::span<const int> DoorBehaviourSubsystem::HandledBlocks() const
    {
        // The registry is scanned once, on the first call. The span points into the member vector,
        // so not refilling it keeps spans handed out earlier valid; the separate flag also spares
        // a new scan when no door was found.
        if (!handledBlocksKnown)
        {
            handledBlocks = HingedBlockBehaviour::ContentsOfKind(&IsDoor);
            handledBlocksKnown = true;
        }
        return handledBlocks;
    }

    bool DoorBehaviourSubsystem::SetOpen(int x, int y, int z, bool open)
    {
        const int value = TerrainSubsystem()->Terrain()->ReadCell(x, y, z);
        if (!IsDoor(value))
            return false;
        // The value is written and the sound played even when the door is already in the wanted
        // state. Bit 16 is the flag, so opening a closed door adds 65536 to its value.
        HingedBlockBehaviour::SetOpen(*TerrainSubsystem(), audio, SoundRandom(), value, x, y, z, open, OpenSoundName,
                                      CloseSoundName);
        return true;
    }

    bool DoorBehaviourSubsystem::IsCircuitConnected(int x, int y, int z) const
    {
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        if (!IsDoor(terrain.ReadCell(x, y, z)))
            return false;
        // From here y is the lower cell: asked about an upper half at 65, the loop looks at 64 and
        // 65, just as it does when asked about the lower half at 64.
        if (!HingedDoorBlockBase::IsBottomHalf(terrain, x, y, z))
            --y;
        for (int cellY = y; cellY <= y + 1; ++cellY)
        {
            // The face is taken from each half's own data, and a wire on either half is enough. A
            // cell may have no element at all, hence the null test.
            const int data = CellValue::Data(terrain.ReadCell(x, cellY, z));
            const CircuitElement* element =
                circuits->GetElement(x, cellY, z, HingedDoorBlockBase::GetElementFace(data));
            if (element && !element->Connections().empty())
                return true;
        }
        return false;
    }

    bool DoorBehaviourSubsystem::OnInteract(const TerrainRaycastHit& hit, MinerComponent&)
    {
        const int x = hit.CellFace.X, y = hit.CellFace.Y, z = hit.CellFace.Z;
        const int value = TerrainSubsystem()->Terrain()->ReadCell(x, y, z);
        // A wired door answers to its circuit only; the interaction is taken all the same.
        if (CellValue::Content(value) != HandOperableContent && IsCircuitConnected(x, y, z))
            return true;
        // For the hand-operated content the circuit is not even asked. The new state is the
        // opposite of the open flag in the value just read.
        return SetOpen(x, y, z, !HingedDoorBlockBase::GetOpen(CellValue::Data(value)));
    }

    void DoorBehaviourSubsystem::OnBlockAdded(int value, int, int x, int y, int z)
    {
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        const int below = terrain.ReadCell(x, y - 1, z);
        // The upper half goes on a lower half that stands on something solid and has room above it.
        if (!BlockRegistry::Block(below)->IsTransparent && !IsDoor(below) &&
            CellValue::Content(terrain.ReadCell(x, y + 1, z)) == Contents::Air)
            TerrainSubsystem()->ChangeCell(x, y + 1, z, value);
    }

    void DoorBehaviourSubsystem::OnBlockRemoved(int, int, int x, int y, int z)
    {
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        // Both answers are taken before either write, because they read the same terrain that
        // ChangeCell alters.
        const bool top = HingedDoorBlockBase::IsTopHalf(terrain, x, y, z);
        const bool bottom = HingedDoorBlockBase::IsBottomHalf(terrain, x, y, z);
        if (top)
            TerrainSubsystem()->ChangeCell(x, y - 1, z, 0);
        if (bottom)
            TerrainSubsystem()->ChangeCell(x, y + 1, z, 0);
    }

    void DoorBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY,
                                                        int neighborZ)
    {
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        const int value = terrain.ReadCell(x, y, z);
        if (!IsDoor(value))
            return;
        const bool bottom = HingedDoorBlockBase::IsBottomHalf(terrain, x, y, z);
        const bool top = HingedDoorBlockBase::IsTopHalf(terrain, x, y, z);
        // A cell is told of its own change by getting its own coordinates as the neighbour's. The
        // partner keeps its low 14 bits and takes all higher ones, the open bit among them: a
        // partner of 0x0005 beside a half of 0x10005 becomes 0x10005.
        if (neighborX == x && neighborY == y && neighborZ == z)
        {
            // This half changed: the other takes its data (an open or close comes through here).
            if (bottom)
                TerrainSubsystem()->ChangeCell(x, y + 1, z, (terrain.ReadCell(x, y + 1, z) & 0x3FFF) | (value & ~0x3FFF));
            if (top)
                TerrainSubsystem()->ChangeCell(x, y - 1, z, (terrain.ReadCell(x, y - 1, z) & 0x3FFF) | (value & ~0x3FFF));
        }
        // A lower half on something that lets light through falls; so does a half without a partner.
        if ((bottom && BlockRegistry::Block(terrain.ReadCell(x, y - 1, z))->IsTransparent) || (!bottom && !top))
            TerrainSubsystem()->DestroyCell(0, x, y, z, 0, false, false);
    }
} // namespace Game
