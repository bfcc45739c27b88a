#include "game/ui/controls/ValueBarWidget.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "engine/math/MathHelpers.h"
#include "engine/platform/Time.h"
#include "game/shell/Subtexture.h"
#include "game/ui/DrawContext.h"

#include <algorithm>
#include <cmath>

namespace Game
{
    using Engine::Vector2;

    ValueBarWidget::ValueBarWidget()
    {
        IsHitTestVisible(false);
    }

    void ValueBarWidget::Value(float newValue)
    {
        // NaN shows as empty.
        value = newValue > 0.0f ? std::min(newValue, 1.0f) : 0.0f;
    }

    void ValueBarWidget::BarsCount(int count)
    {
        barsCount = std::max(count, 1);
    }

    void ValueBarWidget::Flash(int count)
    {
        flashCount = std::max(count, 0);
        flashStart = Engine::Time::RealTime();
    }

    bool ValueBarWidget::IsFlashLit() const
    {
        if (flashCount <= 0)
            return false;
        double phase = (Engine::Time::RealTime() - flashStart) / FlashHalfPeriod;
        return phase >= 0.0 && phase < 2.0 * flashCount && static_cast<long>(phase) % 2 == 0;
    }

    void ValueBarWidget::MeasureOverride(Vector2)
    {
        IsDrawRequired(true);
        float n = static_cast<float>(barsCount);
        DesiredSize(Vector2(n * barSize.X + (n - 1.0f) * spacing, barSize.Y));
    }

    void ValueBarWidget::Draw(DrawContext& dc)
    {
        const Engine::Matrix& m = GlobalTransform();
        Engine::Color tint = GlobalColorTransform();
        Engine::Color fill = (IsFlashLit() ? Engine::Color::White : barColor) * tint;
        Engine::Color empty = emptyColor * tint;
        bool textured = barSubtexture && barSubtexture->Texture;
        Engine::TexturedBatch2D* texturedBatch =
            textured ? dc.Renderer2D().GetTexturedBatch(barSubtexture->Texture, false, 0, nullptr, nullptr, nullptr,
                                                        Engine::SamplerState::LinearClamp())
                     : nullptr;
        Engine::SolidBatch2D* solidBatch = textured ? nullptr : dc.Renderer2D().GetSolidBatch(1, nullptr);
        auto quad = [&](float x0, float x1, float share, Engine::Color color)
        {
            Vector2 p0 = Vector2::Transform(Vector2(x0, 0.0f), m);
            Vector2 p1 = Vector2::Transform(Vector2(x1, 0.0f), m);
            Vector2 p2 = Vector2::Transform(Vector2(x1, barSize.Y), m);
            Vector2 p3 = Vector2::Transform(Vector2(x0, barSize.Y), m);
            if (textured)
            {
                // The icon is cut, not squeezed, where the cell is partly filled.
                Vector2 t0 = barSubtexture->TopLeft;
                Vector2 t2 = barSubtexture->BottomRight;
                float tx = t0.X + (t2.X - t0.X) * share;
                texturedBatch->QueueQuad(p0, p1, p2, p3, 0.0f, t0, Vector2(tx, t0.Y), Vector2(tx, t2.Y),
                                         Vector2(t0.X, t2.Y), color);
            }
            else
                solidBatch->QueueQuad(p0, p1, p2, p3, 0.0f, color);
        };
        for (int i = 0; i < barsCount; ++i)
        {
            float x = static_cast<float>(i) * (barSize.X + spacing);
            float share = Engine::MathHelpers::Saturate(value * static_cast<float>(barsCount) - static_cast<float>(i));
            if (empty.A() != 0)
                quad(x, x + barSize.X, 1.0f, empty);
            if (share > 0.0f && fill.A() != 0)
                quad(x, x + barSize.X * share, share, fill);
        }
    }
} // namespace Game
