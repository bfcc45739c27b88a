/*
 * Builds the mesh and the single collision box of a block that stands on the floor of its cell,
 * then serves them for terrain, item drawing and collision. Initialize has to run first, because
 * the drawing and collision methods just hand on the members it fills. No mesh or box depends on
 * the cell's data, so one set fits each placed block.
 */
#include "game/blocks/circuits/StandingCircuitModelBlocks.h"

#include "engine/math/Vector2.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/MountedCircuitBlock.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    std::optional<CircuitConnectorType>
    StandingCircuitModelBlockBase::GetConnectorType(TerrainSubsystem*, int, int face, int, int, int, int) const
    {
        // The connector face is ignored, so a wire meets an input from whichever side it reaches
        // the bottom face.
        if (face != 4)
            return std::nullopt;
        return CircuitConnectorType::Input;
    }

    int StandingCircuitModelBlockBase::GetConnectionMask(int) const
    {
        return MountedCircuitBlock::EveryChannel;
    }

    std::span<const Engine::BoundingBox> StandingCircuitModelBlockBase::GetCollisionBoxes(TerrainSubsystem*, int) const
    {
        return VariantCollisionBoxes;
    }

    void StandingCircuitModelBlockBase::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color,
                                                   float size, const Engine::Matrix& matrix,
                                                   const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, size, matrix, context);
    }

    void StandingCircuitModelBlockBase::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry,
                                                            int value, int x, int y, int z) const
    {
        generator.GenerateMeshVertices(x, y, z, TerrainMesh, Engine::Color::White, std::nullopt,
                                       *geometry.SubsetOpaque);
        // The wire is drawn on face 4, the same face that GetConnectorType reports; the two have
        // to change together.
        generator.GenerateWireVertices(value, x, y, z, 4, 0.25f, Engine::Vector2(0.0f, 0.0f), *geometry.SubsetOpaque);
    }

    void StandingCircuitModelBlockBase::Initialize()
    {
        const ModelMeshSource visible = ModelBlockRecipe::GetMesh(ModelName, VisibleMeshName);
        const ModelMeshSource marker = ModelBlockRecipe::GetMesh(ModelName, MarkerMeshName);
        // Takes the same half-cell move as the visible mesh, so the marker stays in line with what
        // is drawn: a bone at (0, 0.8, 0) gives (0.5, 0.8, 0.5).
        markerPoint = marker.BoneTransform.Translation() + Engine::Vector3(0.5f, 0.0f, 0.5f);
        const Engine::Matrix shift = Engine::Matrix::CreateTranslation(-0.25f, 0.0f, 0.0f);
        BlockMesh scratch;
        ModelBlockRecipe::AddPart(scratch, visible, Engine::Matrix::CreateTranslation(0.5f, 0.0f, 0.5f));
        TerrainMesh.AppendBlockMesh(scratch);
        if (ShiftTexture)
            TerrainMesh.TransformTextureCoordinates(shift, -1);
        TerrainMesh.Trim();
        VariantCollisionBoxes[0] = scratch.CalculateBoundingBox();
        // Built from the model again, not from the terrain mesh: an item is not moved into a cell,
        // only lowered by half a unit.
        ModelBlockRecipe::AddPart(ItemMesh, visible, Engine::Matrix::CreateTranslation(0.0f, -0.5f, 0.0f));
        if (ShiftTexture)
            ItemMesh.TransformTextureCoordinates(shift, -1);
        ItemMesh.Trim();
        BlockType::Initialize();
    }
} // namespace Game
