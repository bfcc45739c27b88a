/*
 * Builds sixteen meshes for each bow at start-up, from rest to fully drawn, and when drawing picks
 * one by the level bits of the item's data. Initialize fills VariantMeshes, so it must run before
 * DrawAsItem, which only reads them. A loaded arrow is no part of these meshes: its own block
 * draws it, placed first by the member's AttachmentMatrix and then by the item's matrix.
 */
#include "game/blocks/items/LevelMorphItemBlocks.h"

#include "engine/math/MathHelpers.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/items/VariantTableModelItemBlock.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    namespace
    {
        // The arrow, modelled pointing up, laid pointing forward.
        Engine::Matrix LaidForward()
        {
            // Minus 90 degrees about X takes +Y, where the arrow points, to -Z.
            return Engine::Matrix::CreateRotationX(-Engine::MathHelpers::Pi / 2.0f);
        }
    } // namespace

    LevelMorphItemBlockBase::LevelMorphItemBlockBase(int content, const char* modelName, const char* stockMeshName,
                                                     const Engine::Matrix& offset)
        : Content(content), ModelName(modelName), StockMeshName(stockMeshName), Offset(offset)
    {
    }

    void LevelMorphItemBlockBase::Initialize()
    {
        // The rest and the drawn meshes hold the same vertices in the same order, the stock in both.
        BlockMesh rest, drawn;
        auto add = [&](BlockMesh& target, const char* meshName)
        { ModelBlockRecipe::AddPart(target, ModelBlockRecipe::GetMesh(ModelName, meshName), Offset); };
        // The blend pairs vertices by their order, so a part added to only one of the two meshes,
        // or in another place, would pull unrelated vertices together.
        if (StockMeshName != nullptr)
        {
            add(rest, StockMeshName);
            add(drawn, StockMeshName);
        }
        add(rest, RestLimbsMesh);
        add(rest, RestStringMesh);
        add(drawn, DrawnLimbsMesh);
        add(drawn, DrawnStringMesh);
        for (int level = 0; level < LevelCount; ++level)
        {
            BlockMesh& mesh = VariantMeshes[static_cast<std::size_t>(level)];
            mesh.AppendBlockMesh(rest);
            // The weight is 0 at level 0, which leaves the rest mesh as it is, 0.4 at level 6 and
            // 1 at level 15.
            mesh.BlendPositions(drawn, static_cast<float>(level) / 15.0f);
            ModelBlockRecipe::DrawnWhole(mesh);
        }
        BlockType::Initialize();
    }

    void LevelMorphItemBlockBase::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color,
                                             float size, const Engine::Matrix& matrix,
                                             const BlockDrawContext* context) const
    {
        const int data = CellValue::Data(value);
        // GetLevel masks to 0..15, so the index always fits VariantMeshes.
        const int level = GetLevel(data);
        BlockRegistry::DrawMeshAsItem(renderer, VariantMeshes[static_cast<std::size_t>(level)], color, 2.0f * size,
                                      matrix, context);
        if (std::optional<int> arrow = GetAttachment(data))
        {
            const int arrowValue = CellValue::Make(VariantTableModelItemBlock::Index, 0, *arrow & 0xF);
            // The attachment matrix stands on the left so that it acts first, in the bow's own
            // space, and the arrow then follows the bow wherever the matrix puts it. The arrow's
            // block is given the plain size, not the doubled one.
            BlockRegistry::Block(arrowValue)
                ->DrawAsItem(renderer, arrowValue, color, size, AttachmentMatrix(level, size) * matrix, context);
        }
    }

    bool LevelMorphItemBlockBase::IsSwapAnimationNeeded(int oldValue, int newValue) const
    {
        if (CellValue::Content(oldValue) != Content)
            return true;
        // Level and wear are left out of the comparison. No arrow and arrow 0 count as different,
        // since an empty optional never equals one that holds 0.
        return GetAttachment(CellValue::Data(oldValue)) != GetAttachment(CellValue::Data(newValue));
    }

    Engine::Matrix LevelMorphItemBlock191::AttachmentMatrix(int level, float size) const
    {
        // 2t - 1 maps 0..1 onto -1..1, with negative Z in front: level 5 gives t = 0.32 and so Z =
        // -0.36 x size.
        const float t = Engine::MathHelpers::Lerp(0.14f, 0.68f, static_cast<float>(level) / 15.0f);
        return LaidForward() *
               Engine::Matrix::CreateTranslation(0.0f, 0.4f * size, (2.0f * t - 1.0f) * size);
    }

    Engine::Matrix LevelMorphItemBlock200::AttachmentMatrix(int, float size) const
    {
        return LaidForward() *
               Engine::Matrix::CreateTranslation(0.0f, 0.2f * size, -0.09f * size);
    }
} // namespace Game
