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

    private:
        // The position in the cell (x and z moved by 0.5) seen on the face, in tile units: u runs to
        // the right and v downwards as the face is looked at from outside; tops and bottoms run along
        // +X and +Z.
        Vector2 TextureCoordinates(const Vector3& p, int face, int column, int row) const
        {
            float x = p.X + 0.5f, y = p.Y + TextureYOffset, z = p.Z + 0.5f;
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
            // A hammer and a chisel, standing on their handles a little below the origin.
            MeshBuilder hammer, chisel;
            hammer.TextureYOffset = 0.5f;
            chisel.TextureYOffset = 0.5f;
            hammer.Box(Sixteenths(-0.75f, -3, -0.75f), Sixteenths(0.75f, 4, 0.75f), PlanksSlot);
            hammer.Box(Sixteenths(-3, 4, -1.25f), Sixteenths(3, 6.5f, 1.25f), GraniteSlot);
            chisel.Box(Sixteenths(-0.75f, -3, -0.75f), Sixteenths(0.75f, 1.5f, 0.75f), PlanksSlot);
            chisel.Box(Sixteenths(-0.5f, 1.5f, -1.25f), Sixteenths(0.5f, 6, 1.25f), GraniteSlot);
            ModelWriter writer;
            writer.AddMesh("Hammer", hammer);
            writer.AddMesh("Chisel", chisel);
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
        WritePlantModels(folder);
        WriteTorch(folder);
        WriteSeaCreatures(folder);
        WriteItemModels(folder);
        WriteWallModels(folder);
        WritePostModels(folder);
        WriteCanopyModel(folder);
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "cw_blockmodels: %s\n", e.what());
        return 1;
    }
}
