/*
 * Runs a particle fire inside a widget's rectangle. Update turns the fixed flame size and rise
 * speed into fractions of the current widget size and then advances the particles; Draw maps the
 * rectangle to whole screen pixels and renders them there. Intensity has no field of its own: it
 * is the effect's emission rate.
 */
#include "game/ui/controls/FlameWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Texture.h"
#include "engine/math/Rectangle.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/Time.h"
#include "game/common/SpriteParticleEmitter.h"
#include "game/ui/DrawContext.h"
#include "game/ui/inventory/FireEffect.h"

namespace Game
{
    namespace
    {
        constexpr int particleCount = 100;
    }

    FlameWidget::FlameWidget() : flames(std::make_unique<FireEffect>(particleCount))
    {
        ClampToBounds(true);
        flames->MinLife = 0.5f;
        flames->MaxLife = 2.0f;
        flames->AnimationDuration = 1.25f;
    }

    // Defined here, where FireEffect is complete, because unique_ptr needs the full type to delete
    // it.
    FlameWidget::~FlameWidget() = default;

    float FlameWidget::FlameIntensity() const
    {
        return flames->EmissionRate;
    }

    void FlameWidget::FlameIntensity(float value)
    {
        flames->EmissionRate = std::max(value, 0.0f);
    }

    void FlameWidget::Update()
    {
        CanvasWidget::Update();
        // A long frame counts as at most 0.1 seconds, so a stall does not make the fire jump.
        const float dt = std::clamp(Engine::Time::FrameDuration, 0.0f, 0.1f);
        const Engine::Vector2 size = ActualSize();
        // The effect works in units of the widget: sizes in widths, speeds in heights.
        if (size.X > 0.0f && size.Y > 0.0f)
        {
            // On a widget 128 wide and 64 high the size becomes 0.25 and the speed 0.5. An empty
            // widget keeps the earlier values, which avoids dividing by zero.
            flames->FlameSize = FlameSize / size.X;
            flames->RiseSpeed = RiseSpeed / size.Y;
        }
        flames->Update(dt);
    }

    void FlameWidget::MeasureOverride(Engine::Vector2 parentAvailableSize)
    {
        IsDrawRequired(true);
        CanvasWidget::MeasureOverride(parentAvailableSize);
    }

    void FlameWidget::Draw(DrawContext& dc)
    {
        if (flames->Particles().empty())
            return;
        if (!texture)
            texture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(SpriteParticleEmitter::TextureName);
        const Engine::Matrix& m = GlobalTransform();
        // Two opposite corners give an upright rectangle; min and abs keep its size positive when
        // the transform mirrors the widget.
        const Engine::Vector2 p0 = Engine::Vector2::Transform(Engine::Vector2(0.0f, 0.0f), m);
        const Engine::Vector2 p1 = Engine::Vector2::Transform(ActualSize(), m);
        const Engine::Rectangle destination(
            static_cast<int>(std::lround(std::min(p0.X, p1.X))), static_cast<int>(std::lround(std::min(p0.Y, p1.Y))),
            static_cast<int>(std::lround(std::abs(p1.X - p0.X))), static_cast<int>(std::lround(std::abs(p1.Y - p0.Y))));
        flames->Draw(dc.Renderer2D(), destination, texture);
    }
} // namespace Game
