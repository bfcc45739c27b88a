/*
 * Holds two small widgets that draw without children: a row of squares animated from the real-time
 * clock, and a clear of the render target. The first advances its step inside Draw, so its state
 * changes only when it is drawn; the second just passes its settings to the graphics device.
 */
#include "game/ui/controls/BusyIndicatorWidget.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/SolidBatch2D.h"
#include "engine/platform/Time.h"
#include "game/ui/DrawContext.h"

#include <optional>

namespace Game
{
    using Engine::Vector2;

    BusyIndicatorWidget::BusyIndicatorWidget()
    {
        IsHitTestVisible(false);
    }

    void BusyIndicatorWidget::MeasureOverride(Vector2)
    {
        IsDrawRequired(true);
        DesiredSize(Vector2(120.0f, 12.0f));
    }

    void BusyIndicatorWidget::Draw(DrawContext& dc)
    {
        double now = Engine::Time::RealTime();
        // At most one step is taken per draw, and missed time is dropped: after a pause of a
        // second the light moves on by one square, not four.
        if (now - lastStepTime > StepPeriod)
        {
            ++step;
            lastStepTime = now;
        }
        Engine::SolidBatch2D* batch = dc.Renderer2D().GetSolidBatch(0);
        // The batch may already hold other widgets' vertices; remembering the count keeps the
        // transform at the end to those added here.
        int start = batch->TriangleVertices.Count();
        Engine::Color tint = GlobalColorTransform();
        for (int i = 0; i < SquaresCount; ++i)
        {
            // Centres fall at 12, 36, 60, 84 and 108, filling the desired width of 120. At step 7
            // the square with index 2 is lit.
            Vector2 center((static_cast<float>(i) + 0.5f) * 24.0f, 6.0f);
            bool lit = i == step % SquaresCount;
            float half = (lit ? 12.0f : 8.0f) / 2.0f;
            batch->QueueQuad(center - Vector2(half, half), center + Vector2(half, half), 0.0f,
                             (lit ? activeColor : inactiveColor) * tint);
        }
        batch->TransformTriangles(GlobalTransform(), start);
    }

    ClearWidget::ClearWidget()
    {
        IsHitTestVisible(false);
    }

    void ClearWidget::MeasureOverride(Vector2 parentAvailableSize)
    {
        WidgetBase::MeasureOverride(parentAvailableSize);
        // Set after the base pass, so it stands whatever that pass chose.
        IsDrawRequired(true);
    }

    void ClearWidget::Draw(DrawContext&)
    {
        // A part whose flag is off is passed as an empty optional instead of a value.
        std::optional<Engine::Color> color;
        if (isColorCleared)
            color = clearColor;
        Engine::GraphicsDevice::Clear(color, isDepthCleared ? std::optional<float>(clearDepth) : std::nullopt,
                                      isStencilCleared ? std::optional<int>(clearStencil) : std::nullopt);
    }
} // namespace Game
