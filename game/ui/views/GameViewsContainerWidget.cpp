/*
 * Splits the screen among up to four player views and draws the separators between them. Arranging
 * picks the layout setting for the number of views, stores the gap and bevel, and gives each view
 * a rectangle, a scale and a turn. Drawing over the views reads the stored gap and bevel and the
 * same settings to rebuild the same edges. It therefore relies on an earlier arrange, and a
 * rectangle changed in one method needs the matching change in the other.
 */
#include "game/ui/views/GameViewsContainerWidget.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/SolidBatch2D.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector4.h"
#include "engine/platform/Window.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/controls/BevelledRectangleWidget.h"
#include "game/ui/DrawContext.h"

namespace Game
{
    using Engine::Color;
    using Engine::Matrix;
    using Engine::Vector2;

    namespace
    {
        constexpr const char* TooManyViewsMessage = "A game views container shows at most four views.";

        enum class Turn
        {
            Upright,
            // The view's top edge points to the right of the screen.
            QuarterRight,
            // The view's top edge points to the left.
            QuarterLeft,
            UpsideDown,
        };

        // A point (x, y) goes to (x * M11 + y * M21, x * M12 + y * M22), with y pointing down. For
        // QuarterRight the x axis becomes (0, s) and the y axis (-s, 0), so the top of the view,
        // its side of smaller y, faces right.
        Matrix ViewTransform(float s, Turn turn)
        {
            Matrix m = Matrix::Identity;
            switch (turn)
            {
            case Turn::Upright:
                m.M11 = s;
                m.M22 = s;
                break;
            case Turn::QuarterRight:
                m.M11 = 0.0f;
                m.M12 = s;
                m.M21 = -s;
                m.M22 = 0.0f;
                break;
            case Turn::QuarterLeft:
                m.M11 = 0.0f;
                m.M12 = -s;
                m.M21 = s;
                m.M22 = 0.0f;
                break;
            case Turn::UpsideDown:
                m.M11 = -s;
                m.M22 = -s;
                break;
            }
            return m;
        }

        // Lays the view out at 1/s of its share and shows it scaled by s (and turned), filling the
        // share from p of size size on the screen.
        void Place(WidgetBase& view, Vector2 p, Vector2 size, float s, Turn turn)
        {
            view.LayoutTransform(ViewTransform(s, turn));
            // The scale divides the size, so it must be above zero. A share of 394 by 480 at 0.5
            // gives a cell of 788 by 960, still starting at p.
            ContainerWidget::ArrangeChildWidgetInCell(p, p + size / s, view);
        }
    } // namespace

    void GameViewsContainerWidget::Spacing(float spacing, float bevelSize)
    {
        viewSpacing = spacing;
        separatorBevelSize = bevelSize;
    }

    void GameViewsContainerWidget::MeasureOverride(Vector2 parentAvailableSize)
    {
        ContainerWidget::MeasureOverride(parentAvailableSize);
        // Set anew in each measure, so the separators come and go with the second view.
        IsOverdrawRequired(Children().Count() > 1);
    }

    void GameViewsContainerWidget::ArrangeOverride()
    {
        WidgetList& views = Children();
        int count = views.Count();
        if (count == 0)
            return;
        if (count > MaxViews)
            throw Engine::InvalidOperationException(TooManyViewsMessage);
        float W = ActualSize().X;
        float H = ActualSize().Y;

        if (count == 1)
        {
            // A view left over from a split layout still carries its scale and turn; the identity
            // lets it fill the screen again.
            if (static_cast<ScreenLayout>(SettingsManager::LayoutOptionA()) == ScreenLayout::Single)
                views[0]->LayoutTransform(Matrix::Identity);
            ArrangeChildWidgetInCell(Vector2(0.0f, 0.0f), Vector2(W, H), *views[0]);
            return;
        }

        auto layout = static_cast<ScreenLayout>(count == 2   ? SettingsManager::LayoutOptionB()
                                                : count == 3 ? SettingsManager::LayoutOptionC()
                                                             : SettingsManager::LayoutOptionD());
        // The gap is settled here, before it is read into g; set any later, the views would be
        // placed with the gap of the previous layout.
        if (count == 2)
        {
            if (layout == ScreenLayout::TwoSideBySide || layout == ScreenLayout::TwoStacked)
                Spacing(12.0f, 3.0f);
            else if (layout == ScreenLayout::TwoFacing)
                Spacing(20.0f, 4.0f);
        }
        else if (count == 3 || layout == ScreenLayout::FourQuadrants || layout == ScreenLayout::FourFacing)
            Spacing(12.0f, 3.0f);

        float g = viewSpacing;
        // With W = 800, H = 480 and g = 12, q is 394, right 406, r 234 and bottom 246, so two
        // shares and the gap add up to the whole: 394 + 12 + 394 = 800.
        float q = W / 2.0f - g / 2.0f;
        float r = H / 2.0f - g / 2.0f;
        float right = W / 2.0f + g / 2.0f;
        float bottom = H / 2.0f + g / 2.0f;
        WidgetBase& a = *views[0];
        WidgetBase& b = *views[1];
        switch (count)
        {
        case 2:
            switch (layout)
            {
            case ScreenLayout::TwoSideBySide:
                Place(a, Vector2(0.0f, 0.0f), Vector2(q, H), 0.5f, Turn::Upright);
                Place(b, Vector2(right, 0.0f), Vector2(q, H), 0.5f, Turn::Upright);
                break;
            case ScreenLayout::TwoStacked:
                Place(a, Vector2(0.0f, 0.0f), Vector2(W, r), 0.48f, Turn::Upright);
                Place(b, Vector2(0.0f, bottom), Vector2(W, r), 0.48f, Turn::Upright);
                break;
            case ScreenLayout::TwoFacing:
            {
                // The views' top edges point towards the centre line, each shown at the scale that
                // makes the window's height its width.
                Engine::Point2 window = Engine::Window::Size();
                // Converted before dividing, since whole-number division would give 0 for a wide
                // window. An 800 by 480 window gives 0.6; with the gap of 20 a share of 390 by 480
                // then becomes a cell of 650 by 800, whose longer side equals the window's width.
                float s = static_cast<float>(window.Y) / static_cast<float>(window.X);
                Place(a, Vector2(0.0f, 0.0f), Vector2(q, H), s, Turn::QuarterRight);
                Place(b, Vector2(right, 0.0f), Vector2(q, H), s, Turn::QuarterLeft);
                break;
            }
            default:
                break;
            }
            break;
        case 3:
        {
            WidgetBase& c = *views[2];
            switch (layout)
            {
            case ScreenLayout::ThreeLeftHalf:
                Place(a, Vector2(0.0f, 0.0f), Vector2(q, H), 0.5f, Turn::Upright);
                Place(b, Vector2(right, 0.0f), Vector2(q, r), 0.5f, Turn::Upright);
                Place(c, Vector2(right, bottom), Vector2(q, r), 0.5f, Turn::Upright);
                break;
            case ScreenLayout::ThreeTopHalf:
                Place(a, Vector2(0.0f, 0.0f), Vector2(W, r), 0.5f, Turn::Upright);
                Place(b, Vector2(0.0f, bottom), Vector2(q, r), 0.5f, Turn::Upright);
                Place(c, Vector2(right, bottom), Vector2(q, r), 0.5f, Turn::Upright);
                break;
            case ScreenLayout::ThreeBottomCentre:
                Place(a, Vector2(0.0f, 0.0f), Vector2(q, r), 0.5f, Turn::Upright);
                Place(b, Vector2(right, 0.0f), Vector2(q, r), 0.5f, Turn::Upright);
                // Centred, because (W - q) / 2 comes to W / 4 + g / 4: with 800 and 12 the view
                // starts at 203 and ends at 597, leaving 203 on both sides.
                Place(c, Vector2(W / 4.0f + g / 4.0f, bottom), Vector2(q, r), 0.5f, Turn::Upright);
                break;
            case ScreenLayout::ThreeFacing:
                // The rectangles are those of ThreeLeftHalf, which lets Overdraw treat both alike;
                // only the turns differ, and each view has its top edge towards a gap.
                Place(a, Vector2(0.0f, 0.0f), Vector2(q, H), 0.5f, Turn::QuarterRight);
                Place(b, Vector2(right, 0.0f), Vector2(q, r), 0.5f, Turn::UpsideDown);
                Place(c, Vector2(right, bottom), Vector2(q, r), 0.5f, Turn::Upright);
                break;
            default:
                break;
            }
            break;
        }
        case 4:
        {
            if (layout != ScreenLayout::FourQuadrants && layout != ScreenLayout::FourFacing)
                break;
            // Only the upper pair ever turns. Upside down, its top edges face those of the lower
            // pair across the horizontal gap.
            Turn upper = layout == ScreenLayout::FourFacing ? Turn::UpsideDown : Turn::Upright;
            Place(a, Vector2(0.0f, 0.0f), Vector2(q, r), 0.5f, upper);
            Place(b, Vector2(right, 0.0f), Vector2(q, r), 0.5f, upper);
            Place(*views[2], Vector2(0.0f, bottom), Vector2(q, r), 0.5f, Turn::Upright);
            Place(*views[3], Vector2(right, bottom), Vector2(q, r), 0.5f, Turn::Upright);
            break;
        }
        default:
            break;
        }
    }

    void GameViewsContainerWidget::Overdraw(DrawContext& dc)
    {
        int count = Children().Count();
        if (count > MaxViews)
            throw Engine::InvalidOperationException(TooManyViewsMessage);
        Color base = Color(181, 172, 154) * GlobalColorTransform();
        Color junction = base * Engine::Vector4(0.6f, 0.6f, 0.6f, 1.0f);
        Engine::SolidBatch2D* batch = dc.Renderer2D().GetSolidBatch(0);
        // The batch may already hold other triangles, so the count is kept to transform only the
        // ones added below.
        int start = batch->TriangleVertices.Count();

        float W = ActualSize().X;
        float H = ActualSize().Y;
        float g = viewSpacing;
        float t = separatorBevelSize;
        // Shapes that touch an edge reach 100 beyond it, so that their outer bevels lie off the screen.
        constexpr float E = 100.0f;
        // The same edges as q, right, r and bottom in ArrangeOverride: 394, 406, 234 and 246 for
        // 800 by 480 with a gap of 12.
        float l = W / 2.0f - g / 2.0f, rr = W / 2.0f + g / 2.0f;
        float u = H / 2.0f - g / 2.0f, d = H / 2.0f + g / 2.0f;
        auto bar = [&](float x0, float y0, float x1, float y1)
        {
            BevelledRectangleWidget::QueueBevelledRectangle(nullptr, batch, Vector2(x0, y0), Vector2(x1, y1), 0.0f, t,
                                                            base, base, Color::Transparent, 0.6f, 0.4f, 1.0f);
        };
        // A frame surrounds a view's whole rectangle, so its first colour is transparent where bar
        // passes the base colour, and the bevel size is negated.
        auto frame = [&](float x0, float y0, float x1, float y1)
        {
            BevelledRectangleWidget::QueueBevelledRectangle(nullptr, batch, Vector2(x0, y0), Vector2(x1, y1), 0.0f, -t,
                                                            Color::Transparent, base, Color::Transparent, 0.6f, 0.4f,
                                                            1.0f);
        };
        auto quad = [&](float x0, float y0, float x1, float y1)
        { batch->QueueQuad(Vector2(x0, y0), Vector2(x1, y1), 0.0f, junction); };

        if (count == 2)
        {
            auto layout = static_cast<ScreenLayout>(SettingsManager::LayoutOptionB());
            if (layout == ScreenLayout::TwoSideBySide || layout == ScreenLayout::TwoFacing)
                bar(l, -E, rr, H + E);
            else if (layout == ScreenLayout::TwoStacked)
                bar(-E, u, W + E, d);
        }
        else if (count == 3)
        {
            switch (static_cast<ScreenLayout>(SettingsManager::LayoutOptionC()))
            {
            case ScreenLayout::ThreeLeftHalf:
            case ScreenLayout::ThreeFacing:
                // Each frame reaches t into the gap and a flat strip fills the rest: with a gap of
                // 12 and a bevel of 3 the left frame ends at 397, the right ones start at 403 and
                // the strip between is 6 wide.
                frame(-E, -E, l + t, H + E);
                frame(rr - t, -E, W + E, u + t);
                frame(rr - t, d - t, W + E, H + E);
                quad(l + t, -E, rr - t, H + E);
                quad(rr - t, u + t, W + E, d - t);
                break;
            case ScreenLayout::ThreeTopHalf:
                frame(-E, -E, W + E, u + t);
                frame(-E, d - t, l + t, H + E);
                frame(rr - t, d - t, W + E, H + E);
                quad(-E, u + t, W + E, d - t);
                quad(l + t, d - t, rr - t, H + E);
                break;
            case ScreenLayout::ThreeBottomCentre:
                frame(-E, -E, l + t, u + t);
                frame(rr - t, -E, W + E, u + t);
                // W / 4 is the view's left edge less the bevel only while g / 4 equals t: 203 - 3
                // = 200, and on the right 597 + 3 = 600. Another spacing for three views needs
                // these edges reworked.
                frame(W / 4.0f, d - t, 3.0f * W / 4.0f, H + E);
                quad(l + t, -E, rr - t, u + t);
                quad(-E, u + t, W + E, d - t);
                // No view covers the two lower corners, so this quad and the next fill them up to
                // the frame.
                quad(-E, d - t, W / 4.0f, H + E);
                quad(3.0f * W / 4.0f, d - t, W + E, H + E);
                break;
            default:
                break;
            }
        }
        else if (count == 4)
        {
            // No layout is looked up, because both arrangements of four use the same rectangles
            // and differ only in the turns.
            frame(-E, -E, l + t, u + t);
            frame(rr - t, -E, W + E, u + t);
            frame(-E, d - t, l + t, H + E);
            frame(rr - t, d - t, W + E, H + E);
            quad(l + t, -E, rr - t, H + E);
            quad(-E, u + t, W + E, d - t);
        }
        // Everything above is queued in the container's own coordinates, so the transform comes
        // last and covers just the range from start.
        batch->TransformTriangles(GlobalTransform(), start);
    }
} // namespace Game
