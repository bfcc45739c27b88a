#pragma once

#include "engine/math/Vector3.h"

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"

namespace Game
{
    // The pails: items drawn from one pail model, its shell (the pail itself, on its own atlas tile)
    // around a fill (what it holds, moved onto the tile of its contents and tinted). The empty pail
    // has a model of its own. None of them stands in the terrain.

    // The base of the pails: no terrain geometry.
    class NoTerrainItemBlockBase : public BlockType
    {
    public:
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
    };

    // Where the pails' models and their tiles are.
    struct PailModel
    {
        static constexpr const char* ModelName = "Models/Pail";
        static constexpr const char* EmptyModelName = "Models/EmptyPail";
        static constexpr const char* ShellMeshName = "PailShell";
        static constexpr const char* FillMeshName = "PailFill";
        // Every part is turned half round and lowered so that the pail sits about the item origin.
        static Engine::Matrix PartPlacement();
        // A pail in the hand is tipped toward the eye (degrees: pitch, yaw, roll), so that its fill
        // shows over the rim; held upright only its side would show, full or empty alike.
        static constexpr Engine::Vector3 HeldRotation{40.0f, -25.0f, 0.0f};
    };

    // Content 90: the empty pail, which the others become when they are used up.
    class EmptyShellItemBlock final : public NoTerrainItemBlockBase
    {
    public:
        static constexpr int Index = Contents::EmptyPail;

        BlockMesh ItemMesh;

        void Initialize() override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
    };

    // A pail with a fill: the fill part on the fill tile in the fill tint, then the shell as it is
    // authored. Its worn-out value (0 for none) is what it becomes when its wear passes its
    // durability.
    class FilledShellBlockBase : public NoTerrainItemBlockBase
    {
    public:
        FilledShellBlockBase(int fillSlot, Engine::Color fillTint, int wornOutValue);

        int FillSlot;
        Engine::Color FillTint;
        int WornOutValue;
        BlockMesh ItemMesh;

        void Initialize() override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        int GetDamageDestructionValue(int value) const override;
    };

    // Fill tiles painted for the pails: the water's ripples (drawn in greys, tinted), the magma, the
    // milk's pale tile shared with the paint, the curdled tile of spoilt fills and the soup's tile.
    namespace PailFillSlots
    {
        constexpr int Ripples = 222;
        constexpr int Magma = 141;
        constexpr int Pale = 15;
        constexpr int Curdled = 160;
        constexpr int Broth = 223;
    } // namespace PailFillSlots

    // Content 91: a pail of water.
    class FilledShell189TintedBlock final : public FilledShellBlockBase
    {
    public:
        static constexpr int Index = Contents::PailOfWater;
        FilledShell189TintedBlock() : FilledShellBlockBase(PailFillSlots::Ripples, Engine::Color(32, 80, 224), 0) {}
    };

    // Content 93: a pail of magma.
    class FilledShell141Block final : public FilledShellBlockBase
    {
    public:
        static constexpr int Index = Contents::PailOfMagma;
        FilledShell141Block() : FilledShellBlockBase(PailFillSlots::Magma, Engine::Color::White, 0) {}
    };

    // Content 110: a pail of milk, which turns sour (content 245) with time.
    class FilledShell15Block final : public FilledShellBlockBase
    {
    public:
        static constexpr int Index = Contents::PailOfMilk;
        FilledShell15Block() : FilledShellBlockBase(PailFillSlots::Pale, Engine::Color::White, 245) {}
    };

    // Content 245: a pail of sour milk.
    class FilledShell160Block final : public FilledShellBlockBase
    {
    public:
        static constexpr int Index = Contents::PailOfSourMilk;
        FilledShell160Block() : FilledShellBlockBase(PailFillSlots::Curdled, Engine::Color::White, 0) {}
    };

    // Content 251: a pail of gourd soup, cooked from a gourd and a pail of water; it spoils
    // (content 252) with time.
    class FilledShell113TintedBlock final : public FilledShellBlockBase
    {
    public:
        static constexpr int Index = Contents::PailOfGourdSoup;
        static constexpr int GourdContent = Contents::Gourd;
        static constexpr const char* RecipeDescription = "Cook a gourd in a pail of water";
        static constexpr const char* WaterIngredient = "waterpail";

        FilledShell113TintedBlock() : FilledShellBlockBase(PailFillSlots::Broth, Engine::Color(200, 130, 35), 252) {}

        // A whole or a cut gourd (data 0 or 8), fresh or a little worn, with a pail of water and heat.
        std::vector<std::shared_ptr<CraftingRecipe>> EnumerateOwnRecipes() const override;
    };

    // Content 252: a pail of spoilt soup.
    class FilledShell160TintedBlock final : public FilledShellBlockBase
    {
    public:
        static constexpr int Index = Contents::PailOfSpoiltSoup;
        FilledShell160TintedBlock() : FilledShellBlockBase(PailFillSlots::Curdled, Engine::Color(255, 160, 64), 0) {}
    };

    // Content 128: a pail of paint cleaner, empty when it is used up.
    class FilledShell189Block final : public FilledShellBlockBase
    {
    public:
        static constexpr int Index = Contents::PaintCleaner;
        FilledShell189Block() : FilledShellBlockBase(PailFillSlots::Ripples, Engine::Color::White, EmptyShellItemBlock::Index)
        {
            Durability = 12;
        }
    };
} // namespace Game
