/*
 * Treats a paint colour as four pigment bits and derives drawing, naming, catalogue and recipes
 * from the colour held in the value's data. Mixing turns both colours into vectors, adds them and
 * turns the sum back into bits, and the recipe list is built by running that same mixing over the
 * colours and pigments. The two meshes are filled by Initialize and only read when drawing.
 */
#include "game/blocks/models/PaintFilledShellBlock.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellValue.h"
#include "game/view/PaletteSubsystem.h"

namespace Game
{
    Engine::Vector4 PaintFilledShellBlock::ColourToVector(int colour)
    {
        // Colour 5 (binary 0101) becomes (1, 0, 1, 0).
        return Engine::Vector4(static_cast<float>(colour & 1), static_cast<float>((colour >> 1) & 1),
                               static_cast<float>((colour >> 2) & 1), static_cast<float>((colour >> 3) & 1));
    }

    int PaintFilledShellBlock::VectorToColour(const Engine::Vector4& v)
    {
        // Has to come before the clamp, which would cut a W of 2 down to 1 and lose the sign that
        // both colours held bit 3.
        if (v.W > 1.0f)
            return 15;
        auto bit = [](float c) { return static_cast<int>(std::nearbyint(std::clamp(c, 0.0f, 1.0f))); };
        return bit(v.X) | (bit(v.Y) << 1) | (bit(v.Z) << 2) | (bit(v.W) << 3);
    }

    int PaintFilledShellBlock::MixColours(int a, int b)
    {
        // Adding 1 and 3 gives (2, 1, 0, 0), which clamps back to 3, so a shared low bit counts
        // once. Adding 8 and 9 gives W = 2 and so 15.
        return VectorToColour(ColourToVector(a) + ColourToVector(b));
    }

    void PaintFilledShellBlock::Initialize()
    {
        ModelMeshSource shell = ModelBlockRecipe::GetMesh(PailModel::ModelName, PailModel::ShellMeshName);
        ModelMeshSource fill = ModelBlockRecipe::GetMesh(PailModel::ModelName, PailModel::FillMeshName);
        ModelBlockRecipe::AddPart(ItemMesh, shell, PailModel::PartPlacement());
        ModelBlockRecipe::AddPart(PaintMesh, fill, PailModel::PartPlacement());
        // Only the fill changes its atlas slot; the shell keeps the model's coordinates. No colour
        // is baked in, so one fill mesh serves all 16 colours.
        PaintMesh.TransformTextureCoordinates(ModelBlockRecipe::AtlasTranslation(PailFillSlots::Pale), -1);
        ItemMesh.Trim();
        PaintMesh.Trim();
        BlockType::Initialize();
    }

    void PaintFilledShellBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color,
                                           float size, const Engine::Matrix& matrix,
                                           const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, 2.0f * size, matrix, context);
        // The palette colour multiplies the draw colour, so a tint or dimming passed by the caller
        // reaches the fill as well as the shell.
        const Engine::Color paint = PaletteSubsystem::PaletteColourFromDrawContext(context, GetColour(CellValue::Data(value)));
        BlockRegistry::DrawMeshAsItem(renderer, PaintMesh, color * paint, 2.0f * size, matrix,
                                      context);
    }

    std::string PaintFilledShellBlock::GetDisplayName(TerrainSubsystem* terrain, int value) const
    {
        return PaletteSubsystem::PaintedDisplayName(terrain, GetColour(CellValue::Data(value)), BaseName);
    }

    int PaintFilledShellBlock::GetDamageDestructionValue(int) const
    {
        // The value is ignored, so a pail of any colour leaves the same empty shell and its paint
        // is lost.
        return EmptyShellItemBlock::Index;
    }

    std::vector<int> PaintFilledShellBlock::EnumerateCatalogValues() const
    {
        std::vector<int> values;
        for (int c = 0; c < 16; ++c)
            values.push_back(CellValue::Make(Index, 0, c));
        return values;
    }

    std::vector<std::shared_ptr<CraftingRecipe>> PaintFilledShellBlock::EnumerateOwnRecipes() const
    {
        std::string pigments[4];
        for (int k = 0; k < 4; ++k)
            pigments[k] = BlockRegistry::Block(PigmentContents[k])->CraftingId;
        std::vector<std::shared_ptr<CraftingRecipe>> recipes;
        for (int c = 0; c < 16; ++c)
            for (int k = 0; k < 4; ++k)
            {
                // Colour 5 with k = 1 mixes with 2 and gives 7; with k = 0 it stays 5 and is
                // skipped below. Colour 8 with k = 3 gives 15, not 8, so that pair does make a
                // recipe.
                const int m = MixColours(c, 1 << k);
                // A pigment that this world's blocks do not have (no crafting id) makes no recipe:
                // the pail alone must never change colour.
                if (m == c || pigments[k].empty())
                    continue;
                auto recipe = std::make_shared<CraftingRecipe>();
                recipe->ResultValue = CellValue::Make(Index, 0, m);
                recipe->ResultCount = 1;
                recipe->RequiredHeatLevel = 1.0f;
                recipe->Description = RecipeDescriptionPrefix + PaletteSubsystem::PaintedDisplayName(nullptr, m, "");
                // The data after the colon ties the recipe to one pail colour; without it the
                // sixteen source colours could not be told apart.
                recipe->Ingredients[0] = CraftingId + ":" + std::to_string(c);
                recipe->Ingredients[1] = pigments[k];
                recipes.push_back(std::move(recipe));
            }
        return recipes;
    }
} // namespace Game
