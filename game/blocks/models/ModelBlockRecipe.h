#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector3.h"

namespace Engine
{
    class BatchRenderer3D;
    class Model;
    class ModelMeshPart;
}

namespace Game
{
    class BlockDrawContext;
    class BlockMesh;
    class MinerComponent;
    class ParticleSystemBase;
    class TerrainSubsystem;

    // A quarter turn in radians, as the model blocks turn their meshes about an axis (the float nearest
    // to pi / 2).
    inline constexpr float QuarterTurn = 1.5707964f;

    // One mesh of a content model as the model blocks build from it: its first part and the absolute
    // transform of its bone. Holds the model, so the part's data stays while the blocks build.
    struct ModelMeshSource
    {
        std::shared_ptr<Engine::Model> Model;
        const Engine::ModelMeshPart* Part = nullptr;
        Engine::Matrix BoneTransform = Engine::Matrix::Identity;
    };

    // The way every model block builds its meshes and chooses its facing. The blocks build all the
    // meshes they will ever draw once, when they initialise, from meshes of content models placed
    // into the cell by fixed matrices (products apply the left factor first), with their texture
    // coordinates moved onto atlas slots; emitting a cell is then a table lookup. Models stand on
    // y = 0 with their footprint centred on x = z = 0; rotation codes 0..3 turn a model by quarter
    // turns about +Y so that its +Z side faces the cell face of that number.
    class ModelBlockRecipe
    {
    public:
        // The named model and its named mesh; a name the content lacks is an error.
        static ModelMeshSource GetMesh(const std::string& modelName, const std::string& meshName);
        // The named model's first mesh, whatever its name; a model without meshes is an error.
        static ModelMeshSource FirstMesh(const std::string& modelName);

        // Appends the mesh's part under its bone transform times the placement.
        static void AddPart(BlockMesh& target, const ModelMeshSource& source, const Engine::Matrix& placement,
                            bool flipWinding = false, Engine::Color color = Engine::Color::White);

        // The texture translation that moves coordinates authored for the tile at the atlas origin
        // onto slot s of the 16 x 16 atlas.
        static Engine::Matrix AtlasTranslation(int slot);
        // Turns tile coordinates about the tile's centre (counter-clockwise in (u, v) for a positive
        // angle), and mirrors them in v about it.
        static Engine::Matrix TileTurn(float angle);
        static Engine::Matrix TileMirrorV();

        // The terrain placements: upright, turned by rotation code r, into the cell; the same mirrored
        // top to bottom (y -> 1 - y; add it with the winding flipped); raised by h without a turn.
        static Engine::Matrix Upright(int rotation);
        static Engine::Matrix UpsideDown(int rotation);
        static Engine::Matrix Raised(float height);
        // A cell-high model centred on the item view's origin.
        static Engine::Matrix Item();

        // A new mesh: the scratch mesh's copy, moved onto the atlas slot, with the triangle sides that
        // let the mesher drop faces its neighbours hide.
        static std::unique_ptr<BlockMesh> OnSlot(const BlockMesh& scratch, int slot);
        static void OnSlot(const BlockMesh& scratch, int slot, BlockMesh& target);
        // Finishes a mesh that the mesher draws whole, whatever its neighbours hide: no triangle
        // sides, and the lists' spare room released.
        static void DrawnWhole(BlockMesh& mesh);

        // The direction the placing creature looks, from its creature model's eye rotation; straight
        // ahead (-Z) when the miner has no creature model.
        static Engine::Vector3 ViewDirection(const MinerComponent* miner);
        // The horizontal facing rule: the scores of the view direction along +Z, +X, -Z, -X; the first
        // equal to the largest wins (ties go to the earlier one) and the table maps it to the code.
        static int HorizontalFacing(const Engine::Vector3& direction, const std::array<int, 4>& table);
        static int HorizontalFacing(const MinerComponent* miner,
                                    const std::array<int, 4>& table = CommonFacingTable);

        // What the paintable model blocks share. Debris: in the palette colour on the painted tile when
        // painted, white on the plain tile otherwise.
        static std::unique_ptr<ParticleSystemBase> PaintableDebris(TerrainSubsystem* terrain,
                                                                   const Engine::Vector3& position, float strength,
                                                                   float debrisSize, std::optional<int> colour,
                                                                   int paintedSlot, int plainSlot);
        // The painted item mesh in the draw colour times the palette colour, or the plain one.
        static void DrawPaintable(Engine::BatchRenderer3D& renderer, const BlockMesh& plain, const BlockMesh& painted,
                                  std::optional<int> colour, Engine::Color color, float size,
                                  const Engine::Matrix& matrix, const BlockDrawContext* context);
        // The unpainted value, then one of each palette colour (data written by the class's setter).
        static std::vector<int> PaintableCatalogue(int content, int (*setColour)(int, std::optional<int>));

        // The code of the horizontal face turned towards the viewer, so that a model's +Z side
        // faces the player.
        static constexpr std::array<int, 4> CommonFacingTable{2, 3, 0, 1};
        // The category of painted values of paintable blocks.
        static constexpr const char* PaintedCategory = "Painted";
    };
} // namespace Game
