/*
 * Makes hand-held items out of single model meshes. Each of the three general block types bakes
 * its placement and any tint into ItemMesh during Initialize, and DrawAsItem then only scales and
 * draws that mesh, so Initialize has to come first. The constructors at the end hold no logic:
 * they choose a turn, a texture move, a tint and one of two models for TransformedItemModelBlock.
 */
#include "game/blocks/items/ItemModelBlock.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"

namespace Game
{
    namespace
    {
        using Engine::Matrix;

        Matrix Rx(float a) { return Matrix::CreateRotationX(a); }
        Matrix Rz(float a) { return Matrix::CreateRotationZ(a); }
        // Used on models and on texture coordinates alike. On the latter it shrinks towards the
        // atlas corner (0, 0), not the middle of a tile, so the tile move that follows has to
        // allow for that.
        Matrix S(float s) { return Matrix::CreateScale(s); }
        // A move of the texture by c columns and r rows of the 16 x 16 atlas.
        Matrix Tiles(float c, float r) { return Matrix::CreateTranslation(c / 16.0f, r / 16.0f, 0.0f); }

        void AppendPart(BlockMesh& target, const ModelMeshSource& source, const Matrix& placement,
                        Engine::Color color = Engine::Color::White)
        {
            // The bone's transform stands first, so the part takes its place in the model before
            // the item's own placement moves it. Part is dereferenced unchecked and must not be
            // null.
            target.AppendModelMeshPart(*source.Part, source.BoneTransform * placement, false, false, false, false,
                                       color);
        }
    } // namespace

    // Loads nothing. Initialize reads these settings once, so changing them afterwards does not
    // alter the mesh that is drawn.
    TransformedItemModelBlock::TransformedItemModelBlock(const Matrix& meshTransform, const Matrix& textureTransform,
                                                         Engine::Color modelColor, bool useSecondModel)
        : MeshTransform(meshTransform), TextureTransform(textureTransform), ModelColor(modelColor),
          UseSecondModel(useSecondModel)
    {
    }

    void TransformedItemModelBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                               const Matrix& matrix, const BlockDrawContext* context) const
    {
        // The doubling comes on top of any scale in MeshTransform: sulphur, built at 0.75, is
        // drawn at 1.5 times the size asked for. The item's value is ignored, so its data bits
        // cannot change the look.
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, 2.0f * size, matrix, context);
    }

    void TransformedItemModelBlock::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry&, int, int, int, int) const {}

    void TransformedItemModelBlock::Initialize()
    {
        // The model's first mesh, whatever its name.
        AppendPart(ItemMesh, ModelBlockRecipe::FirstMesh(UseSecondModel ? SecondModelName : FirstModelName),
                   MeshTransform, ModelColor);
        // Needs the part in the mesh already, and moves the texture only; the shape was placed by
        // MeshTransform above.
        ItemMesh.TransformTextureCoordinates(TextureTransform, -1);
        ItemMesh.Trim();
        BlockType::Initialize();
    }

    NamedMeshItemModelBlock::NamedMeshItemModelBlock(std::string meshName) : MeshName(std::move(meshName)) {}

    void NamedMeshItemModelBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                             const Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, 2.0f * size, matrix, context);
    }

    void NamedMeshItemModelBlock::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry&, int, int, int, int) const {}

    void NamedMeshItemModelBlock::Initialize()
    {
        // The drop of 0.1 is baked into the vertices, so the doubling in DrawAsItem makes it 0.2
        // at size 1. No colour is passed, which leaves the tint white.
        AppendPart(ItemMesh, ModelBlockRecipe::GetMesh(ModelName, MeshName), Matrix::CreateTranslation(0.0f, -0.1f, 0.0f));
        ItemMesh.Trim();
        BlockType::Initialize();
    }

    ItemModelBlock::ItemModelBlock(const char* modelName, const char* meshName, const Engine::Vector3& offset,
                                   float itemScale, Engine::Color tint)
        : Offset(offset), ItemScale(itemScale), Tint(tint), modelName(modelName), meshName(meshName)
    {
    }

    void ItemModelBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                    const Matrix& matrix, const BlockDrawContext* context) const
    {
        // The item's own scale replaces the fixed 2 of the other two types. It also stretches the
        // baked Offset: 0.1 at an ItemScale of 3 and size 1 becomes 0.3.
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, ItemScale * size, matrix, context);
    }

    void ItemModelBlock::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry&, int, int, int, int) const {}

    void ItemModelBlock::Initialize()
    {
        AppendPart(ItemMesh, ModelBlockRecipe::GetMesh(modelName, meshName), Matrix::CreateTranslation(Offset), Tint);
        ModelBlockRecipe::DrawnWhole(ItemMesh);
        BlockType::Initialize();
    }

    // Model and texture both shrink to three quarters. The texture is scaled before it is moved,
    // so a u of 0.5 becomes 0.375 + 3/16 = 0.5625.
    SulphurItemBlock::SulphurItemBlock()
        : TransformedItemModelBlock(S(0.75f) * Rx(0.0f) * Rz(1.0f), S(0.75f) * Tiles(3, 1), Engine::Color(255, 255, 255),
                                    true)
    {
    }
    SlateItemBlock::SlateItemBlock()
        : TransformedItemModelBlock(Rx(1.0f) * Rz(2.0f), Tiles(14, 3), Engine::Color(255, 255, 255), false)
    {
    }
    WoodChipsItemBlock::WoodChipsItemBlock()
        : TransformedItemModelBlock(Rx(2.0f) * Rz(3.0f), Tiles(3, 11), Engine::Color(255, 255, 255), false)
    {
    }
    // Raw crystal and bone use this same tile move, (1/16, 7/16); model, turn and tint set the
    // three apart.
    ChalkItemBlock::ChalkItemBlock()
        : TransformedItemModelBlock(Rx(1.0f) * Rz(0.0f), Tiles(1, 7), Engine::Color(255, 255, 255), false)
    {
    }
    // The tint lowers blue alone, to 140, which turns the shared tiles yellowish.
    RawCrystalItemBlock::RawCrystalItemBlock()
        : TransformedItemModelBlock(Rx(2.0f) * Rz(1.0f), Tiles(1, 7), Engine::Color(255, 255, 140), true)
    {
    }
    MalachiteItemBlock::MalachiteItemBlock()
        : TransformedItemModelBlock(Rx(3.0f) * Rz(2.0f), Tiles(14, 4), Engine::Color(255, 255, 255), false)
    {
    }
    // Only the model shrinks here: S(1.0f) leaves the texture at full scale, so its coordinates
    // just move by (0.0625, 0.875).
    ObsidianShardItemBlock::ObsidianShardItemBlock()
        : TransformedItemModelBlock(S(0.75f) * Rx(4.0f) * Rz(3.0f), S(1.0f) * Tiles(1, 14), Engine::Color(255, 255, 255),
                                    false)
    {
    }
    CopperLumpItemBlock::CopperLumpItemBlock()
        : TransformedItemModelBlock(Rx(0.0f) * Rz(2.0f), Tiles(15, 3), Engine::Color(136, 74, 36), false)
    {
    }
    // The negative angle turns the model about X the opposite way from chalk's, by the same
    // amount.
    BoneItemBlock::BoneItemBlock()
        : TransformedItemModelBlock(Rx(-1.0f) * Rz(1.0f), Tiles(1, 7), Engine::Color(204, 181, 162), false)
    {
    }
} // namespace Game
