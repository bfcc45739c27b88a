/*
 * Draws a bevelled panel in two ways. As a widget, it lays out four corners in ArrangeOverride,
 * and Draw turns them into cached shadow and face geometry, which it queues with the current
 * transform and colour. One flag, geometryValid, guards all the caches: setters, arranging and
 * checks at the start of Draw clear it, and only a rebuild sets it. The static
 * QueueBevelledRectangle uses none of this state and queues plain quads straight into the batches
 * it is given.
 */
#include "game/ui/controls/BevelledRectangleWidget.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/SolidBatch2D.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TexturedBatch2D.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector4.h"
#include "game/ui/DrawContext.h"

#include <cmath>
#include <limits>

namespace Game
{
    using Engine::Color;
    using Engine::Matrix;
    using Engine::Vector2;

    namespace
    {
        constexpr float Unbounded = std::numeric_limits<float>::infinity();

        // The light factor of a band facing the light by weight k (1 full, negative away from it).
        float BandLight(float k, float ambientLight, float directionalLight)
        {
            // With ambient 0.6 and directional 0.4, a weight of 1 gives 1.0, 0 gives 0.6 and -0.75
            // gives 0.3. Clamping keeps strong lights from pushing the factor above 1 or below 0.
            return Engine::MathHelpers::Saturate(k * directionalLight + ambientLight);
        }
    } // namespace

    BevelledRectangleWidget::BevelledRectangleWidget()
        : shadowCache(std::make_unique<Engine::SolidBatch2D>()), faceCache(std::make_unique<Engine::SolidBatch2D>()),
          texturedFaceCache(std::make_unique<Engine::TexturedBatch2D>())
    {
        // ArrangeOverride and the loops over the outline index four entries, so they are added
        // once here and later only overwritten.
        for (int i = 0; i < 4; ++i)
            corners.Add(CornerPoint{});
        size = Vector2(Unbounded, Unbounded);
        isTextureSmoothed = false;
        textureScale = 1.0f;
        CornerRadius(6.0f);
        CornerStyle(3);
        BevelSize(2.0f);
        AmbientLight(0.6f);
        DirectionalLight(0.4f);
        CenterColor(Color(181, 172, 154));
        BevelColor(Color(181, 172, 154));
        ShadowColor(Color(0, 0, 0, 32));
        ShadowSize(2.0f);
        IsHitTestVisible(false);
    }

    BevelledRectangleWidget::~BevelledRectangleWidget() = default;

    void BevelledRectangleWidget::Texture(std::shared_ptr<Engine::Texture> value)
    {
        // Does not touch geometryValid: Draw notices the change by comparing this texture with the
        // one recorded in the textured cache.
        if (value != texture)
            texture = std::move(value);
    }

    void BevelledRectangleWidget::MeasureOverride(Vector2 /*parentAvailableSize*/)
    {
        // The shadow does not count here: with both the band and the centre fully transparent, the
        // widget asks for no drawing at all, whatever its shadow colour.
        IsDrawRequired(bevelColor.A() != 0 || centerColor.A() != 0);
        DesiredSize(size);
    }

    void BevelledRectangleWidget::ArrangeOverride()
    {
        Vector2 s = ActualSize();
        const Vector2 positions[4] = {Vector2(0.0f, 0.0f), Vector2(s.X, 0.0f), s, Vector2(0.0f, s.Y)};
        // Layout may run without changing anything, so the outline is compared first and the
        // caches survive an identical pass. A new radius or corner style also enters the outline
        // only here, not in its setter.
        bool same = true;
        for (int i = 0; i < 4 && same; ++i)
            same = corners[i].Equals(CornerPoint{positions[i], cornerRadius, cornerStyle});
        if (same)
            return;
        for (int i = 0; i < 4; ++i)
            corners[i] = CornerPoint{positions[i], cornerRadius, cornerStyle};
        geometryValid = false;
    }

    // A bevel of exactly zero counts as not raised, so it has no shadow either.
    bool BevelledRectangleWidget::IsShadowDrawn() const
    {
        // A sunken panel casts no shadow.
        return shadowColor != Color::Transparent && bevelSize > 0.0f;
    }

    bool BevelledRectangleWidget::IsCornerFlagSet() const
    {
        // A single corner with no segments is enough to have the whole panel shaded flat.
        for (int i = 0; i < corners.Count(); ++i)
            if (corners[i].Segments == 0)
                return true;
        return false;
    }

    Engine::SolidBatch2D& BevelledRectangleWidget::SolidBatch(DrawContext& dc)
    {
        if (!solidBatch || solidBatchRenderer != &dc.Renderer2D())
        {
            solidBatchRenderer = &dc.Renderer2D();
            solidBatch = solidBatchRenderer->GetSolidBatch(0);
        }
        return *solidBatch;
    }

    Engine::TexturedBatch2D& BevelledRectangleWidget::TexturedBatch(DrawContext& dc)
    {
        // The texture repeats over the face.
        const auto& sampler =
            isTextureSmoothed ? Engine::SamplerState::LinearWrap() : Engine::SamplerState::PointWrap();
        // A batch is tied to one texture and one sampler, so a change of either needs another
        // batch. Switching the smoothing therefore takes effect here, without rebuilding the
        // geometry.
        if (!texturedBatch || texturedBatchRenderer != &dc.Renderer2D() || texturedBatch->Texture != texture ||
            texturedBatch->SamplerState != sampler)
        {
            texturedBatchRenderer = &dc.Renderer2D();
            texturedBatch = texturedBatchRenderer->GetTexturedBatch(texture, false, 1, nullptr, nullptr, nullptr, sampler);
        }
        return *texturedBatch;
    }

    void BevelledRectangleWidget::Draw(DrawContext& dc)
    {
        // Only red, green and blue are scaled; alpha stays as set, which the opacity test for the
        // shadow rim relies on. The default centre of (181, 172, 154) becomes roughly (109, 103,
        // 92).
        Color faceTint = centerColor * Engine::Vector4(0.6f, 0.6f, 0.6f, 1.0f);
        Color bevelTint = bevelColor;
        bool shadow = IsShadowDrawn();
        float s = GlobalScale();
        // The geometry is in widget units but depends on the screen scale: 1 / s, the size of one
        // pixel in those units, goes into building the face. A new scale thus makes the caches
        // stale.
        if (s != cachedScale)
        {
            cachedScale = s;
            geometryValid = false;
        }
        // The TextureScale setter does not invalidate anything; this comparison catches both its
        // changes and those of the root's scale.
        Vector2 t = Vector2(textureScale, textureScale) / RootWidget().GlobalScale();
        if (t != cachedTextureScale)
        {
            cachedTextureScale = t;
            geometryValid = false;
        }
        // Geometry built for another texture (or without one) is built again.
        if (texture != texturedFaceCache->Texture)
            geometryValid = false;

        // Both are applied when the caches are queued and are not baked into them, so moving or
        // tinting the panel does not by itself need a rebuild.
        const Matrix& global = GlobalTransform();
        Color color = GlobalColorTransform();
        // Under an opaque face only the shadow's rim can show: the shadow is the face's shape moved by
        // (d, d), so a point of it more than d * sqrt(2) inside its outline lies inside the face. Two
        // pixels more keep the rim clear of the edge's rasterization and of corners rounded with other
        // chords; a shape with a corner rounded tighter than the rim (or cut straight, or sharp), where
        // the rim's inner edge could fold over itself, keeps the whole fill.
        const float rim = shadowSize * 1.41421356f + 2.0f / s;
        // With a shadow of 2 at scale 1 the rim is about 4.83, so both sides must be longer than
        // about 19.3. Everything over the shadow must be opaque, since a see-through face would
        // reveal the empty middle; a textured face always gets the whole fill.
        bool shadowRim = ShadowRimsAllowed && shadow && !texture && color.A() == 255 && faceTint.A() == 255 &&
                         bevelTint.A() == 255 && ActualSize().X > 4.0f * rim && ActualSize().Y > 4.0f * rim;
        // The default radius of 6 passes at scale 1 (rim 4.83) but fails at scale 0.5, where the
        // two pixels count as 4 units and the rim grows to about 6.83.
        for (int i = 0; i < corners.Count() && shadowRim; ++i)
            shadowRim = corners[i].Radius >= rim;
        // The choice is baked into the shadow cache, so a face that fades from opaque to
        // translucent forces one rebuild when it crosses over.
        if (shadowRim != cachedShadowRim)
        {
            cachedShadowRim = shadowRim;
            geometryValid = false;
        }
        if (!geometryValid)
        {
            bool flat = IsCornerFlagSet();
            // All three are emptied, even the one not filled below, so that no shape from before a
            // texture was set or removed remains. Recording the texture, null included, is what
            // lets the check above pass on the next draw.
            shadowCache->Clear();
            faceCache->Clear();
            texturedFaceCache->Clear();
            texturedFaceCache->Texture = texture;
            if (shadow)
                ShapeGeometry::FillShape(*shadowCache, corners, s, shadowSize, shadowColor,
                                         shadowRim ? rim : std::numeric_limits<float>::infinity());
            if (texture)
                ShapeGeometry::DrawTexturedShape(*texturedFaceCache, corners, t, Vector2(0.0f, 0.0f), s, 1.0f / s,
                                                 bevelSize, flat, faceTint, bevelTint, directionalLight, ambientLight);
            else
                ShapeGeometry::DrawShape(*faceCache, corners, s, 1.0f / s, bevelSize, flat, faceTint, bevelTint,
                                         directionalLight, ambientLight);
            geometryValid = true;
        }
        // The shadow is queued before the face that covers it. Its offset is applied ahead of the
        // global transform, so it is in widget units: a shadow of 2 at scale 2 lies 4 pixels away.
        if (shadow)
            SolidBatch(dc).QueueBatch(*shadowCache, Matrix::CreateTranslation(shadowSize, shadowSize, 0.0f) * global,
                                      color);
        if (texture)
            TexturedBatch(dc).QueueBatch(*texturedFaceCache, global, color);
        else
            SolidBatch(dc).QueueBatch(*faceCache, global, color);
    }

    void BevelledRectangleWidget::QueueBevelledRectangle(Engine::TexturedBatch2D* texturedBatch,
                                                         Engine::SolidBatch2D* solidBatch, Vector2 corner1,
                                                         Vector2 corner2, float depth, float bevelSize,
                                                         Color centerColor, Color bevelColor, Color shadowColor,
                                                         float ambientLight, float directionalLight,
                                                         float textureScale)
    {
        // The sign of the bevel only selects the lighting and the shadow; the band's width is its
        // magnitude. From (0, 0) to (100, 40) with a bevel of 2 or -2, the centre spans (2, 2) to
        // (98, 38), and the shadow's far edges would be at 103 and 43.
        float b = std::fabs(bevelSize);
        float x0 = corner1.X, y0 = corner1.Y, x3 = corner2.X, y3 = corner2.Y;
        float x1 = x0 + b, y1 = y0 + b, x2 = x3 - b, y2 = y3 - b;
        float xs = x3 + 1.5f * b, ys = y3 + 1.5f * b;

        // Top, right, bottom and left: a raised rectangle is lit from above and a little from the right.
        bool raised = bevelSize > 0.0f;
        // Sinking swaps top with bottom and right with left. With lights of 0.6 and 0.4 a raised
        // panel gets factors of 1.0, 0.8, 0.3 and 0.45 in the order top, right, bottom, left.
        const float weights[4] = {raised ? 1.0f : -0.75f, raised ? 0.5f : -0.375f, raised ? -0.75f : 1.0f,
                                  raised ? -0.375f : 0.5f};
        Color bands[4];
        for (int i = 0; i < 4; ++i)
            bands[i] = Color::MultiplyRgb(bevelColor, BandLight(weights[i], ambientLight, directionalLight));
        // A weight of zero leaves the ambient light alone, so the centre looks the same raised or
        // sunken.
        Color centre = Color::MultiplyRgb(centerColor, BandLight(0.0f, ambientLight, directionalLight));

        // Neighbouring bands share the slanted edge from an outer to an inner corner, so they meet
        // without a gap or an overlap that would show in translucent colours.
        const Vector2 top[4] = {{x0, y0}, {x1, y1}, {x2, y1}, {x3, y0}};
        const Vector2 right[4] = {{x2, y1}, {x2, y2}, {x3, y3}, {x3, y0}};
        const Vector2 bottom[4] = {{x0, y3}, {x3, y3}, {x2, y2}, {x1, y2}};
        const Vector2 left[4] = {{x0, y0}, {x0, y3}, {x1, y2}, {x1, y1}};
        const Vector2* quads[4] = {top, right, bottom, left};

        if (texturedBatch)
        {
            // The batch must already hold a texture, as its size is read here.
            const Engine::Texture& texture = *texturedBatch->Texture;
            // Texture coordinates follow from position, not from the rectangle's own corner, so
            // the pattern runs on unbroken across bands, centre and adjoining rectangles. At a
            // scale of 1, x = 128 on a texture 256 wide maps to 0.5.
            Vector2 factor(textureScale / static_cast<float>(texture.Width()),
                           textureScale / static_cast<float>(texture.Height()));
            auto tc = [&](Vector2 p) { return Vector2(p.X * factor.X, p.Y * factor.Y); };
            if (bevelColor.A() != 0)
                for (int i = 0; i < 4; ++i)
                {
                    const Vector2* q = quads[i];
                    texturedBatch->QueueQuad(q[0], q[1], q[2], q[3], depth, tc(q[0]), tc(q[1]), tc(q[2]), tc(q[3]),
                                             bands[i]);
                }
            if (centre.A() != 0)
                texturedBatch->QueueQuad(Vector2(x1, y1), Vector2(x2, y2), depth, tc(Vector2(x1, y1)),
                                         tc(Vector2(x2, y2)), centre);
        }
        else if (solidBatch)
        {
            if (bevelColor.A() != 0)
                for (int i = 0; i < 4; ++i)
                {
                    const Vector2* q = quads[i];
                    solidBatch->QueueQuad(q[0], q[1], q[2], q[3], depth, bands[i]);
                }
            if (centre.A() != 0)
                solidBatch->QueueQuad(Vector2(x1, y1), Vector2(x2, y2), depth, centre);
        }

        // The five pieces lie outside the rectangle and do not overlap each other. Each is full
        // colour where it touches the panel and fades to nothing 1.5 bevels away, while the
        // triangles at the lower left and upper right taper the ends over one bevel width.
        if (bevelSize > 0.0f && solidBatch && shadowColor.A() != 0)
        {
            Color none = Color::Transparent;
            solidBatch->QueueTriangle(Vector2(x0, y3), Vector2(x1, ys), Vector2(x1, y3), depth, none, none,
                                      shadowColor);
            solidBatch->QueueTriangle(Vector2(x3, y0), Vector2(x3, y1), Vector2(xs, y1), depth, none, shadowColor,
                                      none);
            solidBatch->QueueTriangle(Vector2(x3, y3), Vector2(x3, ys), Vector2(xs, y3), depth, shadowColor, none,
                                      none);
            solidBatch->QueueQuad(Vector2(x1, y3), Vector2(x1, ys), Vector2(x3, ys), Vector2(x3, y3), depth,
                                  shadowColor, none, none, shadowColor);
            solidBatch->QueueQuad(Vector2(x3, y1), Vector2(x3, y3), Vector2(xs, y3), Vector2(xs, y1), depth,
                                  shadowColor, shadowColor, none, none);
        }
    }
} // namespace Game
