/*
 * Builds and draws two kinds of panel that share one model file, one facing matrix and one texture
 * shift per material. Each Initialize fills a mesh table whose index is the panel's packed data,
 * and EmitTerrainGeometry later looks the mesh up by those bits. The two kinds pack state and
 * material differently, so an index of one table means something else in the other. The circuit
 * panel also accepts inputs and has an item form, while the terrain panel draws no item.
 */
#include "game/blocks/circuits/PanelBlocks.h"

#include <limits>

#include "engine/math/MathHelpers.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/MountedCircuitBlock.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    // Centres the model vertically, turns it about the origin and moves it to the middle of the
    // cell. The model's -Z side ends on the given face: facing 0 turns it by pi to +Z, facing 2 by
    // a full circle, which leaves it as authored, and facing 4 tips it up to +Y. A facing above 4
    // is treated as 5, so callers must keep to 0..5.
    Engine::Matrix CircuitPanelBlock::FacingMatrix(int facing)
    {
        using Engine::Matrix;
        constexpr float pi = Engine::MathHelpers::Pi;
        Matrix turn = facing < 4 ? Matrix::CreateRotationY(static_cast<float>(facing) * pi / 2.0f + pi)
                                 : Matrix::CreateRotationX(facing == 4 ? pi / 2.0f : -pi / 2.0f);
        return Matrix::CreateTranslation(0.0f, -0.5f, 0.0f) * turn * Matrix::CreateTranslation(0.5f, 0.5f, 0.5f);
    }

    Engine::Matrix CircuitPanelBlock::MaterialShift(int material)
    {
        // Each material lies one sixteenth of the texture further along its second coordinate, so
        // material 2 is shifted by 0.125.
        return Engine::Matrix::CreateTranslation(0.0f, 0.0625f * static_cast<float>(material), 0.0f);
    }

    std::optional<CircuitConnectorType> CircuitPanelBlock::GetConnectorType(TerrainSubsystem*, int, int, int, int, int,
                                                                            int) const
    {
        // The faces are ignored: unlike the mounted blocks, a panel takes input on any of its
        // faces.
        return CircuitConnectorType::Input;
    }

    int CircuitPanelBlock::GetConnectionMask(int) const
    {
        return MountedCircuitBlock::EveryChannel;
    }

    bool CircuitPanelBlock::SeeThroughFace(TerrainMesher*, int face, int value) const
    {
        const int data = CellValue::Data(value);
        const int facing = GetFacing(data);
        // A closed panel hides its neighbours on every side. An open one facing 4 still hides
        // those at faces 4 and 5 and shows the four around it. The test for a facing above 5 keeps
        // such a value away from OppositeFace.
        return GetOpen(data) && face != facing && (facing > 5 || face != CellFace::OppositeFace(facing));
    }

    BlockPlacement CircuitPanelBlock::GetPlacement(TerrainSubsystem*, MinerComponent* miner, int value,
                                                   const TerrainRaycastHit& hit) const
    {
        const Engine::Vector3 f = ModelBlockRecipe::ViewDirection(miner);
        int facing = 0;
        float smallest = std::numeric_limits<float>::infinity();
        // Picks the face whose normal points most directly against the view, so the panel looks
        // back at the player. Looking straight down gives -1 for face 4, the smallest product, so
        // the panel faces up. The strict comparison lets the lower face number win a tie.
        for (int face = 0; face < 6; ++face)
        {
            const float d = Engine::Vector3::Dot(CellFace::FaceToVector3(face), f);
            if (d < smallest)
            {
                smallest = d;
                facing = face;
            }
        }
        return BlockPlacement{CellValue::Make(Index, 0, SetFacing(CellValue::Data(value), facing)), hit.CellFace};
    }

    void CircuitPanelBlock::CollectDrops(TerrainSubsystem*, int oldValue, int, int,
                                         Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        showDebris = true;
        // Mask 0x39 clears the open state in bit 0 and the facing in bits 3-5, while the material
        // in bits 1-2 and the bits above 5 stay. Data 0x1E3, open with material 1 and facing 4,
        // drops as 0x1C2, the same as a catalogue value, so drops and new panels match.
        drops.Add(BlockDropEntry{CellValue::Make(Index, 0, CellValue::Data(oldValue) & ~0x39), 1});
    }

    std::vector<int> CircuitPanelBlock::EnumerateCatalogValues() const
    {
        // The three values differ only in the material bits, which hold 0, 1 and 2.
        return {CellValue::Make(Index, 0, 0x1C0), CellValue::Make(Index, 0, 0x1C2), CellValue::Make(Index, 0, 0x1C4)};
    }

    std::string CircuitPanelBlock::GetDisplayName(TerrainSubsystem*, int value) const
    {
        const int material = GetMaterial(CellValue::Data(value));
        // Two bits can hold material 3, which Initialize never builds, so it borrows the name of
        // material 0.
        return MaterialNames[static_cast<std::size_t>(material == 3 ? 0 : material)];
    }

    void CircuitPanelBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                       const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        const int material = GetMaterial(CellValue::Data(value));
        if (material == 3)
            return;
        BlockRegistry::DrawMeshAsItem(renderer, ItemMeshes[static_cast<std::size_t>(material)], color, size, matrix,
                                      context);
    }

    void CircuitPanelBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                                int y, int z) const
    {
        // Only the low six bits choose the mesh; the higher ones must be masked off or the index
        // would leave the table. Material 3 is never marked as built, so it draws nothing.
        const auto index = static_cast<std::size_t>(CellValue::Data(value) & 0x3F);
        if (index >= TerrainMeshes.size() || !HasTerrainMesh[index])
            return;
        generator.GenerateShadedMeshVertices(x, y, z, TerrainMeshes[index], Engine::Color::White, std::nullopt, nullptr,
                                             *geometry.SubsetOpaque);
    }

    void CircuitPanelBlock::Initialize()
    {
        const ModelMeshSource meshes[2] = {ModelBlockRecipe::GetMesh(ModelName, "PanelClosed"),
                                           ModelBlockRecipe::GetMesh(ModelName, "PanelOpen")};
        for (int material = 0; material < 3; ++material)
        {
            for (int state = 0; state < 2; ++state)
                for (int facing = 0; facing < 6; ++facing)
                {
                    // State in bit 0, material in bits 1-2 and facing in bits 3-5, matching the
                    // cell data: open, material 1, facing 4 is 1 + 2 + 32 = 35.
                    const auto i = static_cast<std::size_t>(state + 2 * material + 8 * facing);
                    ModelBlockRecipe::AddPart(TerrainMeshes[i], meshes[state], FacingMatrix(facing));
                    // Only closed meshes get the material's shift, so the open meshes of one
                    // facing look alike for each material. The mask holds the single bit of the
                    // facing.
                    if (state == 0)
                        TerrainMeshes[i].TransformTextureCoordinates(MaterialShift(material), 1 << facing);
                    TerrainMeshes[i].Trim();
                    HasTerrainMesh[i] = true;
                }
            BlockMesh& item = ItemMeshes[static_cast<std::size_t>(material)];
            ModelBlockRecipe::AddPart(item, meshes[0], Engine::Matrix::CreateTranslation(0.0f, -0.5f, 0.0f));
            // The item is not turned, so its front is still at -Z, which is face 2, and the mask
            // is 1 << 2 = 4.
            item.TransformTextureCoordinates(MaterialShift(material), 4);
            item.Trim();
        }
    }

    bool TerrainPanelBlock::SeeThroughFace(TerrainMesher*, int face, int value) const
    {
        // The open state plays no part here: only the face the panel lies toward is hidden, open
        // or closed.
        return face != GetFacing(CellValue::Data(value));
    }

    int TerrainPanelBlock::GetShadowStrength(int value) const
    {
        return GetOpen(CellValue::Data(value)) ? 0 : ShadowStrength;
    }

    void TerrainPanelBlock::DrawAsItem(Engine::BatchRenderer3D&, int, Engine::Color, float, const Engine::Matrix&,
                                       const BlockDrawContext*) const
    {
    }

    void TerrainPanelBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                                int y, int z) const
    {
        // The data is used whole, without a mask, so a bit set above bit 5 takes the index past
        // the facings built below.
        const auto index = static_cast<std::size_t>(CellValue::Data(value));
        if (index >= TerrainMeshes.size() || !HasTerrainMesh[index])
            return;
        generator.GenerateShadedMeshVertices(x, y, z, TerrainMeshes[index], Engine::Color::White, std::nullopt, nullptr,
                                             *geometry.SubsetOpaque);
    }

    void TerrainPanelBlock::Initialize()
    {
        const ModelMeshSource meshes[2] = {ModelBlockRecipe::GetMesh(CircuitPanelBlock::ModelName, "WallClosed"),
                                           ModelBlockRecipe::GetMesh(CircuitPanelBlock::ModelName, "WallOpen")};
        for (int n = 0; n < 2; ++n)
            for (int material = 0; material < 3; ++material)
                for (int facing = 0; facing < 6; ++facing)
                {
                    // Here the material comes first, in bits 0-1, then the state in bit 2 and the
                    // facing in bits 3-5: material 2, open, facing 5 is 2 + 4 + 40 = 46. The
                    // entries for material 3 stay unbuilt.
                    const auto i = static_cast<std::size_t>(material + 4 * n + 8 * facing);
                    ModelBlockRecipe::AddPart(TerrainMeshes[i], meshes[n], CircuitPanelBlock::FacingMatrix(facing));
                    // Unlike the circuit panel, both states take the material's shift, so an open
                    // wall keeps its material's look.
                    TerrainMeshes[i].TransformTextureCoordinates(CircuitPanelBlock::MaterialShift(material),
                                                                 1 << facing);
                    TerrainMeshes[i].Trim();
                    HasTerrainMesh[i] = true;
                }
    }
} // namespace Game
