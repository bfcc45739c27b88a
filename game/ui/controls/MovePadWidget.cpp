/*
 * Turns the touches on a square pad into one direction and a centre tap, and draws the pad as four
 * triangles meeting in the middle. Update works both results out afresh on every call; only the id
 * of the finger that went down in the centre is carried from one update to the next. Draw asks
 * Direction rather than the field, so the picture agrees with what callers read.
 */
#include "game/ui/controls/MovePadWidget.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/math/MathHelpers.h"
#include "engine/platform/TouchInput.h"
#include "game/shell/Subtexture.h"
#include "game/shell/TextureAtlas.h"
#include "game/ui/DrawContext.h"
#include "game/ui/WidgetInputState.h"

#include <cmath>
#include <memory>

namespace Game
{
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        constexpr float Pi = 3.14159265f;

        bool InSector(float angle, float axis)
        {
            // The difference is normalised because the same push can be written as two angles:
            // right measures -pi/2 but is tested against 3pi/2, and the difference of -2pi comes
            // down to 0. Four sectors of 70 degrees leave gaps of 20 degrees at the diagonals,
            // where no sector matches.
            return std::abs(Engine::MathHelpers::NormalizeAngle(angle - axis)) < MovePadWidget::SectorHalfWidth;
        }
    } // namespace

    Vector3 MovePadWidget::Direction() const
    {
        // Checked on reading, not in Update, so hiding or disabling the pad silences it at once.
        return IsEnabledGlobal() && IsVisibleGlobal() ? direction : Vector3(0.0f, 0.0f, 0.0f);
    }

    bool MovePadWidget::IsCenterTapped() const
    {
        return IsEnabledGlobal() && IsVisibleGlobal() && isCenterTapped;
    }

    void MovePadWidget::Update()
    {
        direction = Vector3(0.0f, 0.0f, 0.0f);
        isCenterTapped = false;
        Vector2 size = ActualSize();
        Vector2 m = size / 2.0f;
        float outer = size.X / 2.0f;
        // A pad 140 wide has a circle of radius 20 and a ring reaching out to 70. Both radii come
        // from the width alone, so the pad is taken to be square.
        float inner = outer / 3.5f;
        for (const Engine::TouchLocation& touch : Input().TouchLocations())
        {
            // Only touches that land on the pad itself, not on a widget or dialog above it.
            if (HitTestGlobal(touch.Position) != this)
                continue;
            Vector2 p = ScreenToWidget(touch.Position);
            float d = Vector2::Distance(p, m);
            // Only a touch that begins in the circle counts; a finger sliding in from the ring
            // does not.
            if (touch.State == Engine::TouchLocationState::Pressed && d <= inner)
            {
                isCenterTapped = true;
                centerTouchId = touch.Id;
            }
            if (touch.State == Engine::TouchLocationState::Released && centerTouchId == touch.Id)
                centerTouchId.reset();
            if (touch.State == Engine::TouchLocationState::Released || d <= inner || d > outer)
                continue;
            // The signed angle from the push to screen-up: 0 up, +pi/2 left, -pi/2 right.
            float a = Vector2::Angle(p - m, Vector2(0.0f, -1.0f));
            // The mode belongs to the pad, not to one touch: while the id is held, any finger in
            // the ring pushes up or down. With several fingers in sectors, the last in the list
            // decides.
            bool vertical = centerTouchId.has_value();
            if (InSector(a, 0.0f))
                direction = vertical ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(0.0f, 0.0f, 1.0f);
            else if (InSector(a, Pi / 2.0f))
                direction = Vector3(-1.0f, 0.0f, 0.0f);
            else if (InSector(a, Pi))
                direction = vertical ? Vector3(0.0f, -1.0f, 0.0f) : Vector3(0.0f, 0.0f, -1.0f);
            else if (InSector(a, 3.0f * Pi / 2.0f))
                direction = Vector3(1.0f, 0.0f, 0.0f);
        }
    }

    void MovePadWidget::MeasureOverride(Vector2 /*parentAvailableSize*/)
    {
        IsDrawRequired(true);
    }

    Vector2 MovePadWidget::SubtextureCoordinate(const Subtexture& subtexture, Vector2 point)
    {
        // Works per axis: for a region from (0.25, 0.5) to (0.5, 1), the point (0.5, 0.5) gives
        // (0.375, 0.75).
        return subtexture.TopLeft + (subtexture.BottomRight - subtexture.TopLeft) * point;
    }

    void MovePadWidget::Draw(DrawContext& dc)
    {
        std::shared_ptr<Subtexture> normal = TextureAtlas::GetSubtexture(NormalImageName);
        std::shared_ptr<Subtexture> pressed = TextureAtlas::GetSubtexture(PressedImageName);
        Engine::TexturedBatch2D* normalBatch = dc.Renderer2D().GetTexturedBatch(normal->Texture, false, 0);
        Engine::TexturedBatch2D* pressedBatch = dc.Renderer2D().GetTexturedBatch(pressed->Texture, false, 0);
        // Queued in screen points: the same as queueing in the pad's own and transforming after.
        const Engine::Matrix& transform = GlobalTransform();
        Vector2 size = ActualSize();
        // Clockwise from the top left, so the edges from corner i to the next run top, right,
        // bottom, left. The flags in lit must keep this order.
        Vector2 c[4] = {Vector2(0.0f, 0.0f), Vector2(size.X, 0.0f), size, Vector2(0.0f, size.Y)};
        Vector2 uv[4] = {Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(1.0f, 1.0f), Vector2(0.0f, 1.0f)};
        Vector2 centre = Vector2::Transform(size / 2.0f, transform);
        Vector3 shown = Direction();
        bool lit[4] = {shown.Z > 0.0f, shown.X > 0.0f, shown.Z < 0.0f, shown.X < 0.0f};
        Engine::Color color = GlobalColorTransform();
        for (int i = 0; i < 4; ++i)
        {
            // Image and batch are chosen together, since the coordinates only fit the texture of
            // their own image.
            const Subtexture& image = lit[i] ? *pressed : *normal;
            Engine::TexturedBatch2D* batch = lit[i] ? pressedBatch : normalBatch;
            int j = (i + 1) % 4;
            batch->QueueTriangle(Vector2::Transform(c[i], transform), Vector2::Transform(c[j], transform), centre, 0.0f,
                                 SubtextureCoordinate(image, uv[i]), SubtextureCoordinate(image, uv[j]),
                                 SubtextureCoordinate(image, Vector2(0.5f, 0.5f)), color);
        }
    }
} // namespace Game
