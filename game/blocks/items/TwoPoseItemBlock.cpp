/*
 * Builds two complete meshes of the same model when the block is set up, then picks one per draw
 * from a single data bit. Initialize must run before DrawAsItem, which only reads the meshes.
 * IsSwapAnimationNeeded masks out that same bit, so a change of pose alone does not count as a
 * change of item.
 */
#include "game/blocks/items/TwoPoseItemBlock.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    void TwoPoseItemBlock212::Initialize()
    {
        const ModelMeshSource barrel = ModelBlockRecipe::GetMesh(ModelName, FirstMeshName);
        const ModelMeshSource hammer = ModelBlockRecipe::GetMesh(ModelName, SecondMeshName);
        ModelBlockRecipe::AddPart(RestMesh, barrel, Engine::Matrix::Identity);
        ModelBlockRecipe::AddPart(RestMesh, hammer, Engine::Matrix::Identity);
        ModelBlockRecipe::AddPart(TurnedMesh, barrel, Engine::Matrix::Identity);
        // The hammer turns in its own frame, about its pivot, before its bone places it.
        TurnedMesh.AppendModelMeshPart(*hammer.Part, Engine::Matrix::CreateRotationX(TurnAngle) * hammer.BoneTransform,
                                       false, false, false, false, Engine::Color::White);
        ModelBlockRecipe::DrawnWhole(RestMesh);
        ModelBlockRecipe::DrawnWhole(TurnedMesh);
        BlockType::Initialize();
    }

    void TwoPoseItemBlock212::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                         const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        // Only bit 2 matters here: data 4 and data 6 both draw TurnedMesh, data 3 draws RestMesh.
        const BlockMesh& mesh = GetPose(CellValue::Data(value)) ? TurnedMesh : RestMesh;
        BlockRegistry::DrawMeshAsItem(renderer, mesh, color, 2.0f * size, matrix, context);
    }

    bool TwoPoseItemBlock212::IsSwapAnimationNeeded(int oldValue, int newValue) const
    {
        if (CellValue::Content(oldValue) != Index)
            return true;
        // Setting bit 2 on both sides cancels it out: data 1 and 5 both become 5, so no swap
        // plays, while 1 and 2 become 5 and 6, so it does.
        return (CellValue::Data(oldValue) | 4) != (CellValue::Data(newValue) | 4);
    }
} // namespace Game
