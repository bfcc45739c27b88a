/*
 * Merges chosen meshes of a model into one vertex and one index buffer, working from the source
 * bytes in the part buffers' tags. A request looks the model up by address and builds on a miss.
 * Building checks every part while copying and creates the buffers only afterwards, so a bad part
 * throws before a buffer or cache entry exists. The cache comes into being on first use and then
 * subscribes to the device reset that empties it.
 */
#include "game/shell/ModelGeometryCache.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VertexDeclaration.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace Game
{
    namespace
    {
        constexpr const char* LayoutMessage =
            "A model part for merged geometry must hold position, normal and texture coordinate at offsets 0, 12 and 24.";

        // Mirrors one vertex of the source bytes, 12 + 12 + 8 = 32 bytes at the offsets that
        // CheckLayout demands. The assertion guards the raw copies in Build against padding.
        struct SourceVertex
        {
            Engine::Vector3 Position;
            Engine::Vector3 Normal;
            Engine::Vector2 TextureCoordinate;
        };
        static_assert(sizeof(SourceVertex) == 32);

        // Both maps use the same keys and must be filled and cleared together.
        struct Cache
        {
            std::unordered_map<const Engine::Model*, ModelGeometry> entries;
            // Keeps each cached model alive while its key is in use.
            std::unordered_map<const Engine::Model*, std::shared_ptr<Engine::Model>> models;

            Cache()
            {
                // The handler captures this, so the cache must not move; its one instance is the
                // static in TheCache.
                Engine::GraphicsDevice::DeviceReset.Add(
                    [this]
                    {
                        for (auto& [model, geometry] : entries)
                        {
                            // Disposed explicitly, because a caller may still share the buffer and
                            // dropping the map's pointer would then not release it. References
                            // handed out by Get end with the clear below.
                            geometry.VertexBuffer->Dispose();
                            geometry.IndexBuffer->Dispose();
                        }
                        entries.clear();
                        models.clear();
                    });
            }
        };

        Cache& TheCache()
        {
            static Cache cache;
            return cache;
        }

        // The tag is untyped, so it must really hold a byte vector. The returned reference is good
        // only while the buffer keeps that tag.
        const std::vector<std::uint8_t>& SourceBytes(const std::shared_ptr<void>& tag)
        {
            if (!tag)
                throw Engine::InvalidOperationException("The model part's buffers keep no source data.");
            return *std::static_pointer_cast<const std::vector<std::uint8_t>>(tag);
        }

        void CheckLayout(const Engine::VertexBuffer& buffer)
        {
            using Engine::SemanticText;
            using Engine::VertexElementSemantic;
            const auto& elements = buffer.VertexDeclaration().Elements();
            // The count is tested first, so the three element accesses after it stay in range. The
            // order matters as well, and an extra element is refused because Build assumes a
            // 32-byte stride.
            if (elements.size() != 3 || elements[0].Offset() != 0 ||
                elements[0].Semantic() != SemanticText(VertexElementSemantic::Position) || elements[1].Offset() != 12 ||
                elements[1].Semantic() != SemanticText(VertexElementSemantic::Normal) || elements[2].Offset() != 24 ||
                elements[2].Semantic() != SemanticText(VertexElementSemantic::TextureCoordinate))
                throw Engine::InvalidOperationException(LayoutMessage);
        }
    } // namespace

    const Engine::VertexDeclaration& ModelGeometryVertex::Declaration()
    {
        using Engine::VertexElement;
        using Engine::VertexElementFormat;
        using Engine::VertexElementSemantic;
        // The first 32 bytes match the source vertex; the bone index follows as one float, which
        // makes 36.
        static const Engine::VertexDeclaration declaration(
            {VertexElement(0, VertexElementFormat::Float3, VertexElementSemantic::Position),
             VertexElement(12, VertexElementFormat::Float3, VertexElementSemantic::Normal),
             VertexElement(24, VertexElementFormat::Float2, VertexElementSemantic::TextureCoordinate),
             VertexElement(32, VertexElementFormat::Float1, VertexElementSemantic::BlendIndices)});
        return declaration;
    }

    const ModelGeometry& ModelGeometryCache::Get(const std::shared_ptr<Engine::Model>& model,
                                                 std::span<const int> meshIndices)
    {
        if (!model)
            throw Engine::ArgumentNullException("model");
        Cache& cache = TheCache();
        auto found = cache.entries.find(model.get());
        if (found != cache.entries.end())
            return found->second;
        // Built before either map is touched, so an exception leaves the cache as it was.
        ModelGeometry geometry = Build(*model, meshIndices);
        // Holding the model keeps its address from being reused by another model, which would
        // otherwise find this entry.
        cache.models.emplace(model.get(), model);
        // An unordered_map does not move its elements when it grows, so the returned reference
        // survives later insertions.
        return cache.entries.emplace(model.get(), std::move(geometry)).first->second;
    }

    ModelGeometry ModelGeometryCache::Build(const Engine::Model& model, std::span<const int> meshIndices)
    {
        std::vector<ModelGeometryVertex> vertices;
        std::vector<std::uint16_t> indices;
        auto meshes = model.Meshes();
        for (int k : meshIndices)
        {
            if (k < 0 || k >= meshes.Count())
                throw Engine::IndexOutOfRangeException("The mesh index is outside the model's mesh list.");
            const Engine::ModelMesh& mesh = *meshes[k];
            // A mesh without a parent bone counts as hanging on bone 0.
            float bone = static_cast<float>(mesh.ParentBone ? mesh.ParentBone->Index : 0);
            for (const auto& part : mesh.MeshParts())
            {
                if (!part->VertexBuffer || !part->IndexBuffer)
                    throw Engine::InvalidOperationException("The model part has no buffers.");
                CheckLayout(*part->VertexBuffer);
                const auto& indexBytes = SourceBytes(part->IndexBuffer->Tag);
                const auto& vertexBytes = SourceBytes(part->VertexBuffer->Tag);
                // Counts come from the byte sizes, and the division drops an incomplete index or
                // vertex at the end.
                std::size_t indexCount = indexBytes.size() / 2;
                std::size_t vertexCount = vertexBytes.size() / sizeof(SourceVertex);
                // Positions are 64-bit so that start plus count cannot overflow, and a negative
                // start is caught here.
                auto indexAt = [&](std::int64_t j)
                {
                    if (j < 0 || static_cast<std::size_t>(j) >= indexCount)
                        throw Engine::IndexOutOfRangeException("The model part's index range is outside its data.");
                    std::uint16_t value;
                    // Copied bytewise, since a byte vector may not be read through a 16-bit
                    // pointer.
                    std::memcpy(&value, indexBytes.data() + static_cast<std::size_t>(j) * 2, 2);
                    return value;
                };
                // Vertices are shared only within one part.
                std::unordered_map<std::uint16_t, std::uint16_t> map;
                std::int64_t start = part->StartIndex;
                // First pass: each source vertex gets the next merged number when first met. With
                // 100 vertices already merged, indices 7, 5, 9, 9, 5, 2 map 7 to 100, 5 to 101, 9
                // to 102 and 2 to 103.
                for (std::int64_t j = start; j < start + part->IndicesCount; j++)
                {
                    std::uint16_t s = indexAt(j);
                    if (map.count(s) != 0)
                        continue;
                    if (s >= vertexCount)
                        throw Engine::IndexOutOfRangeException("A model index is outside the part's vertex data.");
                    // Tested before the vertex is added, so the highest number given out is 65535
                    // and the cast below loses nothing.
                    if (vertices.size() >= 65536)
                        throw Engine::InvalidOperationException(
                            "Merged model geometry holds more vertices than 16-bit indices can address.");
                    map[s] = static_cast<std::uint16_t>(vertices.size());
                    SourceVertex source;
                    std::memcpy(&source, vertexBytes.data() + static_cast<std::size_t>(s) * sizeof(SourceVertex),
                                sizeof(SourceVertex));
                    vertices.push_back({source.Position, source.Normal, source.TextureCoordinate, bone});
                }
                // Second pass: the same indices are written in merged numbers, here 100, 101, 102,
                // 102, 101, 103. Whole triangles only: 8 indices give 2 triangles and the last two
                // are dropped. The first pass covered the full range, so at always finds its key.
                for (std::int64_t t = 0; t < part->IndicesCount / 3; t++)
                    for (std::int64_t c = 0; c < 3; c++)
                        indices.push_back(map.at(indexAt(start + 3 * t + c)));
            }
        }
        ModelGeometry geometry;
        geometry.VertexBuffer = std::make_shared<Engine::VertexBuffer>(ModelGeometryVertex::Declaration(),
                                                                       static_cast<int>(vertices.size()));
        geometry.IndexBuffer =
            std::make_shared<Engine::IndexBuffer>(Engine::IndexFormat::SixteenBits, static_cast<int>(indices.size()));
        geometry.VertexBuffer->SetData(vertices, 0, static_cast<int>(vertices.size()), 0);
        geometry.IndexBuffer->SetData(indices, 0, static_cast<int>(indices.size()), 0);
        // Kept like the model loader's buffers, so the merged data can be read back.
        geometry.VertexBuffer->Tag = std::make_shared<std::vector<std::uint8_t>>(
            reinterpret_cast<const std::uint8_t*>(vertices.data()),
            reinterpret_cast<const std::uint8_t*>(vertices.data() + vertices.size()));
        // The two pointers mark the first byte and the one past the last, so the copy holds two
        // bytes per index.
        geometry.IndexBuffer->Tag = std::make_shared<std::vector<std::uint8_t>>(
            reinterpret_cast<const std::uint8_t*>(indices.data()),
            reinterpret_cast<const std::uint8_t*>(indices.data() + indices.size()));
        return geometry;
    }

    int ModelGeometryCache::CachedCount()
    {
        // Creates the cache if nothing has used it yet, and with it the reset subscription.
        return static_cast<int>(TheCache().entries.size());
    }
} // namespace Game
