/*
 * Builds and draws the meshes of empty and filled pails, and lists the recipes that make one
 * filled pail from a gourd and water. The empty and the filled pail come from different models but
 * share PartPlacement and the same doubled scale, so a change to either should be made for both.
 * Each Initialize adds its parts to ItemMesh, which the drawing methods then only read.
 */
#include "game/blocks/items/ShellModelItemBlocks.h"

#include <numbers>
#include <string>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    void NoTerrainItemBlockBase::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry&, int, int, int, int) const {}

    Engine::Matrix PailModel::PartPlacement()
    {
        // The half turn is about the same axis as the shift, so the two do not disturb each other:
        // the pail faces the other way and sits 0.3 lower.
        return Engine::Matrix::CreateRotationY(std::numbers::pi_v<float>) *
               Engine::Matrix::CreateTranslation(0.0f, -0.3f, 0.0f);
    }

    void EmptyShellItemBlock::Initialize()
    {
        ModelBlockRecipe::AddPart(ItemMesh, ModelBlockRecipe::GetMesh(PailModel::EmptyModelName, PailModel::ShellMeshName),
                                  PailModel::PartPlacement());
        ItemMesh.Trim();
        BlockType::Initialize();
    }

    void EmptyShellItemBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                         const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        // The value is not looked at, since every empty pail has the same look.
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, 2.0f * size, matrix, context);
    }

    FilledShellBlockBase::FilledShellBlockBase(int fillSlot, Engine::Color fillTint, int wornOutValue)
        : FillSlot(fillSlot), FillTint(fillTint), WornOutValue(wornOutValue)
    {
        FirstPersonRotation = PailModel::HeldRotation;
    }

    void FilledShellBlockBase::Initialize()
    {
        ModelMeshSource shell = ModelBlockRecipe::GetMesh(PailModel::ModelName, PailModel::ShellMeshName);
        ModelMeshSource fill = ModelBlockRecipe::GetMesh(PailModel::ModelName, PailModel::FillMeshName);
        // Only the fill is on the tile at the atlas origin when the coordinates move: the shell added
        // after it keeps its own tile.
        ModelBlockRecipe::AddPart(ItemMesh, fill, PailModel::PartPlacement(), false, FillTint);
        // This moves the coordinates of everything in the mesh so far, so it must stay between the
        // two AddPart calls.
        ItemMesh.TransformTextureCoordinates(ModelBlockRecipe::AtlasTranslation(FillSlot), -1);
        ModelBlockRecipe::AddPart(ItemMesh, shell, PailModel::PartPlacement());
        ItemMesh.Trim();
        BlockType::Initialize();
    }

    void FilledShellBlockBase::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                          const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        // The fill's tint and tile are already in the mesh, so the draw colour applies to shell
        // and fill alike.
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, 2.0f * size, matrix, context);
    }

    int FilledShellBlockBase::GetDamageDestructionValue(int value) const
    {
        // A WornOutValue of 0 means that the member has none of its own, and the base class
        // decides what a worn-out pail becomes.
        return WornOutValue != 0 ? WornOutValue : BlockType::GetDamageDestructionValue(value);
    }

    // Ingredients are matched by a text of crafting id and data, so each state of the gourd that
    // may be used needs a recipe of its own. Two cuts times two wear counts make four recipes,
    // alike in all but their first ingredient.
    std::vector<std::shared_ptr<CraftingRecipe>> FilledShell113TintedBlock::EnumerateOwnRecipes() const
    {
        // The id is read from the registered gourd block, so that block must be in the registry,
        // with its id set, before this runs.
        const std::string gourd = BlockRegistry::Block(GourdContent)->CraftingId;
        std::vector<std::shared_ptr<CraftingRecipe>> recipes;
        for (int cut = 0; cut < 2; ++cut)
            for (int wear = 0; wear < 2; ++wear)
            {
                auto recipe = std::make_shared<CraftingRecipe>();
                recipe->ResultValue = CellValue::Make(Index, 0, 0);
                recipe->ResultCount = 1;
                recipe->RequiredHeatLevel = 1.0f;
                recipe->Description = RecipeDescription;
                // Data is 0 or 8 for the cut, and the counter of 0 or 1 is then written over it.
                // The full data, both parts together, becomes the number after the colon.
                const int gourdValue = SetDataCounter(CellValue::Make(GourdContent, 0, cut != 0 ? 8 : 0), wear);
                recipe->Ingredients[0] = gourd + ":" + std::to_string(CellValue::Data(gourdValue));
                recipe->Ingredients[1] = WaterIngredient;
                recipes.push_back(std::move(recipe));
            }
        return recipes;
    }
} // namespace Game
