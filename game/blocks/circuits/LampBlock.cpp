/*
 * Implements a paintable lamp that is mounted on one face of its cell and lit by its circuit
 * level. The mounting face, light level and paint share the data value, and each query or drawing
 * call reads its part from there. Initialize prepares a socket, an unlit bulb, a lit bulb and a
 * box for each of the six faces, which must exist before the lamp is drawn or collided with.
 * EmitTerrainGeometry then picks the bulb by light level and tints the socket by paint.
 */
#include "game/blocks/circuits/LampBlock.h"

#include "engine/math/Vector2.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/view/PaletteSubsystem.h"

namespace Game
{
    // Bit 7 tells whether there is paint and bits 8-11 hold its index, so colour 0 stays distinct
    // from no paint.
    std::optional<int> LampBlock::GetColor(int data)
    {
        if ((data & 0x80) == 0)
            return std::nullopt;
        return (data >> 8) & 15;
    }

    int LampBlock::SetColor(int data, std::optional<int> color)
    {
        // Clears the flag and the index together, so removing paint leaves no old colour behind
        // and repainting can't mix two. Colour 5 adds 0x80 + 0x500 = 0x580; an index of 16 would
        // wrap to 0.
        data &= ~0xF80;
        if (color)
            data |= 0x80 | ((*color & 15) << 8);
        return data;
    }

    // Goes from a warm tint to white: level 1 gives (199, 185, 171), and at level 15 each channel
    // is exactly 255. A higher level would leave the 0..255 range.
    Engine::Color LampBlock::LitColor(int level)
    {
        return Engine::Color(195 + 4 * level, 180 + 5 * level, 165 + 6 * level);
    }

    int LampBlock::GetMountingFace(int value) const
    {
        return GetMountingFaceOfData(CellValue::Data(value));
    }

    std::optional<CircuitConnectorType> LampBlock::GetConnectorType(TerrainSubsystem*, int value, int face,
                                                                    int connectorFace, int, int, int) const
    {
        return MountedConnector(GetMountingFace(value), face, connectorFace, CircuitConnectorType::Input);
    }

    std::optional<int> LampBlock::GetPaintColor(int value) const
    {
        return GetColor(CellValue::Data(value));
    }

    int LampBlock::Paint(TerrainSubsystem*, int value, std::optional<int> color) const
    {
        // Swaps only the paint bits, so painting a mounted lamp keeps its face and its light.
        return CellValue::WithData(value, SetColor(CellValue::Data(value), color));
    }

    int LampBlock::GetEmittedLight(int value) const
    {
        return GetLightLevel(CellValue::Data(value));
    }

    int LampBlock::GetShadowStrength(int value) const
    {
        // Each light level takes off 10, so a lamp at level 15 casts a shadow 150 weaker than an
        // unlit one.
        return ShadowStrength - 10 * GetLightLevel(CellValue::Data(value));
    }

    std::string LampBlock::GetDisplayName(TerrainSubsystem* terrain, int value) const
    {
        return PaletteSubsystem::PaintedDisplayName(terrain, GetColor(CellValue::Data(value)), DisplayName);
    }

    std::string LampBlock::GetCategory(int value) const
    {
        return GetColor(CellValue::Data(value)) ? ModelBlockRecipe::PaintedCategory : Category;
    }

    std::vector<int> LampBlock::EnumerateCatalogValues() const
    {
        // Hands over SetColor itself, so the catalogue values use the same paint bits that
        // GetColor reads.
        return ModelBlockRecipe::PaintableCatalogue(Index, &SetColor);
    }

    BlockPlacement LampBlock::GetPlacement(TerrainSubsystem*, MinerComponent*, int value,
                                           const TerrainRaycastHit& hit) const
    {
        // Keeps the rest of the item's data, which is how the paint of an item reaches the placed
        // lamp.
        return BlockPlacement{
            CellValue::Make(Index, 0, SetMountingFaceOfData(CellValue::Data(value), hit.CellFace.Face)), hit.CellFace};
    }

    void LampBlock::CollectDrops(TerrainSubsystem*, int oldValue, int, int, Engine::GrowableList<BlockDropEntry>& drops,
                                 bool& showDebris)
    {
        showDebris = true;
        // Rebuilds the data from 0 with the paint alone, so the item forgets its face and light
        // level and lamps of one colour drop equal values. The tool level is ignored.
        drops.Add(BlockDropEntry{CellValue::Make(Index, 0, SetColor(0, GetColor(CellValue::Data(oldValue)))), 1});
    }

    std::span<const Engine::BoundingBox> LampBlock::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        const int face = GetMountingFace(value);
        // The face field can exceed the six table entries, so it is checked before it is used as
        // an index.
        if (face > 5)
            return {};
        return FaceBoxes[static_cast<std::size_t>(face)];
    }

    void LampBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                               const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        const std::optional<int> paint = GetColor(CellValue::Data(value));
        const Engine::Color socket =
            paint ? PaletteSubsystem::PaletteColourFromDrawContext(context, *paint) : DefaultSocketColor;
        // The paint multiplies the socket's colour only; the bulb takes just the caller's tint.
        // Items have no lit form here, so the light level in the value makes no difference.
        BlockRegistry::DrawMeshAsItem(renderer, ItemSocketMesh, color * socket, 2.0f * size, matrix, context);
        BlockRegistry::DrawMeshAsItem(renderer, ItemBulbMesh, color, 2.0f * size, matrix, context);
    }

    void LampBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                        int z) const
    {
        const int data = CellValue::Data(value);
        const int face = GetMountingFaceOfData(data);
        if (face > 5)
            return;
        const auto f = static_cast<std::size_t>(face);
        const std::optional<int> paint = GetColor(data);
        const Engine::Color socket =
            paint ? PaletteSubsystem::WorldPaletteColourColourIndex(generator, paint) : DefaultSocketColor;
        const int level = GetLightLevel(data);
        // A lit bulb goes into the opaque subset with its level's tint, an unlit one into the
        // alpha-tested subset untinted. Exactly one of them is emitted, since both fill the same
        // space.
        if (level > 0)
            generator.GenerateMeshVertices(x, y, z, LitBulbMeshes[f], LitColor(level), std::nullopt,
                                           *geometry.SubsetOpaque);
        else
            generator.GenerateMeshVertices(x, y, z, UnlitBulbMeshes[f], Engine::Color::White, std::nullopt,
                                           *geometry.SubsetAlphaTest);
        generator.GenerateMeshVertices(x, y, z, SocketMeshes[f], socket, std::nullopt, *geometry.SubsetOpaque);
        generator.GenerateWireVertices(value, x, y, z, face, 0.875f, Engine::Vector2(0.0f, 0.0f),
                                       *geometry.SubsetOpaque);
    }

    void LampBlock::Initialize()
    {
        const ModelMeshSource bulb = ModelBlockRecipe::GetMesh(ModelName, "Bulb");
        const ModelMeshSource socket = ModelBlockRecipe::GetMesh(ModelName, "Socket");
        using Engine::Matrix;
        // The shifts are whole sixteenths of the texture: 3 and 4 for the unlit bulb, 15 and 0 for
        // the lit one, 15 and 3 for the socket.
        const Matrix unlitShift = Matrix::CreateTranslation(0.1875f, 0.25f, 0.0f);
        const Matrix litShift = Matrix::CreateTranslation(0.9375f, 0.0f, 0.0f);
        const Matrix socketShift = Matrix::CreateTranslation(0.9375f, 0.1875f, 0.0f);
        for (int face = 0; face < 6; ++face)
        {
            const auto f = static_cast<std::size_t>(face);
            const Matrix m = FaceMatrix(face);
            ModelBlockRecipe::AddPart(UnlitBulbMeshes[f], bulb, m);
            UnlitBulbMeshes[f].TransformTextureCoordinates(unlitShift, -1);
            // The lit bulb reuses the bulb's model part with another texture shift and a slightly
            // yellow colour. This call takes the part directly, so the bone transform has to be
            // multiplied in here, ahead of the face matrix.
            LitBulbMeshes[f].AppendModelMeshPart(*bulb.Part, bulb.BoneTransform * m, true, false, false, false,
                                                 Engine::Color(255, 255, 230));
            LitBulbMeshes[f].TransformTextureCoordinates(litShift, -1);
            ModelBlockRecipe::AddPart(SocketMeshes[f], socket, m);
            SocketMeshes[f].TransformTextureCoordinates(socketShift, -1);
            // Only the socket is measured, so the bulb adds nothing to the collision box.
            FaceBoxes[f][0] = SocketMeshes[f].CalculateBoundingBox();
            UnlitBulbMeshes[f].Trim();
            LitBulbMeshes[f].Trim();
            SocketMeshes[f].Trim();
        }
        // The item meshes repeat the unlit texture shifts, so that a lamp in the hand matches an
        // unlit one in the world.
        ModelBlockRecipe::AddPart(ItemBulbMesh, bulb, ItemMatrix());
        ItemBulbMesh.TransformTextureCoordinates(unlitShift, -1);
        ModelBlockRecipe::AddPart(ItemSocketMesh, socket, ItemMatrix());
        ItemSocketMesh.TransformTextureCoordinates(socketShift, -1);
        ItemBulbMesh.Trim();
        ItemSocketMesh.Trim();
    }
} // namespace Game
