#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    // Content 168, tilled soil: a cube 15/16 of a cell high. Data bit 0 is the moist flag (a darker
    // colour), bits 1-2 the fertiliser level 0..3 (any level above 0 shows the fertilised top). The
    // faces of its neighbours show on every side but below.
    class LowTopCubeBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = Contents::Farmland;
        static constexpr float Height = 0.9375f;
        // The top tiles without and with fertiliser, and the tile of the other faces.
        static constexpr int TopSlot = 37;
        static constexpr int FertilisedTopSlot = 53;
        static constexpr int SideSlot = 2;
        // The colour a moist cell is multiplied by.
        static constexpr Engine::Color MoistColor = Engine::Color(180, 170, 150);

        // Bodies that land or walk on it are reported to its handlers (heavy ones trample it).
        LowTopCubeBlock() { IsBodyFlag = true; }

        static bool IsMoist(int data) { return (data & 1) != 0; }
        static int GetLevel(int data) { return (data >> 1) & 3; }
        static int SetMoist(int data, bool moist) { return moist ? (data | 1) : (data & ~1); }
        // The level is clamped to 0..3.
        static int SetLevel(int data, int level);

        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        int GetAtlasSlotOfFace(int face, int value) const override;
        bool SeeThroughFace(TerrainMesher* context, int face, int value) const override;
        std::vector<int> EnumerateCatalogValues() const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;

    private:
        static const std::array<Engine::BoundingBox, 1> boxes;
    };
} // namespace Game
