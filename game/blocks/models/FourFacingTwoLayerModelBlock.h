#pragma once

#include <array>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"

namespace Game
{
    // Content 132: an offering bowl with embers glowing inside. Its one mesh is added twice to every
    // mesh: once lit, in a light grey, and once turned inside out (winding reversed) and giving off
    // its own light, so that the inner faces of the open bowl glow whatever the light around it. It
    // turns to one of four facings: data bits 0-1 hold the facing, the model's +Z side (its spout)
    // towards that cell face; placement points the spout the way the placer looks and writes 0 to
    // the other bits, and a value with any of them set is not drawn in the terrain.
    class FourFacingTwoLayerModelBlock final : public BlockType
    {
    public:
        static constexpr int Index = Contents::OfferingBowl;
        static constexpr const char* ModelName = "Models/OfferingBowl";
        static constexpr const char* MeshName = "OfferingBowl";
        static constexpr Engine::Color LitLayerColor = Engine::Color(232, 232, 232);

        std::array<BlockMesh, 4> VariantMeshes;
        BlockMesh ItemMesh;
        std::array<Engine::BoundingBox, 1> VariantCollisionBoxes{};

        static int GetFacing(int data) { return data & 3; }
        static int SetFacing(int data, int facing) { return (data & ~3) | (facing & 3); }
        // The face the placer looks towards: the first largest of the scores along +Z, +X, -Z, -X.
        static constexpr std::array<int, 4> FacingTable{0, 1, 2, 3};

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
    };
} // namespace Game
