/*
 * Loads a one-triangle Collada document through ModelLoader, from a stream and from a storage
 * path, and checks the resulting bones, meshes and buffers. The fixture supplies a GL context and
 * a reset state cache before each test. For path loads, XDG_DATA_HOME points the data: storage at
 * a temporary folder, so it must be set before the path is used.
 */
#include "ColladaTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/GLStateCache.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/media/data/collada/ModelLoader.h"
#include "engine/platform/FileStorage.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace ModelLoaderTests
{
    using namespace Engine;
    using namespace Tests;

    namespace
    {
        // A node "Body" with a child node "Arm" that carries one triangle.
        std::string TriangleDocument()
        {
            // The triangle lists indices 0 1 2 into a source of three positions, which is where
            // the expected counts of 3 come from.
            std::string geometry = "<geometry id=\"tri\"><mesh>" + SourceXml("pos", "0 0 0  1 0 0  0 1 0", 3) +
                                   "<vertices id=\"tri-v\"><input semantic=\"POSITION\" source=\"#pos\"/></vertices>"
                                   "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#tri-v\" "
                                   "offset=\"0\"/><p>0 1 2</p></triangles>"
                                   "</mesh></geometry>";
            return DocumentXml(geometry, "<node id=\"Body\" name=\"Body\"><node id=\"Arm\" name=\"Arm\">"
                                         "<instance_geometry url=\"#tri\"/></node></node>");
        }

        class ModelLoaderTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                static bool initialized = false;
                // The static flag limits Initialize to one call per process. Reset runs before
                // every test, because each fixture brings its own context and state cached for the
                // previous one no longer applies.
                if (!initialized)
                {
                    GLStateCache::Initialize();
                    initialized = true;
                }
                GLStateCache::Reset();
            }

            // Built with the fixture, so it exists before SetUp touches the state cache, and
            // destroyed after the test body, so models can still be disposed there.
            GlTestContext context;
        };
    } // namespace

    TEST_F(ModelLoaderTest, ModelFilesBecomeModelsFromStreamsAndPaths)
    {
        std::istringstream stream(TriangleDocument());
        std::shared_ptr<Model> model = ModelLoader::Load(stream, true);
        ASSERT_EQ(model->Bones().Count(), 2);
        EXPECT_EQ(model->Root()->Name, "Body");
        EXPECT_EQ(model->FindBone("Arm")->Parent, model->Root());
        // The mesh is found under the name of its node, not under the geometry id "tri".
        ModelMesh* mesh = model->FindMesh("Arm");
        ASSERT_EQ(mesh->MeshParts().Count(), 1);
        const ModelMeshPart& part = *mesh->MeshParts()[0];
        EXPECT_EQ(part.IndicesCount, 3);
        EXPECT_EQ(part.IndexBuffer->IndexCount(), 3);
        EXPECT_EQ(part.VertexBuffer->VertexCount(), 3);
        ASSERT_TRUE(part.IndexBuffer->Tag);
        // Loading with true leaves the index bytes in Tag: three 16-bit indices make 6 bytes. The
        // path load below passes false and must leave the vertex buffer's Tag empty.
        EXPECT_EQ(std::static_pointer_cast<std::vector<uint8_t>>(part.IndexBuffer->Tag)->size(), 6u);
        model->Dispose();

        TempFolder folder;
        setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
        FileStorage::WriteAllText("data:triangle.dae", TriangleDocument());
        std::shared_ptr<Model> fromPath = ModelLoader::Load("data:triangle.dae", false);
        unsetenv("XDG_DATA_HOME");
        ASSERT_EQ(fromPath->Meshes().Count(), 1);
        EXPECT_EQ(fromPath->Meshes()[0]->MeshParts()[0]->VertexBuffer->VertexCount(), 3);
        EXPECT_FALSE(fromPath->Meshes()[0]->MeshParts()[0]->VertexBuffer->Tag);
        fromPath->Dispose();
    }

    TEST_F(ModelLoaderTest, UnreadableFilesRaiseTheModelFileErrors)
    {
        std::istringstream notAModel("plain text, not a model");
        EXPECT_THROW(ModelLoader::Load(notAModel, false), InvalidOperationException);
        TempFolder folder;
        setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
        // Nothing was written to the new folder, so the missing file itself raises the error, with
        // a different type than unreadable content.
        EXPECT_THROW(ModelLoader::Load("data:missing.dae", false), FileNotFoundException);
        unsetenv("XDG_DATA_HOME");
    }
} // namespace ModelLoaderTests
