/*
 * Builds a model from loaded data as a tree of bones, meshes attached to bones, and mesh parts
 * that point into vertex and index buffers. Initialize works in that dependency order: buffers
 * first, then bones, then meshes with their parts, since the later data refers to the earlier by
 * index. The model owns its bones and hands them out as raw pointers, while meshes and buffers are
 * shared. Bones are stored parents first, and the absolute transforms rely on that order.
 */
#include "engine/graphics/Model.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/media/data/ModelData.h"

namespace Engine
{
    std::shared_ptr<ModelMeshPart> ModelMesh::NewMeshPart(const std::shared_ptr<Engine::VertexBuffer>& vertexBuffer,
                                                          const std::shared_ptr<Engine::IndexBuffer>& indexBuffer,
                                                          int startIndex, int indicesCount,
                                                          const Engine::BoundingBox& box)
    {
        if (!vertexBuffer)
            throw ArgumentNullException("vertexBuffer");
        if (!indexBuffer)
            throw ArgumentNullException("indexBuffer");
        // The sum is taken in 64 bits so that two large ints cannot overflow and slip past the
        // test. With 36 indices, start 30 and count 6 pass, while start 30 and count 7 are
        // refused. An empty range is accepted.
        if (startIndex < 0 || indicesCount < 0 ||
            static_cast<int64_t>(startIndex) + indicesCount > indexBuffer->IndexCount())
            throw InvalidOperationException("The mesh part's indices lie outside the index buffer.");
        auto part = std::make_shared<ModelMeshPart>();
        part->VertexBuffer = vertexBuffer;
        part->IndexBuffer = indexBuffer;
        part->StartIndex = startIndex;
        part->IndicesCount = indicesCount;
        part->BoundingBox = box;
        meshParts.push_back(part);
        return part;
    }

    void ModelMesh::Dispose()
    {
        // Parts may share a buffer, so the same one can be disposed more than once in this loop.
        // The buffers are disposed even if somebody else still holds them.
        for (const auto& part : meshParts)
        {
            if (part->VertexBuffer)
                part->VertexBuffer->Dispose();
            if (part->IndexBuffer)
                part->IndexBuffer->Dispose();
            // The parts stay in the list with empty buffer pointers, which is why the tests above
            // allow for null on a second call.
            part->VertexBuffer.reset();
            part->IndexBuffer.reset();
        }
    }

    Model::~Model() = default;

    std::shared_ptr<Model> Model::FromData(const ModelData& data, bool keepSourceData)
    {
        auto model = std::make_shared<Model>();
        model->Initialize(data, keepSourceData);
        return model;
    }

    void Model::Initialize(const ModelData& data, bool keepSourceData)
    {
        // Clears what an earlier call built, so initialising again replaces the content; bone
        // pointers taken before this are no longer valid.
        Dispose();

        std::vector<std::shared_ptr<VertexBuffer>> vertexBuffers;
        std::vector<std::shared_ptr<IndexBuffer>> indexBuffers;
        for (const ModelBuffersData& buffers : data.Buffers)
        {
            if (!buffers.VertexDeclaration)
                throw ArgumentNullException("VertexDeclaration");
            int stride = buffers.VertexDeclaration->VertexStride();
            // Rounds down to whole vertices: 100 bytes with a stride of 32 give 3 vertices, of
            // which 96 bytes are uploaded.
            int vertexCount = static_cast<int>(buffers.Vertices.size() / static_cast<size_t>(stride));
            auto vertexBuffer = std::make_shared<VertexBuffer>(*buffers.VertexDeclaration, vertexCount);
            // Bytes past the last whole vertex are left out.
            vertexBuffer->SetData(buffers.Vertices.data(), static_cast<int64_t>(buffers.Vertices.size()), 0,
                                  vertexCount * stride, 0);
            // Indices arrive as raw bytes, two to an index, so 72 bytes make 36 indices. Fewer
            // than 2 bytes make a count of 0, which the IndexBuffer constructor refuses.
            int indexCount = static_cast<int>(buffers.Indices.size() / 2);
            auto indexBuffer = std::make_shared<IndexBuffer>(IndexFormat::SixteenBits, indexCount);
            indexBuffer->SetData(buffers.Indices.data(), static_cast<int64_t>(buffers.Indices.size()), 0,
                                 indexCount * 2, 0);
            // The tags hold full copies of the source bytes, including a tail that was not
            // uploaded, so they stay usable after the model data is gone.
            if (keepSourceData)
            {
                vertexBuffer->Tag = std::make_shared<std::vector<uint8_t>>(buffers.Vertices);
                indexBuffer->Tag = std::make_shared<std::vector<uint8_t>>(buffers.Indices);
            }
            // Both lists grow together, so one index finds a matching pair for a mesh part.
            vertexBuffers.push_back(std::move(vertexBuffer));
            indexBuffers.push_back(std::move(indexBuffer));
        }

        for (const ModelBoneData& boneData : data.Bones)
        {
            if (!boneData.Name)
                throw ArgumentNullException("name");
            ModelBone* parent = nullptr;
            // A negative index marks the root. NewBone accepts that for the first bone and throws
            // for a later one.
            if (boneData.ParentBoneIndex >= 0)
            {
                // The list holds just the bones added so far, so bone 2 may name 0 or 1 as its
                // parent but not itself or a later one. This also rules out cycles.
                if (boneData.ParentBoneIndex >= static_cast<int>(bones.size()))
                    throw InvalidOperationException("A bone's parent must come before it.");
                parent = bones[static_cast<size_t>(boneData.ParentBoneIndex)].get();
            }
            NewBone(*boneData.Name, boneData.Transform, parent);
        }

        for (const ModelMeshData& meshData : data.Meshes)
        {
            if (!meshData.Name)
                throw ArgumentNullException("name");
            if (meshData.ParentBoneIndex < 0 || meshData.ParentBoneIndex >= static_cast<int>(bones.size()))
                throw InvalidOperationException("A mesh's parent bone does not exist.");
            auto mesh = NewMesh(*meshData.Name, bones[static_cast<size_t>(meshData.ParentBoneIndex)].get(),
                                meshData.BoundingBox);
            // NewMesh does not add the mesh to the model, so it is done here.
            meshes.push_back(mesh);
            for (const ModelMeshPartData& partData : meshData.Parts)
            {
                if (partData.BuffersDataIndex < 0 || partData.BuffersDataIndex >= static_cast<int>(vertexBuffers.size()))
                    throw InvalidOperationException("A mesh part's buffers do not exist.");
                size_t i = static_cast<size_t>(partData.BuffersDataIndex);
                // Several parts may name the same buffer pair and then share it, each with its own
                // index range.
                mesh->NewMeshPart(vertexBuffers[i], indexBuffers[i], partData.StartIndex, partData.IndicesCount,
                                  partData.BoundingBox);
            }
        }
    }

    // A linear search that returns the first match, so a later bone of the same name is not found.
    // The model owns the result, which lives until Dispose or the next Initialize.
    ModelBone* Model::FindBone(const std::string& name, bool throwIfNotFound) const
    {
        for (const auto& bone : bones)
            if (bone->Name == name)
                return bone.get();
        if (throwIfNotFound)
            throw InvalidOperationException("The model has no bone of that name.");
        return nullptr;
    }

    ModelMesh* Model::FindMesh(const std::string& name, bool throwIfNotFound) const
    {
        for (const auto& mesh : meshes)
            if (mesh->Name == name)
                return mesh.get();
        if (throwIfNotFound)
            throw InvalidOperationException("The model has no mesh of that name.");
        return nullptr;
    }

    // Adds a bone at the end of the list and links it both ways with its parent. Because the
    // parent must already belong to this model, it has a lower index than the new bone. A null
    // parent is valid just while the list is empty.
    ModelBone* Model::NewBone(const std::string& name, const Matrix& transform, ModelBone* parent)
    {
        if (!parent && !bones.empty())
            throw InvalidOperationException("A model has only one root bone.");
        if (parent && parent->Model != this)
            throw InvalidOperationException("The parent bone belongs to another model.");
        auto bone = std::make_unique<ModelBone>();
        bone->Model = this;
        // The index equals the position in the list, and the transform arrays are addressed by it.
        bone->Index = static_cast<int>(bones.size());
        bone->Name = name;
        bone->Transform = transform;
        // Taken before the move empties the local pointer. Each bone has its own allocation, so
        // its address stays good when the vector grows.
        ModelBone* result = bone.get();
        bones.push_back(std::move(bone));
        if (!parent)
            root = result;
        else
        {
            result->Parent = parent;
            parent->children.push_back(result);
        }
        return result;
    }

    // Creates a mesh tied to one of this model's bones without listing it; the caller passes it to
    // AddMesh to make it part of the model.
    std::shared_ptr<ModelMesh> Model::NewMesh(const std::string& name, ModelBone* parentBone, const BoundingBox& box)
    {
        if (!parentBone)
            throw ArgumentNullException("parentBone");
        if (parentBone->Model != this)
            throw InvalidOperationException("The parent bone belongs to another model.");
        auto mesh = std::make_shared<ModelMesh>();
        mesh->Name = name;
        mesh->ParentBone = parentBone;
        mesh->BoundingBox = box;
        return mesh;
    }

    void Model::AddMesh(std::shared_ptr<ModelMesh> mesh)
    {
        if (!mesh)
            throw ArgumentNullException("mesh");
        meshes.push_back(std::move(mesh));
    }

    void Model::CopyAbsoluteBoneTransformsTo(std::span<Matrix> destination) const
    {
        CopyAbsolute(destination, nullptr);
    }

    void Model::CopyAbsoluteBoneTransformsTo(std::span<Matrix> destination, const Matrix& rootTransform) const
    {
        CopyAbsolute(destination, &rootTransform);
    }

    // One forward pass is enough because a parent's absolute matrix is already in the destination
    // when its child is reached. With bone 1 under root 0, entry 0 is the root's transform, times
    // rootTransform if given, and entry 1 is bone 1's transform times entry 0.
    void Model::CopyAbsolute(std::span<Matrix> destination, const Matrix* rootTransform) const
    {
        // A longer span is fine; entries past the last bone are left as they were.
        if (destination.size() < bones.size())
            throw ArgumentOutOfRangeException("destination");
        for (const auto& bone : bones)
        {
            size_t i = static_cast<size_t>(bone->Index);
            if (bone->Parent)
                destination[i] = Matrix::Multiply(bone->Transform, destination[static_cast<size_t>(bone->Parent->Index)]);
            else if (rootTransform)
                destination[i] = Matrix::Multiply(bone->Transform, *rootTransform);
            else
                destination[i] = bone->Transform;
        }
    }

    // Expects one absolute matrix per bone, in index order, as CopyAbsoluteBoneTransformsTo writes
    // them. Each mesh box is moved by its parent bone's matrix and merged into the total.
    BoundingBox Model::CalculateAbsoluteBoundingBox(std::span<const Matrix> absoluteTransforms) const
    {
        if (absoluteTransforms.size() < bones.size())
            throw ArgumentOutOfRangeException("absoluteTransforms");
        BoundingBox result;
        bool first = true;
        for (const auto& mesh : meshes)
        {
            BoundingBox box = BoundingBox::Transform(
                mesh->BoundingBox, absoluteTransforms[static_cast<size_t>(mesh->ParentBone->Index)]);
            // The first box replaces the default one instead of being merged with it, so the
            // default does not influence the result. A model without meshes returns the default
            // box.
            result = first ? box : BoundingBox::Union(result, box);
            first = false;
        }
        return result;
    }

    // Bones are freed first, which works because ModelMesh::Dispose does not touch its parent
    // bone. A mesh still held elsewhere survives, but with its buffers released and its parent
    // bone gone.
    void Model::Dispose()
    {
        root = nullptr;
        bones.clear();
        for (const auto& mesh : meshes)
            mesh->Dispose();
        meshes.clear();
    }
}
