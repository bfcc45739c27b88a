#include "game/terrain/TerrainRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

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
#include "game/terrain/ChunkGeometryPass.h"
#include "game/terrain/SliceVisibility.h"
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

        using Buffer = TerrainChunkGeometry::Buffer;
        constexpr int SliceCount = TerrainChunkGeometry::SliceCount;
        constexpr int FacingCount = TerrainGeometry::FacingCount;

        // The processors the game may run on (those of its affinity where the system tells them).
        int UsableProcessors()
        {
#ifdef __linux__
            cpu_set_t set;
            CPU_ZERO(&set);
            if (sched_getaffinity(0, sizeof(set), &set) == 0)
                return std::max(1, CPU_COUNT(&set));
#endif
            return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
        }

        // The drawn group of a subset's facing group (0 for the subsets that are not sorted).
        int GroupOf(int subset, int facing)
        {
            if (subset < TerrainGeometry::FirstSortedSubset)
                return subset;
            if (subset < TerrainGeometry::FirstSortedSubset + 2)
                return 4 + (subset - TerrainGeometry::FirstSortedSubset) * FacingCount + facing;
            return 4 + 2 * FacingCount + (subset - TerrainGeometry::FirstSortedSubset - 2);
        }

        // The run [begin, end) of a facing group within a piece's indices.
        void FacingRun(const TerrainGeometry& slice, int subset, int facing, int count, int& begin, int& end)
        {
            if (subset < TerrainGeometry::FirstSortedSubset || subset >= TerrainGeometry::FirstSortedSubset + 2)
            {
                begin = 0;
                end = facing == 0 ? count : 0;
                return;
            }
            const auto& ends = slice.FacingEnds[static_cast<std::size_t>(subset - TerrainGeometry::FirstSortedSubset)];
            if (ends[FacingCount - 1] != count)
            {
                // Not sorted: all others.
                begin = 0;
                end = facing == 0 ? count : 0;
                return;
            }
            begin = facing == 0 ? 0 : ends[static_cast<std::size_t>(facing - 1)];
            end = ends[static_cast<std::size_t>(facing)];
        }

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

        // Uploads the triangles of a slice's +Y (facing 1) or -Y (facing 2) group, [begin, end) of the piece's
        // indices, to the buffer at targetIndex ordered by the height band of their plane, and records where
        // each band ends (Buffer::BandEnds). Every corner of such a triangle lies at one height.
        void UploadByHeightBand(Buffer& buffer, const TerrainGeometrySubset& piece, int begin, int end, int shift,
                                int subset, int facing, int slice, int targetIndex)
        {
            constexpr int Bands = Buffer::HeightBands;
            const std::uint16_t* indices = piece.Indices->Array();
            const TerrainVertex* vertices = piece.Vertices->Array();
            const int vertexCount = VertexCount(piece);
            const int bottom = 16 * slice;
            auto bandOf = [&](int t)
            {
                const int i = indices[t];
                if (i >= vertexCount)
                    return 0;
                const float y = vertices[i].Y;
                const int layer = y >= 0.0f ? static_cast<int>(y) : -1;
                return std::clamp(layer - bottom + 1, 0, Bands - 1);
            };
            int at[Bands] = {};
            for (int t = begin; t + 2 < end; t += 3)
                at[bandOf(t)] += 3;
            auto& ends = buffer.BandEnds[static_cast<std::size_t>(
                ((subset - TerrainGeometry::FirstSortedSubset) * 2 + facing - 1) * SliceCount + slice)];
            int from = 0;
            for (int b = 0; b < Bands; ++b)
            {
                const int size = at[b];
                at[b] = from;
                from += size;
                ends[static_cast<std::size_t>(b)] = targetIndex + from;
            }
            Engine::GrowableList<std::uint16_t>& scratch = TemporaryIndices();
            scratch.Count(end - begin);
            std::uint16_t* out = scratch.Array();
            for (int t = begin; t + 2 < end; t += 3)
            {
                int& to = at[bandOf(t)];
                TerrainRenderer::ShiftIndices(indices + t, out + to, shift, 3);
                to += 3;
            }
            // Indices short of a whole triangle stay at the end, as they came.
            const int whole = begin + (end - begin) / 3 * 3;
            TerrainRenderer::ShiftIndices(indices + whole, out + (whole - begin), shift, end - whole);
            buffer.IndexBuffer->SetData(out, end - begin, 0, end - begin, targetIndex);
        }

        // Narrows the run [a, b) of a drawn group and slice to the height bands that may show to an eye at
        // height eyeY: faces looking up below it, faces looking down above it (Buffer::BandEnds).
        void TrimToEye(const Buffer& buffer, int group, int slice, float eyeY, int& a, int& b)
        {
            const int sorted = group - GroupOf(TerrainGeometry::FirstSortedSubset, 0);
            if (sorted < 0 || sorted >= 2 * FacingCount)
                return;
            const int k = sorted / FacingCount, facing = sorted % FacingCount;
            if (facing != 1 && facing != 2)
                return;
            constexpr int Last = Buffer::HeightBands - 1;
            const float above = std::clamp(eyeY - 16.0f * static_cast<float>(slice), -2.0f, 20.0f);
            const auto& bands = buffer.BandEnds[static_cast<std::size_t>((k * 2 + facing - 1) * SliceCount + slice)];
            if (facing == 1)
            {
                // Band n >= 1 starts at layer n - 1 of the slice: it shows when that lies below the eye.
                const int last = std::clamp(static_cast<int>(std::ceil(above)), 0, Last);
                b = std::min(b, bands[static_cast<std::size_t>(last)]);
            }
            else
            {
                // Band n <= 16 ends at layer n of the slice: it shows when that lies above the eye.
                const int first = std::clamp(static_cast<int>(std::floor(above)) + 1, 0, Last);
                if (first > 0)
                    a = std::max(a, bands[static_cast<std::size_t>(first - 1)]);
            }
        }

        // A piece of more vertices than 16-bit indices address within one buffer: its triangles, in
        // order, are cut into runs whose referenced vertices span at most MaxBufferVertices, and
        // every run gets a buffer of its own holding only the vertices it references. Triangles
        // that reference no vertex of the piece, or that alone span too many, are left out.
        void SplitOversizedPiece(TerrainChunkGeometry& geometry, int subsetIndex, int slice,
                                 const TerrainGeometrySubset& piece)
        {
            const int vertexCount = VertexCount(piece);
            const int indexCount = IndexCount(piece) / 3 * 3;
            const std::uint16_t* indices = piece.Indices->Array();
            // The runs are drawn with culling: the two-sided triangles of a sorted subset take their
            // other winding along.
            int twoSided = indexCount;
            if (subsetIndex >= TerrainGeometry::FirstSortedSubset &&
                subsetIndex < TerrainGeometry::FirstSortedSubset + 2)
            {
                const auto& ends =
                    geometry.Slices[static_cast<std::size_t>(slice)]
                        ->FacingEnds[static_cast<std::size_t>(subsetIndex - TerrainGeometry::FirstSortedSubset)];
                if (ends[FacingCount - 1] == IndexCount(piece))
                    twoSided = ends[TerrainGeometry::TwoSidedGroup - 1];
            }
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
                    if (t >= twoSided)
                        runIndices.insert(runIndices.end(), {indices[t + 2], indices[t + 1], indices[t]});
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
                // Drawn as others of their slice: never left out for the way they face.
                const auto run = static_cast<std::size_t>(GroupOf(subsetIndex, 0) * SliceCount + slice);
                buffer->GroupStarts[run] = 0;
                buffer->GroupEnds[run] = runIndexCount;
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
        slicesToDraw.clear();
        walkColumns.clear();
        const bool bySlice = ChunkGeometryPass::CompactAllowed.load(std::memory_order_relaxed);
        // The slices that meet the view, of the column of chunk coordinates (cx, cz).
        auto slicesInView = [&frustum](int cx, int cz)
        {
            std::uint32_t slices = 0;
            const float ox = 16.0f * static_cast<float>(cx), oz = 16.0f * static_cast<float>(cz);
            for (int s = 0; s < SliceCount; ++s)
            {
                const float y = 16.0f * static_cast<float>(s);
                if (frustum.Intersects(Engine::BoundingBox(Engine::Vector3(ox - 1.0f, y - 1.0f, oz - 1.0f),
                                                           Engine::Vector3(ox + 17.0f, y + 17.0f, oz + 17.0f))))
                    slices |= 1u << s;
            }
            return slices;
        };
        // The walk's grid: the chunks in range around the eye's and one more on every side, for rays
        // passing a corner of a chunk whose middle is out of range.
        const bool walking = bySlice && LeaveOutHiddenSlices && std::isfinite(v.X) && std::isfinite(v.Y) &&
                             std::isfinite(v.Z) && v.Y >= 0.0f && v.Y < 16.0f * SliceCount && std::abs(v.X) < 1.0e9f &&
                             std::abs(v.Z) < 1.0e9f;
        const int eyeCx = walking ? static_cast<int>(std::floor(v.X / 16.0f)) : 0;
        const int eyeCz = walking ? static_cast<int>(std::floor(v.Z / 16.0f)) : 0;
        if (walking)
        {
            if (!walk)
                walk = std::make_unique<SliceVisibility::Walk>();
            const int reach = static_cast<int>(std::ceil(std::min(range, 4096.0f) / 16.0f)) + 1;
            walk->Reset(eyeCx - reach, eyeCz - reach, 2 * reach + 1);
        }
        auto chunks = subsystemTerrain->Terrain()->AllChunks();
        for (TerrainChunk* chunk : *chunks)
        {
            TerrainChunkGeometry* geometry = chunk->Geometry.get();
            if (!geometry)
                continue;
            const int column = walking ? walk->ColumnIndex(chunk->Coords.X, chunk->Coords.Y) : -1;
            if (column >= 0)
                walk->SetLinks(column, geometry->BufferSideLinks.data());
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
                {
                    // A chunk is a column of slices, of which a near one shows only a few to the view.
                    const std::uint32_t slices =
                        bySlice ? slicesInView(chunk->Coords.X, chunk->Coords.Y) : (1u << SliceCount) - 1u;
                    if (column >= 0)
                        walk->SetInView(column, slices);
                    if (slices != 0)
                    {
                        chunksToDraw.Add(chunk);
                        slicesToDraw.push_back(slices);
                        walkColumns.push_back(column);
                    }
                }
                else if (column >= 0)
                    walk->SetInView(column, 0u);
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
        if (walking)
        {
            walk->Run(eyeCx, static_cast<int>(std::floor(v.Y / 16.0f)), eyeCz, slicesInView);
            // Chunks whose slices none of the walk reached drop out, keeping the order.
            int kept = 0;
            for (int c = 0; c < chunksToDraw.Count(); ++c)
            {
                const auto i = static_cast<std::size_t>(c);
                const std::uint32_t slices =
                    walkColumns[i] >= 0 ? slicesToDraw[i] & walk->Reached(walkColumns[i]) : slicesToDraw[i];
                if (slices == 0)
                    continue;
                chunksToDraw[kept] = chunksToDraw[c];
                slicesToDraw[static_cast<std::size_t>(kept)] = slices;
                ++kept;
            }
            chunksToDraw.Count(kept);
            slicesToDraw.resize(static_cast<std::size_t>(kept));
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
        // A chunk still fading in is fogged out beyond its fade distance; the band is at least 1.
        auto setFogRange = [&](const TerrainChunk& chunk)
        {
            float x = std::min(hazeEnd, chunk.FadeByView[static_cast<std::size_t>(p)]);
            float y = std::min(x - 1.0f, hazeStart);
            parameters->FogRange->SetValue(Engine::Vector2(y, 1.0f / (x - y)));
        };
        int chunksSent = 0;
        // The slices of each drawn group to draw: a group facing away from the eye is left out, its
        // triangles being culled anyway. The facing groups lie in cell planes of their slice's
        // layers and their chunk's columns; a cell away from those is margin enough for shapes
        // reaching a little out of their cell.
        constexpr int GroupCount = Buffer::GroupCount;
        int from[GroupCount], to[GroupCount];
        // An eye that is no finite point (a view not placed yet) draws every slice of both groups.
        const float eyeY = std::isfinite(w.Y) ? std::clamp(w.Y, -32.0f, 16.0f * SliceCount + 32.0f) : 0.0f;
        const bool eyePlaced = std::isfinite(w.Y);
        const int upTo = eyePlaced ? std::clamp(static_cast<int>(std::ceil((eyeY + 1.0f) / 16.0f)), 0, SliceCount)
                                   : SliceCount;
        const int downFrom =
            eyePlaced ? std::clamp(static_cast<int>(std::floor((eyeY - 17.0f) / 16.0f)) + 1, 0, SliceCount) : 0;
        for (int c = 0; c < chunksToDraw.Count(); ++c)
        {
            TerrainChunk* chunk = chunksToDraw[c];
            setFogRange(*chunk);
            std::fill(std::begin(from), std::end(from), 0);
            std::fill(std::begin(to), std::end(to), 0);
            const float ox = static_cast<float>(chunk->Origin.X), oz = static_cast<float>(chunk->Origin.Y);
            // Per facing group of a sorted subset: others, +Y, -Y, +Z, +X, -Z, -X (the two-sided one is
            // drawn after every chunk's other groups).
            const bool sides[4] = {w.Z > oz - 1.0f, w.X > ox - 1.0f, w.Z < oz + 17.0f, w.X < ox + 17.0f};
            auto facings = [&](int subset)
            {
                const int g = GroupOf(subset, 0);
                to[g] = SliceCount;
                to[g + 1] = upTo;
                from[g + 2] = downFrom;
                to[g + 2] = SliceCount;
                for (int side = 0; side < 4; ++side)
                    to[g + 3 + side] = sides[side] ? SliceCount : 0;
            };
            if (pass == Pass::Opaque)
            {
                // Side faces looking away from the viewer cannot be seen.
                const Engine::BoundingBox& box = chunk->BoundingBox;
                to[0] = w.Z > box.Min.Z ? SliceCount : 0;
                to[1] = w.X > box.Min.X ? SliceCount : 0;
                to[2] = w.Z < box.Max.Z ? SliceCount : 0;
                to[3] = w.X < box.Max.X ? SliceCount : 0;
                facings(TerrainGeometry::FirstSortedSubset);
            }
            else if (pass == Pass::AlphaTested)
                facings(TerrainGeometry::FirstSortedSubset + 1);
            else
                to[GroupOf(TerrainGeometry::FirstSortedSubset + 2, 0)] = SliceCount;
            DrawTerrainChunkGeometryGroups(shader, *chunk->Geometry, from, to,
                                           slicesToDraw[static_cast<std::size_t>(c)], w.Y);
            if (pass == Pass::Opaque)
            {
                ++ChunksDrawn;
                // The opaque pass holds most of the frame's triangles: handed over in parts, a
                // software renderer rasterizes the first chunks while the later ones are sent.
                static const bool fewProcessors = UsableProcessors() <= 2;
                const int first = fewProcessors ? FewProcessorsFirstFlush : ChunksPerFlush;
                const int every = fewProcessors ? FewProcessorsChunksPerFlush : ChunksPerFlush;
                ++chunksSent;
                if (chunksSent == first || (chunksSent > first && (chunksSent - first) % every == 0))
                    Engine::GraphicsDevice::Flush();
            }
        }
        // The two-sided triangles of the sorted subset, without culling.
        if (pass != Pass::Transparent)
        {
            Engine::GraphicsDevice::RasterizerState(Engine::RasterizerState::CullNoneScissor());
            const int subset = TerrainGeometry::FirstSortedSubset + (pass == Pass::Opaque ? 0 : 1);
            const int g = GroupOf(subset, TerrainGeometry::TwoSidedGroup);
            const int other = GroupOf(subset, TerrainGeometry::OtherDiagonalGroup);
            std::fill(std::begin(from), std::end(from), 0);
            std::fill(std::begin(to), std::end(to), 0);
            const float singleFrom = SingleQuadSpritesFrom;
            for (int c = 0; c < chunksToDraw.Count(); ++c)
            {
                TerrainChunk* chunk = chunksToDraw[c];
                bool any = false;
                for (const auto& buffer : chunk->Geometry->Buffers)
                    for (int slice = 0; slice < SliceCount && !any; ++slice)
                        for (int group : {g, other})
                        {
                            const auto run = static_cast<std::size_t>(group * SliceCount + slice);
                            any = any || buffer->GroupEnds[run] > buffer->GroupStarts[run];
                        }
                if (!any)
                    continue;
                // Both diagonals near the eye (and for an eye that is no finite point); far off, the
                // quads over the diagonal that lies more across the line of sight to the chunk.
                const float ox = static_cast<float>(chunk->Origin.X), oz = static_cast<float>(chunk->Origin.Y);
                const float nx = std::max({ox - w.X, w.X - ox - 16.0f, 0.0f});
                const float nz = std::max({oz - w.Z, w.Z - oz - 16.0f, 0.0f});
                const bool single =
                    std::isfinite(w.X) && std::isfinite(w.Z) && nx * nx + nz * nz >= singleFrom * singleFrom;
                const float dx = ox + 8.0f - w.X, dz = oz + 8.0f - w.Z;
                const bool along = std::fabs(dx - dz) >= std::fabs(dx + dz);
                to[g] = !single || along ? SliceCount : 0;
                to[other] = !single || !along ? SliceCount : 0;
                setFogRange(*chunk);
                DrawTerrainChunkGeometryGroups(shader, *chunk->Geometry, from, to,
                                               slicesToDraw[static_cast<std::size_t>(c)], w.Y);
            }
        }
        if (pass == Pass::Opaque)
            Engine::GraphicsDevice::Flush();
    }

    void TerrainRenderer::DrawTerrainChunkGeometryGroups(Engine::Shader& shader, TerrainChunkGeometry& geometry,
                                                         const int* from, const int* to, std::uint32_t slices,
                                                         float eyeY)
    {
        for (const auto& buffer : geometry.Buffers)
        {
            int start = 0, end = 0;
            auto draw = [&]
            {
                if (end > start)
                {
                    Engine::GraphicsDevice::DrawIndexedPrimitives(Engine::PrimitiveType::TriangleList, &shader,
                                                                  buffer->VertexBuffer.get(), buffer->IndexBuffer.get(),
                                                                  start, end - start);
                    ChunkTrianglesDrawn += (end - start) / 3;
                    ++ChunkDrawCalls;
                }
            };
            // Runs that follow each other in the index buffer go in one call.
            for (int group = 0; group < Buffer::GroupCount; ++group)
                for (int slice = from[group]; slice < to[group]; ++slice)
                {
                    const auto run = static_cast<std::size_t>(group * SliceCount + slice);
                    int a = buffer->GroupStarts[run], b = buffer->GroupEnds[run];
                    if (b <= a || (slices >> slice & 1u) == 0)
                        continue;
                    if (std::isfinite(eyeY))
                    {
                        TrimToEye(*buffer, group, slice, eyeY, a, b);
                        if (b <= a)
                            continue;
                    }
                    if (a != end)
                    {
                        draw();
                        start = a;
                    }
                    end = b;
                }
            draw();
        }
    }

    void TerrainRenderer::SetupTerrainChunkGeometryVertexIndexBuffers(TerrainChunk& chunk)
    {
        TerrainChunkGeometry& geometry = *chunk.Geometry;
        geometry.DisposeBuffers();
        for (int s = 0; s < SliceCount; ++s)
            geometry.BufferSideLinks[static_cast<std::size_t>(s)] =
                geometry.Slices[static_cast<std::size_t>(s)]->SideLinks;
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
                SplitOversizedPiece(geometry, k0 / TerrainChunkGeometry::SliceCount,
                                    k0 % TerrainChunkGeometry::SliceCount, Piece(geometry, k0));
            }
            else if (v > 0 && n > 0)
            {
                auto buffer = NewBuffer(static_cast<int>(v), static_cast<int>(n));
                // The vertices piece by piece; the indices subset by subset, within a subset facing
                // group by facing group and within a group slice by slice, so that the slices a pass
                // draws of a group lie together.
                int vertexOffsets[PieceCount];
                int vo = 0;
                for (int k = k0; k < k1; ++k)
                {
                    const TerrainGeometrySubset& piece = Piece(geometry, k);
                    vertexOffsets[k] = vo;
                    if (int count = VertexCount(piece); count > 0)
                    {
                        buffer->VertexBuffer->SetData(piece.Vertices->Array(), count, 0, count, vo);
                        vo += count;
                    }
                }
                int io = 0;
                for (int subset = k0 / SliceCount; subset <= (k1 - 1) / SliceCount; ++subset)
                {
                    const int first = std::max(k0, subset * SliceCount), last = std::min(k1, (subset + 1) * SliceCount);
                    buffer->SubsetIndexBufferStarts[static_cast<std::size_t>(subset)] = io;
                    const int facings = subset == TerrainGeometry::FirstSortedSubset ||
                                                subset == TerrainGeometry::FirstSortedSubset + 1
                                            ? FacingCount
                                            : 1;
                    for (int facing = 0; facing < facings; ++facing)
                    {
                        for (int k = first; k < last; ++k)
                        {
                            const int slice = k % SliceCount;
                            const TerrainGeometrySubset& piece = Piece(geometry, k);
                            int begin = 0, end = 0;
                            FacingRun(*geometry.Slices[static_cast<std::size_t>(slice)], subset, facing,
                                      IndexCount(piece), begin, end);
                            const auto run = static_cast<std::size_t>(GroupOf(subset, facing) * SliceCount + slice);
                            buffer->GroupStarts[run] = io;
                            if (end > begin)
                            {
                                if (facings == FacingCount && (facing == 1 || facing == 2))
                                    UploadByHeightBand(*buffer, piece, begin, end, vertexOffsets[k], subset, facing,
                                                       slice, io);
                                else
                                    UploadShifted(*buffer->IndexBuffer, piece.Indices->Array() + begin,
                                                  vertexOffsets[k], end - begin, io);
                                io += end - begin;
                            }
                            buffer->GroupEnds[run] = io;
                        }
                    }
                    buffer->SubsetIndexBufferEnds[static_cast<std::size_t>(subset)] = io;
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
