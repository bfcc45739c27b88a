/*
 * Builds, places and draws two gauges that hang on a wall, each a fixed base mesh plus one moving
 * mesh. Initialize loads both meshes, then prepares a matrix and a box for each of the four side
 * faces, and lets the derived gauge record the pivot of its moving part. Terrain drawing picks the
 * matrix by the cell's data and puts the reading's stretch or turn in front of it; item drawing
 * does the same with the caller's matrix. Initialize must therefore have run before either drawing
 * path.
 */
#include "game/blocks/circuits/WallGaugeBlocks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/MathHelpers.h"
#include "engine/math/Vector2.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/MountedCircuitBlock.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellLevels.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        // Does not clamp: a t outside 0..1 runs past the ends. Stretch clamps its t first, while
        // Angle counts on a humidity within 0..15.
        float Lerp(float a, float b, float t)
        {
            return a + (b - a) * t;
        }

        // Data 0..3 is the variant; anything else has none.
        int Variant(int value)
        {
            // The whole data is compared, not its low two bits, so data 5 gives -1 and not variant
            // 1. Callers must test for -1 before using the result as an array index.
            const int data = CellValue::Data(value);
            return data < 4 ? data : -1;
        }
    } // namespace

    Engine::Matrix WallGaugeBlockBase::VariantMatrix(float scale, int variant)
    {
        using Engine::Matrix;
        constexpr float pi = Engine::MathHelpers::Pi;
        // Factors apply from left to right. The scaled model is set near the high X side, the
        // cell's centre line is moved to the origin, the model is turned about Y, and the centre
        // is moved back. For variant 1 the turn is pi: X goes 0.95, 0.45, -0.45, 0.05, which is
        // against face 1. Variant 3 makes a full turn and stays at 0.95.
        return Matrix::CreateScale(scale) * Matrix::CreateTranslation(0.95f, 0.15f, 0.5f) *
               Matrix::CreateTranslation(-0.5f, 0.0f, -0.5f) *
               Matrix::CreateRotationY(static_cast<float>(variant + 1) * pi / 2.0f) *
               Matrix::CreateTranslation(0.5f, 0.0f, 0.5f);
    }

    std::optional<CircuitConnectorType> WallGaugeBlockBase::GetConnectorType(TerrainSubsystem*, int value, int face,
                                                                             int connectorFace, int, int, int) const
    {
        const int variant = Variant(value);
        // The element exists only on the face the gauge hangs on; there, each connector face 0..5
        // is an output.
        if (variant < 0 || face != variant || connectorFace < 0 || connectorFace > 5)
            return std::nullopt;
        return CircuitConnectorType::Output;
    }

    int WallGaugeBlockBase::GetConnectionMask(int) const
    {
        return MountedCircuitBlock::EveryChannel;
    }

    BlockPlacement WallGaugeBlockBase::GetPlacement(TerrainSubsystem*, MinerComponent*, int,
                                                    const TerrainRaycastHit& hit) const
    {
        const int face = hit.CellFace.Face;
        // A top or bottom face yields the value 0 in place of a gauge, with the hit face still
        // filled in.
        if (face > 3)
            return BlockPlacement{0, hit.CellFace};
        // BlockIndex is that of the concrete gauge, so this one method serves both. The face
        // becomes the whole data, which is what Variant expects.
        return BlockPlacement{CellValue::Make(BlockIndex, 0, face), hit.CellFace};
    }

    std::span<const Engine::BoundingBox> WallGaugeBlockBase::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        const int variant = Variant(value);
        if (variant < 0)
            return {};
        return VariantCollisionBoxes[static_cast<std::size_t>(variant)];
    }

    void WallGaugeBlockBase::Initialize()
    {
        const ModelMeshSource base = ModelBlockRecipe::GetMesh(ModelName, BaseMeshName);
        const ModelMeshSource moving = ModelBlockRecipe::GetMesh(ModelName, MovingMeshName);
        // Both part pointers are dereferenced without a test, so the model must contain meshes
        // with these two names.
        BaseMesh.AppendModelMeshPart(*base.Part, base.BoneTransform, false, false, true, false, Engine::Color::White);
        MovingMesh.AppendModelMeshPart(*moving.Part, moving.BoneTransform, false, false, false, false,
                                       Engine::Color::White);
        BaseMesh.Trim();
        MovingMesh.Trim();
        for (int v = 0; v < 4; ++v)
        {
            VariantMatrices[static_cast<std::size_t>(v)] = VariantMatrix(Scale, v);
            // The box is measured from the base mesh alone, already turned into place, so it must
            // come after the mesh is appended. The moving part does not count, and the box stays
            // the same whatever the gauge reads.
            VariantCollisionBoxes[static_cast<std::size_t>(v)][0] =
                BaseMesh.CalculateBoundingBox(VariantMatrices[static_cast<std::size_t>(v)]);
        }
        // Runs once MovingMesh is filled, since the column gauge scans its vertices here; the dial
        // gauge needs only the bone.
        InitializeMovingPart(moving.BoneTransform);
        BlockType::Initialize();
    }

    float ColumnGaugeBlock::Stretch(float level)
    {
        // Level 8 gives 1.02 + 2.89 * 0.4 = 2.176. The clamp holds the column at 1.02 below level
        // 0 and at 3.91 above level 20.
        return Lerp(1.02f, 3.91f, std::clamp(level / 20.0f, 0.0f, 1.0f));
    }

    void ColumnGaugeBlock::InitializeMovingPart(const Engine::Matrix&)
    {
        // Starting from infinity lets the first vertex replace it. An empty mesh would leave
        // infinity in the pivot translations, so that case falls back to 0.
        PivotHeight = std::numeric_limits<float>::infinity();
        for (int i = 0; i < MovingMesh.Vertices.Count(); ++i)
            PivotHeight = std::min(PivotHeight, MovingMesh.Vertices[i].Position.Y);
        if (MovingMesh.Vertices.Count() == 0)
            PivotHeight = 0.0f;
    }

    void ColumnGaugeBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                               int y, int z) const
    {
        const int variant = Variant(value);
        if (variant < 0)
            return;
        using Engine::Matrix;
        const Matrix& m = VariantMatrices[static_cast<std::size_t>(variant)];
        // The thermometer's reading of the cell; the middle level where no thermometers are kept.
        const float k = Stretch(static_cast<float>(generator.Levels().Get(Engine::Point3(x, y, z)).value_or(8)));
        generator.GenerateMeshVertices(x, y, z, BaseMesh, Engine::Color::White, m, *geometry.SubsetOpaque);
        // Lowers the foot to height 0, stretches, and raises it again: a vertex at height h ends
        // at PivotHeight + k * (h - PivotHeight), so one at the pivot does not move. This happens
        // in model space, before the variant matrix scales and places the part.
        generator.GenerateMeshVertices(x, y, z, MovingMesh, Engine::Color::White,
                                       Matrix::CreateTranslation(0.0f, -PivotHeight, 0.0f) *
                                           Matrix::CreateScale(1.0f, k, 1.0f) *
                                           Matrix::CreateTranslation(0.0f, PivotHeight, 0.0f) * m,
                                       *geometry.SubsetOpaque);
        generator.GenerateWireVertices(value, x, y, z, variant, 0.2f, Engine::Vector2(0.0f, 0.0f),
                                       *geometry.SubsetOpaque);
    }

    void ColumnGaugeBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                      const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        using Engine::Matrix;
        // The drop of 0.15 follows the scale, so it does not grow with the item's size.
        const Matrix m = Matrix::CreateScale(3.0f * size) * Matrix::CreateTranslation(0.0f, -0.15f, 0.0f) * matrix;
        BlockRegistry::DrawMeshAsItem(renderer, BaseMesh, color, 1.0f, m, context);
        // The moving part shows the reading the drawer gives; without one only the base is drawn.
        if (context != nullptr && context->Reading)
            BlockRegistry::DrawMeshAsItem(renderer, MovingMesh, color, 1.0f,
                                          Matrix::CreateTranslation(0.0f, -PivotHeight, 0.0f) *
                                              Matrix::CreateScale(1.0f, Stretch(*context->Reading), 1.0f) *
                                              Matrix::CreateTranslation(0.0f, PivotHeight, 0.0f) * m,
                                          context);
    }

    float DialGaugeBlock::Angle(float humidity)
    {
        // The needle swings evenly through 3 radians: humidity 5 gives 0.5 and humidity 8 gives
        // -0.1.
        return Lerp(1.5f, -1.5f, humidity / 15.0f);
    }

    void DialGaugeBlock::InitializeMovingPart(const Engine::Matrix& movingBone)
    {
        // The bone places the needle in the model, so its inverse brings the needle back to the
        // bone's own origin, where a rotation about X turns it on its axle. Keeping both matrices
        // spares inverting the bone at each draw.
        PivotTransform = movingBone;
        PivotInverse = Engine::Matrix::Invert(movingBone);
    }

    void DialGaugeBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                             int y, int z) const
    {
        const int variant = Variant(value);
        if (variant < 0)
            return;
        const Engine::Matrix& m = VariantMatrices[static_cast<std::size_t>(variant)];
        // Humidity is looked up by x and z alone, so gauges at different heights in one column
        // read the same.
        const float a = Angle(static_cast<float>(generator.Terrain()->Humidity(x, z)));
        generator.GenerateMeshVertices(x, y, z, BaseMesh, Engine::Color::White, m, *geometry.SubsetOpaque);
        generator.GenerateMeshVertices(x, y, z, MovingMesh, Engine::Color::White,
                                       PivotInverse * Engine::Matrix::CreateRotationX(a) * PivotTransform * m,
                                       *geometry.SubsetOpaque);
        generator.GenerateWireVertices(value, x, y, z, variant, 0.25f, Engine::Vector2(0.0f, 0.0f),
                                       *geometry.SubsetOpaque);
    }

    void DialGaugeBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                    const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        // The reading used when the context leads to no terrain; it sets the needle almost upright
        // in its range, at -0.1 radians.
        float h = 8.0f;
        if (context && context->Owner && context->Owner->Terrain())
        {
            const Terrain& terrain = *context->Owner->Terrain();
            const Engine::Vector3 p = matrix.Translation();
            // Floor, unlike a plain cast, also rounds down below zero: X -0.25 gives cell -1 and
            // fraction 0.75, where a cast would give cell 0 and a negative fraction.
            const float x0 = std::floor(p.X), z0 = std::floor(p.Z);
            const float fx = p.X - x0, fz = p.Z - z0;
            const int ix = static_cast<int>(x0), iz = static_cast<int>(z0);
            auto q = [&](int x, int z) { return static_cast<float>(terrain.Humidity(x, z)); };
            // Blends the four surrounding columns, first along Z and then along X, so the needle
            // moves smoothly as the item is carried instead of jumping at cell borders.
            h = Lerp(Lerp(q(ix, iz), q(ix, iz + 1), fz), Lerp(q(ix + 1, iz), q(ix + 1, iz + 1), fz), fx);
        }
        const Engine::Matrix m =
            Engine::Matrix::CreateScale(7.0f * size) * Engine::Matrix::CreateTranslation(0.0f, -0.1f, 0.0f) * matrix;
        BlockRegistry::DrawMeshAsItem(renderer, BaseMesh, color, 1.0f, m, context);
        BlockRegistry::DrawMeshAsItem(renderer, MovingMesh, color, 1.0f,
                                      PivotInverse * Engine::Matrix::CreateRotationX(Angle(h)) * PivotTransform * m,
                                      context);
    }
} // namespace Game
