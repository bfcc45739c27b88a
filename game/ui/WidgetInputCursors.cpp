// The software cursors of WidgetInputState: the soft mouse cursor and the game-pad cursor move at the
// end of their device's processing and are drawn above everything else of the tree.
#include "game/ui/WidgetInputState.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/Texture.h"
#include "engine/math/MathHelpers.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/Time.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/DrawContext.h"
#include "game/ui/WidgetBase.h"

namespace Game
{
    using Engine::MathHelpers;
    using Engine::Matrix;
    using Engine::Vector2;

    namespace
    {
        // Cursor pictures are drawn at this fraction of their pixel size, in widget units.
        constexpr float CursorScale = 0.8f;
        // Widget units per second of the pad cursor at full deflection and speed 1.
        constexpr float PadCursorSpeed = 1200.0f;

        const char* CursorName(bool dragging, bool pressed)
        {
            if (dragging)
                return WidgetInputState::DragCursorTextureName;
            return pressed ? WidgetInputState::PressedCursorTextureName : WidgetInputState::CursorTextureName;
        }

        // The picture with its top-left corner (the hot spot) on the screen position.
        void DrawCursor(Engine::BatchRenderer2D& renderer, const WidgetBase* widget, const char* textureName,
                        Vector2 screenPosition)
        {
            auto texture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(textureName);
            Engine::TexturedBatch2D* batch = renderer.GetTexturedBatch(texture);
            int start = batch->TriangleVertices.Count();
            const Matrix& toWidget = widget ? widget->InvertedGlobalTransform() : Matrix::Identity;
            const Matrix& toScreen = widget ? widget->GlobalTransform() : Matrix::Identity;
            Vector2 p = Vector2::Transform(screenPosition, toWidget);
            Vector2 size(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
            batch->QueueQuad(p, p + CursorScale * size, 0.0f, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f),
                             Engine::Color::White);
            batch->TransformTriangles(toScreen, start);
        }
    } // namespace

    void WidgetInputState::MoveSoftMouseCursor()
    {
        // Slow movements are damped and fast ones accelerated, in both directions.
        Engine::Point2 m = MouseMovement();
        Vector2 d(0.75f * MathHelpers::PowSign(static_cast<float>(m.X), 1.25f),
                  0.75f * MathHelpers::PowSign(static_cast<float>(m.Y), 1.25f));
        Vector2 p = MousePosition().value_or(Vector2(0.0f, 0.0f));
        MousePosition(p + d);
    }

    void WidgetInputState::MovePadCursor()
    {
        // The step is taken in widget space, so that the cursor keeps its speed relative to the widget
        // at any scale the widget is drawn at.
        const Matrix& toWidget = widget ? widget->InvertedGlobalTransform() : Matrix::Identity;
        const Matrix& toScreen = widget ? widget->GlobalTransform() : Matrix::Identity;
        Vector2 l = Vector2::Transform(padCursorPosition, toWidget);
        Vector2 v = GetPadStickPosition(0, SettingsManager::GamePadDeadZone());
        v.Y = -v.Y;
        Vector2 velocity = PadCursorSpeed * SettingsManager::GamePadCursorSpeed() * v;
        l = l + velocity * Engine::Time::FrameDuration;
        PadCursorPosition(Vector2::Transform(l, toScreen));
    }

    void WidgetInputState::Draw(DrawContext& dc)
    {
        Engine::BatchRenderer2D& renderer = dc.TopmostRenderer2D();
        if (IsMouseCursorVisible() && softMouseCursor)
            DrawCursor(renderer, widget, CursorName(mouseDrag, mousePressStart.has_value()), softMousePosition);
        if (IsPadCursorVisible())
            DrawCursor(renderer, widget, CursorName(padDrag, padPressStart.has_value()), padCursorPosition);
        if (vrCursorPosition)
            renderer.GetSolidBatch(0)->QueueEllipseFilled(*vrCursorPosition, Vector2(10.0f, 10.0f), 0.0f,
                                                          Engine::Color::White, 0, 0.0f, MathHelpers::TwoPi);
    }
} // namespace Game
