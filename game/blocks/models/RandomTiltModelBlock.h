#pragma once

#include <array>

#include "game/blocks/Contents.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"

namespace Game
{
    // Content 189: a carved marker stone of eight kinds, standing in one of two orientations a
    // quarter turn apart. Kinds 0-3 are the four stone shapes; kinds 4-7 are the same shapes with a
    // mossy mound at their foot. Data bits 0-2 hold the kind, bit 3 the orientation; the other bits
    // are carried along by placement and drops, but a value with any of them set is not drawn.
    // Standing on a ground block (GroundType 1), a stone leans and turns a little and weathers
    // lighter, by a hash of its cell: the same cell always looks the same, with nothing stored.
    class RandomTiltModelBlock final : public BlockType
    {
    public:
        static constexpr int Index = Contents::MarkerStone;
        static constexpr const char* ModelName = "Models/MarkerStones";
        // Kind k shows the mesh of this prefix followed by the digit (k mod 4) + 1.
        static constexpr const char* KindMeshPrefix = "MarkerStone";
        static constexpr const char* SharedMeshName = "MarkerMound";
        static constexpr int VariantCount = 16;

        std::array<BlockMesh, VariantCount> ItemMeshes;
        std::array<BlockMesh, VariantCount> VariantMeshes;
        std::array<std::array<Engine::BoundingBox, 1>, VariantCount> VariantCollisionBoxes{};

        static int GetKind(int data) { return data & 7; }
        static int SetKind(int data, int kind) { return (data & ~7) | (kind & 7); }
        static int GetRotation(int data) { return (data & 8) >> 3; }
        static int SetRotation(int data, int rotation) { return (data & ~8) | ((rotation & 1) << 3); }

        // Sand and sandstone below (sand, sandstone and the sandstone rim) weather a stone yellower.
        static bool IsSandyGround(int content) { return content == Contents::Sand || content == Contents::Sandstone || content == Contents::SandstoneRim; }
        // The lean of a stone in its cell and its weathering colour, from the content below it.
        struct CellLook
        {
            Engine::Matrix Transform = Engine::Matrix::Identity;
            Engine::Color Color = Engine::Color::White;
        };
        static CellLook LookAt(int x, int y, int z, int rotation, int contentBelow, bool tilted);
        // Orientation 0 when the placer looks more along Z than along X; a diagonal gives 1.
        static int OrientationFor(const Engine::Vector3& direction);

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
        std::vector<int> EnumerateCatalogValues() const override;
    };
} // namespace Game
