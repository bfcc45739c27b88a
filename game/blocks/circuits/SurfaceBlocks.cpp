/*
 * Implements boards with a separate surface mesh in two placed forms: standing or hanging in eight
 * rotations, and fixed to one of four walls. The standing form is the one that places both: its
 * GetPlacement switches to the wall content when a side face is hit, and a broken wall board drops
 * the standing content again. The forms pack paint into different data bits, so a colour that
 * crosses over is decoded by one class's GetColour and encoded by the other's SetColour.
 * Initialize prepares meshes, boxes and normals per variant, and later calls pick from those
 * arrays by the cell's data.
 */
#include "game/blocks/circuits/SurfaceBlocks.h"

#include <limits>

#include "engine/math/Vector2.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/MountedCircuitBlock.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/subsystems/circuits/ActuatorElements.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/particles/ParticleSystemBase.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/view/PaletteSubsystem.h"

namespace Game
{
    namespace
    {
        // Both angles are in radians: standing boards turn in steps of 45 degrees, wall boards in
        // steps of 90.
        constexpr float eighthTurn = 0.78539819f;
        constexpr float quarterTurn = 1.5707964f;

        // Makes the unpainted and the painted copy of one shape, which differ only in the atlas
        // tile their texture coordinates are moved to. Both targets must come in empty: the shape
        // is appended, and the texture move then applies to the whole mesh, including anything
        // that was there before. The scratch mesh itself is left unshifted.
        void OnSlots(const BlockMesh& scratch, int ownSlot, int paintedSlot, BlockMesh& own, BlockMesh& painted)
        {
            own.AppendBlockMesh(scratch);
            own.TransformTextureCoordinates(ModelBlockRecipe::AtlasTranslation(ownSlot), -1);
            own.Trim();
            painted.AppendBlockMesh(scratch);
            painted.TransformTextureCoordinates(ModelBlockRecipe::AtlasTranslation(paintedSlot), -1);
            painted.Trim();
        }

        // Inputs on every connector that the element on the mounting face has.
        std::optional<CircuitConnectorType> InputOnMountingFace(int mountingFace, int face, int connectorFace)
        {
            // Two tests in one: the question must concern the face that carries the element, and
            // that face must have a connector towards connectorFace. An empty direction means
            // there is no such connector.
            if (face != mountingFace || !CircuitSubsystem::GetConnectorDirection(mountingFace, 0, connectorFace))
                return std::nullopt;
            return CircuitConnectorType::Input;
        }
    } // namespace

    // ---- Standing boards ----

    StandingSurfaceBlockBase::StandingSurfaceBlockBase(std::string modelName, int paintedAtlasSlot, int wallContent)
        : ModelName(std::move(modelName)), PaintedAtlasSlot(paintedAtlasSlot), WallContent(wallContent)
    {
    }

    // Bit 4 says whether the board is painted and bits 5-8 hold the colour. The separate flag is
    // what tells colour 0 from no paint: 0x10 gives colour 0, while 0x00 gives nullopt.
    std::optional<int> StandingSurfaceBlockBase::GetColour(int data)
    {
        if ((data & 0x10) == 0)
            return std::nullopt;
        return (data >> 5) & 15;
    }

    // Clears flag and colour together (0x1F0 is bits 4-8) before writing, so no bits of an earlier
    // colour remain and the rotation and hanging bits below are kept. With data 3 and colour 5 the
    // result is 3 | 0x10 | 0xA0 = 0xB3, and GetColour reads 5 back. Colours above 15 wrap to their
    // low four bits.
    int StandingSurfaceBlockBase::SetColour(int data, std::optional<int> colour)
    {
        if (!colour)
            return data & ~0x1F0;
        return (data & ~0x1F0) | 0x10 | ((*colour & 15) << 5);
    }

    // Fills each variant's meshes, boxes, facing direction and normal, then the two item meshes.
    // The meshes are appended to, so this is meant to run once per block object, before anything
    // is drawn or placed.
    void StandingSurfaceBlockBase::Initialize()
    {
        const ModelMeshSource board = ModelBlockRecipe::GetMesh(ModelName, BoardMeshName);
        const ModelMeshSource stand = ModelBlockRecipe::GetMesh(ModelName, StandMeshName);
        const ModelMeshSource surface = ModelBlockRecipe::GetMesh(ModelName, SurfaceMeshName);
        for (int v = 0; v < VariantCount; ++v)
        {
            const auto i = static_cast<std::size_t>(v);
            const bool upsideDown = v >= 8;
            // The low three bits of the variant are the rotation and variants from 8 up hang: v =
            // 10 is turned by 2 * 45 = 90 degrees and hanging. The turn comes before the move to
            // the cell's centre, so the board spins about its own axis and not about the cell's
            // corner.
            Engine::Matrix placement = Engine::Matrix::CreateRotationY(static_cast<float>(v & 7) * eighthTurn) *
                                       Engine::Matrix::CreateTranslation(0.5f, 0.0f, 0.5f);
            // Hanging: mirrored top to bottom inside the cell, y -> 1 - y.
            if (upsideDown)
                placement = placement * Engine::Matrix::CreateScale(1.0f, -1.0f, 1.0f) *
                            Engine::Matrix::CreateTranslation(0.0f, 1.0f, 0.0f);
            // The mirroring changes only the vertical axis and this direction is horizontal, so
            // variant v + 8 faces the same way as variant v. RotationFacing relies on that when it
            // looks at the first eight alone.
            FacingDirections[i] = placement.Forward();
            BlockMesh boardMesh, standMesh;
            // Mirroring reverses the winding of triangles, so AddPart is told which parts are
            // mirrored. Board and stand are kept as separate meshes at first because each needs
            // its own collision box.
            ModelBlockRecipe::AddPart(boardMesh, board, placement, upsideDown);
            ModelBlockRecipe::AddPart(standMesh, stand, placement, upsideDown);
            BlockMesh scratch;
            scratch.AppendBlockMesh(boardMesh);
            scratch.AppendBlockMesh(standMesh);
            OnSlots(scratch, AtlasSlot, PaintedAtlasSlot, VariantMeshes[i], PaintedVariantMeshes[i]);
            // One tight box for the board and one for the stand, so the empty space beside a
            // narrow stand does not become solid as it would with a single box around both.
            VariantCollisionBoxes[i] = {boardMesh.CalculateBoundingBox(), standMesh.CalculateBoundingBox()};
            ModelBlockRecipe::AddPart(SurfaceMeshes[i], surface, placement, upsideDown);
            // The surface looks opposite to the facing direction. As placement matches the facing
            // direction to the player's view, the surface ends up turned back towards the player.
            SurfaceNormals[i] = -placement.Forward();
            // The mirrored surface keeps its writing the right way up.
            if (upsideDown)
                for (int k = 0; k < SurfaceMeshes[i].Vertices.Count(); ++k)
                {
                    // Has to be a reference, since the change below must reach the vertex stored
                    // in the mesh.
                    Engine::Vector2& uv = SurfaceMeshes[i].Vertices[k].TextureCoordinates;
                    // Turning the geometry over also turns its texture over; this second flip
                    // cancels that, for example 0.25 becomes 0.75.
                    uv.Y = 1.0f - uv.Y;
                }
            SurfaceMeshes[i].Trim();
        }
        // Items are not moved to a cell's centre; the model is only lowered, so that it is drawn
        // around a point up the board instead of around its foot.
        const Engine::Matrix item = Engine::Matrix::CreateTranslation(0.0f, -0.6f, 0.0f);
        BlockMesh scratch;
        ModelBlockRecipe::AddPart(scratch, board, item);
        ModelBlockRecipe::AddPart(scratch, stand, item);
        OnSlots(scratch, AtlasSlot, PaintedAtlasSlot, ItemMesh, PaintedItemMesh);
        BlockType::Initialize();
    }

    void StandingSurfaceBlockBase::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value,
                                                       int x, int y, int z) const
    {
        const int data = CellValue::Data(value);
        const auto v = static_cast<std::size_t>(GetVariant(data));
        // A painted board uses the mesh on the paintable tile, tinted with the palette colour; an
        // unpainted one uses its own tile with plain white, which leaves the texture's colours as
        // they are. Colour 0 still counts as painted, because the test is on the optional and not
        // on the number.
        if (std::optional<int> colour = GetColour(data))
            generator.GenerateShadedMeshVertices(x, y, z, PaintedVariantMeshes[v],
                                                 PaletteSubsystem::WorldPaletteColourColourIndex(generator, colour),
                                                 std::nullopt, nullptr, *geometry.SubsetOpaque);
        else
            generator.GenerateShadedMeshVertices(x, y, z, VariantMeshes[v], Engine::Color::White, std::nullopt, nullptr,
                                                 *geometry.SubsetOpaque);
        // The stub that joins the board to the wires of the face it stands on.
        generator.GenerateWireVertices(value, x, y, z, GetMountingFace(data), 0.01f, Engine::Vector2(0.0f, 0.0f),
                                       *geometry.SubsetOpaque);
    }

    void StandingSurfaceBlockBase::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color,
                                              float size, const Engine::Matrix& matrix,
                                              const BlockDrawContext* context) const
    {
        ModelBlockRecipe::DrawPaintable(renderer, ItemMesh, PaintedItemMesh, GetColour(CellValue::Data(value)), color,
                                        size * 1.25f, matrix, context);
    }

    // The span points into the block's own array and is not a copy, so it stays valid as long as
    // the block object does.
    std::span<const Engine::BoundingBox> StandingSurfaceBlockBase::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        return VariantCollisionBoxes[static_cast<std::size_t>(GetVariant(CellValue::Data(value)))];
    }

    // Finds the rotation whose facing direction lies closest to the given one, by the largest dot
    // product. With eight directions 45 degrees apart the horizontal error is at most 22.5
    // degrees. Needs Initialize to have filled FacingDirections.
    int StandingSurfaceBlockBase::RotationFacing(const Engine::Vector3& direction) const
    {
        float best = std::numeric_limits<float>::lowest();
        int rotation = 0;
        for (int r = 0; r < 8; ++r)
        {
            const float score = Engine::Vector3::Dot(direction, FacingDirections[static_cast<std::size_t>(r)]);
            // The strict comparison keeps the lower rotation on a tie. A direction straight up or
            // down scores 0 against all eight, so it yields rotation 0.
            if (score > best)
            {
                best = score;
                rotation = r;
            }
        }
        return rotation;
    }

    // Chooses between the two forms by the face that was hit: 0-3 give the wall content, 4 a
    // standing board and 5 a hanging one. New data is built up from 0, so paint is the only thing
    // taken over from the item's value.
    BlockPlacement StandingSurfaceBlockBase::GetPlacement(TerrainSubsystem*, MinerComponent* miner, int value,
                                                          const TerrainRaycastHit& hit) const
    {
        const std::optional<int> colour = GetColour(CellValue::Data(value));
        const int face = hit.CellFace.Face;
        BlockPlacement placement;
        placement.CellFace = hit.CellFace;
        if (face < 4)
        {
            // The colour goes through the wall class's own SetColour because its bits lie
            // elsewhere: colour 5 is 0xB0 in a standing board but 0x2C in a wall board, to which
            // face 3 adds up to 0x2F.
            placement.Value =
                CellValue::Make(WallContent, 0, WallSurfaceBlockBase::SetFace(WallSurfaceBlockBase::SetColour(0, colour), face));
            return placement;
        }
        const int rotation = RotationFacing(ModelBlockRecipe::ViewDirection(miner));
        // Each setter changes its own bits and leaves the others, so paint, rotation and the
        // hanging bit can be combined in one chain.
        const int data = SetIsUpsideDown(SetRotation(SetColour(0, colour), rotation), face == 5);
        placement.Value = CellValue::Make(BlockIndex, 0, data);
        return placement;
    }

    void StandingSurfaceBlockBase::CollectDrops(TerrainSubsystem*, int oldValue, int, int,
                                                Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        showDebris = true;
        // Rotation and the hanging bit are dropped and paint is kept, so boards of one colour give
        // the same item value however they were placed.
        drops.Add(BlockDropEntry{CellValue::Make(BlockIndex, 0, SetColour(0, GetColour(CellValue::Data(oldValue)))), 1});
    }

    std::unique_ptr<ParticleSystemBase> StandingSurfaceBlockBase::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                                        const Engine::Vector3& position,
                                                                                        int value, float strength) const
    {
        return ModelBlockRecipe::PaintableDebris(terrain, position, strength, DebrisSize,
                                                 GetColour(CellValue::Data(value)), PaintedAtlasSlot, AtlasSlot);
    }

    std::string StandingSurfaceBlockBase::GetDisplayName(TerrainSubsystem* terrain, int value) const
    {
        return PaletteSubsystem::PaintedDisplayName(terrain, GetPaintColor(value), DisplayName);
    }

    std::string StandingSurfaceBlockBase::GetCategory(int value) const
    {
        return GetPaintColor(value) ? ModelBlockRecipe::PaintedCategory : Category;
    }

    // Passes this class's SetColour along, so that the catalogue's values use the same paint bits
    // that GetColour reads.
    std::vector<int> StandingSurfaceBlockBase::EnumerateCatalogValues() const
    {
        return ModelBlockRecipe::PaintableCatalogue(BlockIndex, &SetColour);
    }

    std::optional<int> StandingSurfaceBlockBase::GetPaintColor(int value) const
    {
        return GetColour(CellValue::Data(value));
    }

    // Replaces the paint and nothing else, so a placed board keeps its rotation and its hanging
    // bit. A colour of nullopt strips the paint.
    int StandingSurfaceBlockBase::Paint(TerrainSubsystem*, int value, std::optional<int> colour) const
    {
        return CellValue::WithData(value, SetColour(CellValue::Data(value), colour));
    }

    const BlockMesh& StandingSurfaceBlockBase::GetSurfaceMesh(int data) const
    {
        return SurfaceMeshes[static_cast<std::size_t>(GetVariant(data))];
    }

    // Indexed by the same variant as GetSurfaceMesh, so mesh and normal belong together when both
    // are asked for with the same data.
    Engine::Vector3 StandingSurfaceBlockBase::GetSurfaceNormal(int data) const
    {
        return SurfaceNormals[static_cast<std::size_t>(GetVariant(data))];
    }

    // The element sits on the mounting face alone. GetConnectorType takes its face from the same
    // data bits, which keeps the element and its connectors on one face.
    std::unique_ptr<CircuitElement> StandingSurfaceBlockBase::CreateCircuitElement(CircuitSubsystem& subsystem,
                                                                                   int value, int x, int y,
                                                                                   int z) const
    {
        return std::make_unique<SignMessageElement>(subsystem,
                                                    CellFace(x, y, z, GetMountingFace(CellValue::Data(value))));
    }

    std::optional<CircuitConnectorType> StandingSurfaceBlockBase::GetConnectorType(TerrainSubsystem*, int value,
                                                                                   int face, int connectorFace, int,
                                                                                   int, int) const
    {
        return InputOnMountingFace(GetMountingFace(CellValue::Data(value)), face, connectorFace);
    }

    int StandingSurfaceBlockBase::GetConnectionMask(int) const
    {
        return MountedCircuitBlock::EveryChannel;
    }

    // ---- Wall boards ----

    WallSurfaceBlockBase::WallSurfaceBlockBase(std::string modelName, int paintedAtlasSlot, int standingContent)
        : ModelName(std::move(modelName)), PaintedAtlasSlot(paintedAtlasSlot), StandingContent(standingContent)
    {
    }

    // Same scheme as the standing board but two bits lower: bit 2 is the paint flag and bits 3-6
    // hold the colour, above the face in bits 0-1.
    std::optional<int> WallSurfaceBlockBase::GetColour(int data)
    {
        if ((data & 4) == 0)
            return std::nullopt;
        return (data >> 3) & 15;
    }

    // The mask 0x7C covers flag and colour (bits 2-6), so the face survives repainting. Face 3
    // with colour 5 gives 3 | 4 | 40 = 47, and 47 >> 3 reads 5 back.
    int WallSurfaceBlockBase::SetColour(int data, std::optional<int> colour)
    {
        if (!colour)
            return data & ~0x7C;
        return (data & ~0x7C) | 4 | ((*colour & 15) << 3);
    }

    // Prepares one variant per wall face. There is no stand and no mirroring here, so each variant
    // has a single box and its surface's texture coordinates stay as the model has them.
    void WallSurfaceBlockBase::Initialize()
    {
        const ModelMeshSource board = ModelBlockRecipe::GetMesh(ModelName, BoardMeshName);
        const ModelMeshSource surface = ModelBlockRecipe::GetMesh(ModelName, SurfaceMeshName);
        for (int f = 0; f < VariantCount; ++f)
        {
            // The push comes before the turn, so each variant is pushed towards its own wall. For
            // f = 0 the model's origin lands at z = 0.5 - 0.46875 = 0.03125, just inside the cell;
            // pushing after the turn would send all four towards the same side.
            const auto i = static_cast<std::size_t>(f);
            // Pushed back against the supporting block, turned to face away from it, and lowered so
            // that the board sits about the middle of the cell.
            const Engine::Matrix placement = Engine::Matrix::CreateTranslation(0.0f, 0.0f, -0.46875f) *
                                             Engine::Matrix::CreateRotationY(static_cast<float>(f) * quarterTurn) *
                                             Engine::Matrix::CreateTranslation(0.5f, -0.3125f, 0.5f);
            BlockMesh boardMesh;
            ModelBlockRecipe::AddPart(boardMesh, board, placement);
            OnSlots(boardMesh, AtlasSlot, PaintedAtlasSlot, VariantMeshes[i], PaintedVariantMeshes[i]);
            VariantCollisionBoxes[i] = {boardMesh.CalculateBoundingBox()};
            ModelBlockRecipe::AddPart(SurfaceMeshes[i], surface, placement);
            SurfaceMeshes[i].Trim();
            // Points away from the wall, into the open part of the cell, opposite to the direction
            // of the push.
            SurfaceNormals[i] = -placement.Forward();
        }
        BlockMesh scratch;
        ModelBlockRecipe::AddPart(scratch, board, Engine::Matrix::CreateTranslation(0.0f, -0.6f, 0.0f));
        OnSlots(scratch, AtlasSlot, PaintedAtlasSlot, ItemMesh, PaintedItemMesh);
        BlockType::Initialize();
    }

    void WallSurfaceBlockBase::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value,
                                                   int x, int y, int z) const
    {
        const int data = CellValue::Data(value);
        const int face = GetFace(data);
        const auto f = static_cast<std::size_t>(face);
        // Follows the same rule as the standing form: a tinted paintable mesh if the flag is set,
        // otherwise the board's own tile in white.
        if (std::optional<int> colour = GetColour(data))
            generator.GenerateShadedMeshVertices(x, y, z, PaintedVariantMeshes[f],
                                                 PaletteSubsystem::WorldPaletteColourColourIndex(generator, colour),
                                                 std::nullopt, nullptr, *geometry.SubsetOpaque);
        else
            generator.GenerateShadedMeshVertices(x, y, z, VariantMeshes[f], Engine::Color::White, std::nullopt, nullptr,
                                                 *geometry.SubsetOpaque);
        // The wire is drawn on the wall face that holds the board, which is also the face
        // GetConnectorType answers for.
        generator.GenerateWireVertices(value, x, y, z, face, 0.375f, Engine::Vector2(0.0f, 0.0f),
                                       *geometry.SubsetOpaque);
    }

    void WallSurfaceBlockBase::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                          const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        ModelBlockRecipe::DrawPaintable(renderer, ItemMesh, PaintedItemMesh, GetColour(CellValue::Data(value)), color,
                                        size * 1.25f, matrix, context);
    }

    // The face alone selects the box; paint bits must be masked off first, which GetFace is relied
    // on to do, since they would index past the array.
    std::span<const Engine::BoundingBox> WallSurfaceBlockBase::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        return VariantCollisionBoxes[static_cast<std::size_t>(GetFace(CellValue::Data(value)))];
    }

    // Returns a default placement whatever was hit: wall boards come into the world through the
    // standing form's GetPlacement, which writes this content itself.
    BlockPlacement WallSurfaceBlockBase::GetPlacement(TerrainSubsystem*, MinerComponent*, int,
                                                      const TerrainRaycastHit&) const
    {
        return BlockPlacement{};
    }

    void WallSurfaceBlockBase::CollectDrops(TerrainSubsystem*, int oldValue, int, int,
                                            Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        showDebris = true;
        // Drops the standing content, since that is the form that can be placed. The paint is
        // decoded with this class's layout and encoded with the other's: wall data 0x2F, colour 5
        // on face 3, becomes item data 0xB0.
        drops.Add(BlockDropEntry{
            CellValue::Make(StandingContent, 0,
                            StandingSurfaceBlockBase::SetColour(0, GetColour(CellValue::Data(oldValue)))),
            1});
    }

    std::unique_ptr<ParticleSystemBase> WallSurfaceBlockBase::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                                    const Engine::Vector3& position,
                                                                                    int value, float strength) const
    {
        return ModelBlockRecipe::PaintableDebris(terrain, position, strength, DebrisSize,
                                                 GetColour(CellValue::Data(value)), PaintedAtlasSlot, AtlasSlot);
    }

    std::optional<int> WallSurfaceBlockBase::GetPaintColor(int value) const
    {
        return GetColour(CellValue::Data(value));
    }

    // Touches just the paint bits, so the board stays on its wall; nullopt returns it to its
    // unpainted look.
    int WallSurfaceBlockBase::Paint(TerrainSubsystem*, int value, std::optional<int> colour) const
    {
        return CellValue::WithData(value, SetColour(CellValue::Data(value), colour));
    }

    const BlockMesh& WallSurfaceBlockBase::GetSurfaceMesh(int data) const
    {
        return SurfaceMeshes[static_cast<std::size_t>(GetFace(data))];
    }

    // Shares its index with GetSurfaceMesh: the wall face picks both the surface and the direction
    // it looks in.
    Engine::Vector3 WallSurfaceBlockBase::GetSurfaceNormal(int data) const
    {
        return SurfaceNormals[static_cast<std::size_t>(GetFace(data))];
    }

    // The wall face is used directly as the element's face, with no conversion, because faces 0-3
    // are numbered alike in the data and in CellFace.
    std::unique_ptr<CircuitElement> WallSurfaceBlockBase::CreateCircuitElement(CircuitSubsystem& subsystem, int value,
                                                                               int x, int y, int z) const
    {
        return std::make_unique<SignMessageElement>(subsystem, CellFace(x, y, z, GetFace(CellValue::Data(value))));
    }

    // Faces other than the board's wall get nullopt, so wires on the cell's remaining faces do not
    // connect to it.
    std::optional<CircuitConnectorType> WallSurfaceBlockBase::GetConnectorType(TerrainSubsystem*, int value, int face,
                                                                               int connectorFace, int, int, int) const
    {
        return InputOnMountingFace(GetFace(CellValue::Data(value)), face, connectorFace);
    }

    int WallSurfaceBlockBase::GetConnectionMask(int) const
    {
        return MountedCircuitBlock::EveryChannel;
    }
} // namespace Game
