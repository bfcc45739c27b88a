/*
 * Draws a lit panel by queueing coloured quads into a 2D batch. Measuring decides whether drawing
 * is needed and asks for the configured size; drawing then queues shadow, bevel and centre in the
 * widget's own coordinates and transforms just those vertices afterwards. The static routine holds
 * the shape and the lighting and touches no widget state, so it also works without a widget, with
 * a texture or with a fading shadow.
 */
#include "game/ui/BevelledRectangleWidget.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/Texture.h"
#include "engine/math/MathHelpers.h"
#include "game/ui/DrawContext.h"

#include <cmath>

namespace Game
{
    using Engine::Color;
    using Engine::Vector2;

    namespace
    {
        // Scales the three colour channels, truncating, and keeps alpha, so transparency tests
        // give the same answer before and after lighting.
        Color Lit(Color color, float factor)
        {
            auto channel = [factor](std::uint8_t c) { return static_cast<std::uint8_t>(static_cast<float>(c) * factor); };
            return Color(channel(color.R()), channel(color.G()), channel(color.B()), color.A());
        }
    }

    BevelledRectangleWidget::BevelledRectangleWidget()
    {
        IsHitTestVisible(false);
    }

    void BevelledRectangleWidget::MeasureOverride(Vector2 /*parentAvailableSize*/)
    {
        // A visible shadow alone does not request drawing; the bevel or the centre must have some
        // alpha.
        IsDrawRequired(bevelColor.A() != 0 || centerColor.A() != 0);
        DesiredSize(size);
    }

    void BevelledRectangleWidget::Draw(DrawContext& dc)
    {
        Engine::SolidBatch2D* batch = dc.Renderer2D().GetSolidBatch(0);
        // The index is taken before anything is queued, so the transforms at the end leave alone
        // the triangles other users have already put into this batch.
        int start = batch->TriangleVertices.Count();
        // The shadow lies under the panel: it is queued first.
        Color shadow = bevelSize > 0.0f ? shadowColor : Color::Transparent;
        if (shadow.A() != 0)
            batch->QueueQuad(Vector2(shadowSize, shadowSize), ActualSize() + Vector2(shadowSize, shadowSize), 0.0f,
                             shadow);
        // The centre is dimmed here and again by the ambient light in the call below: with the
        // defaults 181 becomes 108, then 64.
        Color face = Color(static_cast<std::uint8_t>(centerColor.R() * 0.6f), static_cast<std::uint8_t>(centerColor.G() * 0.6f),
                           static_cast<std::uint8_t>(centerColor.B() * 0.6f), centerColor.A());
        // The transparent shadow colour turns off the fading shadow of the static routine, as the
        // offset quad above serves instead.
        QueueBevelledRectangle(nullptr, batch, Vector2(0.0f, 0.0f), ActualSize(), 0.0f, bevelSize, face, bevelColor,
                               Color::Transparent, ambientLight, directionalLight, 1.0f);
        batch->TransformTrianglesColors(GlobalColorTransform(), start);
        batch->TransformTriangles(GlobalTransform(), start);
    }

    void BevelledRectangleWidget::QueueBevelledRectangle(Engine::TexturedBatch2D* texturedBatch,
                                                         Engine::SolidBatch2D* solidBatch, Vector2 corner1,
                                                         Vector2 corner2, float depth, float bevelSize,
                                                         Color centerColor, Color bevelColor, Color shadowColor,
                                                         float ambientLight, float directionalLight,
                                                         float textureScale)
    {
        // The sign only selects raised or sunken; the band's width is the absolute value.
        float b = std::abs(bevelSize);
        float x0 = corner1.X, y0 = corner1.Y, x3 = corner2.X, y3 = corner2.Y;
        float x1 = x0 + b, y1 = y0 + b, x2 = x3 - b, y2 = y3 - b;
        float xs = x3 + 1.5f * b, ys = y3 + 1.5f * b;
        // The weight says how far an edge faces the light. With ambient 0.6 and directional 0.4 a
        // raised panel gets 1.0 at the top, 0.8 right, 0.3 at the bottom and 0.45 left; a sunken
        // one swaps opposite edges.
        auto light = [&](float weight) { return Engine::MathHelpers::Saturate(weight * directionalLight + ambientLight); };
        bool raised = bevelSize > 0.0f;
        Color top = Lit(bevelColor, light(raised ? 1.0f : -0.75f));
        Color right = Lit(bevelColor, light(raised ? 0.5f : -0.375f));
        Color bottom = Lit(bevelColor, light(raised ? -0.75f : 1.0f));
        Color left = Lit(bevelColor, light(raised ? -0.375f : 0.5f));
        Color centre = Lit(centerColor, light(0.0f));
        // The textured batch takes precedence: when both are given, the solid batch receives only
        // the shadow.
        if (texturedBatch)
        {
            const auto& texture = texturedBatch->Texture;
            // Texture coordinates follow from position, not from the quad's size, so the pattern
            // runs on unbroken from the bevel into the centre.
            Vector2 k(textureScale / static_cast<float>(texture->Width()), textureScale / static_cast<float>(texture->Height()));
            auto quad = [&](Vector2 a, Vector2 bb, Vector2 c, Vector2 d, Color color)
            { texturedBatch->QueueQuad(a, bb, c, d, depth, a * k, bb * k, c * k, d * k, color); };
            quad({x0, y0}, {x1, y1}, {x2, y1}, {x3, y0}, top);
            quad({x2, y1}, {x2, y2}, {x3, y3}, {x3, y0}, right);
            quad({x0, y3}, {x3, y3}, {x2, y2}, {x1, y2}, bottom);
            quad({x0, y0}, {x0, y3}, {x1, y2}, {x1, y1}, left);
            texturedBatch->QueueQuad(Vector2(x1, y1), Vector2(x2, y2), depth, Vector2(x1, y1) * k, Vector2(x2, y2) * k,
                                     centre);
        }
        else if (solidBatch)
        {
            if (bevelColor.A() != 0)
            {
                solidBatch->QueueQuad({x0, y0}, {x1, y1}, {x2, y1}, {x3, y0}, depth, top);
                solidBatch->QueueQuad({x2, y1}, {x2, y2}, {x3, y3}, {x3, y0}, depth, right);
                solidBatch->QueueQuad({x0, y3}, {x3, y3}, {x2, y2}, {x1, y2}, depth, bottom);
                solidBatch->QueueQuad({x0, y0}, {x0, y3}, {x1, y2}, {x1, y1}, depth, left);
            }
            if (centre.A() != 0)
                solidBatch->QueueQuad(Vector2(x1, y1), Vector2(x2, y2), depth, centre);
        }
        if (bevelSize > 0.0f && solidBatch && shadowColor.A() != 0)
        {
            Color none = Color::Transparent;
            Color s = shadowColor;
            // The shadow is opaque as given along the right and bottom edges and fades to nothing
            // 1.5 bevel widths outside. It starts one bevel width in from the top right and bottom
            // left corners, where triangles taper it.
            solidBatch->QueueTriangle({x0, y3}, {x1, ys}, {x1, y3}, depth, none, none, s);
            solidBatch->QueueTriangle({x3, y0}, {x3, y1}, {xs, y1}, depth, none, s, none);
            solidBatch->QueueTriangle({x3, y3}, {x3, ys}, {xs, y3}, depth, s, none, none);
            solidBatch->QueueQuad({x1, y3}, {x1, ys}, {x3, ys}, {x3, y3}, depth, s, none, none, s);
            solidBatch->QueueQuad({x3, y1}, {x3, y3}, {xs, y3}, {xs, y1}, depth, s, s, none, none);
        }
    }
} // namespace Game
