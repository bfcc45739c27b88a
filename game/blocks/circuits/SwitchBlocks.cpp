#include "game/blocks/circuits/SwitchBlocks.h"

#include <cmath>

#include "engine/math/MathHelpers.h"
#include "game/blocks/BlockRegistry.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    namespace
    {
        BlockPlacement PlaceWithData(int value, int data, const TerrainRaycastHit& hit)
        {
            return BlockPlacement{CellValue::WithData(value, data), hit.CellFace};
        }
    } // namespace

    SwitchBlock::SwitchBlock() : MountedModelCircuitBlock(12, 0.25f, 2.0f, CircuitConnectorType::Output) {}

    int SwitchBlock::GetMountingFace(int value) const
    {
        return (CellValue::Data(value) >> 1) & 7;
    }

    int SwitchBlock::VariantIndex(int value) const
    {
        return 2 * GetMountingFace(value) + (CellValue::Data(value) & 1);
    }

    BlockPlacement SwitchBlock::GetPlacement(TerrainSubsystem*, MinerComponent*, int value,
                                             const TerrainRaycastHit& hit) const
    {
        return PlaceWithData(value, hit.CellFace.Face << 1, hit);
    }

    void SwitchBlock::Initialize()
    {
        constexpr float pi = Engine::MathHelpers::Pi;
        const ModelMeshSource body = ModelBlockRecipe::GetMesh(ModelName, "Body");
        const ModelMeshSource lever = ModelBlockRecipe::GetMesh(ModelName, "Lever");
        for (int face = 0; face < 6; ++face)
            for (int on = 0; on < 2; ++on)
                BuildVariant(
                    2 * face + on, face,
                    {Part{&body}, Part{&lever, Engine::Matrix::CreateRotationX(on != 0 ? -pi / 6.0f : pi / 6.0f)}});
        BuildItem(ItemMesh, {Part{&body}, Part{&lever}});
    }

    ButtonBlock::ButtonBlock() : MountedModelCircuitBlock(6, 0.25f, 2.0f, CircuitConnectorType::Output) {}

    int ButtonBlock::GetMountingFace(int value) const
    {
        return CellValue::Data(value) & 7;
    }

    int ButtonBlock::VariantIndex(int value) const
    {
        return GetMountingFace(value);
    }

    BlockPlacement ButtonBlock::GetPlacement(TerrainSubsystem*, MinerComponent*, int value,
                                             const TerrainRaycastHit& hit) const
    {
        return PlaceWithData(value, hit.CellFace.Face, hit);
    }

    void ButtonBlock::Initialize()
    {
        const ModelMeshSource button = ModelBlockRecipe::GetMesh("Models/Circuits/Button", "Button");
        for (int face = 0; face < 6; ++face)
            BuildVariant(face, face, {Part{&button}});
        BuildItem(ItemMesh, {Part{&button}});
    }

    CellValueTriggerBlock::CellValueTriggerBlock()
        : MountedModelCircuitBlock(6, 0.125f, 4.0f, CircuitConnectorType::Input)
    {
    }

    int CellValueTriggerBlock::GetMountingFace(int value) const
    {
        return CellValue::Data(value) & 7;
    }

    int CellValueTriggerBlock::VariantIndex(int value) const
    {
        return CellValue::Data(value);
    }

    BlockPlacement CellValueTriggerBlock::GetPlacement(TerrainSubsystem*, MinerComponent*, int value,
                                                       const TerrainRaycastHit& hit) const
    {
        return PlaceWithData(value, hit.CellFace.Face, hit);
    }

    void CellValueTriggerBlock::Initialize()
    {
        const ModelMeshSource trigger = ModelBlockRecipe::GetMesh("Models/Circuits/Trigger", "Trigger");
        for (int face = 0; face < 6; ++face)
            BuildVariant(face, face, {Part{&trigger}});
        BuildItem(ItemMesh, {Part{&trigger}});
    }

    PressurePlateBlock::PressurePlateBlock() : MountedModelCircuitBlock(16, 0.8125f, 2.0f, CircuitConnectorType::Output)
    {
    }

    int PressurePlateBlock::GetMountingFace(int value) const
    {
        return GetMountingFaceOfData(CellValue::Data(value));
    }

    int PressurePlateBlock::VariantIndex(int value) const
    {
        return CellValue::Data(value);
    }

    std::string PressurePlateBlock::GetDisplayName(TerrainSubsystem*, int value) const
    {
        return KindNames[static_cast<std::size_t>(GetKind(CellValue::Data(value)))];
    }

    std::vector<int> PressurePlateBlock::EnumerateCatalogValues() const
    {
        return {CellValue::Make(Index, 0, 0), CellValue::Make(Index, 0, 1)};
    }

    std::unique_ptr<ParticleSystemBase> PressurePlateBlock::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                                  const Engine::Vector3& position,
                                                                                  int value, float strength) const
    {
        return std::make_unique<BlockDebrisParticleSystem>(
            terrain, position, strength, DebrisSize, Engine::Color::White,
            AtlasSlots[static_cast<std::size_t>(GetKind(CellValue::Data(value)))]);
    }

    BlockPlacement PressurePlateBlock::GetPlacement(TerrainSubsystem*, MinerComponent*, int value,
                                                    const TerrainRaycastHit& hit) const
    {
        return PlaceWithData(value, SetMountingFaceOfData(CellValue::Data(value), hit.CellFace.Face), hit);
    }

    void PressurePlateBlock::CollectDrops(TerrainSubsystem*, int oldValue, int, int,
                                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        showDebris = true;
        drops.Add(BlockDropEntry{CellValue::Make(Index, 0, GetKind(CellValue::Data(oldValue))), 1});
    }

    bool PressurePlateBlock::SeeThroughFace(TerrainMesher*, int face, int value) const
    {
        const int mounting = GetMountingFace(value);
        return mounting > 5 || face != CellFace::OppositeFace(mounting);
    }

    void PressurePlateBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                        const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMeshes[static_cast<std::size_t>(GetKind(CellValue::Data(value)))],
                                      color, 2.0f * size, matrix, context);
    }

    void PressurePlateBlock::Initialize()
    {
        const ModelMeshSource plate = ModelBlockRecipe::GetMesh("Models/Circuits/PressurePlate", "Plate");
        // Rounded to clear the rotations' float noise, finely enough to keep the sixteenth.
        auto round = [](float v) { return std::round(v * 10000.0f) / 10000.0f; };
        for (int kind = 0; kind < 2; ++kind)
        {
            const Engine::Matrix shift = ModelBlockRecipe::AtlasTranslation(AtlasSlots[static_cast<std::size_t>(kind)]);
            for (int face = 0; face < 6; ++face)
            {
                const int v = 2 * face + kind;
                BuildVariant(v, face, {Part{&plate}});
                BlockMesh& mesh = Meshes[static_cast<std::size_t>(v)];
                mesh.TransformTextureCoordinates(shift, -1);
                mesh.GenerateSides();
                // The box is the whole plate's slab, a sixteenth thick, whatever the model's margin.
                const Engine::Matrix m = FaceMatrix(face);
                const Engine::Vector3 a = Engine::Vector3::Transform(Engine::Vector3(-0.5f, 0.0f, -0.5f), m);
                const Engine::Vector3 b = Engine::Vector3::Transform(Engine::Vector3(0.5f, 0.0625f, 0.5f), m);
                const Engine::Vector3 lo = Engine::Vector3::Min(a, b), hi = Engine::Vector3::Max(a, b);
                VariantBoxes[static_cast<std::size_t>(v)][0] =
                    Engine::BoundingBox{Engine::Vector3(round(lo.X), round(lo.Y), round(lo.Z)),
                                        Engine::Vector3(round(hi.X), round(hi.Y), round(hi.Z))};
            }
            BlockMesh& item = ItemMeshes[static_cast<std::size_t>(kind)];
            ModelBlockRecipe::AddPart(item, plate, Engine::Matrix::Identity);
            item.TransformTextureCoordinates(shift, -1);
            item.Trim();
        }
    }
} // namespace Game
