#pragma once

#include "engine/math/BoundingBox.h"
#include "engine/math/Matrix.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
    class VertexDeclaration;

    // One bone of a model description: its parent (-1 for a root bone), name and transform relative
    // to the parent in the row-vector convention. Importers may leave the name absent.
    struct ModelBoneData
    {
        int32_t ParentBoneIndex = 0;
        std::optional<std::string> Name;
        Matrix Transform{};
    };

    // One part of a mesh: a range of the indices of one buffer pair, three per triangle.
    struct ModelMeshPartData
    {
        int32_t BuffersDataIndex = 0;
        int32_t StartIndex = 0;
        int32_t IndicesCount = 0;
        Engine::BoundingBox BoundingBox{};
    };

    // A mesh hanging on a bone, made of parts drawn in list order; the box is in the bone's space.
    struct ModelMeshData
    {
        int32_t ParentBoneIndex = 0;
        std::optional<std::string> Name;
        std::vector<ModelMeshPartData> Parts;
        Engine::BoundingBox BoundingBox{};
    };

    // Interleaved vertices laid out by the declaration and 16-bit little-endian triangle-list indices.
    struct ModelBuffersData
    {
        std::shared_ptr<const Engine::VertexDeclaration> VertexDeclaration;
        std::vector<uint8_t> Vertices;
        std::vector<uint8_t> Indices;
    };

    // The format-neutral description of a model: bones stored parents first, meshes, and the vertex
    // and index buffer pairs that mesh parts point into.
    struct ModelData
    {
        std::vector<ModelBoneData> Bones;
        std::vector<ModelMeshData> Meshes;
        std::vector<ModelBuffersData> Buffers;
    };
}
