#pragma once

#include "engine/graphics/VertexDeclaration.h"
#include "engine/math/BoundingBox.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/media/data/ModelData.h"
#include "engine/media/data/collada/ModelFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tools
{
    // A vertex of the generated models: position, normal and texture coordinates.
    struct ModelVertex
    {
        Engine::Vector3 Position;
        Engine::Vector3 Normal;
        Engine::Vector2 TextureCoordinates;
    };
    static_assert(sizeof(ModelVertex) == 32);

    // Appends to the model a mesh of the name on the bone: one part over a buffer pair of its own
    // (the vertices, and 16-bit little-endian triangle-list indices), its box around the vertices.
    inline void AddMesh(Engine::ModelData& model, const std::string& name, int bone,
                        const std::vector<ModelVertex>& vertices, const std::vector<std::uint16_t>& indices)
    {
        Engine::ModelBuffersData buffers;
        buffers.VertexDeclaration =
            std::make_shared<const Engine::VertexDeclaration>(std::vector<Engine::VertexElement>{
                Engine::VertexElement(0, Engine::VertexElementFormat::Float3, Engine::VertexElementSemantic::Position),
                Engine::VertexElement(12, Engine::VertexElementFormat::Float3, Engine::VertexElementSemantic::Normal),
                Engine::VertexElement(24, Engine::VertexElementFormat::Float2,
                                      Engine::VertexElementSemantic::TextureCoordinate)});
        buffers.Vertices.resize(vertices.size() * sizeof(ModelVertex));
        std::memcpy(buffers.Vertices.data(), vertices.data(), buffers.Vertices.size());
        buffers.Indices.resize(indices.size() * 2);
        for (std::size_t i = 0; i < indices.size(); ++i)
        {
            buffers.Indices[2 * i] = static_cast<std::uint8_t>(indices[i]);
            buffers.Indices[2 * i + 1] = static_cast<std::uint8_t>(indices[i] >> 8);
        }
        model.Buffers.push_back(std::move(buffers));

        Engine::BoundingBox box{Engine::Vector3(std::numeric_limits<float>::max()),
                                Engine::Vector3(std::numeric_limits<float>::lowest())};
        for (const ModelVertex& v : vertices)
        {
            box.Min = Engine::Vector3::Min(box.Min, v.Position);
            box.Max = Engine::Vector3::Max(box.Max, v.Position);
        }
        Engine::ModelMeshPartData part;
        part.BuffersDataIndex = static_cast<std::int32_t>(model.Buffers.size() - 1);
        part.StartIndex = 0;
        part.IndicesCount = static_cast<std::int32_t>(indices.size());
        part.BoundingBox = box;
        Engine::ModelMeshData record;
        record.ParentBoneIndex = static_cast<std::int32_t>(bone);
        record.Name = name;
        record.Parts.push_back(part);
        record.BoundingBox = box;
        model.Meshes.push_back(std::move(record));
    }

    // Writes the model as a COLLADA document; a failed write is an error.
    inline void SaveCollada(const Engine::ModelData& model, const std::string& path)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        Engine::ModelFile::Save(model, out, Engine::ModelFileFormat::Collada);
        out.close();
        if (!out)
            throw std::runtime_error("cannot write " + path);
    }

    // A model of meshes that each hang on a bone of their name under one root bone.
    class ModelWriter
    {
    public:
        // Mesh is any builder with Vertices (ModelVertex) and Indices (16-bit); the bone's transform
        // places the mesh.
        template <class Mesh>
        void AddMesh(const std::string& name, const Mesh& mesh,
                     const Engine::Matrix& boneTransform = Engine::Matrix::Identity)
        {
            if (model.Bones.empty())
            {
                Engine::ModelBoneData root;
                root.ParentBoneIndex = -1;
                root.Name = "Root";
                root.Transform = Engine::Matrix::Identity;
                model.Bones.push_back(root);
            }
            Engine::ModelBoneData bone;
            bone.ParentBoneIndex = 0;
            bone.Name = name;
            bone.Transform = boneTransform;
            model.Bones.push_back(bone);
            Tools::AddMesh(model, name, static_cast<int>(model.Bones.size() - 1), mesh.Vertices, mesh.Indices);
        }

        void Save(const std::string& path) const { SaveCollada(model, path); }

    private:
        Engine::ModelData model;
    };
} // namespace Tools
