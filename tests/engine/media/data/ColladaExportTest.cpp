/*
 * Exports hand-built models to COLLADA text and checks the result in two ways: by importing it
 * again and comparing, and by reading the XML directly for numbering, ids and inputs. SampleModel
 * supplies a valid model, which the refusal test damages in one place at a time. Comparisons of
 * geometry go through Corners, since vertices may be renumbered on the way while the corner order
 * and bytes must survive. The last test adds files, with format detection on top of the same
 * export and import.
 */
#include "ColladaTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/media/data/collada/ColladaDocument.h"
#include "engine/media/data/collada/ColladaModelFormat.h"
#include "engine/media/data/collada/ModelFile.h"
#include "engine/platform/FileStorage.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>

namespace ColladaExportTests
{
    using namespace Engine;
    using namespace Tests;

    namespace
    {
        // Copies the float's bytes as they lie in memory, so a vertex is assembled in the same
        // layout a declaration describes.
        void PutFloat(std::vector<std::uint8_t>& bytes, float value)
        {
            std::uint8_t b[4];
            std::memcpy(b, &value, 4);
            bytes.insert(bytes.end(), b, b + 4);
        }

        // Vertices with a position, a normal, two texture coordinate sets and a colour.
        ModelBuffersData RichBuffers(int vertexCount, const std::vector<int>& indices)
        {
            ModelBuffersData pair;
            // Ten floats take 40 bytes and the colour 4, a stride of 44. The loop below must write
            // its values in exactly this order and number, or later elements shift.
            pair.VertexDeclaration = std::make_shared<const VertexDeclaration>(
                std::vector<VertexElement>{VertexElement(0, VertexElementFormat::Float3, "POSITION"),
                                           VertexElement(12, VertexElementFormat::Float3, "NORMAL"),
                                           VertexElement(24, VertexElementFormat::Float2, "TEXCOORD"),
                                           VertexElement(32, VertexElementFormat::Float2, "TEXCOORD1"),
                                           VertexElement(40, VertexElementFormat::NormalizedUByte4, "COLOR")});
            for (int v = 0; v < vertexCount; v++)
            {
                // Positions form a grid two wide: vertex 5 gets x = 5 % 2 = 1, y = 5 / 2 = 2 by
                // integer division, and z = 0.5.
                PutFloat(pair.Vertices, static_cast<float>(v % 2));
                PutFloat(pair.Vertices, static_cast<float>(v / 2));
                PutFloat(pair.Vertices, 0.1f * static_cast<float>(v));
                // The normal (0, 0.6, 0.8) already has length one, as 0.36 + 0.64 = 1. The
                // importer normalises normals, so one of another length could not come back with
                // the same bytes.
                PutFloat(pair.Vertices, 0);
                PutFloat(pair.Vertices, 0.6f);
                PutFloat(pair.Vertices, 0.8f);
                PutFloat(pair.Vertices, 0.25f * static_cast<float>(v));
                PutFloat(pair.Vertices, 0.125f);
                // One third and 0.7 have no exact binary form, so the text must carry enough
                // digits to restore the same float. The second value is also flipped once on
                // export and once on import.
                PutFloat(pair.Vertices, 1.0f / 3.0f);
                PutFloat(pair.Vertices, 0.7f);
                // The first colour byte differs per vertex up to v = 6, which gives 240. At 7 the
                // product 280 wraps to 24.
                pair.Vertices.insert(pair.Vertices.end(), {static_cast<std::uint8_t>(v * 40), 7, 255, 128});
            }
            // Indices are 16 bits with the low byte first: 258 would be stored as 2, 1.
            for (int i : indices)
                pair.Indices.insert(pair.Indices.end(),
                                    {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8)});
            return pair;
        }

        ModelData SampleModel()
        {
            ModelData model;
            // Bones are listed parent first and depth first: Body, Head, Hat below Head, then Arm.
            // The round trip compares bones by position, so it depends on this order.
            model.Bones.push_back({-1, "Body", Matrix::CreateTranslation(1, 2, 3)});
            model.Bones.push_back({0, "Head", Matrix::CreateRotationX(0.5f) * Matrix::CreateTranslation(0, 1.5f, 0)});
            model.Bones.push_back({1, "Hat", Matrix::CreateScale(0.5f)});
            model.Bones.push_back({0, "Arm", Matrix::Identity});
            // Both meshes use this one pair. The first six indices are the body's two triangles,
            // the last three the hat's, and vertex 3 belongs to both.
            model.Buffers.push_back(RichBuffers(6, {0, 1, 2, 2, 1, 3, 3, 4, 5}));
            ModelMeshData body;
            body.Name = "Body";
            body.ParentBoneIndex = 0;
            // The values are the buffer pair, the first index, the index count and the box. The
            // box must match the vertices used: 0 to 3 reach z = 0.1 * 3 = 0.3.
            body.Parts.push_back({0, 0, 6, BoundingBox(0, 0, 0, 1, 1, 0.3f)});
            ModelMeshData hat;
            hat.Name = "Hat";
            hat.ParentBoneIndex = 2;
            // Vertices 3, 4 and 5 are (1, 1, 0.3), (0, 2, 0.4) and (1, 2, 0.5), which gives this
            // box.
            hat.Parts.push_back({0, 6, 3, BoundingBox(0, 1, 0.3f, 1, 2, 0.5f)});
            model.Meshes.push_back(body);
            model.Meshes.push_back(hat);
            return model;
        }

        std::string Export(const ModelData& model)
        {
            std::ostringstream out;
            ColladaModelFormat::Export(model, out);
            return out.str();
        }

        std::unique_ptr<ModelData> Import(const std::string& text)
        {
            std::istringstream in(text);
            return ColladaModelFormat::Import(in);
        }

        // The vertex bytes of every corner of a part, in corner order.
        std::vector<std::vector<std::uint8_t>> Corners(const ModelData& model, const ModelMeshPartData& part)
        {
            const ModelBuffersData& pair = model.Buffers[part.BuffersDataIndex];
            std::size_t stride = pair.VertexDeclaration->VertexStride();
            std::vector<std::vector<std::uint8_t>> corners;
            for (int i = 0; i < part.IndicesCount; i++)
            {
                // Follows the index to its vertex, so two models compare equal even if they number
                // their vertices differently. With a stride of 44, index 3 selects bytes 132 up to
                // 176.
                std::size_t v = IndexAt(pair.Indices, part.StartIndex + i);
                corners.emplace_back(pair.Vertices.begin() + v * stride, pair.Vertices.begin() + (v + 1) * stride);
            }
            return corners;
        }
    } // namespace

    TEST(ColladaExportTest, ExportThenImportGivesTheSameModel)
    {
        ModelData model = SampleModel();
        auto back = Import(Export(model));
        // An ASSERT, because the loop below indexes both lists with the same counter.
        ASSERT_EQ(back->Bones.size(), model.Bones.size());
        for (std::size_t i = 0; i < model.Bones.size(); i++)
        {
            EXPECT_EQ(back->Bones[i].Name, model.Bones[i].Name);
            EXPECT_EQ(back->Bones[i].ParentBoneIndex, model.Bones[i].ParentBoneIndex);
            EXPECT_EQ(back->Bones[i].Transform, model.Bones[i].Transform) << i;
        }
        // Meshes come back after their bones' descendants: the hat (bone 2) before the body (bone 0).
        ASSERT_EQ(back->Meshes.size(), 2u);
        EXPECT_EQ(back->Meshes[0].Name, "Hat");
        EXPECT_EQ(back->Meshes[0].ParentBoneIndex, 2);
        EXPECT_EQ(back->Meshes[1].Name, "Body");
        ASSERT_EQ(back->Buffers.size(), 1u);
        // Dereferences both pointers, so the declarations are compared by content.
        EXPECT_EQ(*back->Buffers[0].VertexDeclaration, *model.Buffers[0].VertexDeclaration);
        // Same corners in the same winding with the same bytes (colours, both texture sets, normals).
        EXPECT_EQ(Corners(*back, back->Meshes[1].Parts[0]), Corners(model, model.Meshes[0].Parts[0]));
        // The mesh numbers are crossed on purpose, since the imported list has the hat first.
        EXPECT_EQ(Corners(*back, back->Meshes[0].Parts[0]), Corners(model, model.Meshes[1].Parts[0]));
        EXPECT_EQ(back->Meshes[1].Parts[0].BoundingBox, BoundingBox(0, 0, 0, 1, 1, 0.3f));
    }

    TEST(ColladaExportTest, TheDocumentNumbersVerticesByFirstUse)
    {
        ModelData model;
        model.Bones.push_back({-1, "Root", Matrix::Identity});
        ModelBuffersData pair;
        // The declaration has a second texture set but no first one, which shows that the set
        // number comes from the semantic and not from counting inputs.
        pair.VertexDeclaration = std::make_shared<const VertexDeclaration>(
            std::vector<VertexElement>{VertexElement(0, VertexElementFormat::Float3, "POSITION"),
                                       VertexElement(12, VertexElementFormat::Float2, "TEXCOORD1")});
        // Vertices differ only in x and all share the texture coordinate (0.5, 0.25).
        for (int v = 0; v < 4; v++)
            for (float f : {static_cast<float>(v), 0.0f, 0.0f, 0.5f, 0.25f})
                PutFloat(pair.Vertices, f);
        for (int i : {0, 1, 2, 2, 1, 3})
            pair.Indices.insert(pair.Indices.end(), {static_cast<std::uint8_t>(i), 0});
        model.Buffers.push_back(pair);
        // Both meshes draw the same index range, yet each must get a geometry of its own, with an
        // id made from the mesh name and part number.
        for (const char* name : {"A", "B"})
        {
            ModelMeshData mesh;
            mesh.Name = name;
            mesh.Parts.push_back({0, 0, 6, {}});
            model.Meshes.push_back(mesh);
        }
        pugi::xml_document xml;
        ASSERT_TRUE(xml.load_string(Export(model).c_str()));
        pugi::xml_node root = xml.document_element();
        EXPECT_STREQ(root.name(), "COLLADA");
        EXPECT_STREQ(root.attribute("xmlns").value(), ColladaDocument::Namespace);
        auto geometries = root.child("library_geometries");
        EXPECT_STREQ(geometries.first_child().attribute("id").value(), "A-part0");
        EXPECT_STREQ(geometries.last_child().attribute("id").value(), "B-part0");
        // The stored triangles (0 1 2) and (2 1 3) are written with their last two corners
        // swapped. Numbering by first use turns vertex 2 into 1 and vertex 1 into 2, while 0 and 3
        // keep their numbers.
        pugi::xml_node triangles = geometries.first_child().child("mesh").child("triangles");
        EXPECT_STREQ(triangles.attribute("count").value(), "2");
        // Corners 0 2 1 2 3 1 of the pair, numbered by first use, two inputs each.
        EXPECT_STREQ(triangles.child("p").text().get(), "0 0 1 1 2 2 1 1 3 3 2 2");
        auto inputs = triangles.children("input");
        auto input = inputs.begin();
        EXPECT_STREQ(input->attribute("semantic").value(), "VERTEX");
        // A missing pugixml attribute converts to false, so this requires that the vertex input
        // has no set at all.
        EXPECT_FALSE(input->attribute("set"));
        ++input;
        EXPECT_STREQ(input->attribute("semantic").value(), "TEXCOORD");
        EXPECT_STREQ(input->attribute("set").value(), "1");
        // The texture rows are flipped back: v = 0.25 in the pair is 0.75 in the document.
        pugi::xml_node uv =
            geometries.first_child().child("mesh").find_child_by_attribute("source", "id", "A-part0-TEXCOORD1");
        // Equal texture coordinates are not merged: the array has one entry for each of the four
        // vertices, which lets both inputs use the same index.
        EXPECT_STREQ(uv.child("float_array").text().get(), "0.5 0.75 0.5 0.75 0.5 0.75 0.5 0.75");
        pugi::xml_node node = root.child("library_visual_scenes").child("visual_scene").child("node");
        // Neither mesh names a parent bone, and both end up as instances in the single bone's
        // node.
        EXPECT_EQ(std::distance(node.children("instance_geometry").begin(), node.children("instance_geometry").end()),
                  2);
        EXPECT_STREQ(node.child("matrix").text().get(), "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1");
    }

    TEST(ColladaExportTest, ModelsThatCannotBeWrittenAreRefused)
    {
        // A model without bones has no root to write.
        EXPECT_THROW(Export(ModelData{}), ArgumentOutOfRangeException);
        ModelData unnamed = SampleModel();
        unnamed.Bones[1].Name.reset();
        EXPECT_THROW(Export(unnamed), ArgumentException);
        ModelData twins = SampleModel();
        // Bones 1 and 3 now share a name, and bone names must be unique for export.
        twins.Bones[3].Name = "Head";
        EXPECT_THROW(Export(twins), ArgumentException);
        ModelData empty = SampleModel();
        // The parts still claim nine indices in total, so reading the first one already runs past
        // the end.
        empty.Buffers[0].Indices.clear();
        EXPECT_THROW(Export(empty), IndexOutOfRangeException);
        ModelData cycle = SampleModel();
        // Body now hangs below Hat, which hangs below Head, which hangs below Body. No bone is
        // left with parent -1.
        cycle.Bones[0].ParentBoneIndex = 2;
        EXPECT_THROW(Export(cycle), InvalidOperationException);
    }

    TEST(ColladaExportTest, ModelFilesDispatchByExtensionAndDetection)
    {
        EXPECT_EQ(ModelFile::FormatFromExtension(".DAE"), ModelFileFormat::Collada);
        EXPECT_THROW(ModelFile::FormatFromExtension(".obj"), InvalidOperationException);

        TempFolder folder;
        // Set before the first "data:" path is used, so that the test's file goes to the temporary
        // folder. The variable belongs to the whole process, which is why the test ends by
        // unsetting it.
        setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
        ModelData model = SampleModel();
        ModelFile::Save(model, "data:model.dae", ModelFileFormat::Collada);
        // No format is passed here, so it has to be detected.
        auto back = ModelFile::Load("data:model.dae");
        EXPECT_EQ(back->Bones.size(), 4u);
        EXPECT_EQ(ModelFile::Load("data:model.dae", ModelFileFormat::Collada)->Meshes.size(), 2u);
        // The name still ends in .dae, but the root element is not COLLADA. Detection therefore
        // goes by content and not by extension.
        FileStorage::WriteAllText("data:model.dae", "<scene/>");
        EXPECT_THROW(ModelFile::Load("data:model.dae"), InvalidOperationException);
        std::stringstream any;
        EXPECT_THROW(ModelFile::Load(any, static_cast<ModelFileFormat>(1)), InvalidOperationException);
        // The model itself is valid, so the exception can only come from the format value.
        EXPECT_THROW(ModelFile::Save(model, any, static_cast<ModelFileFormat>(1)), InvalidOperationException);
        unsetenv("XDG_DATA_HOME");
    }
} // namespace ColladaExportTests
