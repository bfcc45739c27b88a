/*
 * Builds, draws, names and lists a piece put together from three parts: a coloured body, a base of
 * one of two widths and a band that may be marked. Shape, width, mark and colour are all packed
 * into a value's data bits. Initialize prepares a mesh for every variant of each part, and
 * DrawAsItem picks one of each by those bits. MakeData packs the same fields for both the
 * catalogue and the recipes, so each combination that can be listed also has a recipe.
 */
#include "game/blocks/items/CompositeModelItemBlock.h"

#include <string>

#include "engine/platform/TextFormat.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    // Indexed by the colour number from the data bits. Initialize bakes these into the body
    // meshes, so a later change here would not reach meshes already built.
    const std::array<Engine::Color, 8> CompositeModelItemBlock::Colours{
        Engine::Color(255, 255, 255), Engine::Color(85, 255, 255), Engine::Color(255, 85, 85),
        Engine::Color(85, 85, 255),   Engine::Color(255, 255, 85), Engine::Color(85, 255, 85),
        Engine::Color(255, 170, 0),   Engine::Color(255, 85, 255)};

    namespace
    {
        // Every part is lowered a quarter of a cell so that the piece stands about the item origin.
        Engine::Matrix Lowered()
        {
            return Engine::Matrix::CreateTranslation(0.0f, -0.25f, 0.0f);
        }

        // Starts from 0 and sets one field after another, so nothing but these four fields is
        // carried in the data. The catalogue and the recipes both go through here and thus agree
        // on the values.
        int MakeData(int shape, int wide, bool marked, int colour)
        {
            return CompositeModelItemBlock::SetColour(
                CompositeModelItemBlock::SetMarked(
                    CompositeModelItemBlock::SetWide(CompositeModelItemBlock::SetShape(0, shape), wide), marked),
                colour);
        }
    } // namespace

    CompositeModelItemBlock::CompositeModelItemBlock()
    {
        // Aimed and let go, a piece is launched from the hand as a firework, fast enough that its fuse
        // burns down high in the air (see FireworksBehaviourSubsystem and ThrowingBehaviourSubsystem).
        IsAimable = true;
        ProjectileSpeed = LaunchSpeed;
    }

    void CompositeModelItemBlock::Initialize()
    {
        // Base and band are the same for all variants and are fetched once; the body's source
        // depends on the shape and is fetched in the loop.
        const ModelMeshSource base = ModelBlockRecipe::GetMesh(ModelName, BaseMeshName);
        const ModelMeshSource band = ModelBlockRecipe::GetMesh(ModelName, BandMeshName);
        for (int i = 0; i < 64; ++i)
        {
            // The mesh number is shape * 8 + colour, so mesh 37 is shape 4 in colour 5. DrawAsItem
            // computes the same number, and the two must change together.
            const int shape = i / 8, colour = i % 8;
            const ModelMeshSource body = ModelBlockRecipe::GetMesh(ModelName, ShapeMeshNames[static_cast<std::size_t>(shape)]);
            // Darkened to three quarters, so a channel of 255 becomes about 191.
            const Engine::Color tint(Colours[static_cast<std::size_t>(colour)] * 0.75f, 255);
            BlockMesh& mesh = BodyMeshes[static_cast<std::size_t>(i)];
            ModelBlockRecipe::AddPart(mesh, body, Lowered(), false, tint);
            mesh.Trim();
        }
        for (int wide = 0; wide < 2; ++wide)
        {
            // Narrow (0) gives 0.5 and wide (1) gives 1. Only x and z are scaled, so both bases
            // keep the same height.
            const float x = 0.5f + 0.5f * static_cast<float>(wide);
            BlockMesh& mesh = WidthMeshes[static_cast<std::size_t>(wide)];
            ModelBlockRecipe::AddPart(mesh, base, Engine::Matrix::CreateScale(x, 1.0f, x) * Lowered());
            mesh.Trim();
        }
        for (int marked = 0; marked < 2; ++marked)
        {
            BlockMesh& mesh = MarkMeshes[static_cast<std::size_t>(marked)];
            // The band is part of every piece. An unmarked one has it in white, not left out.
            ModelBlockRecipe::AddPart(mesh, band, Lowered(), false, marked != 0 ? BandColour : Engine::Color::White);
            mesh.Trim();
        }
        BlockType::Initialize();
    }

    // Empty on purpose: the piece adds no geometry to the terrain.
    void CompositeModelItemBlock::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry&, int, int, int, int) const {}

    void CompositeModelItemBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color,
                                             float size, const Engine::Matrix& matrix,
                                             const BlockDrawContext* context) const
    {
        const int data = CellValue::Data(value);
        // Shape and colour must both lie in 0..7 to stay within the 64 body meshes.
        const std::size_t body = static_cast<std::size_t>(GetShape(data) * 8 + GetColour(data));
        // All three parts are drawn with the same matrix and the same doubled size; a difference
        // in one call would pull the piece apart.
        BlockRegistry::DrawMeshAsItem(renderer, BodyMeshes[body], color, 2.0f * size, matrix, context);
        BlockRegistry::DrawMeshAsItem(renderer, WidthMeshes[static_cast<std::size_t>(GetWide(data))], color,
                                      2.0f * size, matrix, context);
        BlockRegistry::DrawMeshAsItem(renderer, MarkMeshes[GetMarked(data) ? 1u : 0u], color, 2.0f * size, matrix,
                                      context);
    }

    std::string CompositeModelItemBlock::GetDisplayName(TerrainSubsystem*, int value) const
    {
        const int data = CellValue::Data(value);
        // NameFormat receives colour, band, shape and width in that order. An unmarked piece
        // passes an empty band text, so the number of arguments stays the same.
        return Engine::TextFormat::Format(NameFormat, std::string(ColourNames[static_cast<std::size_t>(GetColour(data))]),
                                          std::string(GetMarked(data) ? BandText : ""),
                                          std::string(ShapeNames[static_cast<std::size_t>(GetShape(data))]),
                                          std::string(GetWide(data) != 0 ? WideText : NarrowText));
    }

    // Lists all 8 * 2 * 2 * 8 = 256 combinations. Shape changes fastest, so the list opens with
    // the eight shapes in colour 0, narrow and unmarked.
    std::vector<int> CompositeModelItemBlock::EnumerateCatalogValues() const
    {
        std::vector<int> values;
        values.reserve(256);
        for (int colour = 0; colour < 8; ++colour)
            for (int wide = 0; wide < 2; ++wide)
                for (int marked = 0; marked < 2; ++marked)
                    for (int shape = 0; shape < 8; ++shape)
                        values.push_back(CellValue::Make(Index, 0, MakeData(shape, wide, marked != 0, colour)));
        return values;
    }

    // Makes one recipe for each of the 256 combinations. Each property has its own place in the 3
    // by 3 grid: the top row gives the shape, the middle row's sides the mark, its centre the
    // colour and the bottom middle cell the width. Shape 1, wide, unmarked therefore reads A B A,
    // then D paint D, then E E E.
    std::vector<std::shared_ptr<CraftingRecipe>> CompositeModelItemBlock::EnumerateOwnRecipes() const
    {
        // The top row of each shape; null is an empty cell.
        static constexpr std::array<std::array<const char*, 3>, 8> topRows{{
            {nullptr, IngredientA, nullptr},
            {IngredientA, IngredientB, IngredientA},
            {IngredientA, nullptr, IngredientA},
            {IngredientA, IngredientA, IngredientA},
            {IngredientB, IngredientB, IngredientB},
            {nullptr, IngredientC, nullptr},
            {IngredientA, IngredientC, IngredientA},
            {IngredientB, IngredientC, IngredientB},
        }};
        std::vector<std::shared_ptr<CraftingRecipe>> recipes;
        recipes.reserve(256);
        for (int shape = 0; shape < 8; ++shape)
            for (int wide = 0; wide < 2; ++wide)
                for (int marked = 0; marked < 2; ++marked)
                    for (int colour = 0; colour < 8; ++colour)
                    {
                        auto recipe = std::make_shared<CraftingRecipe>();
                        recipe->ResultValue = CellValue::Make(Index, 0, MakeData(shape, wide, marked != 0, colour));
                        recipe->ResultCount = ResultCount;
                        recipe->RemainsValue = CellValue::Make(RemainsContent, 0, 0);
                        recipe->RemainsCount = 1;
                        recipe->RequiredHeatLevel = 0.0f;
                        recipe->Description = RecipeDescription;
                        // Cells 0 to 2 are the top row. A null entry leaves the recipe's cell at
                        // its default.
                        for (int cell = 0; cell < 3; ++cell)
                            if (const char* top = topRows[static_cast<std::size_t>(shape)][static_cast<std::size_t>(cell)])
                                recipe->Ingredients[static_cast<std::size_t>(cell)] = top;
                        const char* side = marked != 0 ? IngredientE : IngredientD;
                        recipe->Ingredients[3] = side;
                        // The piece's colour number is not used as the paint's number directly;
                        // PaintColourIndex translates it first.
                        recipe->Ingredients[4] = PaintPrefix + std::to_string(PaintColourIndex(colour));
                        recipe->Ingredients[5] = side;
                        recipe->Ingredients[6] = IngredientE;
                        // A narrow piece leaves the bottom middle cell at its default, and that
                        // cell alone separates it from the wide one.
                        if (wide != 0)
                            recipe->Ingredients[7] = IngredientE;
                        recipe->Ingredients[8] = IngredientE;
                        recipes.push_back(std::move(recipe));
                    }
        return recipes;
    }
} // namespace Game
