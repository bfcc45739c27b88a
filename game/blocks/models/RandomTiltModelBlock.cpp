/*
 * Turns a marker stone's stored data into terrain geometry, an item picture, collision boxes,
 * placement and drops. Initialize builds a terrain mesh, an item mesh and a box for each data
 * value, and the drawing and collision methods then index those arrays with the data word, so it
 * must run before them. EmitTerrainGeometry also reads the cell below and asks LookAt for a lean
 * and a tint, which go to the mesher with the prebuilt mesh. GetPlacement and CollectDrops write
 * values back in the same data layout.
 */
#include "game/blocks/models/RandomTiltModelBlock.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/math/MathHelpers.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    namespace
    {
        // Ends of the two weathering scales. On sandy ground a stone goes from the first to the
        // second, where only red changes (217 to 229); elsewhere it goes from white to the third.
        const Engine::Color sandyLight(217, 206, 123);
        const Engine::Color sandyWeathered(229, 206, 123);
        const Engine::Color weathered(255, 233, 199);
    } // namespace

    // An untilted stone keeps the identity transform and t = 0, so it gets the start colour of its
    // scale and the hash has no effect.
    RandomTiltModelBlock::CellLook RandomTiltModelBlock::LookAt(int x, int y, int z, int rotation, int contentBelow,
                                                                bool tilted)
    {
        // The coordinates' sum wraps like 32-bit integers.
        const std::uint32_t sum = static_cast<std::uint32_t>(x) + 172u * static_cast<std::uint32_t>(y) +
                                  18271u * static_cast<std::uint32_t>(z);
        // The mask makes h non-negative, so the remainders below stay within 0 to 15 even for a
        // negative hash.
        const int h = Engine::MathHelpers::Hash(static_cast<std::int32_t>(sum)) & 0xFFFF;
        CellLook look;
        float t = 0.0f;
        if (tilted)
        {
            // Bits 0-3 map evenly onto -0.2 to 0.2 radians: 0 gives -0.2, 12 gives (1.6 - 1) * 0.2
            // = 0.12, 15 gives 0.2. Bits 4-7 give the turn in the same way, at half the range.
            const float lean = (static_cast<float>(h % 16) / 7.5f - 1.0f) * 0.2f;
            const float turn = (static_cast<float>((h >> 4) % 16) / 7.5f - 1.0f) * 0.1f;
            const Engine::Matrix leanMatrix =
                rotation == 0 ? Engine::Matrix::CreateRotationX(lean) : Engine::Matrix::CreateRotationZ(lean);
            // The stone's axis is moved to the origin, rotated and moved back, so it pivots about
            // the middle of the cell floor. Without the two translations it would swing around the
            // cell's corner.
            look.Transform = Engine::Matrix::CreateTranslation(-0.5f, 0.0f, -0.5f) * leanMatrix *
                             Engine::Matrix::CreateRotationY(turn) * Engine::Matrix::CreateTranslation(0.5f, 0.0f, 0.5f);
            // Squaring favours the start colour: bits 8-11 holding 8 give f = 0.53 but t = 0.28,
            // and only 15 reaches the full weathered colour.
            const float f = static_cast<float>((h >> 8) % 16) / 15.0f;
            t = f * f;
        }
        look.Color = IsSandyGround(contentBelow) ? Engine::Color::Lerp(sandyLight, sandyWeathered, t)
                                                 : Engine::Color::Lerp(Engine::Color::White, weathered, t);
        return look;
    }

    // The vertical part is ignored, so looking straight down compares 0 with 0 and gives 1.
    int RandomTiltModelBlock::OrientationFor(const Engine::Vector3& direction)
    {
        const float sx = std::fabs(direction.X);
        const float sz = std::fabs(direction.Z);
        return sz > sx ? 0 : 1;
    }

    void RandomTiltModelBlock::Initialize()
    {
        ModelMeshSource kinds[4];
        for (int m = 0; m < 4; ++m)
            kinds[m] = ModelBlockRecipe::GetMesh(ModelName, KindMeshPrefix + std::to_string(m + 1));
        const ModelMeshSource shared = ModelBlockRecipe::GetMesh(ModelName, SharedMeshName);
        for (int v = 0; v < VariantCount; ++v)
        {
            // For example, v = 13 is kind 5 with a quarter turn: the second stone mesh plus the
            // mound.
            const int kind = v & 7;
            const float a = ((v >> 3) & 1) == 1 ? QuarterTurn : 0.0f;
            const Engine::Matrix terrain =
                Engine::Matrix::CreateRotationY(a) * Engine::Matrix::CreateTranslation(0.5f, 0.0f, 0.5f);
            // No quarter turn goes into the item, so variants v and v + 8 look the same in the
            // hand.
            const Engine::Matrix item = Engine::Matrix::CreateTranslation(0.0f, -0.5f, 0.0f);
            BlockMesh& variant = VariantMeshes[static_cast<std::size_t>(v)];
            BlockMesh& itemMesh = ItemMeshes[static_cast<std::size_t>(v)];
            ModelBlockRecipe::AddPart(variant, kinds[kind % 4], terrain);
            ModelBlockRecipe::AddPart(itemMesh, kinds[kind % 4], item);
            if (kind >= 4)
            {
                ModelBlockRecipe::AddPart(variant, shared, terrain);
                ModelBlockRecipe::AddPart(itemMesh, shared, item);
            }
            ModelBlockRecipe::DrawnWhole(variant);
            ModelBlockRecipe::DrawnWhole(itemMesh);
            // Measured on the upright mesh. The lean is applied later, when terrain is emitted, so
            // the box does not follow it.
            VariantCollisionBoxes[static_cast<std::size_t>(v)][0] = variant.CalculateBoundingBox();
        }
        BlockType::Initialize();
    }

    void RandomTiltModelBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value,
                                                   int x, int y, int z) const
    {
        const int data = CellValue::Data(value);
        if (data >= VariantCount)
            return;
        // The bottom layer has no cell beneath it, and the read does no range check, so content 0
        // stands in at y = 0.
        const int below = y > 0 ? generator.Terrain()->ReadCellContentUnchecked(x, y - 1, z) : 0;
        const bool tilted = BlockRegistry::Block(below)->GroundType == 1;
        const CellLook look = LookAt(x, y, z, GetRotation(data), below, tilted);
        generator.GenerateMeshVertices(x, y, z, VariantMeshes[static_cast<std::size_t>(data)], look.Color,
                                       look.Transform, *geometry.SubsetOpaque);
    }

    void RandomTiltModelBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color,
                                          float size, const Engine::Matrix& matrix,
                                          const BlockDrawContext* context) const
    {
        const int data = CellValue::Data(value);
        if (data >= VariantCount)
            return;
        BlockRegistry::DrawMeshAsItem(renderer, ItemMeshes[static_cast<std::size_t>(data)], color, size, matrix,
                                      context);
    }

    std::span<const Engine::BoundingBox> RandomTiltModelBlock::GetCollisionBoxes(TerrainSubsystem* terrain,
                                                                               int value) const
    {
        const int data = CellValue::Data(value);
        if (data >= VariantCount)
            return BlockType::GetCollisionBoxes(terrain, value);
        return VariantCollisionBoxes[static_cast<std::size_t>(data)];
    }

    BlockPlacement RandomTiltModelBlock::GetPlacement(TerrainSubsystem*, MinerComponent* miner, int value,
                                                      const TerrainRaycastHit& hit) const
    {
        const int orientation = OrientationFor(ModelBlockRecipe::ViewDirection(miner));
        BlockPlacement placement;
        // Only bit 3 is replaced: a held value with data 5 placed in orientation 1 becomes 13,
        // still kind 5.
        placement.Value = CellValue::Make(Index, 0, SetRotation(CellValue::Data(value), orientation));
        placement.CellFace = hit.CellFace;
        return placement;
    }

    void RandomTiltModelBlock::CollectDrops(TerrainSubsystem*, int oldValue, int, int,
                                            Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        showDebris = true;
        // The data word is kept whole, so the drop also remembers the orientation.
        drops.Add(BlockDropEntry{CellValue::Make(Index, 0, CellValue::Data(oldValue)), 1});
    }

    std::vector<int> RandomTiltModelBlock::EnumerateCatalogValues() const
    {
        std::vector<int> values;
        // The kind sits in the lowest bits, so it serves directly as a data word with orientation
        // 0.
        for (int kind = 0; kind < 8; ++kind)
            values.push_back(CellValue::Make(Index, 0, kind));
        return values;
    }
} // namespace Game
