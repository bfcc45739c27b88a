/*
 * Collects per-frame requests for full-view effects and paints them over the view whose player
 * data matches that of the component's own player. Update wipes the requests early in the frame,
 * other components then set or raise them, and Draw turns what is left into batches. The fluid
 * sheet is the exception: it is driven by the game time of the last change that Update noticed, so
 * it outlives the wipe. CoversView predicts from the same vignette factors as Draw whether the
 * result is opaque, so the two must change together. The 2D effects share one batch renderer, and
 * the frost uses a 3D one with the camera's projection.
 */
#include "game/components/models/ViewOverlaysComponent.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/RandomGenerator.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/platform/Time.h"
#include "engine/serialization/TextForms.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/player/PlayerComponent.h"
#include "game/shell/LightingTables.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"

namespace Game
{
    using Engine::Color;
    using Engine::MathHelpers;
    using Engine::Vector2;

    namespace
    {
        // With a single order, Draw and CoversView can ignore the order they are passed.
        constexpr int drawOrders[] = {1101};
        // The rows of the frost grid; its columns follow the view's proportions.
        constexpr int frostRows = 12;

        // Gives a colour with premultiplied alpha: the channels and the alpha shrink by the same
        // factor, as the PremultipliedAlpha blend state expects. Scaled(255, 64, 0, 0.5) gives
        // 128, 32, 0 with alpha 128, since lround takes 127.5 up.
        Color Scaled(unsigned char r, unsigned char g, unsigned char b, float factor)
        {
            // Orders may lie outside 0..1; without the clamp the products could leave 0..255 and
            // the casts to unsigned char would wrap.
            float f = MathHelpers::Saturate(factor);
            return Color(static_cast<unsigned char>(std::lround(r * f)), static_cast<unsigned char>(std::lround(g * f)),
                         static_cast<unsigned char>(std::lround(b * f)),
                         static_cast<unsigned char>(std::lround(255 * f)));
        }
    } // namespace

    // The seed given here has no lasting effect, because the frost code seeds the generator again
    // before each use.
    ViewOverlaysComponent::ViewOverlaysComponent()
        : renderer(std::make_unique<Engine::BatchRenderer2D>()),
          renderer3D(std::make_unique<Engine::BatchRenderer3D>()), random(0)
    {
    }

    // Defined here, where the renderer classes are complete; the header only forward-declares
    // them, and unique_ptr needs the full type to delete them.
    ViewOverlaysComponent::~ViewOverlaysComponent() = default;

    void ViewOverlaysComponent::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        sky = Container()->FindSubsystem<SkySubsystem>(true);
        player = Entity()->FindComponent<PlayerComponent>(true);
    }

    void ViewOverlaysComponent::Update(float)
    {
        // Water and magma share one flag, so passing straight from one into the other is no change
        // and starts no new sheet.
        bool nowInFluid = sky->ViewUnderWaterDepth() > 0.0f || sky->ViewUnderMagmaDepth() > 0.0f;
        // The time is stamped only on a transition. Because inFluid starts as false, a first
        // update with the eye already submerged counts as going in.
        if (nowInFluid != inFluid)
        {
            inFluid = nowInFluid;
            fluidChangeTime = clock->GameTime();
        }
        // Requests have to be made after this point in the frame to be seen by Draw.
        darkVignette = 0.0f;
        redVignette = 0.0f;
        greenVignette = 0.0f;
        centreMessage.clear();
        centreMessageFactor = 0.0f;
        bottomMessage.clear();
        bottomMessageFactor = 0.0f;
        creepingOverlayFactor = 0.0f;
    }

    void ViewOverlaysComponent::RaiseDarkVignette(float value)
    {
        // Taking the maximum makes the result independent of the order in which components ask;
        // the plain setter replaces the value instead.
        darkVignette = std::max(darkVignette, value);
    }
    void ViewOverlaysComponent::RaiseRedVignette(float value)
    {
        redVignette = std::max(redVignette, value);
    }
    void ViewOverlaysComponent::RaiseGreenVignette(float value)
    {
        greenVignette = std::max(greenVignette, value);
    }
    void ViewOverlaysComponent::RaiseCreepingOverlay(float value)
    {
        creepingOverlayFactor = std::max(creepingOverlayFactor, value);
    }

    std::span<const int> ViewOverlaysComponent::DrawOrders() const
    {
        return drawOrders;
    }

    float ViewOverlaysComponent::FluidSurfaceAlpha(float secondsSinceChange)
    {
        // Squaring makes the sheet fade fast at first and gently at the end: 0.66 at 0 s, 0.165 at
        // 2/3 s (s = 0.5), 0 from 4/3 s on.
        float s = MathHelpers::Saturate(1.0f - 0.75f * secondsSinceChange);
        return 0.66f * s * s;
    }

    float ViewOverlaysComponent::VignetteCentreFactor(float order)
    {
        // The centre stays clear up to an order of 0.5 and then catches up with the corners: 0.75
        // gives 0.5, and 1 gives 1.
        return MathHelpers::Saturate((order - 0.5f) * 2.0f);
    }

    bool ViewOverlaysComponent::IsFrostCellCovered(int x, int y, int cols, int rows, Vector2 d, float r0,
                                                   float intensity, float jitter)
    {
        // The cell's distance from the centre, 0 there and 1 at the corners.
        Vector2 q(2.0f * static_cast<float>(x) / static_cast<float>(std::max(cols - 1, 1)) - 1.0f,
                  2.0f * static_cast<float>(y) / static_cast<float>(std::max(rows - 1, 1)) - 1.0f);
        // At a corner q is (±1, ±1), so its scaled length equals r0 and r is 1. With d = (1, 1)
        // the middle of any side has r of about 0.71; with d = (1600, 900) the middle of the left
        // or right side has about 0.87 and that of the top or bottom about 0.49. r0 must not be
        // zero.
        float r = (q * d).Length() / r0;
        // A corner cell with jitter 0.03 freezes once the intensity passes 0.03, while a cell at r
        // = 0.5 with the same jitter waits until 0.53. The jitter breaks up the otherwise smooth
        // edge of the frost.
        return 1.0f - r + jitter < intensity;
    }

    bool ViewOverlaysComponent::IsVignetteOpaque(float centreFactor, float edgeFactor)
    {
        // Tests the rounded alpha that DrawVignette will really use, not the factor: 0.999 rounds
        // to 255 and counts as opaque, 0.998 rounds to 254 and does not. The alpha doesn't depend
        // on the colour, so black serves for every vignette.
        return Scaled(0, 0, 0, centreFactor).A() == 255 && Scaled(0, 0, 0, edgeFactor).A() == 255;
    }

    // The view and the component are matched by player data. The null test on the player's data
    // keeps a view without a player from matching a component that has none either.
    bool ViewOverlaysComponent::IsOwnView(Camera& camera) const
    {
        GameViewWidget* view = camera.GameWidget();
        return player != nullptr && view != nullptr && player->PlayerData() != nullptr &&
               view->PlayerData() == player->PlayerData();
    }

    bool ViewOverlaysComponent::CoversView(Camera& camera, int)
    {
        // The vignettes' triangles fill the viewport; an opaque one hides everything drawn before it.
        if (!IsOwnView(camera))
            return false;
        // The thresholds and factors repeat those in Draw. Red and dark are held back by their
        // centre, and so is green, whose corners are already full at 0.5; each therefore needs an
        // order of nearly 1.
        return (redVignette > 0.01f && IsVignetteOpaque(VignetteCentreFactor(redVignette), redVignette)) ||
               (darkVignette > 0.01f && IsVignetteOpaque(VignetteCentreFactor(darkVignette), darkVignette)) ||
               (greenVignette > 0.01f && IsVignetteOpaque(greenVignette, MathHelpers::Saturate(2.0f * greenVignette)));
    }

    // Each helper flushes its own batch, so the order of the calls is the order of painting. The
    // messages come last and stay legible over the vignettes and the frost.
    void ViewOverlaysComponent::Draw(Camera& camera, int)
    {
        if (!IsOwnView(camera))
            return;
        // Empty until the first change of fluid, so no sheet appears before then.
        if (fluidChangeTime)
        {
            // The subtraction is done in double and only the small difference is narrowed, which
            // keeps the fade smooth when the game time is large.
            auto t = static_cast<float>(clock->GameTime() - *fluidChangeTime);
            float a = FluidSurfaceAlpha(t);
            // The cut-off ends the sheet about 1.17 s after the change, a little before the alpha
            // reaches zero.
            if (a > 0.01f)
                DrawFluidSurface(a, t, camera);
        }
        if (creepingOverlayFactor > 0.0f)
            DrawCreepingGrid(creepingOverlayFactor, camera);
        if (redVignette > 0.01f)
            DrawVignette(VignetteCentreFactor(redVignette), redVignette, camera, 255, 64, 0);
        if (darkVignette > 0.01f)
            DrawVignette(VignetteCentreFactor(darkVignette), darkVignette, camera, 0, 0, 0);
        // Green closes in differently: the centre follows the order from the start and the corners
        // go twice as fast. An order of 0.4 gives 0.4 in the centre and 0.8 at the corners, where
        // red or dark would give 0 and 0.4.
        if (greenVignette > 0.01f)
            DrawVignette(greenVignette, MathHelpers::Saturate(2.0f * greenVignette), camera, 166, 175, 103);
        // A message needs both a text and a factor; setting only the text shows nothing, since
        // Update resets the factor to 0.
        if (!centreMessage.empty() && centreMessageFactor > 0.01f)
            DrawMessage(centreMessage, centreMessageFactor, camera, true);
        if (!bottomMessage.empty() && bottomMessageFactor > 0.01f)
            DrawMessage(bottomMessage, bottomMessageFactor, camera, false);
    }

    // Draws the viewport as four triangles that meet in the centre, so the colour runs evenly from
    // the corners to the middle. A single quad has no vertex in the centre that could carry its
    // own colour.
    void ViewOverlaysComponent::DrawVignette(float centreFactor, float edgeFactor, Camera& camera, unsigned char r,
                                             unsigned char g, unsigned char b)
    {
        Vector2 size = camera.ViewportSize();
        Vector2 corners[4] = {Vector2(0.0f, 0.0f), Vector2(size.X, 0.0f), size, Vector2(0.0f, size.Y)};
        Vector2 centre = size * 0.5f;
        Color edge = Scaled(r, g, b, edgeFactor);
        Color middle = Scaled(r, g, b, centreFactor);
        Engine::SolidBatch2D* batch = renderer->GetSolidBatch(0, Engine::DepthStencilState::None(), nullptr,
                                                              Engine::BlendState::PremultipliedAlpha());
        // The modulo joins the last corner back to the first, closing the fan.
        for (int i = 0; i < 4; ++i)
            batch->QueueTriangle(corners[i], corners[(i + 1) % 4], centre, 0.0f, edge, edge, middle);
        renderer->Flush(true, INT_MAX);
    }

    void ViewOverlaysComponent::DrawFluidSurface(float alpha, float t, Camera& camera)
    {
        // The sheet turns with the view and runs down (going in) or up (coming out) as it thins.
        Engine::Vector3 ypr =
            Engine::Matrix::CreateWorld(Engine::Vector3::Zero, camera.ViewDirection(), camera.ViewUp())
                .ToYawPitchRoll();
        float pi = 3.14159265f;
        // A quarter turn of yaw moves the texture by one whole repeat (pi/2 * 2/pi = 1), and the
        // sine adds a sway of 0.05 of a repeat.
        float u = -(ypr.X * 2.0f / pi + 0.05f * std::sin(5.0f * t));
        // The direction of the run depends on inFluid as it is now, which Update sets together
        // with the time that t is measured from.
        float v = ypr.Y * 2.0f / pi + (inFluid ? 0.75f : -0.75f) * t;
        Vector2 size = camera.ViewportSize();
        // An empty viewport would make the aspect ratio below divide by zero.
        if (size.X <= 0.0f || size.Y <= 0.0f)
            return;
        auto texture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(FluidSurfaceTextureName);
        Engine::TexturedBatch2D* batch =
            renderer->GetTexturedBatch(texture, false, 0, Engine::DepthStencilState::None(), nullptr,
                                       Engine::BlendState::PremultipliedAlpha(), Engine::SamplerState::LinearWrap());
        // Only the fraction is kept, -0.3 becoming 0.7. The sampler wraps, so dropping whole
        // repeats doesn't show.
        Vector2 o(u - std::floor(u), v - std::floor(v));
        float aspect = size.X / size.Y;
        Vector2 corners[4] = {Vector2(0.0f, 0.0f), Vector2(size.X, 0.0f), size, Vector2(0.0f, size.Y)};
        // One repeat spans the height and aspect repeats span the width, about 1.78 for 1600 x
        // 900, so the texture isn't stretched with the view.
        Vector2 uv[4] = {o, Vector2(aspect, 0.0f) + o, Vector2(aspect, 1.0f) + o, Vector2(0.0f, 1.0f) + o};
        Color colour = Scaled(156, 206, 210, alpha);
        for (int i = 0; i < 4; ++i)
            batch->QueueTriangle(corners[i], corners[(i + 1) % 4], size * 0.5f, 0.0f, uv[i], uv[(i + 1) % 4],
                                 Vector2(aspect / 2.0f, 0.5f) + o, colour);
        renderer->Flush(true, INT_MAX);
    }

    void ViewOverlaysComponent::BuildFrostGrid(int cols, int rows)
    {
        frostGridSize = Engine::Point2(cols, rows);
        // A fixed seed gives the same grid whenever it is rebuilt for the same size.
        random.Seed(0);
        frostGrid.assign(static_cast<std::size_t>((cols + 1) * (rows + 1)), Vector2());
        for (int x = 0; x <= cols; ++x)
            for (int y = 0; y <= rows; ++y)
            {
                // Border points stay put so that the grid reaches the view's edges without gaps.
                // Inner points move by at most 0.4 of a cell, so neighbours can't cross: 3 + 0.4
                // still lies below 4 - 0.4.
                bool border = x == 0 || x == cols || y == 0 || y == rows;
                float jx = border ? 0.0f : random.Float(-0.4f, 0.4f);
                float jy = border ? 0.0f : random.Float(-0.4f, 0.4f);
                // Stored row by row with cols + 1 points in each; the lookup in DrawCreepingGrid
                // must use the same formula.
                frostGrid[static_cast<std::size_t>(x + y * (cols + 1))] =
                    Vector2((static_cast<float>(x) + jx) / static_cast<float>(cols),
                            (static_cast<float>(y) + jy) / static_cast<float>(rows));
            }
    }

    void ViewOverlaysComponent::DrawCreepingGrid(float factor, Camera& camera)
    {
        // A jittered grid of frost cells just in front of the eye, lit by the light where the camera
        // is; the same cells in every frame for a factor, those at the corners first.
        Vector2 size = camera.ViewportSize();
        if (size.X <= 0.0f || size.Y <= 0.0f)
            return;
        bool eye = camera.Eye().has_value();
        // With an eye the sheet is made 1.3 times larger than the view and the frost comes on
        // sooner: a factor of 0.1 becomes an intensity of about 0.4. Without one the sheet fits
        // the view and the factor is used as it is.
        float k = eye ? 1.3f : 1.0f;
        float intensity = eye ? MathHelpers::Pow(factor, 0.4f) : factor;
        Vector2 d = eye ? Vector2(1.0f, 1.0f) : size;
        float r0 = d.Length();
        // Keeps the cells roughly square: 1600 x 900 gives 12 * 1.78, rounded to 21 columns. A
        // very narrow view still gets two.
        int cols = std::max(2, static_cast<int>(std::lround(frostRows * size.X / size.Y)));
        int rows = frostRows;
        if (frostGrid.empty() || frostGridSize.X != cols || frostGridSize.Y != rows)
            BuildFrostGrid(cols, rows);
        Engine::Matrix projection = camera.ProjectionMatrix();
        // At a distance of 0.2 the view is 2 * 0.2 / M11 wide and 2 * 0.2 / M22 high. The sheet is
        // placed in view space at z = -0.2 and centred on the axis, with row 0 at the bottom.
        Engine::Vector3 right(2.0f * 0.2f * k / projection.M11, 0.0f, 0.0f);
        Engine::Vector3 up(0.0f, 2.0f * 0.2f * k / projection.M22, 0.0f);
        Engine::Vector3 origin = Engine::Vector3(0.0f, 0.0f, -0.2f) - (right + up) / 2.0f;
        // The light is looked up only at intervals, or while none is known yet, and kept in
        // between.
        if (!frostLight || Engine::Time::PeriodicEvent(0.05, 0.0))
        {
            std::optional<float> light;
            if (terrain != nullptr && terrain->Terrain() != nullptr)
                light = LightingTables::CalculateSmoothLight(*terrain->Terrain(), camera.ViewPosition());
            // A failed lookup keeps the last light; full brightness is used only if there has
            // never been one. After this frostLight always holds a value, which the dereference
            // below relies on.
            if (light)
                frostLight = light;
            else if (!frostLight)
                frostLight = 1.0f;
        }
        auto shade = static_cast<unsigned char>(std::lround(255.0f * MathHelpers::Saturate(*frostLight)));
        Color colour(shade, shade, shade, static_cast<unsigned char>(255));
        // Restarts the sequence so that each cell gets the same jitter in every frame, including a
        // frame in which BuildFrostGrid has just drawn numbers from the same generator. Without it
        // the edge of the frost would flicker.
        random.Seed(0);
        auto texture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(FrostTextureName);
        Engine::TexturedBatch3D* batch = renderer3D->GetTexturedBatch(
            texture, false, 0, Engine::DepthStencilState::None(), Engine::RasterizerState::CullNone(),
            Engine::BlendState::PremultipliedAlpha(), Engine::SamplerState::LinearWrap());
        Vector2 uvScale(size.X / size.Y, 1.0f);
        auto point = [&](int x, int y) { return frostGrid[static_cast<std::size_t>(x + y * (cols + 1))]; };
        auto place = [&](Vector2 p) { return origin + p.X * right + p.Y * up; };
        for (int x = 0; x < cols; ++x)
            for (int y = 0; y < rows; ++y)
            {
                // The random number is drawn before the cell can be skipped, so every cell uses up
                // exactly one and the later cells keep theirs as the intensity changes.
                if (!IsFrostCellCovered(x, y, cols, rows, d, r0, intensity, random.Float(0.0f, 0.05f)))
                    continue;
                Vector2 p00 = point(x, y), p10 = point(x + 1, y), p11 = point(x + 1, y + 1), p01 = point(x, y + 1);
                batch->QueueTriangle(place(p00), place(p10), place(p11), p00 * uvScale, p10 * uvScale,
                                     p11 * uvScale, colour);
                batch->QueueTriangle(place(p11), place(p01), place(p00), p11 * uvScale, p01 * uvScale,
                                     p00 * uvScale, colour);
            }
        // The points are already in view space, so the projection alone is the transform.
        renderer3D->Flush(projection, true, INT_MAX);
    }

    // The centre message drifts around the middle of the view; the other sits still, 25 units
    // above the lower edge. Both fade by scaling the premultiplied colour.
    void ViewOverlaysComponent::DrawMessage(const std::string& text, float factor, Camera& camera, bool centre)
    {
        auto font = Engine::ContentCache::Get<std::shared_ptr<Engine::GlyphFont>>(FontName);
        Vector2 size = camera.ViewportSize();
        float scale = camera.GameWidget() != nullptr ? camera.GameWidget()->GlobalScale() : 1.0f;
        Engine::TextBatch2D* batch = renderer->GetTextBatch(font, 0, Engine::DepthStencilState::None(), nullptr,
                                                            Engine::BlendState::PremultipliedAlpha());
        if (centre)
        {
            // The drift follows the frame time, not the game clock used for the fluid sheet. It
            // reaches 7% of the view's size each way, 70 on a width of 1000, and the unequal rates
            // keep the path from being a plain ellipse.
            auto t = static_cast<float>(Engine::Time::FrameStartTime);
            Vector2 position(size.X / 2.0f + 0.07f * size.X * std::sin(1.73f * t),
                             size.Y / 2.0f + 0.07f * size.Y * std::cos(1.12f * t));
            batch->QueueText(Engine::TextForms::Utf8ToUtf16(text), position, 0.0f, Scaled(255, 255, 255, factor),
                             Engine::TextAnchor::HorizontalCenter | Engine::TextAnchor::VerticalCenter,
                             Vector2(scale, scale));
        }
        else
            batch->QueueText(Engine::TextForms::Utf8ToUtf16(text), Vector2(size.X / 2.0f, size.Y - 25.0f), 0.0f,
                             Scaled(255, 255, 200, factor),
                             Engine::TextAnchor::HorizontalCenter | Engine::TextAnchor::Bottom, Vector2(scale, scale));
        renderer->Flush(true, INT_MAX);
    }
} // namespace Game
