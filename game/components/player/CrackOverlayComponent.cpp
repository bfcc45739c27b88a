/*
 * Draws cracks over the block that the entity's miner is digging, choosing one of eight textures
 * by the progress. Draw checks the dig, has Rebuild mesh the block again when the cell or its
 * value differs from the cached one, and then submits the triangles with the sky's current fog.
 * Rebuild keeps the emitted geometry for its indices and converts its vertices into a separate
 * list, so the two belong together and are replaced together. Load must have run before Draw, as
 * it supplies the miner, the terrain, the sky, the shader and the textures.
 */
#include "game/components/player/CrackOverlayComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/ShaderParameter.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/media/ContentCache.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/SingleSubsetGeometry.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainShaders.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/Camera.h"

namespace Game
{
    namespace
    {
        constexpr int drawOrders[] = {1};
    } // namespace

    const Engine::VertexDeclaration& CrackOverlayVertex::Declaration()
    {
        using Engine::VertexElementFormat;
        using Engine::VertexElementSemantic;
        // The offsets must match the layout of CrackOverlayVertex: three floats take bytes 0 to
        // 11, two floats 12 to 19 and the packed colour 20 to 23. The declaration is built once,
        // on the first call, and shared afterwards.
        static const Engine::VertexDeclaration declaration({
            Engine::VertexElement(0, VertexElementFormat::Float3, VertexElementSemantic::Position),
            Engine::VertexElement(12, VertexElementFormat::Float2, VertexElementSemantic::TextureCoordinate),
            Engine::VertexElement(20, VertexElementFormat::NormalizedUByte4, VertexElementSemantic::Color),
        });
        return declaration;
    }

    CrackOverlayComponent::CrackOverlayComponent() = default;

    CrackOverlayComponent::~CrackOverlayComponent()
    {
        Dispose();
    }

    void CrackOverlayComponent::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        terrainSubsystem = Container()->FindSubsystem<TerrainSubsystem>(true);
        sky = Container()->FindSubsystem<SkySubsystem>(true);
        miner = Entity()->FindComponent<MinerComponent>(true);
        shader = Engine::ContentCache::Get<std::shared_ptr<Engine::Shader>>(ShaderName);
        // The texture names count from 1 and the array from 0, so stage 0 uses the name with 1 and
        // stage 7 the one with 8.
        for (int i = 0; i < 8; ++i)
        {
            char name[64];
            std::snprintf(name, sizeof(name), TextureNameFormat, i + 1);
            cracksTextures[static_cast<std::size_t>(i)] = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(name);
        }
    }

    // May be called repeatedly. The cached cell and value are left as they are, but the missing
    // geometry alone makes the next Draw with an active dig rebuild.
    void CrackOverlayComponent::Dispose()
    {
        if (geometry)
            geometry->Dispose();
        geometry.reset();
    }

    std::span<const int> CrackOverlayComponent::DrawOrders() const
    {
        return drawOrders;
    }

    // Returns a view into the geometry's own storage, valid only until the next Rebuild or
    // Dispose. It is empty when there is no geometry or the subset has no indices.
    std::span<const std::uint16_t> CrackOverlayComponent::Indices() const
    {
        if (!geometry || !geometry->Subsets[4]->Indices)
            return {};
        const auto& indices = *geometry->Subsets[4]->Indices;
        return {indices.Array(), static_cast<std::size_t>(indices.Count())};
    }

    void CrackOverlayComponent::Rebuild(int value, int x, int y, int z)
    {
        // Releases the old geometry before it is overwritten below.
        Dispose();
        geometry = SingleSubsetGeometry();
        // The block type emits its own terrain geometry, so the cracks take the shape of the
        // block, whatever it is, and not that of a plain cube.
        BlockRegistry::Block(value)->EmitTerrainGeometry(*terrainSubsystem->Mesher(), *geometry, value, x, y, z);
        // These four values are the key that Draw compares to decide whether the mesh can be used
        // again.
        cachedX = x;
        cachedY = y;
        cachedZ = z;
        cachedValue = value;
        ++buildCount;
        vertices.Clear();
        // Must be the subset that Indices reads. The vertices are copied one for one and in order,
        // since the indices refer to them by position.
        const auto& source = *geometry->Subsets[4]->Vertices;
        for (int i = 0; i < source.Count(); ++i)
        {
            const TerrainVertex& v = source[i];
            // The atlas coordinates (0..1 over 16 x 16 tiles) become 0..16, so that the cracks
            // repeat once per tile and line up with every face; the block's own shading becomes a
            // half-transparent grey.
            std::uint32_t c = v.Color;
            // Averages the three low bytes of the colour: 64, 128 and 192 give 128. The grey is
            // then written to all three channels, with 128 in the top byte as alpha.
            std::uint32_t g = ((c & 0xFFu) + ((c >> 8) & 0xFFu) + ((c >> 16) & 0xFFu)) / 3u;
            // Tx and Ty are scaled so that 32767 becomes 16; a value of 2048 becomes about 1, the
            // start of the second tile.
            vertices.Add(CrackOverlayVertex{v.X, v.Y, v.Z, static_cast<float>(v.Tx) / 32767.0f * 16.0f,
                                            static_cast<float>(v.Ty) / 32767.0f * 16.0f,
                                            g | (g << 8) | (g << 16) | (128u << 24)});
        }
    }

    void CrackOverlayComponent::Draw(Camera& camera, int)
    {
        // Reset first, so that a frame without a visible dig leaves -1 and not the stage of an
        // earlier one.
        lastStage = -1;
        const std::optional<CellFace>& face = miner->DigTarget();
        // Digs of 0.2 or less show no cracks, which keeps a brief touch from flashing them.
        if (!face || miner->DigProgress() <= 0.0f || miner->DigElapsed() <= 0.2f)
            return;
        // The cell is read anew in every draw, so a block that changes during the dig is noticed
        // by its value and meshed again.
        int value = terrainSubsystem->Terrain()->ReadCell(face->X, face->Y, face->Z);
        if (!geometry || value != cachedValue || face->X != cachedX || face->Y != cachedY || face->Z != cachedZ)
            Rebuild(value, face->X, face->Y, face->Z);

        // Drawn around the viewer's column, as the terrain is, so that the two meet exactly.
        Engine::Vector3 p = camera.InvertedViewMatrix().Translation();
        // For a viewer at X = 103.7 the origin is 103 and the translation below only -0.7. Keeping
        // the numbers small preserves float precision far from the world's origin.
        Engine::Vector3 origin(std::floor(p.X), 0.0f, std::floor(p.Z));
        Engine::Matrix view = camera.ViewMatrix();
        // The viewer's position is already taken out by the translation origin - p, so the view
        // matrix may contribute only its rotation; otherwise the position would be subtracted
        // twice.
        view.SetTranslation(Engine::Vector3(0.0f, 0.0f, 0.0f));
        Engine::Matrix transform = Engine::Matrix::CreateTranslation(origin - p) * view * camera.ProjectionMatrix();
        // A progress of 0.3 gives 2.4 and so stage 2. A progress of 1 would give 8, which the
        // clamp holds at 7, the last texture.
        int stage = std::clamp(static_cast<int>(std::floor(miner->DigProgress() * 8.0f)), 0, 7);
        lastStage = stage;

        // The draw call below takes no state objects, so the device states are set here and don't
        // depend on what was drawn before.
        Engine::GraphicsDevice::DepthStencilState(Engine::DepthStencilState::Default());
        Engine::GraphicsDevice::RasterizerState(Engine::RasterizerState::CullCounterClockwiseScissor());
        Engine::GraphicsDevice::BlendState(Engine::BlendState::Opaque());
        namespace names = TerrainShaders;
        // The shader gets the same origin that the transform was built from; the transform expects
        // positions relative to it, so the two must stay in step.
        shader->GetParameter(names::OriginOffset)->SetValue(Engine::Vector2(origin.X, origin.Z));
        shader->GetParameter(names::Transform)->SetValue(transform);
        shader->GetParameter(names::ViewPosition)->SetValue(p);
        shader->GetParameter(names::Texture)->SetValue(cracksTextures[static_cast<std::size_t>(stage)]);
        shader->GetParameter(names::SamplerState)->SetValue(Engine::SamplerState::PointWrap());
        shader->GetParameter(names::FogScale)->SetValue(sky->FogYMultiplier());
        shader->GetParameter(names::FogColor)->SetValue(Engine::Vector3(sky->ViewFogColor()));
        shader->GetParameter(names::FogLayer)
            ->SetValue(Engine::Vector3(sky->ViewFogBottom(), sky->ViewFogTop(), sky->ViewFogDensity()));
        shader->GetParameter(names::FogRange)->SetValue(Engine::Vector2(sky->ViewHazeStart(), sky->ViewHazeDensity()));
        shader->GetParameter(names::AlphaThreshold)->SetValue(0.5f);
        std::span<const std::uint16_t> indices = Indices();
        // A block may emit nothing into this subset; then there is nothing to submit, although
        // lastStage already holds the stage.
        if (indices.empty())
            return;
        // Vertices and indices are passed straight from memory, so there are no buffers to refresh
        // after a Rebuild.
        Engine::GraphicsDevice::DrawUserIndexedPrimitives(
            Engine::PrimitiveType::TriangleList, shader.get(), CrackOverlayVertex::Declaration(), vertices.Array(),
            int64_t{vertices.Count()}, 0, vertices.Count(), indices.data(), static_cast<int64_t>(indices.size()), 0,
            static_cast<int>(indices.size()));
    }
} // namespace Game
