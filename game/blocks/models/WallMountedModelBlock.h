#pragma once

#include <array>
#include <string>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"

namespace Game
{
    // A flat model that hangs on the side of the block next to its cell, just inside the cell's side
    // and facing away from the wall. It is placed only against a side face.
    //
    // Data bits 0-1: the rotation r; the model hangs on side face (r + 2) mod 4 of its cell, against
    // the block across that face. The other bits are unused and stay 0.
    class WallMountedModelBlockBase : public BlockType
    {
    public:
        WallMountedModelBlockBase(std::string modelName, float panelInset);

        static int GetRotation(int data) { return data & 3; }
        static int SetRotation(int data, int rotation) { return (data & ~3) | (rotation & 3); }

        // The model's own placement into the cell for a rotation: moved out of the middle to the
        // inset from the -Z side, then turned.
        Engine::Matrix Placement(int rotation) const;

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        // The hit side face is the rotation; a top or bottom face places nothing.
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        // The bounds of the rotation's mesh; a data value beyond the rotations has the whole cell.
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;

        const std::string ModelName;
        // The distance of the model's back plane from the cell side it hangs on.
        const float PanelInset;
        BlockMesh ItemMesh;
        std::array<BlockMesh, 4> VariantMeshes;
        std::array<std::array<Engine::BoundingBox, 1>, 4> VariantCollisionBoxes{};
    };

    // A framed painting that hangs close to its wall.
    class WallMountedModelABlock final : public WallMountedModelBlockBase
    {
    public:
        static constexpr int Index = Contents::Painting;
        WallMountedModelABlock() : WallMountedModelBlockBase("Models/WallPainting", 0.0625f) {}
    };

    // A round shield that stands a little further off its wall.
    class WallMountedModelBBlock final : public WallMountedModelBlockBase
    {
    public:
        static constexpr int Index = Contents::Shield;
        WallMountedModelBBlock() : WallMountedModelBlockBase("Models/WallShield", 0.09375f) {}
    };
} // namespace Game
