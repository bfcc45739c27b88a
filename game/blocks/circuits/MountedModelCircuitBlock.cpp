/*
 * Keeps one prebuilt mesh and box per variant and answers drawing, collision and connector queries
 * from them. A subclass fills the tables through BuildVariant and BuildItem, and its VariantIndex
 * and GetMountingFace then decode each cell value. Queries about geometry go through HasVariant
 * first, so a value without a built variant yields nothing instead of reading past a table.
 */
#include "game/blocks/circuits/MountedModelCircuitBlock.h"

#include "engine/math/Vector2.h"
#include "game/blocks/BlockRegistry.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    // The tables get their full size here and are not resized by the code below, which lets
    // GetCollisionBoxes hand out spans into them.
    MountedModelCircuitBlock::MountedModelCircuitBlock(int variantCount, float bodySize, float itemScale,
                                                       CircuitConnectorType connectorType)
        : BodySize(bodySize), ItemScale(itemScale), ConnectorKind(connectorType),
          Meshes(static_cast<std::size_t>(variantCount)), VariantBoxes(static_cast<std::size_t>(variantCount)),
          IsBuilt(static_cast<std::size_t>(variantCount), false)
    {
        ViewItemFromItsTop();
    }

    bool MountedModelCircuitBlock::HasVariant(int index) const
    {
        // The sign test must precede the cast, since a negative index would become a huge unsigned
        // number.
        return index >= 0 && static_cast<std::size_t>(index) < IsBuilt.size() &&
               IsBuilt[static_cast<std::size_t>(index)];
    }

    std::optional<CircuitConnectorType> MountedModelCircuitBlock::GetConnectorType(TerrainSubsystem*, int value,
                                                                                   int face, int connectorFace, int,
                                                                                   int, int) const
    {
        return MountedConnector(GetMountingFace(value), face, connectorFace, ConnectorKind);
    }

    std::span<const Engine::BoundingBox> MountedModelCircuitBlock::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        const int index = VariantIndex(value);
        if (!HasVariant(index))
            return {};
        return VariantBoxes[static_cast<std::size_t>(index)];
    }

    void MountedModelCircuitBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                              const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, ItemScale * size, matrix, context);
    }

    void MountedModelCircuitBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value,
                                                       int x, int y, int z) const
    {
        const int index = VariantIndex(value);
        const int face = GetMountingFace(value);
        // The face is tested apart from the variant because a subclass decodes the two separately,
        // and the wire pieces need a real face, 0..5.
        if (!HasVariant(index) || face < 0 || face > 5)
            return;
        generator.GenerateMeshVertices(x, y, z, Meshes[static_cast<std::size_t>(index)], Engine::Color::White,
                                       std::nullopt, *geometry.SubsetOpaque);
        generator.GenerateWireVertices(value, x, y, z, face, BodySize, Engine::Vector2(0.0f, 0.0f),
                                       *geometry.SubsetOpaque);
    }

    // The index is not checked, so it must lie inside the table. A face outside 0..5 makes
    // FaceMatrix throw before the mesh is touched or the variant marked as built. Parts are added
    // to whatever the mesh holds, so build each index once.
    void MountedModelCircuitBlock::BuildVariant(int index, int face, std::initializer_list<Part> parts)
    {
        BlockMesh& mesh = Meshes[static_cast<std::size_t>(index)];
        const Engine::Matrix placement = FaceMatrix(face);
        for (const Part& part : parts)
            ModelBlockRecipe::AddPart(mesh, *part.Source, part.Turn * placement, false, part.Color);
        mesh.Trim();
        // The box is taken after the last part, so it encloses the whole variant.
        VariantBoxes[static_cast<std::size_t>(index)][0] = mesh.CalculateBoundingBox();
        IsBuilt[static_cast<std::size_t>(index)] = true;
    }

    void MountedModelCircuitBlock::BuildItem(BlockMesh& target, std::initializer_list<Part> parts) const
    {
        for (const Part& part : parts)
            ModelBlockRecipe::AddPart(target, *part.Source, ItemMatrix(), false, part.Color);
        target.Trim();
    }

    bool CoveringMountedModelCircuitBlock::SeeThroughFace(TerrainMesher*, int face, int value) const
    {
        // Without a valid mounting face there is no support side to hide, so every face lets its
        // neighbour show. Otherwise the base side is the opposite one: a panel with mounting face
        // 4 hides only face 5, below it.
        const int mounting = GetMountingFace(value);
        if (mounting < 0 || mounting > 5)
            return true;
        return face != CellFace::OppositeFace(mounting);
    }
} // namespace Game
