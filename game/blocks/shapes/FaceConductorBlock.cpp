/*
 * Keeps up to six wire slabs in one cell as a bit mask in the value's data, next to an optional
 * paint colour. Placement, removal, drops, collision, meshing and circuit queries read the mask
 * through GetFaceMask, and slab changes go back through SetFaceMask, so the cell value is the
 * whole state of a wire. The constructor prepares the boxes for each possible mask, and Initialize
 * builds the mesh that DrawAsItem needs. A hit on a wire carries a box index, which removal turns
 * straight back into a mask bit.
 */
#include "game/blocks/shapes/FaceConductorBlock.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/PaletteSubsystem.h"

namespace Game
{
    const Engine::Color FaceConductorBlock::UnpaintedColour(79, 36, 21, 255);

    namespace
    {
        constexpr float SlabThickness = 0.05f;

        // The wire's strip of the atlas: the top of slot 15.
        constexpr float StripLeft = 0.9375f;
        constexpr float StripWidth = 0.0625f;
        constexpr float StripHeight = 0.0055f;

        // A box of the item mesh, each face wound clockwise seen from outside and lit as its face.
        void AppendBox(BlockMesh& mesh, const Engine::Vector3& min, const Engine::Vector3& max)
        {
            // Each face gets four vertices of its own, since position, texture coordinates and
            // face number differ from face to face: 24 vertices and 36 indices a box.
            for (int face = 0; face < 6; ++face)
            {
                const Engine::Vector3 n = CellFace::FaceToVector3(face);
                // Two axes across the face.
                const Engine::Vector3 t = n.X != 0.0f ? Engine::Vector3(0, 1, 0) : Engine::Vector3(1, 0, 0);
                // With n and t this gives three perpendicular unit axes, so a and b of -1 or 1
                // reach the four corners of the face on a cube from -1 to 1. The corner lambda
                // then scales by the half extents and moves to the centre.
                const Engine::Vector3 u = Engine::Vector3::Cross(n, t);
                const Engine::Vector3 centre = 0.5f * (min + max);
                const Engine::Vector3 half = 0.5f * (max - min);
                auto corner = [&](float a, float b)
                {
                    Engine::Vector3 p = n + a * t + b * u;
                    return Engine::Vector3(centre.X + p.X * half.X, centre.Y + p.Y * half.Y, centre.Z + p.Z * half.Z);
                };
                Engine::Vector3 quad[4] = {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)};
                // Front faces wind clockwise seen from outside: the winding's normal points inwards.
                if (Engine::Vector3::Dot(Engine::Vector3::Cross(quad[1] - quad[0], quad[2] - quad[0]), n) > 0.0f)
                    std::swap(quad[1], quad[3]);
                // Taken before the vertices are added, so the indices below stay right when the
                // mesh already holds other faces. They are stored in 16 bits, which limits a mesh
                // to 65536 vertices.
                const int first = mesh.Vertices.Count();
                const Engine::Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                for (int k = 0; k < 4; ++k)
                {
                    BlockMeshVertex v;
                    v.Position = quad[k];
                    v.TextureCoordinates =
                        Engine::Vector2(StripLeft + StripWidth * uv[k].X, 0.0001f + StripHeight * uv[k].Y);
                    v.Color = Engine::Color::White;
                    v.Face = static_cast<std::uint8_t>(face);
                    mesh.Vertices.Add(v);
                }
                for (int i : {0, 1, 2, 2, 3, 0})
                    mesh.Indices.Add(static_cast<std::uint16_t>(first + i));
            }
        }
    } // namespace

    FaceConductorBlock::FaceConductorBlock()
    {
        // Example for the normal (0, 1, 0): p is (0.5, 0, 0.5), a is (0, 0, 0) and b is (1, 0.05,
        // 1), a thin slab on the floor of the cell.
        for (int i = 0; i < 6; ++i)
        {
            // The slab lies against the side of the cell opposite face i and faces i.
            const Engine::Vector3 n = CellFace::FaceToVector3(i);
            const Engine::Vector3 p = Engine::Vector3(0.5f) - 0.5f * n;
            Engine::Vector3 t, u;
            if (n.X == 0.0f && n.Y == 0.0f)
            {
                t = Engine::Vector3(1, 0, 0);
                u = Engine::Vector3(0, 1, 0);
            }
            else if (n.X == 0.0f)
            {
                t = Engine::Vector3(1, 0, 0);
                u = Engine::Vector3(0, 0, 1);
            }
            else
            {
                t = Engine::Vector3(0, 1, 0);
                u = Engine::Vector3(0, 0, 1);
            }
            const Engine::Vector3 a = p - 0.5f * t - 0.5f * u;
            const Engine::Vector3 b = p + 0.5f * t + 0.5f * u + SlabThickness * n;
            // For a normal along a negative axis b lies below a on that axis (0.95 against 1), so
            // the corners are sorted before the box is made.
            FaceBoxes[static_cast<std::size_t>(i)] =
                Engine::BoundingBox(Engine::Vector3::Min(a, b), Engine::Vector3::Max(a, b));
        }
        const Engine::BoundingBox none(Engine::Vector3(0.0f), Engine::Vector3(0.0f));
        // All 64 masks are laid out in advance because GetCollisionBoxes returns a span, which
        // needs storage that outlives the call.
        for (int mask = 0; mask < 64; ++mask)
            for (int i = 0; i < 6; ++i)
                BoxesByMask[static_cast<std::size_t>(mask)][static_cast<std::size_t>(i)] =
                    (mask & (1 << i)) != 0 ? FaceBoxes[static_cast<std::size_t>(i)] : none;
    }

    int FaceConductorBlock::GetFaceMask(int value)
    {
        return CellValue::Content(value) == Index ? CellValue::Data(value) & 0x3F : 0;
    }

    int FaceConductorBlock::SetFaceMask(int value, int mask)
    {
        // Only the six face bits are replaced, so the paint survives when slabs come and go. The
        // content is rewritten as well, so the result is a wire whatever content the value had.
        const int data = (CellValue::Data(value) & ~0x3F) | (mask & 0x3F);
        return CellValue::WithData((value & CellValue::LightMask) | Index, data);
    }

    std::optional<int> FaceConductorBlock::GetColour(int data)
    {
        // Colour 0 is a valid paint, so a bit of its own tells it from no paint.
        if ((data & 0x40) == 0)
            return std::nullopt;
        return (data >> 7) & 15;
    }

    int FaceConductorBlock::SetColour(int data, std::optional<int> colour)
    {
        // Clears bits 6 to 10, flag and colour together, so an old colour can't mix with the new
        // one and unpainted data holds no leftover. Colour 8 gives 64 + 1024 = 1088, which
        // GetColour reads back as 1088 >> 7 = 8.
        data &= ~0x7C0;
        if (colour)
            data |= 0x40 | ((*colour & 15) << 7);
        return data;
    }

    void FaceConductorBlock::Initialize()
    {
        // A short flat piece around the item's centre, drawn at twice its size like the other small
        // items.
        ItemMesh.Vertices.Clear();
        // Both lists are emptied first, so a repeated call does not stack a second box on the
        // first.
        ItemMesh.Indices.Clear();
        AppendBox(ItemMesh, Engine::Vector3(-0.25f, -0.03125f, -0.0625f), Engine::Vector3(0.25f, 0.03125f, 0.0625f));
        ItemMesh.Trim();
    }

    std::span<const Engine::BoundingBox> FaceConductorBlock::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        // The mask lies between 0 and 63, which keeps the index inside the table; a value of
        // another content gets the six empty boxes of mask 0.
        return BoxesByMask[static_cast<std::size_t>(GetFaceMask(value))];
    }

    void FaceConductorBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                                 int y, int z) const
    {
        const int mask = GetFaceMask(value);
        for (int i = 0; i < 6; ++i)
            if ((mask & (1 << i)) != 0)
                generator.GenerateWireVertices(value, x, y, z, i, 0.0f, Engine::Vector2(0.0f, 0.0f),
                                               *geometry.SubsetOpaque);
    }

    void FaceConductorBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                        const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        Engine::Color c;
        if (auto paint = GetPaintColor(value))
            c = color * PaletteSubsystem::PaletteColourFromDrawContext(context, *paint);
        else
            c = Engine::Color::MultiplyRgb(UnpaintedColour, 1.25f) * color;
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, c, 2.0f * size, matrix, context);
    }

    BlockPlacement FaceConductorBlock::GetPlacement(TerrainSubsystem* terrain, MinerComponent*, int value,
                                                    const TerrainRaycastHit& hit) const
    {
        // The slab goes into the cell in front of the face hit and lies against the block that was
        // hit. That is the side opposite face f of the new cell, hence bit f.
        const int f = hit.CellFace.Face;
        const Engine::Point3 target = hit.CellFace.Point() + CellFace::FaceToPoint3(f);
        // Without a terrain the target counts as value 0, with no slabs to join.
        const int v = terrain ? terrain->Terrain()->ReadCell(target.X, target.Y, target.Z) : 0;
        const int m = GetFaceMask(v);
        if ((m & (1 << f)) != 0)
            return BlockPlacement{};
        // A slab that would have to share its cell with a solid block would destroy that block.
        const int content = CellValue::Content(v);
        if (content != Contents::Air && content != Index && BlockRegistry::Block(v)->GetIsCollidable(v))
            return BlockPlacement{};
        // The slabs already there are merged in: mask 1 with face 4 hit gives 17. Everything but
        // the mask comes from the given value, so its paint applies to all slabs of the cell.
        return BlockPlacement{SetFaceMask(value, m | (1 << f)), hit.CellFace};
    }

    BlockPlacement FaceConductorBlock::GetRemovalResult(TerrainSubsystem*, MinerComponent*, int value, int,
                                                        const TerrainRaycastHit& hit) const
    {
        // The box index serves as the face number because absent slabs keep their place in the box
        // list. Mask 17 with box 4 hit leaves mask 1.
        const int k = hit.CollisionBoxIndex;
        return BlockPlacement{SetFaceMask(value, GetFaceMask(value) & ~(1 << k)), hit.CellFace};
    }

    void FaceConductorBlock::CollectDrops(TerrainSubsystem*, int oldValue, int newValue, int,
                                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        // Slabs in the old value that the new one lacks. From mask 17 to 1 that is bit 4, one
        // item; if another content takes the cell, its mask reads 0 and all slabs drop. Adding a
        // slab or repainting removes none, so it gives neither items nor debris.
        const int removed = GetFaceMask(oldValue) & ~GetFaceMask(newValue);
        // The item carries the paint alone, without light or face bits, so slabs from different
        // sides of a cell yield equal items.
        const int item = CellValue::Make(Index, 0, SetColour(0, GetPaintColor(oldValue)));
        bool any = false;
        for (int i = 0; i < 6; ++i)
            if ((removed & (1 << i)) != 0)
            {
                drops.Add(BlockDropEntry{item, 1});
                any = true;
            }
        showDebris = any;
    }

    std::vector<int> FaceConductorBlock::EnumerateCatalogValues() const
    {
        std::vector<int> values{Index};
        for (int c : {0, 8, 15, 11, 12, 13, 14})
            values.push_back(CellValue::Make(Index, 0, SetColour(0, c)));
        return values;
    }

    std::string FaceConductorBlock::GetDisplayName(TerrainSubsystem* terrain, int value) const
    {
        return PaletteSubsystem::PaintedDisplayName(terrain, GetPaintColor(value), DisplayName);
    }

    std::optional<int> FaceConductorBlock::GetPaintColor(int value) const
    {
        return GetColour(CellValue::Data(value));
    }

    int FaceConductorBlock::Paint(TerrainSubsystem*, int value, std::optional<int> color) const
    {
        return CellValue::WithData(value, SetColour(CellValue::Data(value), color));
    }

    std::optional<CircuitConnectorType> FaceConductorBlock::GetConnectorType(TerrainSubsystem*, int value, int face,
                                                                             int, int, int, int) const
    {
        if (!HasFace(value, face))
            return std::nullopt;
        return CircuitConnectorType::InputOutput;
    }

    int FaceConductorBlock::GetConnectionMask(int value) const
    {
        // One bit for a painted wire and all usable bits for an unpainted one. Colours 8 and 11
        // give 256 and 2048, which share no bit, while either shares one with the unpainted mask.
        if (auto colour = GetColour(CellValue::Data(value)))
            return 1 << *colour;
        return 0x7FFFFFFF;
    }

    int FaceConductorBlock::GetConnectedWireFaces(int value, int face) const
    {
        const int mask = GetFaceMask(value);
        if ((mask & (1 << face)) == 0)
            return 0;
        // The four faces that are neither this one nor its opposite each share an edge with it, so
        // a slab there touches this slab directly.
        const int opposite = CellFace::OppositeFace(face);
        int result = 1 << face;
        for (int i = 0; i < 6; ++i)
            if (i != face && i != opposite && (mask & (1 << i)) != 0)
                result |= 1 << i;
        // Must follow the loop, since the opposite slab counts only once a slab between the two
        // has been found. Floor and ceiling alone stay separate; add one on a wall and all three
        // are returned.
        if (result != (1 << face) && (mask & (1 << opposite)) != 0)
            result |= 1 << opposite;
        return result;
    }
} // namespace Game
