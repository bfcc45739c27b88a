/*
 * Works out the behaviour of an axis conductor from the two low data bits. Placement writes those
 * bits through SetAxis, and the texture, connector and wire queries read them back through
 * IsEndFace, so they all agree on which two faces are the ends. The block keeps no changing state
 * of its own.
 */
#include "game/blocks/circuits/AxisConductorCubeBlock.h"

#include <limits>

#include "game/blocks/circuits/MountedCircuitBlock.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    int AxisConductorCubeBlock::GetAxisFace(int data)
    {
        // Codes 2 and 3 both read as face 4, so no data value is left without an axis.
        const int code = data & 3;
        return code == 0 ? 0 : (code == 1 ? 1 : 4);
    }

    int AxisConductorCubeBlock::SetAxis(int data, int face)
    {
        // Opposite faces share a code and the higher bits stay: data 6 with face 3 gives (6 & ~3)
        // | 1 = 5.
        const int code = face == 0 || face == 2 ? 0 : (face == 1 || face == 3 ? 1 : 2);
        return (data & ~3) | code;
    }

    bool AxisConductorCubeBlock::IsEndFace(int data, int face)
    {
        const int axis = GetAxisFace(data);
        return face == axis || face == CellFace::OppositeFace(axis);
    }

    int AxisConductorCubeBlock::GetAtlasSlotOfFace(int face, int value) const
    {
        return IsEndFace(CellValue::Data(value), face) ? EndSlot : SideSlot;
    }

    BlockPlacement AxisConductorCubeBlock::GetPlacement(TerrainSubsystem*, MinerComponent* miner, int,
                                                        const TerrainRaycastHit& hit) const
    {
        const Engine::Vector3 f = ModelBlockRecipe::ViewDirection(miner);
        int best = 0;
        float largest = -std::numeric_limits<float>::infinity();
        for (int face = 0; face < 6; ++face)
        {
            const float d = Engine::Vector3::Dot(CellFace::FaceToVector3(face), f);
            // The strict comparison keeps the lowest-numbered face on a tie. SetAxis then drops
            // the direction, so looking along face 0 or face 2 places the same block.
            if (d > largest)
            {
                largest = d;
                best = face;
            }
        }
        return BlockPlacement{CellValue::Make(BlockIndex, 0, SetAxis(0, best)), hit.CellFace};
    }

    std::optional<CircuitConnectorType> AxisConductorCubeBlock::GetConnectorType(TerrainSubsystem*, int value, int face,
                                                                                 int connectorFace, int, int, int) const
    {
        if (face < 0 || face > 5 || !IsEndFace(CellValue::Data(value), face))
            return std::nullopt;
        if (connectorFace != CellFace::OppositeFace(face))
            return std::nullopt;
        return CircuitConnectorType::InputOutput;
    }

    int AxisConductorCubeBlock::GetConnectionMask(int) const
    {
        return MountedCircuitBlock::EveryChannel;
    }

    int AxisConductorCubeBlock::GetConnectedWireFaces(int value, int face) const
    {
        const int data = CellValue::Data(value);
        if (face < 0 || face > 5 || !IsEndFace(data, face))
            return 0;
        const int axis = GetAxisFace(data);
        // Both ends are set whichever end was asked about: axis 1 gives (1 << 1) | (1 << 3) = 10.
        return (1 << axis) | (1 << CellFace::OppositeFace(axis));
    }
} // namespace Game
