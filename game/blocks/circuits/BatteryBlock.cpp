/*
 * Gives the battery its circuit connectors, meshes, collision box and drops. Initialize places one
 * model twice, for the item and for the terrain, and measures the box from the terrain copy, so it
 * has to run before the draw and collision methods. The charge level stays in the cell data, which
 * is read here only to fill the drop.
 */
#include "game/blocks/circuits/BatteryBlock.h"

#include "engine/math/Vector2.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/MountedCircuitBlock.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    std::optional<CircuitConnectorType> BatteryBlock::GetConnectorType(TerrainSubsystem*, int, int face,
                                                                       int connectorFace, int, int, int) const
    {
        return MountedCircuitBlock::MountedConnector(4, face, connectorFace, CircuitConnectorType::Output);
    }

    int BatteryBlock::GetConnectionMask(int) const
    {
        return MountedCircuitBlock::EveryChannel;
    }

    std::span<const Engine::BoundingBox> BatteryBlock::GetCollisionBoxes(TerrainSubsystem*, int) const
    {
        // The span views the member array, so it must not outlive this block object.
        return Boxes;
    }

    void BatteryBlock::CollectDrops(TerrainSubsystem*, int oldValue, int, int toolLevel,
                                    Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        // Set before the tool check, so a tool that is too weak still leaves debris but yields no
        // battery.
        showDebris = true;
        if (toolLevel < RequiredToolLevel)
            return;
        // The old data is passed on whole: a cell with data 5, which is level 10, drops an item of
        // level 10.
        drops.Add(BlockDropEntry{CellValue::Make(Index, 0, CellValue::Data(oldValue)), 1});
    }

    void BatteryBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                  const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, size, matrix, context);
    }

    void BatteryBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                           int z) const
    {
        generator.GenerateMeshVertices(x, y, z, TerrainMesh, Engine::Color::White, std::nullopt,
                                       *geometry.SubsetOpaque);
        generator.GenerateWireVertices(value, x, y, z, 4, 0.72f, Engine::Vector2(0.0f, 0.0f), *geometry.SubsetOpaque);
    }

    void BatteryBlock::Initialize()
    {
        const ModelMeshSource source = ModelBlockRecipe::GetMesh(ModelName, MeshName);
        ModelBlockRecipe::AddPart(ItemMesh, source, Engine::Matrix::CreateTranslation(0.0f, -0.5f, 0.0f));
        // Half a cell in x and z moves the model's origin to the middle of the cell floor, so the
        // box measured from this mesh below is in cell coordinates.
        ModelBlockRecipe::AddPart(TerrainMesh, source, Engine::Matrix::CreateTranslation(0.5f, 0.0f, 0.5f));
        ItemMesh.Trim();
        TerrainMesh.Trim();
        Boxes[0] = TerrainMesh.CalculateBoundingBox();
    }
} // namespace Game
