/*
 * Draws a widget's rectangle as a coloured or textured quad, followed by an optional outline.
 * Measuring reports the configured size and whether there is anything to draw; Draw then
 * transforms the four corners to screen space, picks texture coordinates for stretching or
 * repeating, and queues everything into the batches of the draw context. Corners run top left, top
 * right, bottom right, bottom left in the widget's own frame, and the texture coordinates t0 to t3
 * follow the same order.
 */
#include "game/ui/controls/ImageWidget.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "engine/math/Vector3.h"
#include "game/shell/Subtexture.h"
#include "game/ui/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Game
{
    using Engine::Vector2;

    ImageWidget::ImageWidget()
    {
        IsHitTestVisible(false);
    }

    void ImageWidget::MeasureOverride(Vector2 /*parentAvailableSize*/)
    {
        // The colour and thickness setters leave this flag alone, so it is brought up to date at
        // each measure.
        IsDrawRequired(fillColor.A() != 0 || HasOutline());
        DesiredSize(size);
    }

    void ImageWidget::Draw(DrawContext& dc)
    {
        if (fillColor.A() == 0 && !HasOutline())
            return;
        const std::shared_ptr<Engine::DepthStencilState>& depthState =
            depthTestEnabled ? Engine::DepthStencilState::Default() : nullptr;
        const Engine::Matrix& m = GlobalTransform();
        Vector2 actual = ActualSize();
        Vector2 p0 = Vector2::Transform(Vector2(0.0f, 0.0f), m);
        Vector2 p1 = Vector2::Transform(Vector2(actual.X, 0.0f), m);
        Vector2 p2 = Vector2::Transform(actual, m);
        Vector2 p3 = Vector2::Transform(Vector2(0.0f, actual.Y), m);

        // The inherited colour transform can bring the alpha to 0 even though the widget's own
        // colour passed the test above, so alpha is tested again.
        Engine::Color fill = fillColor * GlobalColorTransform();
        if (fill.A() != 0)
        {
            if (subtexture && subtexture->Texture)
            {
                const std::shared_ptr<Engine::SamplerState>& sampler =
                    textureWrap ? (textureLinearFilter ? Engine::SamplerState::LinearWrap()
                                                       : Engine::SamplerState::PointWrap())
                                : (textureLinearFilter ? Engine::SamplerState::LinearClamp()
                                                       : Engine::SamplerState::PointClamp());
                Engine::TexturedBatch2D* batch = dc.Renderer2D().GetTexturedBatch(subtexture->Texture, false, 0,
                                                                                   depthState, nullptr, nullptr, sampler);
                Vector2 t0, t1, t2, t3;
                if (textureWrap)
                {
                    // A widget 96 wide over a texture 32 wide gets 3 as its right coordinate,
                    // which repeats the texture three times. The subtexture's region and the two
                    // texture coordinate properties play no part here.
                    float tw = static_cast<float>(subtexture->Texture->Width());
                    float th = static_cast<float>(subtexture->Texture->Height());
                    t0 = Vector2(0.0f, 0.0f);
                    t1 = Vector2(actual.X / tw, 0.0f);
                    t2 = Vector2(actual.X / tw, actual.Y / th);
                    t3 = Vector2(0.0f, actual.Y / th);
                }
                else
                {
                    // The fractions are mapped into the region: with a region from 0.25 to 0.75 on
                    // X, a fraction of 0.5 becomes 0.25 + 0.5 * 0.5 = 0.5.
                    Vector2 span = subtexture->BottomRight - subtexture->TopLeft;
                    t0 = subtexture->TopLeft + span * textureCoordinates1;
                    t2 = subtexture->TopLeft + span * textureCoordinates2;
                    t1 = Vector2(t2.X, t0.Y);
                    t3 = Vector2(t0.X, t2.Y);
                }
                // Flipping exchanges texture coordinates and leaves the corners in place, so it
                // works alike for both modes above, and both flips can be combined.
                if (flipHorizontal)
                {
                    std::swap(t0.X, t1.X);
                    std::swap(t2.X, t3.X);
                }
                if (flipVertical)
                {
                    std::swap(t0.Y, t2.Y);
                    std::swap(t1.Y, t3.Y);
                }
                batch->QueueQuad(p0, p1, p2, p3, depth, t0, t1, t2, t3, fill);
            }
            else
                dc.Renderer2D().GetSolidBatch(1, depthState)->QueueQuad(p0, p1, p2, p3, depth, fill);
        }

        Engine::Color outline = outlineColor * GlobalColorTransform();
        if (outline.A() != 0 && outlineThickness > 0.0f)
        {
            Engine::SolidBatch2D* batch = dc.Renderer2D().GetSolidBatch(1, depthState);
            // The screen directions of the widget's X axis and of its Y axis, negated.
            Vector2 a = Vector2::Normalize(Vector2(m.M11, m.M12));
            // With b negated, subtracting it below moves a corner along the widget's positive Y
            // axis.
            Vector2 b = -Vector2::Normalize(Vector2(m.M21, m.M22));
            // The thickness is scaled by the length of the transform's X row: 2 units at a scale
            // of 1.5 make 3 rings. At least one ring is drawn, so a thin outline survives a small
            // scale.
            float rowLength = Engine::Vector3(m.M11, m.M12, m.M13).Length();
            int rings = std::max(static_cast<int>(std::nearbyint(outlineThickness * rowLength)), 1);
            for (int i = 0; i < rings; ++i)
            {
                batch->QueueLine(p0, p1, depth, outline);
                batch->QueueLine(p1, p2, depth, outline);
                batch->QueueLine(p2, p3, depth, outline);
                batch->QueueLine(p3, p0, depth, outline);
                // Each corner moves one unit inwards along both axes for the next ring. Without
                // rotation, p0 goes from (10, 10) to (11, 11) and p2 from (50, 30) to (49, 29).
                // The fill has already been queued, so changing the corners here does not affect
                // it.
                p0 += a - b;
                p1 += -a - b;
                p2 += -a + b;
                p3 += a + b;
            }
        }
    }
} // namespace Game
