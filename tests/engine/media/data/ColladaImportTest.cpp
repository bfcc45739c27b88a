/*
 * Imports COLLADA texts and checks the resulting bones, meshes and packed vertex and index bytes.
 * Documents are assembled from string pieces: sources and primitives go into Geometry, DocumentXml
 * wraps that with nodes, and Import runs the whole conversion. Expected positions are looked up
 * through the index buffer, because corners with equal data share a vertex and triangles are
 * stored with reversed winding. The final tests call the format check and the vertex merging step
 * directly.
 */
#include "ColladaTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/media/data/collada/ColladaDocument.h"
#include "engine/media/data/collada/ColladaModelFormat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ColladaImportTests
{
    using namespace Engine;
    using namespace Tests;

    namespace
    {
        std::unique_ptr<ModelData> Import(const std::string& text)
        {
            std::istringstream stream(text);
            return ColladaModelFormat::Import(stream);
        }

        // Four corners of a unit square: a, b, c, d.
        const std::string SquarePositions = SourceXml("pos", "0 0 0  1 0 0  0 1 0  1 1 0", 3);

        // The vertices element is named after the geometry with "-v" added, and its positions come
        // from "#pos". Callers must therefore include a source with the id pos and point their
        // VERTEX input at the matching name.
        std::string Geometry(const std::string& id, const std::string& sources, const std::string& primitives)
        {
            return "<geometry id=\"" + id + "\"><mesh>" + sources + "<vertices id=\"" + id +
                   "-v\"><input semantic=\"POSITION\" source=\"#pos\"/></vertices>" + primitives + "</mesh></geometry>";
        }

        // Looks only in the first buffer pair and expects the position at the start of the vertex.
        // The argument is a vertex number, so corners must be passed through IndexAt first.
        Vector3 PositionOf(const ModelData& model, int vertex)
        {
            const auto& pair = model.Buffers[0];
            std::size_t at = static_cast<std::size_t>(vertex) * pair.VertexDeclaration->VertexStride();
            return Vector3(FloatAt(pair.Vertices, at), FloatAt(pair.Vertices, at + 4), FloatAt(pair.Vertices, at + 8));
        }
    } // namespace

    TEST(ColladaImportTest, TrianglesComeOutWithTheOtherWindingAndFlippedTextureRows)
    {
        std::string sources = SquarePositions + SourceXml("uv", "0.25 0.25  0.5 1", 2);
        // The index list holds one position and one texture index per corner, giving the pairs (0,
        // 0), (1, 1) and (2, 0). Corners a and c share a texture coordinate but differ in
        // position, so three vertices remain.
        auto model = Import(DocumentXml(
            Geometry(
                "tri", sources,
                "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#tri-v\" offset=\"0\"/>"
                "<input semantic=\"TEXCOORD\" source=\"#uv\" offset=\"1\" set=\"0\"/><p>0 0 1 1 2 0</p></triangles>"),
            "<node id=\"Scene\" name=\"Body\"><instance_geometry url=\"#tri\"/></node>"));
        ASSERT_EQ(model->Bones.size(), 1u);
        // The node has both an id and a name, and the name wins. The mesh below takes the same
        // name, as its geometry has only an id.
        EXPECT_EQ(model->Bones[0].Name, "Body");
        EXPECT_EQ(model->Bones[0].ParentBoneIndex, -1);
        ASSERT_EQ(model->Meshes.size(), 1u);
        EXPECT_EQ(model->Meshes[0].Name, "Body");
        ASSERT_EQ(model->Meshes[0].Parts.size(), 1u);
        const ModelMeshPartData& part = model->Meshes[0].Parts[0];
        EXPECT_EQ(part.StartIndex, 0);
        EXPECT_EQ(part.IndicesCount, 3);
        // The box covers the three corners in use. Corner d is in the source but in no triangle.
        EXPECT_EQ(part.BoundingBox, BoundingBox(0, 0, 0, 1, 1, 0));
        EXPECT_EQ(model->Meshes[0].BoundingBox, part.BoundingBox);

        const ModelBuffersData& pair = model->Buffers[0];
        // Position and texture coordinate take 12 + 8 = 20 bytes, and three vertices make the 60
        // bytes checked below.
        ASSERT_EQ(pair.VertexDeclaration->VertexStride(), 20);
        EXPECT_EQ(pair.VertexDeclaration->Elements()[1].Semantic(), "TEXCOORD");
        ASSERT_EQ(pair.Vertices.size(), 60u);
        // (a, b, c) is stored as (a, c, b).
        EXPECT_EQ(PositionOf(*model, IndexAt(pair.Indices, 0)), Vector3(0, 0, 0));
        EXPECT_EQ(PositionOf(*model, IndexAt(pair.Indices, 1)), Vector3(0, 1, 0));
        EXPECT_EQ(PositionOf(*model, IndexAt(pair.Indices, 2)), Vector3(1, 0, 0));
        // Corner a has texture coordinate (0.25, 0.25), stored as (0.25, 0.75); corner b (0.5, 1) as (0.5, 0).
        EXPECT_EQ(FloatAt(pair.Vertices, 12), 0.25f);
        EXPECT_EQ(FloatAt(pair.Vertices, 16), 0.75f);
        // After the winding swap corner b is the third index, so its vertex is found through index
        // 2. The factor 20 is the stride.
        std::size_t b = static_cast<std::size_t>(IndexAt(pair.Indices, 2)) * 20;
        EXPECT_EQ(FloatAt(pair.Vertices, b + 12), 0.5f);
        EXPECT_EQ(FloatAt(pair.Vertices, b + 16), 0.0f);
    }

    TEST(ColladaImportTest, QuadsSplitAndSharedCornersMerge)
    {
        // The polygon sizes 3 and 4 cut the seven indices into (0 1 2) and (0 1 3 2).
        auto model = Import(
            DocumentXml(Geometry("quad", SquarePositions,
                                 "<polylist count=\"2\"><input semantic=\"VERTEX\" source=\"#quad-v\" offset=\"0\"/>"
                                 "<vcount>3 4</vcount><p>0 1 2  0 1 3 2</p></polylist>"),
                        "<node name=\"Quad\"><instance_geometry url=\"#quad\"/></node>"));
        const ModelBuffersData& pair = model->Buffers[0];
        // The triangle keeps three corners and the quad becomes two triangles: 3 + 6 = 9.
        EXPECT_EQ(model->Meshes[0].Parts[0].IndicesCount, 9);
        // Three plus six corners, four distinct positions.
        EXPECT_EQ(pair.Vertices.size(), 4u * 12u);
        // Nine indices of two bytes each.
        ASSERT_EQ(pair.Indices.size(), 18u);
        // Compares corners by position, which checks the split and the winding without fixing how
        // vertices are numbered.
        std::vector<Vector3> corners;
        for (int i = 0; i < 9; i++)
            corners.push_back(PositionOf(*model, IndexAt(pair.Indices, i)));
        // Triangle (0 1 2) -> (0 2 1); quad (0 1 3 2) -> (0 3 1) and (3 0 2).
        std::vector<Vector3> expected = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {1, 1, 0},
                                         {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {0, 1, 0}};
        EXPECT_EQ(corners, expected);

        // Polygons with five corners are refused rather than split. The index list is long enough
        // for all five, so the size is the only reason.
        EXPECT_THROW(
            Import(DocumentXml(Geometry("five", SquarePositions,
                                        "<polylist><input semantic=\"VERTEX\" source=\"#five-v\" offset=\"0\"/>"
                                        "<vcount>5</vcount><p>0 1 2 3 0</p></polylist>"),
                               "<node><instance_geometry url=\"#five\"/></node>")),
            NotSupportedException);
    }

    TEST(ColladaImportTest, PartsWithOneLayoutShareABufferPair)
    {
        // The normal and the tangent share an offset, so each corner has a tuple of two indices.
        std::string sources = SquarePositions + SourceXml("n", "0 0 2", 3) + SourceXml("t", "1 0 0", 3);
        // Two numbers per corner serve three inputs, because the step from corner to corner
        // follows the offsets and not the number of inputs.
        std::string triangles = "<triangles><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/>"
                                "<input semantic=\"NORMAL\" source=\"#n\" offset=\"1\"/><input semantic=\"TEXTANGENT\" "
                                "source=\"#t\" offset=\"1\"/>"
                                "<p>0 0  1 0  2 0</p></triangles>";
        // Without the tangent this part still has the same vertex layout as the first, since the
        // tangent is dropped. Otherwise the two could not share a pair.
        std::string second =
            "<triangles><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/>"
            "<input semantic=\"NORMAL\" source=\"#n\" offset=\"1\"/><p>1 0 3 0 2 0  0 0 1 0 2 0</p></triangles>";
        auto model = Import(DocumentXml(Geometry("g", sources, triangles + second),
                                        "<node name=\"N\"><instance_geometry url=\"#g\"/></node>"));
        ASSERT_EQ(model->Buffers.size(), 1u);
        const auto& parts = model->Meshes[0].Parts;
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts[1].BuffersDataIndex, 0);
        // The second part's indices follow the three of the first in the shared index buffer.
        EXPECT_EQ(parts[1].StartIndex, 3);
        EXPECT_EQ(parts[1].IndicesCount, 6);
        EXPECT_EQ(parts[1].BoundingBox, BoundingBox(0, 0, 0, 1, 1, 0));
        // The tangent takes no room; the normal is normalised.
        const ModelBuffersData& pair = model->Buffers[0];
        // Position and normal only: 12 + 12 = 24 bytes.
        EXPECT_EQ(pair.VertexDeclaration->VertexStride(), 24);
        // Byte 20 is the normal's z, at 12 + 8. The source gives 2, which is normalised to 1.
        EXPECT_EQ(FloatAt(pair.Vertices, 20), 1.0f);
        // Four distinct vertices for nine corners; the second part's indices point back into the first's.
        EXPECT_EQ(pair.Vertices.size(), 4u * 24u);
        // Position 6 is the first corner of the second part's second triangle, which uses corner a
        // just as position 0 does. The indices count from the start of the shared vertices, not
        // from the part's own first vertex.
        EXPECT_EQ(IndexAt(pair.Indices, 6), IndexAt(pair.Indices, 0));
    }

    TEST(ColladaImportTest, RootNodesCarryTheUnitScale)
    {
        std::string geometry =
            Geometry("g", SquarePositions,
                     "<triangles><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/><p>0 1 2</p></triangles>");
        // A single root takes the unit scale as the right-hand factor, so its translation is
        // scaled too: (1, 2, 3) ends up at (0.01, 0.02, 0.03).
        auto one = Import(
            DocumentXml(geometry, "<node name=\"A\"><translate>1 2 3</translate><node name=\"B\"/></node>", "0.01"));
        ASSERT_EQ(one->Bones.size(), 2u);
        EXPECT_EQ(one->Bones[0].Transform, Matrix::CreateTranslation(1, 2, 3) * Matrix::CreateScale(0.01f));
        // The child inherits the scale through its parent. Scaling it again would shrink it twice.
        EXPECT_EQ(one->Bones[1].Transform, Matrix::Identity);
        EXPECT_EQ(one->Bones[1].ParentBoneIndex, 0);

        // Two root nodes need a common parent, so a third bone is put in front of them and their
        // indices move up by one.
        auto two = Import(
            DocumentXml(geometry, "<node name=\"A\"><instance_geometry url=\"#g\"/></node><node name=\"B\"/>", "2"));
        ASSERT_EQ(two->Bones.size(), 3u);
        EXPECT_EQ(two->Bones[0].Name, ColladaModelFormat::SyntheticRootName);
        EXPECT_EQ(two->Bones[0].ParentBoneIndex, -1);
        // The added root stays at identity, and the scale remains on the real roots. On both
        // levels it would count twice.
        EXPECT_EQ(two->Bones[0].Transform, Matrix::Identity);
        EXPECT_EQ(two->Bones[1].ParentBoneIndex, 0);
        EXPECT_EQ(two->Bones[2].ParentBoneIndex, 0);
        EXPECT_EQ(two->Bones[2].Transform, Matrix::CreateScale(2.0f));
        // Vertex positions are not scaled.
        EXPECT_EQ(PositionOf(*two, 1), Vector3(0, 1, 0));
    }

    TEST(ColladaImportTest, BrokenReferencesAndIndicesEndTheImport)
    {
        // Fixes the id and the sources, so a case that uses it varies only in its primitives.
        auto geometry = [](const std::string& primitives) { return Geometry("g", SquarePositions, primitives); };
        const std::string node = "<node><instance_geometry url=\"#g\"/></node>";
        struct Case
        {
            const char* what;
            std::string text;
        };
        // Positions have indices 0 to 3, so 9 and -1 fall outside on either side. In the third
        // case one triangle with two inputs needs 3 * 2 = 6 numbers but has five. The last two
        // cases write their own geometry, because the fault lies in the mesh or source rather than
        // in the primitives.
        std::vector<Case> cases = {
            {"index past the positions",
             DocumentXml(
                 geometry(
                     "<triangles><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/><p>0 1 9</p></triangles>"),
                 node)},
            {"negative index",
             DocumentXml(
                 geometry(
                     "<triangles><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/><p>0 -1 2</p></triangles>"),
                 node)},
            {"counts past the index list",
             DocumentXml(geometry("<polylist><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/>"
                                  "<input semantic=\"NORMAL\" source=\"#pos\" offset=\"1\"/><vcount>3</vcount><p>0 0 1 "
                                  "1 2</p></polylist>"),
                         node)},
            {"negative offset",
             DocumentXml(
                 geometry(
                     "<triangles><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"-1\"/><p>0 1 2</p></triangles>"),
                 node)},
            {"no inputs", DocumentXml(geometry("<triangles><p>0 1 2</p></triangles>"), node)},
            {"geometry without mesh", DocumentXml("<geometry id=\"g\"/>", node)},
            {"source without accessor", DocumentXml("<geometry id=\"g\"><mesh><source id=\"pos\"/><vertices "
                                                    "id=\"v\"><input semantic=\"POSITION\" source=\"#pos\"/></vertices>"
                                                    "<triangles><input semantic=\"VERTEX\" source=\"#v\" "
                                                    "offset=\"0\"/><p>0 0 0</p></triangles></mesh></geometry>",
                                                    node)},
        };
        for (const Case& c : cases)
        {
            // Accepts whichever engine exception a case raises. Another exception type is not
            // caught here and fails the test. ADD_FAILURE records the failure without throwing, so
            // the loop goes on to the next case.
            try
            {
                Import(c.text);
                ADD_FAILURE() << c.what;
            }
            catch (const Engine::Exception&)
            {
            }
        }
        // Picks cases by their place in the table: 0 is the index past the positions and 4 is the
        // one without inputs. Insert new cases at the end, or these numbers must change.
        EXPECT_THROW(Import(cases[0].text), IndexOutOfRangeException);
        EXPECT_THROW(Import(cases[4].text), InvalidOperationException);
    }

    TEST(ColladaImportTest, FormatTestLooksAtTheFirstElementOnly)
    {
        struct Case
        {
            std::string text;
            bool collada;
        };
        // A byte order mark, a document type and XML comments may come before the element, and it
        // need not be closed. The name must match in full, so COLLADAX fails. The sample with zero
        // bytes passes its length of 11, since a plain literal would be cut at the first zero.
        std::vector<Case> cases = {
            {DocumentXml("", ""), true},
            {"\xEF\xBB\xBF<!DOCTYPE COLLADA [ <!ENTITY x \"y\"> ]><!-- note --><COLLADA>", true},
            {"<COLLADA/>", true},
            {"<COLLADAX/>", false},
            {"<?xml version=\"1.0\"?><scene/>", false},
            {"", false},
            {std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), false},
            {"plain text", false},
            {"<!-- never closed", false},
        };
        for (const Case& c : cases)
        {
            // The two extra characters make the test start at position 2. A check that rewound to
            // 0 instead of to where it began would pass with plain text but fail here.
            std::stringstream stream("xx" + c.text);
            stream.seekg(2);
            EXPECT_EQ(ColladaModelFormat::IsColladaFile(stream), c.collada) << c.text;
            // This also holds for the empty text, where the stream is already at its end when the
            // check starts.
            EXPECT_EQ(stream.tellg(), 2);
        }
    }

    TEST(ColladaImportTest, IndexVerticesKeepsFirstOccurrences)
    {
        // With two bytes per vertex this is (1 2) (3 4) (1 2) (5 6) (3 4). Three are distinct, and
        // the indices 0 1 0 2 1 are stored as two bytes each, low byte first.
        std::vector<std::uint8_t> source = {1, 2, 3, 4, 1, 2, 5, 6, 3, 4};
        std::vector<std::uint8_t> vertices, indices;
        ColladaModelFormat::IndexVertices(2, source, vertices, indices);
        EXPECT_EQ(vertices, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(indices, (std::vector<std::uint8_t>{0, 0, 1, 0, 0, 0, 2, 0, 1, 0}));
        // A vertex size of zero gives no vertex count, and is refused with its own exception.
        EXPECT_THROW(ColladaModelFormat::IndexVertices(0, source, vertices, indices), DivideByZeroException);

        // More distinct vertices than 16-bit indices can address are refused.
        std::vector<std::uint8_t> many(4 * 65537);
        // Writes the counter as the vertex's four bytes, so no two are equal. The values 0 to
        // 65536 are one more than the 65536 vertices that a 16-bit index can tell apart.
        for (std::uint32_t i = 0; i < 65537; i++)
            std::memcpy(many.data() + 4 * i, &i, 4);
        EXPECT_THROW(ColladaModelFormat::IndexVertices(4, many, vertices, indices), InvalidOperationException);
        // The second argument is the number of elements added: two zeros follow the two existing
        // values.
        EXPECT_EQ(ColladaModelFormat::Extend(std::vector<int>{1, 2}, 2), (std::vector<int>{1, 2, 0, 0}));
    }
} // namespace ColladaImportTests
