/*
 * Shared steps for blocks made from models: fetch a mesh part, place it in a cell, move its
 * texture to an atlas tile, and draw, list or break the block in plain or painted form. The
 * matrices are written for row vectors, so the leftmost factor acts first. Texture matrices assume
 * coordinates still within tile 0, so TileTurn and TileMirrorV have to be applied before
 * AtlasTranslation. The facing helpers turn a miner's view into one of four table entries and also
 * work without a miner.
 */
#include "game/blocks/models/ModelBlockRecipe.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/graphics/Model.h"
#include "engine/math/Quaternion.h"
#include "engine/media/ContentCache.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockRegistry.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/CellValue.h"
#include "game/view/PaletteSubsystem.h"

namespace Game
{
    namespace
    {
        // The atlas is 16 tiles wide, so a tile spans 1/16 and the centre of tile 0 is at (1/32,
        // 1/32).
        constexpr float halfTile = 1.0f / 32.0f;
    } // namespace

    ModelMeshSource ModelBlockRecipe::GetMesh(const std::string& modelName, const std::string& meshName)
    {
        ModelMeshSource source;
        source.Model = Engine::ContentCache::Get<std::shared_ptr<Engine::Model>>(modelName);
        Engine::ModelMesh* mesh = source.Model->FindMesh(meshName, true);
        // Part is a bare pointer into the model, so it must not be used after the model is gone.
        // Only the mesh's first part is taken, and the mesh must have at least one.
        source.Part = mesh->MeshParts()[0].get();
        source.BoneTransform = BlockMesh::AbsoluteTransformModelBone(*mesh->ParentBone);
        return source;
    }

    ModelMeshSource ModelBlockRecipe::FirstMesh(const std::string& modelName)
    {
        ModelMeshSource source;
        source.Model = Engine::ContentCache::Get<std::shared_ptr<Engine::Model>>(modelName);
        // The check comes before the element access below, so a model without meshes ends in an
        // error that names it.
        if (source.Model->Meshes().Count() == 0)
            throw Engine::InvalidOperationException("The model " + modelName + " has no mesh.");
        const Engine::ModelMesh& mesh = *source.Model->Meshes()[0];
        source.Part = mesh.MeshParts()[0].get();
        source.BoneTransform = BlockMesh::AbsoluteTransformModelBone(*mesh.ParentBone);
        return source;
    }

    void ModelBlockRecipe::AddPart(BlockMesh& target, const ModelMeshSource& source, const Engine::Matrix& placement,
                                   bool flipWinding, Engine::Color color)
    {
        // The bone transform acts first and brings the part into the model's space, where the
        // placement expects it. A placement that mirrors, such as UpsideDown, needs flipWinding to
        // keep the faces outwards.
        target.AppendModelMeshPart(*source.Part, source.BoneTransform * placement, false, flipWinding, false, false,
                                   color);
    }

    Engine::Matrix ModelBlockRecipe::AtlasTranslation(int slot)
    {
        // The remainder gives the column and the quotient the row: slot 23 is column 7, row 1, an
        // offset of (0.4375, 0.0625).
        return Engine::Matrix::CreateTranslation(static_cast<float>(slot % 16) / 16.0f,
                                                 static_cast<float>(slot / 16) / 16.0f, 0.0f);
    }

    Engine::Matrix ModelBlockRecipe::TileTurn(float angle)
    {
        // The tile's centre is moved to the origin, turned and moved back, so a quarter turn maps
        // the tile onto itself. Turning about (0, 0) would swing the coordinates into other tiles.
        return Engine::Matrix::CreateTranslation(-halfTile, -halfTile, 0.0f) * Engine::Matrix::CreateRotationZ(angle) *
               Engine::Matrix::CreateTranslation(halfTile, halfTile, 0.0f);
    }

    Engine::Matrix ModelBlockRecipe::TileMirrorV()
    {
        // The result is v' = 1/16 - v with u unchanged, so v = 1/64 becomes 3/64 and stays in the
        // tile.
        return Engine::Matrix::CreateTranslation(-halfTile, -halfTile, 0.0f) * Engine::Matrix::CreateScale(1.0f, -1.0f, 1.0f) *
               Engine::Matrix::CreateTranslation(halfTile, halfTile, 0.0f);
    }

    Engine::Matrix ModelBlockRecipe::Upright(int rotation)
    {
        // The turn must precede the shift: the model is centred on x = z = 0, and turning it after
        // the move would carry it out of the cell.
        return Engine::Matrix::CreateRotationY(static_cast<float>(rotation) * QuarterTurn) *
               Engine::Matrix::CreateTranslation(0.5f, 0.0f, 0.5f);
    }

    Engine::Matrix ModelBlockRecipe::UpsideDown(int rotation)
    {
        // Together the three y steps give y' = 1 - y, so a base at 0 ends at the cell's top and
        // 0.25 becomes 0.75. This is a mirroring and not a turn, so it reverses the winding.
        return Engine::Matrix::CreateRotationY(static_cast<float>(rotation) * QuarterTurn) *
               Engine::Matrix::CreateTranslation(0.5f, -0.5f, 0.5f) * Engine::Matrix::CreateScale(1.0f, -1.0f, 1.0f) *
               Engine::Matrix::CreateTranslation(0.0f, 0.5f, 0.0f);
    }

    Engine::Matrix ModelBlockRecipe::Raised(float height)
    {
        return Engine::Matrix::CreateTranslation(0.5f, height, 0.5f);
    }

    Engine::Matrix ModelBlockRecipe::Item()
    {
        // Centres a model one cell high on the origin, from -0.5 to 0.5; x and z are already
        // centred in model space.
        return Engine::Matrix::CreateTranslation(0.0f, -0.5f, 0.0f);
    }

    std::unique_ptr<BlockMesh> ModelBlockRecipe::OnSlot(const BlockMesh& scratch, int slot)
    {
        auto mesh = std::make_unique<BlockMesh>();
        OnSlot(scratch, slot, *mesh);
        return mesh;
    }

    void ModelBlockRecipe::OnSlot(const BlockMesh& scratch, int slot, BlockMesh& target)
    {
        // The scratch mesh is left as it was and can serve for further slots. The target should
        // start empty, because the texture shift below also moves whatever it already held.
        target.AppendBlockMesh(scratch);
        target.TransformTextureCoordinates(AtlasTranslation(slot), -1);
        // Sides are made after the shift, so they are built from the final texture coordinates.
        target.GenerateSides();
        target.Trim();
    }

    void ModelBlockRecipe::DrawnWhole(BlockMesh& mesh)
    {
        // Undoes the GenerateSides step for a mesh that came from OnSlot.
        mesh.Sides.reset();
        mesh.Trim();
    }

    Engine::Vector3 ModelBlockRecipe::ViewDirection(const MinerComponent* miner)
    {
        const CreatureHub* creature = miner ? miner->Creature() : nullptr;
        const CreatureModelComponent* model = creature ? creature->CreatureModel() : nullptr;
        // A missing miner, creature or model all end here, so such callers get the same fixed
        // direction each time.
        if (!model)
            return Engine::Matrix::Identity.Forward();
        return Engine::Matrix::CreateFromQuaternion(model->EyeRotation()).Forward();
    }

    int ModelBlockRecipe::HorizontalFacing(const Engine::Vector3& f, const std::array<int, 4>& table)
    {
        // Height is ignored. For (0.6, -0.5, -0.3) the scores are -0.3, 0.6, 0.3 and -0.6, so
        // entry 1 of the table is returned.
        const float scores[4] = {f.Z, f.X, -f.Z, -f.X};
        float largest = std::max(std::max(scores[0], scores[1]), std::max(scores[2], scores[3]));
        for (std::size_t i = 0; i < 4; ++i)
            if (scores[i] == largest)
                return table[i];
        // Only a direction with a NaN gets here.
        return 0;
    }

    int ModelBlockRecipe::HorizontalFacing(const MinerComponent* miner, const std::array<int, 4>& table)
    {
        return HorizontalFacing(ViewDirection(miner), table);
    }

    std::unique_ptr<ParticleSystemBase> ModelBlockRecipe::PaintableDebris(TerrainSubsystem* terrain,
                                                                          const Engine::Vector3& position,
                                                                          float strength, float debrisSize,
                                                                          std::optional<int> colour, int paintedSlot,
                                                                          int plainSlot)
    {
        // Tile and tint go together: the palette colour is used with the painted slot, white with
        // the plain one.
        if (colour)
            return std::make_unique<BlockDebrisParticleSystem>(terrain, position, strength, debrisSize,
                                                               PaletteSubsystem::PaletteColourFromTerrain(terrain, *colour),
                                                               paintedSlot);
        return std::make_unique<BlockDebrisParticleSystem>(terrain, position, strength, debrisSize, Engine::Color::White,
                                                           plainSlot);
    }

    void ModelBlockRecipe::DrawPaintable(Engine::BatchRenderer3D& renderer, const BlockMesh& plain,
                                         const BlockMesh& painted, std::optional<int> colour, Engine::Color color,
                                         float size, const Engine::Matrix& matrix, const BlockDrawContext* context)
    {
        // The caller's colour is multiplied with the palette colour, so any tint meant only for
        // the plain mesh must be left out of it when there is paint.
        if (colour)
            BlockRegistry::DrawMeshAsItem(renderer, painted,
                                          color * PaletteSubsystem::PaletteColourFromDrawContext(context, *colour), size,
                                          matrix, context);
        else
            BlockRegistry::DrawMeshAsItem(renderer, plain, color, size, matrix, context);
    }

    std::vector<int> ModelBlockRecipe::PaintableCatalogue(int content, int (*setColour)(int, std::optional<int>))
    {
        // The list has 17 values, the unpainted one first and then colours 0 to 15 in order. Each
        // starts from data 0, so the other state bits are clear unless setColour sets them.
        std::vector<int> values{CellValue::Make(content, 0, setColour(0, std::nullopt))};
        for (int c = 0; c < 16; ++c)
            values.push_back(CellValue::Make(content, 0, setColour(0, c)));
        return values;
    }
} // namespace Game
