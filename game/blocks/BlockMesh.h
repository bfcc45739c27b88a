#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/BoundingBox.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/GrowableList.h"

namespace Engine
{
    class Image;
    class IndexBuffer;
    class ModelBone;
    class ModelMeshPart;
    class VertexBuffer;
    struct Rectangle;
} // namespace Engine

namespace Game
{
    // A vertex of a block mesh: position in the block's unit cell, texture coordinates, a colour
    // multiplied into the texture, the cell face its normal points to most, and whether it gives off
    // its own light (then its colour carries no shading).
    struct BlockMeshVertex
    {
        Engine::Vector3 Position;
        Engine::Vector2 TextureCoordinates;
        Engine::Color Color;
        std::uint8_t Face = 0;
        bool IsEmissive = false;
    };

    static_assert(sizeof(BlockMeshVertex) == 28, "a block mesh vertex is 28 bytes");

    // A small indexed triangle mesh in a block's unit cell, for the shapes a block cannot make of
    // cube faces. Built once while blocks initialise, then only read. Sides holds, per triangle, the
    // cell face on whose plane the whole triangle lies (255: none), so that the mesher can drop the
    // triangles hidden by a neighbour.
    class BlockMesh
    {
    public:
        // Position 0, normal 12, texture coordinates 24: the only model vertex layout accepted.
        struct ModelVertex
        {
            Engine::Vector3 Position;
            Engine::Vector3 Normal;
            Engine::Vector2 TextureCoordinates;
        };
        static_assert(sizeof(ModelVertex) == 32);

        static constexpr std::uint8_t NoSide = 255;

        BlockMesh();
        BlockMesh(const BlockMesh&) = delete;
        BlockMesh& operator=(const BlockMesh&) = delete;

        Engine::GrowableList<BlockMeshVertex> Vertices;
        Engine::GrowableList<std::uint16_t> Indices;
        // Null until GenerateSides runs.
        std::unique_ptr<Engine::GrowableList<std::uint8_t>> Sides;

        // Appends a model part's triangles, transformed; the part's buffers must keep their data.
        void AppendModelMeshPart(const Engine::ModelMeshPart& part, const Engine::Matrix& transform, bool makeEmissive,
                                 bool flipWindingOrder, bool doubleSided, bool flipNormals, Engine::Color color);
        void AppendBlockMesh(const BlockMesh& other);
        // A slab one unit thick made from the pixels of the image region with alpha above the
        // threshold, centred on the origin and scaled by size; rows run downwards in Y.
        void AppendImageExtrusion(const Engine::Image& image, const Engine::Rectangle& bounds,
                                  const Engine::Vector3& size, Engine::Color color, int alphaThreshold);
        // Moves every position towards the other mesh's by factor (the vertex counts must match).
        void BlendPositions(const BlockMesh& other, float factor);
        // Face-mask operations: bit n of the mask selects the vertices of face n; -1 selects all.
        void TransformPositions(const Engine::Matrix& transform, int faceMask);
        void TransformTextureCoordinates(const Engine::Matrix& transform, int faceMask);
        void SetColor(Engine::Color color, int faceMask);
        void ModulateColor(Engine::Color color, int faceMask);
        // Works out the side of every triangle.
        void GenerateSides();
        // Releases the lists' spare room.
        void Trim();
        // An empty mesh gives min +infinity and max -infinity.
        Engine::BoundingBox CalculateBoundingBox() const;
        Engine::BoundingBox CalculateBoundingBox(const Engine::Matrix& transform) const;

        static Engine::Matrix AbsoluteTransformModelBone(const Engine::ModelBone& bone);
        // A buffer's kept bytes read as elements of T; invalid-operation errors for a buffer that kept
        // no data or whose size is not a whole number of elements.
        template <typename T> static std::vector<T> GetVertexData(const Engine::VertexBuffer& buffer);
        template <typename T> static std::vector<T> GetIndexData(const Engine::IndexBuffer& buffer);

    private:
        void AppendImageQuad(const Engine::Image& image, const Engine::Rectangle& rect, const Engine::Vector3& a,
                             const Engine::Vector3& b, const Engine::Vector3& c, const Engine::Vector3& d,
                             Engine::Color color, int alphaThreshold);
        void AppendQuad(bool flip, Engine::Color color, const Engine::Vector3& p1, const Engine::Vector3& p2,
                        const Engine::Vector3& p3, const Engine::Vector3& p4, const Engine::Vector3& c);
        static bool AllNear(float a, float b, float c, float d);
        // After an append that began at the given triangle: the sides of the new triangles only,
        // when those before are known to hold.
        void GenerateSidesFrom(int firstTriangle);
        // Appends the sides of the triangles from the given one on.
        void AddSides(Engine::GrowableList<std::uint8_t>& sides, int firstTriangle) const;

        // Whether Sides was worked out from the positions as they are (moving positions clears it).
        bool sidesMatchPositions = false;
    };

    extern template std::vector<BlockMesh::ModelVertex>
    BlockMesh::GetVertexData<BlockMesh::ModelVertex>(const Engine::VertexBuffer&);
    extern template std::vector<std::uint16_t> BlockMesh::GetIndexData<std::uint16_t>(const Engine::IndexBuffer&);
} // namespace Game
