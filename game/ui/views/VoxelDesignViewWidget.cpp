/*
 * Shows a voxel design either in perspective, turned by dragging, or straight along one of three
 * axes. Update changes only the view direction, in the free mode. CubeToClip turns the mode and
 * direction into one matrix from the design's unit cube to the viewport, and Draw flushes its 3-D
 * batches with it. The cell grid of the axis views is worked out separately in widget units and
 * drawn in 2-D, so AxisGridLines and CubeToClip must agree on where the cube lands.
 */
#include "game/ui/views/VoxelDesignViewWidget.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderState.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/platform/Time.h"
#include "engine/serialization/TextForms.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/VoxelDesign.h"
#include "game/shell/LightingTables.h"
#include "game/shell/TextTable.h"
#include "game/terrain/CellFace.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/LabelWidget.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Game
{
    using Engine::Color;
    using Engine::Matrix;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        constexpr float Degree = std::numbers::pi_v<float> / 180.0f;
        const Vector3 Up(0.0f, 1.0f, 0.0f);
        const Vector3 Centre(0.5f, 0.5f, 0.5f);

        // Expects unit vectors. Rounding can push their dot product just past 1, where acos gives
        // no number, hence the clamp.
        float AngleBetween(const Vector3& a, const Vector3& b)
        {
            return std::acos(std::clamp(Vector3::Dot(a, b), -1.0f, 1.0f));
        }

        // Alpha equals the grey value, as in a premultiplied colour. The value must fit in a byte:
        // 28 and 56 are used here.
        Color Grey(int c)
        {
            const auto v = static_cast<std::uint8_t>(c);
            return Color(v, v, v, v);
        }
    } // namespace

    // The direction is normalized from the start because RotateView measures its angles by dot
    // products.
    VoxelDesignViewWidget::VoxelDesignViewWidget()
        : renderer2D(std::make_unique<Engine::BatchRenderer2D>()),
          renderer3D(std::make_unique<Engine::BatchRenderer3D>()),
          viewDirection(Vector3::Normalize(Vector3(1.0f, -0.5f, -1.0f)))
    {
        constexpr float Infinity = std::numeric_limits<float>::infinity();
        size = Vector2(Infinity, Infinity);
        ClampToBounds(true);
        drawContext.Light = 15;
    }

    VoxelDesignViewWidget::~VoxelDesignViewWidget() = default;

    void VoxelDesignViewWidget::MeasureOverride(Vector2)
    {
        IsDrawRequired(design != nullptr);
        DesiredSize(size);
    }

    void VoxelDesignViewWidget::Update()
    {
        if (viewMode != FreeViewMode)
            return;
        WidgetInputState& input = Input();
        const float dt = Engine::Time::FrameDuration;
        if (input.Tap() && HitTestGlobal(*input.Tap()) == this)
            dragPosition = *input.Tap();
        if (dragPosition && input.Press())
        {
            // Both points are taken to widget space before they are subtracted, so the turn
            // follows the widget's own scale and orientation.
            const Vector2 d = ScreenToWidget(*input.Press()) - ScreenToWidget(*dragPosition);
            const float pitch = 0.01f * d.Y;
            const float yaw = -0.01f * d.X;
            // Remembers the speed of the latest movement for the coasting after release. A pitch
            // of 0.1 in a frame of 0.02 seconds gives 5 radians a second. A frame of no length
            // keeps the earlier speed instead of dividing by zero.
            if (dt > 0.0f)
                angularVelocity = Vector2(pitch, yaw) / dt;
            RotateView(pitch, yaw);
            dragPosition = *input.Press();
        }
        else
        {
            dragPosition.reset();
            RotateView(angularVelocity.X * dt, angularVelocity.Y * dt);
            // A tenth of the speed is left after each second of coasting, whatever the frame rate.
            angularVelocity = angularVelocity * std::pow(0.1f, dt);
        }
    }

    void VoxelDesignViewWidget::RotateView(float pitch, float yaw)
    {
        viewDirection = Vector3::Transform(viewDirection, Matrix::CreateRotationY(yaw));
        // The pitch axis is taken after the turn about the vertical, so that a pitch never swings
        // the view sideways.
        const Vector3 right = Vector3::Normalize(Vector3::Cross(viewDirection, Up));
        const float a = AngleBetween(viewDirection, Up);
        const float b = AngleBetween(viewDirection, -Up);
        // Keeps the direction at least one degree from straight up and straight down, where its
        // cross product with Up vanishes and leaves no pitch axis. At 5 degrees from Up, a pitch
        // of 10 degrees is cut to 4.
        pitch = std::min(pitch, a - Degree);
        pitch = std::max(pitch, -(b - Degree));
        // Normalized again so that rounding does not build up over many small turns.
        viewDirection = Vector3::Normalize(Vector3::Transform(viewDirection, Matrix::CreateFromAxisAngle(right, pitch)));
    }

    // Matrices apply from left to right: cube, camera, projection, widget, screen, and last the
    // viewport's clip space. The widget and the viewport must not be empty, as their sizes are
    // divided by; Draw checks this first.
    Matrix VoxelDesignViewWidget::CubeToClip(int viewportWidth, int viewportHeight) const
    {
        const Vector2 actual = ActualSize();
        const Matrix display = Matrix::CreateScale(2.0f / static_cast<float>(viewportWidth),
                                                   -2.0f / static_cast<float>(viewportHeight), 1.0f) *
                               Matrix::CreateTranslation(-1.0f, 1.0f, 0.0f);
        if (viewMode < 0 || viewMode >= FreeViewMode)
        {
            // viewDirection points from the cube's centre to the eye. The corners lie about 0.87
            // from the centre, so from 2.65 away the cube spans depths of about 1.78 to 3.52,
            // inside the planes at 0.4 and 4.
            const Matrix view = Matrix::CreateLookAt(Centre + 2.65f * viewDirection, Centre, Up);
            const Matrix projection =
                Matrix::CreatePerspectiveFieldOfView(1.2f, actual.X / actual.Y, 0.4f, 4.0f);
            // Scaling by the full size, not by half of it, makes the widget show the middle half
            // of the projected picture in each direction.
            const Matrix widget = Matrix::CreateScale(actual.X, -actual.Y, 1.0f) *
                                  Matrix::CreateTranslation(actual.X / 2.0f, actual.Y / 2.0f, 0.0f);
            return view * projection * widget * GlobalTransform() * display;
        }
        // One eye position and one up vector for each axis mode, so FreeViewMode must not be above
        // 3. The second view looks along y and therefore takes z as its up: an up vector parallel
        // to the view would leave no sideways axis.
        static const Vector3 positions[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}};
        static const Vector3 ups[3] = {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}};
        const auto m = static_cast<std::size_t>(viewMode);
        const Matrix view = Matrix::CreateLookAt(positions[m], Vector3(0.0f), ups[m]);
        const Matrix projection = Matrix::CreateOrthographic(2.0f, 2.0f, -10.0f, 10.0f);
        // The box of 2 by 2 leaves the cube between -0.5 and 0.5, so this scale makes it exactly s
        // wide. On a widget of 300 by 200 it covers x from 50 to 250.
        const float s = std::min(actual.X, actual.Y);
        const Matrix widget =
            Matrix::CreateScale(s, -s, 1.0f) * Matrix::CreateTranslation(actual.X / 2.0f, actual.Y / 2.0f, 0.0f);
        // The axis cameras look at the origin, so the cube's centre is moved there first.
        return Matrix::CreateTranslation(-0.5f, -0.5f, -0.5f) * view * projection * widget * GlobalTransform() *
               display;
    }

    std::vector<VoxelDesignViewWidget::GridLine> VoxelDesignViewWidget::AxisGridLines() const
    {
        std::vector<GridLine> lines;
        if (!design)
            return lines;
        // The design fills a centred square of the smaller side: the lines mark its cells there.
        const Vector2 actual = ActualSize();
        const float s = std::min(actual.X, actual.Y);
        const Vector2 corner = (actual - Vector2(s, s)) / 2.0f;
        const int n = design->Resolution();
        // Only inner lines are listed, so a resolution of 1 gives none. With 4 cells on a widget
        // of 300 by 200, s is 200 and the corner (50, 0), and the first vertical line runs from
        // (100, 0) to (100, 200).
        for (int i = 1; i < n; ++i)
        {
            const float f = static_cast<float>(i) / static_cast<float>(n);
            lines.push_back({i, true, corner + Vector2(s * f, 0.0f), corner + Vector2(s * f, s)});
            lines.push_back({i, false, corner + Vector2(0.0f, s * f), corner + Vector2(s, s * f)});
        }
        return lines;
    }

    void VoxelDesignViewWidget::Draw(DrawContext&)
    {
        if (!design)
            return;
        const Engine::Viewport viewport = Engine::GraphicsDevice::Viewport();
        if (viewport.Width <= 0 || viewport.Height <= 0 || ActualSize().X <= 0.0f || ActualSize().Y <= 0.0f)
            return;
        const bool freeView = viewMode < 0 || viewMode >= FreeViewMode;
        const Matrix matrix = CubeToClip(viewport.Width, viewport.Height);
        const Color tint = GlobalColorTransform();
        const int n = design->Resolution();

        if (freeView)
        {
            // The grid and labels are tested against the depth but do not write it, so they hide
            // nothing drawn after them.
            const auto& depth = Engine::DepthStencilState::ReadOnly();
            Engine::SolidBatch3D* grid = renderer3D->GetSolidBatch(1, depth);
            for (int i = 0; i <= n; ++i)
            {
                const float p = static_cast<float>(i) / static_cast<float>(n);
                // Every second line is stronger, which makes the cells easier to count. The lines
                // cover three faces of the cube: y = 0, x = 0 and z = 1.
                const Color c = Grey(i % 2 == 0 ? 56 : 28) * tint;
                grid->QueueLine(Vector3(p, 0.0f, 0.0f), Vector3(p, 0.0f, 1.0f), c);
                grid->QueueLine(Vector3(0.0f, 0.0f, p), Vector3(1.0f, 0.0f, p), c);
                grid->QueueLine(Vector3(0.0f, p, 0.0f), Vector3(0.0f, p, 1.0f), c);
                grid->QueueLine(Vector3(0.0f, 0.0f, p), Vector3(0.0f, 1.0f, p), c);
                grid->QueueLine(Vector3(0.0f, p, 1.0f), Vector3(1.0f, p, 1.0f), c);
                grid->QueueLine(Vector3(p, 0.0f, 1.0f), Vector3(p, 1.0f, 1.0f), c);
            }
            auto font = Engine::ContentCache::Get<std::shared_ptr<Engine::GlyphFont>>(LabelWidget::DefaultFontName);
            Engine::TextBatch3D* text = renderer3D->GetTextBatch(font, 1, depth);
            const Color labelColor = Color(64, 64, 64, 255) * tint;
            constexpr float Scale = 0.004f;
            // Both labels lie flat in the plane y = 0, each at the middle of one edge.
            text->QueueText(Engine::TextForms::Utf8ToUtf16(TextTable::Get(FrontLabelText)), Vector3(0.5f, 0.0f, 0.0f),
                            Vector3(-Scale, 0.0f, 0.0f), Vector3(0.0f, 0.0f, -Scale), labelColor,
                            Engine::TextAnchor::HorizontalCenter);
            text->QueueText(Engine::TextForms::Utf8ToUtf16(TextTable::Get(SideLabelText)), Vector3(1.0f, 0.0f, 0.5f),
                            Vector3(0.0f, 0.0f, -Scale), Vector3(Scale, 0.0f, 0.0f), labelColor,
                            Engine::TextAnchor::HorizontalCenter);
        }
        else
        {
            Engine::SolidBatch2D* grid = renderer2D->GetSolidBatch(0);
            for (const GridLine& line : AxisGridLines())
            {
                const bool even = line.Index % 2 == 0;
                // Each line is a dark stroke with a light one beside it, one unit to the right or
                // below, so that it shows on both bright and dark cells.
                Color dark = Color(0, 0, 0, even ? 56 : 28) * tint;
                if (line.Vertical && !even)
                    dark = dark * 0.75f;
                const Color light = Grey(even ? 56 : 28) * tint;
                // The 2-D batch is flushed without a matrix, so its points have to be in screen
                // space already.
                const Vector2 a = WidgetToScreen(line.From), b = WidgetToScreen(line.To);
                const Vector2 step = line.Vertical ? Vector2(1.0f, 0.0f) : Vector2(0.0f, 1.0f);
                grid->QueueLine(a, b, 0.0f, dark);
                grid->QueueLine(a + step, b + step, 0.0f, light);
            }
        }

        const DesignGeometry& geometry = design->GetGeometry();
        for (int i = 0; i < 6; ++i)
        {
            Color c = tint;
            if (freeView)
                c = Color::MultiplyRgb(c, LightingTables::FaceLightBrightness(16 * CellFace::OppositeFace(i) + 15));
            const auto slot = static_cast<std::size_t>(i);
            // A slot may hold no mesh, so each pointer is tested before it is drawn.
            for (const BlockMesh* mesh : {geometry.OpaqueMeshes[slot].get(), geometry.CutoutMeshes[slot].get()})
                if (mesh)
                    BlockRegistry::DrawMeshAsItem(*renderer3D, *mesh, c, 1.0f, Matrix::Identity, &drawContext);
        }
        // The 3-D batches go first, so that the 2-D grid lines come out over the design.
        renderer3D->Flush(matrix, true);
        renderer2D->Flush(true);
    }
} // namespace Game
