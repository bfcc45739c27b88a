/*
 * Draws a campfire whose size, turn, light and heat follow from the level held in its data word.
 * Initialize bakes LevelScale and LevelTurn into one mesh and one box per level, and
 * EmitTerrainGeometry and GetCollisionBoxes look these up, so it has to run first. The item
 * picture is a single mesh shared by all levels. Light, heat and activity are worked out from the
 * value on each call and need no prepared state.
 */
#include "game/blocks/models/ScaledVariantModelBlock.h"

#include <algorithm>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    float ScaledVariantModelBlock::LevelScale(int level)
    {
        // Burning levels grow in a straight line: level 1 gives about 1.67, level 3 gives 2 and
        // level 15 gives 4. The cold pile's 3 equals level 9, so a fire at level 1 to 8 is drawn
        // smaller than the cold logs.
        return level == 0 ? 3.0f : 1.5f + 2.5f * static_cast<float>(level) / 15.0f;
    }

    float ScaledVariantModelBlock::LevelTurn(int level)
    {
        return static_cast<float>(level) * QuarterTurn;
    }

    void ScaledVariantModelBlock::Initialize()
    {
        const ModelMeshSource top = ModelBlockRecipe::GetMesh(ModelName, TopMeshName);
        const ModelMeshSource base = ModelBlockRecipe::GetMesh(ModelName, BaseMeshName);
        const Engine::Matrix intoCell = Engine::Matrix::CreateTranslation(0.5f, 0.0f, 0.5f);
        for (int level = 0; level < LevelCount; ++level)
        {
            BlockMesh& mesh = VariantMeshes[static_cast<std::size_t>(level)];
            const Engine::Matrix scale = Engine::Matrix::CreateScale(LevelScale(level));
            if (level == 0)
                ModelBlockRecipe::AddPart(mesh, base, scale * intoCell);
            else
            {
                // Scale and turn come before the move into the cell, so both work about the
                // model's own origin and the fire stays centred.
                const Engine::Matrix placement = scale * Engine::Matrix::CreateRotationY(LevelTurn(level)) * intoCell;
                ModelBlockRecipe::AddPart(mesh, top, placement);
                ModelBlockRecipe::AddPart(mesh, base, placement);
            }
            ModelBlockRecipe::DrawnWhole(mesh);
            Engine::BoundingBox box = mesh.CalculateBoundingBox();
            // Only the height comes from the mesh; the sides are widened or cut to the cell's
            // edges.
            box.Min.X = 0.0f;
            box.Min.Z = 0.0f;
            box.Max.X = 1.0f;
            box.Max.Z = 1.0f;
            VariantBoxes[static_cast<std::size_t>(level)][0] = box;
        }
        // The item has the cold pile's scale but includes the flames, and is not moved into a
        // cell.
        const Engine::Matrix itemScale = Engine::Matrix::CreateScale(3.0f);
        ItemMesh.AppendModelMeshPart(*top.Part, top.BoneTransform * itemScale, false, false, true, false,
                                     Engine::Color::White);
        ItemMesh.AppendModelMeshPart(*base.Part, base.BoneTransform * itemScale, false, false, true, false,
                                     Engine::Color::White);
        ModelBlockRecipe::DrawnWhole(ItemMesh);
        BlockType::Initialize();
    }

    void ScaledVariantModelBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value,
                                                      int x, int y, int z) const
    {
        const int data = CellValue::Data(value);
        if (data >= LevelCount)
            return;
        // No extra transform is passed, because size, turn and position are already in the mesh.
        generator.GenerateMeshVertices(x, y, z, VariantMeshes[static_cast<std::size_t>(data)], Engine::Color::White,
                                       std::nullopt, *geometry.SubsetOpaque);
    }

    void ScaledVariantModelBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                             const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, size, matrix, context);
    }

    std::span<const Engine::BoundingBox> ScaledVariantModelBlock::GetCollisionBoxes(TerrainSubsystem*,
                                                                                  int value) const
    {
        const int data = CellValue::Data(value);
        if (data >= LevelCount)
            return {};
        return VariantBoxes[static_cast<std::size_t>(data)];
    }

    BlockPlacement ScaledVariantModelBlock::GetPlacement(TerrainSubsystem*, MinerComponent*, int,
                                                         const TerrainRaycastHit& hit) const
    {
        BlockPlacement placement;
        // The held value's data is ignored, so whatever level the item carries, the placed fire
        // starts the same.
        placement.Value = CellValue::Make(Index, 0, PlacedLevel);
        placement.CellFace = hit.CellFace;
        return placement;
    }

    bool ScaledVariantModelBlock::IsActive(int value) const
    {
        return CellValue::Data(value) > 0;
    }

    int ScaledVariantModelBlock::GetEmittedLight(int value) const
    {
        const int data = CellValue::Data(value);
        // Integer division makes the light rise every second level: 1 gives 8, 2 and 3 give 9, 14
        // and 15 give 15. The cap takes effect only for data above 15.
        return data == 0 ? 0 : std::min(data / 2 + 8, 15);
    }

    float ScaledVariantModelBlock::GetHeatLevel(int value) const
    {
        // Heat does not grow with the level; any non-zero data gives the full HeatLevel.
        return CellValue::Data(value) > 0 ? HeatLevel : 0.0f;
    }
} // namespace Game
