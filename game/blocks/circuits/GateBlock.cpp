/*
 * Gives circuit gates their shared orientation, placement, connectors and drawing, with a cell's
 * data value choosing among 24 ready-made variants. Initialize fills the mesh and box tables
 * through VariantMatrix and must run before drawing or collision reads them. GetPlacement packs
 * the face and rotation into the data, and the other methods unpack them with the same bit layout,
 * so the layout and the table order have to change together. Connectors come from the two
 * direction masks that a derived class hands to the constructor.
 */
#include "game/blocks/circuits/GateBlock.h"

#include "engine/math/MathHelpers.h"
#include "engine/math/Vector2.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    GateBlock::GateBlock(std::string modelName, std::string meshName, float bodySize, int inputDirections,
                         int outputDirections)
        : ModelName(std::move(modelName)), MeshName(std::move(meshName)), BodySize(bodySize),
          InputDirections(inputDirections), OutputDirections(outputDirections)
    {
        ViewItemFromItsTop();
    }

    // The factors apply from left to right: the model's up axis is tipped onto +Z, the piece is
    // turned about Z, pushed back to z = -0.5, swung round to its face, and moved from a cell
    // centred on the origin into 0..1. Turning before the swing keeps the rotation within the
    // plane of the mounting face.
    Engine::Matrix GateBlock::VariantMatrix(int face, int rotation)
    {
        using Engine::Matrix;
        constexpr float pi = Engine::MathHelpers::Pi;
        Matrix f = face < 4 ? Matrix::CreateRotationY(static_cast<float>(face) * pi / 2.0f)
                            : Matrix::CreateRotationX(face == 4 ? -pi / 2.0f : pi / 2.0f);
        return Matrix::CreateRotationX(pi / 2.0f) * Matrix::CreateRotationZ(-static_cast<float>(rotation) * pi / 2.0f) *
               Matrix::CreateTranslation(0.0f, 0.0f, -0.5f) * f * Matrix::CreateTranslation(0.5f, 0.5f, 0.5f);
    }

    int GateBlock::GetMountingFace(int value) const
    {
        return DataFace(CellValue::Data(value));
    }

    std::optional<CircuitConnectorType> GateBlock::GetConnectorType(TerrainSubsystem*, int value, int face,
                                                                    int connectorFace, int, int, int) const
    {
        const int data = CellValue::Data(value);
        // The face field can hold 6 or 7, and a caller's face could equal it, so matching the
        // mounting face alone is not enough.
        if (face != GetMountingFace(value) || face > 5 || connectorFace < 0 || connectorFace > 5)
            return std::nullopt;
        const std::optional<ConnectorDirection> direction =
            CircuitSubsystem::GetConnectorDirection(face, GetRotation(data), connectorFace);
        if (!direction)
            return std::nullopt;
        // The enum value is the bit number: direction 2 gives 1 << 2 = 4, which is Bottom. Inputs
        // are tested first, so a direction set in both masks would count as an input.
        const int bit = 1 << static_cast<int>(*direction);
        if ((InputDirections & bit) != 0)
            return CircuitConnectorType::Input;
        if ((OutputDirections & bit) != 0)
            return CircuitConnectorType::Output;
        return std::nullopt;
    }

    std::span<const Engine::BoundingBox> GateBlock::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        // The low five bits already equal the table index: face 4 with rotation 1 is (4 << 2) | 1
        // = 17, the same as 4 * 4 + 1. Higher bits such as a delay are masked off, and faces 6 and
        // 7 give 24..31, which the next test rejects.
        const int variant = CellValue::Data(value) & 31;
        if (variant >= VariantCount)
            return {};
        return VariantBoxes[static_cast<std::size_t>(variant)];
    }

    BlockPlacement GateBlock::GetPlacement(TerrainSubsystem*, MinerComponent* miner, int value,
                                           const TerrainRaycastHit& hit) const
    {
        const int face = hit.CellFace.Face;
        int rotation = 0;
        if (face == 4 || face == 5)
            // Looking along +Z, +X, -Z, -X.
            rotation = ModelBlockRecipe::HorizontalFacing(miner, {2, 1, 0, 3});
        // Only bits 0-4 are replaced. An item with delay 3 has data 96; on face 4 with rotation 2
        // it becomes 96 + 16 + 2 = 114.
        const int data = SetRotation(SetDataFace(CellValue::Data(value), face), rotation);
        return BlockPlacement{CellValue::Make(BlockIndex, 0, data), hit.CellFace};
    }

    void GateBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                               const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, 2.0f * size, matrix, context);
    }

    void GateBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                        int z) const
    {
        const int variant = CellValue::Data(value) & 31;
        if (variant >= VariantCount)
            return;
        generator.GenerateMeshVertices(x, y, z, Meshes[static_cast<std::size_t>(variant)], Engine::Color::White,
                                       std::nullopt, *geometry.SubsetOpaque);
        generator.GenerateWireVertices(value, x, y, z, GetMountingFace(value), BodySize, Engine::Vector2(0.0f, 0.0f),
                                       *geometry.SubsetOpaque);
    }

    void GateBlock::Initialize()
    {
        const ModelMeshSource source = ModelBlockRecipe::GetMesh(ModelName, MeshName);
        for (int face = 0; face < 6; ++face)
            for (int rotation = 0; rotation < 4; ++rotation)
            {
                const auto i = static_cast<std::size_t>(4 * face + rotation);
                ModelBlockRecipe::AddPart(Meshes[i], source, VariantMatrix(face, rotation));
                Meshes[i].Trim();
                // Taken from the mesh after its transform, so the box is already in cell
                // coordinates and needs no turning in GetCollisionBoxes.
                VariantBoxes[i][0] = Meshes[i].CalculateBoundingBox();
            }
        ModelBlockRecipe::AddPart(ItemMesh, source, ItemMatrix());
        ItemMesh.Trim();
    }
} // namespace Game
