/*
 * Opens and closes gates that fill a single cell, so no partner has to be kept in step and the
 * terrain reactions of the base class are left as they are. A player's interaction is turned into
 * a SetOpen call unless a circuit holds the gate, and the shared hinged block code then writes the
 * cell and plays the sound. Load has to come first, as the circuit check uses its pointer
 * untested.
 */
#include "game/subsystems/blocks/mechanisms/GateBehaviourSubsystem.h"

#include "engine/math/RandomGenerator.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/HingedPanelBlockBase.h"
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
        // The generator outlives the call and is shared by all gates, so successive sounds draw
        // successive pitches instead of restarting the sequence.
        Engine::RandomGenerator& GateSoundRandom()
        {
            static Engine::RandomGenerator random;
            return random;
        }

        // Without the sanitizer's dynamic type check: it needs the block types' type information in
        // every program that links this file.
        __attribute__((no_sanitize("vptr"))) bool IsGate(int value)
        {
            return dynamic_cast<const HingedPanelBlockBase*>(BlockRegistry::Block(value)) != nullptr;
        }
    } // namespace

    void GateBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        circuits = Container()->FindSubsystem<CircuitSubsystem>(true);
        // Gates work without audio: the shared SetOpen then changes the cell and skips the sound.
        audio = Container()->FindSubsystem<AudioSubsystem>(false);
    }

    std::span<const int> GateBehaviourSubsystem::HandledBlocks() const
    {
        // Filled on the first call and then left alone, so the block registry should be complete
        // by then; a type registered later would not be picked up.
        if (!handledBlocksKnown)
        {
            handledBlocks = HingedBlockBehaviour::ContentsOfKind(&IsGate);
            handledBlocksKnown = true;
        }
        return handledBlocks;
    }

    bool GateBehaviourSubsystem::SetOpen(int x, int y, int z, bool open)
    {
        const int value = TerrainSubsystem()->Terrain()->ReadCell(x, y, z);
        if (!IsGate(value))
            return false;
        // Only the open bit of the value read above changes; content and the other data are
        // written back as they were. Repeating the current state still plays the sound.
        HingedBlockBehaviour::SetOpen(*TerrainSubsystem(), audio, GateSoundRandom(), value, x, y, z, open,
                                      OpenSoundName, CloseSoundName);
        return true;
    }

    bool GateBehaviourSubsystem::IsCircuitConnected(int x, int y, int z) const
    {
        const int value = TerrainSubsystem()->Terrain()->ReadCell(x, y, z);
        if (!IsGate(value))
            return false;
        // The element is looked up on the face the gate's data names. No element, or one without
        // connections, leaves the gate free for the hand.
        const CircuitElement* element =
            circuits->GetElement(x, y, z, HingedPanelBlockBase::GetElementFace(CellValue::Data(value)));
        return element && !element->Connections().empty();
    }

    bool GateBehaviourSubsystem::OnInteract(const TerrainRaycastHit& hit, MinerComponent&)
    {
        const int x = hit.CellFace.X, y = hit.CellFace.Y, z = hit.CellFace.Z;
        const int value = TerrainSubsystem()->Terrain()->ReadCell(x, y, z);
        // A wired gate answers to its circuit only; the interaction is taken all the same.
        if (CellValue::Content(value) != HandOperableContent && IsCircuitConnected(x, y, z))
            return true;
        // A cell that holds no gate makes SetOpen return false, and the interaction is then
        // reported as not taken.
        return SetOpen(x, y, z, !HingedPanelBlockBase::GetOpen(CellValue::Data(value)));
    }
} // namespace Game
