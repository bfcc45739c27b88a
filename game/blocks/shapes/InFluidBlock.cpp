/*
 * Puts plants and small mounted models into cells of the transparent fluid and draws them together
 * with that fluid. Placement starts from FluidBeyond, whose cell value supplies the data of the
 * new block, so the fluid's level and top flag carry over without being recomputed. Emitting a
 * cell takes two steps: the block's own geometry, then the inherited fluid geometry from the same
 * value. The mounted models depend on Initialize, which fills the meshes and boxes that drawing
 * and collision later only read.
 */
#include "game/blocks/shapes/InFluidBlock.h"

#include <cmath>
#include <optional>

#include "engine/math/MathHelpers.h"
#include "engine/platform/Time.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        // The value of the cell beyond the clicked face when it holds the transparent fluid (or a
        // block living in it), else none.
        std::optional<int> FluidBeyond(TerrainSubsystem* terrain, const TerrainRaycastHit& hit)
        {
            if (!terrain || !terrain->Terrain())
                return std::nullopt;
            const Engine::Point3 p = hit.CellFace.Point() + CellFace::FaceToPoint3(hit.CellFace.Face);
            const int value = terrain->Terrain()->ReadCell(p.X, p.Y, p.Z);
            // The cast accepts subclasses, so a cell with a plant or an urchin passes too, while
            // the opaque fluid, a sibling class, does not. A null block also fails the cast.
            if (!dynamic_cast<const TintedFluidBlock*>(BlockRegistry::Block(value)))
                return std::nullopt;
            return value;
        }

        Engine::Color TintAt(const BlockTintMap& map, TerrainSubsystem* terrain, const Engine::Vector3& position)
        {
            // Rounding with floor keeps negative positions in the right cell: -0.5 gives cell -1,
            // where a plain cast would give 0.
            return map.LookupAtCell(terrain ? terrain->Terrain() : nullptr, static_cast<int>(std::floor(position.X)),
                                    static_cast<int>(std::floor(position.Y)), static_cast<int>(std::floor(position.Z)));
        }
    } // namespace

    BlockPlacement InFluidBlock::GetPlacement(TerrainSubsystem* terrain, MinerComponent*, int,
                                              const TerrainRaycastHit& hit) const
    {
        const std::optional<int> fluid = FluidBeyond(terrain, hit);
        if (!fluid)
            return {};
        return BlockPlacement{CellValue::Make(BlockIndex, 0, CellValue::Data(*fluid)), hit.CellFace};
    }

    BlockPlacement MountedInFluidBlock::GetPlacement(TerrainSubsystem* terrain, MinerComponent*, int,
                                                     const TerrainRaycastHit& hit) const
    {
        const std::optional<int> fluid = FluidBeyond(terrain, hit);
        if (!fluid)
            return {};
        // The variant follows the frame in which the block is placed.
        const int variant = static_cast<int>(static_cast<unsigned>(Engine::Time::FrameIndex) % 4u);
        // Both setters clear their bits before writing, so a face and variant left by another
        // mounted block in that cell do not mix with the new ones. Data 19 (level 3, top free)
        // with face 2 and variant 3 becomes 19 + 512 + 6144 = 6675. The unsigned remainder above
        // keeps the variant in 0..3 even for a negative frame index.
        const int data = SetVariant(SetFace(CellValue::Data(*fluid), hit.CellFace.Face), variant);
        return BlockPlacement{CellValue::Make(BlockIndex, 0, data), hit.CellFace};
    }

    // Only a reference to the map is kept, so the map has to outlive the block.
    FluidPlantBlock::FluidPlantBlock(const BlockTintMap& tintMap, int spriteSlot)
        : TintMap(tintMap), SpriteSlot(spriteSlot)
    {
    }

    std::unique_ptr<ParticleSystemBase> FluidPlantBlock::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                               const Engine::Vector3& position, int,
                                                                               float strength) const
    {
        return std::make_unique<BlockDebrisParticleSystem>(terrain, position, 0.75f * strength, DebrisSize,
                                                           TintAt(TintMap, terrain, position), DebrisSlot);
    }

    void FluidPlantBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                     const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        const Engine::Color tint = TintMap.LookupForDrawContext(context);
        BlockRegistry::DrawFlatBlock(renderer, value, size, matrix, nullptr, color * tint, false, context);
    }

    void FluidPlantBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                              int y, int z) const
    {
        // Face -1 picks the sprite's tile. The sprite goes to the alpha-test subset, apart from
        // the fluid, which goes to the transparent ones.
        generator.GenerateCrossfaceVertices(value, x, y, z, TintMap.Lookup(*generator.Terrain(), x, y, z),
                                            GetAtlasSlotOfFace(-1, value), *geometry.SubsetAlphaTest);
        // Neighbouring fluid cells hide their faces towards this one, so without this call the
        // water would show a gap around the plant.
        TintedFluidBlock::EmitTerrainGeometry(generator, geometry, value, x, y, z);
    }

    int FluidPlantBlock::GetAtlasSlotOfFace(int face, int value) const
    {
        return face < 0 ? SpriteSlot : TintedFluidBlock::GetAtlasSlotOfFace(face, value);
    }

    // Indexed by variant, in blocks from the cell's centre. The factor makes the first entry
    // (-0.12, -0.15) and keeps each shift within 0.15 on either axis.
    const std::array<Engine::Vector2, 4> FluidDecorationBlock::VariantOffsets{
        Engine::Vector2(-0.8f, -1.0f) * 0.15f, Engine::Vector2(1.0f, -0.75f) * 0.15f,
        Engine::Vector2(-0.65f, 1.0f) * 0.15f, Engine::Vector2(0.9f, 0.7f) * 0.15f};

    // The two names are kept as pointers and read only in Initialize, so they must stay valid
    // until then, as string literals do.
    FluidDecorationBlock::FluidDecorationBlock(const char* modelName, const char* meshName,
                                               const std::array<Engine::Color, 4>& colours, Engine::Color itemColour,
                                               const Engine::Matrix& textureMove)
        : VariantColours(colours), modelName(modelName), meshName(meshName), itemColour(itemColour),
          textureMove(textureMove)
    {
    }

    Engine::Matrix FluidDecorationBlock::VariantTransform(int face, int variant)
    {
        using Engine::Matrix;
        constexpr float pi = Engine::MathHelpers::Pi;
        float a1 = 0.0f, a2 = 0.0f;
        // Faces 0 to 3 are quarter turns about the vertical axis; 4 and 5 tip the model in
        // opposite directions about X.
        if (face < 4)
            a2 = static_cast<float>(face) * pi / 2.0f;
        else if (face == 4)
            a1 = -pi / 2.0f;
        else
            a1 = pi / 2.0f;
        // Lying in the plane 0.49 behind the cell's centre (its -Z side), spun and moved by the
        // variant, then turned to the face.
        const Engine::Vector2& offset = VariantOffsets[static_cast<std::size_t>(variant)];
        // The spin comes before the shift, so the model turns about its own origin instead of
        // swinging round the cell's centre. For face 0 and variant 2 the spin is 4.3 radians and
        // the origin ends at (0.5 - 0.0975, 0.5 + 0.15, 0.5 - 0.49) = (0.4025, 0.65, 0.01), a
        // hundredth of a block off the cell's side.
        return Matrix::CreateRotationX(pi / 2.0f) *
               Matrix::CreateRotationZ(2.0f * static_cast<float>(variant) + 0.3f) *
               Matrix::CreateTranslation(offset.X, offset.Y, -0.49f) * Matrix::CreateRotationX(a1) *
               Matrix::CreateRotationY(a2) * Matrix::CreateTranslation(0.5f, 0.5f, 0.5f);
    }

    std::span<const Engine::BoundingBox> FluidDecorationBlock::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        const int data = CellValue::Data(value);
        const int face = GetFace(data);
        // Three bits can hold 6 or 7, whose index would run up to 31, past the last box at 5 x 4 +
        // 3 = 23.
        if (face > 5)
            return {};
        return VariantBoxes[static_cast<std::size_t>(face * 4 + GetVariant(data))];
    }

    std::unique_ptr<ParticleSystemBase> FluidDecorationBlock::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                                    const Engine::Vector3& position,
                                                                                    int, float strength) const
    {
        return std::make_unique<BlockDebrisParticleSystem>(terrain, position, 0.75f * strength, DebrisSize,
                                                           Engine::Color(64, 64, 64), AtlasSlot);
    }

    void FluidDecorationBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                          const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color * itemColour, 3.0f * size, matrix, context);
    }

    void FluidDecorationBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value,
                                                   int x, int y, int z) const
    {
        // Cell data starts at bit 14 of the value, so data bits 11-12 sit at 25-26 and the face
        // bits 8-10 at 22-24. These shifts read the same fields as GetVariant and GetFace.
        const int variant = (value >> 25) & 3;
        const int face = (value >> 22) & 7;
        if (face <= 5)
            generator.GenerateMeshVertices(x, y, z, VariantMeshes[static_cast<std::size_t>(face * 4 + variant)],
                                           VariantColours[static_cast<std::size_t>(variant)], std::nullopt,
                                           *geometry.SubsetOpaque);
        // This stands outside the face check, so a cell with face 6 or 7 still draws as water.
        TintedFluidBlock::EmitTerrainGeometry(generator, geometry, value, x, y, z);
    }

    // Has to run once, before anything is drawn or collided with. The meshes are appended to
    // without being cleared, so a second run would double their geometry.
    void FluidDecorationBlock::Initialize()
    {
        const ModelMeshSource decoration = ModelBlockRecipe::GetMesh(modelName, meshName);
        const ModelMeshSource stone = ModelBlockRecipe::GetMesh(modelName, ItemOnlyMeshName);
        for (int face = 0; face < 6; ++face)
            for (int variant = 0; variant < 4; ++variant)
            {
                const auto index = static_cast<std::size_t>(face * 4 + variant);
                BlockMesh& mesh = VariantMeshes[index];
                mesh.AppendModelMeshPart(*decoration.Part, decoration.BoneTransform * VariantTransform(face, variant),
                                         false, false, false, false, Engine::Color::White);
                mesh.TransformTextureCoordinates(textureMove, -1);
                mesh.Trim();
                // Measured on the finished mesh, so the box follows the variant's spin and shift
                // and matches what is drawn.
                VariantBoxes[index][0] = mesh.CalculateBoundingBox();
            }
        const Engine::Matrix lowered = Engine::Matrix::CreateTranslation(0.0f, -0.1f, 0.0f);
        ItemMesh.AppendModelMeshPart(*decoration.Part, decoration.BoneTransform * lowered, false, false, false, false,
                                     Engine::Color::White);
        ItemMesh.AppendModelMeshPart(*stone.Part, stone.BoneTransform * lowered, false, false, false, false,
                                     Engine::Color::White);
        ItemMesh.TransformTextureCoordinates(textureMove, -1);
        ItemMesh.Trim();
        // The fluid's own setup still has to run, as it fills the table by which cells are
        // recognised as the same fluid.
        TintedFluidBlock::Initialize();
    }

    FluidDecorationBlockA::FluidDecorationBlockA()
        : FluidDecorationBlock("Models/SeaUrchin", "SeaUrchin",
                               {Engine::Color(20, 20, 20), Engine::Color(50, 20, 20), Engine::Color(80, 30, 30),
                                Engine::Color(20, 20, 40)},
                               Engine::Color(40, 40, 40), Engine::Matrix::Identity)
    {
        // Bodies bump into its spines, and its handlers hear of it.
        IsBodyFlag = true;
    }

    bool FluidDecorationBlockA::GetIsCollidable(int) const
    {
        return true;
    }

    // The texture shift is in fractions of the atlas: 15/16 = 0.9375 and 3/16 = 0.1875.
    FluidDecorationBlockB::FluidDecorationBlockB()
        : FluidDecorationBlock("Models/Starfish", "Starfish",
                               {Engine::Color(100, 40, 20), Engine::Color(90, 30, 20), Engine::Color(100, 30, 30),
                                Engine::Color(80, 20, 10)},
                               Engine::Color(100, 40, 20), Engine::Matrix::CreateTranslation(0.9375f, 0.1875f, 0.0f))
    {
    }
} // namespace Game
