/*
 * Bakes one finished mesh and one box per pose up front, so that drawing and collision in the
 * terrain become array lookups by the cell's data value. Initialize has to run first: it loads
 * body and flame, applies PoseTransform to both for each pose and measures the box from the
 * result. GetPlacement stores the clicked face as the data, and that same number later picks mesh
 * and box without any conversion.
 */
#include "game/blocks/models/FaceMountedModelBlock.h"

#include "engine/math/MathHelpers.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    // The leftmost factor acts first: the torch tilts about its foot, turns away from its wall,
    // then moves into the cell. In pose 0 the tilt takes a point one unit up the torch to about
    // (0, 0.83, 0.56), and the move puts it at (0.5, 0.98, 0.51), near the middle of the cell.
    Engine::Matrix FaceMountedModelBlock::PoseTransform(int pose)
    {
        using Engine::Matrix;
        constexpr float pi = Engine::MathHelpers::Pi;
        // The wall poses tilt the torch 0.6 rad away from its wall, its foot 0.05 beyond the wall
        // plane and 0.15 above the floor.
        const Matrix tilt = Matrix::CreateRotationX(0.6f);
        switch (pose)
        {
        case 0: return tilt * Matrix::CreateRotationY(0.0f) * Matrix::CreateTranslation(0.5f, 0.15f, -0.05f);
        case 1: return tilt * Matrix::CreateRotationY(pi / 2.0f) * Matrix::CreateTranslation(-0.05f, 0.15f, 0.5f);
        case 2: return tilt * Matrix::CreateRotationY(pi) * Matrix::CreateTranslation(0.5f, 0.15f, 1.05f);
        case 3:
            return tilt * Matrix::CreateRotationY(3.0f * pi / 2.0f) * Matrix::CreateTranslation(1.05f, 0.15f, 0.5f);
        // Pose 4 and any number outside 0..3 stand untilted on the floor, at the cell centre.
        default: return Matrix::CreateTranslation(0.5f, 0.0f, 0.5f);
        }
    }

    std::span<const Engine::BoundingBox> FaceMountedModelBlock::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        const int data = CellValue::Data(value);
        if (data >= PoseCount)
            return {};
        return PoseBoxes[static_cast<std::size_t>(data)];
    }

    BlockPlacement FaceMountedModelBlock::GetPlacement(TerrainSubsystem*, MinerComponent*, int,
                                                       const TerrainRaycastHit& hit) const
    {
        BlockPlacement placement;
        // Face 5 is the underside of the clicked block, so the default placement goes back
        // unfilled. Face 4, a block's top, gives the upright pose 4.
        if (hit.CellFace.Face == 5)
            return placement;
        placement.Value = CellValue::Make(Index, 0, hit.CellFace.Face);
        placement.CellFace = hit.CellFace;
        return placement;
    }

    void FaceMountedModelBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                           const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, 2.0f * size, matrix, context);
    }

    void FaceMountedModelBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value,
                                                    int x, int y, int z) const
    {
        const int data = CellValue::Data(value);
        // The data can hold more than the five poses, so this test keeps the index inside
        // PoseMeshes; such a cell draws nothing.
        if (data >= PoseCount)
            return;
        generator.GenerateMeshVertices(x, y, z, PoseMeshes[static_cast<std::size_t>(data)], Engine::Color::White,
                                       std::nullopt, *geometry.SubsetOpaque);
    }

    void FaceMountedModelBlock::Initialize()
    {
        const ModelMeshSource body = ModelBlockRecipe::GetMesh(ModelName, BodyMeshName);
        const ModelMeshSource flame = ModelBlockRecipe::GetMesh(ModelName, FlameMeshName);
        for (int pose = 0; pose < PoseCount; ++pose)
        {
            BlockMesh& mesh = PoseMeshes[static_cast<std::size_t>(pose)];
            const Engine::Matrix m = PoseTransform(pose);
            mesh.AppendModelMeshPart(*body.Part, body.BoneTransform * m, false, false, false, false,
                                     Engine::Color::White);
            // The first flag makes the flame emissive; in all else it is placed exactly like the
            // body, so the two stay joined in every pose.
            mesh.AppendModelMeshPart(*flame.Part, flame.BoneTransform * m, true, false, false, false,
                                     Engine::Color::White);
            mesh.Trim();
            // Measured after both parts are in, so the box takes in the flame as well as the body.
            PoseBoxes[static_cast<std::size_t>(pose)][0] = mesh.CalculateBoundingBox();
        }
        // An item is drawn about the origin and not in a cell, so there is no half-cell shift,
        // only a drop of 0.25.
        ItemMesh.AppendModelMeshPart(*body.Part, body.BoneTransform * Engine::Matrix::CreateTranslation(0.0f, -0.25f, 0.0f),
                                     false, false, false, false, Engine::Color::White);
        ItemMesh.Trim();
        BlockType::Initialize();
    }
} // namespace Game
