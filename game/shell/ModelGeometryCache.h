#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <span>

namespace Engine
{
    class IndexBuffer;
    class Model;
    class VertexBuffer;
    class VertexDeclaration;
} // namespace Engine

namespace Game
{
    // One vertex of merged model geometry: the source vertex and the index of the bone that its mesh
    // hangs on, so that one draw call can still move every vertex with its own bone.
    struct ModelGeometryVertex
    {
        Engine::Vector3 Position;
        Engine::Vector3 Normal;
        Engine::Vector2 TextureCoordinate;
        float BoneIndex = 0.0f;

        // Position, normal, texture coordinate and the bone index (semantic "BLENDINDICES").
        static const Engine::VertexDeclaration& Declaration();
    };
    static_assert(sizeof(ModelGeometryVertex) == 36);

    struct ModelGeometry
    {
        std::shared_ptr<Engine::VertexBuffer> VertexBuffer;
        // 16-bit indices, three per triangle.
        std::shared_ptr<Engine::IndexBuffer> IndexBuffer;
    };

    // Chosen meshes of a model merged into one static vertex buffer and one index buffer, kept per
    // model until the graphics device resets, which disposes them all; the next request builds them
    // again. The models must keep their source data (the buffers' tags). Main thread only.
    class ModelGeometryCache
    {
    public:
        // The cached geometry of the model, built on first use; later requests get that first
        // geometry whatever meshes they name.
        static const ModelGeometry& Get(const std::shared_ptr<Engine::Model>& model, std::span<const int> meshIndices);
        // New buffers (not cached). Each mesh part's vertices are copied once per part, in the order
        // its indices first use them. Invalid-operation error for a part that is not position,
        // normal and texture coordinate at offsets 0, 12 and 24, or for more than 65536 vertices;
        // index-out-of-range error for a mesh index or an index value outside its data.
        static ModelGeometry Build(const Engine::Model& model, std::span<const int> meshIndices);
        // The number of cached models (tests).
        static int CachedCount();
    };
} // namespace Game
