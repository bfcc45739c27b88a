#include "game/ui/controls/StarRatingWidget.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "game/ui/DrawContext.h"
#include "game/ui/WidgetInputState.h"

#include <algorithm>
#include <cmath>

namespace Game
{
    using Engine::Vector2;

    StarRatingWidget::StarRatingWidget() : texture(Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(TextureName)) {}

    void StarRatingWidget::Rating(float value)
    {
        rating = value > 0.0f ? std::min(value, static_cast<float>(StarCount)) : 0.0f;
    }

    void StarRatingWidget::Update()
    {
        const std::optional<Vector2>& press = Input().Press();
        // Only a press that the whole tree gives to the stars: not one on a widget above them.
        if (!press || HitTestGlobal(*press) != this)
            return;
        float width = ActualSize().X;
        if (width <= 0.0f)
            return;
        Vector2 p = ScreenToWidget(*press);
        // The star under the pointer: 1 in the first fifth of the row, 5 in the last; the right
        // edge itself gives 6, which the setter brings back to 5.
        Rating(std::floor(static_cast<float>(StarCount) * p.X / width + 1.0f));
    }

    void StarRatingWidget::MeasureOverride(Vector2)
    {
        IsDrawRequired(true);
        DesiredSize(Vector2(static_cast<float>(StarCount) * starSize, starSize));
    }

    void StarRatingWidget::Draw(DrawContext& dc)
    {
        if (!texture)
            return;
        Vector2 size = ActualSize();
        float r = rating;
        float split = size.X * r / static_cast<float>(StarCount);
        Engine::Color tint = GlobalColorTransform();
        // The texture's U runs once per star: the sampler repeats it along the row.
        Engine::TexturedBatch2D* batch = dc.Renderer2D().GetTexturedBatch(
            texture, false, 0, nullptr, nullptr, nullptr, Engine::SamplerState::LinearWrap());
        int start = batch->TriangleVertices.Count();
        if (split > 0.0f)
            batch->QueueQuad(Vector2(0.0f, 0.0f), Vector2(split, size.Y), 0.0f, Vector2(0.0f, 0.0f), Vector2(r, 1.0f),
                             activeColor * tint);
        if (split < size.X)
            batch->QueueQuad(Vector2(split, 0.0f), size, 0.0f, Vector2(r, 0.0f),
                             Vector2(static_cast<float>(StarCount), 1.0f), inactiveColor * tint);
        batch->TransformTriangles(GlobalTransform(), start);
    }
} // namespace Game
