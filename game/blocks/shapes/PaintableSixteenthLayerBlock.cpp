/*
 * Gives a thin layer on the floor of its cell its box, its look and its recolouring by crafting.
 * The colour index in the cell data drives the rest: both drawing paths turn it into a palette
 * colour, and MatchOwnRecipe builds a recipe that changes it with paint or resets it to 0 with the
 * cleaner. Such a recipe also hands back the container, worn by UseDamage.
 */
#include "game/blocks/shapes/PaintableSixteenthLayerBlock.h"

#include <algorithm>
#include <optional>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/blocks/models/PaintFilledShellBlock.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/view/PaletteSubsystem.h"

namespace Game
{
    namespace
    {
        constexpr const char* PaintDescription = "Paints the carpet ";
        constexpr const char* CleanDescription = "Cleans the paint off the carpet";

        // Takes a whole cell value and unpacks its data first. The recipe also uses it on the
        // paint container's value, so the container's colour must lie where GetColor reads it.
        int Colour(int value)
        {
            return PaintableSixteenthLayerBlock::GetColor(CellValue::Data(value));
        }

        // What one use costs a container: a quarter of its life, at least one step.
        int UseDamage(const BlockType& container)
        {
            // Integer division rounds down: durability 15 costs 3, while durability 3 gives 0 and
            // is raised to 1, so no use is free.
            return std::max(1, container.Durability / 4);
        }
    } // namespace

    // The height 0.0625 is repeated in DrawAsItem and EmitTerrainGeometry. Change them together,
    // or the layer will look thicker or thinner than it collides.
    PaintableSixteenthLayerBlock::PaintableSixteenthLayerBlock()
        : LayerBoxes{Engine::BoundingBox(Engine::Vector3(0.0f), Engine::Vector3(1.0f, 0.0625f, 1.0f))}
    {
    }

    std::span<const Engine::BoundingBox> PaintableSixteenthLayerBlock::GetCollisionBoxes(TerrainSubsystem*, int) const
    {
        return LayerBoxes;
    }

    void PaintableSixteenthLayerBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color,
                                                  float size, const Engine::Matrix& matrix,
                                                  const BlockDrawContext* context) const
    {
        const Engine::Color c = color * PaletteSubsystem::PaletteColourFromDrawContext(context, Colour(value));
        BlockRegistry::DrawCubeBlock(renderer, value, Engine::Vector3(size, 0.0625f * size, size), matrix, c, c,
                                     context);
    }

    void PaintableSixteenthLayerBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry,
                                                           int value, int x, int y, int z) const
    {
        const Engine::Color c = PaletteSubsystem::WorldPaletteColourColourIndex(generator, Colour(value));
        generator.GenerateCubeVerticesWithHeights(*this, value, x, y, z, 0.0625f, 0.0625f, 0.0625f, 0.0625f, c, c, c, c,
                                                  c, -1, geometry.OpaqueSubsetsByFace);
    }

    bool PaintableSixteenthLayerBlock::SeeThroughFace(TerrainMesher*, int face, int) const
    {
        // The layer fills only the bottom side of its cell, so face 5 alone may hide what lies
        // behind it.
        return face != 5;
    }

    std::shared_ptr<CraftingRecipe> PaintableSixteenthLayerBlock::MatchOwnRecipe(TerrainSubsystem* terrain,
                                                                                 std::span<const std::string> ingredients,
                                                                                 float heatLevel, float) const
    {
        // The same 1.0 is written into the recipes below as their required heat, so the two have
        // to stay equal.
        if (heatLevel < 1.0f)
            return nullptr;
        std::array<std::optional<int>, 3> values;
        // This order fixes the places in values: 0 the layer, 1 the paint, 2 the cleaner.
        const std::array<int, 3> contents{Index, PaintContent, CleanerContent};
        if (!CraftingRecipeBook::ReadTwoItemGrid(ingredients, contents, values))
            return nullptr;
        const BlockType& paintBlock = *BlockRegistry::Block(PaintContent);
        const BlockType& cleanerBlock = *BlockRegistry::Block(CleanerContent);
        const std::optional<int>& layer = values[0];
        const std::optional<int>& paint = values[1];
        const std::optional<int>& cleaner = values[2];
        if (!layer)
            return nullptr;

        auto recipe = std::make_shared<CraftingRecipe>();
        const int c = CellValue::Data(*layer);
        if (paint)
        {
            const int d = Colour(*paint);
            const int n = PaintFilledShellBlock::MixColours(c, d);
            // A mix that leaves the colour as it was gives no recipe, so paint is not spent
            // without effect.
            if (n != c)
            {
                recipe->ResultValue = CellValue::Make(Index, 0, n);
                recipe->ResultCount = 1;
                // The container keeps its colour d and its counter goes up by one use: with
                // durability 15 and a counter of 3, DamageItem is given 3 + 3 = 6.
                recipe->RemainsValue = BlockRegistry::DamageItem(
                    CellValue::Make(PaintContent, 0, d), paintBlock.GetDataCounter(*paint) + UseDamage(paintBlock));
                recipe->RemainsCount = 1;
                recipe->RequiredHeatLevel = 1.0f;
                recipe->Description = PaintDescription + PaletteSubsystem::PaintedDisplayName(terrain, d, "");
                // The smaller size bounds the copy, so neither a longer nor a shorter grid runs
                // past the end of its array.
                std::copy_n(ingredients.begin(), std::min(ingredients.size(), recipe->Ingredients.size()),
                            recipe->Ingredients.begin());
                return recipe;
            }
        }
        // Colour 0 is the unpainted state that cleaning produces, so a layer already at 0 gives no
        // recipe and the cleaner is not worn.
        if (cleaner && c != 0)
        {
            recipe->ResultValue = CellValue::Make(Index, 0, 0);
            recipe->ResultCount = 1;
            recipe->RemainsValue =
                BlockRegistry::DamageItem(CellValue::Make(CleanerContent, 0, 0),
                                          cleanerBlock.GetDataCounter(*cleaner) + UseDamage(cleanerBlock));
            recipe->RemainsCount = 1;
            recipe->RequiredHeatLevel = 1.0f;
            recipe->Description = CleanDescription;
            std::copy_n(ingredients.begin(), std::min(ingredients.size(), recipe->Ingredients.size()),
                        recipe->Ingredients.begin());
            return recipe;
        }
        // Reached when the paint would change nothing, when the layer has no paint to clean off,
        // or when neither container was read.
        return nullptr;
    }
} // namespace Game
