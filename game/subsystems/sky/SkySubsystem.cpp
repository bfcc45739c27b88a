/*
 * Paints the sky and the lightning of each view, works out the view's fog and keeps the daylight
 * values. Within a view the draw orders must run in sequence: the first sets the fog that the
 * colours of dome, stars, bodies and clouds depend on, the second paints the sky or leaves it to
 * DrawBehindTerrain, the last draws a strike. The fog fields are shared and describe the view set
 * up last, while domes are cached per view. Update moves the light, the moon phase and a fading
 * strike on.
 */
#include "game/subsystems/sky/SkySubsystem.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/BuiltinShader2.h"
#include "engine/graphics/DrawPasses.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/math/BoundingSphere.h"
#include "engine/math/Frustum.h"
#include "engine/math/IntArithmetic.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/media/ContentCache.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockTintMap.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/blocks/cubes/TintedCubeBlock.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/common/IntervalUtils.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/BurningComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/fluids/FluidBehaviourSubsystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/ParticleSystemBase.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SeasonSubsystem.h"
#include "game/view/DrawSubsystem.h"
#include "game/subsystems/sky/TimeOfDaySubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/Camera.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    namespace
    {
        using Engine::MathHelpers;
        using Engine::Vector3;

        // The view's fog before everything else of the view, the sky behind the world before the
        // terrain (whose orders are 0 and 100), the lightning after the terrain.
        constexpr int SkyDrawOrders[] = {-100, -90, 105};

        // Open sky's light level by daylight (0 night .. 5 full day); a full moon lights the night more.
        constexpr int skyLightValues[6] = {3, 5, 8, 11, 13, 15};
        constexpr int fullMoonSkyLightValues[6] = {6, 7, 9, 11, 13, 15};
        // The phase, out of 0..7, for which UpdateLightValues takes the second table.
        constexpr int FullMoon = 4;
        constexpr float Pi = 3.14159265f;
        constexpr float TwoPi = 6.2831855f;

        // The dome's index list: the lowest band's 16 quads, the six bands above, the cap's fan.
        constexpr int LowestBandIndicesCount = 6 * 16;
        // A fan over the 16 points of the lowest ring needs 14 triangles.
        constexpr int CapIndicesCount = 3 * 14;

        // The rings of the cloud grid, from the centre over the viewer to the horizon.
        constexpr std::array<float, 4> cloudRingRadii = {0.0f, 0.8f, 0.95f, 1.0f};


        // The clouds' texture repeats over the sky; each pixel reads the one level of its chain nearest
        // its scale, which costs the renderer a fifth less than blending the two nearest.
        const std::shared_ptr<Engine::SamplerState>& CloudSamplerState()
        {
            if (SkySubsystem::CloudLevelsBlended)
                return Engine::SamplerState::LinearWrap();
            static const auto state = []
            {
                auto s = std::make_shared<Engine::SamplerState>();
                s->Filter(Engine::TextureFilter::LinearMipPoint);
                s->AddressU(Engine::TextureAddressMode::Wrap);
                s->AddressV(Engine::TextureAddressMode::Wrap);
                s->Lock();
                return s;
            }();
            return state;
        }

        // How far the quads of the sun and the moon lie from the eye. What shows is the ratio of
        // size to distance: half a side of 90 at 900 covers about 5.7 degrees.
        constexpr float CelestialDistance = 900.0f;

        // The clouds' grid of 7 x 7 vertices, centred over the eye and reaching to the horizon, its
        // height falling from the centre's to the rim's with the square of the ring's radius.
        constexpr float CloudGridRadius = 1900.0f;
        // Heights in the world, not above the eye: the clouds stay where they are while the eye
        // climbs towards them.
        constexpr float CloudCentreHeight = 600.0f;
        constexpr float CloudRimHeight = 60.0f;
        // Above this the eye may see the clouds from above, where the dome shows beyond them.
        constexpr float CloudsOverDomeHighestEye = 500.0f;

        // Ring is 0 in the centre and 3 at the horizon and picks the vertex's entry in
        // cloudColors.
        struct CloudGridVertex
        {
            Vector3 Position;
            int Ring = 0;
            Engine::Vector2 Texture;
        };

        // Lays the 7 x 7 grid out as a centre and three circles around the eye p. The result is in
        // world coordinates, so callers that need directions subtract p again.
        std::array<CloudGridVertex, 49> CloudGrid(const Vector3& p, Engine::Vector2 scroll)
        {
            std::array<CloudGridVertex, 49> grid{};
            for (int j = 0; j < 7; ++j)
                for (int k = 0; k < 7; ++k)
                {
                    int dz = j - 3, dx = k - 3;
                    int ring = std::max(std::abs(dx), std::abs(dz));
                    // The radius as a fraction of the grid's. Ring 1 at 0.8 has a height of 600 -
                    // 540 * 0.64 = 254, so most of the drop lies near the horizon.
                    float r = cloudRingRadii[static_cast<std::size_t>(ring)];
                    // Dividing by the offset's length puts corners and sides of a square ring on
                    // one circle: for dx = dz = 3 each axis gets 3 / 4.24 = 0.71 of the radius.
                    // The centre is taken out, as its length is 0.
                    float d = ring > 0 ? r / std::sqrt(static_cast<float>(dx * dx + dz * dz)) : 0.0f;
                    Vector3 position(p.X + CloudGridRadius * static_cast<float>(dx) * d,
                                     MathHelpers::Lerp(CloudCentreHeight, CloudRimHeight, r * r),
                                     p.Z + CloudGridRadius * static_cast<float>(dz) * d);
                    grid[static_cast<std::size_t>(7 * j + k)] = CloudGridVertex{
                        position, ring, 1.75f * Engine::Vector2(position.X, position.Z) / CloudGridRadius + scroll};
                }
            return grid;
        }

        // Two triangles for each of the 36 quads, 216 indices, built once and shared by DrawClouds
        // and the cut along the dome.
        const std::array<uint16_t, 216>& CloudGridIndices()
        {
            static const std::array<uint16_t, 216> indices = []
            {
                std::array<uint16_t, 216> list{};
                std::size_t n = 0;
                for (int j = 1; j < 7; ++j)
                    for (int k = 1; k < 7; ++k)
                    {
                        int dz = j - 3, dx = k - 3;
                        // The quad's corner with the larger j and k. An offset of -1 is its
                        // neighbour in the same row; -7 and -8 are the two corners in the row
                        // before.
                        auto a = static_cast<uint16_t>(7 * j + k);
                        // Each quad's diagonal points away from the centre, so the curve is the same all round.
                        if ((dx <= 0 && dz <= 0) || (dx > 0 && dz > 0))
                            for (int i : {0, -1, -8, -8, -7, 0})
                                list[n++] = static_cast<uint16_t>(a + i);
                        else
                            for (int i : {0, -1, -7, -1, -8, -7})
                                list[n++] = static_cast<uint16_t>(a + i);
                    }
                return list;
            }();
            return indices;
        }

        // A vertex of the clouds over the dome: its place on the dome from the eye; the clouds'
        // texture coordinate and colour, each times q, and q, the distance to the dome along the line
        // of sight over the distance to the clouds (so that the two interpolate across the clouds'
        // plane, not the dome's); and the dome's colour there.
        struct CloudsOverDomeVertex
        {
            Vector3 Position;
            Vector3 TextureQ;
            Engine::Vector4 CloudColorQ;
            Engine::Color DomeColor;

            static const Engine::VertexDeclaration& Declaration()
            {
                using Engine::VertexElementFormat;
                using Engine::VertexElementSemantic;
                // The byte offsets follow the fields above: 12 + 12 + 16 + 4 = 44 bytes. A field
                // that is added, moved or resized needs the same change here.
                static const Engine::VertexDeclaration declaration({
                    Engine::VertexElement(0, VertexElementFormat::Float3, VertexElementSemantic::Position),
                    Engine::VertexElement(12, VertexElementFormat::Float3, VertexElementSemantic::TextureCoordinate),
                    Engine::VertexElement(24, VertexElementFormat::Float4, VertexElementSemantic::Color),
                    Engine::VertexElement(40, VertexElementFormat::NormalizedUByte4, VertexElementSemantic::Color1),
                });
                return declaration;
            }
        };

        // The dome's triangles of some area: the bands' (whose last band closes to a point at the
        // zenith) and the cap's fan, as vertex indices.
        std::vector<std::array<uint8_t, 3>> DomeTriangles(const SkySubsystem::SkyDome& dome)
        {
            std::vector<std::array<uint8_t, 3>> list;
            for (std::size_t i = 0; i + 2 < dome.Indices.size(); i += 3)
            {
                // The dome has 8 rings of 16 vertices, 128 in all, so an index fits into a byte.
                std::array<uint8_t, 3> t = {static_cast<uint8_t>(dome.Indices[i]), static_cast<uint8_t>(dome.Indices[i + 1]),
                                            static_cast<uint8_t>(dome.Indices[i + 2])};
                const Vector3& a = dome.Vertices[t[0]].Position;
                // The topmost ring has shrunk to a point, so one triangle of each quad there has
                // next to no area. It would give no usable planes for the cut and no way to weigh
                // its corners.
                if (Vector3::Cross(dome.Vertices[t[1]].Position - a, dome.Vertices[t[2]].Position - a).LengthSquared() >
                    1e-3f)
                    list.push_back(t);
            }
            return list;
        }

        // Sky geometry is clipped to the view's rectangle, as the rest of the world is.
        const std::shared_ptr<Engine::RasterizerState>& SkyRasterizerState()
        {
            return Engine::RasterizerState::CullNoneScissor();
        }

        // The leaves of the trees, which lightning strikes without blowing them apart.
        bool IsFoliage(const BlockType* block)
        {
            // The cast of a null pointer gives null, so a cell without a block type is not
            // foliage.
            return dynamic_cast<const SeasonalTintedCubeBlock*>(block) != nullptr ||
                   dynamic_cast<const SpruceLeavesBlock*>(block) != nullptr ||
                   dynamic_cast<const PineLeavesBlock*>(block) != nullptr;
        }

        Vector3 Lerp(const Vector3& a, const Vector3& b, float t)
        {
            return a + (b - a) * t;
        }

        // A zero vector stays zero.
        Vector3 NormalizeOrZero(const Vector3& v)
        {
            return v.LengthSquared() > 0.0f ? Vector3::Normalize(v) : v;
        }
    } // namespace

    // Sizes the arrays in memory; the graphics buffers are made by PrepareSkyDome when a view
    // first needs them.
    SkySubsystem::SkyDome::SkyDome() : Vertices(VerticesCount), Indices(IndicesCount) {}

    SkySubsystem::SkyDome::~SkyDome() = default;

    // Releases the graphics buffers but keeps the arrays and the keys. PrepareSkyDome notices the
    // missing buffers and makes and fills them again.
    void SkySubsystem::SkyDome::Dispose()
    {
        if (VertexBuffer)
            VertexBuffer->Dispose();
        if (IndexBuffer)
            IndexBuffer->Dispose();
        VertexBuffer.reset();
        IndexBuffer.reset();
    }

    SkySubsystem::SkySubsystem() : renderer3D(std::make_unique<Engine::BatchRenderer3D>()) {}

    SkySubsystem::~SkySubsystem()
    {
        // The handler captures this and must not outlive the subsystem. After Dispose the token is
        // empty and nothing is removed twice.
        if (deviceResetToken)
            Engine::GraphicsDevice::DeviceReset.Remove(*deviceResetToken);
    }

    void SkySubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        Entities::EntityContainer& container = *Container();
        timeOfDay = container.FindSubsystem<TimeOfDaySubsystem>(true);
        // The seasons belong to every world with a sky; the glow reads only their fixed starts.
        container.FindSubsystem<SeasonSubsystem>(true);
        gameClock = container.FindSubsystem<GameClockSubsystem>(true);
        gameInfo = container.FindSubsystem<WorldInfoSubsystem>(true);
        terrain = container.FindSubsystem<TerrainSubsystem>(true);
        weather = container.FindSubsystem<WeatherSubsystem>(true);
        audio = container.FindSubsystem<AudioSubsystem>(true);
        bodies = container.FindSubsystem<BodyTrackingSubsystem>(true);
        particles = container.FindSubsystem<ParticleSubsystem>(true);
        fluids = container.FindSubsystem<FluidBehaviourSubsystem>(true);
        using TexturePtr = std::shared_ptr<Engine::Texture>;
        sunTexture = Engine::ContentCache::Get<TexturePtr>(SunTextureName);
        glowTexture = Engine::ContentCache::Get<TexturePtr>(GlowTextureName);
        cloudTexture = Engine::ContentCache::Get<TexturePtr>(CloudTextureName);
        starTexture = Engine::ContentCache::Get<TexturePtr>(StarTextureName);
        // The names count from 1 and the phases from 0, so phase 0 takes the texture whose name
        // ends in 1.
        for (std::size_t i = 0; i < moonTextures.size(); ++i)
            moonTextures[i] = Engine::ContentCache::Get<TexturePtr>(MoonTextureNamePrefix + std::to_string(i + 1));
        // Filled here as well, so that the light and the phase hold values before the first
        // Update.
        UpdateLightValues();
        UpdateMoonPhase();
        // A reset device loses its buffers; the handler just drops them and the next draw makes
        // new ones. The check of the token keeps a second Load from adding a second handler.
        if (!deviceResetToken)
            deviceResetToken = Engine::GraphicsDevice::DeviceReset.Add([this] { DisposeBuffers(); });
        // Views and drawing are optional: without them the sky is painted in its own turn and
        // domes are freed by DisposeBuffers alone.
        views = container.FindSubsystem<GameViewsSubsystem>(false);
        drawing = container.FindSubsystem<DrawSubsystem>(false);
        if (views != nullptr && !viewRemovedToken)
            viewRemovedToken = views->GameWidgetRemoved().Add(
                [this](GameViewWidget& view)
                {
                    // Domes are keyed by the view's address, so an entry must go when its view
                    // does. Otherwise a later view at the same address would take over a dome that
                    // is not its own.
                    auto found = skyDomes.find(&view);
                    if (found == skyDomes.end())
                        return;
                    found->second->Dispose();
                    skyDomes.erase(found);
                });
    }

    void SkySubsystem::Dispose()
    {
        if (deviceResetToken)
            Engine::GraphicsDevice::DeviceReset.Remove(*deviceResetToken);
        // Emptied so that the destructor, which runs later, finds nothing left to remove.
        deviceResetToken.reset();
        if (viewRemovedToken && views != nullptr)
            views->GameWidgetRemoved().Remove(*viewRemovedToken);
        viewRemovedToken.reset();
        DisposeBuffers();
        Entities::Subsystem::Dispose();
    }

    // Called on a device reset and on disposal. DrawStars and PrepareSkyDome look for missing
    // buffers and build them anew, so this may run between any two frames.
    void SkySubsystem::DisposeBuffers()
    {
        if (starVertices)
            starVertices->Dispose();
        if (starIndices)
            starIndices->Dispose();
        starVertices.reset();
        starIndices.reset();
        for (auto& [view, dome] : skyDomes)
            dome->Dispose();
        skyDomes.clear();
    }

    void SkySubsystem::Update(float dt)
    {
        UpdateLightValues();
        UpdateMoonPhase();
        UpdateLightning(dt);
    }

    void SkySubsystem::UpdateLightning(float dt)
    {
        // A strike fades in game time, once a step however many views draw it (or none), at a pace
        // that wanders with the game time, so strikes differ in length.
        if (!lightningStrikePosition)
            return;
        // k is the time in seconds a strike would take to fade from 1 to 0, between 0.3 and 0.75.
        // It follows a sine of the game time, so it also shifts a little while the strike fades.
        double t = gameClock->GameTime();
        float k = MathHelpers::Lerp(
            0.3f, 0.75f, 0.5f * static_cast<float>(std::sin(std::fmod(t, static_cast<double>(TwoPi)))) + 0.5f);
        lightningStrikeBrightness -= dt / k;
        if (lightningStrikeBrightness <= 0.0f)
        {
            // An empty position is what marks the absence of a strike. The brightness is set to
            // exactly 0 with it, as the dome compares it exactly and a negative rest would stay in
            // its key.
            lightningStrikePosition.reset();
            lightningStrikeBrightness = 0.0f;
        }
    }

    // Begins a strike and carries out its effects at once: thunder, fire, the count in the
    // statistics, an explosion and debris. The call is ignored while an earlier strike still shows
    // or began no more than a second ago.
    void SkySubsystem::MakeLightningStrike(const Vector3& position, bool manual)
    {
        double now = gameClock->GameTime();
        if (lightningStrikePosition || now - lastLightningStrikeTime <= 1.0)
            return;
        lastLightningStrikeTime = now;
        lightningStrikePosition = position;
        lightningStrikeBrightness = 1.0f;

        // Thunder for the nearest listener, later the farther it is; none beyond 200.
        float minDistance = std::numeric_limits<float>::max();
        // Distances are measured over the ground, without the height. If there are no listeners
        // the distance keeps its huge starting value and no thunder is played.
        for (const Vector3& listener : audio->ListenerPositions())
            minDistance =
                MathHelpers::Min(minDistance, Engine::Vector2::Distance(Engine::Vector2(position.X, position.Z),
                                                                        Engine::Vector2(listener.X, listener.Z)));
        // A listener 60 away hears the thunder after 0.5 s.
        float delay = MathHelpers::Min(minDistance / 120.0f, 3.0f);
        if (minDistance < 40.0f)
            audio->PlayRandomSound(NearThunderSoundName, 1.0f, random.Float(-0.2f, 0.2f), 0.0f, delay);
        else if (minDistance < 200.0f)
            audio->PlayRandomSound(FarThunderSoundName, 0.8f, random.Float(-0.2f, 0.2f), 0.0f, delay);

        // With any other setting a strike is just light and sound: no fire, no statistics, no
        // explosion and no debris.
        if (gameInfo->WorldSettings->ModeSetting1 != EnvironmentBehaviour::Living)
            return;
        std::vector<BodyComponent*> found;
        bodies->FindBodiesAroundPoint(Engine::Vector2(position.X, position.Z), 4.0f, found);
        for (BodyComponent* body : found)
        {
            Vector3 p = body->Position();
            // The query went by ground position alone. The height test spares bodies more than 1.5
            // below the strike, such as those in a cave under it.
            if (p.Y > position.Y - 1.5f &&
                Engine::Vector2::Distance(Engine::Vector2(p.X, p.Z), Engine::Vector2(position.X, position.Z)) < 4.0f)
            {
                if (auto* burning = body->Entity()->FindComponent<BurningComponent>())
                    burning->SetOnFire(nullptr, random.Float(12.0f, 15.0f));
            }
            // Every body the query found counts the strike, also one that escaped the fire.
            if (auto* hub = body->Entity()->FindComponent<CreatureHub>())
                if (PlayerStatistics* statistics = hub->GetPlayerStatistics())
                    ++statistics->LightningStrikes;
        }
        int x = Terrain::ToCell(position.X);
        int y = Terrain::ToCell(position.Y);
        int z = Terrain::ToCell(position.Z);
        const Game::Terrain& cells = *terrain->Terrain();
        // A manual strike skips the search for leaves and explodes in a tree as well.
        bool explode = true;
        if (!manual)
        {
            // Trees draw the lightning without being blown apart.
            for (int dx = -1; dx <= 1 && explode; ++dx)
                for (int dy = -1; dy <= 1 && explode; ++dy)
                    for (int dz = -1; dz <= 1 && explode; ++dz)
                        if (IsFoliage(BlockRegistry::Block(cells.ReadCell(x + dx, y + dy, z + dz))))
                            explode = false;
        }
        if (explode)
        {
            float pressure = random.Bool(0.2f) ? 39.0f : 19.0f;
            Container()->FindSubsystem<ExplosionSubsystem>(true)->AddExplosion(x, y + 1, z, pressure, false, true);
        }
        int value = cells.ReadCell(x, y, z);
        // The lower ten bits of a cell value are the block's content; the rest does not matter for
        // telling air.
        if ((value & 0x3FF) != Contents::Air)
        {
            // The debris starts at the middle of the cell above the struck one, in the look of the
            // block that was read there.
            if (auto debris = BlockRegistry::Block(value)->CreateDebrisParticles(
                    terrain, Vector3(x + 0.5f, y + 1.5f, z + 0.5f), value, 2.5f))
                particles->AddParticleSystem(std::move(debris));
        }
    }

    std::span<const int> SkySubsystem::DrawOrders() const
    {
        return SkyDrawOrders;
    }

    const std::shared_ptr<Engine::DepthStencilState>& SkySubsystem::SkyDepthState() const
    {
        // All sky geometry lies behind the world: neither tested nor written before it; behind the
        // terrain's cells, it is tested against them at the far plane.
        return drawingBehindTerrain ? Engine::DepthStencilState::ReadOnly() : Engine::DepthStencilState::None();
    }

    void SkySubsystem::Draw(Camera& camera, int drawOrder)
    {
        if (drawOrder == SkyDrawOrders[0])
        {
            // A sky that was left to the terrain but not drawn in an earlier frame must not turn
            // up in this one.
            skyLeftToTerrain = nullptr;
            // Comes first, since it decides whether the sky is visible, and both the fill and the
            // dome's colours are made from its results.
            SetupViewFog(camera);
            if (!PaintsSky())
                FillWithFogColor(camera);
            else
                ClearToLowestBand(camera);
        }
        else if (drawOrder == SkyDrawOrders[1])
        {
            if (PaintsSky())
            {
                // If the terrain is still to come, the sky can wait until its cells are drawn, and
                // then pixels already covered need not be painted. The camera's address notes
                // whose sky is waiting.
                if (SkyBehindTerrain && drawing && drawing->DrawsLater(*terrain, 0))
                    skyLeftToTerrain = &camera;
                else
                    DrawSky(camera);
            }
        }
        else
        {
            DrawLightning(camera);
            renderer3D->Flush(camera.ViewProjectionMatrix(), true, INT_MAX);
        }
    }

    void SkySubsystem::DrawCovered(Camera& camera, int drawOrder)
    {
        // The view's fog is read by the rest of the frame and the game (the eye under water); the
        // lightning draws as ever.
        if (drawOrder == SkyDrawOrders[0])
        {
            skyLeftToTerrain = nullptr;
            SetupViewFog(camera);
        }
        else if (drawOrder != SkyDrawOrders[1])
            Draw(camera, drawOrder);
    }

    void SkySubsystem::DrawSky(Camera& camera)
    {
        // A profiler sees the dome, the stars and the batched sun, moon and clouds as passes apart
        // (behind the terrain, they are drawn inside the terrain's turn). Where nothing shows between
        // the dome and the clouds, the clouds paint the dome's colours beneath them, and of the dome
        // only the bands below their edge are drawn.
        const bool underClouds = PaintsDomeUnderClouds(camera);
        Engine::DrawPasses::Begin("sky dome");
        // The count runs from the horizon upwards; 7 stands for the whole dome.
        DrawSkyDome(camera, underClouds ? BandsBelowClouds(camera.ViewPosition().Y) : 7);
        Engine::DrawPasses::Begin("stars");
        DrawStars(camera);
        Engine::DrawPasses::Begin("sun, moon and clouds");
        DrawSunAndMoon(camera);
        if (underClouds)
        {
            // What shows of the bodies lies below the clouds' edge, over the dome's bands there.
            renderer3D->Flush(camera.ViewProjectionMatrix(), true, INT_MAX);
            // DrawSkyDome has prepared the dome in this frame already, so this call hands back the
            // same one, up to date.
            DrawCloudsOverDome(camera, PrepareSkyDome(camera));
        }
        else
            DrawClouds(camera);
        renderer3D->Flush(camera.ViewProjectionMatrix(), true, INT_MAX);
    }

    // Paints the sky that Draw left waiting for this camera. A call for another camera, or a
    // second call in the frame, does nothing.
    void SkySubsystem::DrawBehindTerrain(Camera& camera)
    {
        if (skyLeftToTerrain != &camera)
            return;
        skyLeftToTerrain = nullptr;
        // Every sky fragment at depth 1, where the cleared depth still is.
        Engine::Viewport viewport = Engine::GraphicsDevice::Viewport();
        // With both ends of the depth range at 1, all geometry of the sky lands on the far plane,
        // whatever its distance. The depth test then lets it through just where the terrain has
        // drawn nothing.
        Engine::Viewport farPlane = viewport;
        farPlane.MinDepth = 1.0f;
        farPlane.MaxDepth = 1.0f;
        Engine::GraphicsDevice::Viewport(farPlane);
        // From here on SkyDepthState gives the state that tests depth, so the flag has to be set
        // before DrawSky picks its states.
        drawingBehindTerrain = true;
        // Puts the flag and the viewport back on every way out, also when DrawSky throws; the rest
        // of the frame would otherwise be drawn at the far plane.
        struct Restore
        {
            SkySubsystem& Sky;
            Engine::Viewport Viewport;
            ~Restore()
            {
                Sky.drawingBehindTerrain = false;
                Engine::GraphicsDevice::Viewport(Viewport);
            }
        } restore{*this, viewport};
        DrawSky(camera);
    }

    float SkySubsystem::ViewFogFactor(const Vector3& position) const
    {
        return CalculateLayerFog(position, position + Vector3(1000.0f, 150.0f, 0.0f));
    }

    Engine::Matrix SkySubsystem::SkyRotation(float angle) const
    {
        // The sky leans further over in the half of the year around the middle of the third season.
        float tilt = -0.4f - 0.7f * (0.5f - 0.5f * std::cos(TwoPi * (gameInfo->WorldSettings->TimeOfYear - 0.125f)));
        // The turn by the hour about Z comes first, then the lean about X, so the whole daily path
        // is tilted. In radians the lean runs from -0.4 at year time 0.125 to -1.1 at 0.625.
        return Engine::Matrix::CreateRotationZ(angle) * Engine::Matrix::CreateRotationX(tilt);
    }

    // Gives null for a view whose dome has not been prepared yet, or has been dropped since.
    const SkySubsystem::SkyDome* SkySubsystem::FindSkyDome(const GameViewWidget* view) const
    {
        auto it = skyDomes.find(view);
        return it != skyDomes.end() ? it->second.get() : nullptr;
    }

    // Places the 8 rings of 16 vertices around the eye and colours them. Positions come out the
    // same at each call and the colours alone change, which is why the cut of the clouds can
    // outlast a recolouring.
    void SkySubsystem::UpdateSkyDome(SkyDome& dome, int temperature) const
    {
        for (int i = 0; i < 8; ++i)
        {
            // The angle grows with the square of the ring's number, which crowds the rings near
            // the horizon, where the colours change fastest: ring 1 stands at 1.8 degrees, ring 3
            // at 16.5 and ring 7 at the zenith.
            float a = (Pi / 2.0f) * MathHelpers::Sqr(static_cast<float>(i) / 7.0f);
            float r = 1800.0f * std::cos(a);
            // The lowest ring hangs below the horizon and closes the view under it.
            float drop = i == 0 ? 450.0f : 0.0f;
            for (int j = 0; j < 16; ++j)
            {
                float b = TwoPi * static_cast<float>(j) / 16.0f;
                Vector3 position(r * std::sin(b), 1800.0f * std::sin(a) - drop, r * std::cos(b));
                // Positions count from the eye, so they serve as directions for the colour too.
                // The index 16 * i + j is the one FillSkyDomeIndices relies on.
                dome.Vertices[static_cast<std::size_t>(16 * i + j)] =
                    Engine::ColorVertex(position, CalculateSkyColor(position, temperature));
            }
        }
    }

    // Writes the bands from the lowest up, 96 indices each, and then the fan closing the lowest
    // ring: 7 * 96 + 42 = 714. DrawSkyDome draws parts of this list by position, so the order must
    // not change.
    void SkySubsystem::FillSkyDomeIndices(std::span<uint16_t> indices)
    {
        std::size_t n = 0;
        auto add = [&](int index) { indices[n++] = static_cast<uint16_t>(index); };
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 16; ++j)
            {
                // The last point of a ring joins up with its first.
                int j1 = (j + 1) % 16;
                int a = 16 * i + j, b = 16 * i + j1, c = 16 * (i + 1) + j1, d = 16 * (i + 1) + j;
                add(a), add(b), add(c), add(c), add(d), add(a);
            }
        for (int k = 2; k < 16; ++k)
            add(0), add(k - 1), add(k);
    }

    // Finds or makes the view's dome, makes its buffers where they are missing and recolours it if
    // what the colours depend on has changed enough. Calling it again within a frame costs little,
    // and several steps of the drawing do so. The view's fog must have been set up before.
    SkySubsystem::SkyDome& SkySubsystem::PrepareSkyDome(Camera& camera)
    {
        auto& slot = skyDomes[camera.GameWidget()];
        if (!slot)
            slot = std::make_unique<SkyDome>();
        SkyDome& dome = *slot;
        if (!dome.VertexBuffer || !dome.IndexBuffer)
        {
            // If just one of the two buffers is missing, the other is dropped as well, so that
            // both are made and filled together.
            dome.Dispose();
            dome.VertexBuffer =
                std::make_unique<Engine::VertexBuffer>(Engine::ColorVertex::Declaration(), SkyDome::VerticesCount);
            dome.IndexBuffer =
                std::make_unique<Engine::IndexBuffer>(Engine::IndexFormat::SixteenBits, SkyDome::IndicesCount);
            FillSkyDomeIndices(dome.Indices);
            dome.IndexBuffer->SetData(dome.Indices, 0, SkyDome::IndicesCount, 0);
            // The new vertex buffer is still empty; without its key the dome counts as out of date
            // and is uploaded below.
            dome.TimeOfDayKey.reset();
        }
        Vector3 p = camera.ViewPosition();
        float precipitation = weather->PrecipitationIntensity();
        float t = timeOfDay->TimeOfDay();
        int temperature = terrain->Terrain()->Temperature(Terrain::ToCell(p.X), Terrain::ToCell(p.Z));
        // Small drifts are tolerated to save uploads, and they are measured from the last upload,
        // so slow changes still add up to one. Rain has to match exactly once it reaches 0 or 1:
        // going from 0.01 to 0 recolours the dome, so that no trace of grey stays in a clear sky.
        // Lightning is compared exactly because a strike changes from step to step.
        bool current = dome.TimeOfDayKey && std::abs(t - *dome.TimeOfDayKey) <= 0.0005f && dome.PrecipitationKey &&
                       std::abs(precipitation - *dome.PrecipitationKey) <= 0.02f &&
                       ((precipitation != 0.0f && precipitation != 1.0f) || precipitation == *dome.PrecipitationKey) &&
                       lightningStrikeBrightness == dome.LightningKey && dome.TemperatureKey == temperature &&
                       dome.FogKey && std::abs(viewFogDensity - *dome.FogKey) <= 0.002f;
        if (!current)
        {
            dome.TimeOfDayKey = t;
            dome.PrecipitationKey = precipitation;
            dome.LightningKey = lightningStrikeBrightness;
            dome.TemperatureKey = temperature;
            dome.FogKey = viewFogDensity;
            UpdateSkyDome(dome, temperature);
            dome.VertexBuffer->SetData(dome.Vertices, 0, SkyDome::VerticesCount, 0);
        }
        return dome;
    }

    // Saves drawing the lowest band and the cap where both have one colour: the view is cleared to
    // it, and DrawSkyDome starts above.
    void SkySubsystem::ClearToLowestBand(Camera& camera)
    {
        SkyDome& dome = PrepareSkyDome(camera);
        // Reset first, so that each early return below leaves the band to be drawn as geometry.
        dome.LowestBandCleared = false;
        if (!ClearsLowestBand)
            return;
        // The lowest band runs from ring 0 to ring 1, the cap closes ring 0: their 32 vertices.
        Engine::Color band = dome.Vertices[0].Color;
        // Both rings lie below the height where the zenith's colour begins to mix in, so their
        // colours differ only through the twilight tint, which depends on the side. At dawn and
        // dusk the test therefore tends to fail.
        for (int i = 1; i < 32; ++i)
            if (dome.Vertices[static_cast<std::size_t>(i)].Color != band)
                return;
        Engine::Rectangle area = ViewArea(camera);
        if (area.Width <= 0 || area.Height <= 0)
            return;
        // What the dome's shader makes of that colour: faded into the view's fog.
        float f = ViewFogFactor(camera.ViewPosition());
        // The same mix as in DrawSkyDome, colour * (1 - f) + fog * f. If one changed without the
        // other, a line would show along the band's upper edge.
        Engine::Vector4 color = Engine::Vector4(band) * (1.0f - f) + Engine::Vector4(viewFogColor) * f;
        Engine::GraphicsDevice::ClearArea(area, color, std::nullopt);
        dome.LowestBandCleared = true;
    }

    // Draws the given number of bands from the horizon up, and the cap. What the clear has already
    // covered is left out.
    void SkySubsystem::DrawSkyDome(Camera& camera, int bands)
    {
        SkyDome& dome = PrepareSkyDome(camera);
        const bool cleared = dome.LowestBandCleared;
        // The clear counts for one draw; a later frame has to earn it again.
        dome.LowestBandCleared = false;
        // The lowest band's 16 quads come first and the cap's 14 triangles last; where the first
        // pass cleared the view to their colour, the bands above them are all that is left to draw.
        const int first = cleared ? LowestBandIndicesCount : 0;
        // Two bands, for example, end at index 192. Counts outside 0..7 are clamped, as a longer
        // range would run into the cap's indices.
        const int bandsEnd = LowestBandIndicesCount * std::clamp(bands, 0, 7);
        const int capStart = SkyDome::IndicesCount - CapIndicesCount;
        // The clear has already painted everything that was asked for.
        if (bandsEnd <= first && cleared)
            return;
        Engine::GraphicsDevice::DepthStencilState(SkyDepthState());
        Engine::GraphicsDevice::RasterizerState(SkyRasterizerState());
        Engine::GraphicsDevice::BlendState(Engine::BlendState::Opaque());
        Vector3 p = camera.ViewPosition();
        float f = ViewFogFactor(p);
        if (!skyShader)
            skyShader = std::make_unique<Engine::BuiltinShader2>(true, false, true, false);
        // The dome's vertices count from the eye, so it is moved along with the eye, which
        // therefore comes no nearer to any part of the sky.
        skyShader->Transforms.World[0] = Engine::Matrix::CreateTranslation(p) * camera.ViewProjectionMatrix();
        // The shader's factor and addend fade the vertex colours into the fog: each becomes colour
        // * (1 - f) + fog * f.
        skyShader->Color(Engine::Vector4(1.0f - f));
        skyShader->SecondColor(Engine::Vector4(viewFogColor) * f);
        auto draw = [&](int start, int count)
        {
            if (count > 0)
                Engine::GraphicsDevice::DrawIndexedPrimitives(Engine::PrimitiveType::TriangleList, skyShader.get(),
                                                              dome.VertexBuffer.get(), dome.IndexBuffer.get(), start,
                                                              count);
        };
        // With all seven bands wanted and nothing cleared, bands and cap lie side by side in the
        // list and go out in a single call.
        if (bandsEnd == capStart && !cleared)
            draw(0, SkyDome::IndicesCount);
        else
        {
            draw(first, bandsEnd - first);
            if (!cleared)
                draw(capStart, CapIndicesCount);
        }
    }

    // Writes four vertices and six indices per star; the spans must hold that many for StarsCount
    // stars. Positions are relative to the eye.
    void SkySubsystem::GenerateStars(std::span<Engine::ColorTextureVertex> vertices, std::span<uint16_t> indices)
    {
        // The fixed seed gives the same field at each rebuild, also after a device reset. The
        // number and order of the draws below are part of the result: one draw more would move the
        // stars that follow.
        Engine::RandomGenerator starRandom(10);
        for (int i = 0; i < StarsCount; ++i)
        {
            float m;
            Vector3 colour;
            Vector3 direction;
            // A small bright group around +Z, then the field, the same in every world.
            if (i == 0)
                m = 1.05f, colour = Vector3(1.0f, 1.0f, 1.0f), direction = Vector3(0.0f, 0.0f, 1.0f);
            else if (i == 1)
                m = 0.91f, colour = Vector3(1.0f, 0.8f, 0.6f), direction = Vector3(-0.007f, -0.05f, 1.0f);
            else if (i == 2)
                m = 0.94f, colour = Vector3(1.0f, 0.8f, 0.7f), direction = Vector3(0.0f, -0.11f, 1.0f);
            else
            {
                m = starRandom.Float(0.7f, 1.0f);
                float r = starRandom.Float(0.8f, 1.0f);
                float b = starRandom.Float(0.8f, 1.0f);
                colour = Vector3(r, 0.8f, b);
                // Points outside the unit ball are drawn again. Directions taken from the whole
                // cube would crowd towards its corners.
                do
                {
                    float x = starRandom.Float(-1.0f, 1.0f);
                    float y = starRandom.Float(-1.0f, 1.0f);
                    float z = starRandom.Float(-1.0f, 1.0f);
                    direction = Vector3(x, y, z);
                } while (direction.LengthSquared() > 1.0f);
            }
            // Half the side of the star's quad. It goes with the cube of the magnitude and the
            // light below with its fourth power: a star of 1.0 gets 7.65 and full light, one of
            // 0.7 gets 2.6 and 0.24.
            float size = 7.65f * m * m * m;
            // The stars are drawn additively: the magnitude dims the light, alpha and all.
            Engine::Color color = Engine::Color(colour) * MathHelpers::Sqr(MathHelpers::Sqr(m));
            Vector3 n = Vector3::Normalize(direction);
            Vector3 p = 900.0f * n;
            Vector3 reference = n.X > n.Y ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(1.0f, 0.0f, 0.0f);
            Vector3 right = Vector3::Normalize(Vector3::Cross(reference, n));
            Vector3 up = Vector3::Normalize(Vector3::Cross(right, n));
            auto v = static_cast<std::size_t>(4 * i);
            vertices[v + 0] = Engine::ColorTextureVertex(p + size * (-right - up), color, Engine::Vector2(0.0f, 0.0f));
            vertices[v + 1] = Engine::ColorTextureVertex(p + size * (right - up), color, Engine::Vector2(1.0f, 0.0f));
            vertices[v + 2] = Engine::ColorTextureVertex(p + size * (right + up), color, Engine::Vector2(1.0f, 1.0f));
            vertices[v + 3] = Engine::ColorTextureVertex(p + size * (-right + up), color, Engine::Vector2(0.0f, 1.0f));
            auto k = static_cast<std::size_t>(6 * i);
            const uint16_t quad[6] = {0, 1, 2, 2, 3, 0};
            // Indices are 16 bits wide, which limits the stars to 16384 at four vertices each.
            for (std::size_t q = 0; q < 6; ++q)
                indices[k + q] = static_cast<uint16_t>(4 * i + quad[q]);
        }
    }

    void SkySubsystem::DrawStars(Camera& camera)
    {
        float precipitation = weather->PrecipitationIntensity();
        float t = timeOfDay->TimeOfDay();
        if (!starVertices || !starIndices)
        {
            // Should one of the two buffers still exist, it is released before both are made anew.
            if (starVertices)
                starVertices->Dispose();
            if (starIndices)
                starIndices->Dispose();
            std::vector<Engine::ColorTextureVertex> vertices(4 * StarsCount);
            std::vector<uint16_t> indices(6 * StarsCount);
            GenerateStars(vertices, indices);
            starVertices =
                std::make_unique<Engine::VertexBuffer>(Engine::ColorTextureVertex::Declaration(), 4 * StarsCount);
            starIndices = std::make_unique<Engine::IndexBuffer>(Engine::IndexFormat::SixteenBits, 6 * StarsCount);
            starVertices->SetData(vertices, 0, 4 * StarsCount, 0);
            starIndices->SetData(indices, 0, 6 * StarsCount, 0);
        }
        Engine::GraphicsDevice::DepthStencilState(SkyDepthState());
        Engine::GraphicsDevice::RasterizerState(SkyRasterizerState());
        Vector3 p = camera.ViewPosition();
        // The stars need darkness, a dry sky and little fog. The square makes them come out late:
        // at half darkness in dry weather they have a quarter of their light.
        float a =
            MathHelpers::Sqr((1.0f - CalculateLightIntensity(t)) * (1.0f - precipitation)) * (1.0f - ViewFogFactor(p));
        // PaintsDomeUnderClouds works the same value out and uses the same limit; the two have to
        // stay alike.
        if (a <= 0.01f)
            return;
        Engine::GraphicsDevice::BlendState(Engine::BlendState::Additive());
        if (!starShader)
            starShader = std::make_unique<Engine::BuiltinShader2>(true, true, false, false);
        // One turn a day about Z, then the lean of the season, then the move to the eye.
        starShader->Transforms.World[0] =
            SkyRotation(-TwoPi * t) * Engine::Matrix::CreateTranslation(p) * camera.ViewProjectionMatrix();
        starShader->Color(Engine::Vector4(1.0f, 1.0f, 1.0f, a));
        starShader->Texture(starTexture);
        starShader->SamplerState(Engine::SamplerState::LinearClamp());
        Engine::GraphicsDevice::DrawIndexedPrimitives(Engine::PrimitiveType::TriangleList, starShader.get(),
                                                      starVertices.get(), starIndices.get(), 0, 6 * StarsCount);
    }

    // Works out colour, size and angle of the two glows and the two discs for the present time and
    // weather. The order counts: DrawSunAndMoon matches batches to entries by index, and
    // PaintsDomeUnderClouds treats the first two as glows.
    std::array<SkySubsystem::CelestialBody, 4> SkySubsystem::CelestialBodies() const
    {
        float precipitation = weather->PrecipitationIntensity();
        float t = timeOfDay->TimeOfDay();
        float g = MathHelpers::Max(DawnGlow(t), DuskGlow(t));
        // At midday the angle is 0 and the sun stands at its highest; the moon is half a turn away
        // and so is highest at midnight.
        float sunAngle = TwoPi * (t - timeOfDay->Midday());
        float moonAngle = sunAngle + Pi;
        // Both bodies swell in the twilight. With the strongest glow of 0.75 the sun grows from 90
        // to 142.5.
        float sunSize = MathHelpers::Lerp(90.0f, 160.0f, g);
        float moonSize = MathHelpers::Lerp(60.0f, 80.0f, g);
        Engine::Color sunColor = Engine::Color::Lerp(Engine::Color(255, 255, 255), Engine::Color(255, 255, 160), g);
        Engine::Color moonColor = Engine::Color::White * (1.0f - skyLightIntensity);
        sunColor = sunColor * (1.0f - precipitation);
        moonColor = moonColor * (1.0f - precipitation);
        // The sun's colour already carries the rain once, so the glow fades with its square: at
        // half rain it keeps 0.6 * 0.25 = 0.15 of its light.
        Engine::Color sunGlowColor = sunColor * (0.6f * (1.0f - precipitation));
        // The moon's halo is sunlight it throws back.
        Engine::Color moonGlowColor = sunColor * (0.2f * (1.0f - precipitation));
        return {CelestialBody{sunGlowColor, 3.5f * sunSize, sunAngle},
                CelestialBody{moonGlowColor, 3.5f * moonSize, moonAngle}, CelestialBody{sunColor, sunSize, sunAngle},
                CelestialBody{moonColor, moonSize, moonAngle}};
    }

    void SkySubsystem::DrawSunAndMoon(Camera& camera)
    {
        const auto& depth = SkyDepthState();
        const auto& cull = SkyRasterizerState();
        const auto& sampler = Engine::SamplerState::LinearClamp();
        // The glows go into layer 0, the discs into layer 1 and the clouds into layer 2, so that
        // the flush lays them over each other in this order.
        Engine::TexturedBatch3D* glow =
            renderer3D->GetTexturedBatch(glowTexture, false, 0, depth, cull, Engine::BlendState::Additive(), sampler);
        Engine::TexturedBatch3D* sun = renderer3D->GetTexturedBatch(sunTexture, false, 1, depth, cull,
                                                                    Engine::BlendState::PremultipliedAlpha(), sampler);
        // The mask keeps the index within the eight phases.
        Engine::TexturedBatch3D* moon =
            renderer3D->GetTexturedBatch(moonTextures[static_cast<std::size_t>(moonPhase & 7)], false, 1, depth, cull,
                                         Engine::BlendState::PremultipliedAlpha(), sampler);
        Vector3 p = camera.ViewPosition();
        const std::array<CelestialBody, 4> bodies = CelestialBodies();
        Engine::TexturedBatch3D* batches[4] = {glow, glow, sun, moon};
        for (std::size_t i = 0; i < bodies.size(); ++i)
            QueueCelestialBody(*batches[i], p, bodies[i].Color, CelestialDistance, bodies[i].Size, bodies[i].Angle);
    }

    // The four corners of a body's square in the world. It is built flat overhead at the given
    // distance, turned and leaned with the sky and then moved to the eye. The size is half a side.
    std::array<Vector3, 4> SkySubsystem::CelestialQuad(const Vector3& viewPosition, float distance, float size,
                                                       float angle) const
    {
        Engine::Matrix m = Engine::Matrix::CreateTranslation(0.0f, distance, 0.0f) * SkyRotation(-angle) *
                           Engine::Matrix::CreateTranslation(viewPosition);
        auto corner = [&](float x, float z) { return Vector3::Transform(Vector3(x, 0.0f, z), m); };
        return {corner(-size, -size), corner(size, -size), corner(size, size), corner(-size, size)};
    }

    void SkySubsystem::QueueCelestialBody(Engine::TexturedBatch3D& batch, const Vector3& viewPosition,
                                          Engine::Color color, float distance, float size, float angle)
    {
        // Scaling a colour scales its alpha as well, so a body lost in fog or rain ends at alpha 0
        // and is not queued.
        color = color * (1.0f - ViewFogFactor(viewPosition));
        if (color.A() == 0)
            return;
        const std::array<Vector3, 4> q = CelestialQuad(viewPosition, distance, size, angle);
        batch.QueueQuad(q[0], q[1], q[2], q[3], Engine::Vector2(1.0f, 0.0f), Engine::Vector2(1.0f, 1.0f),
                        Engine::Vector2(0.0f, 1.0f), Engine::Vector2(0.0f, 0.0f), color);
    }

    // Works out one colour per ring of the cloud grid. It reads the fog of the view being drawn,
    // so both ways of painting the clouds call it again for each view.
    void SkySubsystem::UpdateCloudColors(Camera& camera)
    {
        // Clear daylight gives b = 1, a clear night 0.03; a full overcast leaves a fifth of
        // either.
        float o = OvercastFactor();
        float b =
            MathHelpers::Lerp(0.03f, 1.0f, MathHelpers::Sqr(skyLightIntensity)) * MathHelpers::Lerp(1.0f, 0.2f, o);
        float f = ViewFogFactor(camera.ViewPosition());
        cloudColors[0] = Engine::Color::Lerp(Engine::Color::White * (0.75f * b), viewFogColor, f);
        cloudColors[1] = Engine::Color::Lerp(Engine::Color::White * (0.66f * b), viewFogColor, f);
        // The third ring takes the fog's colour whole and the outermost is clear, so the clouds
        // blend into the horizon instead of ending at an edge.
        cloudColors[2] = viewFogColor;
        cloudColors[3] = Engine::Color::Transparent;
    }

    // Gives the offset CloudGrid adds to its texture coordinates, so that the pattern stays fixed
    // to the world while the grid itself travels with the eye.
    Engine::Vector2 SkySubsystem::CloudScroll(const Vector3& p) const
    {
        // The texture drifts over the world in game time, anchored to world coordinates.
        double time = gameClock->GameTime();
        auto scroll = [&](float coordinate)
        {
            // c is what the eye's place adds to the coordinate in CloudGrid, so 1.75 and 1900 have
            // to match the values there.
            double c = 1.75 * static_cast<double>(coordinate) / 1900.0;
            // The remainder takes off whole repeats of the texture, so the result is 0.002 * time
            // less a whole number and the picture is the same. The value stays within 1 of c
            // however long the game runs, which keeps a float precise enough. One repeat drifts
            // past in 500 s.
            return static_cast<float>(std::fmod(0.002 * time - c, 1.0) + c);
        };
        return Engine::Vector2(scroll(p.X), scroll(p.Z));
    }

    void SkySubsystem::DrawClouds(Camera& camera)
    {
        // Mode 1 shows the sky without clouds.
        if (SettingsManager::SkyRenderingMode() == 1)
            return;
        UpdateCloudColors(camera);
        Vector3 p = camera.ViewPosition();
        Engine::TexturedBatch3D* batch = renderer3D->GetTexturedBatch(
            cloudTexture, false, 2, SkyDepthState(), SkyRasterizerState(), Engine::BlendState::PremultipliedAlpha(),
            CloudSamplerState());
        // The batch may hold vertices already, so the grid's indices are counted from the first
        // one added here.
        int base = batch->TriangleVertices.Count();
        const std::array<CloudGridVertex, 49> grid = CloudGrid(p, CloudScroll(p));
        for (const CloudGridVertex& vertex : grid)
            batch->TriangleVertices.Add(Engine::ColorTextureVertex(
                vertex.Position, cloudColors[static_cast<std::size_t>(vertex.Ring)], vertex.Texture));
        batch->AddTriangleIndices(base, CloudGridIndices());
    }

    // Decides whether dome and clouds can be painted in one go. That holds where no star, glow or
    // disc would have to show between the two within the view. A doubtful case gives false, which
    // costs a little time but draws the same sky in layers.
    bool SkySubsystem::PaintsDomeUnderClouds(Camera& camera) const
    {
        if (SettingsManager::SkyRenderingMode() == 1 || !CloudsPaintDome)
            return false;
        Vector3 p = camera.ViewPosition();
        // Written so that a NaN height gives false as well; an endless or NaN place would spoil
        // the cut of the clouds.
        if (!(p.Y < CloudsOverDomeHighestEye) || !std::isfinite(p.X) || !std::isfinite(p.Z))
            return false;
        const float fog = 1.0f - ViewFogFactor(p);
        float precipitation = weather->PrecipitationIntensity();
        // The brightness DrawStars would use. If it drew stars while this said there were none,
        // the opaque clouds would paint over them.
        float stars =
            MathHelpers::Sqr((1.0f - CalculateLightIntensity(timeOfDay->TimeOfDay())) * (1.0f - precipitation)) * fog;
        if (stars > 0.01f)
            return false;
        // A body that shows in the view above the clouds' lowest edge would lie between the dome and
        // the clouds; one wholly below it is drawn over the dome before them. The glows (the first
        // two) fall off as (1 - d)^2.5 from the middle of their quad to its inscribed circle; a faint
        // one adds less than half a level of colour well inside that circle. The sun's and moon's
        // discs are taken at their quads' corners.
        const Engine::Frustum& frustum = camera.ViewFrustum();
        // The lowest elevation of the clouds' edge, so that a body counts as below the clouds only
        // if it is so all the way round.
        const float rim = CloudRimElevations(p.Y)[0];
        const std::array<CelestialBody, 4> bodies = CelestialBodies();
        for (std::size_t i = 0; i < bodies.size(); ++i)
        {
            Engine::Color color = bodies[i].Color * fog;
            float brightest = static_cast<float>(std::max({color.R(), color.G(), color.B()})) / 255.0f;
            if (color.A() == 0 || brightest <= 0.0f)
                continue;
            // The distance from the quad's middle to its corner, in half sides: the root of 2.
            float reach = 1.41421356f;
            if (i < 2)
            {
                // The share of the glow's brightest value that still makes half a level out of
                // 255. A glow that does not reach it even in its middle cannot be seen and is
                // passed over.
                float faintest = 0.5f / (255.0f * brightest);
                if (faintest >= 1.0f)
                    continue;
                // Solves (1 - d)^2.5 = faintest for d, the distance at which the glow drops out of
                // sight. A brightest value of 0.6 gives faintest = 0.0033 and a reach of 0.90.
                reach = 1.0f - std::pow(faintest, 0.4f);
            }
            const std::array<Vector3, 4> q = CelestialQuad(p, CelestialDistance, bodies[i].Size, bodies[i].Angle);
            Vector3 middle = (q[0] + q[2]) * 0.5f;
            float radius = reach * bodies[i].Size;
            Vector3 toward = Vector3::Normalize(middle - p);
            // Elevation of the body's upper edge: that of its middle plus the angle its radius
            // covers. A disc of size 90 has a radius of 127 at its corners, which adds about 8
            // degrees.
            float top = std::asin(std::clamp(toward.Y, -1.0f, 1.0f)) +
                        std::asin(std::min(radius / CelestialDistance, 1.0f));
            // A body that rises above the edge but lies outside the view does no harm, so both
            // must hold to refuse.
            if (top >= rim && frustum.Intersects(Engine::BoundingSphere(middle, radius)))
                return false;
        }
        return true;
    }

    // Gives the lowest and the highest elevation, in radians, at which the clouds' edge is seen
    // from the given height.
    std::array<float, 2> SkySubsystem::CloudRimElevations(float eyeHeight)
    {
        // The clouds' lowest edge runs round the eye at the rim's height through 24 vertices at most
        // 18.4 degrees apart; between two, the edge comes nearest the eye at its middle. Both
        // elevations are widened by a margin.
        float rise = CloudRimHeight - eyeHeight;
        // Half the angle between two neighbouring vertices gives the distance to the middle of the
        // edge: 1900 * 0.987 = 1875.
        float nearest = CloudGridRadius * std::cos(0.5f * 0.3217506f);
        // Seen from above the rim the nearer middle looks lower than the vertices, from below it
        // looks higher, hence the minimum and maximum. An eye at 100 has a rise of -40, angles of
        // -0.0211 and -0.0213, and gets -0.031 and -0.011 with the margin.
        float atVertex = std::atan2(rise, CloudGridRadius), atMiddle = std::atan2(rise, nearest);
        return {std::min(atVertex, atMiddle) - 0.01f, std::max(atVertex, atMiddle) + 0.01f};
    }

    // The number of dome bands, from the horizon up, that may show below the clouds' edge.
    int SkySubsystem::BandsBelowClouds(float eyeHeight)
    {
        // A band reaching below the clouds' highest rim point is drawn whole.
        const float rim = CloudRimElevations(eyeHeight)[1];
        int bands = 0;
        for (int i = 0; i < 7; ++i)
        {
            float a = (Pi / 2.0f) * MathHelpers::Sqr(static_cast<float>(i) / 7.0f);
            // The elevation of the band's lower ring; the lowest ring hangs 450 below the eye. The
            // angles repeat those of UpdateSkyDome and must change with them. From a height of 64
            // the edge is at 0.008 and ring 1 at 0.032, so one band is drawn.
            float elevation = i == 0 ? std::atan2(-450.0f, 1800.0f) : a;
            if (elevation < rim)
                bands = i + 1;
        }
        return bands;
    }

    namespace
    {
        // Cuts each of the clouds' triangles by the lines of sight through the edges of each dome
        // triangle: within a piece the dome's colour runs linearly over one dome triangle and the
        // clouds' over one of theirs, as each does when drawn apart. Pieces meeting at a point share
        // its vertex, so that no pixel falls between them.
        void CutCloudsAlongDome(SkySubsystem::SkyDome& dome, const std::array<CloudGridVertex, 49>& grid,
                                const Vector3& eye)
        {
            using UnderCloudVertex = SkySubsystem::SkyDome::UnderCloudVertex;
            // The old cut is thrown away whole. The arrays keep their memory, so a new cut seldom
            // has to allocate.
            dome.UnderCloudVertices.clear();
            dome.UnderCloudIndices.clear();
            const std::vector<std::array<uint8_t, 3>> domeTriangles = DomeTriangles(dome);
            const std::array<uint16_t, 216>& clouds = CloudGridIndices();
            // A corner of a piece while it is being cut: its place counted from the eye, and the
            // weights of the cloud triangle's three corners that give this place. The weights add
            // up to 1.
            struct Point
            {
                Vector3 Position;
                std::array<float, 3> Weights;
            };
            // Vertices by their direction, rounded, for the pieces to share them.
            std::unordered_map<uint64_t, std::vector<uint16_t>> byDirection;
            // Two points closer than this on the unit sphere, about 0.006 degrees, count as one.
            constexpr float Grain = 1.0e-4f;
            // Returns the vertex for a point, an existing one if its direction matches and a new
            // one otherwise. Neighbouring pieces work their shared corners out separately with
            // small rounding differences, so exact comparison would leave cracks between them.
            auto vertexOf = [&](const Point& point, const std::array<uint8_t, 3>& corners,
                                const std::array<uint8_t, 3>& domeCorners) -> uint16_t
            {
                Vector3 d = Vector3::Normalize(point.Position);
                // Cells are four grains wide, so a match no more than one grain away lies in the
                // same cell or a direct neighbour, and 27 cells cover all cases.
                auto cell = [&](float c) { return static_cast<int64_t>(std::floor(c / (4.0f * Grain))); };
                const int64_t cx = cell(d.X), cy = cell(d.Y), cz = cell(d.Z);
                // Packs three cell numbers of 21 bits into one key. A direction's parts lie within
                // -1..1, so the numbers stay within about 2500 either way and the mask loses
                // nothing that tells two of them apart.
                auto key = [](int64_t x, int64_t y, int64_t z)
                { return (static_cast<uint64_t>(x & 0x1FFFFF) << 42) | (static_cast<uint64_t>(y & 0x1FFFFF) << 21) |
                         static_cast<uint64_t>(z & 0x1FFFFF); };
                for (int64_t x = cx - 1; x <= cx + 1; ++x)
                    for (int64_t y = cy - 1; y <= cy + 1; ++y)
                        for (int64_t z = cz - 1; z <= cz + 1; ++z)
                        {
                            auto found = byDirection.find(key(x, y, z));
                            if (found == byDirection.end())
                                continue;
                            for (uint16_t v : found->second)
                            {
                                const UnderCloudVertex& other = dome.UnderCloudVertices[v];
                                // A vertex keeps weights and not its place, so its direction is
                                // worked out again from the grid's corners.
                                Vector3 q = grid[other.Corners[0]].Position * other.Weights[0] +
                                            grid[other.Corners[1]].Position * other.Weights[1] +
                                            grid[other.Corners[2]].Position * other.Weights[2] - eye;
                                if (Vector3::DistanceSquared(Vector3::Normalize(q), d) < Grain * Grain)
                                    return v;
                            }
                        }
                // Indices are 16 bits wide, so a cut may have 65536 vertices at most.
                auto index = static_cast<uint16_t>(dome.UnderCloudVertices.size());
                // Corners and weights are stored instead of finished values, so that
                // DrawCloudsOverDome can read the drifting texture and the changing colours
                // through them without a new cut.
                dome.UnderCloudVertices.push_back(UnderCloudVertex{corners, point.Weights, domeCorners});
                byDirection[key(cx, cy, cz)].push_back(index);
                return index;
            };
            std::vector<Point> polygon, clipped;
            std::vector<uint16_t> piece;
            for (std::size_t f = 0; f < clouds.size(); f += 3)
            {
                const std::array<uint8_t, 3> corners = {static_cast<uint8_t>(clouds[f]),
                                                        static_cast<uint8_t>(clouds[f + 1]),
                                                        static_cast<uint8_t>(clouds[f + 2])};
                // Counted from the eye, as the dome's vertices are, so a plane through the eye
                // passes through the origin and needs no offset.
                const Vector3 c[3] = {grid[corners[0]].Position - eye, grid[corners[1]].Position - eye,
                                      grid[corners[2]].Position - eye};
                for (const std::array<uint8_t, 3>& t : domeTriangles)
                {
                    const Vector3 v[3] = {dome.Vertices[t[0]].Position, dome.Vertices[t[1]].Position,
                                          dome.Vertices[t[2]].Position};
                    // The three planes through the eye and an edge, facing the third corner.
                    Vector3 planes[3];
                    bool outside = false;
                    for (int e = 0; e < 3 && !outside; ++e)
                    {
                        // The plane holds the eye and one edge of the dome triangle. The sign is
                        // turned so that the inner side is positive, whichever way round the
                        // triangle runs.
                        Vector3 n = Vector3::Cross(v[e], v[(e + 1) % 3]);
                        if (Vector3::Dot(n, v[(e + 2) % 3]) < 0.0f)
                            n = -n;
                        planes[e] = n;
                        // If all three corners lie outside one plane, so does the cloud triangle;
                        // most pairs end here without being clipped.
                        outside = Vector3::Dot(n, c[0]) < 0.0f && Vector3::Dot(n, c[1]) < 0.0f &&
                                  Vector3::Dot(n, c[2]) < 0.0f;
                    }
                    if (outside)
                        continue;
                    // Starts with the whole cloud triangle, each corner weighing 1 at itself, and
                    // cuts it down plane by plane.
                    polygon = {Point{c[0], {1.0f, 0.0f, 0.0f}}, Point{c[1], {0.0f, 1.0f, 0.0f}},
                               Point{c[2], {0.0f, 0.0f, 1.0f}}};
                    for (const Vector3& n : planes)
                    {
                        clipped.clear();
                        for (std::size_t i = 0; i < polygon.size(); ++i)
                        {
                            const Point& a = polygon[i];
                            const Point& b = polygon[(i + 1) % polygon.size()];
                            float da = Vector3::Dot(n, a.Position), db = Vector3::Dot(n, b.Position);
                            // Keeps the corners on the inner side, those on the plane itself
                            // included.
                            if (da >= 0.0f)
                                clipped.push_back(a);
                            if ((da >= 0.0f) != (db >= 0.0f))
                            {
                                // Where the edge crosses the plane: da = 2 and db = -6 give k =
                                // 0.25. One of the two is below 0 and the other is not, so the
                                // difference cannot be 0. Place and weights are interpolated by
                                // the same k and go on matching.
                                float k = da / (da - db);
                                Point m{a.Position + (b.Position - a.Position) * k, {}};
                                for (int w = 0; w < 3; ++w)
                                    m.Weights[static_cast<std::size_t>(w)] =
                                        a.Weights[static_cast<std::size_t>(w)] +
                                        (b.Weights[static_cast<std::size_t>(w)] - a.Weights[static_cast<std::size_t>(w)]) * k;
                                clipped.push_back(m);
                            }
                        }
                        polygon.swap(clipped);
                        // Nothing with an area is left, so the remaining planes need no look.
                        if (polygon.size() < 3)
                            break;
                    }
                    if (polygon.size() < 3)
                        continue;
                    piece.clear();
                    for (const Point& point : polygon)
                    {
                        uint16_t index = vertexOf(point, corners, t);
                        // Corners that were merged into one vertex would give triangles without
                        // area. The first is compared too, because the outline closes back to it.
                        if (piece.empty() || (piece.back() != index && piece.front() != index))
                            piece.push_back(index);
                    }
                    // Cutting a triangle by planes leaves a convex outline, so a fan from its
                    // first corner fills it. Fewer than three vertices after merging give no
                    // triangle.
                    for (std::size_t i = 2; i < piece.size(); ++i)
                        for (uint16_t index : {piece[0], piece[i - 1], piece[i]})
                            dome.UnderCloudIndices.push_back(index);
                }
            }
        }
    } // namespace

    // Paints the clouds and the dome's colours behind them in one opaque pass, in place of
    // DrawClouds. It may be used just where PaintsDomeUnderClouds has agreed, and after the bands
    // below the clouds' edge were drawn.
    void SkySubsystem::DrawCloudsOverDome(Camera& camera, SkyDome& dome)
    {
        if (!cloudsOverDomeShader)
            cloudsOverDomeShader = Engine::ContentCache::Get<std::shared_ptr<Engine::Shader>>(CloudsOverDomeShaderName);
        UpdateCloudColors(camera);
        Vector3 p = camera.ViewPosition();
        const std::array<CloudGridVertex, 49> grid = CloudGrid(p, CloudScroll(p));
        // The cut depends on the eye's height alone (the grid is centred on the eye); a change of less
        // than a cell turns the lines of sight by less than a tenth of a degree.
        if (!dome.UnderCloudEyeHeight || std::abs(*dome.UnderCloudEyeHeight - p.Y) > 1.0f)
        {
            // The cut uses the places of the dome's vertices and not their colours, so it stays
            // valid when the dome is recoloured and is remade after a change of height alone.
            CutCloudsAlongDome(dome, grid, p);
            dome.UnderCloudEyeHeight = p.Y;
        }
        if (dome.UnderCloudIndices.empty())
            return;
        // Made anew each frame: the clouds drift and change colour, the dome changes colour.
        static std::vector<CloudsOverDomeVertex> vertices;
        // The array is shared by all views and keeps its memory from frame to frame; its contents
        // hold just for this call.
        vertices.resize(dome.UnderCloudVertices.size());
        Engine::Vector4 ringColors[4];
        for (std::size_t r = 0; r < 4; ++r)
            ringColors[r] = Engine::Vector4(cloudColors[r]);
        for (std::size_t i = 0; i < vertices.size(); ++i)
        {
            const SkyDome::UnderCloudVertex& u = dome.UnderCloudVertices[i];
            // Rebuilds the point on the clouds from its weights: the place from the eye, the
            // texture coordinate and the colour.
            Vector3 at(0.0f, 0.0f, 0.0f);
            Engine::Vector2 texture(0.0f, 0.0f);
            Engine::Vector4 color(0.0f, 0.0f, 0.0f, 0.0f);
            for (std::size_t k = 0; k < 3; ++k)
            {
                const CloudGridVertex& g = grid[u.Corners[k]];
                at += (g.Position - p) * u.Weights[k];
                texture += g.Texture * u.Weights[k];
                color += ringColors[static_cast<std::size_t>(g.Ring)] * u.Weights[k];
            }
            // Where the line of sight meets the dome triangle's plane, and the dome's colour there.
            const Engine::ColorVertex& a = dome.Vertices[u.DomeCorners[0]];
            const Engine::ColorVertex& b = dome.Vertices[u.DomeCorners[1]];
            const Engine::ColorVertex& c = dome.Vertices[u.DomeCorners[2]];
            Vector3 e1 = b.Position - a.Position, e2 = c.Position - a.Position;
            Vector3 normal = Vector3::Cross(e1, e2);
            float along = Vector3::Dot(normal, at);
            // Stretches the line of sight until it meets the plane: clouds at a distance of 950
            // with the dome at 1800 give q = 1.89. A line along the plane has no such point, and 1
            // avoids dividing by 0.
            float q = std::abs(along) > 1e-20f ? Vector3::Dot(normal, a.Position) / along : 1.0f;
            Vector3 onDome = at * q;
            Vector3 r = onDome - a.Position;
            // Solves r = wb * e1 + wc * e2 for the weights of the dome triangle's corners; the
            // first corner takes the rest, so that the three add up to 1. DomeTriangles has
            // dropped triangles without area, so the denominator is not 0.
            float d00 = Vector3::Dot(e1, e1), d01 = Vector3::Dot(e1, e2), d11 = Vector3::Dot(e2, e2);
            float d20 = Vector3::Dot(r, e1), d21 = Vector3::Dot(r, e2);
            float denominator = d00 * d11 - d01 * d01;
            float wb = (d11 * d20 - d01 * d21) / denominator, wc = (d00 * d21 - d01 * d20) / denominator;
            Engine::Vector4 domeColor = Engine::Vector4(a.Color) * (1.0f - wb - wc) + Engine::Vector4(b.Color) * wb +
                                        Engine::Vector4(c.Color) * wc;
            // The vertex is put on the dome rather than on the clouds, and q goes along as the
            // third texture part, so that the shader can divide it out for each pixel.
            vertices[i] = CloudsOverDomeVertex{onDome, Vector3(texture.X * q, texture.Y * q, q), color * q,
                                               Engine::Color(domeColor)};
        }
        float f = ViewFogFactor(p);
        Engine::Shader& shader = *cloudsOverDomeShader;
        shader.GetParameter("Transform")->SetValue(Engine::Matrix::CreateTranslation(p) * camera.ViewProjectionMatrix());
        // Fades the dome's colour into the fog just as DrawSkyDome does. The two must match, or
        // the clouds' edge would show as a step in the sky.
        shader.GetParameter("DomeScale")->SetValue(Engine::Vector4(1.0f - f));
        shader.GetParameter("DomeOffset")->SetValue(Engine::Vector4(viewFogColor) * f);
        shader.GetParameter("Texture")->SetValue(cloudTexture);
        shader.GetParameter("SamplerState")->SetValue(CloudSamplerState());
        Engine::GraphicsDevice::DepthStencilState(SkyDepthState());
        Engine::GraphicsDevice::RasterizerState(SkyRasterizerState());
        // No dome has been drawn beneath most of this area, so nothing can be blended with; the
        // vertices bring the dome's colour themselves.
        Engine::GraphicsDevice::BlendState(Engine::BlendState::Opaque());
        Engine::GraphicsDevice::DrawUserIndexedPrimitives(
            Engine::PrimitiveType::TriangleList, &shader, CloudsOverDomeVertex::Declaration(), vertices.data(),
            static_cast<int64_t>(vertices.size()), 0, static_cast<int>(vertices.size()), dome.UnderCloudIndices.data(),
            static_cast<int64_t>(dome.UnderCloudIndices.size()), 0, static_cast<int>(dome.UnderCloudIndices.size()));
    }

    // Draws the strike as a bundle of bright lines from a height of 260 down to its target. It
    // queues lines and leaves the flush to Draw.
    void SkySubsystem::DrawLightning(Camera& camera)
    {
        if (!lightningStrikePosition)
            return;
        Engine::SolidBatch3D* batch =
            renderer3D->GetSolidBatch(0, SkyDepthState(), SkyRasterizerState(), Engine::BlendState::Additive());
        Vector3 p = camera.ViewPosition();
        Engine::Color color = Engine::Color::White * (1.0f - ViewFogFactor(p));
        Vector3 s = *lightningStrikePosition;
        // The sideways direction as the viewer sees it, so the zig-zag lies across the view from
        // any side. Looking straight up or down it is zero, and the line runs without bends.
        Vector3 right = NormalizeOrZero(Vector3::Cross(camera.ViewDirection(), Vector3(0.0f, 1.0f, 0.0f)));
        float w = Engine::Vector4::Transform(Engine::Vector4(s, 1.0f), camera.ViewProjectionMatrix()).W;
        // The width of one pixel in world units at the strike's distance: w = 96, a viewport 1920
        // wide and a projection factor of 1 give 0.1.
        float pixel =
            2.0f * w / (static_cast<float>(Engine::GraphicsDevice::Viewport().Width) * camera.ProjectionMatrix().M11);
        // The strike fades by losing strands: 30 at full brightness, 15 at half, none below 1/30.
        int strands = static_cast<int>(lightningStrikeBrightness * 30.0f);
        // A strand adds a fifth of full light, so the core turns white where several overlap. The
        // topmost 5 units fade in, which hides the upper end.
        auto shade = [&](float y) { return color * (0.2f * MathHelpers::Saturate((260.0f - y) * 0.2f)); };
        for (int i = 0; i < strands; ++i)
        {
            // The strands are spread by about a pixel whatever the distance, and newly at each
            // draw, which makes the line flicker.
            float sideways = random.Normal(0.0f, pixel);
            float upwards = random.Normal(0.0f, pixel);
            Vector3 offset = sideways * right + upwards * Vector3(0.0f, 1.0f, 0.0f);
            // The zig-zag depends only on the strike and the height: every strand and frame share it.
            for (float y = 260.0f; y > s.Y;)
            {
                auto h = static_cast<uint32_t>(MathHelpers::Hash(
                    static_cast<int32_t>(Engine::IntArithmetic::SaturatingToInt(s.X + 100.0f * s.Z + 200.0f * y))));
                // The four bytes of the hash give the measures of one segment: the lowest its
                // length and, by its last bit, the side it bends to, the next the width of the
                // bend and the upper two the heights of its kinks.
                float segment = MathHelpers::Lerp(4.0f, 10.0f, static_cast<float>(h & 255) / 255.0f);
                float sign = (h & 1) != 0 ? -1.0f : 1.0f;
                float wiggle = MathHelpers::Lerp(0.05f, 0.2f, static_cast<float>((h >> 8) & 255) / 255.0f);
                // Both kinks lie close to the middle of the segment, so the line between them runs
                // almost level and makes the sharp jag.
                float y1 = y - segment * MathHelpers::Lerp(0.45f, 0.55f, static_cast<float>((h >> 16) & 255) / 255.0f);
                float y2 = y - segment * MathHelpers::Lerp(0.45f, 0.55f, static_cast<float>((h >> 24) & 255) / 255.0f);
                float y3 = y - segment;
                Vector3 p0 = Vector3(s.X, y, s.Z) + offset;
                Vector3 p1 = Vector3(s.X, y1, s.Z) + offset - segment * sign * wiggle * right;
                Vector3 p2 = Vector3(s.X, y2, s.Z) + offset + segment * sign * wiggle * right;
                Vector3 p3 = Vector3(s.X, y3, s.Z) + offset;
                batch->QueueLine(p0, p1, shade(y), shade(y1));
                batch->QueueLine(p1, p2, shade(y1), shade(y2));
                batch->QueueLine(p2, p3, shade(y2), shade(y3));
                // A segment is 4 to 10 long, so the loop comes to an end; the last one may run up
                // to 10 below the target.
                y -= segment;
            }
        }
    }

    // Depends on skyVisible, which SetupViewFog decides for each view, so the answer is right for
    // a view once its fog has been set up. Mode 2 switches the sky off.
    bool SkySubsystem::PaintsSky() const
    {
        return drawSkyEnabled && skyVisible && SettingsManager::SkyRenderingMode() != 2;
    }

    // How much of position the fog hides from viewPosition, from 0 for none to 1 for all of it. It
    // uses the fog of the view set up last.
    float SkySubsystem::CalculateFog(const Vector3& viewPosition, const Vector3& position) const
    {
        Vector3 v = viewPosition - position;
        v.Y *= fogYMultiplier;
        float length = v.Length();
        float layer = MeanLayerDensity(viewPosition.Y, position.Y) * viewFogDensity * length;
        // The haze is limited to 0..1 on its own before the layer is added, since nearer than its
        // start it would be negative and take fog away. With a start of 64 and a density of 1/64,
        // a point 96 away gets 0.5.
        return MathHelpers::Saturate(MathHelpers::Saturate(viewHazeDensity * (length - viewHazeStart)) + layer);
    }

    // The layer's part of CalculateFog, without the haze.
    float SkySubsystem::CalculateLayerFog(const Vector3& viewPosition, const Vector3& position) const
    {
        Vector3 v = viewPosition - position;
        v.Y *= fogYMultiplier;
        return MathHelpers::Saturate(MeanLayerDensity(viewPosition.Y, position.Y) * viewFogDensity * v.Length());
    }

    // Daylight as 0..1 for a time of the day: 0 at night, rising evenly over the dawn, 1 by day
    // and falling evenly over the dusk.
    float SkySubsystem::CalculateLightIntensity(float t) const
    {
        const TimeOfDaySubsystem& day = *timeOfDay;
        if (IntervalUtils::IsBetween(t, day.NightStart(), day.DawnStart()))
            return 0.0f;
        if (IntervalUtils::IsBetween(t, day.DawnStart(), day.DayStart()))
            return IntervalUtils::Interval(day.DawnStart(), t) / day.DawnInterval();
        if (IntervalUtils::IsBetween(t, day.DayStart(), day.DuskStart()))
            return 1.0f;
        // Reached when the other three spans are ruled out, so t lies in the dusk.
        return 1.0f - IntervalUtils::Interval(day.DuskStart(), t) / day.DuskInterval();
    }

    // The colour of the clear sky in a direction, before the view's fog is laid over it. It reads
    // the time, the weather, a current strike and the layer's density, so the density must be set
    // before the fog's own colours are made from it.
    Engine::Color SkySubsystem::CalculateSkyColor(const Vector3& direction, int temperature) const
    {
        float t = timeOfDay->TimeOfDay();
        float o = OvercastFactor();
        Vector3 d = NormalizeOrZero(direction);
        // Straight up or down there is no side for the twilight tints.
        Engine::Vector2 h(d.X, d.Z);
        if (h.LengthSquared() > 0.0f)
            h = Engine::Vector2::Normalize(h);
        float light = CalculateLightIntensity(t);
        // Cold places, towards 0, get a paler and greyer sky; warm ones, from 15 on, a deeper
        // blue.
        float w = MathHelpers::Saturate(static_cast<float>(temperature) / 15.0f);
        const Vector3 overcast(0.65f, 0.68f, 0.70f);
        Vector3 zenith = Lerp(Lerp(Vector3(0.33f, 0.39f, 0.46f), Vector3(0.15f, 0.30f, 0.56f), w), overcast, o) * light;
        Vector3 horizon =
            Lerp(Lerp(Vector3(0.79f, 0.83f, 0.88f), Vector3(0.64f, 0.77f, 0.91f), w), overcast, o) * light;
        if (lightningStrikePosition)
        {
            // A strike lifts the zenith to at least its own brightness. The maximum keeps a day
            // sky that is already brighter from being darkened.
            float b = lightningStrikeBrightness;
            zenith =
                Vector3(MathHelpers::Max(b, zenith.X), MathHelpers::Max(b, zenith.Y), MathHelpers::Max(b, zenith.Z));
        }
        // An overcast sky hides the twilight tints.
        float dawn = DawnGlow(t) * (1.0f - o);
        float dusk = DuskGlow(t) * (1.0f - o);
        // The dawn tints the side where the sun rises (-X), the dusk the side where it sets (+X).
        const Vector3 glow(1.0f, 0.3f, -0.2f);
        // The square narrows the tint to its side: straight towards the sun it is full, 45 degrees
        // off it is half and on the far side it is 0. The tint's negative blue takes blue away and
        // turns the horizon orange.
        horizon = horizon + glow * dawn * MathHelpers::Sqr(MathHelpers::Saturate(-h.X)) +
                  glow * dusk * MathHelpers::Sqr(MathHelpers::Saturate(h.X));
        // Up to 0.1 in height, about 6 degrees, the horizon's colour stands alone; from 0.5, which
        // is 30 degrees, the zenith's does.
        float e = MathHelpers::Saturate((d.Y - 0.1f) / 0.4f);
        return Engine::Color(Lerp(horizon, zenith, e));
    }

    void SkySubsystem::UpdateLightValues()
    {
        visibilityRange = static_cast<float>(SettingsManager::VisibilityRange());
        skyLightIntensity = CalculateLightIntensity(timeOfDay->TimeOfDay());
        const int* table = moonPhase == FullMoon ? fullMoonSkyLightValues : skyLightValues;
        // The intensity lies in 0..1 for any time of day; a value outside it (a NaN among them)
        // still picks an entry of the table.
        float intensity = skyLightIntensity >= 0.0f ? std::min(skyLightIntensity, 1.0f) : 0.0f;
        // An intensity of 0.6 picks entry 3 and with it level 11, under any moon; the tables
        // differ in their first three entries.
        skyLightValue = table[static_cast<int>(MathHelpers::Round(5.0f * intensity))];
    }

    void SkySubsystem::UpdateMoonPhase()
    {
        // The phase moves on once a day, half a day after the day count passes a whole number.
        double n = std::floor(timeOfDay->Day() - 0.5 + 5.0);
        // The remainder by 8, taken with floor so that a negative n also ends within 0..7. Day
        // 10.7 gives n = 15 and phase 7; day 0 gives n = 4, the full moon.
        double phase = n - std::floor(n / 8.0) * 8.0;
        moonPhase = Engine::IntArithmetic::SaturatingToInt(phase);
    }

    // Sets the fog, the haze, their colour and the sky's visibility for one view. There are three
    // cases: the eye in water, in magma, or in the open. All of them write the same fields, since
    // these still hold the values of the view before.
    void SkySubsystem::SetupViewFog(Camera& camera)
    {
        viewUnderWaterDepth = 0.0f;
        viewUnderMagmaDepth = 0.0f;
        Vector3 p = camera.ViewPosition();
        int x = Terrain::ToCell(p.X);
        int y = Terrain::ToCell(p.Y);
        int z = Terrain::ToCell(p.Z);
        FluidLikeBlock* fluid = nullptr;
        if (std::optional<float> surface = fluids->GetSurfaceHeight(x, y, z, fluid))
        {
            // The eye counts as inside water up to 0.1 above its surface, inside magma up to 1.0.
            if (dynamic_cast<Fluid18Block*>(fluid))
                viewUnderWaterDepth = *surface + 0.1f - p.Y;
            else if (dynamic_cast<Fluid92Block*>(fluid))
                viewUnderMagmaDepth = *surface + 1.0f - p.Y;
        }
        const Terrain& cells = *terrain->Terrain();
        if (viewUnderWaterDepth > 0.0f)
        {
            int humidity = cells.Humidity(x, z);
            // The stored temperature belongs to the column; the offset adjusts it to the height of
            // the eye.
            int temperature = cells.Temperature(x, z) + WeatherSubsystem::HeightTemperatureOffset(y);
            Engine::Color waterColor = BlockTintMap::FluidTintMap.Lookup(temperature, humidity);
            // Humidity 0 gives 1 and 15 gives 0.5, so water in dry places is the clearer one.
            float a = MathHelpers::Lerp(1.0f, 0.5f, static_cast<float>(humidity) / 15.0f);
            // Down to a depth of 2 the light is whole; it then falls to a fifth at about 15.3 and
            // stays there.
            float b = MathHelpers::Lerp(1.0f, 0.2f, MathHelpers::Saturate(0.075f * (viewUnderWaterDepth - 2.0f)));
            float c = MathHelpers::Lerp(0.33f, 1.0f, skyLightIntensity);
            viewHazeStart = 0.0f;
            // The darker the water, the thicker its haze: at a density of 0.25 everything is
            // hidden from 4 away, at 0.1 from 10.
            viewHazeDensity = MathHelpers::Lerp(0.25f, 0.1f, a * b * c);
            // No layer under water. Its top is still kept above its bottom, so that the layer has
            // a height, and the density of 0 makes it vanish.
            viewFogDensity = 0.0f;
            viewFogBottom = 0.0f;
            viewFogTop = 1.0f;
            viewFogColor = Engine::Color::MultiplyRgb(waterColor, 0.66f * b * c);
            fogYMultiplier = 1.0f;
            skyVisible = false;
        }
        else if (viewUnderMagmaDepth > 0.0f)
        {
            viewHazeStart = 0.0f;
            // Hides everything from a distance of 0.1 on.
            viewHazeDensity = 10.0f;
            viewFogDensity = 0.0f;
            viewFogBottom = 0.0f;
            viewFogTop = 1.0f;
            viewFogColor = Engine::Color(255, 80, 0, 255);
            fogYMultiplier = 1.0f;
            skyVisible = false;
        }
        else
        {
            // Seeded again at each call, so that the draws below give the same layer in every view
            // and frame until the weather changes its seed. Their order is part of the result.
            fogRandom.Seed(weather->FogSeed());
            float s0 = fogRandom.Bool(0.66f) ? fogRandom.Float(62.0f, 82.0f) : fogRandom.Float(62.0f, 180.0f);
            float s1 = MathHelpers::Clamp(s0 + fogRandom.Float(-20.0f, 20.0f), 62.0f, 180.0f);
            float thickness = fogRandom.Bool(0.66f) ? fogRandom.Float(12.0f, 22.0f) : fogRandom.Float(12.0f, 80.0f);
            // The layer drifts from its first height to its second as the weather's fog moves on.
            viewFogBottom = MathHelpers::Lerp(s0, s1, weather->FogProgress());
            viewFogTop = viewFogBottom + thickness;
            viewFogDensity = MathHelpers::Sqr(weather->FogIntensity()) * fogRandom.Float(0.04f, 0.1f);
            int temperature = cells.Temperature(x, z);
            // Reads the density set just above, so it must come after it; otherwise the overcast
            // of the view before would colour this one.
            float o = OvercastFactor();
            float q = MathHelpers::Lerp(0.5f, 0.0f, o);
            float r = MathHelpers::Lerp(1.0f, 0.8f, o);
            // With a range of 128 in clear weather the haze begins at 64 and is complete at 128. A
            // full overcast begins it at the eye and completes it at 102.
            viewHazeStart = visibilityRange * q;
            // One over the length of the stretch from start to end, so that the haze reaches
            // exactly 1 at its end.
            viewHazeDensity = 1.0f / ((r - q) * visibilityRange);
            // The horizon all around, and the sky straight ahead on the horizon.
            Engine::Color horizonAverage = Engine::Color::Transparent;
            for (const Vector3& u : {Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), Vector3(-1.0f, 0.0f, 0.0f),
                                     Vector3(0.0f, 0.0f, -1.0f)})
                horizonAverage = horizonAverage + Engine::Color::MultiplyRgb(CalculateSkyColor(u, temperature), 0.25f);
            // Set outright, because the fog's colour has to be opaque whatever the sum has left in
            // the alpha.
            horizonAverage.A(255);
            Vector3 direction = camera.ViewDirection();
            // The height is taken out of the direction, so that looking up or down does not change
            // the fog's colour.
            Engine::Color viewColor = CalculateSkyColor(Vector3(direction.X, 0.0f, direction.Z), temperature);
            float viewFog = CalculateLayerFog(p, p + Vector3(1000.0f, 150.0f, 0.0f));
            // In thin fog the colour follows the side one looks to and so meets the sky behind it;
            // in thick fog it nears the mean of all sides and hardly changes as the eye turns.
            viewFogColor = Engine::Color::Lerp(viewColor, horizonAverage, viewFog);
            // Scales the height difference in distances for the fog. A range of 128 gives 0.5 in
            // dry weather, so that the ground seen from high up stays clearer, and 1 in full rain;
            // the fourth power holds the change back until the rain is heavy.
            fogYMultiplier = MathHelpers::Lerp(visibilityRange / 256.0f, visibilityRange / 128.0f,
                                               MathHelpers::Pow(weather->PrecipitationIntensity(), 4.0f));
            skyVisible = true;
        }
        if (!drawFogEnabled)
        {
            // Done last and for the densities alone: the colours and the sky's visibility keep
            // what was worked out with the fog, so the view under water still hides the sky.
            viewHazeDensity = 0.0f;
            viewFogDensity = 0.0f;
        }
    }

    // The pixels this view may clear. Callers have to expect an empty area, when the view is
    // clipped away altogether.
    Engine::Rectangle SkySubsystem::ViewArea(Camera& camera)
    {
        // The view's rectangle on the target, in whole pixels (those whose centres it covers), as far
        // as the widget tree's clipping lets it show.
        const Engine::Matrix m = camera.ViewportMatrix();
        Engine::Vector2 a = Engine::Vector2::Transform(Engine::Vector2(0.0f, 0.0f), m);
        Engine::Vector2 b = Engine::Vector2::Transform(camera.ViewportSize(), m);
        // A pixel belongs to the area if its centre does: an edge at 10.4 starts at pixel 10, one
        // at 10.6 at pixel 11. Two views sharing an edge thus neither overlap nor leave a gap.
        auto pixel = [](float v) { return Engine::IntArithmetic::SaturatingToInt(std::ceil(v - 0.5f)); };
        // The smaller and the larger are picked anew, since the matrix may mirror or turn the
        // view.
        int left = pixel(std::min(a.X, b.X)), right = pixel(std::max(a.X, b.X));
        int top = pixel(std::min(a.Y, b.Y)), bottom = pixel(std::max(a.Y, b.Y));
        return Engine::Rectangle::Intersection(Engine::Rectangle(left, top, right - left, bottom - top),
                                               Engine::GraphicsDevice::ScissorRectangle());
    }

    // Takes the sky's place where it is not painted, so that distant terrain fades into the same
    // colour that lies behind it.
    void SkySubsystem::FillWithFogColor(Camera& camera)
    {
        Engine::Rectangle area = ViewArea(camera);
        if (area.Width > 0 && area.Height > 0)
            Engine::GraphicsDevice::ClearArea(area, viewFogColor, std::nullopt);
    }

    // How grey the sky is, from 0 to 1. Dense fog counts like rain: a layer density of 0.033 alone
    // makes a full overcast. Through that density it belongs to the view set up last.
    float SkySubsystem::OvercastFactor() const
    {
        return MathHelpers::Saturate(weather->PrecipitationIntensity() + 30.0f * viewFogDensity);
    }

    float SkySubsystem::GlowAmplitude() const
    {
        // Twilights glow least in the third season and most half a year from its middle.
        float start = SeasonSubsystem::SeasonStarts[2];
        float end = SeasonSubsystem::SeasonStarts[3];
        // How far the time of the year lies outside the third season, negative inside it. At 0.4
        // the distance to the middle, 0.625, is 0.225; less half the season, 0.125, that is 0.1,
        // which gives a strength of 0.59.
        float s =
            IntervalUtils::Distance(gameInfo->WorldSettings->TimeOfYear, IntervalUtils::Interpolate(start, end, 0.5f)) -
            0.5f * IntervalUtils::Interval(start, end);
        return MathHelpers::Lerp(0.1f, 0.75f, MathHelpers::LinearStep(-0.05f, 0.15f, s));
    }

    // Peaks in the middle of the dawn and falls evenly to 0 at both its ends; a quarter of the way
    // in it has half its strength. Outside the dawn the maximum holds it at 0.
    float SkySubsystem::DawnGlow(float t) const
    {
        return GlowAmplitude() *
               MathHelpers::Max(
                   1.0f - 2.0f * IntervalUtils::Distance(t, timeOfDay->Middawn()) / timeOfDay->DawnInterval(), 0.0f);
    }

    // The same course for the dusk, around its own middle.
    float SkySubsystem::DuskGlow(float t) const
    {
        return GlowAmplitude() *
               MathHelpers::Max(
                   1.0f - 2.0f * IntervalUtils::Distance(t, timeOfDay->Middusk()) / timeOfDay->DuskInterval(), 0.0f);
    }

    // The mean density of the fog layer between two heights, by which the fog functions multiply
    // the length of the line of sight. This spares them stepping along the line. The order of the
    // heights does not matter.
    float SkySubsystem::MeanLayerDensity(float y1, float y2) const
    {
        float bottom = viewFogBottom;
        float top = viewFogTop;
        // A layer without height holds no fog, and dividing by that height would fail; a NaN bound
        // ends here too.
        if (!(top > bottom))
            return 0.0f;
        if (y1 == y2)
        {
            // The density at that height: the slope of the layer's smooth rise.
            float t = MathHelpers::LinearStep(bottom, top, y1);
            // What the quotient below tends to as the heights meet, where it would itself be 0 /
            // 0. It is 0 at both edges of the layer and 1.5 in its middle.
            return 6.0f * t * (1.0f - t);
        }
        // The layer's density integrated over height rises smoothly from the bottom to the top.
        auto integral = [&](float y) { return bottom + (top - bottom) * MathHelpers::SmoothStep(bottom, top, y); };
        // For a layer from 60 to 80, a line from 60 to 80 gives 20 / 20 = 1 and one from 60 to 100
        // gives 20 / 40 = 0.5, as half of it lies in clear air. Between two heights above the
        // layer, or two below it, the difference is 0.
        return (integral(y1) - integral(y2)) / (y1 - y2);
    }
} // namespace Game
