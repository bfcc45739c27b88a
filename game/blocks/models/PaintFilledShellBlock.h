#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector4.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/Contents.h"
#include "game/blocks/items/ShellModelItemBlocks.h"

namespace Game
{
    // Content 129: the paint pail. It keeps one of the 16 palette colours in data bits 0-3, each bit
    // a pigment; the fill shows that colour and names the pail, and crafting a pail with a pigment
    // adds the pigment's bit. Its colour operations also serve the block types that mix a paint into
    // an object that already has a colour.
    class PaintFilledShellBlock final : public NoTerrainItemBlockBase
    {
    public:
        static constexpr int Index = Contents::PaintPail;
        // The pigments that add bits 0, 1, 2 and 3 of the colour.
        static constexpr int PigmentContents[4] = {Contents::RedPigment, Contents::YellowPigment,
                                                   Contents::BluePigment, Contents::WhitePigment};
        static constexpr const char* BaseName = "Paint Pail";
        static constexpr const char* RecipeDescriptionPrefix = "Mix the paint to ";

        PaintFilledShellBlock()
        {
            Durability = 12;
            FirstPersonRotation = PailModel::HeldRotation;
        }

        static int GetColour(int data) { return data & 15; }
        static int SetColour(int data, int colour) { return (data & ~15) | (colour & 15); }
        // The pigment bits as 0/1 components: X bit 0 .. W bit 3.
        static Engine::Vector4 ColourToVector(int colour);
        // 15 when W exceeds 1; otherwise each component clamped to 0..1 and rounded gives its bit.
        static int VectorToColour(const Engine::Vector4& v);
        // The colour that a paint gives an object of colour a: the pigments of both added together,
        // so the result keeps every bit of both (two colours that share pigment 3 mix to 15).
        static int MixColours(int a, int b);

        // The shell in the draw colour, and the fill in the paint's palette colour.
        BlockMesh ItemMesh;
        BlockMesh PaintMesh;

        void Initialize() override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
        int GetDamageDestructionValue(int value) const override;
        // One pail of each colour, colour 0 first.
        std::vector<int> EnumerateCatalogValues() const override;
        // A pail of colour c with pigment k gives the pail of the mixed colour, where that differs.
        std::vector<std::shared_ptr<CraftingRecipe>> EnumerateOwnRecipes() const override;
    };
} // namespace Game
