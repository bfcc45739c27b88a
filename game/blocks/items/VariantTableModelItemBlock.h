#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/GrowableList.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"

namespace Game
{
    // Content 192: the arrows and bolts, nine kinds of one item kept in the low four data bits. Each
    // kind is drawn from one model as a head, a shaft and a fletching, each a mesh of the model moved
    // onto a tile of its own and lifted by a height of its kind; the kinds differ in their names,
    // their power as projectiles, their blast and the scale of their icon. Items only: no terrain
    // geometry. The bows draw these values as the arrow they hold.
    //
    // Data bits: 0-3 the kind (0..8; 9..15 draw nothing, have no name, power, blast or icon scale
    // of their own); 4-17 unused, kept.
    class VariantTableModelItemBlock : public BlockType
    {
    public:
        static constexpr int Index = Contents::Arrow;
        static constexpr int VariantCount = 9;
        static constexpr const char* ModelName = "Models/Arrows";

        // The kinds, in the order the meshes are built.
        enum class Variant
        {
            FlintArrow,
            CopperArrow,
            IronArrow,
            ObsidianArrow,
            FireArrow,
            IronBolt,
            CopperBolt,
            BlastBolt,
            BoneArrow,
        };

        // One row of the table of kinds.
        struct VariantRecord
        {
            int CatalogData;
            const char* FirstPartMeshName;
            int FirstPartSlot;
            const char* SecondPartMeshName;
            int SecondPartSlot;
            const char* ThirdPartMeshName;
            int ThirdPartSlot;
            const char* DisplayName;
            float PartHeight;
            // The power as a projectile.
            float FirstFloat;
            float IconScale;
            // The pressure of the blast when it hits.
            float SecondFloat;
        };
        static const std::array<VariantRecord, VariantCount>& Variants();

        static constexpr int GetVariant(int data) { return data & 0xF; }
        static constexpr int SetVariant(int data, int variant) { return (data & ~0xF) | (variant & 0xF); }

        // Arrows fly point first.
        VariantTableModelItemBlock()
        {
            ProjectileAlignsToVelocity = true;
            ProjectileTipOffset = 0.25f;
            ProjectileDamping = 0.95f;
        }

        // One mesh per kind, in kind order.
        Engine::GrowableList<std::unique_ptr<BlockMesh>> VariantMeshes;

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        float GetIconViewScale(int value, const BlockDrawContext* context) const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
        float GetProjectilePower(int value) const override;
        float GetExplosionPressure(int value) const override;
        std::vector<int> EnumerateCatalogValues() const override;

    private:
        // The row of a value's kind, null outside the table.
        static const VariantRecord* Record(int value);
    };
} // namespace Game
