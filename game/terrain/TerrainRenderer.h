#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/GrowableList.h"

namespace Engine
{
    class SamplerState;
    class Shader;
} // namespace Engine

namespace Game
{
    class AnimatedBlockTextures;
    class Camera;
    class SkySubsystem;
    class TerrainChunk;
    class TerrainChunkGeometry;
    class TerrainSubsystem;
    namespace SliceVisibility
    {
        class Walk;
    }

    // Draws the chunks of the loaded world for each game view: a preparation step that takes over
    // new chunk geometry into GPU buffers, culls the chunks and advances their fade-in, then three
    // passes over the chosen chunks (opaque, cut-out, transparent). A chunk's 16 slices go into as
    // few buffers as 16-bit indices allow, laid out subset by subset, so that a pass draws runs of
    // adjacent subsets with one call. Main thread only.
    class TerrainRenderer
    {
    public:
        static constexpr int MaxBufferVertices = 65535;
        // The opaque pass hands its draws to the renderer after every ChunksPerFlush chunks. Where the
        // game may run on two processors or fewer, a software renderer's thread is the frame's
        // bottleneck, idle from the frame's start until its first draws come: there the pass hands
        // over its first FewProcessorsFirstFlush chunks at once, then every FewProcessorsChunksPerFlush.
        // With more processors the renderer's threads would take the time of the thread that sends.
        static constexpr int ChunksPerFlush = 32;
        static constexpr int FewProcessorsFirstFlush = 4;
        static constexpr int FewProcessorsChunksPerFlush = 16;

        // Finds the sky (a required subsystem of the terrain's container), takes the terrain's
        // texture service, loads the three shaders and follows device resets.
        explicit TerrainRenderer(TerrainSubsystem* subsystemTerrain);
        ~TerrainRenderer();
        TerrainRenderer(const TerrainRenderer&) = delete;
        TerrainRenderer& operator=(const TerrainRenderer&) = delete;

        // Stops following device resets; the chunks dispose their own buffers.
        void Dispose();

        void PrepareForDrawing(Camera& camera);
        void DrawOpaque(Camera& camera);
        void DrawAlphaTested(Camera& camera);
        void DrawTransparent(Camera& camera);

        // The GPU memory of all chunk buffers, for diagnostics.
        std::string ChunksMemoryUsage() const;

        // Rebuilds the chunk's buffers from its slices; the caller holds the geometry's lock.
        void SetupTerrainChunkGeometryVertexIndexBuffers(TerrainChunk& chunk);
        // destination[i] = source[i] + shift (16-bit wrap) for i < count.
        static void ShiftIndices(const std::uint16_t* source, std::uint16_t* destination, int shift, int count);

        SkySubsystem* Sky() const { return sky; }
        AnimatedBlockTextures* BlockTextures() const { return blockTextures; }
        // The chunks chosen by the last preparation, in the order of the terrain's chunk list.
        const Engine::GrowableList<TerrainChunk*>& ChunksToDraw() const { return chunksToDraw; }

        // Chunks drawn by the last opaque pass; draw calls and triangles of all passes since the
        // last preparation (with several views: the view drawn last).
        static inline int ChunksDrawn = 0;
        static inline int ChunkDrawCalls = 0;
        static inline int ChunkTrianglesDrawn = 0;
        // Whether the preparation leaves out the slices that no ray from the eye can reach through
        // cells that do not block sight (SliceVisibility); off, every slice in the frustum is drawn.
        static inline bool LeaveOutHiddenSlices = true;
        // Of a chunk whose columns all lie at least this far from the eye (in cells, across), each
        // crossed sprite is drawn with only its quad that faces the eye more: a plant that far off is
        // a small part of the screen, and its two quads cost the renderer twice the lanes and
        // triangles. Infinity draws both quads everywhere.
        static constexpr float DefaultSingleQuadSpritesFrom = 32.0f;
        static inline float SingleQuadSpritesFrom = DefaultSingleQuadSpritesFrom;

    private:
        enum class Pass
        {
            Opaque,
            AlphaTested,
            Transparent,
        };

        // The parameters of one shader, looked up once.
        struct ShaderParameters;

        void DrawPass(Camera& camera, Pass pass);
        // Draws the slices [from[g], to[g]) of each drawn group g of the chunk's buffers, of those whose
        // bit is set in slices; of the faces looking up or down only the height bands that may show to an
        // eye at height eyeY (all of them when it is no finite number).
        void DrawTerrainChunkGeometryGroups(Engine::Shader& shader, TerrainChunkGeometry& geometry, const int* from,
                                            const int* to, std::uint32_t slices, float eyeY);
        void InitializeFade(Camera& camera, TerrainChunk& chunk);
        void AdvanceFade(Camera& camera, TerrainChunk& chunk);
        void DeviceReset();

        TerrainSubsystem* subsystemTerrain;
        SkySubsystem* sky = nullptr;
        AnimatedBlockTextures* blockTextures = nullptr;
        std::shared_ptr<Engine::Shader> opaqueShader;
        std::shared_ptr<Engine::Shader> alphaTestedShader;
        std::shared_ptr<Engine::Shader> transparentShader;
        std::unique_ptr<ShaderParameters> opaqueParameters;
        std::unique_ptr<ShaderParameters> alphaTestedParameters;
        std::unique_ptr<ShaderParameters> transparentParameters;
        std::shared_ptr<Engine::SamplerState> samplerState;
        std::shared_ptr<Engine::SamplerState> samplerStateMips;
        Engine::GrowableList<TerrainChunk*> chunksToDraw;
        // Per chunk to draw, the slices whose box (a cell wider on every side, for shapes reaching out
        // of their cells) meets the view frustum, one bit each; all of them without the compact geometry.
        std::vector<std::uint32_t> slicesToDraw;
        // Per chunk to draw, its column in the walk's grid (-1 outside it).
        std::vector<int> walkColumns;
        std::unique_ptr<SliceVisibility::Walk> walk;
        std::optional<Engine::Event<>::Token> deviceResetToken;
    };
} // namespace Game
