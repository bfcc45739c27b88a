/*
 * Builds a small model in memory and checks how its buffers, mesh parts and source bytes behave
 * across creation and reload. The helper returns fresh data on each call, so the first load and
 * the reload start from equal input but share no buffers.
 */
#include "GraphicsGlFixture.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/ColorVertex.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/media/data/ModelData.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ModelGlTests
{
    using namespace Engine;

    namespace
    {
        // One root bone with a triangle mesh of one part over a buffer pair of three coloured vertices
        // (plus two stray bytes that make no whole vertex).
        ModelData TriangleModel()
        {
            ModelData data;
            data.Bones.push_back(ModelBoneData{-1, "root", Matrix::Identity});
            ModelBuffersData buffers;
            buffers.VertexDeclaration = std::make_shared<VertexDeclaration>(ColorVertex::Declaration());
            ColorVertex vertices[3] = {
                {Vector3(0, 0, 0), Color::White}, {Vector3(1, 0, 0), Color::White}, {Vector3(0, 1, 0), Color::White}};
            // ColorVertex is copied in as raw bytes. The two extra bytes make the size an uneven
            // multiple, so the expected vertex count of 3 holds only if the division rounds down.
            buffers.Vertices.resize(sizeof(vertices) + 2);
            std::memcpy(buffers.Vertices.data(), vertices, sizeof(vertices));
            // Six bytes that form the 16-bit little-endian indices 0, 1 and 2, hence an index
            // count of 3.
            buffers.Indices = {0, 0, 1, 0, 2, 0};
            data.Buffers.push_back(buffers);
            ModelMeshData mesh;
            mesh.ParentBoneIndex = 0;
            mesh.Name = "triangle";
            mesh.Parts.push_back(ModelMeshPartData{0, 0, 3, BoundingBox(0, 0, 0, 1, 1, 0)});
            data.Meshes.push_back(mesh);
            return data;
        }

        class ModelGlTest : public GraphicsTests::GraphicsGlTest
        {
        };
    } // namespace

    TEST_F(ModelGlTest, BuffersComeFromTheDataAndAreReleasedOnReload)
    {
        auto model = Model::FromData(TriangleModel(), true);
        ModelMesh* mesh = model->FindMesh("triangle");
        ASSERT_EQ(mesh->MeshParts().Count(), 1);
        auto part = mesh->MeshParts()[0];
        EXPECT_EQ(part->VertexBuffer->VertexCount(), 3);
        EXPECT_EQ(part->IndexBuffer->IndexCount(), 3);
        EXPECT_EQ(part->IndicesCount, 3);
        // Loading with true leaves the index bytes in Tag; the reload with false leaves Tag empty.
        auto source = std::static_pointer_cast<std::vector<uint8_t>>(part->IndexBuffer->Tag);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->size(), 6u);

        // Start 0 plus 3 indices just fits the buffer; start 1 would need 4 and is refused.
        EXPECT_NO_THROW(mesh->NewMeshPart(part->VertexBuffer, part->IndexBuffer, 0, 3, BoundingBox()));
        EXPECT_THROW(mesh->NewMeshPart(part->VertexBuffer, part->IndexBuffer, 1, 3, BoundingBox()),
                     InvalidOperationException);

        // Holding this reference keeps the old buffer object alive, so its disposed state can
        // still be asked after the reload.
        auto oldBuffer = part->VertexBuffer;
        model->Initialize(TriangleModel(), false);
        EXPECT_TRUE(oldBuffer->IsDisposed());
        EXPECT_FALSE(model->FindMesh("triangle")->MeshParts()[0]->VertexBuffer->Tag);
        model->Dispose();
    }
} // namespace ModelGlTests
