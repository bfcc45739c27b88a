#pragma once

#include "game/blocks/Contents.h"
#include <array>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"

namespace Game
{
    // The plain model blocks show one mesh of a named model and keep nothing in their data bits but
    // the facing of the last one. Their models keep their own atlas coordinates, and their meshes
    // are drawn whole (never culled against neighbours).

    // An item only: no terrain geometry, drawn at twice the size. The two members differ in their
    // model.
    class SingleMeshItemBlockBase : public BlockType
    {
    public:
        SingleMeshItemBlockBase(const char* modelName, const char* meshName);

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;

        BlockMesh ItemMesh;

    private:
        const char* modelName;
        const char* meshName;
    };

    class SingleMeshItemABlock final : public SingleMeshItemBlockBase
    {
    public:
        static constexpr int Index = Contents::Stick;
        // A stick burns as fuel for 10 seconds.
        SingleMeshItemABlock() : SingleMeshItemBlockBase("Models/Stick", "Stick")
        {
            FuelHeatLevel = 1.0f;
            FuelFireDuration = 10.0f;
        }
    };

    class SingleMeshItemBBlock final : public SingleMeshItemBlockBase
    {
    public:
        static constexpr int Index = Contents::Pebble;
        SingleMeshItemBBlock() : SingleMeshItemBlockBase("Models/Pebble", "Pebble") {}
    };

    // The spears: items thrown point first that stick where they strike. A thrower holds one point
    // forward over the shoulder.
    class SpearLikeBlock : public SingleMeshItemBlockBase
    {
    public:
        SpearLikeBlock(const char* modelName, const char* meshName) : SingleMeshItemBlockBase(modelName, meshName)
        {
            IsAimable = true;
            ProjectileAlignsToVelocity = true;
            ProjectileTipOffset = 0.45f;
            ProjectileDamping = 0.95f;
        }
    };

    // A straight shaft with a point of knapped flint.
    class StoneSpearBlock final : public SpearLikeBlock
    {
    public:
        static constexpr int Index = Contents::StoneSpear;
        StoneSpearBlock() : SpearLikeBlock("Models/Spear", "Spear")
        {
            ProjectileSpeed = 22.0f;
            ProjectilePower = 6.0f;
        }
    };

    // A model standing in the middle of its cell. Each member names its model and mesh.
    class CentredModelBlockBase : public BlockType
    {
    public:
        CentredModelBlockBase(const char* modelName, const char* meshName);

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;

        BlockMesh TerrainMesh;
        BlockMesh ItemMesh;

    private:
        const char* modelName;
        const char* meshName;
    };

    // A clay pot with a small leafy plant.
    class CentredModelBlock final : public CentredModelBlockBase
    {
    public:
        static constexpr int Index = Contents::FlowerPot;
        static constexpr const char* ModelName = "Models/FlowerPot";
        static constexpr const char* MeshName = "FlowerPot";

        CentredModelBlock() : CentredModelBlockBase(ModelName, MeshName) {}
    };

    // Content 130: a low iron bowl of embers on the floor with a fire burning in it. Its flame is
    // the torch flames' handler's, which also takes the bowl down when the cell below goes; bodies
    // bump into the bowl itself only.
    class FireBowlBlock final : public CentredModelBlockBase
    {
    public:
        static constexpr int Index = Contents::FireBowl;
        static constexpr const char* ModelName = "Models/FireBowl";
        static constexpr const char* MeshName = "FireBowl";

        FireBowlBlock() : CentredModelBlockBase(ModelName, MeshName) {}
        void Initialize() override;
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;

        std::array<Engine::BoundingBox, 1> BowlBoxes{};
    };

    // A model filling its cell, turned to the player when placed: data bits 0-1 hold the rotation.
    // It hides every face of its neighbours. Each member names its model and mesh and the content
    // its placements have.
    class FourFacingModelBlockBase : public BlockType
    {
    public:
        FourFacingModelBlockBase(const char* modelName, const char* meshName, int placedContent);

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        bool SeeThroughFace(TerrainMesher* context, int face, int value) const override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;

        BlockMesh ItemMesh;
        std::array<BlockMesh, 4> VariantMeshes;

    private:
        const char* modelName;
        const char* meshName;
        int placedContent;
    };

    // Content 64: the cold furnace, a stone furnace with a round dark mouth in its front, which looks
    // back at the player who set it down. The player opens it by interacting with it.
    class FourFacingModelBlock final : public FourFacingModelBlockBase
    {
    public:
        static constexpr int Index = Contents::Furnace;
        static constexpr const char* ModelName = "Models/Furnace";
        static constexpr const char* MeshName = "Furnace";

        FourFacingModelBlock() : FourFacingModelBlockBase(ModelName, MeshName, Index) {}
        bool IsInteractive(TerrainSubsystem* terrain, int value) const override;
    };

    // Content 65: the same furnace while it burns, its fire glowing all over its front. The furnace's
    // handler turns a furnace into this one and back, keeping its facing.
    class LitFurnaceBlock final : public FourFacingModelBlockBase
    {
    public:
        static constexpr int Index = Contents::LitFurnace;
        static constexpr const char* MeshName = "LitFurnace";

        LitFurnaceBlock() : FourFacingModelBlockBase(FourFacingModelBlock::ModelName, MeshName, Index) {}
        bool IsInteractive(TerrainSubsystem* terrain, int value) const override;
    };

    // A wooden cabinet with two doors that turns its front to whoever sets it down.
    class CabinetBlock final : public FourFacingModelBlockBase
    {
    public:
        static constexpr int Index = Contents::Cabinet;
        static constexpr const char* ModelName = "Models/Cabinet";
        static constexpr const char* MeshName = "Cabinet";

        CabinetBlock() : FourFacingModelBlockBase(ModelName, MeshName, Index) {}
    };
} // namespace Game
