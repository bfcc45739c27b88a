// Builds the models of the model blocks from boxes and writes them as COLLADA documents, which the
// content packer turns into model content. Every model stands on y = 0 with its footprint centred on
// x = z = 0 and hangs each mesh on a bone of the mesh's name under a root bone. Vertices are
// position, normal and texture coordinates; triangles wind clockwise seen from the front, as the
// engine draws them.
//
// The slab and the stairs take their texture from the atlas slot their block chooses: their texture
// coordinates cover the tile at the atlas origin (0..1/16), each face mapped from its position in
// the cell, so that the pieces of a face continue one texture. The plain models keep atlas
// coordinates of their own tiles (the slots painted by cw_blockatlas).
//
// Usage: cw_blockmodels <output folder>; the same bytes on every run.
#include "engine/graphics/VertexDeclaration.h"
#include "engine/math/BoundingBox.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/media/data/ModelData.h"
#include "engine/media/data/collada/ModelFile.h"
#include "tools/GeneratedModel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
    using Engine::Vector2;
    using Engine::Vector3;

    using Vertex = Tools::ModelVertex;

    // Where a face's texture comes from: a tile of the atlas, or the tile at the atlas origin.
    constexpr int OriginTile = 0;

    // The outward directions of the six cell faces: +Z, +X, -Z, -X, +Y, -Y.
    const std::array<Vector3, 6> FaceNormals{Vector3(0, 0, 1), Vector3(1, 0, 0),  Vector3(0, 0, -1),
                                             Vector3(-1, 0, 0), Vector3(0, 1, 0), Vector3(0, -1, 0)};

    class MeshBuilder
    {
    public:
        std::vector<Vertex> Vertices;
        std::vector<std::uint16_t> Indices;

        // A box between min and max (model units) with the given faces (bit f for face f), each face
        // textured from its position in the cell on the tile of its slot.
        void Box(const Vector3& min, const Vector3& max, int faceMask, const std::array<int, 6>& slots)
        {
            for (int face = 0; face < 6; ++face)
                if ((faceMask & (1 << face)) != 0)
                    Face(min, max, face, slots[static_cast<std::size_t>(face)]);
        }

        void Box(const Vector3& min, const Vector3& max, int slot)
        {
            Box(min, max, 0x3F, {slot, slot, slot, slot, slot, slot});
        }

        // The same on the tile at (column, row), which may lie outside the atlas for models whose
        // blocks move their texture coordinates before drawing.
        void BoxOnTile(const Vector3& min, const Vector3& max, int column, int row)
        {
            for (int face = 0; face < 6; ++face)
                FaceOnTile(min, max, face, column, row);
        }

        // One face of the box, split into two triangles.
        void Face(const Vector3& min, const Vector3& max, int face, int slot)
        {
            FaceOnTile(min, max, face, slot % 16, slot / 16);
        }

        void FaceOnTile(const Vector3& min, const Vector3& max, int face, int column, int row)
        {
            const Vector3 n = FaceNormals[static_cast<std::size_t>(face)];
            std::array<Vector3, 4> corners;
            // The four corners of the face, going round it.
            if (face == 0 || face == 2)
            {
                float z = face == 0 ? max.Z : min.Z;
                corners = {Vector3(min.X, min.Y, z), Vector3(max.X, min.Y, z), Vector3(max.X, max.Y, z),
                           Vector3(min.X, max.Y, z)};
            }
            else if (face == 1 || face == 3)
            {
                float x = face == 1 ? max.X : min.X;
                corners = {Vector3(x, min.Y, min.Z), Vector3(x, min.Y, max.Z), Vector3(x, max.Y, max.Z),
                           Vector3(x, max.Y, min.Z)};
            }
            else
            {
                float y = face == 4 ? max.Y : min.Y;
                corners = {Vector3(min.X, y, min.Z), Vector3(max.X, y, min.Z), Vector3(max.X, y, max.Z),
                           Vector3(min.X, y, max.Z)};
            }
            // Clockwise seen from outside: the first triangle's normal by the right-hand rule points in.
            Vector3 cross = Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]);
            if (Vector3::Dot(cross, n) > 0.0f)
                std::swap(corners[1], corners[3]);
            auto base = static_cast<std::uint16_t>(Vertices.size());
            for (const Vector3& p : corners)
                Vertices.push_back(Vertex{p, n, TextureCoordinates(p, face, column, row)});
            for (int k : {0, 1, 2, 0, 2, 3})
                Indices.push_back(static_cast<std::uint16_t>(base + k));
        }

        // Added to y before texturing: 0.5 for the item models, which are centred on the origin
        // rather than standing on y = 0.
        float TextureYOffset = 0.0f;
        // Added to z before texturing, for models authored lying down that their blocks stand up.
        float TextureZOffset = 0.0f;

    private:
        // The position in the cell (x and z moved by 0.5) seen on the face, in tile units: u runs to
        // the right and v downwards as the face is looked at from outside; tops and bottoms run along
        // +X and +Z.
        Vector2 TextureCoordinates(const Vector3& p, int face, int column, int row) const
        {
            float x = p.X + 0.5f, y = p.Y + TextureYOffset, z = p.Z + 0.5f + TextureZOffset;
            float u = 0.0f, v = 0.0f;
            switch (face)
            {
            case 0: u = x, v = 1.0f - y; break;
            case 1: u = 1.0f - z, v = 1.0f - y; break;
            case 2: u = 1.0f - x, v = 1.0f - y; break;
            case 3: u = z, v = 1.0f - y; break;
            case 4: u = x, v = z; break;
            default: u = x, v = 1.0f - z; break;
            }
            return Vector2((static_cast<float>(column) + u) / 16.0f, (static_cast<float>(row) + v) / 16.0f);
        }
    };

    // A solid made of half-cell cubes on a 2 x 2 x 2 grid, cell (i, j, k) spanning x from i / 2 to
    // (i + 1) / 2 (before the move to the centred footprint), y from j / 2 and z from k / 2. Only the
    // faces between a filled and an empty cube (or the outside) are made, so the solid has no inner
    // faces and its outer faces lie on the cell's planes where it touches them.
    struct HalfCubes
    {
        std::array<bool, 8> Filled{};

        void Fill(int i0, int i1, int j0, int j1, int k0, int k1)
        {
            for (int i = i0; i <= i1; ++i)
                for (int j = j0; j <= j1; ++j)
                    for (int k = k0; k <= k1; ++k)
                        Filled[static_cast<std::size_t>(i + 2 * j + 4 * k)] = true;
        }

        bool At(int i, int j, int k) const
        {
            if (i < 0 || i > 1 || j < 0 || j > 1 || k < 0 || k > 1)
                return false;
            return Filled[static_cast<std::size_t>(i + 2 * j + 4 * k)];
        }

        void Build(MeshBuilder& mesh) const
        {
            static constexpr int steps[6][3] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
            for (int k = 0; k < 2; ++k)
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i)
                    {
                        if (!At(i, j, k))
                            continue;
                        Vector3 min(0.5f * static_cast<float>(i) - 0.5f, 0.5f * static_cast<float>(j),
                                    0.5f * static_cast<float>(k) - 0.5f);
                        Vector3 max = min + Vector3(0.5f);
                        for (int face = 0; face < 6; ++face)
                            if (!At(i + steps[face][0], j + steps[face][1], k + steps[face][2]))
                                mesh.Face(min, max, face, OriginTile);
                    }
        }
    };

    using Tools::ModelWriter;

    // Atlas slots of the plain models' own tiles (painted by cw_blockatlas) and of the materials
    // they borrow.
    constexpr int PlanksSlot = 4;
    constexpr int GraniteSlot = 1;
    constexpr int ClaySlot = 34;
    constexpr int DirtSlot = 2;
    constexpr int FoliageSlot = 80;
    constexpr int CabinetFrontSlot = 81;
    constexpr int GourdSideSlot = 77;
    constexpr int GourdTopSlot = 78;
    constexpr int GourdStemSlot = 79;
    constexpr int ThornsSlot = 43;

    void WriteSlab(const std::string& folder)
    {
        MeshBuilder slab;
        HalfCubes cubes;
        cubes.Fill(0, 1, 0, 0, 0, 1);
        cubes.Build(slab);
        ModelWriter writer;
        writer.AddMesh("Slab", slab);
        writer.Save(folder + "/Slab.dae");
    }

    // The step's low, open side faces +Z; its raised back is at -Z (grid layer k = 0).
    void WriteStairs(const std::string& folder)
    {
        ModelWriter writer;
        MeshBuilder straight, outer, inner;
        HalfCubes a, b, c;
        a.Fill(0, 1, 0, 0, 0, 1);
        a.Fill(0, 1, 1, 1, 0, 0);
        a.Build(straight);
        // The outer corner raises only the back quarter on the +X side.
        b.Fill(0, 1, 0, 0, 0, 1);
        b.Fill(1, 1, 1, 1, 0, 0);
        b.Build(outer);
        // The inner corner raises the whole back and the front quarter on the +X side.
        c.Fill(0, 1, 0, 0, 0, 1);
        c.Fill(0, 1, 1, 1, 0, 0);
        c.Fill(1, 1, 1, 1, 1, 1);
        c.Build(inner);
        writer.AddMesh("StairStraight", straight);
        writer.AddMesh("StairOuter", outer);
        writer.AddMesh("StairInner", inner);
        writer.Save(folder + "/Stairs.dae");
    }

    void WritePlainModels(const std::string& folder)
    {
        {
            // A stick of wood, upright, twelve pixels long and two thick.
            MeshBuilder stick;
            stick.Box(Vector3(-1.0f / 16.0f, 2.0f / 16.0f, -1.0f / 16.0f), Vector3(1.0f / 16.0f, 14.0f / 16.0f, 1.0f / 16.0f),
                      PlanksSlot);
            ModelWriter writer;
            writer.AddMesh("Stick", stick);
            writer.Save(folder + "/Stick.dae");
        }
        {
            // A rounded lump of stone: a squat box with a smaller one on top.
            MeshBuilder pebble;
            pebble.Box(Vector3(-3.0f / 16.0f, 5.0f / 16.0f, -2.5f / 16.0f), Vector3(3.0f / 16.0f, 9.0f / 16.0f, 2.5f / 16.0f),
                       GraniteSlot);
            pebble.Box(Vector3(-2.0f / 16.0f, 9.0f / 16.0f, -1.5f / 16.0f), Vector3(1.5f / 16.0f, 10.5f / 16.0f, 1.5f / 16.0f),
                       GraniteSlot);
            ModelWriter writer;
            writer.AddMesh("Pebble", pebble);
            writer.Save(folder + "/Pebble.dae");
        }
        {
            // A clay pot with earth in it and a leafy plant on a stem.
            MeshBuilder pot;
            pot.Box(Vector3(-3.5f / 16.0f, 0.0f, -3.5f / 16.0f), Vector3(3.5f / 16.0f, 6.0f / 16.0f, 3.5f / 16.0f), 0x3F,
                    {ClaySlot, ClaySlot, ClaySlot, ClaySlot, DirtSlot, ClaySlot});
            pot.Box(Vector3(-0.5f / 16.0f, 6.0f / 16.0f, -0.5f / 16.0f), Vector3(0.5f / 16.0f, 10.0f / 16.0f, 0.5f / 16.0f),
                    FoliageSlot);
            pot.Box(Vector3(-3.0f / 16.0f, 9.0f / 16.0f, -3.0f / 16.0f), Vector3(3.0f / 16.0f, 13.0f / 16.0f, 3.0f / 16.0f),
                    FoliageSlot);
            ModelWriter writer;
            writer.AddMesh("FlowerPot", pot);
            writer.Save(folder + "/FlowerPot.dae");
        }
        {
            // A wooden cabinet filling the cell, its doors on the +Z side.
            MeshBuilder cabinet;
            cabinet.Box(Vector3(-0.5f, 0.0f, -0.5f), Vector3(0.5f, 1.0f, 0.5f), 0x3F,
                        {CabinetFrontSlot, PlanksSlot, PlanksSlot, PlanksSlot, PlanksSlot, PlanksSlot});
            ModelWriter writer;
            writer.AddMesh("Cabinet", cabinet);
            writer.Save(folder + "/Cabinet.dae");
        }
    }
    // A rowing boat of planks, its bow towards -Z: a solid bottom whose floor lies above the water
    // line (a floating boat sinks about a fifth of a cell into the water, and the water must not show
    // inside it), two sides, a raised bow and stern, a seat across the middle and an oar shipped along
    // each side. It is 1 wide and 2 long; each half of it is textured as a cell of its own, so that no
    // face reaches beyond its tile.
    void WriteBoat(const std::string& folder)
    {
        MeshBuilder boat;
        const float w = 0.5f, t = 0.08f, floor = 0.26f, gunwale = 0.5f;
        for (float half : {-1.0f, 1.0f})
        {
            // The half from z 0 to z = half, textured as the cell it would fill.
            boat.TextureZOffset = -0.5f * half;
            float z0 = half < 0.0f ? -1.0f + t : 0.0f, z1 = half < 0.0f ? 0.0f : 1.0f - t;
            boat.Box(Vector3(-w + t, 0.0f, z0), Vector3(w - t, floor, z1), PlanksSlot);
            boat.Box(Vector3(-w, 0.0f, z0), Vector3(-w + t, gunwale, z1), PlanksSlot);
            boat.Box(Vector3(w - t, 0.0f, z0), Vector3(w, gunwale, z1), PlanksSlot);
            float e0 = half < 0.0f ? -1.0f : 1.0f - t, e1 = half < 0.0f ? -1.0f + t : 1.0f;
            boat.Box(Vector3(-w, 0.0f, e0), Vector3(w, half < 0.0f ? 0.6f : 0.55f, e1), PlanksSlot);
            boat.Box(Vector3(-w + t, 0.36f, half < 0.0f ? -0.15f : 0.0f), Vector3(w - t, 0.42f, half < 0.0f ? 0.0f : 0.15f),
                     PlanksSlot);
            // The oars, shaft and blade, lying along the gunwales.
            for (float side : {-1.0f, 1.0f})
            {
                float x0 = side < 0.0f ? -w + t : w - 2.0f * t;
                boat.Box(Vector3(x0, gunwale, half < 0.0f ? -0.8f : 0.0f),
                         Vector3(x0 + t, gunwale + 0.05f, half < 0.0f ? 0.0f : 0.3f), PlanksSlot);
            }
        }
        boat.TextureZOffset = 0.0f;
        ModelWriter writer;
        writer.AddMesh("Boat", boat);
        writer.Save(folder + "/Boat.dae");
    }

    // The growing fruit and the thorn bush. The gourd's block scales it down for its smaller sizes
    // and moves its texture onto the spoilt tiles for the spoilt look.
    void WritePlantModels(const std::string& folder)
    {
        {
            // A squat gourd nearly as wide as the cell, with a short stem on top.
            MeshBuilder gourd;
            gourd.Box(Vector3(-7.0f / 16.0f, 0.0f, -7.0f / 16.0f), Vector3(7.0f / 16.0f, 10.0f / 16.0f, 7.0f / 16.0f), 0x3F,
                      {GourdSideSlot, GourdSideSlot, GourdSideSlot, GourdSideSlot, GourdTopSlot, GourdSideSlot});
            gourd.Box(Vector3(-1.0f / 16.0f, 10.0f / 16.0f, -1.0f / 16.0f),
                      Vector3(1.0f / 16.0f, 13.0f / 16.0f, 1.0f / 16.0f), GourdStemSlot);
            ModelWriter writer;
            writer.AddMesh("Gourd", gourd);
            writer.Save(folder + "/Gourd.dae");
        }
        {
            // A low tangle of thorns: a wide clump with two smaller ones leaning out of it.
            MeshBuilder bush;
            bush.Box(Vector3(-5.0f / 16.0f, 0.0f, -5.0f / 16.0f), Vector3(5.0f / 16.0f, 9.0f / 16.0f, 5.0f / 16.0f),
                     ThornsSlot);
            bush.Box(Vector3(-7.0f / 16.0f, 0.0f, -2.0f / 16.0f), Vector3(-1.0f / 16.0f, 6.0f / 16.0f, 7.0f / 16.0f),
                     ThornsSlot);
            bush.Box(Vector3(1.0f / 16.0f, 0.0f, -7.0f / 16.0f), Vector3(7.0f / 16.0f, 7.0f / 16.0f, 1.0f / 16.0f),
                     ThornsSlot);
            ModelWriter writer;
            writer.AddMesh("ThornBush", bush);
            writer.Save(folder + "/ThornBush.dae");
        }
    }
    // Tiles of the models below (painted by cw_blockatlas).
    constexpr int TorchStickSlot = 240;
    constexpr int FlameSlot = 241;
    constexpr int UrchinSlot = 243;
    constexpr int MarbleSlot = 38;
    constexpr int FeatherSlot = 244;
    constexpr int TwineSlot = 245;

    Vector3 Sixteenths(float x, float y, float z)
    {
        return Vector3(x / 16.0f, y / 16.0f, z / 16.0f);
    }

    // The torch: a stick with its burning head as a mesh of its own, which the block draws emissive.
    void WriteTorch(const std::string& folder)
    {
        MeshBuilder stick, flame;
        stick.Box(Sixteenths(-1, 0, -1), Sixteenths(1, 8, 1), TorchStickSlot);
        flame.Box(Sixteenths(-1.5f, 8, -1.5f), Sixteenths(1.5f, 11, 1.5f), FlameSlot);
        ModelWriter writer;
        writer.AddMesh("Torch", stick);
        writer.AddMesh("Flame", flame);
        writer.Save(folder + "/Torch.dae");
    }

    // Tiles of the wall models and the leaf canopy (painted by cw_blockatlas).
    constexpr int PaintingSlot = 54;
    constexpr int ShieldSlot = 55;
    constexpr int CanopySlot = 60;

    // The flat models that hang on a wall, each one mesh named Panel: its back lies on z = -depth
    // and its front faces +Z, so that the block can set the back against the wall.
    void WriteWallModels(const std::string& folder)
    {
        {
            // A framed picture, one pixel thick, a pixel in from the cell's edges.
            MeshBuilder painting;
            painting.Box(Sixteenths(-7, 1, -1), Sixteenths(7, 15, 0), PaintingSlot);
            ModelWriter writer;
            writer.AddMesh("Panel", painting);
            writer.Save(folder + "/WallPainting.dae");
        }
        {
            // A round shield: a wide band with narrower caps above and below, and a boss in front.
            MeshBuilder shield;
            shield.Box(Sixteenths(-6, 4, -1.5f), Sixteenths(6, 12, -0.5f), ShieldSlot);
            shield.Box(Sixteenths(-4, 12, -1.5f), Sixteenths(4, 14, -0.5f), ShieldSlot);
            shield.Box(Sixteenths(-4, 2, -1.5f), Sixteenths(4, 4, -0.5f), ShieldSlot);
            shield.Box(Sixteenths(-1, 7, -0.5f), Sixteenths(1, 9, 0.5f), ShieldSlot);
            ModelWriter writer;
            writer.AddMesh("Panel", shield);
            writer.Save(folder + "/WallShield.dae");
        }
    }

    // The fences and walls: each model holds a Post in the middle of the cell and a Rail that leads
    // from the post to the cell's +X side, textured on the tile at the atlas origin (the blocks move
    // them onto their own and their painted tiles).
    void WritePostModels(const std::string& folder)
    {
        {
            // A square wooden post with two rails.
            MeshBuilder post, rail;
            post.Box(Sixteenths(-2, 0, -2), Sixteenths(2, 16, 2), OriginTile);
            rail.Box(Sixteenths(2, 6, -1), Sixteenths(8, 9, 1), OriginTile);
            rail.Box(Sixteenths(2, 12, -1), Sixteenths(8, 15, 1), OriginTile);
            ModelWriter writer;
            writer.AddMesh("Post", post);
            writer.AddMesh("Rail", rail);
            writer.Save(folder + "/WoodenFence.dae");
        }
        {
            // A slim iron post; the rail is one sheet of bars, which the block shows from both sides.
            MeshBuilder post, rail;
            post.Box(Sixteenths(-1, 0, -1), Sixteenths(1, 16, 1), OriginTile);
            rail.Face(Sixteenths(1, 0, 0), Sixteenths(8, 16, 0), 0, OriginTile);
            ModelWriter writer;
            writer.AddMesh("Post", post);
            writer.AddMesh("Rail", rail);
            writer.Save(folder + "/IronRailing.dae");
        }
        {
            // A thick pillar the height of the cell and a lower, thinner run of wall.
            MeshBuilder post, rail;
            post.Box(Sixteenths(-4, 0, -4), Sixteenths(4, 16, 4), OriginTile);
            rail.Box(Sixteenths(4, 0, -3), Sixteenths(8, 13, 3), OriginTile);
            ModelWriter writer;
            writer.AddMesh("Post", post);
            writer.AddMesh("Rail", rail);
            writer.Save(folder + "/StoneWall.dae");
        }
    }

    // A thin mat of leaves three pixels thick covering the cell; its block raises it high in the cell.
    void WriteCanopyModel(const std::string& folder)
    {
        MeshBuilder layer;
        layer.Box(Sixteenths(-8, 0, -8), Sixteenths(8, 3, 8), CanopySlot);
        ModelWriter writer;
        writer.AddMesh("Layer", layer);
        writer.Save(folder + "/RaisedLayer.dae");
    }

    // The two sea creatures that lie against a face of a water cell, each with a flat stone that only
    // its item shows. The starfish is textured on the tile 15 columns and 3 rows before the one it
    // shows: its block moves the texture coordinates by that much.
    void WriteSeaCreatures(const std::string& folder)
    {
        {
            MeshBuilder urchin, stone;
            // The stone lies below y = 0: textured as if raised by half a cell, to stay on its tile.
            stone.TextureYOffset = 0.5f;
            urchin.Box(Sixteenths(-3, 0, -3), Sixteenths(3, 3, 3), UrchinSlot);
            urchin.Box(Sixteenths(-2, 3, -2), Sixteenths(2, 4.5f, 2), UrchinSlot);
            // Spines sticking out on four sides and up.
            urchin.Box(Sixteenths(-5, 1, -0.5f), Sixteenths(5, 2, 0.5f), UrchinSlot);
            urchin.Box(Sixteenths(-0.5f, 1, -5), Sixteenths(0.5f, 2, 5), UrchinSlot);
            urchin.Box(Sixteenths(-0.5f, 4.5f, -0.5f), Sixteenths(0.5f, 6, 0.5f), UrchinSlot);
            stone.Box(Sixteenths(-5, -1.5f, -4), Sixteenths(5, 0, 4), UrchinSlot);
            ModelWriter writer;
            writer.AddMesh("SeaUrchin", urchin);
            writer.AddMesh("Stone", stone);
            writer.Save(folder + "/SeaUrchin.dae");
        }
        {
            MeshBuilder star, stone;
            stone.TextureYOffset = 0.5f;
            constexpr int column = 0, row = 3;
            star.BoxOnTile(Sixteenths(-1.5f, 0, -1.5f), Sixteenths(1.5f, 1.5f, 1.5f), column, row);
            star.BoxOnTile(Sixteenths(-6, 0, -1), Sixteenths(6, 1, 1), column, row);
            star.BoxOnTile(Sixteenths(-1, 0, -6), Sixteenths(1, 1, 1.5f), column, row);
            star.BoxOnTile(Sixteenths(-0.75f, 0, 1.5f), Sixteenths(0.75f, 0.75f, 5), column, row);
            stone.BoxOnTile(Sixteenths(-5, -1.5f, -5), Sixteenths(5, 0, 5), column, row);
            ModelWriter writer;
            writer.AddMesh("Starfish", star);
            writer.AddMesh("Stone", stone);
            writer.Save(folder + "/Starfish.dae");
        }
    }

    // A flat quad facing +Z at depth z, from (x0, y0) to (x1, y1), its texture coordinates running
    // over the whole unit square (u to the right, v downwards): the writing surface of a board.
    void WritingSurface(MeshBuilder& mesh, float x0, float y0, float x1, float y1, float z)
    {
        const Vector3 n(0, 0, 1);
        // Clockwise seen from the front (+Z).
        const std::array<Vector3, 4> corners{Vector3(x0, y0, z), Vector3(x0, y1, z), Vector3(x1, y1, z),
                                             Vector3(x1, y0, z)};
        const std::array<Vector2, 4> uvs{Vector2(0, 1), Vector2(0, 0), Vector2(1, 0), Vector2(1, 1)};
        auto base = static_cast<std::uint16_t>(mesh.Vertices.size());
        for (std::size_t i = 0; i < 4; ++i)
            mesh.Vertices.push_back(Vertex{corners[i], n, uvs[i]});
        for (int k : {0, 1, 2, 0, 2, 3})
            mesh.Indices.push_back(static_cast<std::uint16_t>(base + k));
    }

    // The two surface boards: a board (also hung on walls by itself), its stand, and the writing
    // surface just in front of the board's +Z face. Textured on the tile at the atlas origin; their
    // blocks move the board and the stand onto their own tiles.
    void WriteSurfaceModels(const std::string& folder)
    {
        constexpr float front = 1.5f / 16.0f + 1.0f / 256.0f;
        {
            // A signpost: a wide board on one post.
            MeshBuilder board, stand, surface;
            board.Box(Sixteenths(-7, 9, -0.5f), Sixteenths(7, 16, 1.5f), OriginTile);
            stand.Box(Sixteenths(-1, 0, -0.25f), Sixteenths(1, 9, 1.25f), OriginTile);
            WritingSurface(surface, -6.5f / 16.0f, 9.5f / 16.0f, 6.5f / 16.0f, 15.5f / 16.0f, front);
            ModelWriter writer;
            writer.AddMesh("Board", board);
            writer.AddMesh("Stand", stand);
            writer.AddMesh("Surface", surface);
            writer.Save(folder + "/Signpost.dae");
        }
        {
            // A notice board: a taller board with a ledge along its top, on two legs.
            MeshBuilder board, stand, surface;
            board.Box(Sixteenths(-7.5f, 5, -0.5f), Sixteenths(7.5f, 14, 1.5f), OriginTile);
            board.Box(Sixteenths(-8, 14, -0.5f), Sixteenths(8, 15, 2.5f), OriginTile);
            stand.Box(Sixteenths(-6.5f, 0, -0.25f), Sixteenths(-5, 5, 1.25f), OriginTile);
            stand.Box(Sixteenths(5, 0, -0.25f), Sixteenths(6.5f, 5, 1.25f), OriginTile);
            WritingSurface(surface, -7.0f / 16.0f, 5.5f / 16.0f, 7.0f / 16.0f, 13.5f / 16.0f, front);
            ModelWriter writer;
            writer.AddMesh("Board", board);
            writer.AddMesh("Stand", stand);
            writer.AddMesh("Surface", surface);
            writer.Save(folder + "/NoticeBoard.dae");
        }
    }

    // Tiles of the hatches (painted by cw_blockatlas).
    constexpr int WoodenHatchSlot = 71;
    constexpr int IronHatchSlot = 76;
    constexpr int IronHandleSlot = 31;

    // The hatches: a panel two pixels thick lying on y = 0 over the whole footprint, hinged along its
    // -Z edge (the hinge line runs at y = 1/16, z = -7/16, through the middle of the panel's edge),
    // so that it stays inside the cell closed and open. The wooden one shows the gaps of its tile
    // (cut out by the alpha test); the iron plate is thinner, with a low handle near its free edge
    // that keeps within the two pixels.
    void WriteHatches(const std::string& folder)
    {
        {
            MeshBuilder hatch;
            hatch.Box(Sixteenths(-8, 0, -8), Sixteenths(8, 2, 8), WoodenHatchSlot);
            ModelWriter writer;
            writer.AddMesh("Hatch", hatch);
            writer.Save(folder + "/WoodenHatch.dae");
        }
        {
            MeshBuilder hatch;
            hatch.Box(Sixteenths(-8, 0, -8), Sixteenths(8, 1.5f, 8), IronHatchSlot);
            hatch.Box(Sixteenths(-3, 1.5f, 3.5f), Sixteenths(3, 2, 5.5f), IronHandleSlot);
            ModelWriter writer;
            writer.AddMesh("Hatch", hatch);
            writer.Save(folder + "/IronHatch.dae");
        }
    }

    // The item-only models, centred on the origin. The lump and the nugget serve several items each,
    // whose blocks move the texture coordinates onto the tile of each item's material: the lump is
    // textured one column and one row before the atlas (so its moves land on the painted tiles), the
    // nugget on the tile at column 4, row 4 (its first item also scales the coordinates by 3/4).
    void WriteItemModels(const std::string& folder)
    {
        {
            MeshBuilder lump;
            lump.TextureYOffset = 0.5f;
            lump.BoxOnTile(Sixteenths(-3, -2, -2.5f), Sixteenths(3, 1.5f, 2.5f), -1, -1);
            lump.BoxOnTile(Sixteenths(-2, 1.5f, -1.5f), Sixteenths(1.5f, 3, 2), -1, -1);
            lump.BoxOnTile(Sixteenths(1, -3, -1), Sixteenths(3.5f, -2, 1.5f), -1, -1);
            ModelWriter writer;
            writer.AddMesh("Lump", lump);
            writer.Save(folder + "/Lump.dae");
        }
        {
            MeshBuilder nugget;
            nugget.TextureYOffset = 0.5f;
            nugget.BoxOnTile(Sixteenths(-2.5f, -1.5f, -2), Sixteenths(2.5f, 1.5f, 2), 4, 4);
            nugget.BoxOnTile(Sixteenths(-1.5f, 1.5f, -1), Sixteenths(1, 2.5f, 1.5f), 4, 4);
            ModelWriter writer;
            writer.AddMesh("Nugget", nugget);
            writer.Save(folder + "/Nugget.dae");
        }
        {
            // A hammer, a chisel and a hoe, standing on their handles a little below the origin.
            MeshBuilder hammer, chisel, hoe;
            hammer.TextureYOffset = 0.5f;
            chisel.TextureYOffset = 0.5f;
            hoe.TextureYOffset = 0.5f;
            hammer.Box(Sixteenths(-0.75f, -3, -0.75f), Sixteenths(0.75f, 4, 0.75f), PlanksSlot);
            hammer.Box(Sixteenths(-3, 4, -1.25f), Sixteenths(3, 6.5f, 1.25f), GraniteSlot);
            chisel.Box(Sixteenths(-0.75f, -3, -0.75f), Sixteenths(0.75f, 1.5f, 0.75f), PlanksSlot);
            chisel.Box(Sixteenths(-0.5f, 1.5f, -1.25f), Sixteenths(0.5f, 6, 1.25f), GraniteSlot);
            // The hoe's blade hangs down from a short neck at the top of its long handle.
            hoe.Box(Sixteenths(-0.6f, -6, -0.6f), Sixteenths(0.6f, 6.5f, 0.6f), PlanksSlot);
            hoe.Box(Sixteenths(-0.5f, 5.25f, 0.6f), Sixteenths(0.5f, 6.25f, 2), GraniteSlot);
            hoe.Box(Sixteenths(-2, 2.75f, 2), Sixteenths(2, 6.25f, 2.75f), GraniteSlot);
            ModelWriter writer;
            writer.AddMesh("Hammer", hammer);
            writer.AddMesh("Chisel", chisel);
            writer.AddMesh("Hoe", hoe);
            writer.Save(folder + "/HandTools.dae");
        }
        {
            // A ribbed shell: a fan of ribs rising to the back.
            MeshBuilder shell;
            shell.TextureYOffset = 0.5f;
            for (int i = 0; i < 4; ++i)
            {
                float h = 0.5f + static_cast<float>(i) * 0.75f;
                shell.Box(Sixteenths(-3.5f + 0.5f * static_cast<float>(i), -1.5f, -3 + 1.5f * static_cast<float>(i)),
                          Sixteenths(3.5f - 0.5f * static_cast<float>(i), -1.5f + h + 0.5f, -1.5f + 1.5f * static_cast<float>(i)),
                          MarbleSlot);
            }
            ModelWriter writer;
            writer.AddMesh("Shell", shell);
            writer.Save(folder + "/Shell.dae");
        }
        {
            // A long vane on a quill, leaning a little.
            MeshBuilder feather;
            feather.TextureYOffset = 0.5f;
            feather.Box(Sixteenths(-0.25f, -4, -0.25f), Sixteenths(0.25f, 6, 0.25f), FeatherSlot);
            feather.Box(Sixteenths(-2, -1, -0.2f), Sixteenths(2, 6, 0.2f), FeatherSlot);
            ModelWriter writer;
            writer.AddMesh("Feather", feather);
            writer.Save(folder + "/Feather.dae");
        }
        {
            // A coil of twine: a square ring with a loose end.
            MeshBuilder twine;
            twine.TextureYOffset = 0.5f;
            twine.Box(Sixteenths(-3, -1.5f, -3), Sixteenths(3, 1.5f, -1.5f), TwineSlot);
            twine.Box(Sixteenths(-3, -1.5f, 1.5f), Sixteenths(3, 1.5f, 3), TwineSlot);
            twine.Box(Sixteenths(-3, -1.5f, -1.5f), Sixteenths(-1.5f, 1.5f, 1.5f), TwineSlot);
            twine.Box(Sixteenths(1.5f, -1.5f, -1.5f), Sixteenths(3, 1.5f, 1.5f), TwineSlot);
            twine.Box(Sixteenths(3, -1.5f, 2), Sixteenths(5, -0.5f, 3), TwineSlot);
            ModelWriter writer;
            writer.AddMesh("Twine", twine);
            writer.Save(folder + "/Twine.dae");
        }
    }

    // The pails: a tin pail (its own tile, kept as authored) with a wire handle, and the fill inside
    // it, a top face on the tile at the atlas origin that each pail moves onto the tile of what it
    // holds. The empty pail has a model of its own with the shell alone.
    constexpr int PailTinSlot = 205;
    // The charred tile: dark enough to read as the shadow in an empty pail.
    constexpr int PailInsideSlot = 118;

    void PailShell(MeshBuilder& shell)
    {
        const float w = 3.5f, t = 0.75f, h = 8.0f;
        shell.Box(Sixteenths(-w, 0, -w), Sixteenths(w, 1, w), PailTinSlot);
        shell.Box(Sixteenths(-w, 1, -w), Sixteenths(w, h, -w + t), PailTinSlot);
        shell.Box(Sixteenths(-w, 1, w - t), Sixteenths(w, h, w), PailTinSlot);
        shell.Box(Sixteenths(-w, 1, -w + t), Sixteenths(-w + t, h, w - t), PailTinSlot);
        shell.Box(Sixteenths(w - t, 1, -w + t), Sixteenths(w, h, w - t), PailTinSlot);
        // The handle: two lugs and the bar over the top.
        shell.Box(Sixteenths(-w - 0.5f, 5, -0.4f), Sixteenths(-w, 10, 0.4f), PailTinSlot);
        shell.Box(Sixteenths(w, 5, -0.4f), Sixteenths(w + 0.5f, 10, 0.4f), PailTinSlot);
        shell.Box(Sixteenths(-w - 0.5f, 10, -0.4f), Sixteenths(w + 0.5f, 10.6f, 0.4f), PailTinSlot);
    }

    void WritePails(const std::string& folder)
    {
        {
            MeshBuilder shell, fill;
            PailShell(shell);
            fill.Box(Sixteenths(-2.75f, 1, -2.75f), Sixteenths(2.75f, 6.5f, 2.75f), 0x10,
                     {OriginTile, OriginTile, OriginTile, OriginTile, OriginTile, OriginTile});
            ModelWriter writer;
            writer.AddMesh("PailShell", shell);
            writer.AddMesh("PailFill", fill);
            writer.Save(folder + "/Pail.dae");
        }
        {
            // Empty, its inside is in shadow: a dark floor where the others show their fill, so that
            // from above it does not look full of tin.
            MeshBuilder shell;
            PailShell(shell);
            const std::array<int, 6> shade{PailInsideSlot, PailInsideSlot, PailInsideSlot,
                                           PailInsideSlot, PailInsideSlot, PailInsideSlot};
            // The floor, and the four walls' inner faces just inside them (+Z, +X, -Z and -X).
            const float w = 2.75f, l = 0.05f, h = 8.0f;
            shell.Box(Sixteenths(-w, 1.0f, -w), Sixteenths(w, 1.0f + l, w), 0x10, shade);
            shell.Box(Sixteenths(-w, 1, -w), Sixteenths(w, h, -w + l), 0x01, shade);
            shell.Box(Sixteenths(-w, 1, -w), Sixteenths(-w + l, h, w), 0x02, shade);
            shell.Box(Sixteenths(-w, 1, w - l), Sixteenths(w, h, w), 0x04, shade);
            shell.Box(Sixteenths(w - l, 1, -w), Sixteenths(w, h, w), 0x08, shade);
            ModelWriter writer;
            writer.AddMesh("PailShell", shell);
            writer.Save(folder + "/EmptyPail.dae");
        }
    }

    // A small raft of five logs on two cross planks, with a mast and a square sail: what a newcomer's
    // arrival leaves drifting out to sea. Its origin is on the water line at its middle; it points
    // along -z, the mast a little forward.
    constexpr int RaftSailSlot = 117;

    void WriteRaft(const std::string& folder)
    {
        MeshBuilder raft;
        // A face takes its tile from its place in the cell: parts that cross cells are cut at the
        // cells' bounds and each piece textured as if in the middle cell, then moved back.
        auto part = [&raft](Vector3 min, Vector3 max, int slot)
        {
            // Cuts at the bounds of the cells (x and z centred on whole numbers, y from whole numbers).
            auto cuts = [](float a, float b, float shift)
            {
                std::vector<float> points{a};
                for (float c = std::floor(a + shift) + 1.0f - shift; c < b - 1e-4f; c += 1.0f)
                    if (c > a + 1e-4f)
                        points.push_back(c);
                points.push_back(b);
                return points;
            };
            std::vector<float> xs = cuts(min.X, max.X, 0.5f), ys = cuts(min.Y, max.Y, 0.0f),
                               zs = cuts(min.Z, max.Z, 0.5f);
            for (std::size_t i = 0; i + 1 < xs.size(); ++i)
                for (std::size_t j = 0; j + 1 < ys.size(); ++j)
                    for (std::size_t k = 0; k + 1 < zs.size(); ++k)
                    {
                        Vector3 a(xs[i], ys[j], zs[k]), b(xs[i + 1], ys[j + 1], zs[k + 1]);
                        Vector3 cell(std::floor((a.X + b.X) / 2.0f + 0.5f), std::floor((a.Y + b.Y) / 2.0f),
                                     std::floor((a.Z + b.Z) / 2.0f + 0.5f));
                        MeshBuilder piece;
                        piece.Box(a - cell, b - cell, slot);
                        auto base = static_cast<std::uint16_t>(raft.Vertices.size());
                        for (Vertex v : piece.Vertices)
                        {
                            v.Position = v.Position + cell;
                            raft.Vertices.push_back(v);
                        }
                        for (std::uint16_t index : piece.Indices)
                            raft.Indices.push_back(static_cast<std::uint16_t>(base + index));
                    }
        };
        for (int i = 0; i < 5; ++i)
        {
            float x = -20.0f + 8.0f * static_cast<float>(i);
            part(Sixteenths(x + 0.5f, -2, -26), Sixteenths(x + 7.5f, 4, 26 - static_cast<float>(i % 2) * 3),
                 PlanksSlot);
        }
        part(Sixteenths(-22, 4, -18), Sixteenths(22, 6, -14), PlanksSlot);
        part(Sixteenths(-22, 4, 14), Sixteenths(22, 6, 18), PlanksSlot);
        part(Sixteenths(-1.5f, 4, -9.5f), Sixteenths(1.5f, 44, -6.5f), PlanksSlot);
        part(Sixteenths(-16, 42, -9), Sixteenths(16, 43.5f, -7), PlanksSlot);
        part(Sixteenths(-15, 14, -8.4f), Sixteenths(15, 42, -7.6f), RaftSailSlot);
        ModelWriter writer;
        writer.AddMesh("Raft", raft);
        writer.Save(folder + "/Raft.dae");
    }

    // Tiles of the outdoor models below (painted by cw_blockatlas).
    constexpr int MarkerStoneSlot = 97;
    constexpr int MossSlot = 102;
    constexpr int BowlClaySlot = 109;
    constexpr int BannerClothSlot = 117;
    constexpr int CharredLogSlot = 118;
    constexpr int SkepSlot = 122;
    constexpr int CombSlot = 123;
    constexpr int BannerPoleSlot = 124;

    // The marker stones: four carved shapes, thin along Z so that their faces turn to whoever sets
    // them, and a mossy mound that the second four kinds add at their foot.
    void WriteMarkerStones(const std::string& folder)
    {
        MeshBuilder slab, cross, low, obelisk, mound;
        // A headstone with a stepped, rounded top.
        slab.Box(Sixteenths(-5, 0, -1.5f), Sixteenths(5, 11, 1.5f), MarkerStoneSlot);
        slab.Box(Sixteenths(-4, 11, -1.5f), Sixteenths(4, 13, 1.5f), MarkerStoneSlot);
        slab.Box(Sixteenths(-2, 13, -1.5f), Sixteenths(2, 14, 1.5f), MarkerStoneSlot);
        // A tall cross.
        cross.Box(Sixteenths(-1.25f, 0, -1.25f), Sixteenths(1.25f, 14, 1.25f), MarkerStoneSlot);
        cross.Box(Sixteenths(-5, 8.5f, -1.25f), Sixteenths(-1.25f, 11, 1.25f), MarkerStoneSlot);
        cross.Box(Sixteenths(1.25f, 8.5f, -1.25f), Sixteenths(5, 11, 1.25f), MarkerStoneSlot);
        // A low, wide block with a raised step.
        low.Box(Sixteenths(-6, 0, -2.5f), Sixteenths(6, 6, 2.5f), MarkerStoneSlot);
        low.Box(Sixteenths(-4.5f, 6, -2), Sixteenths(4.5f, 8, 2), MarkerStoneSlot);
        // A slim obelisk with a pointed cap.
        obelisk.Box(Sixteenths(-2.5f, 0, -2.5f), Sixteenths(2.5f, 9, 2.5f), MarkerStoneSlot);
        obelisk.Box(Sixteenths(-1.75f, 9, -1.75f), Sixteenths(1.75f, 14, 1.75f), MarkerStoneSlot);
        obelisk.Box(Sixteenths(-1, 14, -1), Sixteenths(1, 15.5f, 1), MarkerStoneSlot);
        // Moss spreading in front of the stone, a tuft on it, and a thinner patch behind.
        mound.Box(Sixteenths(-6.5f, 0, 2.5f), Sixteenths(6.5f, 1.5f, 7), MossSlot);
        mound.Box(Sixteenths(-2.5f, 1.5f, 3.5f), Sixteenths(1.5f, 3, 6), MossSlot);
        mound.Box(Sixteenths(-4.5f, 0, -6), Sixteenths(4.5f, 1, -2.5f), MossSlot);
        ModelWriter writer;
        writer.AddMesh("MarkerStone1", slab);
        writer.AddMesh("MarkerStone2", cross);
        writer.AddMesh("MarkerStone3", low);
        writer.AddMesh("MarkerStone4", obelisk);
        writer.AddMesh("MarkerMound", mound);
        writer.Save(folder + "/MarkerStones.dae");
    }

    // The offering bowl: open at the top (its block draws the inner faces glowing), with a spout on
    // its +Z side.
    void WriteOfferingBowl(const std::string& folder)
    {
        MeshBuilder bowl;
        bowl.Box(Sixteenths(-4, 0, -4), Sixteenths(4, 3.5f, 4), 0x2F,
                 {BowlClaySlot, BowlClaySlot, BowlClaySlot, BowlClaySlot, BowlClaySlot, BowlClaySlot});
        bowl.Box(Sixteenths(-1, 2, 4), Sixteenths(1, 3, 6.5f), BowlClaySlot);
        ModelWriter writer;
        writer.AddMesh("OfferingBowl", bowl);
        writer.Save(folder + "/OfferingBowl.dae");
    }

    // The camp banner: a pole with a knob and a cloth flying towards +Z, the cloth's faces along X.
    void WriteCampBanner(const std::string& folder)
    {
        MeshBuilder banner;
        banner.Box(Sixteenths(-0.75f, 0, -0.75f), Sixteenths(0.75f, 11.5f, 0.75f), BannerPoleSlot);
        banner.Box(Sixteenths(-1.1f, 11.5f, -1.1f), Sixteenths(1.1f, 12.5f, 1.1f), BannerPoleSlot);
        banner.Box(Sixteenths(-0.25f, 5.5f, 0.75f), Sixteenths(0.25f, 11, 7.5f), BannerClothSlot);
        ModelWriter writer;
        writer.AddMesh("CampBanner", banner);
        writer.Save(folder + "/CampBanner.dae");
    }

    // The campfire, small: its block scales it up three to four times. Two crossed logs on a bed of
    // embers, and a flame of two tiers.
    void WriteCampfire(const std::string& folder)
    {
        MeshBuilder logs, flames;
        logs.Box(Sixteenths(-2, 0, -0.5f), Sixteenths(2, 0.75f, 0.5f), CharredLogSlot);
        logs.Box(Sixteenths(-0.5f, 0.75f, -2), Sixteenths(0.5f, 1.5f, 2), CharredLogSlot);
        logs.Box(Sixteenths(-1.5f, 0, -1.5f), Sixteenths(-0.5f, 0.4f, -0.5f), CharredLogSlot);
        logs.Box(Sixteenths(0.5f, 0, 0.5f), Sixteenths(1.5f, 0.4f, 1.5f), CharredLogSlot);
        flames.Box(Sixteenths(-1.25f, 1, -1.25f), Sixteenths(1.25f, 2.75f, 1.25f), FlameSlot);
        flames.Box(Sixteenths(-0.75f, 2.75f, -0.75f), Sixteenths(0.75f, 4, 0.75f), FlameSlot);
        ModelWriter writer;
        writer.AddMesh("CampfireFlames", flames);
        writer.AddMesh("CampfireLogs", logs);
        writer.Save(folder + "/Campfire.dae");
    }

    // The wild hive, authored lying down with its top towards +Z and its door towards -Y: its block
    // stands it up with a quarter turn about X, so the door faces +Z in the cell.
    void WriteWildHive(const std::string& folder)
    {
        MeshBuilder skep, comb;
        for (MeshBuilder* mesh : {&skep, &comb})
        {
            mesh->TextureYOffset = 0.5f;
            mesh->TextureZOffset = -0.5f;
        }
        skep.Box(Sixteenths(-5, -5, 0), Sixteenths(5, 5, 7), SkepSlot);
        skep.Box(Sixteenths(-3.5f, -3.5f, 7), Sixteenths(3.5f, 3.5f, 10), SkepSlot);
        skep.Box(Sixteenths(-1.5f, -1.5f, 10), Sixteenths(1.5f, 1.5f, 11.5f), SkepSlot);
        // The comb bulging out of the door, and a cluster of bees above it.
        comb.Box(Sixteenths(-2, -6, 0.5f), Sixteenths(2, -5, 3), CombSlot);
        comb.Box(Sixteenths(-3.5f, -5.8f, 4), Sixteenths(-1.5f, -5, 5.5f), CombSlot);
        ModelWriter writer;
        writer.AddMesh("HiveSkep", skep);
        writer.AddMesh("HiveComb", comb);
        writer.Save(folder + "/WildHive.dae");
    }

    // Tiles of the doors and gates (painted by cw_blockatlas): a door's lower and upper halves.
    constexpr int PlankDoorSlots[2] = {5, 6};
    constexpr int IronDoorSlots[2] = {8, 10};
    constexpr int BarredDoorSlots[2] = {12, 13};

    // A door: a panel two cells high and two sixteenths thick, centred on z = 0 and filling x from
    // -0.5 to 0.5. Its blocks keep these atlas coordinates: each half shows its own tile, and the top
    // takes the lower tile's middle rows.
    void WriteDoor(const std::string& folder, const std::string& name, const int (&slots)[2])
    {
        MeshBuilder panel;
        const float t = 1.0f / 16.0f;
        const int lower = slots[0], upper = slots[1];
        panel.Box(Vector3(-0.5f, 0.0f, -t), Vector3(0.5f, 1.0f, t), 0x2F, {lower, lower, lower, lower, lower, lower});
        panel.TextureYOffset = -1.0f;
        panel.Box(Vector3(-0.5f, 1.0f, -t), Vector3(0.5f, 2.0f, t), 0x1F, {upper, upper, upper, upper, lower, upper});
        ModelWriter writer;
        writer.AddMesh("Panel", panel);
        writer.Save(folder + "/" + name + ".dae");
    }

    // The gates stand across the middle of the cell (centred on z = 0, x from -0.5 to 0.5): a post at
    // each end and the rails between them, textured on the tile at the atlas origin, which the block
    // moves onto its own tile.
    void WriteGates(const std::string& folder)
    {
        {
            // The field gate: two stiles and three boards.
            MeshBuilder posts, rails;
            const float t = 1.0f / 16.0f, r = 1.0f / 32.0f, inner = 0.375f;
            posts.Box(Vector3(-0.5f, 0.0f, -t), Vector3(-inner, 1.0f, t), OriginTile);
            posts.Box(Vector3(inner, 0.0f, -t), Vector3(0.5f, 1.0f, t), OriginTile);
            for (float y : {3.0f, 8.0f, 13.0f})
                rails.Box(Vector3(-inner, y / 16.0f, -r), Vector3(inner, (y + 2.5f) / 16.0f, r), 0x3F & ~0x0A,
                          {OriginTile, OriginTile, OriginTile, OriginTile, OriginTile, OriginTile});
            ModelWriter writer;
            writer.AddMesh("Post", posts);
            writer.AddMesh("Rail", rails);
            writer.Save(folder + "/FieldGate.dae");
        }
        {
            // The iron gate: two slim posts and one sheet of bars between them, a single face that the
            // block adds again turned round.
            MeshBuilder posts, rails;
            const float t = 0.0443f, inner = 0.5f - 2.0f * t;
            posts.Box(Vector3(-0.5f, 0.0f, -t), Vector3(-inner, 1.0f, t), OriginTile);
            posts.Box(Vector3(inner, 0.0f, -t), Vector3(0.5f, 1.0f, t), OriginTile);
            rails.Face(Vector3(-inner, 0.0f, 0.0f), Vector3(inner, 1.0f, 0.0f), 0, OriginTile);
            ModelWriter writer;
            writer.AddMesh("Post", posts);
            writer.AddMesh("Rail", rails);
            writer.Save(folder + "/IronGate.dae");
        }
    }

    // A quad given by its corners (clockwise seen from its front) and the texture coordinates of the
    // corners in tile units on the tile at (column, row): one side only, for the thin items that
    // their blocks add again turned round.
    void Sheet(MeshBuilder& mesh, const std::array<Vector3, 4>& corners, const std::array<Vector2, 4>& uvs, int column,
               int row)
    {
        Vector3 n = Vector3::Cross(corners[2] - corners[0], corners[1] - corners[0]);
        n = Vector3::Normalize(n);
        auto base = static_cast<std::uint16_t>(mesh.Vertices.size());
        for (std::size_t i = 0; i < 4; ++i)
            mesh.Vertices.push_back(Vertex{corners[i], n,
                                           Vector2((static_cast<float>(column) + uvs[i].X) / 16.0f,
                                                   (static_cast<float>(row) + uvs[i].Y) / 16.0f)});
        for (int k : {0, 1, 2, 0, 2, 3})
            mesh.Indices.push_back(static_cast<std::uint16_t>(base + k));
    }

    // Tiles of the thin two-tone items (painted by cw_blockatlas): their models keep atlas
    // coordinates.
    constexpr int ParchmentSlot = 32;
    constexpr int BroadLeafSlot = 82;
    constexpr int PennantSlot = 83;

    // The thin items, one-sided sheets whose fronts face +Z. Each is centred on the origin after its
    // block's offset: the parchment and the letter at the origin, the leaf 0.2 higher, the pennant
    // (drawn at half the others' scale, so twice their size) 0.4 higher, and the card, drawn nine
    // times its size, 0.04 higher.
    void WriteTwoToneItems(const std::string& folder)
    {
        auto save = [&](const std::string& name, const std::string& meshName, const MeshBuilder& mesh)
        {
            ModelWriter writer;
            writer.AddMesh(meshName, mesh);
            writer.Save(folder + "/" + name + ".dae");
        };
        const int pc = ParchmentSlot % 16, pr = ParchmentSlot / 16;
        {
            // The parchment: a sheet in three strips, its two side strips curling back.
            MeshBuilder sheet;
            const float xs[4] = {-0.36f, -0.14f, 0.14f, 0.36f}, zs[4] = {-0.12f, 0.0f, 0.0f, -0.12f};
            for (int i = 0; i < 3; ++i)
            {
                float u0 = static_cast<float>(i) / 3.0f, u1 = static_cast<float>(i + 1) / 3.0f;
                Sheet(sheet,
                      {Vector3(xs[i], -0.42f, zs[i]), Vector3(xs[i], 0.42f, zs[i]), Vector3(xs[i + 1], 0.42f, zs[i + 1]),
                       Vector3(xs[i + 1], -0.42f, zs[i + 1])},
                      {Vector2(u0, 1), Vector2(u0, 0), Vector2(u1, 0), Vector2(u1, 1)}, pc, pr);
            }
            save("Parchment", "Parchment", sheet);
        }
        {
            // The letter: folded down the middle and standing open, the fold towards the front.
            MeshBuilder letter;
            Sheet(letter,
                  {Vector3(-0.34f, -0.28f, -0.2f), Vector3(-0.34f, 0.28f, -0.2f), Vector3(0.0f, 0.28f, 0.12f),
                   Vector3(0.0f, -0.28f, 0.12f)},
                  {Vector2(0, 0.85f), Vector2(0, 0.15f), Vector2(0.5f, 0.15f), Vector2(0.5f, 0.85f)}, pc, pr);
            Sheet(letter,
                  {Vector3(0.0f, -0.28f, 0.12f), Vector3(0.0f, 0.28f, 0.12f), Vector3(0.34f, 0.28f, -0.2f),
                   Vector3(0.34f, -0.28f, -0.2f)},
                  {Vector2(0.5f, 0.85f), Vector2(0.5f, 0.15f), Vector2(1, 0.15f), Vector2(1, 0.85f)}, pc, pr);
            save("FoldedLetter", "FoldedLetter", letter);
        }
        {
            // The leaf: a pointed blade in two halves that rise a little from the midrib, and its stalk.
            MeshBuilder leaf;
            const int c = BroadLeafSlot % 16, r = BroadLeafSlot / 16;
            const float y = 0.2f;
            const Vector3 tip(0.0f, y + 0.42f, 0.0f), stalk(0.0f, y - 0.3f, 0.0f);
            Sheet(leaf, {stalk, Vector3(-0.26f, y - 0.02f, 0.08f), Vector3(-0.14f, y + 0.26f, 0.06f), tip},
                  {Vector2(0.5f, 1), Vector2(0, 0.5f), Vector2(0.15f, 0.15f), Vector2(0.5f, 0)}, c, r);
            Sheet(leaf, {stalk, tip, Vector3(0.14f, y + 0.26f, 0.06f), Vector3(0.26f, y - 0.02f, 0.08f)},
                  {Vector2(0.5f, 1), Vector2(0.5f, 0), Vector2(0.85f, 0.15f), Vector2(1, 0.5f)}, c, r);
            Sheet(leaf,
                  {Vector3(-0.02f, y - 0.42f, 0.0f), Vector3(-0.02f, y - 0.3f, 0.0f), Vector3(0.02f, y - 0.3f, 0.0f),
                   Vector3(0.02f, y - 0.42f, 0.0f)},
                  {Vector2(0.45f, 1), Vector2(0.45f, 0.9f), Vector2(0.55f, 0.9f), Vector2(0.55f, 1)}, c, r);
            save("BroadLeaf", "BroadLeaf", leaf);
        }
        {
            // The pennant: a long cloth tapering from its hoist to the tip, with one wave in it.
            MeshBuilder pennant;
            const int c = PennantSlot % 16, r = PennantSlot / 16;
            const float y = 0.4f;
            Sheet(pennant,
                  {Vector3(-0.84f, y - 0.4f, 0.0f), Vector3(-0.84f, y + 0.4f, 0.0f), Vector3(0.0f, y + 0.26f, 0.18f),
                   Vector3(0.0f, y - 0.16f, 0.18f)},
                  {Vector2(0, 1), Vector2(0, 0), Vector2(0.5f, 0.1f), Vector2(0.5f, 0.9f)}, c, r);
            Sheet(pennant,
                  {Vector3(0.0f, y - 0.16f, 0.18f), Vector3(0.0f, y + 0.26f, 0.18f), Vector3(0.88f, y + 0.1f, 0.0f),
                   Vector3(0.88f, y + 0.02f, 0.0f)},
                  {Vector2(0.5f, 0.9f), Vector2(0.5f, 0.1f), Vector2(1, 0.45f), Vector2(1, 0.55f)}, c, r);
            save("Pennant", "Panel", pennant);
        }
        {
            // The card: tiny and upright.
            MeshBuilder card;
            const float y = 0.04f;
            Sheet(card,
                  {Vector3(-0.033f, y - 0.046f, 0.0f), Vector3(-0.033f, y + 0.046f, 0.0f),
                   Vector3(0.033f, y + 0.046f, 0.0f), Vector3(0.033f, y - 0.046f, 0.0f)},
                  {Vector2(0, 1), Vector2(0, 0), Vector2(1, 0), Vector2(1, 1)}, pc, pr);
            save("PlayingCard", "PlayingCard", card);
        }
    }

    // The fitted items: each model holds the iron Fitting and the Inlay of a material (the seal a
    // Stamp instead, the key no inlay), standing on y = 0 in the cell and textured on the tile at the
    // atlas origin, which their blocks move onto the painted iron bars and the material's tile. The
    // fitting takes only a bar of its tile (pixel columns 3 and 4), so no hole of the bars shows.
    void WriteTwoSlotItems(const std::string& folder)
    {
        auto fittingOnBar = [](MeshBuilder& mesh)
        {
            for (Vertex& v : mesh.Vertices)
                v.TextureCoordinates.X = (3.25f + 1.5f * std::clamp(v.TextureCoordinates.X * 16.0f, 0.0f, 1.0f)) / 256.0f;
        };
        auto save = [&](const std::string& name, MeshBuilder& fitting, MeshBuilder* inlay, const char* inlayName)
        {
            fittingOnBar(fitting);
            ModelWriter writer;
            writer.AddMesh("Fitting", fitting);
            if (inlay != nullptr)
                writer.AddMesh(inlayName, *inlay);
            writer.Save(folder + "/" + name + ".dae");
        };
        auto S = [](float x, float y, float z) { return Sixteenths(x, y, z); };
        // A square loop in the XY plane between x0..x1 and y0..y1, t thick and d deep.
        auto loop = [&](MeshBuilder& mesh, float x0, float x1, float y0, float y1, float t, float d)
        {
            mesh.Box(S(x0, y0, -d), S(x1, y0 + t, d), OriginTile);
            mesh.Box(S(x0, y1 - t, -d), S(x1, y1, d), OriginTile);
            mesh.Box(S(x0, y0 + t, -d), S(x0 + t, y1 - t, d), OriginTile);
            mesh.Box(S(x1 - t, y0 + t, -d), S(x1, y1 - t, d), OriginTile);
        };
        {
            // The amulet: a loop above a bail, and a disc hanging below.
            MeshBuilder fitting, inlay;
            loop(fitting, -2, 2, 10.5f, 14, 1, 0.5f);
            fitting.Box(S(-1, 9, -0.75f), S(1, 10.5f, 0.75f), OriginTile);
            fitting.Box(S(-4, 2, -0.5f), S(4, 2.5f, 0.5f), OriginTile);
            inlay.Box(S(-4, 2.5f, -0.75f), S(4, 9, 0.75f), OriginTile);
            inlay.Box(S(-3, 1.5f, -0.75f), S(3, 2, 0.75f), OriginTile);
            save("Amulet", fitting, &inlay, "Inlay");
        }
        {
            // The ring: an upright band with a stone set on top.
            MeshBuilder fitting, inlay;
            loop(fitting, -4, 4, 2, 10, 1.5f, 1.25f);
            fitting.Box(S(-2.5f, 10, -1.5f), S(2.5f, 10.75f, 1.5f), OriginTile);
            inlay.Box(S(-2, 10.75f, -1.25f), S(2, 13.5f, 1.25f), OriginTile);
            save("Ring", fitting, &inlay, "Inlay");
        }
        {
            // The brooch: a wide flat frame round a proud oval, and its pin behind.
            MeshBuilder fitting, inlay;
            loop(fitting, -6, 6, 3.5f, 12.5f, 1.25f, 0.5f);
            fitting.Box(S(-7, 7.5f, -1.25f), S(7, 8.25f, -0.5f), OriginTile);
            inlay.Box(S(-4.75f, 4.75f, -0.5f), S(4.75f, 11.25f, 1), OriginTile);
            inlay.Box(S(-3.5f, 5.75f, 1), S(3.5f, 10.25f, 1.5f), OriginTile);
            save("Brooch", fitting, &inlay, "Inlay");
        }
        {
            // The casket: a body and its lid, iron corners, a band round the lid and a lock in front.
            MeshBuilder fitting, inlay;
            inlay.Box(S(-5, 3, -3.5f), S(5, 8.5f, 3.5f), OriginTile);
            inlay.Box(S(-5.25f, 8.5f, -3.75f), S(5.25f, 11, 3.75f), OriginTile);
            for (float x : {-5.5f, 4.5f})
                for (float z : {-4.0f, 3.0f})
                    fitting.Box(S(x, 3, z), S(x + 1, 8.5f, z + 1), OriginTile);
            fitting.Box(S(-5.5f, 8.25f, -4), S(5.5f, 8.75f, 4), OriginTile);
            fitting.Box(S(-1, 6.5f, 3.5f), S(1, 9, 4.25f), OriginTile);
            save("Casket", fitting, &inlay, "Inlay");
        }
        {
            // The tablet: an upright frame with its writing slate inside.
            MeshBuilder fitting, inlay;
            loop(fitting, -5, 5, 2, 14, 1, 0.75f);
            inlay.Box(S(-4, 3, -0.5f), S(4, 13, 0.5f), OriginTile);
            save("Tablet", fitting, &inlay, "Inlay");
        }
        {
            // The grindstone: a thick wheel on an axle along X, with a crank at one end.
            MeshBuilder fitting, inlay;
            inlay.Box(S(-1.5f, 2, -4), S(1.5f, 12, 4), OriginTile);
            inlay.Box(S(-1.5f, 3, -5), S(1.5f, 11, 5), OriginTile);
            fitting.Box(S(-5, 6.25f, -0.75f), S(5, 7.75f, 0.75f), OriginTile);
            fitting.Box(S(5, 6.25f, -0.75f), S(6, 11, 0.75f), OriginTile);
            fitting.Box(S(6, 9.5f, -0.5f), S(8, 10.5f, 0.5f), OriginTile);
            save("Grindstone", fitting, &inlay, "Inlay");
        }
        {
            // The figurine: a little standing figure with its arms out, on an iron base.
            MeshBuilder fitting, inlay;
            fitting.Box(S(-4, 1, -3), S(4, 2.5f, 3), OriginTile);
            inlay.Box(S(-1.5f, 2.5f, -1), S(1.5f, 10, 1), OriginTile);
            inlay.Box(S(-4, 7.5f, -0.75f), S(4, 9, 0.75f), OriginTile);
            inlay.Box(S(-1.25f, 10, -1.25f), S(1.25f, 13, 1.25f), OriginTile);
            save("Figurine", fitting, &inlay, "Inlay");
        }
        {
            // The bracelet: a wide band lying flat, with a plate of the material on each side.
            MeshBuilder fitting, inlay;
            fitting.Box(S(-5, 5, -5), S(5, 9, -4), OriginTile);
            fitting.Box(S(-5, 5, 4), S(5, 9, 5), OriginTile);
            fitting.Box(S(-5, 5, -4), S(-4, 9, 4), OriginTile);
            fitting.Box(S(4, 5, -4), S(5, 9, 4), OriginTile);
            inlay.Box(S(-3, 5.5f, 5), S(3, 8.5f, 5.75f), OriginTile);
            inlay.Box(S(-3, 5.5f, -5.75f), S(3, 8.5f, -5), OriginTile);
            inlay.Box(S(5, 5.5f, -3), S(5.75f, 8.5f, 3), OriginTile);
            inlay.Box(S(-5.75f, 5.5f, -3), S(-5, 8.5f, 3), OriginTile);
            save("Bracelet", fitting, &inlay, "Inlay");
        }
        {
            // The seal: a turned handle with a knob, and the stamp below it.
            MeshBuilder fitting, stamp;
            fitting.Box(S(-1, 6, -1), S(1, 12, 1), OriginTile);
            fitting.Box(S(-2, 12, -2), S(2, 14.5f, 2), OriginTile);
            fitting.Box(S(-2, 5, -2), S(2, 6, 2), OriginTile);
            stamp.Box(S(-3, 1.5f, -3), S(3, 5, 3), OriginTile);
            save("Seal", fitting, &stamp, "Stamp");
        }
        {
            // The key: a square bow, a long shank and a toothed bit.
            MeshBuilder fitting;
            loop(fitting, -2.5f, 2.5f, 10, 15, 1.25f, 0.5f);
            fitting.Box(S(-0.6f, 2, -0.5f), S(0.6f, 10, 0.5f), OriginTile);
            fitting.Box(S(0.6f, 2, -0.5f), S(3.5f, 3.5f, 0.5f), OriginTile);
            fitting.Box(S(0.6f, 4.5f, -0.5f), S(2.5f, 5.75f, 0.5f), OriginTile);
            save("Key", fitting, nullptr, nullptr);
        }
    }

    // A solid of six four-sided faces between a bottom quad and a top quad whose corners go round
    // in the same order, every face showing the whole tile at (column, row): beams at any angle,
    // blades and points. Faces wind clockwise seen from outside; each vertex takes its face's normal.
    void Frustum(MeshBuilder& mesh, const std::array<Vector3, 4>& bottom, const std::array<Vector3, 4>& top, int column,
                 int row)
    {
        Vector3 centre(0.0f);
        for (std::size_t i = 0; i < 4; ++i)
            centre = centre + (bottom[i] + top[i]) * 0.125f;
        auto face = [&](std::array<Vector3, 4> q)
        {
            std::array<Vector2, 4> uv{Vector2(0, 1), Vector2(1, 1), Vector2(1, 0), Vector2(0, 0)};
            Vector3 n = Vector3::Cross(q[2] - q[0], q[1] - q[0]) + Vector3::Cross(q[3] - q[0], q[2] - q[0]);
            const Vector3 middle = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
            if (Vector3::Dot(n, middle - centre) < 0.0f)
                n = n * -1.0f;
            n = Vector3::Normalize(n);
            if (Vector3::Dot(Vector3::Cross(q[1] - q[0], q[2] - q[0]), n) > 0.0f)
            {
                std::swap(q[1], q[3]);
                std::swap(uv[1], uv[3]);
            }
            auto base = static_cast<std::uint16_t>(mesh.Vertices.size());
            for (std::size_t i = 0; i < 4; ++i)
                mesh.Vertices.push_back(Vertex{q[i], n,
                                               Vector2((static_cast<float>(column) + uv[i].X) / 16.0f,
                                                       (static_cast<float>(row) + uv[i].Y) / 16.0f)});
            for (int k : {0, 1, 2, 0, 2, 3})
                mesh.Indices.push_back(static_cast<std::uint16_t>(base + k));
        };
        for (std::size_t i = 0; i < 4; ++i)
            face({bottom[i], bottom[(i + 1) % 4], top[(i + 1) % 4], top[i]});
        face(bottom);
        face(top);
    }

    // A beam from a to b, its section 2 x halfSide along side (made square to the beam) and
    // 2 x halfOther across both, lengthened by overlap at each end so that bent chains close.
    void Beam(MeshBuilder& mesh, Vector3 a, Vector3 b, const Vector3& side, float halfSide, float halfOther,
              float overlap, int slot)
    {
        const Vector3 along = Vector3::Normalize(b - a);
        a = a - along * overlap;
        b = b + along * overlap;
        const Vector3 other = Vector3::Normalize(Vector3::Cross(along, side)) * halfOther;
        const Vector3 across = Vector3::Normalize(Vector3::Cross(other, along)) * halfSide;
        std::array<Vector3, 4> section{across + other, across - other, across * -1.0f - other,
                                       across * -1.0f + other};
        std::array<Vector3, 4> bottom, top;
        for (std::size_t i = 0; i < 4; ++i)
        {
            bottom[i] = a + section[i];
            top[i] = b + section[i];
        }
        Frustum(mesh, bottom, top, slot % 16, slot / 16);
    }

    // A box-shaped piece along Y from y0 to y1 whose half widths in x and z go from (x0, z0) at the
    // bottom to (x1, z1) at the top, on the tile at the atlas origin (the arrows' blocks move each
    // part onto a tile of its own).
    void Taper(MeshBuilder& mesh, float y0, float y1, float x0, float z0, float x1, float z1)
    {
        Frustum(mesh, {Vector3(-x0, y0, -z0), Vector3(x0, y0, -z0), Vector3(x0, y0, z0), Vector3(-x0, y0, z0)},
                {Vector3(-x1, y1, -z1), Vector3(x1, y1, -z1), Vector3(x1, y1, z1), Vector3(-x1, y1, z1)}, 0, 0);
    }

    // Tiles of the bows and the hand cannon, whose models keep atlas coordinates.
    constexpr int BowWoodSlot = 249;
    constexpr int PaleIronSlot = 174;
    constexpr int GunIronSlot = 172;
    constexpr int BrassSlot = 46;

    // The arrows and bolts, pointing up along +Y and centred on the origin: four heads, two shafts
    // and two fletchings, which their block joins three at a time, each on a tile of its own.
    void WriteArrows(const std::string& folder)
    {
        MeshBuilder pointed, fire, bolt, blast, longShaft, shortShaft, feathers, vanes;
        // A flat leaf-shaped blade on a socket.
        Taper(pointed, 0.25f, 0.29f, 0.03f, 0.03f, 0.075f, 0.02f);
        Taper(pointed, 0.29f, 0.42f, 0.075f, 0.02f, 0.004f, 0.004f);
        // A bundle of tinder bound round the tip, and the point through it.
        Taper(fire, 0.15f, 0.31f, 0.065f, 0.065f, 0.065f, 0.065f);
        Taper(fire, 0.31f, 0.41f, 0.035f, 0.035f, 0.004f, 0.004f);
        // A square point, and a round-shouldered charge with a short cap.
        Taper(bolt, 0.16f, 0.2f, 0.045f, 0.045f, 0.048f, 0.048f);
        Taper(bolt, 0.2f, 0.31f, 0.048f, 0.048f, 0.004f, 0.004f);
        Taper(blast, 0.13f, 0.17f, 0.035f, 0.035f, 0.075f, 0.075f);
        Taper(blast, 0.17f, 0.27f, 0.075f, 0.075f, 0.075f, 0.075f);
        Taper(blast, 0.27f, 0.33f, 0.075f, 0.075f, 0.02f, 0.02f);
        Taper(longShaft, -0.4f, 0.27f, 0.025f, 0.025f, 0.025f, 0.025f);
        Taper(shortShaft, -0.27f, 0.18f, 0.03f, 0.03f, 0.03f, 0.03f);
        // Two crossed vanes narrowing towards the head.
        Taper(feathers, -0.38f, -0.15f, 0.1f, 0.007f, 0.03f, 0.007f);
        Taper(feathers, -0.38f, -0.15f, 0.007f, 0.1f, 0.007f, 0.03f);
        Taper(vanes, -0.27f, -0.13f, 0.085f, 0.009f, 0.03f, 0.009f);
        Taper(vanes, -0.27f, -0.13f, 0.009f, 0.085f, 0.009f, 0.03f);
        ModelWriter writer;
        writer.AddMesh("PointedHead", pointed);
        writer.AddMesh("FireHead", fire);
        writer.AddMesh("BoltHead", bolt);
        writer.AddMesh("BlastHead", blast);
        writer.AddMesh("LongShaft", longShaft);
        writer.AddMesh("ShortShaft", shortShaft);
        writer.AddMesh("Feathers", feathers);
        writer.AddMesh("Vanes", vanes);
        writer.Save(folder + "/Arrows.dae");
    }

    // A bent bow or string: beams through the points in order.
    void Chain(MeshBuilder& mesh, const std::vector<Vector3>& points, const Vector3& side, float halfSide,
               float halfOther, int slot)
    {
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            Beam(mesh, points[i], points[i + 1], side, halfSide, halfOther, halfOther, slot);
    }

    // A bow's model: its stock if it has one, its limbs and string at rest and fully drawn.
    void SaveBow(const std::string& path, const MeshBuilder* stock, const MeshBuilder& limbs, const MeshBuilder& string,
                 const MeshBuilder& drawnLimbs, const MeshBuilder& drawnString)
    {
        ModelWriter writer;
        if (stock != nullptr)
            writer.AddMesh("Stock", *stock);
        writer.AddMesh("Limbs", limbs);
        writer.AddMesh("String", string);
        writer.AddMesh("LimbsDrawn", drawnLimbs);
        writer.AddMesh("StringDrawn", drawnString);
        writer.Save(path);
    }

    // The bow, upright in the YZ plane beside the arrow's path (x = 0), its string towards +Z: at
    // rest, and fully drawn with the string pulled back to the arrow's nock and the limbs bent after
    // it. The pairs hold the same vertices in the same order, so that the block can blend them.
    // Authored standing on y = 0 (its block lowers it by half a cell): the grip is at 0.66, the arrow
    // rests at 0.7.
    void WriteBow(const std::string& folder)
    {
        const Vector3 side(1.0f, 0.0f, 0.0f);
        const float x = 0.05f, lift = 0.5f;
        auto p = [&](float y, float z) { return Vector3(x, y + lift, z); };
        auto s = [&](float y, float z) { return Vector3(0.02f, y + lift, z); };
        auto limbs = [&](MeshBuilder& mesh, const std::array<float, 6>& upper, const std::array<float, 6>& lower)
        {
            // The grip, bound in twine, then each limb from the grip to its tip.
            Beam(mesh, p(0.08f, -0.14f), p(0.24f, -0.14f), side, 0.03f, 0.03f, 0.0f, TwineSlot);
            Chain(mesh, {p(0.24f, -0.14f), p(upper[0], upper[1]), p(upper[2], upper[3]), p(upper[4], upper[5])}, side,
                  0.025f, 0.02f, BowWoodSlot);
            Chain(mesh, {p(0.08f, -0.14f), p(lower[0], lower[1]), p(lower[2], lower[3]), p(lower[4], lower[5])}, side,
                  0.025f, 0.02f, BowWoodSlot);
        };
        auto string = [&](MeshBuilder& mesh, float topY, float topZ, float bottomY, float bottomZ, float nockZ)
        { Chain(mesh, {s(topY, topZ), s(0.2f, nockZ), s(bottomY, bottomZ)}, side, 0.008f, 0.008f, TwineSlot); };
        MeshBuilder rest, restString, drawn, drawnString;
        limbs(rest, {0.33f, -0.12f, 0.41f, -0.07f, 0.47f, 0.04f}, {-0.01f, -0.12f, -0.09f, -0.07f, -0.15f, 0.04f});
        string(restString, 0.47f, 0.04f, -0.15f, 0.04f, 0.04f);
        limbs(drawn, {0.33f, -0.1f, 0.4f, -0.02f, 0.43f, 0.2f}, {-0.01f, -0.1f, -0.08f, -0.02f, -0.11f, 0.2f});
        string(drawnString, 0.43f, 0.2f, -0.11f, 0.2f, 0.58f);
        SaveBow(folder + "/Bow.dae", nullptr, rest, restString, drawn, drawnString);
    }

    // The crossbow, lying along Z with its prod across the front and the bolt's groove on top (the
    // bolt lies at y = 0.1): the stock, and the prod and string at rest and fully drawn back to the
    // bolt's nock, each pair with the same vertices in the same order.
    void WriteCrossbow(const std::string& folder)
    {
        const Vector3 up(0.0f, 1.0f, 0.0f);
        MeshBuilder stock, prod, string, prodDrawn, stringDrawn;
        Beam(stock, Vector3(0.0f, 0.01f, -0.32f), Vector3(0.0f, 0.01f, 0.3f), up, 0.04f, 0.035f, 0.0f, BowWoodSlot);
        Beam(stock, Vector3(0.0f, -0.035f, 0.22f), Vector3(0.0f, -0.035f, 0.38f), up, 0.085f, 0.045f, 0.0f,
             BowWoodSlot);
        Beam(stock, Vector3(0.0f, -0.06f, 0.08f), Vector3(0.0f, -0.06f, 0.11f), up, 0.03f, 0.01f, 0.0f, PaleIronSlot);
        Beam(stock, Vector3(0.0f, 0.04f, -0.34f), Vector3(0.0f, 0.04f, -0.26f), up, 0.04f, 0.05f, 0.0f, PaleIronSlot);
        auto bent = [&](MeshBuilder& mesh, float midX, float midZ, float tipX, float tipZ)
        {
            for (float sign : {-1.0f, 1.0f})
                Chain(mesh, {Vector3(0.0f, 0.06f, -0.3f), Vector3(sign * midX, 0.06f, midZ), Vector3(sign * tipX, 0.06f, tipZ)},
                      up, 0.02f, 0.015f, PaleIronSlot);
        };
        auto strung = [&](MeshBuilder& mesh, float tipX, float tipZ, float nockZ)
        {
            Chain(mesh, {Vector3(-tipX, 0.08f, tipZ), Vector3(0.0f, 0.08f, nockZ), Vector3(tipX, 0.08f, tipZ)}, up,
                  0.008f, 0.008f, TwineSlot);
        };
        bent(prod, 0.15f, -0.31f, 0.29f, -0.27f);
        strung(string, 0.29f, -0.27f, -0.27f);
        bent(prodDrawn, 0.14f, -0.28f, 0.25f, -0.19f);
        strung(stringDrawn, 0.25f, -0.19f, 0.235f);
        SaveBow(folder + "/Crossbow.dae", &stock, prod, string, prodDrawn, stringDrawn);
    }

    // The hand cannon, its muzzle towards -Z: the barrel with its bands, the wooden forestock and
    // the grip; and the hammer on a bone at its pivot behind the breech, leaning forward onto the
    // pan, so that a turn about X in its own frame cocks it back.
    void WriteHandCannon(const std::string& folder)
    {
        const Vector3 side(1.0f, 0.0f, 0.0f);
        MeshBuilder barrel, hammer;
        Beam(barrel, Vector3(0.0f, 0.05f, -0.4f), Vector3(0.0f, 0.05f, 0.08f), side, 0.05f, 0.05f, 0.0f, GunIronSlot);
        for (float z : {-0.39f, 0.05f})
            Beam(barrel, Vector3(0.0f, 0.05f, z - 0.03f), Vector3(0.0f, 0.05f, z + 0.03f), side, 0.062f, 0.062f, 0.0f,
                 BrassSlot);
        Beam(barrel, Vector3(0.0f, -0.025f, -0.3f), Vector3(0.0f, -0.025f, 0.08f), side, 0.045f, 0.025f, 0.0f,
             BowWoodSlot);
        Beam(barrel, Vector3(0.0f, 0.02f, 0.06f), Vector3(0.0f, -0.2f, 0.34f), side, 0.042f, 0.055f, 0.03f,
             BowWoodSlot);
        Beam(barrel, Vector3(0.0f, 0.105f, 0.0f), Vector3(0.0f, 0.105f, 0.06f), side, 0.03f, 0.012f, 0.0f, BrassSlot);
        Beam(hammer, Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.19f, -0.07f), side, 0.022f, 0.022f, 0.01f,
             PaleIronSlot);
        Beam(hammer, Vector3(0.0f, 0.15f, -0.06f), Vector3(0.0f, 0.2f, -0.14f), side, 0.035f, 0.03f, 0.0f,
             PaleIronSlot);
        ModelWriter writer;
        writer.AddMesh("Barrel", barrel);
        writer.AddMesh("Hammer", hammer, Engine::Matrix::CreateTranslation(0.0f, 0.09f, 0.12f));
        writer.Save(folder + "/HandCannon.dae");
    }

    // The banner compass's tile (painted by cw_blockatlas): a dial face in pixels 0..11 of both axes,
    // and beside it, four pixels wide, patches of brass, the needle's red and steel, and dark brass.
    constexpr int CompassSlot = 253;

    // A rectangle of a tile's pixels: from (X0, Y0) to (X1, Y1), y running down the tile.
    struct PixelRect
    {
        float X0, Y0, X1, Y1;
    };

    // A box whose faces each show a rectangle of the slot's tile stretched over the face: the top the
    // first rectangle (its top edge towards -Z), the other faces the second.
    void PixelBox(MeshBuilder& mesh, const Vector3& min, const Vector3& max, int slot, const PixelRect& top,
                  const PixelRect& sides)
    {
        for (int face = 0; face < 6; ++face)
        {
            const std::size_t first = mesh.Vertices.size();
            mesh.Face(min, max, face, slot);
            Vector2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
            for (std::size_t i = first; i < mesh.Vertices.size(); ++i)
            {
                lo = Vector2::Min(lo, mesh.Vertices[i].TextureCoordinates);
                hi = Vector2::Max(hi, mesh.Vertices[i].TextureCoordinates);
            }
            const PixelRect& r = face == 4 ? top : sides;
            // A quarter of a pixel in from the rectangle's edges, so that no neighbouring patch shows.
            const float x0 = r.X0 + 0.25f, x1 = r.X1 - 0.25f, y0 = r.Y0 + 0.25f, y1 = r.Y1 - 0.25f;
            const float column = static_cast<float>(slot % 16 * 16), row = static_cast<float>(slot / 16 * 16);
            for (std::size_t i = first; i < mesh.Vertices.size(); ++i)
            {
                Vector2& uv = mesh.Vertices[i].TextureCoordinates;
                float tu = hi.X > lo.X ? (uv.X - lo.X) / (hi.X - lo.X) : 0.0f;
                float tv = hi.Y > lo.Y ? (uv.Y - lo.Y) / (hi.Y - lo.Y) : 0.0f;
                uv = Vector2((column + x0 + tu * (x1 - x0)) / 256.0f, (row + y0 + tv * (y1 - y0)) / 256.0f);
            }
        }
    }

    // The banner compass, an item drawn six times its model's size: a flat square case with a raised
    // brass rim round its dial and a hanging bow on its -Z side, and the needle, a mesh of its own that
    // its item turns about the vertical: red towards -Z (the bow) at rest, steel towards +Z, on a brass
    // pivot. Centred on the origin; one unit of the helper below is a sixteenth of the drawn item.
    void WriteBannerCompass(const std::string& folder)
    {
        auto C = [](float x, float y, float z) { return Vector3(x, y, z) / 96.0f; };
        const PixelRect dial{0, 0, 12, 12}, brass{12, 0, 16, 4}, red{12, 4, 16, 8}, steel{12, 8, 16, 12},
            darkBrass{12, 12, 16, 16};
        MeshBuilder body, needle;
        PixelBox(body, C(-7, -1.5f, -7), C(7, 0.5f, 7), CompassSlot, dial, darkBrass);
        PixelBox(body, C(-7, 0.5f, -7), C(7, 1.5f, -6), CompassSlot, brass, brass);
        PixelBox(body, C(-7, 0.5f, 6), C(7, 1.5f, 7), CompassSlot, brass, brass);
        PixelBox(body, C(-7, 0.5f, -6), C(-6, 1.5f, 6), CompassSlot, brass, brass);
        PixelBox(body, C(6, 0.5f, -6), C(7, 1.5f, 6), CompassSlot, brass, brass);
        // The bow: a bar held out from the rim by two short posts.
        PixelBox(body, C(-2.5f, -0.5f, -9.5f), C(2.5f, 0.5f, -8.5f), CompassSlot, brass, brass);
        PixelBox(body, C(-2.5f, -0.5f, -8.5f), C(-1.5f, 0.5f, -7), CompassSlot, brass, brass);
        PixelBox(body, C(1.5f, -0.5f, -8.5f), C(2.5f, 0.5f, -7), CompassSlot, brass, brass);
        // The needle tapers to its two points.
        PixelBox(needle, C(-1, 0.6f, -3), C(1, 1.1f, 0), CompassSlot, red, red);
        PixelBox(needle, C(-0.5f, 0.6f, -5.5f), C(0.5f, 1.1f, -3), CompassSlot, red, red);
        PixelBox(needle, C(-1, 0.6f, 0), C(1, 1.1f, 3), CompassSlot, steel, steel);
        PixelBox(needle, C(-0.5f, 0.6f, 3), C(0.5f, 1.1f, 5), CompassSlot, steel, steel);
        PixelBox(needle, C(-0.75f, 1.1f, -0.75f), C(0.75f, 1.4f, 0.75f), CompassSlot, brass, brass);
        ModelWriter writer;
        writer.AddMesh("Case", body);
        writer.AddMesh("Needle", needle);
        writer.Save(folder + "/BannerCompass.dae");
    }

    // The configured items' models, centred on the origin and textured on painted tiles. Each model's
    // members move all its texture coordinates by whole tiles, so every tile a model uses has
    // painted tiles at those moves too: the flask's body and stopper (the leather and basalt tiles)
    // land on clay and iron, and on curds and coal ore; the bowl's slate on curds; the sack's brown
    // cloth and cream cord one tile left on grey cloth and white cord; the basket's pale weave and
    // brass handle two tiles left and two rows down on brown wood and dark iron.
    constexpr int LanternBrassSlot = 46;
    constexpr int LanternGlassSlot = 140;
    constexpr int FlaskBodySlot = 230;
    constexpr int FlaskStopperSlot = 246;
    constexpr int BowlSlot = 63;
    constexpr int SackSlot = 173;
    constexpr int SackCordSlot = 187;
    constexpr int BasketSlot = 174;
    constexpr int BasketHandleSlot = 46;
    // The ingot, a quarter of a cell above the origin (its blocks lower it), on the white tile.
    constexpr int IngotSlot = 186;

    void WriteConfiguredItems(const std::string& folder)
    {
        auto S = [](float x, float y, float z) { return Sixteenths(x, y, z); };
        auto save = [&](const std::string& name, MeshBuilder& mesh)
        {
            ModelWriter writer;
            writer.AddMesh(name, mesh);
            writer.Save(folder + "/" + name + ".dae");
        };
        {
            // The lantern: a lit glass between a brass base and cap, four corner posts and a ring,
            // 1.5 sixteenths lower than the numbers say so that it hangs about the origin.
            auto L = [&](float x, float y, float z) { return S(x, y - 1.5f, z); };
            MeshBuilder lantern;
            lantern.TextureYOffset = 0.5f;
            lantern.Box(L(-2, -3, -2), L(2, 2.5f, 2), LanternGlassSlot);
            lantern.Box(L(-3, -4, -3), L(3, -3, 3), LanternBrassSlot);
            lantern.Box(L(-3, 2.5f, -3), L(3, 3.5f, 3), LanternBrassSlot);
            lantern.Box(L(-1.5f, 3.5f, -1.5f), L(1.5f, 4.25f, 1.5f), LanternBrassSlot);
            for (float x : {-3.0f, 2.25f})
                for (float z : {-3.0f, 2.25f})
                    lantern.Box(L(x, -3, z), L(x + 0.75f, 2.5f, z + 0.75f), LanternBrassSlot);
            lantern.Box(L(-2.25f, 4.25f, -0.4f), L(-1.5f, 6.5f, 0.4f), LanternBrassSlot);
            lantern.Box(L(1.5f, 4.25f, -0.4f), L(2.25f, 6.5f, 0.4f), LanternBrassSlot);
            lantern.Box(L(-2.25f, 6.5f, -0.4f), L(2.25f, 7.25f, 0.4f), LanternBrassSlot);
            save("HandLantern", lantern);
        }
        {
            // The flask: a round-shouldered body, a narrow neck and a stopper.
            MeshBuilder flask;
            flask.TextureYOffset = 0.5f;
            flask.Box(S(-3.5f, -5, -2.5f), S(3.5f, 0.5f, 2.5f), FlaskBodySlot);
            flask.Box(S(-2.5f, -5, -3.5f), S(2.5f, 0.5f, 2.5f), FlaskBodySlot);
            flask.Box(S(-2.5f, -5, 2.5f), S(2.5f, 0.5f, 3.5f), FlaskBodySlot);
            flask.Box(S(-2.5f, 0.5f, -2), S(2.5f, 1.75f, 2), FlaskBodySlot);
            flask.Box(S(-1, 1.75f, -1), S(1, 4, 1), FlaskBodySlot);
            flask.Box(S(-1.5f, 4, -1.5f), S(1.5f, 4.75f, 1.5f), FlaskBodySlot);
            flask.Box(S(-1.25f, 4.75f, -1.25f), S(1.25f, 6.5f, 1.25f), FlaskStopperSlot);
            save("Flask", flask);
        }
        {
            // The bowl: a wide, shallow bowl on a foot ring, open at the top.
            MeshBuilder bowl;
            bowl.TextureYOffset = 0.5f;
            bowl.Box(S(-2.25f, -3, -2.25f), S(2.25f, -2, 2.25f), BowlSlot);
            bowl.Box(S(-3.5f, -2, -3.5f), S(3.5f, -1, 3.5f), BowlSlot);
            const float w = 4.75f, t = 1.0f;
            bowl.Box(S(-w, -1, -w), S(w, 2, -w + t), BowlSlot);
            bowl.Box(S(-w, -1, w - t), S(w, 2, w), BowlSlot);
            bowl.Box(S(-w, -1, -w + t), S(-w + t, 2, w - t), BowlSlot);
            bowl.Box(S(w - t, -1, -w + t), S(w, 2, w - t), BowlSlot);
            save("Bowl", bowl);
        }
        {
            // The sack: a plump bag, gathered at the neck and tied with a cord, its top flaring.
            // Its numbers stand a sixteenth lower than it hangs, about the origin.
            auto U = [&](float x, float y, float z) { return S(x, y + 1.0f, z); };
            MeshBuilder sack;
            sack.TextureYOffset = 0.5f;
            sack.Box(U(-4, -6, -3.5f), U(4, 0, 3.5f), SackSlot);
            sack.Box(U(-3.5f, -6.5f, -3), U(3.5f, 1, 3), SackSlot);
            sack.Box(U(-1.75f, 1, -1.5f), U(1.75f, 3, 1.5f), SackSlot);
            sack.Box(U(-2.25f, 1.5f, -2), U(2.25f, 2.25f, 2), SackCordSlot);
            sack.Box(U(-2.75f, 3, -2.25f), U(2.75f, 4.5f, 2.25f), SackSlot);
            sack.Box(U(2.25f, 0.25f, 1), U(3, 1.75f, 1.75f), SackCordSlot);
            save("GrainSack", sack);
        }
        {
            // The basket: woven walls in bands round an open top, and an arched handle across it.
            MeshBuilder basket;
            basket.TextureYOffset = 0.5f;
            basket.Box(S(-4.5f, -5, -3.5f), S(4.5f, -4, 3.5f), BasketSlot);
            const float w = 5.0f, d = 4.0f;
            for (int band = 0; band < 3; ++band)
            {
                const float y0 = -4.0f + 1.75f * static_cast<float>(band), y1 = y0 + 1.5f;
                const float out = band % 2 == 0 ? 0.0f : 0.25f;
                basket.Box(S(-w - out, y0, -d - out), S(w + out, y1, -d + 0.75f), BasketSlot);
                basket.Box(S(-w - out, y0, d - 0.75f), S(w + out, y1, d + out), BasketSlot);
                basket.Box(S(-w - out, y0, -d + 0.75f), S(-w + 0.75f, y1, d - 0.75f), BasketSlot);
                basket.Box(S(w - 0.75f, y0, -d + 0.75f), S(w + out, y1, d - 0.75f), BasketSlot);
            }
            basket.Box(S(-w, 1.25f, -0.5f), S(-w + 0.75f, 5, 0.5f), BasketHandleSlot);
            basket.Box(S(w - 0.75f, 1.25f, -0.5f), S(w, 5, 0.5f), BasketHandleSlot);
            basket.Box(S(-w, 5, -0.5f), S(w, 5.75f, 0.5f), BasketHandleSlot);
            save("WickerBasket", basket);
        }
        {
            // The ingot: a bar with sloping sides, narrower on top.
            MeshBuilder ingot;
            ingot.TextureYOffset = 0.5f;
            ingot.Box(S(-5, 2, -2.5f), S(5, 4, 2.5f), IngotSlot);
            ingot.Box(S(-4.25f, 4, -1.75f), S(4.25f, 5.5f, 1.75f), IngotSlot);
            ingot.Box(S(-3.5f, 5.5f, -1), S(3.5f, 6, 1), IngotSlot);
            save("Ingot", ingot);
        }
    }

    // The egg: centred on the origin, an ovoid of stacked layers whose cross-sections are rough
    // octagons, broadest below the middle. Its texture coordinates cover one whole tile (0..1), which
    // the block scales and moves onto the tile and the span of tiles that each kind of egg chooses.
    void WriteEgg(const std::string& folder)
    {
        MeshBuilder egg;
        egg.TextureYOffset = 0.5f;
        struct Layer
        {
            float Bottom, Top, HalfWidth;
        };
        for (const Layer& layer : {Layer{-4.0f, -3.25f, 1.5f}, Layer{-3.25f, -2.25f, 2.5f}, Layer{-2.25f, 0.25f, 3.0f},
                                   Layer{0.25f, 1.75f, 2.75f}, Layer{1.75f, 3.0f, 2.25f}, Layer{3.0f, 3.75f, 1.5f},
                                   Layer{3.75f, 4.25f, 0.75f}})
        {
            const float w = layer.HalfWidth, n = 0.7f * layer.HalfWidth;
            egg.BoxOnTile(Sixteenths(-w, layer.Bottom, -n), Sixteenths(w, layer.Top, n), 0, 0);
            egg.BoxOnTile(Sixteenths(-n, layer.Bottom, -w), Sixteenths(n, layer.Top, w), 0, 0);
        }
        // From sixteenths of the tile at the atlas origin to tile units.
        for (Vertex& v : egg.Vertices)
            v.TextureCoordinates = v.TextureCoordinates * 16.0f;
        ModelWriter writer;
        writer.AddMesh("Egg", egg);
        writer.Save(folder + "/Egg.dae");
    }

    // The game pieces: standing on y = 0, a wooden Base (its block scales it across to make it
    // narrow or wide), the Band round the foot of the body, and the eight bodies above it, all in
    // atlas coordinates of their own tiles. The bodies and the band are on the pale lacquer tile,
    // which their block tints.
    constexpr int LacquerSlot = 251;

    void WriteGamePieces(const std::string& folder)
    {
        auto S = [](float x, float y, float z) { return Sixteenths(x, y, z); };
        // A layer of a round body: a rough octagon of two crossed boxes.
        auto round = [&](MeshBuilder& mesh, float bottom, float top, float w)
        {
            const float n = 0.7f * w;
            mesh.Box(S(-w, bottom, -n), S(w, top, n), LacquerSlot);
            mesh.Box(S(-n, bottom, -w), S(n, top, w), LacquerSlot);
        };
        ModelWriter writer;
        {
            MeshBuilder base, band;
            base.Box(S(-5, 0, -5), S(5, 1.5f, 5), PlanksSlot);
            band.Box(S(-2.75f, 1.5f, -2.75f), S(2.75f, 2.5f, 2.75f), LacquerSlot);
            writer.AddMesh("Base", base);
            writer.AddMesh("Band", band);
        }
        {
            MeshBuilder ball;
            round(ball, 2.5f, 3.5f, 1.5f);
            round(ball, 3.5f, 4.5f, 2.5f);
            round(ball, 4.5f, 6.5f, 3.0f);
            round(ball, 6.5f, 7.5f, 2.5f);
            round(ball, 7.5f, 8.5f, 1.5f);
            writer.AddMesh("Ball", ball);
        }
        {
            MeshBuilder cube;
            cube.Box(S(-2.5f, 2.5f, -2.5f), S(2.5f, 7.5f, 2.5f), LacquerSlot);
            writer.AddMesh("Cube", cube);
        }
        {
            // A tall slim column with a cap.
            MeshBuilder column;
            column.Box(S(-1.25f, 2.5f, -1.25f), S(1.25f, 10, 1.25f), LacquerSlot);
            column.Box(S(-1.75f, 10, -1.75f), S(1.75f, 11, 1.75f), LacquerSlot);
            writer.AddMesh("Column", column);
        }
        {
            // A stepped pyramid.
            MeshBuilder pyramid;
            pyramid.Box(S(-3, 2.5f, -3), S(3, 4, 3), LacquerSlot);
            pyramid.Box(S(-2.25f, 4, -2.25f), S(2.25f, 5.5f, 2.25f), LacquerSlot);
            pyramid.Box(S(-1.5f, 5.5f, -1.5f), S(1.5f, 7, 1.5f), LacquerSlot);
            pyramid.Box(S(-0.75f, 7, -0.75f), S(0.75f, 8.5f, 0.75f), LacquerSlot);
            writer.AddMesh("Pyramid", pyramid);
        }
        {
            // A flat four-pointed star standing upright, a square heart turned across it.
            MeshBuilder star;
            star.Box(S(-0.9f, 2.5f, -0.75f), S(0.9f, 10, 0.75f), LacquerSlot);
            star.Box(S(-4, 5.5f, -0.75f), S(4, 7, 0.75f), LacquerSlot);
            star.Box(S(-2, 4.25f, -1), S(2, 8.25f, 1), LacquerSlot);
            writer.AddMesh("Star", star);
        }
        {
            // An upright square ring.
            MeshBuilder ring;
            ring.Box(S(-3, 2.5f, -0.75f), S(3, 3.75f, 0.75f), LacquerSlot);
            ring.Box(S(-3, 7.75f, -0.75f), S(3, 9, 0.75f), LacquerSlot);
            ring.Box(S(-3, 3.75f, -0.75f), S(-1.75f, 7.75f, 0.75f), LacquerSlot);
            ring.Box(S(1.75f, 3.75f, -0.75f), S(3, 7.75f, 0.75f), LacquerSlot);
            writer.AddMesh("Ring", ring);
        }
        {
            // A post with two crossed arms near its top, one along each axis.
            MeshBuilder cross;
            cross.Box(S(-0.75f, 2.5f, -0.75f), S(0.75f, 10.5f, 0.75f), LacquerSlot);
            cross.Box(S(-3.5f, 7, -0.6f), S(3.5f, 8.25f, 0.6f), LacquerSlot);
            cross.Box(S(-0.6f, 7, -3.5f), S(0.6f, 8.25f, 3.5f), LacquerSlot);
            writer.AddMesh("Cross", cross);
        }
        {
            // A low drum with four prongs round its rim and a jewel in the middle.
            MeshBuilder crown;
            crown.Box(S(-2.75f, 2.5f, -2.75f), S(2.75f, 5.5f, 2.75f), LacquerSlot);
            for (float x : {-2.75f, 1.5f})
                for (float z : {-2.75f, 1.5f})
                    crown.Box(S(x, 5.5f, z), S(x + 1.25f, 8, z + 1.25f), LacquerSlot);
            crown.Box(S(-0.75f, 5.5f, -0.75f), S(0.75f, 6.75f, 0.75f), LacquerSlot);
            writer.AddMesh("Crown", crown);
        }
        writer.Save(folder + "/GamePiece.dae");
    }
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: cw_blockmodels <output folder>\n");
        return 2;
    }
    try
    {
        std::string folder = argv[1];
        WriteSlab(folder);
        WriteStairs(folder);
        WritePlainModels(folder);
        WriteBoat(folder);
        WritePlantModels(folder);
        WriteTorch(folder);
        WriteHatches(folder);
        WriteSeaCreatures(folder);
        WriteItemModels(folder);
        WritePails(folder);
        WriteRaft(folder);
        WriteSurfaceModels(folder);
        WriteMarkerStones(folder);
        WriteOfferingBowl(folder);
        WriteCampBanner(folder);
        WriteCampfire(folder);
        WriteWildHive(folder);
        WriteDoor(folder, "PlankDoor", PlankDoorSlots);
        WriteDoor(folder, "IronDoor", IronDoorSlots);
        WriteDoor(folder, "BarredDoor", BarredDoorSlots);
        WriteGates(folder);
        WriteWallModels(folder);
        WritePostModels(folder);
        WriteCanopyModel(folder);
        WriteTwoToneItems(folder);
        WriteTwoSlotItems(folder);
        WriteArrows(folder);
        WriteBow(folder);
        WriteCrossbow(folder);
        WriteHandCannon(folder);
        WriteBannerCompass(folder);
        WriteConfiguredItems(folder);
        WriteEgg(folder);
        WriteGamePieces(folder);
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "cw_blockmodels: %s\n", e.what());
        return 1;
    }
}
