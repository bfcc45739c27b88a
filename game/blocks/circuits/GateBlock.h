#pragma once

#include <array>
#include <string>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/circuits/MountedCircuitBlock.h"

namespace Game
{
    // A flat circuit piece lying against one face of its cell, turned to one of four rotations on
    // that face. Data bits 0-1 hold the rotation, bits 2-4 the face of the supporting cell that was
    // clicked (the way from the support to the gate); higher bits travel unchanged from the item (the
    // adjustable delay keeps its delay there). All 24 orientations are built once when the block
    // initialises. Each gate passes its mesh, the size of its body for the connection pieces and
    // which of its connector directions are inputs and which outputs.
    class GateBlock : public MountedCircuitBlock
    {
    public:
        static constexpr const char* GateModelName = "Models/Circuits/Gates";
        static constexpr int VariantCount = 24;

        // Direction bits of the connector tables: bit d for ConnectorDirection d.
        static constexpr int Top = 1;
        static constexpr int Right = 2;
        static constexpr int Bottom = 4;
        static constexpr int Left = 8;
        static constexpr int In = 16;

        GateBlock(std::string modelName, std::string meshName, float bodySize, int inputDirections,
                  int outputDirections);

        const std::string ModelName;
        const std::string MeshName;
        const float BodySize;
        const int InputDirections;
        const int OutputDirections;
        std::array<BlockMesh, VariantCount> Meshes;
        BlockMesh ItemMesh;
        std::array<std::array<Engine::BoundingBox, 1>, VariantCount> VariantBoxes{};

        static int GetRotation(int data) { return data & 3; }
        static int SetRotation(int data, int rotation) { return (data & ~3) | (rotation & 3); }
        static int DataFace(int data) { return (data >> 2) & 7; }
        static int SetDataFace(int data, int face) { return (data & ~0x1C) | ((face & 7) << 2); }
        // The placement of the model for a face and rotation (variant 4 face + rotation).
        static Engine::Matrix VariantMatrix(int face, int rotation);

        int GetMountingFace(int value) const override;
        std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                             int connectorFace, int x, int y, int z) const override;

        // No boxes and no geometry for a face field of 6 or 7, which placement never makes.
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        // On a side face the rotation is 0; on a floor or ceiling the gate's top connector points the
        // way the placer looks.
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void Initialize() override;
    };
} // namespace Game
