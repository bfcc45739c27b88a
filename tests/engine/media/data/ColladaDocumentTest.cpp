/*
 * Parses small COLLADA texts and checks the object graph that ColladaDocument builds from them:
 * transforms, resolved references, number lists and the kind of exception for damaged input. Most
 * tests go through Read, which loads the XML with pugixml and then constructs the document, so a
 * failure in that constructor reaches the test as an exception. The entity test instead runs the
 * full import from a stream down to a bone name.
 */
#include "ColladaTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/media/data/collada/ColladaDocument.h"
#include "engine/media/data/collada/ColladaModelFormat.h"

#include <gtest/gtest.h>

namespace ColladaDocumentTests
{
    using namespace Engine;
    using namespace Tests;

    namespace
    {
        // Members are destroyed in reverse order, so the document goes before the XML tree it was
        // built from. Keep xml declared first.
        struct Parsed
        {
            pugi::xml_document xml;
            std::unique_ptr<ColladaDocument> document;
        };

        // The XML check is an EXPECT because ASSERT macros return void and do not compile in a
        // function with a result. Damaged samples must still be well-formed XML, or this line
        // fails before the document is tried.
        std::unique_ptr<Parsed> Read(const std::string& text)
        {
            auto parsed = std::make_unique<Parsed>();
            EXPECT_TRUE(parsed->xml.load_string(text.c_str()));
            parsed->document = std::make_unique<ColladaDocument>(parsed->xml.document_element());
            return parsed;
        }

        const ColladaNode& FirstNode(const Parsed& parsed)
        {
            return *parsed.document->Scene.VisualScene->Nodes.at(0);
        }
    } // namespace

    TEST(ColladaDocumentTest, NodeTransformsApplyTheLastElementFirst)
    {
        // Mixed tabs, spaces and line breaks separate numbers, and the surplus fifth rotation
        // value 7 is ignored.
        auto parsed = Read(
            DocumentXml("", "<node id=\"Scene\"><translate> 1\t2\n3 </translate><rotate>0 0 1 90 7</rotate></node>"));
        // The visual scene and the node share an id without colliding.
        EXPECT_EQ(parsed->document->Scene.VisualScene->Name, "Scene");
        // The id table holds the node under the shared id, not the visual scene.
        EXPECT_EQ(parsed->document->IdTable.at("Scene"), &FirstNode(*parsed));
        // Rotation comes first in the product although it is last in the text: with row vectors
        // the left factor acts first. The angle is given in degrees.
        Matrix expected = Matrix::CreateFromAxisAngle(Vector3(0, 0, 1), 90.0f / 180.0f * 3.1415927f) *
                          Matrix::CreateTranslation(1, 2, 3);
        EXPECT_EQ(FirstNode(*parsed).Transform, expected);
        EXPECT_FLOAT_EQ(parsed->document->Asset.UnitMeter, 1.0f);

        // The standard keeps translations in the fourth column; the engine in the fourth row.
        auto matrix = Read(DocumentXml(
            "", "<node><matrix>1 0 0 5  0 1 0 6  0 0 1 7  0 0 0 1</matrix><scale>2 2 2</scale></node>", "0.5"));
        // Scaling acts before the move, so the translation stays (5, 6, 7). In the reverse order
        // it would be doubled to (10, 12, 14).
        EXPECT_EQ(FirstNode(*matrix).Transform, Matrix::CreateScale(2.0f) * Matrix::CreateTranslation(5, 6, 7));
        EXPECT_FLOAT_EQ(matrix->document->Asset.UnitMeter, 0.5f);
    }

    TEST(ColladaDocumentTest, VertexInputsReadAsPositions)
    {
        // The numbers cover a leading plus sign, an exponent and a missing leading zero. The two
        // index lists of two numbers each must be joined into one list of four.
        std::string geometry = "<geometry id=\"g\" name=\"G\"><mesh>" + SourceXml("pos", "+1 -2.5e1 .5", 3) +
                               "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#pos\"/></vertices>"
                               "<triangles><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><input "
                               "semantic=\"NORMAL\" source=\"#pos\" offset=\"1\" set=\"2\"/>"
                               "<p>\n 0 0 \r\n</p><p>0 0</p></triangles></mesh></geometry>";
        auto parsed = Read(DocumentXml(geometry, "<node><instance_geometry url=\"#g\"/></node>"));
        const ColladaGeometry& g = *parsed->document->GeometryLibraries.at(0)->Geometries.at(0);
        EXPECT_EQ(g.Name, "G");
        const ColladaPrimitives& primitives = g.Mesh->Primitives.at(0);
        // The VERTEX input is replaced by what the vertices element refers to: its semantic
        // becomes POSITION and its source the position source, while Vertices still points at the
        // element it came through.
        EXPECT_EQ(primitives.Inputs[0].Semantic, "POSITION");
        EXPECT_EQ(primitives.Inputs[0].Vertices, g.Mesh->Vertices.get());
        EXPECT_EQ(primitives.Inputs[0].Source, g.Mesh->Sources[0].get());
        EXPECT_EQ(primitives.Inputs[1].Set, 2);
        EXPECT_EQ(primitives.Indices, (std::vector<std::int32_t>{0, 0, 0, 0}));
        EXPECT_EQ(g.Mesh->Sources[0]->FloatArray->Values, (std::vector<float>{1.0f, -25.0f, 0.5f}));
        EXPECT_EQ(g.Mesh->Sources[0]->Accessor->Stride, 3);
        // Compares addresses: the instance refers to the geometry owned by the library, not to a
        // copy.
        EXPECT_EQ(FirstNode(*parsed).Instances.at(0), &g);
    }

    TEST(ColladaDocumentTest, DamagedDocumentsAreRefusedByKind)
    {
        const std::string node = "<node><instance_geometry url=\"#g\"/></node>";
        const std::string mesh =
            "<geometry id=\"g\"><mesh>" + SourceXml("pos", "0 0 0", 3) +
            "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#pos\"/></vertices></mesh></geometry>";
        std::string noLibraries = "<COLLADA><asset/><scene><instance_visual_scene url=\"#Scene\"/></scene></COLLADA>";
        // The scene names an id that no element defines.
        EXPECT_THROW(Read(noLibraries), KeyNotFoundException);
        EXPECT_THROW(Read("<COLLADA><scene/></COLLADA>"), FormatException);
        // The same geometry twice repeats its ids, and ids must be unique.
        EXPECT_THROW(Read(DocumentXml(mesh + mesh, node)), ArgumentException);
        // The id exists but belongs to a source, so the reference has the wrong type rather than
        // no target.
        EXPECT_THROW(Read(DocumentXml(mesh, "<node><instance_geometry url=\"#pos\"/></node>")), InvalidCastException);
        EXPECT_THROW(Read(DocumentXml(mesh, "<node><instance_geometry/></node>")), FormatException);
        EXPECT_THROW(Read(DocumentXml("", "<node><translate>1 2,5 3</translate></node>")), FormatException);
        // A matrix needs 16 numbers and a rotation four. Lists that are too short are refused,
        // whereas the surplus number in the first test was accepted.
        EXPECT_THROW(Read(DocumentXml("", "<node><matrix>1 2 3</matrix></node>")), IndexOutOfRangeException);
        EXPECT_THROW(Read(DocumentXml("", "<node><rotate>1 2 3</rotate></node>")), IndexOutOfRangeException);
        EXPECT_THROW(Read(DocumentXml("<geometry id=\"g\"><mesh/></geometry>", "")), FormatException);
        // An element without id reads but cannot be referenced.
        EXPECT_THROW(Read(DocumentXml("<geometry name=\"g\"/>", node)), KeyNotFoundException);

        // The XML is well formed, so the refusal comes from the document reader's own handling of
        // 1000 nested nodes.
        std::string deep;
        for (int i = 0; i < 1000; i++)
            deep += "<node>";
        for (int i = 0; i < 1000; i++)
            deep += "</node>";
        EXPECT_THROW(Read(DocumentXml("", deep)), FormatException);
    }

    TEST(ColladaDocumentTest, EntitiesAreNeverExpanded)
    {
        std::string text = DocumentXml("", "<node name=\"&secret;&amp;\"/>");
        // DocumentXml has to contain an XML comment, because its start is the insertion point.
        // Without one, find returns npos and insert throws.
        text.insert(text.find("<!--"), "<!DOCTYPE COLLADA [ <!ENTITY secret SYSTEM \"file:///etc/hostname\"> ]>\n");
        std::istringstream stream(text);
        auto model = ColladaModelFormat::Import(stream);
        ASSERT_EQ(model->Bones.size(), 1u);
        // The declared entity stays as literal text, while the predefined &amp; is still turned
        // into a plain ampersand.
        EXPECT_EQ(model->Bones[0].Name, "&secret;&");
    }
} // namespace ColladaDocumentTests
