#include "game/blocks/circuits/SwitchedLightModelBlock.h"

#include <cmath>

#include "engine/math/Vector2.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockTintMap.h"
#include "game/blocks/circuits/MountedCircuitBlock.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    std::optional<CircuitConnectorType>
    SwitchedLightModelBlock::GetConnectorType(TerrainSubsystem*, int, int face, int connectorFace, int, int, int) const
    {
        return MountedCircuitBlock::MountedConnector(4, face, connectorFace, CircuitConnectorType::Input);
    }

    int SwitchedLightModelBlock::GetConnectionMask(int) const
    {
        return MountedCircuitBlock::EveryChannel;
    }

    int SwitchedLightModelBlock::GetEmittedLight(int value) const
    {
        return GetLit(CellValue::Data(value)) ? EmittedLight : 0;
    }

    int SwitchedLightModelBlock::GetShadowStrength(int value) const
    {
        return GetLit(CellValue::Data(value)) ? -99 : ShadowStrength;
    }

    std::unique_ptr<ParticleSystemBase> SwitchedLightModelBlock::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                                       const Engine::Vector3& position,
                                                                                       int, float strength) const
    {
        const Engine::Color tint = BlockTintMap::TintMap6.LookupAtCell(
            terrain ? terrain->Terrain() : nullptr, static_cast<int>(std::floor(position.X)),
            static_cast<int>(std::floor(position.Y)), static_cast<int>(std::floor(position.Z)));
        return std::make_unique<BlockDebrisParticleSystem>(terrain, position, strength, DebrisSize, tint, AtlasSlot);
    }

    void SwitchedLightModelBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                             const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, size, matrix, context);
    }

    void SwitchedLightModelBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value,
                                                      int x, int y, int z) const
    {
        const Engine::Color tint = BlockTintMap::TintMap6.LookupAtCell(generator.Terrain(), x, y, z);
        generator.GenerateMeshVertices(x, y, z, BasePartMesh, Engine::Color::White, std::nullopt,
                                       *geometry.SubsetOpaque);
        generator.GenerateMeshVertices(x, y, z, GetLit(CellValue::Data(value)) ? LightPartLitMesh : LightPartMesh,
                                       Engine::Color::White, std::nullopt, *geometry.SubsetOpaque);
        generator.GenerateMeshVertices(x, y, z, TintedPartMesh, tint, std::nullopt, *geometry.SubsetAlphaTest);
        generator.GenerateWireVertices(value, x, y, z, 4, 0.01f, Engine::Vector2(0.0f, 0.0f), *geometry.SubsetOpaque);
    }

    void SwitchedLightModelBlock::Initialize()
    {
        const ModelMeshSource base = ModelBlockRecipe::GetMesh(ModelName, "Pot");
        const ModelMeshSource leaves = ModelBlockRecipe::GetMesh(ModelName, "Leaves");
        const ModelMeshSource bloom = ModelBlockRecipe::GetMesh(ModelName, "Bloom");
        const Engine::Color itemTint = BlockTintMap::TintMap6.Lookup(4, 15);
        const Engine::Matrix cell = Engine::Matrix::CreateTranslation(0.5f, 0.0f, 0.5f);
        TintedPartMesh.AppendModelMeshPart(*leaves.Part, leaves.BoneTransform * cell, false, false, true, false,
                                           Engine::Color::White);
        ModelBlockRecipe::AddPart(BasePartMesh, base, cell);
        ModelBlockRecipe::AddPart(LightPartMesh, bloom, cell);
        LightPartLitMesh.AppendModelMeshPart(*bloom.Part, bloom.BoneTransform * cell, true, false, false, false,
                                             Engine::Color::White);
        const Engine::Matrix item = Engine::Matrix::CreateTranslation(0.0f, -1.0f, 0.0f);
        ModelBlockRecipe::AddPart(ItemMesh, base, item);
        ItemMesh.AppendModelMeshPart(*leaves.Part, leaves.BoneTransform * item, false, false, true, false, itemTint);
        ModelBlockRecipe::AddPart(ItemMesh, bloom, item);
        for (BlockMesh* mesh : {&ItemMesh, &TintedPartMesh, &BasePartMesh, &LightPartMesh, &LightPartLitMesh})
            mesh->Trim();
        BlockType::Initialize();
    }
} // namespace Game
