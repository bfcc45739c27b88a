#pragma once

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"

namespace Game
{
    // Content 456: the banner compass, an item that is only carried. Its model has two meshes: the case,
    // drawn as it is, and the needle, which turns about the vertical to point from the viewer towards
    // the nearest spawn point of the world the item is drawn in (the nearest camp banner, or a player's
    // own spawn position while no banner stands). At rest the needle lies along the case's -Z, its
    // forward side, so a target straight ahead leaves it as the case shows it. The model is authored
    // small and drawn six times the size asked for. The data bits are not read.
    class TargetPointerItemBlock final : public BlockType
    {
    public:
        static constexpr int Index = Contents::BannerCompass;
        static constexpr const char* ModelName = "Models/BannerCompass";
        static constexpr const char* BodyMeshName = "Case";
        static constexpr const char* PointerMeshName = "Needle";
        static constexpr float ItemScale = 6.0f;

        BlockMesh ItemMesh;
        BlockMesh PointerMesh;

        // The turn of the needle about the vertical (radians, a positive turn takes +Z towards +X) for
        // a draw with this context: 0 without a context or without a world behind it. In a world, the
        // context's view matrix places the viewer; the needle turns from the viewer's forward
        // direction to the nearest spawn point, seen from above. A world without the spawn point
        // handler is an error.
        static float PointerAngle(const BlockDrawContext* context);

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
    };
} // namespace Game
