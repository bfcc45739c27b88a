/*
 * Recycles four drop records in one terrain column as they fall past a view's camera, and hands
 * those that land to the weather's splash pools. Simulate refreshes cached weather and cell data,
 * checks that the column lies ahead of the camera, then moves, retires and respawns drops; Draw
 * queues what Simulate left active. Leaving sight or switching between rain and snow sets
 * needsReset, and the next visible step then calls Reset, which forgets the drops and the last
 * camera height so that the whole window is filled anew. Draw reaches its batch through Owner, so
 * the shaft must have been added to a subsystem first.
 */
#include "game/subsystems/particles/PrecipitationShaftParticleSystem.h"

#include <cmath>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/Texture.h"
#include "engine/math/BoundingBox.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Ray3.h"
#include "engine/media/ContentCache.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/RainSplashParticleSystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"

namespace Game
{
    using Engine::MathHelpers;
    using Engine::Vector2;
    using Engine::Vector3;

    // The view, weather and random generator are held as plain pointers, so they must outlive the
    // shaft. Rain is just a placeholder until Reset asks the weather, and the lowest() values make
    // the first Simulate refresh its cached data.
    PrecipitationShaftParticleSystem::PrecipitationShaftParticleSystem(GameViewWidget& view, WeatherSubsystem& weather,
                                                                       Engine::RandomGenerator& random,
                                                                       Engine::Point2 column)
        : weather(&weather), view(&view), random(&random), type(PrecipitationType::Rain),
          lastRefreshTime(std::numeric_limits<double>::lowest()), lastSkyLight(std::numeric_limits<float>::lowest()),
          column(column)
    {
        Reset();
    }

    PrecipitationShaftParticleSystem::~PrecipitationShaftParticleSystem() = default;

    // Reads the precipitation type afresh and rebuilds all that depends on it. The cached
    // intensity, yLimit and cell values are left alone, because Simulate has refreshed them before
    // it gets here.
    void PrecipitationShaftParticleSystem::Reset()
    {
        PrecipitationShaftInfo info = weather->GetPrecipitationShaftInfo(column.X, column.Y);
        type = info.Type;
        lastCameraY.reset();
        // A random start below 1 keeps neighbouring columns from releasing their drops in step.
        emissionAccumulator = random->Float(0.0f, 0.9f);
        // The batch is tied to the texture, which may change below, so Draw has to fetch it again.
        batch = nullptr;
        lastSkyLight = std::numeric_limits<float>::lowest();
        using TexturePtr = std::shared_ptr<Engine::Texture>;
        if (type == PrecipitationType::Rain)
        {
            // This is the mean of the drop speeds drawn below (8 to 12) and sets the emission
            // rate; the drops themselves move at their own Speed. Snow does the same with 1.75 for
            // 0.5 to 3.
            fallSpeed = 10.0f;
            dropSize = Vector2(0.02f, 0.15f);
            texture = Engine::ContentCache::Get<TexturePtr>(RainTextureName);
            for (Drop& drop : drops)
            {
                drop.IsActive = false;
                // Three corners suffice for a raindrop: two at the bottom of the wedge and the tip
                // in the middle of the top edge. TexCoord3 is not used for rain.
                drop.TexCoord0 = Vector2(0.0f, 1.0f);
                drop.TexCoord1 = Vector2(1.0f, 1.0f);
                drop.TexCoord2 = Vector2(0.5f, 0.0f);
                drop.Speed = random->Float(8.0f, 12.0f);
            }
        }
        else if (type == PrecipitationType::Snow)
        {
            fallSpeed = 1.75f;
            dropSize = Vector2(0.07f, 0.07f);
            texture = Engine::ContentCache::Get<TexturePtr>(SnowSplashParticleSystem::TextureName);
            for (Drop& drop : drops)
            {
                drop.IsActive = false;
                drop.TextureSlot = static_cast<uint8_t>(random->Int(0, 15));
                // The low two bits of the slot give the sheet column and the next two the row:
                // slot 6 is column 2, row 1, so its corner is at (0.5, 0.25). The slot is kept
                // because the landed flake must show the same picture.
                Vector2 base =
                    Vector2(static_cast<float>(drop.TextureSlot & 3), static_cast<float>(drop.TextureSlot >> 2)) *
                    0.25f;
                drop.TexCoord0 = base;
                drop.TexCoord1 = base + Vector2(0.25f, 0.0f);
                drop.TexCoord2 = base + Vector2(0.25f, 0.25f);
                drop.TexCoord3 = base + Vector2(0.0f, 0.25f);
                drop.Speed = random->Float(0.5f, 3.0f);
            }
        }
        else
            throw Engine::InvalidOperationException("Unknown precipitation type.");
    }

    // Works out where a drop comes to rest and whether it leaves a mark there, from the cell
    // values Simulate cached. It runs when the drop reaches the column's top, and the result then
    // stays with the drop even if yLimit changes later.
    void PrecipitationShaftParticleSystem::ComputeLanding(Drop& drop)
    {
        drop.LandingY = static_cast<float>(yLimit);
        drop.CanSplash = true;
        const BlockType* top = BlockRegistry::Block(topCellValue);
        if (!top->IsTransparent)
            return;
        // Through a see-through top cell the drop lands on whatever box of it lies below the drop.
        Engine::Ray3 ray(Vector3(drop.Position.X - static_cast<float>(column.X), 1.0f,
                                 drop.Position.Z - static_cast<float>(column.Y)),
                         Vector3(0.0f, -1.0f, 0.0f));
        // The ray starts at the cell's top face in cell-local coordinates and points down by one
        // unit, so the hit distance is the drop below yLimit. With yLimit 65 and a box whose top
        // is at 0.25, the hit is 0.75 and the drop lands at 64.25.
        int boxIndex = 0;
        Engine::BoundingBox box;
        if (std::optional<float> hit = top->RaycastBoxes(ray, weather->Terrain(), topCellValue, false, boxIndex, box))
        {
            drop.LandingY -= *hit;
            return;
        }
        // The drop missed the boxes of the top cell and falls through to its floor, which is the
        // top of the second cell. If that cell can be seen through as well, there is no surface to
        // splash on and the drop just vanishes.
        drop.LandingY -= 1.0f;
        if (BlockRegistry::Block(secondCellValue)->SeeThroughFace(nullptr, 4, secondCellValue))
            drop.CanSplash = false;
    }

    bool PrecipitationShaftParticleSystem::Simulate(float dt)
    {
        double now = weather->GameClock()->GameTime();
        float skyLight = weather->Sky()->SkyLightIntensity();
        // Weather and terrain lookups are limited to one per second of game time, unless the sky
        // light has shifted by more than 0.1. Reset puts lastSkyLight back to its lowest value, so
        // a refresh also follows on the step after a reset.
        if (now - lastRefreshTime > 1.0 || std::abs(lastSkyLight - skyLight) > 0.1f)
        {
            lastRefreshTime = now;
            lastSkyLight = skyLight;
            PrecipitationShaftInfo info = weather->GetPrecipitationShaftInfo(column.X, column.Y);
            intensity = info.Intensity;
            yLimit = info.YLimit;
            const Terrain& cells = *weather->Terrain()->Terrain();
            // yLimit is the height of the top cell's upper face, so the cell itself is at yLimit -
            // 1 and the one beneath it at yLimit - 2.
            topCellValue = cells.ReadCell(column.X, yLimit - 1, column.Y);
            secondCellValue = cells.ReadCell(column.X, yLimit - 2, column.Y);
            if (info.Type != type)
                needsReset = true;
        }
        Camera* camera = view->ActiveCamera();
        if (camera == nullptr)
            return false;
        Vector3 p = camera->ViewPosition();
        Vector3 d = camera->ViewDirection();
        // With no drops falling, there is nothing to do when it is dry or the column's top reaches
        // the upper edge of the window. Drops already in the air are still carried on after the
        // intensity falls to zero, since isIdle is then false.
        if (isIdle && (intensity <= 0.0f || static_cast<float>(yLimit) >= p.Y + 5.0f))
            return false;

        // Only the columns ahead of the camera, seen from a little behind it, fall.
        Vector2 forward(d.X, d.Z);
        // Looking straight up or down leaves no horizontal direction to normalize, so a fixed one
        // stands in.
        forward = forward.LengthSquared() > 0.0f ? Vector2::Normalize(forward) : Vector2(1.0f, 0.0f);
        Vector2 toColumn(static_cast<float>(column.X) + 0.5f - p.X + 0.7f * forward.X,
                         static_cast<float>(column.Y) + 0.5f - p.Z + 0.7f * forward.Y);
        toColumn = toColumn.LengthSquared() > 0.0f ? Vector2::Normalize(toColumn) : forward;
        // A dot product above 0.5 means within 60 degrees of the view direction. The 0.7 step back
        // keeps close columns in: one whose centre is 1 unit directly to the side gives 0.7 /
        // 1.22, about 0.57, and still counts.
        isVisible = Vector2::Dot(forward, toColumn) > 0.5f;
        if (!isVisible)
        {
            needsReset = true;
            return false;
        }
        if (needsReset)
        {
            needsReset = false;
            Reset();
        }

        // The drops fall through the window around the camera; a newly entered band is filled at once.
        float keepLow = p.Y - 5.0f, keepHigh = p.Y + 5.0f;
        float fillLow = keepLow, fillHigh = keepHigh;
        // Without a remembered height the whole window is filled. Otherwise the band is what the
        // camera's move uncovered: rising from 60 to 65 gives 65 to 70, and at intensity 1 that
        // asks for 5 / 10 * 4 = 2 drops.
        if (lastCameraY)
        {
            if (p.Y < *lastCameraY)
                fillHigh = *lastCameraY - 5.0f;
            else
                fillLow = *lastCameraY + 5.0f;
        }
        float fill = (fillHigh - fillLow) / 10.0f * DropsCount * intensity;
        int n = static_cast<int>(fill);
        // The fraction becomes a chance of one more drop, so slow camera moves still get the right
        // number on average.
        if (random->Float(0.0f, 1.0f) < fill - static_cast<float>(n))
            ++n;
        lastCameraY = p.Y;

        // Keeps about four drops per ten units of height at full intensity: rain gains 4 / 10 * 10
        // = 4 drops a second, snow 0.7.
        emissionAccumulator += DropsCount * intensity / 10.0f * fallSpeed * dt;
        // Cleared again below by a drop that moves; one born in this step counts from the next
        // step on.
        isIdle = true;
        // Snowflakes stop slightly above the surface, and the settled flake is laid at that same
        // height.
        float offset = type == PrecipitationType::Snow ? 0.03f : 0.0f;
        for (Drop& drop : drops)
        {
            if (drop.IsActive)
            {
                if (drop.LandingY == 0.0f && drop.Position.Y <= static_cast<float>(yLimit) + offset)
                    ComputeLanding(drop);
                bool landed = drop.LandingY != 0.0f && drop.Position.Y <= drop.LandingY + offset;
                if (!landed && drop.Position.Y >= keepLow && drop.Position.Y <= keepHigh)
                {
                    drop.Position.Y -= drop.Speed * dt;
                    isIdle = false;
                    continue;
                }
                drop.IsActive = false;
                if (landed && drop.CanSplash)
                {
                    Vector3 at(drop.Position.X, drop.LandingY + offset, drop.Position.Z);
                    if (type == PrecipitationType::Rain)
                    {
                        if (random->Bool(0.5f))
                            weather->RainSplashParticles()->AddSplash(topCellValue, weather->RainColor(), at);
                    }
                    else
                        weather->SnowSplashParticles()->AddFlake(topCellValue, weather->SnowColor(), drop.TextureSlot,
                                                                 at, dropSize);
                }
            }
            else if (n >= 1 || emissionAccumulator >= 1.0f)
            {
                float x = static_cast<float>(column.X) + random->Float(0.0f, 1.0f);
                float y;
                if (n >= 1)
                {
                    y = random->Float(fillLow, fillHigh);
                    --n;
                }
                else
                {
                    // Spreading new drops over the distance fallen in one step avoids visible
                    // layers: rain with dt 0.05 starts within the top 0.5 units.
                    y = random->Float(p.Y + 5.0f - fallSpeed * dt, p.Y + 5.0f);
                    emissionAccumulator -= 1.0f;
                }
                float z = static_cast<float>(column.Y) + random->Float(0.0f, 1.0f);
                drop.Position = Vector3(x, y, z);
                // A drop born under the column's top is wasted.
                drop.IsActive = y >= static_cast<float>(yLimit);
                drop.LandingY = 0.0f;
            }
        }
        // Whole drops that found no free record are discarded instead of piling up into a later
        // burst; the fraction carries over.
        emissionAccumulator -= std::floor(emissionAccumulator);
        return false;
    }

    void PrecipitationShaftParticleSystem::Draw(Camera& camera)
    {
        if (!isVisible || isIdle || camera.GameWidget() != view)
            return;
        if (batch == nullptr)
            batch = Owner->BatchRenderer().GetTexturedBatch(texture, false, 0, Engine::DepthStencilState::ReadOnly(),
                                                            nullptr, Engine::BlendState::PremultipliedAlpha(),
                                                            ParticleSubsystem::SamplerState());
        Vector3 p = camera.ViewPosition();
        Vector3 d = camera.ViewDirection();
        float top = p.Y + 5.0f;
        // The cross product vanishes when the camera looks straight up or down, hence the fixed
        // axis on the next line.
        Vector3 right = Vector3::Cross(d, Vector3(0.0f, 1.0f, 0.0f));
        right = right.LengthSquared() > 0.0f ? Vector3::Normalize(right) : Vector3(1.0f, 0.0f, 0.0f);
        Vector3 up =
            type == PrecipitationType::Rain ? Vector3(0.0f, 1.0f, 0.0f) : Vector3::Normalize(Vector3::Cross(d, right));
        // dropSize holds half extents, so a raindrop is 0.04 wide and 0.3 tall.
        Vector3 a = right * dropSize.X;
        Vector3 b = up * dropSize.Y;
        Engine::Color base = type == PrecipitationType::Rain ? weather->RainColor() : weather->SnowColor();
        for (const Drop& drop : drops)
        {
            if (!drop.IsActive)
                continue;
            // Drops fade in over their first units below the top of the window.
            Engine::Color color = base * MathHelpers::Min(0.6f * (top - drop.Position.Y), 1.0f);
            const Vector3& q = drop.Position;
            if (type == PrecipitationType::Snow)
                batch->QueueQuad(q - a - b, q + a - b, q + a + b, q - a + b, drop.TexCoord0, drop.TexCoord1,
                                 drop.TexCoord2, drop.TexCoord3, color);
            else
                batch->QueueTriangle(q - a - b, q + a - b, q + b, drop.TexCoord0, drop.TexCoord1, drop.TexCoord2,
                                     color);
        }
    }
} // namespace Game
