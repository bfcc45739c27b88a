/*
 * Draws a drifting, slowly zooming texture and over it a grid of square cells darkened by noise.
 * The motion comes from the frame time plus a phase picked per widget; only the texture offset is
 * carried from one frame to the next. Both layers follow the widget's global transform and the
 * alpha of its global colour.
 */
#include "game/ui/controls/AnimatedBackgroundWidget.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "engine/math/RandomGenerator.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/Time.h"
#include "game/common/SimplexNoise.h"
#include "game/ui/DrawContext.h"

#include <algorithm>
#include <cmath>

namespace Game
{
    using Engine::Vector2;

    namespace
    {
        // Black at the alpha, which darkens what lies below by 1 - alpha.
        Engine::Color Shade(float alpha)
        {
            // Clamped first, since a value outside 0..255 would not fit the byte. An alpha of 0.35
            // gives 89.25, rounded to 89.
            auto a = static_cast<std::uint8_t>(std::lround(255.0f * std::clamp(alpha, 0.0f, 1.0f)));
            return Engine::Color(std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}, a);
        }
    } // namespace

    AnimatedBackgroundWidget::AnimatedBackgroundWidget()
        : texture(Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(TextureName))
    {
        Engine::RandomGenerator random;
        // Shifts this widget's time, so that two backgrounds need not move in step.
        phase = random.Float(0.0f, 1000.0f);
    }

    void AnimatedBackgroundWidget::MeasureOverride(Vector2 /*parentAvailableSize*/)
    {
        IsDrawRequired(true);
    }

    void AnimatedBackgroundWidget::Draw(DrawContext& dc)
    {
        // The remainder is taken in double and only then narrowed: a float loses fine time steps
        // as its value grows. At 10000 the time starts again from 0.
        auto t = static_cast<float>(std::fmod(Engine::Time::FrameStartTime + static_cast<double>(phase), 10000.0));
        Vector2 size = ActualSize();
        const Engine::Matrix& transform = GlobalTransform();
        Engine::Color color = GlobalColorTransform();

        // The texture: its window drifts at a speed the noise sets and grows and shrinks a little.
        if (texture)
        {
            // Twice the noise minus 1 turns 0..1 into -1..1, so the drift can go either way. The
            // added 100 reads another stretch of the noise for Y.
            Vector2 velocity(2.0f * SimplexNoise::OctavedNoise1(4, t, 0.02f, 2.0f, 0.5f) - 1.0f,
                             2.0f * SimplexNoise::OctavedNoise1(4, t + 100.0f, 0.02f, 2.0f, 0.5f) - 1.0f);
            // The cap on the frame time keeps a long pause from making the texture jump.
            textureOffset += velocity * (0.06f * std::min(Engine::Time::FrameDuration, 0.1f));
            // Dropping whole units is invisible because the sampler wraps, and it keeps the offset
            // small and precise.
            textureOffset = Vector2(std::fmod(textureOffset.X, 1.0f), std::fmod(textureOffset.Y, 1.0f));
            float s = std::sin(0.21f * t + 2.0f);
            // Runs from 0.4 (s = 0) to 0.5 (s = 1 or -1). It is half the window, which thus spans
            // 0.8 to 1.0 of the texture's width.
            float zx = 0.3f + 0.2f * (0.5f + 0.5f * s * s);
            // Square texels on the screen.
            float zy = size.X > 0.0f ? zx / static_cast<float>(texture->Height()) *
                                           static_cast<float>(texture->Width()) / size.X * size.Y
                                     : zx;
            // With a square texture, a widget of 800 by 400 and zx 0.4, zy is 0.2.
            Vector2 zoom(zx, zy);
            Engine::TexturedBatch2D* batch =
                dc.Renderer2D().GetTexturedBatch(texture, false, 0, Engine::DepthStencilState::Default(), nullptr,
                                                 nullptr, Engine::SamplerState::LinearWrap());
            Vector2 t0 = textureOffset - zoom, t1 = textureOffset + zoom;
            batch->QueueQuad(Vector2::Transform(Vector2(0.0f, 0.0f), transform),
                             Vector2::Transform(Vector2(size.X, 0.0f), transform), Vector2::Transform(size, transform),
                             Vector2::Transform(Vector2(0.0f, size.Y), transform), 1.0f, t0, Vector2(t1.X, t0.Y), t1,
                             Vector2(t0.X, t1.Y), color);
        }

        // The grid: cells of black at alphas the 3-D noise sets, over the texture.
        Engine::SolidBatch2D* grid = dc.Renderer2D().GetSolidBatch(1);
        float c = size.X / static_cast<float>(Columns);
        // Written as a negation so that NaN also ends here; the texture is already queued by then.
        if (!(c > 0.0f))
            return;
        float a = static_cast<float>(color.A()) / 255.0f;
        for (float x = 0.0f; x < size.X; x += c)
            for (float y = 0.0f; y < size.Y; y += c)
            {
                // The added 1000 separates this noise from the fill's. At full alpha, noise of 0.6
                // gives 0.35 * 0.5 = 0.175, and 0.1 or less gives no outline.
                float outline =
                    0.35f *
                    std::clamp(SimplexNoise::OctavedNoise3(1, x + 1000.0f, y, 0.7f * t, 0.5f, 2.0f, 1.0f) - 0.1f, 0.0f,
                               1.0f) *
                    a;
                float n = SimplexNoise::OctavedNoise3(1, x, y, 0.5f * t, 0.5f, 2.0f, 1.0f);
                // The cube keeps most cells faint: noise of 0.5 gives 0.0875, noise of 1 gives
                // 0.7.
                float fill = 0.7f * n * n * n * a;
                if (outline <= 0.01f && fill <= 0.01f)
                    continue;
                // Corners go around the cell, so the four lines close. Neighbours each draw their
                // shared edge.
                Vector2 p0 = Vector2::Transform(Vector2(x, y), transform);
                Vector2 p1 = Vector2::Transform(Vector2(x + c, y), transform);
                Vector2 p2 = Vector2::Transform(Vector2(x + c, y + c), transform);
                Vector2 p3 = Vector2::Transform(Vector2(x, y + c), transform);
                if (outline > 0.01f)
                {
                    Engine::Color black = Shade(outline);
                    grid->QueueLine(p0, p1, 0.0f, black);
                    grid->QueueLine(p1, p2, 0.0f, black);
                    grid->QueueLine(p2, p3, 0.0f, black);
                    grid->QueueLine(p3, p0, 0.0f, black);
                }
                if (fill > 0.01f)
                    grid->QueueQuad(p0, p1, p2, p3, 0.0f, Shade(fill));
            }
    }
} // namespace Game
