#include "game/terrain/TerrainRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/math/Frustum.h"
#include "engine/math/Vector2.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/Log.h"
#include "engine/platform/TextFormat.h"
#include "engine/platform/Time.h"
#include "entity/EntityContainer.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/blocks/textures/AnimatedBlockTextures.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainShaders.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/terrain/TerrainUpdater.h"
#include "game/view/Camera.h"

namespace Game
{
    namespace
    {
        constexpr int PieceCount = TerrainGeometry::SubsetCount * TerrainChunkGeometry::SliceCount;
        constexpr float FullyShown = std::numeric_limits<float>::max();
        // Cells per second at which the fade-in front moves away from the viewer.
        constexpr float FadeSpeed = 32.0f;

        // Scratch list for shifting indices while buffers are filled.
        Engine::GrowableList<std::uint16_t>& TemporaryIndices()
        {
            static Engine::GrowableList<std::uint16_t> list;
            return list;
        }

        // Piece k is subset k / 16 of slice k % 16: all slices of subset 0, then of subset 1, ...
        TerrainGeometrySubset& Piece(TerrainChunkGeometry& geometry, int k)
        {
            return *geometry.Slices[static_cast<std::size_t>(k % TerrainChunkGeometry::SliceCount)]
                        ->Subsets[static_cast<std::size_t>(k / TerrainChunkGeometry::SliceCount)];
        }
        int VertexCount(const TerrainGeometrySubset& subset)
        {
            return subset.Vertices ? subset.Vertices->Count() : 0;
        }
        int IndexCount(const TerrainGeometrySubset& subset)
        {
            return subset.Indices ? subset.Indices->Count() : 0;
        }

        std::unique_ptr<TerrainChunkGeometry::Buffer> NewBuffer(int vertexCount, int indexCount)
        {
            auto buffer = std::make_unique<TerrainChunkGeometry::Buffer>();
            buffer->VertexBuffer =
                std::make_unique<Engine::VertexBuffer>(TerrainVertex::VertexDeclaration(), vertexCount);
            buffer->IndexBuffer = std::make_unique<Engine::IndexBuffer>(Engine::IndexFormat::SixteenBits, indexCount);
            return buffer;
        }

        // Uploads count indices of the source, shifted, into the index buffer from targetIndex on.
        void UploadShifted(Engine::IndexBuffer& indexBuffer, const std::uint16_t* source, int shift, int count,
                           int targetIndex)
        {
            Engine::GrowableList<std::uint16_t>& scratch = TemporaryIndices();
            scratch.Count(count);
            TerrainRenderer::ShiftIndices(source, scratch.Array(), shift, count);
            indexBuffer.SetData(scratch.Array(), scratch.Count(), 0, count, targetIndex);
        }

        // A piece of more vertices than 16-bit indices address within one buffer: its triangles, in
        // order, are cut into runs whose referenced vertices span at most MaxBufferVertices, and
        // every run gets a buffer of its own holding only the vertices it references. Triangles
        // that reference no vertex of the piece, or that alone span too many, are left out.
        void SplitOversizedPiece(TerrainChunkGeometry& geometry, int subsetIndex, const TerrainGeometrySubset& piece)
        {
            const int vertexCount = VertexCount(piece);
            const int indexCount = IndexCount(piece) / 3 * 3;
            const std::uint16_t* indices = piece.Indices->Array();
            std::vector<std::uint16_t> runIndices;
            int t = 0;
            while (t < indexCount)
            {
                int low = std::numeric_limits<int>::max();
                int high = -1;
                runIndices.clear();
                for (; t < indexCount; t += 3)
                {
                    int a = indices[t], b = indices[t + 1], c = indices[t + 2];
                    int triangleLow = std::min({a, b, c});
                    int triangleHigh = std::max({a, b, c});
                    if (triangleHigh >= vertexCount ||
                        triangleHigh - triangleLow + 1 > TerrainRenderer::MaxBufferVertices)
                        continue;
                    int newLow = std::min(low, triangleLow);
                    int newHigh = std::max(high, triangleHigh);
                    if (newHigh - newLow + 1 > TerrainRenderer::MaxBufferVertices)
                        break;
                    low = newLow;
                    high = newHigh;
                    runIndices.insert(runIndices.end(), {indices[t], indices[t + 1], indices[t + 2]});
                }
                if (runIndices.empty())
                    continue;
                int runVertices = high - low + 1;
                int runIndexCount = static_cast<int>(runIndices.size());
                auto buffer = NewBuffer(runVertices, runIndexCount);
                UploadShifted(*buffer->IndexBuffer, runIndices.data(), -low, runIndexCount, 0);
                buffer->VertexBuffer->SetData(piece.Vertices->Array(), vertexCount, low, runVertices, 0);
                buffer->SubsetIndexBufferStarts[static_cast<std::size_t>(subsetIndex)] = 0;
                buffer->SubsetIndexBufferEnds[static_cast<std::size_t>(subsetIndex)] = runIndexCount;
                geometry.Buffers.push_back(std::move(buffer));
            }
        }

        // Atlas tiles must not bleed into each other at the texture's edges.
        std::shared_ptr<Engine::SamplerState> ClampedSampler(Engine::TextureFilter filter, float maxLevel)
        {
            auto sampler = std::make_shared<Engine::SamplerState>();
            sampler->AddressU(Engine::TextureAddressMode::Clamp);
            sampler->AddressV(Engine::TextureAddressMode::Clamp);
            sampler->Filter(filter);
            sampler->MaxLod(maxLevel);
            return sampler;
        }

        std::shared_ptr<Engine::Shader> LoadShader(const char* name)
        {
            return Engine::ContentCache::Get<std::shared_ptr<Engine::Shader>>(name);
        }
    } // namespace

    struct TerrainRenderer::ShaderParameters
    {
        // Every parameter the passes set must exist: a missing one fails when the shader is loaded.
        ShaderParameters(Engine::Shader& shader, bool alphaTested)
            : OriginOffset(shader.GetParameter(TerrainShaders::OriginOffset)),
              Transform(shader.GetParameter(TerrainShaders::Transform)),
              ViewPosition(shader.GetParameter(TerrainShaders::ViewPosition)),
              Texture(shader.GetParameter(TerrainShaders::Texture)),
              SamplerState(shader.GetParameter(TerrainShaders::SamplerState)),
              AlphaThreshold(alphaTested ? shader.GetParameter(TerrainShaders::AlphaThreshold) : nullptr),
              FogScale(shader.GetParameter(TerrainShaders::FogScale)),
              FogColor(shader.GetParameter(TerrainShaders::FogColor)),
              FogLayer(shader.GetParameter(TerrainShaders::FogLayer)),
              FogRange(shader.GetParameter(TerrainShaders::FogRange))
        {
        }

        Engine::ShaderParameter* OriginOffset;
        Engine::ShaderParameter* Transform;
        Engine::ShaderParameter* ViewPosition;
        Engine::ShaderParameter* Texture;
        Engine::ShaderParameter* SamplerState;
        Engine::ShaderParameter* AlphaThreshold;
        Engine::ShaderParameter* FogScale;
        Engine::ShaderParameter* FogColor;
        Engine::ShaderParameter* FogLayer;
        Engine::ShaderParameter* FogRange;
    };

    TerrainRenderer::TerrainRenderer(TerrainSubsystem* subsystemTerrain) : subsystemTerrain(subsystemTerrain)
    {
        samplerState = ClampedSampler(Engine::TextureFilter::Point, 0.0f);
        samplerStateMips = ClampedSampler(Engine::TextureFilter::PointMipLinear, 4.0f);
        sky = subsystemTerrain->Container()->FindSubsystem<SkySubsystem>(true);
        blockTextures = subsystemTerrain->BlockTextures();
        opaqueShader = LoadShader(TerrainShaders::OpaqueShaderName);
        alphaTestedShader = LoadShader(TerrainShaders::AlphaTestedShaderName);
        transparentShader = LoadShader(TerrainShaders::TransparentShaderName);
        opaqueParameters = std::make_unique<ShaderParameters>(*opaqueShader, false);
        alphaTestedParameters = std::make_unique<ShaderParameters>(*alphaTestedShader, true);
        transparentParameters = std::make_unique<ShaderParameters>(*transparentShader, false);
        deviceResetToken = Engine::GraphicsDevice::DeviceReset.Add([this] { DeviceReset(); });
    }

    TerrainRenderer::~TerrainRenderer()
    {
        Dispose();
    }

    void TerrainRenderer::Dispose()
    {
        if (deviceResetToken)
        {
            Engine::GraphicsDevice::DeviceReset.Remove(*deviceResetToken);
            deviceResetToken.reset();
        }
    }

    void TerrainRenderer::PrepareForDrawing(Camera& camera)
    {
        int p = camera.PlayerIndex();
        Engine::Vector3 v = camera.ViewPosition();
        float range = sky->VisibilityRange();
        float r2 = range * range;
        const Engine::Frustum& frustum = camera.ViewFrustum();
        chunksToDraw.Clear();
        auto chunks = subsystemTerrain->Terrain()->AllChunks();
        for (TerrainChunk* chunk : *chunks)
        {
            TerrainChunkGeometry* geometry = chunk->Geometry.get();
            if (!geometry)
                continue;
            // Tested without the lock first, so that unchanged chunks cost no locking.
            if (chunk->NewGeometryData.load(std::memory_order_relaxed))
            {
                std::lock_guard<std::mutex> lock(geometry->Lock);
                if (chunk->NewGeometryData.load(std::memory_order_relaxed))
                {
                    chunk->NewGeometryData.store(false, std::memory_order_relaxed);
                    SetupTerrainChunkGeometryVertexIndexBuffers(*chunk);
                }
            }
            float dx = v.X - chunk->Center.X;
            float dz = v.Z - chunk->Center.Y;
            float d2 = dx * dx + dz * dz;
            if (!geometry->Buffers.empty() && d2 <= r2)
            {
                if (frustum.Intersects(chunk->BoundingBox))
                    chunksToDraw.Add(chunk);
                // A chunk in range but outside the frustum still fades in.
                if (chunk->State == 9)
                {
                    float f = chunk->FadeByView[static_cast<std::size_t>(p)];
                    if (f == 0.0f)
                        InitializeFade(camera, *chunk);
                    else if (f != FullyShown)
                        AdvanceFade(camera, *chunk);
                }
            }
            else
                chunk->FadeByView[static_cast<std::size_t>(p)] = 0.0f;
        }
        ChunksDrawn = 0;
        ChunkDrawCalls = 0;
        ChunkTrianglesDrawn = 0;
    }

    void TerrainRenderer::InitializeFade(Camera& camera, TerrainChunk& chunk)
    {
        Engine::Vector3 v = camera.ViewPosition();
        Engine::Vector2 viewer(v.X, v.Z);
        float ox = static_cast<float>(chunk.Origin.X);
        float oz = static_cast<float>(chunk.Origin.Y);
        float d = std::min({Engine::Vector2::Distance(viewer, Engine::Vector2(ox, oz)),
                            Engine::Vector2::Distance(viewer, Engine::Vector2(ox + 16.0f, oz)),
                            Engine::Vector2::Distance(viewer, Engine::Vector2(ox, oz + 16.0f)),
                            Engine::Vector2::Distance(viewer, Engine::Vector2(ox + 16.0f, oz + 16.0f))});
        chunk.FadeByView[static_cast<std::size_t>(camera.PlayerIndex())] = std::max(d, 0.001f);
    }

    void TerrainRenderer::AdvanceFade(Camera& camera, TerrainChunk& chunk)
    {
        float& fade = chunk.FadeByView[static_cast<std::size_t>(camera.PlayerIndex())];
        fade += FadeSpeed * Engine::Time::FrameDuration;
        if (fade >= sky->VisibilityRange())
            fade = FullyShown;
    }

    void TerrainRenderer::DrawOpaque(Camera& camera)
    {
        DrawPass(camera, Pass::Opaque);
    }

    void TerrainRenderer::DrawAlphaTested(Camera& camera)
    {
        DrawPass(camera, Pass::AlphaTested);
    }

    void TerrainRenderer::DrawTransparent(Camera& camera)
    {
        DrawPass(camera, Pass::Transparent);
    }

    void TerrainRenderer::DrawPass(Camera& camera, Pass pass)
    {
        int p = camera.PlayerIndex();
        Engine::Vector3 w = camera.InvertedViewMatrix().Translation();
        Engine::Vector3 o(std::floor(w.X), 0.0f, std::floor(w.Z));
        // Translation by o times the view times the projection, built around the viewer so that
        // large world coordinates lose no precision.
        Engine::Matrix view = camera.ViewMatrix();
        view.SetTranslation(Engine::Vector3(0.0f, 0.0f, 0.0f));
        Engine::Matrix transform = Engine::Matrix::CreateTranslation(o - w) * view * camera.ProjectionMatrix();

        // The passes draw subsets 4 (with the visible side faces), 5 and 6 with their own shader.
        const auto index = static_cast<std::size_t>(pass);
        Engine::Shader& shader =
            *std::array{opaqueShader.get(), alphaTestedShader.get(), transparentShader.get()}[index];
        ShaderParameters* parameters =
            std::array{opaqueParameters.get(), alphaTestedParameters.get(), transparentParameters.get()}[index];
        const int mask = 16 << static_cast<int>(pass);
        Engine::GraphicsDevice::BlendState(pass == Pass::Transparent ? Engine::BlendState::PremultipliedAlpha()
                                                                     : Engine::BlendState::Opaque());
        Engine::GraphicsDevice::DepthStencilState(Engine::DepthStencilState::Default());
        // Seen from below, the water surface shows its back faces. The scissor keeps the world inside
        // its view: the projection places the camera's sight in the view's rectangle, but what lies
        // beside the sight would reach into the neighbouring views of a split screen.
        bool underWater = pass == Pass::Transparent && sky->ViewUnderWaterDepth() > 0.0f;
        Engine::GraphicsDevice::RasterizerState(underWater ? Engine::RasterizerState::CullClockwiseScissor()
                                                           : Engine::RasterizerState::CullCounterClockwiseScissor());

        parameters->OriginOffset->SetValue(Engine::Vector2(o.X, o.Z));
        parameters->Transform->SetValue(transform);
        parameters->ViewPosition->SetValue(w);
        parameters->Texture->SetValue(blockTextures->Texture());
        parameters->SamplerState->SetValue(SettingsManager::TerrainShaderSwitch() ? samplerStateMips : samplerState);
        if (parameters->AlphaThreshold)
            parameters->AlphaThreshold->SetValue(0.5f);
        parameters->FogScale->SetValue(sky->FogYMultiplier());
        parameters->FogColor->SetValue(Engine::Vector3(sky->ViewFogColor()));
        parameters->FogLayer->SetValue(Engine::Vector3(sky->ViewFogBottom(), sky->ViewFogTop(), sky->ViewFogDensity()));

        float hazeStart = sky->ViewHazeStart();
        float hazeDensity = sky->ViewHazeDensity();
        float hazeEnd = hazeDensity > 0.0f ? hazeStart + 1.0f / hazeDensity : std::numeric_limits<float>::infinity();
        int chunksSent = 0;
        for (TerrainChunk* chunk : chunksToDraw)
        {
            // A chunk still fading in is fogged out beyond its fade distance; the band is at least 1.
            float x = std::min(hazeEnd, chunk->FadeByView[static_cast<std::size_t>(p)]);
            float y = std::min(x - 1.0f, hazeStart);
            parameters->FogRange->SetValue(Engine::Vector2(y, 1.0f / (x - y)));
            int chunkMask = mask;
            if (pass == Pass::Opaque)
            {
                // Side faces looking away from the viewer cannot be seen.
                const Engine::BoundingBox& box = chunk->BoundingBox;
                if (w.Z > box.Min.Z)
                    chunkMask |= 1;
                if (w.X > box.Min.X)
                    chunkMask |= 2;
                if (w.Z < box.Max.Z)
                    chunkMask |= 4;
                if (w.X < box.Max.X)
                    chunkMask |= 8;
            }
            DrawTerrainChunkGeometrySubsets(shader, *chunk->Geometry, chunkMask);
            if (pass == Pass::Opaque)
            {
                ++ChunksDrawn;
                // The opaque pass holds most of the frame's triangles: handed over in parts, a
                // software renderer rasterizes the first chunks while the later ones are sent.
                if (++chunksSent % ChunksPerFlush == 0)
                    Engine::GraphicsDevice::Flush();
            }
        }
        if (pass == Pass::Opaque)
            Engine::GraphicsDevice::Flush();
    }

    void TerrainRenderer::DrawTerrainChunkGeometrySubsets(Engine::Shader& shader, TerrainChunkGeometry& geometry,
                                                          int subsetMask)
    {
        for (const auto& buffer : geometry.Buffers)
        {
            int start = std::numeric_limits<int>::max();
            int end = 0;
            for (int i = 0; i <= TerrainGeometry::SubsetCount; ++i)
            {
                if (i < TerrainGeometry::SubsetCount && (subsetMask & (1 << i)) != 0)
                {
                    if (buffer->SubsetIndexBufferEnds[static_cast<std::size_t>(i)] > 0)
                    {
                        if (start == std::numeric_limits<int>::max())
                            start = buffer->SubsetIndexBufferStarts[static_cast<std::size_t>(i)];
                        end = buffer->SubsetIndexBufferEnds[static_cast<std::size_t>(i)];
                    }
                }
                else
                {
                    // Consecutive selected subsets of one buffer go in one call.
                    if (end > start)
                    {
                        Engine::GraphicsDevice::DrawIndexedPrimitives(Engine::PrimitiveType::TriangleList, &shader,
                                                                      buffer->VertexBuffer.get(),
                                                                      buffer->IndexBuffer.get(), start, end - start);
                        ChunkTrianglesDrawn += (end - start) / 3;
                        ++ChunkDrawCalls;
                    }
                    start = std::numeric_limits<int>::max();
                }
            }
        }
    }

    void TerrainRenderer::SetupTerrainChunkGeometryVertexIndexBuffers(TerrainChunk& chunk)
    {
        TerrainChunkGeometry& geometry = *chunk.Geometry;
        geometry.DisposeBuffers();
        int k0 = 0;
        while (k0 < PieceCount)
        {
            // A group: the pieces from k0 on while their vertices fit one buffer; the first piece of
            // a group is always taken.
            std::int64_t v = 0;
            std::int64_t n = 0;
            int k1 = k0;
            for (; k1 < PieceCount; ++k1)
            {
                const TerrainGeometrySubset& piece = Piece(geometry, k1);
                if (k1 > k0 && v + VertexCount(piece) > MaxBufferVertices)
                    break;
                v += VertexCount(piece);
                n += IndexCount(piece);
            }
            if (v > MaxBufferVertices)
            {
                Engine::Log::Warning(
                    "Terrain chunk geometry too large at ({0}, {1}, {2}): {3} vertices in one slice, more "
                    "than {4}; split into several buffers.",
                    chunk.Origin.X, 16 * (k0 % TerrainChunkGeometry::SliceCount), chunk.Origin.Y, v, MaxBufferVertices);
                SplitOversizedPiece(geometry, k0 / TerrainChunkGeometry::SliceCount, Piece(geometry, k0));
            }
            else if (v > 0 && n > 0)
            {
                auto buffer = NewBuffer(static_cast<int>(v), static_cast<int>(n));
                int vo = 0;
                int io = 0;
                for (int k = k0; k < k1; ++k)
                {
                    const TerrainGeometrySubset& piece = Piece(geometry, k);
                    auto subset = static_cast<std::size_t>(k / TerrainChunkGeometry::SliceCount);
                    int slice = k % TerrainChunkGeometry::SliceCount;
                    if (slice == 0 || k == k0)
                        buffer->SubsetIndexBufferStarts[subset] = io;
                    if (int count = IndexCount(piece); count > 0)
                    {
                        UploadShifted(*buffer->IndexBuffer, piece.Indices->Array(), vo, count, io);
                        io += count;
                    }
                    if (int count = VertexCount(piece); count > 0)
                    {
                        buffer->VertexBuffer->SetData(piece.Vertices->Array(), count, 0, count, vo);
                        vo += count;
                    }
                    if (slice == TerrainChunkGeometry::SliceCount - 1 || k == k1 - 1)
                        buffer->SubsetIndexBufferEnds[subset] = io;
                }
                geometry.Buffers.push_back(std::move(buffer));
            }
            k0 = k1;
        }
    }

    void TerrainRenderer::ShiftIndices(const std::uint16_t* source, std::uint16_t* destination, int shift, int count)
    {
        for (int i = 0; i < count; ++i)
            destination[i] =
                static_cast<std::uint16_t>(static_cast<unsigned>(source[i]) + static_cast<unsigned>(shift));
    }

    std::string TerrainRenderer::ChunksMemoryUsage() const
    {
        std::int64_t bytes = 0;
        auto chunks = subsystemTerrain->Terrain()->AllChunks();
        for (TerrainChunk* chunk : *chunks)
        {
            if (!chunk->Geometry)
                continue;
            for (const auto& buffer : chunk->Geometry->Buffers)
            {
                bytes += buffer->VertexBuffer ? buffer->VertexBuffer->GetGpuMemoryUsage() : 0;
                bytes += buffer->IndexBuffer ? buffer->IndexBuffer->GetGpuMemoryUsage() : 0;
            }
        }
        return Engine::TextFormat::Format("Terrain chunk buffers: {0} MB", bytes / 1024 / 1024);
    }

    void TerrainRenderer::DeviceReset()
    {
        // The buffers lost their contents. They are made anew at the next geometry hand-over, which
        // the updater brings about by sending every chunk above state 7 back to its geometry step.
        if (TerrainUpdater* updater = subsystemTerrain->Updater())
            updater->DowngradeAllChunksState(7, false);
        auto chunks = subsystemTerrain->Terrain()->AllChunks();
        for (TerrainChunk* chunk : *chunks)
            if (chunk->Geometry)
                chunk->Geometry->DisposeBuffers();
    }
} // namespace Game
