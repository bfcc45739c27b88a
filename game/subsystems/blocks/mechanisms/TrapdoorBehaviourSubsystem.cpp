/*
 * Reads hatch cells from the terrain afresh on each call and rewrites or destroys them there. A
 * hand's interaction consults the circuit where the content calls for it, then hands the inverted
 * open state to SetOpen, which writes the cell and plays the sound. A neighbour change derives
 * three possible holding cells from the rotation and the upside-down flag. Load must come before
 * IsCircuitConnected, which uses the circuit pointer unchecked, while the audio subsystem is
 * looked up on each SetOpen.
 */
#include "game/subsystems/blocks/mechanisms/TrapdoorBehaviourSubsystem.h"

#include <array>

#include "engine/math/RandomGenerator.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/HingedHatchBlocks.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        constexpr std::array<int, 2> handled{HingedHatchABlock::Index, HingedHatchBBlock::Index};

        Engine::RandomGenerator& TrapdoorSoundRandom()
        {
            static Engine::RandomGenerator random;
            return random;
        }

        // Without the sanitizer's dynamic type check: it needs the block types' type information in
        // every program that links this file.
        __attribute__((no_sanitize("vptr"))) bool IsHatch(int value)
        {
            // Tests the block's class, not its content number, so both hatches pass one check and
            // their data can be read with the HingedHatchBlockBase helpers.
            return dynamic_cast<const HingedHatchBlockBase*>(BlockRegistry::Block(value)) != nullptr;
        }
    } // namespace

    void TrapdoorBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        circuits = Container()->FindSubsystem<CircuitSubsystem>(true);
    }

    std::span<const int> TrapdoorBehaviourSubsystem::HandledBlocks() const
    {
        return handled;
    }

    bool TrapdoorBehaviourSubsystem::IsCircuitConnected(int x, int y, int z) const
    {
        const int value = TerrainSubsystem()->Terrain()->ReadCell(x, y, z);
        if (!IsHatch(value))
            return false;
        // Elements are looked up by cell and face, and the face follows from the hatch's data, so
        // it has to be computed from the value just read. A null result counts as not connected.
        const CircuitElement* element =
            circuits->GetElement(x, y, z, HingedHatchBlockBase::GetElementFace(CellValue::Data(value)));
        return element && !element->Connections().empty();
    }

    bool TrapdoorBehaviourSubsystem::SetOpen(int x, int y, int z, bool open)
    {
        const int value = TerrainSubsystem()->Terrain()->ReadCell(x, y, z);
        if (!IsHatch(value))
            return false;
        const int data = HingedHatchBlockBase::SetOpen(CellValue::Data(value), open);
        TerrainSubsystem()->ChangeCell(x, y, z, CellValue::WithData(value, data), true);
        AudioSubsystem* audio = Container()->FindSubsystem<AudioSubsystem>(true);
        audio->PlayPositionedSound(open ? OpenSound : CloseSound, 0.7f, TrapdoorSoundRandom().Float(-0.1f, 0.1f),
                                   Engine::Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)),
                                   4.0f, true);
        return true;
    }

    bool TrapdoorBehaviourSubsystem::OnInteract(const TerrainRaycastHit& hit, MinerComponent&)
    {
        const int x = hit.CellFace.X, y = hit.CellFace.Y, z = hit.CellFace.Z;
        const int value = TerrainSubsystem()->Terrain()->ReadCell(x, y, z);
        // The content test comes first, so the wooden hatch skips the circuit lookup. A cell
        // without a hatch is not connected either and falls through to SetOpen, which returns
        // false.
        if (CellValue::Content(value) != HingedHatchABlock::Index && IsCircuitConnected(x, y, z))
            return true;
        return SetOpen(x, y, z, !HingedHatchBlockBase::GetOpen(CellValue::Data(value)));
    }

    bool TrapdoorBehaviourSubsystem::Supports(int x, int y, int z) const
    {
        // A block holds a hatch exactly when its type is not marked transparent; shape and data
        // play no part.
        return !BlockRegistry::Block(TerrainSubsystem()->Terrain()->ReadCell(x, y, z))->IsTransparent;
    }

    void TrapdoorBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int, int)
    {
        const int value = TerrainSubsystem()->Terrain()->ReadCell(x, y, z);
        if (!IsHatch(value))
            return;
        const int data = CellValue::Data(value);
        // The rotation gives a direction d, and the hinge wall lies opposite it. For a hatch at
        // (10, 5, 10) with d = (1, 0, 0), the wall is at (9, 5, 10); upright, the other two
        // candidates are (10, 4, 10) and (9, 4, 10), and upside down they move to height 6.
        const Engine::Point3 d = CellFace::FaceToPoint3(HingedHatchBlockBase::GetRotation(data));
        const int wx = x - d.X, wz = z - d.Z;
        const int up = HingedHatchBlockBase::GetUpsideDown(data) ? 1 : -1;
        // One opaque candidate is enough, so losing the wall alone does not break a hatch that
        // still has the block below it.
        const bool supported = Supports(wx, y, wz) || Supports(x, y + up, z) || Supports(wx, y + up, wz);
        if (!supported)
            TerrainSubsystem()->DestroyCell(0, x, y, z, 0, false, false);
    }
} // namespace Game
