#include "game/blocks/models/HingedDoorBlockBase.h"

#include <utility>

#include "engine/math/Vector2.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/circuits/OpenCloseElements.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {

        // Without the sanitizer's dynamic type check: it needs the block types' type information in
        // every program that links this file.
        __attribute__((no_sanitize("vptr"))) bool IsDoor(int value)
        {
            return dynamic_cast<const HingedDoorBlockBase*>(BlockRegistry::Block(value)) != nullptr;
        }
    } // namespace

    HingedDoorBlockBase::HingedDoorBlockBase(std::string modelName, float panelInset)
        : modelName(std::move(modelName)), panelInset(panelInset)
    {
    }

    int HingedDoorBlockBase::GetElementFace(int data)
    {
        const int face = (GetRotation(data) + 3) & 3;
        return IsUnmirrored(data) ? face : CellFace::OppositeFace(face);
    }

    bool HingedDoorBlockBase::IsBottomHalf(const Terrain& terrain, int x, int y, int z)
    {
        return IsDoor(terrain.ReadCell(x, y + 1, z));
    }

    bool HingedDoorBlockBase::IsTopHalf(const Terrain& terrain, int x, int y, int z)
    {
        return IsDoor(terrain.ReadCell(x, y - 1, z));
    }

    bool HingedDoorBlockBase::IsFloodBarrier(int value) const
    {
        return !GetOpen(CellValue::Data(value));
    }

    void HingedDoorBlockBase::Initialize()
    {
        const ModelMeshSource panel = ModelBlockRecipe::GetMesh(modelName, PanelMeshName);
        const float h = 0.5f - panelInset;
        for (int i = 0; i < VariantCount; ++i)
        {
            const int rotation = i & 3;
            const bool open = (i & 4) != 0;
            const bool mirrored = (i & 8) != 0;
            const float s = mirrored ? 1.0f : -1.0f;
            // The swing about the hinge line x = -s h, then the panel moved to just inside the +Z side
            // and turned with the cell.
            const Engine::Matrix hinge = Engine::Matrix::CreateTranslation(s * h, 0.0f, 0.0f) *
                                         Engine::Matrix::CreateRotationY(open ? s * QuarterTurn : 0.0f) *
                                         Engine::Matrix::CreateTranslation(-s * h, 0.0f, 0.0f);
            const Engine::Matrix facing = Engine::Matrix::CreateTranslation(0.0f, 0.0f, h) *
                                          Engine::Matrix::CreateRotationY(static_cast<float>(rotation) * QuarterTurn) *
                                          Engine::Matrix::CreateTranslation(0.5f, 0.0f, 0.5f);
            const Engine::Matrix v = Engine::Matrix::CreateScale(-s, 1.0f, 1.0f) * hinge * facing;
            auto index = static_cast<std::size_t>(i);
            BlockMesh& mesh = VariantMeshes[index];
            // The door keeps its model's own atlas coordinates; a mirrored panel flips its winding so
            // that its faces still look outwards.
            ModelBlockRecipe::AddPart(mesh, panel, v, mirrored);
            mesh.Trim();
            Engine::BoundingBox box = mesh.CalculateBoundingBox();
            box.Max.Y = 1.0f;
            VariantCollisionBoxes[index] = {box};
        }
        ModelBlockRecipe::AddPart(ItemMesh, panel, Engine::Matrix::CreateTranslation(0.0f, -1.0f, 0.0f));
        ItemMesh.Trim();
        BlockType::Initialize();
    }

    void HingedDoorBlockBase::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value,
                                                  int x, int y, int z) const
    {
        const int data = CellValue::Data(value);
        // The lower cell draws the whole door; the upper one and a door without a partner above draw
        // only the connection.
        if (data < VariantCount && generator.Terrain() && IsBottomHalf(*generator.Terrain(), x, y, z))
            generator.GenerateMeshVertices(x, y, z, VariantMeshes[static_cast<std::size_t>(data)],
                                           Engine::Color::White, std::nullopt, *geometry.SubsetAlphaTest);
        generator.GenerateWireVertices(value, x, y, z, GetElementFace(data), 0.01f,
                                       Engine::Vector2(IsUnmirrored(data) ? -0.45f : 0.45f, 0.0f),
                                       *geometry.SubsetOpaque);
    }

    void HingedDoorBlockBase::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                         const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, size * 0.75f, matrix, context);
    }

    BlockPlacement HingedDoorBlockBase::GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int,
                                                     const TerrainRaycastHit& hit) const
    {
        const int rotation = ModelBlockRecipe::HorizontalFacing(miner);
        const Engine::Point3 step = CellFace::FaceToPoint3(hit.CellFace.Face);
        // The neighbour beside the hinge of an unmirrored door: across face (r + 3) mod 4.
        const Engine::Point3 side = CellFace::FaceToPoint3((rotation + 3) & 3);
        const int tx = hit.CellFace.X + step.X, ty = hit.CellFace.Y + step.Y, tz = hit.CellFace.Z + step.Z;
        const Terrain* cells = terrain ? terrain->Terrain() : nullptr;
        // A door set on top of another would be taken for that door's upper half and break both
        // doors: it is not placed at all.
        if (cells && IsTopHalf(*cells, tx, ty, tz))
            return BlockPlacement();
        int data = rotation;
        // Against a neighbour that lets no light through the door is mirrored, its hinge beside it.
        if (cells && !BlockRegistry::Block(cells->ReadCell(tx + side.X, ty + side.Y, tz + side.Z))->IsTransparent)
            data |= 8;
        BlockPlacement placement;
        placement.Value = CellValue::Make(BlockIndex, 0, data);
        placement.CellFace = hit.CellFace;
        return placement;
    }

    std::span<const Engine::BoundingBox> HingedDoorBlockBase::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        const int data = CellValue::Data(value);
        if (data >= VariantCount)
            return {};
        return VariantCollisionBoxes[static_cast<std::size_t>(data)];
    }

    int HingedDoorBlockBase::GetShadowStrength(int value) const
    {
        return GetOpen(CellValue::Data(value)) ? 4 : ShadowStrength;
    }

    bool HingedDoorBlockBase::IsInteractive(TerrainSubsystem*, int) const
    {
        return true;
    }

    std::unique_ptr<CircuitElement> HingedDoorBlockBase::CreateCircuitElement(CircuitSubsystem& subsystem, int value,
                                                                              int x, int y, int z) const
    {
        return std::make_unique<OpenToggleElementA>(subsystem,
                                                    CellFace(x, y, z, GetElementFace(CellValue::Data(value))));
    }

    std::optional<CircuitConnectorType> HingedDoorBlockBase::GetConnectorType(TerrainSubsystem*, int value, int face,
                                                                              int connectorFace, int, int, int) const
    {
        if (face != GetElementFace(CellValue::Data(value)) || static_cast<unsigned>(connectorFace) > 5u)
            return std::nullopt;
        // The two sides of the element along the wall and the way into it; none above or below.
        const std::optional<ConnectorDirection> direction =
            CircuitSubsystem::GetConnectorDirection(face, 0, connectorFace);
        if (direction == ConnectorDirection::Right || direction == ConnectorDirection::Left ||
            direction == ConnectorDirection::In)
            return CircuitConnectorType::Input;
        return std::nullopt;
    }

    int HingedDoorBlockBase::GetConnectionMask(int) const
    {
        return 0x7FFFFFFF;
    }
} // namespace Game
