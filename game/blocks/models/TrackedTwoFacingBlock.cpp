/*
 * Places, draws and gives collision to the camp banner in two facings. GetPlacement gathers the
 * current banner count, the view direction and the player's screen, and passes them to the static
 * Place, which makes the decision from its arguments alone. The facing that Place writes into the
 * data word later serves as the index into VariantMeshes and VariantCollisionBoxes, which
 * Initialize fills in step with each other. Nothing here adds the new banner to the spawn point
 * list; the count is only read.
 */
#include "game/blocks/models/TrackedTwoFacingBlock.h"

#include <cmath>

#include "engine/core/Exceptions.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/subsystems/blocks/support/SpawnPointBehaviourSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    int TrackedTwoFacingBlock::FacingFor(const Engine::Vector3& direction)
    {
        // Signs are ignored, so looking along +X or -X gives the same facing: (-0.8, 0, 0.5) gives
        // 0. The comparison is strict, so (0.5, 0, 0.5) gives 1.
        return std::fabs(direction.X) > std::fabs(direction.Z) ? 0 : 1;
    }

    BlockPlacement TrackedTwoFacingBlock::Place(int value, const TerrainRaycastHit& hit,
                                                const Engine::Vector3& direction, int trackedCount,
                                                PlayerGuiComponent* gui)
    {
        BlockPlacement placement;
        // The count covers banners already listed, so at 7 the eighth still goes in, and at 8 the
        // placement is returned just as it was constructed.
        if (trackedCount >= MaxTracked)
        {
            // A creature that is not a player has no screen to write to and is refused silently.
            if (gui)
                gui->DisplaySmallMessage(LimitMessage, Engine::Color::White, true, false);
            return placement;
        }
        // The mask keeps the low 14 bits and clears all above them, so an old facing in the held
        // value cannot mix with the new one.
        placement.Value = (value & 0x3FFF) | (FacingFor(direction) << CellValue::DataShift);
        placement.CellFace = hit.CellFace;
        return placement;
    }

    void TrackedTwoFacingBlock::Initialize()
    {
        const ModelMeshSource source = ModelBlockRecipe::GetMesh(ModelName, MeshName);
        for (int i = 0; i < 2; ++i)
        {
            BlockMesh& mesh = VariantMeshes[static_cast<std::size_t>(i)];
            // The turn comes before the shift, so the model turns about its own vertical axis and
            // both variants stay in the middle of the cell.
            mesh.AppendModelMeshPart(*source.Part,
                                     source.BoneTransform *
                                         Engine::Matrix::CreateRotationY(static_cast<float>(i) * QuarterTurn) *
                                         Engine::Matrix::CreateTranslation(0.5f, 0.0f, 0.5f),
                                     false, false, true, false, Engine::Color::White);
            ModelBlockRecipe::DrawnWhole(mesh);
            VariantCollisionBoxes[static_cast<std::size_t>(i)][0] = mesh.CalculateBoundingBox();
        }
        // The lowering by 0.25 comes after the scaling and so is not enlarged by it.
        ItemMesh.AppendModelMeshPart(*source.Part,
                                     source.BoneTransform * Engine::Matrix::CreateScale(1.5f) *
                                         Engine::Matrix::CreateTranslation(0.0f, -0.25f, 0.0f),
                                     false, false, true, false, Engine::Color::White);
        ModelBlockRecipe::DrawnWhole(ItemMesh);
        BlockType::Initialize();
    }

    void TrackedTwoFacingBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value,
                                                    int x, int y, int z) const
    {
        const int data = CellValue::Data(value);
        // Values from 2 up would index past the two meshes.
        if (data >= 2)
            return;
        generator.GenerateMeshVertices(x, y, z, VariantMeshes[static_cast<std::size_t>(data)], Engine::Color::White,
                                       std::nullopt, *geometry.SubsetOpaque);
    }

    void TrackedTwoFacingBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                           const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, size, matrix, context);
    }

    std::span<const Engine::BoundingBox> TrackedTwoFacingBlock::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        const int data = CellValue::Data(value);
        if (data >= 2)
            return {};
        return VariantCollisionBoxes[static_cast<std::size_t>(data)];
    }

    BlockPlacement TrackedTwoFacingBlock::GetPlacement(TerrainSubsystem*, MinerComponent* miner, int value,
                                                       const TerrainRaycastHit& hit) const
    {
        Entities::EntityContainer* container = miner ? miner->Container() : nullptr;
        // A null miner ends here as well, so the lines below can use the miner without another
        // check.
        if (!container)
            throw Engine::InvalidOperationException("A camp banner is placed only by a creature in a world.");
        auto* spawnPoints = container->FindSubsystem<SpawnPointBehaviourSubsystem>(true);
        PlayerComponent* player = miner->Player();
        return Place(value, hit, ModelBlockRecipe::ViewDirection(miner), spawnPoints->PointsCount(),
                     player ? player->PlayerGui() : nullptr);
    }
} // namespace Game
