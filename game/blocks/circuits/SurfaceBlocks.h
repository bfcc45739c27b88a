#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/blocks/PaintableBlockInterface.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"

namespace Game
{
    // Paintable boards that carry writing on a flat surface and show it to everyone when a circuit
    // signal reaches the face they are mounted on. The surface itself is not drawn with the block:
    // whoever writes on it takes its mesh and its normal from here.
    class SurfaceBlockBase : public BlockType
    {
    public:
        // The meshes of a surface model: the board, its stand (only standing boards have one), and
        // the flat surface on the board's front (+Z).
        static constexpr const char* BoardMeshName = "Board";
        static constexpr const char* StandMeshName = "Stand";
        static constexpr const char* SurfaceMeshName = "Surface";

        virtual const BlockMesh& GetSurfaceMesh(int data) const = 0;
        virtual Engine::Vector3 GetSurfaceNormal(int data) const = 0;
    };

    // A board on a stand, on the top of the block below or hanging upside down from the bottom of
    // the block above, turned in eighths of a turn so that its surface faces whoever put it up.
    // Placed against a side face it becomes its wall sibling.
    //
    // Data bits: 0-2 rotation (eighths of a turn about +Y); 3 upside down (hangs from the block
    // above, mounted on face 5 instead of 4); 4 painted; 5-8 palette colour index. The variant is
    // data & 15.
    class StandingSurfaceBlockBase : public SurfaceBlockBase, public PaintableBlockInterface, public CircuitBlockInterface
    {
    public:
        StandingSurfaceBlockBase(std::string modelName, int paintedAtlasSlot, int wallContent);

        static constexpr int VariantCount = 16;

        static int GetRotation(int data) { return data & 7; }
        static int SetRotation(int data, int rotation) { return (data & ~7) | (rotation & 7); }
        static bool GetIsUpsideDown(int data) { return (data & 8) != 0; }
        static int SetIsUpsideDown(int data, bool upsideDown) { return upsideDown ? data | 8 : data & ~8; }
        static int GetVariant(int data) { return data & 15; }
        static int SetVariant(int data, int variant) { return (data & ~15) | (variant & 15); }
        static std::optional<int> GetColour(int data);
        static int SetColour(int data, std::optional<int> colour);
        // The face the board is mounted on: 5 when it hangs, else 4.
        static int GetMountingFace(int data) { return GetIsUpsideDown(data) ? 5 : 4; }

        const std::string ModelName;
        const int PaintedAtlasSlot;
        const int WallContent;

        // Built by Initialize.
        BlockMesh ItemMesh;
        BlockMesh PaintedItemMesh;
        std::array<BlockMesh, VariantCount> VariantMeshes;
        std::array<BlockMesh, VariantCount> PaintedVariantMeshes;
        std::array<BlockMesh, VariantCount> SurfaceMeshes;
        std::array<Engine::Vector3, VariantCount> SurfaceNormals{};
        // The board's box and the stand's box.
        std::array<std::array<Engine::BoundingBox, 2>, VariantCount> VariantCollisionBoxes{};
        // The forward axis of each variant's placement: the way its placer looked.
        std::array<Engine::Vector3, VariantCount> FacingDirections{};

        // The rotation of a board placed by someone looking along the direction: the first of the
        // eight upright facings nearest to it.
        int RotationFacing(const Engine::Vector3& direction) const;

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
        std::string GetCategory(int value) const override;
        std::vector<int> EnumerateCatalogValues() const override;

        std::optional<int> GetPaintColor(int value) const override;
        int Paint(TerrainSubsystem* terrain, int value, std::optional<int> colour) const override;

        const BlockMesh& GetSurfaceMesh(int data) const override;
        Engine::Vector3 GetSurfaceNormal(int data) const override;

        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        // Every connector of the mounting face is an input.
        std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                             int connectorFace, int x, int y, int z) const override;
        int GetConnectionMask(int value) const override;
    };

    // The wall sibling of a standing board: the board alone, hung on the side face of the block next
    // to it and facing away from it. It is never an item of its own: a standing board placed against
    // a side face becomes one, it cannot be placed itself, and it breaks into the standing item.
    //
    // Data bits: 0-1 the side face f of the supporting block that it hangs on (its mounting face;
    // the board lies against face (f + 2) mod 4 of its own cell); 2 painted; 3-6 palette colour
    // index.
    class WallSurfaceBlockBase : public SurfaceBlockBase, public PaintableBlockInterface, public CircuitBlockInterface
    {
    public:
        WallSurfaceBlockBase(std::string modelName, int paintedAtlasSlot, int standingContent);

        static constexpr int VariantCount = 4;

        static int GetFace(int data) { return data & 3; }
        static int SetFace(int data, int face) { return (data & ~3) | (face & 3); }
        static std::optional<int> GetColour(int data);
        static int SetColour(int data, std::optional<int> colour);

        const std::string ModelName;
        const int PaintedAtlasSlot;
        const int StandingContent;

        // Built by Initialize.
        BlockMesh ItemMesh;
        BlockMesh PaintedItemMesh;
        std::array<BlockMesh, VariantCount> VariantMeshes;
        std::array<BlockMesh, VariantCount> PaintedVariantMeshes;
        std::array<BlockMesh, VariantCount> SurfaceMeshes;
        std::array<Engine::Vector3, VariantCount> SurfaceNormals{};
        std::array<std::array<Engine::BoundingBox, 1>, VariantCount> VariantCollisionBoxes{};

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        // Nothing: wall boards come only from standing boards placed on a side.
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;

        std::optional<int> GetPaintColor(int value) const override;
        int Paint(TerrainSubsystem* terrain, int value, std::optional<int> colour) const override;

        const BlockMesh& GetSurfaceMesh(int data) const override;
        Engine::Vector3 GetSurfaceNormal(int data) const override;

        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                             int connectorFace, int x, int y, int z) const override;
        int GetConnectionMask(int value) const override;
    };

    // Content 97: a wooden signpost.
    class StandingSurfaceABlock final : public StandingSurfaceBlockBase
    {
    public:
        static constexpr int Index = Contents::Signpost;
        static constexpr const char* Model = "Models/Signpost";
        StandingSurfaceABlock() : StandingSurfaceBlockBase(Model, 23, 98) {}
    };

    // Content 98: the signpost's board hung on a wall.
    class WallSurfaceABlock final : public WallSurfaceBlockBase
    {
    public:
        static constexpr int Index = Contents::WallSign;
        WallSurfaceABlock() : WallSurfaceBlockBase(StandingSurfaceABlock::Model, 23, 97) {}
    };

    // Content 210: a slate notice board on two legs.
    class StandingSurfaceBBlock final : public StandingSurfaceBlockBase
    {
    public:
        static constexpr int Index = Contents::NoticeBoard;
        static constexpr const char* Model = "Models/NoticeBoard";
        StandingSurfaceBBlock() : StandingSurfaceBlockBase(Model, 63, 211) {}
    };

    // Content 211: the notice board hung on a wall.
    class WallSurfaceBBlock final : public WallSurfaceBlockBase
    {
    public:
        static constexpr int Index = Contents::WallNoticeBoard;
        WallSurfaceBBlock() : WallSurfaceBlockBase(StandingSurfaceBBlock::Model, 63, 210) {}
    };
} // namespace Game
