/*
 * Checks the geometry work of block meshes on a few hand-built triangles: finding the cell side a
 * triangle lies on, appending, edits limited by face, extruding image pixels, blending and bounds.
 * AddTriangle supplies most of the input and gives each triangle three vertices of its own, so
 * expected indices can be counted by hand. Sides are a separate list with one entry per triangle;
 * it is null on a new mesh and is filled by GenerateSides or by an append. Because edits to
 * positions do not refresh that list, the order of moving, appending and generating decides what
 * several tests see.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/graphics/Model.h"
#include "engine/math/Rectangle.h"
#include "engine/media/data/Image.h"
#include "game/blocks/BlockMesh.h"
#include "game/shell/LightingTables.h"

namespace BlockMeshTests
{
    namespace
    {
        using Engine::Vector3;
        using Game::BlockMesh;
        using Game::BlockMeshVertex;

        // Adds one triangle of fresh vertices, each vertex of the given face.
        void AddTriangle(BlockMesh& mesh, Vector3 a, Vector3 b, Vector3 c, std::uint8_t face = 0)
        {
            // Read before the vertices are added, so it is the number of the first new one: on a
            // mesh that already holds 3 vertices the new indices are 3, 4 and 5.
            auto first = static_cast<std::uint16_t>(mesh.Vertices.Count());
            for (const Vector3& p : {a, b, c})
            {
                BlockMeshVertex v;
                v.Position = p;
                v.Face = face;
                v.Color = Engine::Color::White;
                mesh.Vertices.Add(v);
            }
            mesh.Indices.AddRange(
                {first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2)});
        }
    } // namespace

    TEST(BlockMeshTest, SidesNameTheCellFaceATriangleLiesOn)
    {
        BlockMesh mesh;
        EXPECT_EQ(mesh.Sides, nullptr);
        // All three vertices must be close to the same cell face. Here Z strays by 0.0009 at most
        // and still counts as the face at Z = 1, while the 0.9985 of the next triangle is 0.0015
        // away and does not.
        AddTriangle(mesh, Vector3(0.2f, 0.3f, 1.0f), Vector3(0.5f, 0.6f, 1.0009f), Vector3(0.7f, 0.2f, 0.9991f));
        AddTriangle(mesh, Vector3(0.2f, 0.3f, 1.0f), Vector3(0.5f, 0.6f, 1.0f), Vector3(0.7f, 0.2f, 0.9985f));
        // A triangle shrunk to the corner (1, 1, 1) touches three faces at once. The expected 0
        // shows that the Z face wins over the X and Y faces.
        AddTriangle(mesh, Vector3(1.0f), Vector3(1.0f), Vector3(1.0f));
        AddTriangle(mesh, Vector3(0.0f, 0.1f, 0.2f), Vector3(0.0f, 0.7f, 0.3f), Vector3(0.0f, 0.4f, 0.9f));
        AddTriangle(mesh, Vector3(0.1f, 0.0f, 0.2f), Vector3(0.5f, 0.0f, 0.3f), Vector3(0.4f, 0.0f, 0.9f));
        AddTriangle(mesh, Vector3(0.1f, 1.0f, 0.2f), Vector3(0.5f, 1.0f, 0.3f), Vector3(0.4f, 1.0f, 0.9f));
        mesh.GenerateSides();
        ASSERT_NE(mesh.Sides, nullptr);
        std::vector<int> sides;
        for (int i = 0; i < mesh.Sides->Count(); ++i)
            sides.push_back((*mesh.Sides)[i]);
        // The numbers used here are 0 for Z = 1, 3 for X = 0, 4 for Y = 1 and 5 for Y = 0; 255
        // marks a triangle on no face.
        EXPECT_EQ(sides, (std::vector<int>{0, 255, 0, 3, 5, 4}));

        // Moving a mesh keeps its old sides until they are generated again.
        mesh.TransformPositions(Engine::Matrix::CreateTranslation(0.0f, 0.0f, -1.0f), -1);
        EXPECT_EQ((*mesh.Sides)[0], 0);
        mesh.GenerateSides();
        // The shift by -1 took the first triangle from Z near 1 to Z near 0, still within the
        // tolerance, and that face has number 2.
        EXPECT_EQ((*mesh.Sides)[0], 2);
    }

    TEST(BlockMeshTest, AppendingAMeshOffsetsItsIndicesAndLeavesItUnchanged)
    {
        BlockMesh a, b;
        AddTriangle(a, Vector3(0.1f), Vector3(0.2f), Vector3(0.3f));
        AddTriangle(b, Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
        AddTriangle(b, Vector3(0.5f), Vector3(0.6f), Vector3(0.7f));
        // Vertex 3 of this mesh is now used by no index. The append still copies it, which is why
        // the result below has 3 + 6 = 9 vertices.
        b.Indices[3] = 0; // the second triangle shares a vertex of the first
        a.AppendBlockMesh(b);
        ASSERT_EQ(a.Vertices.Count(), 9);
        ASSERT_EQ(a.Indices.Count(), 9);
        std::vector<int> indices;
        for (int i = 0; i < a.Indices.Count(); ++i)
            indices.push_back(a.Indices[i]);
        // Each appended index grows by the 3 vertices already present: 0, 1, 2, 0, 4, 5 become 3,
        // 4, 5, 3, 7, 8, so the shared vertex stays shared.
        EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 4, 5, 3, 7, 8}));
        // The append alone made the sides, including one for the triangle that was there before.
        // The source mesh keeps its null list.
        EXPECT_EQ(a.Sides->Count(), 3);
        EXPECT_EQ((*a.Sides)[1], 2);
        EXPECT_EQ(b.Vertices.Count(), 6);
        EXPECT_EQ(b.Indices[3], 0);
        EXPECT_EQ(b.Sides, nullptr);
    }

    // Appends work out the sides of the new triangles and keep those before, unless the positions
    // moved or the sides went away since: then every side is worked out anew.
    TEST(BlockMeshTest, SidesAfterAppendsAreThoseOfTheWholeMesh)
    {
        BlockMesh piece;
        AddTriangle(piece, Vector3(0.1f, 1.0f, 0.2f), Vector3(0.5f, 1.0f, 0.3f), Vector3(0.4f, 1.0f, 0.9f));
        AddTriangle(piece, Vector3(0.1f), Vector3(0.2f), Vector3(0.3f));
        auto sidesOf = [](const BlockMesh& mesh)
        {
            std::vector<int> sides;
            // A mesh without sides gives an empty list here instead of a null access.
            for (int i = 0; mesh.Sides && i < mesh.Sides->Count(); ++i)
                sides.push_back((*mesh.Sides)[i]);
            return sides;
        };
        BlockMesh mesh;
        mesh.AppendBlockMesh(piece);
        EXPECT_EQ(sidesOf(mesh), (std::vector<int>{4, 255}));
        // The top triangle moves down onto the bottom face.
        mesh.TransformPositions(Engine::Matrix::CreateTranslation(0.0f, -1.0f, 0.0f), -1);
        // The stored sides are out of date after the move. The first entry has to turn from 4 into
        // 5, which an append looking only at the new triangles would miss.
        mesh.AppendBlockMesh(piece);
        EXPECT_EQ(sidesOf(mesh), (std::vector<int>{5, 255, 4, 255}));
        mesh.AppendBlockMesh(piece);
        EXPECT_EQ(sidesOf(mesh), (std::vector<int>{5, 255, 4, 255, 4, 255}));
        // Halfway between a position and itself is the same position, so the blend moves nothing.
        // With the sides dropped as well, the next append has to produce all eight entries and not
        // just the last two.
        mesh.BlendPositions(mesh, 0.5f);
        mesh.Sides.reset();
        mesh.AppendBlockMesh(piece);
        EXPECT_EQ(sidesOf(mesh), (std::vector<int>{5, 255, 4, 255, 4, 255, 4, 255}));
        BlockMesh whole;
        whole.AppendBlockMesh(mesh);
        // Sides worked out in one go over the whole mesh are the reference for those gathered
        // append by append.
        whole.GenerateSides();
        EXPECT_EQ(sidesOf(whole), sidesOf(mesh));
    }

    TEST(BlockMeshTest, FaceMasksSelectVertices)
    {
        BlockMesh mesh;
        AddTriangle(mesh, Vector3(0.0f), Vector3(0.0f), Vector3(0.0f), 4);
        AddTriangle(mesh, Vector3(0.0f), Vector3(0.0f), Vector3(0.0f), 1);

        // A mask of 0 selects no face, so both calls must leave every vertex as it was.
        mesh.SetColor(Engine::Color::Red, 0);
        mesh.TransformPositions(Engine::Matrix::CreateTranslation(1, 2, 3), 0);
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_EQ(mesh.Vertices[i].Color, Engine::Color::White);
            EXPECT_EQ(mesh.Vertices[i].Position, Vector3(0.0f));
        }

        // Bit n of the mask stands for face n: 1 << 4 reaches the first triangle only, 1 << 1 the
        // second only, and -1 has every bit set and reaches both.
        mesh.SetColor(Engine::Color(200, 100, 50, 255), 1 << 4);
        mesh.ModulateColor(Engine::Color(128, 255, 0, 255), -1);
        mesh.TransformTextureCoordinates(Engine::Matrix::CreateTranslation(0.25f, 0.5f, 0.0f), 1 << 1);
        for (int i = 0; i < 3; ++i)
        {
            // Modulating multiplies channel by channel on a scale of 255: 200 * 128 / 255 is 100
            // after rounding, 100 * 255 / 255 stays 100, and 50 * 0 is 0.
            EXPECT_EQ(mesh.Vertices[i].Color, Engine::Color(100, 100, 0, 255));
            EXPECT_EQ(mesh.Vertices[i].TextureCoordinates, Engine::Vector2(0.0f, 0.0f));
            EXPECT_EQ(mesh.Vertices[i + 3].Color, Engine::Color(128, 255, 0, 255));
            EXPECT_EQ(mesh.Vertices[i + 3].TextureCoordinates, Engine::Vector2(0.25f, 0.5f));
        }
    }

    TEST(BlockMeshTest, ExtrusionCoversOpaquePixelsOnly)
    {
        Game::LightingTables::Initialize();
        Engine::Image image(4, 4);
        BlockMesh empty;
        // No pixel has been set yet, and none of them passes the threshold of 0 in the last
        // argument, so the mesh stays empty.
        empty.AppendImageExtrusion(image, Engine::Rectangle(0, 0, 4, 4), Vector3(1.0f), Engine::Color::White, 0);
        EXPECT_EQ(empty.Vertices.Count(), 0);
        EXPECT_EQ(empty.Indices.Count(), 0);

        image.SetPixel(2, 1, Engine::Color(10, 20, 30, 255));
        BlockMesh pixel;
        // The size is that of one pixel, not of the whole image. Column 2 of 4 starts at (2 - 2) *
        // 0.25 = 0 and ends at 0.25; row 1 reaches from (2 - 1) * 0.25 = 0.25 down to 0.
        pixel.AppendImageExtrusion(image, Engine::Rectangle(0, 0, 4, 4), Vector3(0.25f, 0.25f, 1.0f / 12.0f),
                                   Engine::Color::White, 0);
        // One pixel becomes a closed box: 6 walls with 4 vertices each, and 6 walls of 2 triangles
        // make 36 indices.
        EXPECT_EQ(pixel.Vertices.Count(), 24);
        EXPECT_EQ(pixel.Indices.Count(), 36);
        Engine::BoundingBox box = pixel.CalculateBoundingBox();
        // Pixel (2, 1) of a 4 x 4 image centred on the origin, rows running downwards.
        EXPECT_NEAR(box.Min.X, 0.0f, 1e-6f);
        EXPECT_NEAR(box.Max.X, 0.25f, 1e-6f);
        EXPECT_NEAR(box.Min.Y, 0.0f, 1e-6f);
        EXPECT_NEAR(box.Max.Y, 0.25f, 1e-6f);
        EXPECT_NEAR(box.Max.Z - box.Min.Z, 1.0f / 12.0f, 1e-6f);
        for (int i = 0; i < pixel.Vertices.Count(); ++i)
        {
            // All walls carry face 0 whatever way they point, so a face mask cannot pick out one
            // wall of an extrusion.
            EXPECT_EQ(pixel.Vertices[i].Face, 0);
            // Column 2 of 4 covers 2/4 to 3/4 of the texture width, and the side walls must stay
            // inside that strip too.
            EXPECT_GE(pixel.Vertices[i].TextureCoordinates.X, 0.5f);
            EXPECT_LE(pixel.Vertices[i].TextureCoordinates.X, 0.75f);
        }

        // A 2 x 1 bar: the inner walls between its two pixels are not made.
        image.SetPixel(3, 1, Engine::Color(10, 20, 30, 255));
        BlockMesh bar;
        bar.AppendImageExtrusion(image, Engine::Rectangle(0, 0, 4, 4), Vector3(1.0f), Engine::Color::White, 0);
        // Leaving out the inner walls alone would give 10 pixel walls, or 40 vertices. The 24
        // expected here mean that the outer walls of neighbouring pixels are also joined into one
        // rectangle per side.
        EXPECT_EQ(bar.Vertices.Count(), 4 * 6);
        // The threshold counts: alpha 255 is not above 255.
        BlockMesh none;
        none.AppendImageExtrusion(image, Engine::Rectangle(0, 0, 4, 4), Vector3(1.0f), Engine::Color::White, 255);
        EXPECT_EQ(none.Vertices.Count(), 0);
    }

    TEST(BlockMeshTest, BoundsBlendsAndBones)
    {
        BlockMesh empty;
        Engine::BoundingBox box = empty.CalculateBoundingBox();
        const float inf = std::numeric_limits<float>::infinity();
        // With no vertices the box is inside out, so Min exceeds Max on every axis; a caller must
        // not read a size from it.
        EXPECT_EQ(box.Min, Vector3(inf));
        EXPECT_EQ(box.Max, Vector3(-inf));

        BlockMesh a, b, c;
        AddTriangle(a, Vector3(0.0f), Vector3(1.0f), Vector3(2.0f));
        AddTriangle(b, Vector3(2.0f), Vector3(3.0f), Vector3(4.0f));
        AddTriangle(c, Vector3(0.0f), Vector3(0.0f), Vector3(0.0f));
        AddTriangle(c, Vector3(0.0f), Vector3(0.0f), Vector3(0.0f));
        a.BlendPositions(b, 0.25f);
        // The factor is the share of the other mesh: 1 + (3 - 1) * 0.25 = 1.5.
        EXPECT_EQ(a.Vertices[1].Position, Vector3(1.5f));
        // The meshes have 3 and 6 vertices. The mismatch must be found before the first position
        // is written, as the check after this one shows.
        EXPECT_THROW(a.BlendPositions(c, 0.5f), Engine::InvalidOperationException);
        EXPECT_EQ(a.Vertices[1].Position, Vector3(1.5f));
        box = a.CalculateBoundingBox(Engine::Matrix::CreateTranslation(10, 0, 0));
        // After the blend the corners lie at 0.5, 1.5 and 2.5; the matrix adds 10 to X in the
        // result.
        EXPECT_EQ(box.Min, Vector3(10.5f, 0.5f, 0.5f));
        EXPECT_EQ(box.Max, Vector3(12.5f, 2.5f, 2.5f));

        Engine::ModelBone root, middle, leaf;
        root.Transform = Engine::Matrix::CreateScale(2.0f);
        middle.Transform = Engine::Matrix::CreateRotationY(0.5f);
        leaf.Transform = Engine::Matrix::CreateTranslation(1, 2, 3);
        middle.Parent = &root;
        leaf.Parent = &middle;
        EXPECT_EQ(BlockMesh::AbsoluteTransformModelBone(root), root.Transform);
        // The root's matrix stands leftmost and each child is multiplied on the right. The
        // grouping is written out because float products can differ in their last bits when
        // grouped otherwise.
        Engine::Matrix expected = (root.Transform * middle.Transform) * leaf.Transform;
        EXPECT_EQ(BlockMesh::AbsoluteTransformModelBone(leaf), expected);
    }
} // namespace BlockMeshTests
