#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

#include "engine/math/BoundingBox.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/circuits/MountedCircuitBlock.h"
#include "game/blocks/models/ModelBlockRecipe.h"

namespace Game
{
    // What the small mounted circuit models share: a table of terrain meshes, one per variant, each
    // a model placed on one face by the mounted-face matrix; one box per variant around its mesh; an
    // item mesh; connectors of one type on every connector face around the mounting face; and the
    // connection pieces drawn around a body of the block's size. A variant index outside the table,
    // or one that was never built, has no geometry and no boxes.
    class MountedModelCircuitBlock : public MountedCircuitBlock
    {
    public:
        // One model part of a variant: its mesh, a turn applied in the model's own frame before the
        // face matrix, and its colour.
        struct Part
        {
            const ModelMeshSource* Source = nullptr;
            Engine::Matrix Turn = Engine::Matrix::Identity;
            Engine::Color Color = Engine::Color::White;
        };

        MountedModelCircuitBlock(int variantCount, float bodySize, float itemScale, CircuitConnectorType connectorType);

        const float BodySize;
        const float ItemScale;
        const CircuitConnectorType ConnectorKind;
        std::vector<BlockMesh> Meshes;
        std::vector<std::array<Engine::BoundingBox, 1>> VariantBoxes;
        std::vector<bool> IsBuilt;
        BlockMesh ItemMesh;

        // The variant of a value; an index outside the table means none.
        virtual int VariantIndex(int value) const = 0;

        std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                             int connectorFace, int x, int y, int z) const override;
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;

    protected:
        // Variant index from the parts on face, its box around the mesh.
        void BuildVariant(int index, int face, std::initializer_list<Part> parts);
        // The item mesh from the parts turned to lie on their back.
        void BuildItem(BlockMesh& target, std::initializer_list<Part> parts) const;
        bool HasVariant(int index) const;
    };

    // Panels that cover the face of their supporting cell, which then need not be drawn.
    class CoveringMountedModelCircuitBlock : public MountedModelCircuitBlock
    {
    public:
        using MountedModelCircuitBlock::MountedModelCircuitBlock;
        // Every face but the one against the support lets the neighbour show.
        bool SeeThroughFace(TerrainMesher* context, int face, int value) const override;
    };
} // namespace Game
