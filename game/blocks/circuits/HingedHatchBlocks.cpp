/*
 * Builds, places, draws and wires one-cell hatches whose whole data value is the index of their
 * variant. Initialize makes a mesh and a box for each of the 16 values through VariantTransform,
 * and drawing and collision then only look them up. GetPlacement picks the rotation and the
 * upside-down bit, leaving the open bit clear. The circuit methods use the same bits to put one
 * input on the hinge side, so the hinge in the model and the connector direction must stay in
 * step.
 */
#include "game/blocks/circuits/HingedHatchBlocks.h"

#include "engine/math/MathHelpers.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/MountedCircuitBlock.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/circuits/OpenCloseElements.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainRaycastHit.h"

namespace Game
{
    // The factors apply from left to right. The first translation brings the hinge line to the
    // origin, so that the swing leaves it in place, and the third factor moves it back; for a
    // closed hatch the two cancel out. The half turn about Z flips y but not z, so the hinge keeps
    // its side: its height 1/16 becomes -1/16, and the final lift by 1 makes it 15/16. Data 13 (8
    // + 4 + 1) is upside down, open and at rotation 1.
    Engine::Matrix HingedHatchBlockBase::VariantTransform(int data)
    {
        using Engine::Matrix;
        constexpr float pi = Engine::MathHelpers::Pi;
        const bool upsideDown = GetUpsideDown(data);
        return Matrix::CreateTranslation(0.0f, -0.0625f, 0.4375f) *
               Matrix::CreateRotationX(GetOpen(data) ? -pi / 2.0f : 0.0f) *
               Matrix::CreateTranslation(0.0f, 0.0625f, -0.4375f) * Matrix::CreateRotationZ(upsideDown ? pi : 0.0f) *
               Matrix::CreateRotationY(static_cast<float>(GetRotation(data)) * pi / 2.0f) *
               Matrix::CreateTranslation(0.5f, upsideDown ? 1.0f : 0.0f, 0.5f);
    }

    void HingedHatchBlockBase::Initialize()
    {
        const ModelMeshSource hatch = ModelBlockRecipe::GetMesh(ModelName, HatchMeshName);
        for (int i = 0; i < VariantCount; ++i)
        {
            BlockMesh& mesh = VariantMeshes[static_cast<std::size_t>(i)];
            ModelBlockRecipe::AddPart(mesh, hatch, VariantTransform(i));
            // Faces in a side plane of the cell hide behind a neighbour that covers that side.
            mesh.GenerateSides();
            mesh.Trim();
            // The box follows the transformed panel, so an open hatch blocks along its edge and no
            // longer across the cell.
            VariantCollisionBoxes[static_cast<std::size_t>(i)][0] = mesh.CalculateBoundingBox();
        }
        ModelBlockRecipe::AddPart(ItemMesh, hatch, Engine::Matrix::Identity);
        ItemMesh.Trim();
        BlockType::Initialize();
    }

    void HingedHatchBlockBase::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value,
                                                   int x, int y, int z) const
    {
        const int data = CellValue::Data(value);
        if (data >= VariantCount)
            return;
        generator.GenerateShadedMeshVertices(x, y, z, VariantMeshes[static_cast<std::size_t>(data)],
                                             Engine::Color::White, std::nullopt, nullptr, *geometry.SubsetAlphaTest);
    }

    void HingedHatchBlockBase::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                          const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, size, matrix, context);
    }

    BlockPlacement HingedHatchBlockBase::GetPlacement(TerrainSubsystem*, MinerComponent* miner, int,
                                                      const TerrainRaycastHit& hit) const
    {
        const int face = hit.CellFace.Face;
        int rotation = 0;
        bool upsideDown = false;
        if (face < 4)
        {
            // The face number serves as the rotation because the hinge lies on the opposite side,
            // (r + 2) mod 4, which is the side touching the block that was hit.
            rotation = face;
            // The height within the cell decides: a hit at Y 12.7 in cell 12 gives 0.7 and hangs
            // the hatch, while exactly 0.5 leaves it the right way up.
            upsideDown = hit.HitPoint().Y - static_cast<float>(hit.CellFace.Y) > 0.5f;
        }
        else
        {
            rotation = ModelBlockRecipe::HorizontalFacing(miner);
            upsideDown = face == 5;
        }
        BlockPlacement placement;
        // Starts from data 0 and not from the item's data, so a placed hatch is closed. Face 2 hit
        // in its upper half gives 2 + 8 = 10.
        placement.Value = CellValue::Make(BlockIndex, 0, SetUpsideDown(SetRotation(0, rotation), upsideDown));
        placement.CellFace = hit.CellFace;
        return placement;
    }

    std::span<const Engine::BoundingBox> HingedHatchBlockBase::GetCollisionBoxes(TerrainSubsystem* terrain,
                                                                                 int value) const
    {
        const int data = CellValue::Data(value);
        if (data >= VariantCount)
            return BlockType::GetCollisionBoxes(terrain, value);
        return VariantCollisionBoxes[static_cast<std::size_t>(data)];
    }

    std::unique_ptr<CircuitElement> HingedHatchBlockBase::CreateCircuitElement(CircuitSubsystem& subsystem, int value,
                                                                               int x, int y, int z) const
    {
        // The face must be the one that GetConnectorType accepts. It depends on the upside-down
        // bit alone, so opening the hatch doesn't move its element to another face.
        return std::make_unique<OpenToggleElementC>(subsystem,
                                                    CellFace(x, y, z, GetElementFace(CellValue::Data(value))));
    }

    std::optional<CircuitConnectorType> HingedHatchBlockBase::GetConnectorType(TerrainSubsystem*, int value, int face,
                                                                               int connectorFace, int, int,
                                                                               int) const
    {
        const int data = CellValue::Data(value);
        if (face != GetElementFace(data))
            return std::nullopt;
        // The element is seen as lying on the floor either way up, so that its one connector stays on
        // the hinge side.
        const auto direction =
            CircuitSubsystem::GetConnectorDirection(4, (4 - GetRotation(data)) % 4, connectorFace);
        // An empty result also compares unequal to Top, so a connector face without a direction is
        // refused here too.
        if (direction != ConnectorDirection::Top)
            return std::nullopt;
        return CircuitConnectorType::Input;
    }

    int HingedHatchBlockBase::GetConnectionMask(int) const
    {
        return MountedCircuitBlock::EveryChannel;
    }
} // namespace Game
