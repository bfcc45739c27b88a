#pragma once

#include <array>

#include "engine/math/Vector2.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockTintMap.h"
#include "game/blocks/Contents.h"
#include "game/blocks/shapes/FluidLikeBlock.h"

namespace Game
{
    // Blocks that live inside cells of the transparent fluid: they go only into a cell holding that
    // fluid (or another of them), keep its level and top flag in their data and draw the fluid around
    // themselves after their own geometry. Being of the fluid's kind, the fluid treats them as itself.

    // Placed into the fluid keeping all of the fluid cell's data.
    class InFluidBlock : public TintedFluidBlock
    {
    public:
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
    };

    // Placed into the fluid against the clicked face, keeping the fluid cell's data but for the
    // mounting face (data bits 8-10) and a variant 0..3 (bits 11-12) taken from the frame index.
    class MountedInFluidBlock : public TintedFluidBlock
    {
    public:
        static int GetFace(int data) { return (data >> 8) & 7; }
        static int SetFace(int data, int face) { return (data & ~0x700) | ((face & 7) << 8); }
        static int GetVariant(int data) { return (data >> 11) & 3; }
        static int SetVariant(int data, int variant) { return (data & ~0x1800) | ((variant & 3) << 11); }

        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
    };

    // A water plant: a climate-tinted crossed sprite of its own tile in the fluid.
    class FluidPlantBlock : public InFluidBlock
    {
    public:
        // The tile the debris of every such plant shows.
        static constexpr int DebrisSlot = 104;

        FluidPlantBlock(const BlockTintMap& tintMap, int spriteSlot);

        const BlockTintMap& TintMap;
        int SpriteSlot;

        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        // Face -1 (the sprite and the item) is the plant's tile; the faces are the fluid's.
        int GetAtlasSlotOfFace(int face, int value) const override;
    };

    // Content 232: kelp, stems rising from the floor of shallow water.
    class FluidPlantBlockA final : public FluidPlantBlock
    {
    public:
        static constexpr int Index = Contents::Kelp;
        FluidPlantBlockA() : FluidPlantBlock(BlockTintMap::TintMap9, 104) {}
    };

    // Content 233: seagrass, short tufts on the sea floor.
    class FluidPlantBlockB final : public FluidPlantBlock
    {
    public:
        static constexpr int Index = Contents::Seagrass;
        FluidPlantBlockB() : FluidPlantBlock(BlockTintMap::TintMap10, 105) {}
    };

    // A small model lying against one of the six faces of its cell, in four variants of position,
    // spin and colour. Meshes and boxes for every face and variant are built once by Initialize.
    class FluidDecorationBlock : public MountedInFluidBlock
    {
    public:
        static constexpr int MeshCount = 24;
        static constexpr const char* ItemOnlyMeshName = "Stone";
        static const std::array<Engine::Vector2, 4> VariantOffsets;

        // textureMove: the translation of the texture coordinates (none: identity).
        FluidDecorationBlock(const char* modelName, const char* meshName, const std::array<Engine::Color, 4>& colours,
                             Engine::Color itemColour, const Engine::Matrix& textureMove);

        std::array<Engine::Color, 4> VariantColours;
        // Index face x 4 + variant.
        std::array<BlockMesh, MeshCount> VariantMeshes;
        std::array<std::array<Engine::BoundingBox, 1>, MeshCount> VariantBoxes{};
        BlockMesh ItemMesh;

        // The placement of the model for a face and a variant.
        static Engine::Matrix VariantTransform(int face, int variant);

        // A face of 6 or 7 (which only foreign data holds) has no boxes and no mesh of its own.
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void Initialize() override;

    private:
        const char* modelName;
        const char* meshName;
        Engine::Color itemColour;
        Engine::Matrix textureMove;
    };

    // Content 226: a spiny sea urchin. For the world's rules its cell is the water it lives in, but a
    // body that moves bumps into the urchin's own small boxes and is pricked (its handlers hear of
    // every touch).
    class FluidDecorationBlockA final : public FluidDecorationBlock
    {
    public:
        static constexpr int Index = Contents::SeaUrchin;
        FluidDecorationBlockA();

        // Solid to the bodies that move through the water.
        bool GetIsCollidable(int value) const override;
    };

    // Content 229: a starfish, its texture moved 15 columns and 3 rows along the atlas.
    class FluidDecorationBlockB final : public FluidDecorationBlock
    {
    public:
        static constexpr int Index = Contents::Starfish;
        FluidDecorationBlockB();
    };
} // namespace Game
