#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "game/blocks/BlockMesh.h"
#include "tests/game/terrain/support/MesherTest.h"

namespace MesherMeshTests
{
    using namespace Game;
    using Game::Testing::MesherTest;

    namespace
    {
        constexpr int Stone = 1;

        BlockMeshVertex MeshVertex(float x, float y, float z, Engine::Color colour, int face, bool emissive = false)
        {
            BlockMeshVertex v;
            v.Position = Engine::Vector3(x, y, z);
            v.TextureCoordinates = Engine::Vector2(x * 0.25f, z * 0.5f);
            v.Color = colour;
            v.Face = static_cast<std::uint8_t>(face);
            v.IsEmissive = emissive;
            return v;
        }

        // Two triangles on the top face of the cell (side 4), one across the cell (no side).
        void BuildMesh(BlockMesh& mesh, Engine::Color colour, bool emissive = false)
        {
            mesh.Vertices.Add(MeshVertex(0, 1, 0, colour, 4, emissive));
            mesh.Vertices.Add(MeshVertex(1, 1, 0, colour, 4, emissive));
            mesh.Vertices.Add(MeshVertex(1, 1, 1, colour, 4, emissive));
            mesh.Vertices.Add(MeshVertex(0, 1, 1, colour, 4, emissive));
            mesh.Vertices.Add(MeshVertex(0, 0, 0, colour, 1, emissive));
            mesh.Vertices.Add(MeshVertex(1, 0.5f, 1, colour, 1, emissive));
            for (int i : {0, 1, 2, 2, 3, 0, 4, 5, 2})
                mesh.Indices.Add(static_cast<std::uint16_t>(i));
        }
    } // namespace

    TEST_F(MesherTest, MeshTrianglesOnHiddenFacesAreDropped)
    {
        blocks.Add(Stone);
        BlockMesh mesh;
        BuildMesh(mesh, Engine::Color::White);

        // Without sides every triangle stays, even inside solid rock.
        for (int f = 0; f < 6; ++f)
        {
            const Engine::Point3 d = CellFace::FaceToPoint3(f);
            Set(5 + d.X, 10 + d.Y, 5 + d.Z, Stone);
        }
        mesher.GenerateMeshVertices(5, 10, 5, mesh, Engine::Color::White, std::nullopt, Face(0));
        EXPECT_EQ(VertexCount(0), 6);
        EXPECT_EQ(Face(0).Indices->Count(), 9);

        mesh.GenerateSides();
        ASSERT_EQ((*mesh.Sides)[0], 4);
        ASSERT_EQ((*mesh.Sides)[2], 255);
        // Under stone the top triangles go; the one on no face stays, its indices behind the 6 vertices.
        mesher.GenerateMeshVertices(5, 10, 5, mesh, Engine::Color::White, std::nullopt, Face(1));
        EXPECT_EQ(VertexCount(1), 6);
        ASSERT_EQ(Face(1).Indices->Count(), 3);
        EXPECT_EQ((*Face(1).Indices)[0], 4);
        EXPECT_EQ((*Face(1).Indices)[2], 2);
        // Open above: all of them.
        Set(5, 11, 5, 0);
        mesher.GenerateMeshVertices(5, 10, 5, mesh, Engine::Color::White, std::nullopt, Face(1));
        EXPECT_EQ(VertexCount(1), 12);
        ASSERT_EQ(Face(1).Indices->Count(), 12);
        EXPECT_EQ((*Face(1).Indices)[3], 6);

        // The face map turns the side too: mapping 4 to 5 asks the block below, which is stone.
        const int swapTopAndBottom[6] = {0, 1, 2, 3, 5, 4};
        Face(2).Clear();
        mesher.GenerateShadedMeshVertices(5, 10, 5, mesh, Engine::Color::White, std::nullopt, swapTopAndBottom,
                                          Face(2));
        EXPECT_EQ(Face(2).Indices->Count(), 3);

        // A side byte naming no face is an error.
        (*mesh.Sides)[1] = 6;
        EXPECT_THROW(mesher.GenerateMeshVertices(5, 10, 5, mesh, Engine::Color::White, std::nullopt, Face(3)),
                     Engine::IndexOutOfRangeException);
    }

    TEST_F(MesherTest, FlatLitMeshColoursAndPlacement)
    {
        BlockMesh mesh;
        const Engine::Color vertexColour(200, 100, 50, 10);
        BuildMesh(mesh, vertexColour);
        mesh.Vertices[5].IsEmissive = true;
        Set(-3, 20, 7, 0, 6);
        const Engine::Color colour(128, 255, 64, 77);
        const Engine::Matrix shift = Engine::Matrix::CreateTranslation(0.25f, 0.0f, -0.5f);
        mesher.GenerateMeshVertices(-3, 20, 7, mesh, colour, shift, Face(0));
        ASSERT_EQ(VertexCount(0), 6);
        const float k = LightingTables::LightIntensity(6) / 255.0f;
        for (int i = 0; i < 6; ++i)
        {
            const TerrainVertex& v = (*Face(0).Vertices)[i];
            const BlockMeshVertex& source = mesh.Vertices[i];
            EXPECT_EQ(v.X, -3.0f + (source.Position.X + 0.25f));
            EXPECT_EQ(v.Y, 20.0f + source.Position.Y);
            EXPECT_EQ(v.Z, 7.0f + (source.Position.Z - 0.5f));
            EXPECT_EQ(v.Tx, static_cast<std::int16_t>(source.TextureCoordinates.X * 32767.0f));
            EXPECT_EQ(v.Ty, static_cast<std::int16_t>(source.TextureCoordinates.Y * 32767.0f));
            Engine::Color c(v.Color);
            EXPECT_EQ(c.A(), 255);
            if (i == 5)
            {
                // Emissive: colour times vertex colour, no light.
                EXPECT_EQ(c.R(), 128 * 200 / 255);
                EXPECT_EQ(c.G(), 255 * 100 / 255);
                EXPECT_EQ(c.B(), 64 * 50 / 255);
            }
            else
            {
                EXPECT_EQ(c.R(), static_cast<std::uint8_t>(static_cast<float>(128 * 200) * k));
                EXPECT_EQ(c.G(), static_cast<std::uint8_t>(static_cast<float>(255 * 100) * k));
                EXPECT_EQ(c.B(), static_cast<std::uint8_t>(static_cast<float>(64 * 50) * k));
            }
        }

        // In darkness an emissive vertex keeps its colour; the others go as dark as level 0 allows.
        SettingsManager::Brightness(0.0f);
        Set(-3, 20, 7, 0, 0);
        Face(0).Clear();
        mesher.GenerateMeshVertices(-3, 20, 7, mesh, colour, std::nullopt, Face(0));
        EXPECT_EQ(Engine::Color((*Face(0).Vertices)[5].Color).R(), 128 * 200 / 255);
        EXPECT_EQ(Engine::Color((*Face(0).Vertices)[0].Color).R(), 0);
    }

    TEST_F(MesherTest, ShadedMeshInterpolatesCornerLight)
    {
        // Full light up to layer 10, level 3 in layer 11.
        for (int x = 3; x <= 7; ++x)
            for (int z = 3; z <= 7; ++z)
                Set(x, 11, z, 0, 3);
        const float bright = LightingTables::LightIntensity(15);
        const float dim = LightingTables::LightIntensity(3);

        mesher.PrepareCornerLights(5, 10, 5);
        // The top face's corners sample their own layer: level 15 below, 3 above.
        EXPECT_EQ(mesher.InterpolateCornerLight(4, Engine::Vector3(0.0f, 0.0f, 0.0f)), bright);
        EXPECT_EQ(mesher.InterpolateCornerLight(4, Engine::Vector3(1.0f, 1.0f, 1.0f)), dim);
        EXPECT_FLOAT_EQ(mesher.InterpolateCornerLight(4, Engine::Vector3(0.5f, 0.5f, 0.5f)), 0.5f * (bright + dim));
        EXPECT_FLOAT_EQ(mesher.InterpolateCornerLight(4, Engine::Vector3(0.3f, 0.25f, 0.9f)),
                        0.75f * bright + 0.25f * dim);
        // Outside the cell the interpolation runs on linearly.
        EXPECT_FLOAT_EQ(mesher.InterpolateCornerLight(4, Engine::Vector3(0.5f, 2.0f, 0.5f)), 2.0f * dim - bright);
        // The bottom face samples one layer lower: all bright.
        EXPECT_EQ(mesher.InterpolateCornerLight(5, Engine::Vector3(1.0f, 1.0f, 1.0f)), bright);

        BlockMesh mesh;
        BuildMesh(mesh, Engine::Color::White);
        mesher.GenerateShadedMeshVertices(5, 10, 5, mesh, Engine::Color::White, std::nullopt, nullptr, Face(0));
        // A top vertex at y 1 (face 4) and the vertex at half height (face 1, +X: level 15 and 3 samples
        // mixed by the same rule).
        EXPECT_EQ(Engine::Color((*Face(0).Vertices)[0].Color).R(),
                  static_cast<std::uint8_t>(static_cast<float>(255 * 255) * (dim / 255.0f)));
        const float half = mesher.InterpolateCornerLight(1, Engine::Vector3(1.0f, 0.5f, 1.0f));
        EXPECT_EQ(Engine::Color((*Face(0).Vertices)[5].Color).R(),
                  static_cast<std::uint8_t>(static_cast<float>(255 * 255) * (half / 255.0f)));

        // The cache holds for the cell until it is reset: a light change in between is not seen.
        for (int x = 3; x <= 7; ++x)
            for (int z = 3; z <= 7; ++z)
                Set(x, 11, z, 0, 15);
        mesher.GenerateShadedMeshVertices(5, 10, 5, mesh, Engine::Color::White, std::nullopt, nullptr, Face(1));
        EXPECT_EQ((*Face(1).Vertices)[0].Color, (*Face(0).Vertices)[0].Color);
        mesher.ResetCornerLightCache();
        Face(1).Clear();
        mesher.GenerateShadedMeshVertices(5, 10, 5, mesh, Engine::Color::White, std::nullopt, nullptr, Face(1));
        EXPECT_EQ(Engine::Color((*Face(1).Vertices)[0].Color).R(), 255);
    }
} // namespace MesherMeshTests
