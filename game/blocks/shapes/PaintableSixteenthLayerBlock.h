#pragma once

#include <array>

#include "game/blocks/Contents.h"
#include "game/blocks/cubes/PaletteDataBlock.h"

namespace Game
{
    // Content 208: a carpet 1/16 of a cell high on the floor of its cell, always in one of the 16
    // palette colours (data bits 0-3). It answers the crafting lookup itself: the carpet with a paint
    // container (content 129) takes the paint's colour, with a cleaning container (content 128) goes
    // back to colour 0; the container comes back worn. Its debris, drops, catalogue and names are
    // those of every palette cube.
    class PaintableSixteenthLayerBlock final : public PaletteDataBlock
    {
    public:
        static constexpr int Index = Contents::Carpet;
        static constexpr int PaintContent = Contents::PaintPail;
        static constexpr int CleanerContent = Contents::PaintCleaner;

        PaintableSixteenthLayerBlock();

        std::array<Engine::BoundingBox, 1> LayerBoxes;

        static int GetColor(int data) { return data & 15; }
        static int SetColor(int data, int color) { return (data & ~15) | (color & 15); }

        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        // Every face but the bottom lets its neighbour's face show.
        bool SeeThroughFace(TerrainMesher* context, int face, int value) const override;
        std::shared_ptr<CraftingRecipe> MatchOwnRecipe(TerrainSubsystem* terrain,
                                                       std::span<const std::string> ingredients, float heatLevel,
                                                       float playerLevel) const override;
    };
} // namespace Game
