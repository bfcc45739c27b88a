/*
 * Searches the columns under a shadow for block tops, queues a textured quad on each top it finds
 * and draws the queue when the subsystem's turn comes. QueueShadow finds the tops and weighs the
 * darkness, QueueShadowQuad maps the round spot onto them and Draw flushes the batch. Shadows for
 * a view must be queued before its Draw, and Load must have found the terrain and the sky, as both
 * are read for each shadow.
 */
#include "game/subsystems/sky/ShadowSubsystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TexturedBatch2D.h"
#include "engine/math/Color.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Vector2.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/Camera.h"

namespace Game
{
    namespace
    {
        constexpr int ShadowDrawOrders[] = {200};
        constexpr int ShadowWater = Contents::Water;
        constexpr float MaxDistance = 48.0f;

        // A soft round spot: opaque in the middle, fading to nothing at the rim (alpha premultiplied).
        std::shared_ptr<Engine::Texture> MakeShadowTexture()
        {
            constexpr int size = 32;
            std::vector<Engine::Color> pixels(static_cast<std::size_t>(size * size));
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    // Pixel centres are mapped to -1..1, so the spot is symmetrical; the corner
                    // pixels lie outside the unit circle and come out as 0.
                    float dx = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f;
                    float dy = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
                    float r = std::sqrt(dx * dx + dy * dy);
                    float a = Engine::MathHelpers::Saturate(1.0f - r);
                    // Eases both the middle and the rim, so that no edge shows: 0.5 stays 0.5,
                    // while 0.25 falls to 0.16.
                    a = a * a * (3.0f - 2.0f * a);
                    auto v = static_cast<std::uint8_t>(std::lround(255.0f * a));
                    pixels[static_cast<std::size_t>(y * size + x)] = Engine::Color(v, v, v, v);
                }
            auto texture = std::make_shared<Engine::Texture>(size, size, 1, Engine::TextureFormat::Rgba8888);
            texture->SetData(0, pixels);
            return texture;
        }
    } // namespace

    ShadowSubsystem::ShadowSubsystem() : primitives(std::make_unique<Engine::BatchRenderer3D>()) {}

    ShadowSubsystem::~ShadowSubsystem() = default;

    void ShadowSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        sky = Container()->FindSubsystem<SkySubsystem>(true);
    }

    std::span<const int> ShadowSubsystem::DrawOrders() const
    {
        return ShadowDrawOrders;
    }

    int ShadowSubsystem::QueuedQuadsCount() const
    {
        // A quad is two triangles and so six indices. The batch does not exist until the first
        // shadow strong enough to be queued.
        return shadowBatch != nullptr ? shadowBatch->TriangleIndices.Count() / 6 : 0;
    }

    // Visits the cells under the square around position and passes each box top that takes the
    // shadow to QueueShadowQuad. The darkness is a product of distance, fog, height and the
    // block's own factor, so any one of them at 0 removes the quad.
    void ShadowSubsystem::QueueShadow(Camera& camera, const Engine::Vector3& position, float diameter, float strength)
    {
        if (!SettingsManager::GraphicsSwitchB())
            return;
        Engine::Vector3 view = camera.ViewPosition();
        // Compared as a square, which spares the root for the shadows that are too far away.
        float d2 = Engine::Vector3::DistanceSquared(view, position);
        if (d2 > MaxDistance * MaxDistance)
            return;
        // Full strength up to three quarters of the range, then a straight fall to nothing: 1 at a
        // distance of 36, 0.5 at 42 and 0 at 48.
        float attenuation = Engine::MathHelpers::Saturate(4.0f * (1.0f - std::sqrt(d2) / MaxDistance));
        float fog = 1.0f - sky->CalculateFog(view, position);
        const Terrain& cells = *terrain->Terrain();
        float r = diameter / 2.0f;
        int x0 = Terrain::ToCell(position.X - r), x1 = Terrain::ToCell(position.X + r);
        int z0 = Terrain::ToCell(position.Z - r), z1 = Terrain::ToCell(position.Z + r);
        // An entity above cell 255 is searched from that cell down, and the loop below stops at
        // cell 0, so no cell outside 0..255 in height is read.
        int top = std::min(Terrain::ToCell(position.Y), 255);
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z)
                for (int y = top; y >= std::max(top - 2, 0); --y)
                {
                    int value = cells.ReadCell(x, y, z);
                    int content = CellValue::Content(value);
                    const BlockType* block = BlockRegistry::Block(value);
                    const float factor = block != nullptr ? block->AreaEffectStrength : 0.0f;
                    // Written this way round so that a NaN strength counts as none.
                    if (!(factor > 0.0f))
                    {
                        // The water's surface ends the column's shadow; other blocks let it pass.
                        if (content == ShadowWater)
                            break;
                        continue;
                    }
                    for (const Engine::BoundingBox& box : block->GetCollisionBoxes(terrain, value))
                    {
                        float surface = static_cast<float>(y) + box.Max.Y;
                        // The height of the shadow's origin above this top. A top up to 0.2 higher
                        // than the origin still takes the shadow, which tolerates an entity sunk
                        // slightly into it. A top level with the eye or above it would be seen
                        // from its edge or from below and is left out.
                        float h = position.Y - surface;
                        if (h <= -0.2f || view.Y - surface <= 0.0f)
                            continue;
                        // Lifts the quad off the block's face so that the two do not flicker
                        // through each other. The lift grows with the eye's height over the face,
                        // as depth gets coarser with distance: 1 above gives 0.01 and 10 above
                        // gives 0.1.
                        float offset = std::max(0.01f * (view.Y - surface), 0.005f);
                        // The shadow is full on the surface, half as dark at 1 above it and gone
                        // at 2; a slightly negative height counts as full.
                        float fade = Engine::MathHelpers::Saturate(1.0f - h / 2.0f);
                        float fx = static_cast<float>(x), fz = static_cast<float>(z), sy = surface + offset;
                        const Engine::Vector3 corners[4] = {{fx + box.Min.X, sy, fz + box.Min.Z},
                                                            {fx + box.Max.X, sy, fz + box.Min.Z},
                                                            {fx + box.Max.X, sy, fz + box.Max.Z},
                                                            {fx + box.Min.X, sy, fz + box.Max.Z}};
                        QueueShadowQuad(corners, position, diameter,
                                        0.4f * factor * strength * attenuation * fog * fade);
                    }
                    // The first block with a strength ends the column even if none of its boxes
                    // took a quad, so a shadow does not reach through it to a block below.
                    break;
                }
    }

    void ShadowSubsystem::QueueShadowQuad(const Engine::Vector3 (&corners)[4], const Engine::Vector3& position,
                                          float diameter, float alpha)
    {
        // Quads too faint to notice are dropped, and a NaN alpha fails the test too.
        if (!(alpha > 0.02f))
            return;
        // The texture is made on the first shadow, when drawing has begun.
        if (shadowBatch == nullptr)
        {
            shadowTexture = MakeShadowTexture();
            shadowBatch = primitives->GetTexturedBatch(shadowTexture, false, 0, Engine::DepthStencilState::ReadOnly(),
                                                       nullptr, nullptr, Engine::SamplerState::LinearClamp());
        }
        // The texture spans one diameter centred on position: a corner at position gets 0.5, one a
        // radius away gets 0 or 1. The quad covers the whole box top, so coordinates may lie
        // outside 0..1; clamping then repeats the nearly clear edge pixels and the spot still
        // looks round.
        Engine::Vector2 tc[4];
        for (int i = 0; i < 4; ++i)
            tc[i] = Engine::Vector2(0.5f + (corners[i].X - position.X) / diameter,
                                    0.5f + (corners[i].Z - position.Z) / diameter);
        shadowBatch->QueueQuad(corners[0], corners[1], corners[2], corners[3], tc[0], tc[1], tc[2], tc[3],
                               Engine::Color(0.0f, 0.0f, 0.0f, std::min(alpha, 1.0f)));
    }

    void ShadowSubsystem::Draw(Camera& camera, int)
    {
        primitives->Flush(camera.ViewProjectionMatrix(), true, INT_MAX);
    }
} // namespace Game
