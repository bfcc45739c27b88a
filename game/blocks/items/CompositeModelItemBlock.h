#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"

namespace Game
{
    // Content 215: fireworks, drawn from three parts of one model: a rocket head in one of eight
    // burst shapes, painted in one of eight colours; a stick, short for a low firework or long for
    // a high one; and a fuse band, plain or red for a flickering burst. The four choices are the
    // data bits, so there are 256 fireworks, each listed in the catalogue and each with a recipe
    // of its own. A firework never stands in the terrain; its handler launches it.
    //
    // Data bits: 0-2 burst shape, 3 high, 4 flickering, 5-7 colour, 8-17 unused.
    class CompositeModelItemBlock final : public BlockType
    {
    public:
        static constexpr int Index = Contents::Firework;
        static constexpr const char* ModelName = "Models/GamePiece";
        static constexpr const char* BaseMeshName = "Base";
        static constexpr const char* BandMeshName = "Band";
        static constexpr std::array<const char*, 8> ShapeMeshNames{"Ball",  "Cube", "Column", "Pyramid",
                                                                  "Star", "Ring", "Cross",  "Crown"};
        static constexpr std::array<const char*, 8> ShapeNames{"Ball",   "Cube",     "Column", "Cone",
                                                              "Star",   "Ring",     "Cross",  "Crown"};
        static const std::array<Engine::Color, 8> Colours;
        static constexpr std::array<const char*, 8> ColourNames{"White",  "Cyan",  "Red",    "Blue",
                                                               "Yellow", "Green", "Orange", "Magenta"};
        // {0} colour, {1} the flicker's word or nothing, {2} burst shape, {3} how high it flies.
        static constexpr const char* NameFormat = "{0}{1} {2} Firework, {3}";
        static constexpr const char* BandText = " Flickering";
        static constexpr const char* WideText = "High";
        static constexpr const char* NarrowText = "Low";
        static constexpr Engine::Color BandColour = Engine::Color(224, 0, 0);
        // The recipes: the burst from the top row (A, B, C), the case either side of the paint in
        // the middle row (D plain, E flickering) and the sticks in the bottom row (E).
        static constexpr const char* RecipeDescription = "Pack and paint fireworks";
        static constexpr const char* IngredientA = "powder";
        static constexpr const char* IngredientB = "sulphur";
        static constexpr const char* IngredientC = "rawcrystal";
        static constexpr const char* IngredientD = "parchment";
        static constexpr const char* IngredientE = "stick";
        // A paint pail of a palette colour ("paint:" and its colour index); the pail is left empty.
        static constexpr const char* PaintPrefix = "paint:";
        static constexpr int RemainsContent = Contents::EmptyPail;
        static constexpr int ResultCount = 20;
        // The speed at which a piece leaves the hand when it is launched as a firework.
        static constexpr float LaunchSpeed = 40.0f;

        CompositeModelItemBlock();

        static int GetShape(int data) { return data & 7; }
        static int SetShape(int data, int shape) { return (data & ~7) | (shape & 7); }
        static int GetWide(int data) { return (data >> 3) & 1; }
        static int SetWide(int data, int wide) { return (data & ~8) | ((wide & 1) << 3); }
        static bool GetMarked(int data) { return ((data >> 4) & 1) != 0; }
        static int SetMarked(int data, bool marked) { return marked ? data | 16 : data & ~16; }
        static int GetColour(int data) { return (data >> 5) & 7; }
        static int SetColour(int data, int colour) { return (data & ~0xE0) | ((colour & 7) << 5); }
        // The palette colour of the paint that gives a piece its colour.
        static int PaintColourIndex(int colour) { return colour == 7 ? 10 : colour; }

        // Index shape x 8 + colour.
        std::array<BlockMesh, 64> BodyMeshes;
        // Index the wide bit.
        std::array<BlockMesh, 2> WidthMeshes;
        // Index the band bit: white, then red.
        std::array<BlockMesh, 2> MarkMeshes;

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        // The body, the base and the band, each at twice the size asked for.
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
        // Every piece: colour outermost, then base, band and shape.
        std::vector<int> EnumerateCatalogValues() const override;
        // One recipe a piece: shape outermost, then base, band and colour.
        std::vector<std::shared_ptr<CraftingRecipe>> EnumerateOwnRecipes() const override;
    };
} // namespace Game
