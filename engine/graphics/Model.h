#pragma once

#include "engine/math/BoundingBox.h"
#include "engine/math/Matrix.h"
#include "engine/platform/ReadOnlyListView.h"

#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine
{
    class IndexBuffer;
    class Model;
    class VertexBuffer;
    struct ModelData;

    // A named node of a model's bone tree with its transform relative to its parent.
    class ModelBone
    {
    public:
        ReadOnlyListView<ModelBone*> Children() const { return children; }

        Engine::Model* Model = nullptr;
        std::string Name;
        ModelBone* Parent = nullptr;
        Matrix Transform = Matrix::Identity;
        int Index = 0;

    private:
        friend class Engine::Model;
        std::vector<ModelBone*> children;
    };

    // A range of an index buffer over a vertex buffer; the caller draws it.
    class ModelMeshPart
    {
    public:
        std::shared_ptr<Engine::VertexBuffer> VertexBuffer;
        std::shared_ptr<Engine::IndexBuffer> IndexBuffer;
        Engine::BoundingBox BoundingBox;
        int StartIndex = 0;
        int IndicesCount = 0;
    };

    // A named mesh hanging on a bone, made of parts; its box is in the bone's space.
    class ModelMesh
    {
    public:
        ReadOnlyListView<std::shared_ptr<ModelMeshPart>> MeshParts() const { return meshParts; }

        // Appends a part over indices startIndex .. startIndex + indicesCount - 1 of the index buffer.
        std::shared_ptr<ModelMeshPart> NewMeshPart(const std::shared_ptr<Engine::VertexBuffer>& vertexBuffer,
                                                   const std::shared_ptr<Engine::IndexBuffer>& indexBuffer,
                                                   int startIndex, int indicesCount, const Engine::BoundingBox& box);
        // Disposes every part's buffers and forgets them.
        void Dispose();

        std::string Name;
        ModelBone* ParentBone = nullptr;
        Engine::BoundingBox BoundingBox;

    private:
        std::vector<std::shared_ptr<ModelMeshPart>> meshParts;
    };

    // The GPU form of a model description: a bone tree and meshes whose parts reference vertex and
    // index buffers that the model creates and owns. It does not draw.
    class Model
    {
    public:
        Model() = default;
        Model(const Model&) = delete;
        Model& operator=(const Model&) = delete;
        ~Model();

        // Empties the model, then builds bones, meshes and buffers from data. With keepSourceData the
        // buffers' tags hold their source bytes.
        void Initialize(const ModelData& data, bool keepSourceData);
        static std::shared_ptr<Model> FromData(const ModelData& data, bool keepSourceData);

        ModelBone* FindBone(const std::string& name, bool throwIfNotFound = true) const;
        ModelMesh* FindMesh(const std::string& name, bool throwIfNotFound = true) const;

        // A bone of this model; a null parent makes it the root, which only the first bone may be.
        ModelBone* NewBone(const std::string& name, const Matrix& transform, ModelBone* parent);
        // A mesh on one of this model's bones; the caller adds it with AddMesh.
        std::shared_ptr<ModelMesh> NewMesh(const std::string& name, ModelBone* parentBone, const BoundingBox& box);
        void AddMesh(std::shared_ptr<ModelMesh> mesh);

        // destination[i] = bone i's transform times its ancestors' (times rootTransform for the root).
        void CopyAbsoluteBoneTransformsTo(std::span<Matrix> destination) const;
        void CopyAbsoluteBoneTransformsTo(std::span<Matrix> destination, const Matrix& rootTransform) const;
        // The union of every mesh's box moved by its bone's absolute transform; zero with no meshes.
        BoundingBox CalculateAbsoluteBoundingBox(std::span<const Matrix> absoluteTransforms) const;

        // Forgets the bones and disposes the meshes' buffers; the model can be filled again.
        void Dispose();

        ModelBone* Root() const { return root; }
        ReadOnlyListView<std::unique_ptr<ModelBone>> Bones() const { return bones; }
        ReadOnlyListView<std::shared_ptr<ModelMesh>> Meshes() const { return meshes; }

    private:
        void CopyAbsolute(std::span<Matrix> destination, const Matrix* rootTransform) const;

        ModelBone* root = nullptr;
        std::vector<std::unique_ptr<ModelBone>> bones;
        std::vector<std::shared_ptr<ModelMesh>> meshes;
    };
}
