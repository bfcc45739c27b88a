#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/blocks/PaintableBlockInterface.h"

namespace Game
{
    // Fences and walls: a post in the middle of the cell with a rail towards each horizontal
    // neighbour it joins. Which neighbours it joins is kept in the data bits, and the posts' handler
    // (ConnectingPostBehaviourSubsystem) sets them from the neighbours whenever the cell or one of
    // them changes; the block itself only draws, boxes and drops what the bits say. A post can be
    // painted, and every one of its 16 shapes is prebuilt in its own tile and in its painted tile.
    //
    // Data bits: 0 joined towards +X, 1 towards -X, 2 towards +Z, 3 towards -Z; 4 painted; 5-8
    // palette colour index; 9-17 unused and left as they are.
    class ConnectingPostBlockBase : public BlockType, public PaintableBlockInterface
    {
    public:
        ConnectingPostBlockBase(std::string modelName, bool doubleSidedRails, bool useCutoutSubset, int paintedAtlasSlot,
                                Engine::Color postColour, Engine::Color unpaintedColour);

        // The mesh names every post model holds: the post, and the rail that leads from it to +X.
        static constexpr const char* PostMeshName = "Post";
        static constexpr const char* RailMeshName = "Rail";

        static int GetConnections(int data) { return data & 15; }
        static int SetConnections(int data, int mask) { return (data & ~15) | (mask & 15); }
        static std::optional<int> GetColour(int data);
        static int SetColour(int data, std::optional<int> colour);

        // The neighbours in the order of the connection bits, as cell steps.
        static constexpr std::array<std::array<int, 2>, 4> NeighbourSteps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

        // Whether a cell of this block joins a horizontal neighbour of that value: any other post
        // (only the neighbour's content counts).
        virtual bool ShouldConnectTo(int neighbourValue) const;

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        // One item of the block in the cell's paint, with its connections cleared.
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
        std::string GetCategory(int value) const override;
        std::vector<int> EnumerateCatalogValues() const override;
        std::optional<int> GetPaintColor(int value) const override;
        // Keeps the value's content, light and connections.
        int Paint(TerrainSubsystem* terrain, int value, std::optional<int> colour) const override;

        const std::string ModelName;
        const bool DoubleSidedRails;
        const bool UseCutoutSubset;
        const int PaintedAtlasSlot;
        // The colour of the post part in the terrain; the rails keep white.
        const Engine::Color PostColour;
        // The colour an unpainted value is emitted and drawn in.
        const Engine::Color UnpaintedColour;

        BlockMesh ItemMesh;
        BlockMesh PaintedItemMesh;
        std::array<BlockMesh, 16> VariantMeshes;
        std::array<BlockMesh, 16> PaintedVariantMeshes;
        // Per shape: the post's box widened by 0.1 on each horizontal side, then one box per rail in
        // the order of the connection bits.
        std::array<std::vector<Engine::BoundingBox>, 16> VariantCollisionBoxes;
    };

    // A wooden fence of thin rails that joins only other posts.
    class ConnectingPostABlock final : public ConnectingPostBlockBase
    {
    public:
        static constexpr int Index = Contents::WoodenFence;
        ConnectingPostABlock();
    };

    // Iron railings of open bars, seen from both sides.
    class ConnectingPostBBlock final : public ConnectingPostBlockBase
    {
    public:
        static constexpr int Index = Contents::IronRailing;
        ConnectingPostBBlock();
    };

    // The stone walls join solid blocks as well as posts: any neighbour that is not see-through.
    class StoneWallPostBlockBase : public ConnectingPostBlockBase
    {
    public:
        StoneWallPostBlockBase(int paintedAtlasSlot);
        bool ShouldConnectTo(int neighbourValue) const override;
    };

    // A granite wall.
    class ConnectingPostCBlock final : public StoneWallPostBlockBase
    {
    public:
        static constexpr int Index = Contents::GraniteWall;
        ConnectingPostCBlock() : StoneWallPostBlockBase(24) {}
    };

    // A stone brick wall.
    class ConnectingPostDBlock final : public StoneWallPostBlockBase
    {
    public:
        static constexpr int Index = Contents::StoneBrickWall;
        ConnectingPostDBlock() : StoneWallPostBlockBase(39) {}
    };

    // A basalt wall.
    class ConnectingPostEBlock final : public StoneWallPostBlockBase
    {
    public:
        static constexpr int Index = Contents::BasaltWall;
        ConnectingPostEBlock() : StoneWallPostBlockBase(40) {}
    };
} // namespace Game
