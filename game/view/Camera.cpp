/*
 * Works out the matrices that carry world points to a view's rectangle on the window or in the
 * bound target, and back. The base camera converts single points through virtual matrices; the
 * perspective camera builds those from the vectors of SetupView and the world widget's size and
 * transform. A matrix is made when first asked for and kept until PrepareForDrawing empties it, so
 * vectors set after it was built take effect in the next frame. When the widget has a render
 * target, the drawing projection fills it; otherwise it includes the widget's place.
 */
#include "game/view/Camera.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Viewport.h"
#include "engine/math/Frustum.h"
#include "engine/platform/Window.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/ui/views/WorldViewWidget.h"

namespace Game
{
    namespace
    {
        // Without an eye the viewport is the whole window, because ScreenProjectionMatrix already
        // contains the view's place in it; adding the widget's offset here would count it twice.
        Engine::Viewport ScreenViewport(Camera& camera)
        {
            if (camera.Eye())
            {
                Engine::Vector2 size = camera.ViewportSize();
                return Engine::Viewport(0, 0, static_cast<int>(size.X), static_cast<int>(size.Y), 0.0f, 1.0f);
            }
            Engine::Point2 size = Engine::Window::Size();
            return Engine::Viewport(0, 0, size.X, size.Y, 0.0f, 1.0f);
        }
    } // namespace

    Camera::Camera(GameViewWidget& gameWidget) : gameWidget(&gameWidget) {}

    Camera::~Camera() = default;

    int Camera::PlayerIndex() const
    {
        return gameWidget->ViewIndex();
    }

    Engine::Vector3 Camera::WorldToScreen(const Engine::Vector3& worldPoint, const Engine::Matrix& worldMatrix)
    {
        // ScreenProjectionMatrix, unlike ProjectionMatrix, keeps the result in window pixels even
        // when the world is drawn into a smaller target.
        Engine::Viewport viewport = ScreenViewport(*this);
        return viewport.Project(worldPoint, ScreenProjectionMatrix(), ViewMatrix(), worldMatrix);
    }

    Engine::Vector3 Camera::ScreenToWorld(const Engine::Vector3& screenPoint, const Engine::Matrix& worldMatrix)
    {
        Engine::Viewport viewport = ScreenViewport(*this);
        return viewport.Unproject(screenPoint, ScreenProjectionMatrix(), ViewMatrix(), worldMatrix);
    }

    void Camera::PrepareForDrawing(std::optional<int> eye)
    {
        this->eye = eye;
    }

    void Camera::Activate(Camera& /*previousCamera*/) {}

    PerspectiveCamera::PerspectiveCamera(GameViewWidget& gameWidget) : Camera(gameWidget) {}

    PerspectiveCamera::~PerspectiveCamera() = default;

    void PerspectiveCamera::SetupView(const Engine::Vector3& position, const Engine::Vector3& direction,
                                      const Engine::Vector3& up)
    {
        viewPosition = position;
        viewDirection = Engine::Vector3::Normalize(direction);
        viewUp = Engine::Vector3::Normalize(up);
        // Up need not be at right angles to direction, so the cross product is normalised as well.
        // The two must not be parallel, which would make it zero.
        viewRight = Engine::Vector3::Normalize(Engine::Vector3::Cross(viewDirection, viewUp));
    }

    Engine::Matrix PerspectiveCamera::CalculateBaseProjection()
    {
        float fov = 80.0f * SettingsManager::ViewAngleFactor();
        Engine::Vector2 size = GameWidget()->ViewWidget()->ActualSize();
        // A view that has no area yet gets a square shape, so that its matrices stay finite.
        float aspect = size.X > 0.0f && size.Y > 0.0f ? size.X / size.Y : 1.0f;
        // With a factor of 1, a 16:9 view gets 80 degrees vertically and about 142 across, and
        // stays so. An aspect of 3 would give 240 across, so the vertical angle falls to about 58.
        // An aspect of 0.8 starts at 64 and 51.2, and the vertical angle rises to 112.5 to reach
        // 90 across.
        float vertical = std::min(fov, fov * aspect);
        float horizontal = vertical * aspect;
        if (horizontal < 90.0f)
            vertical *= 90.0f / horizontal;
        else if (horizontal > 175.0f)
            vertical *= 175.0f / horizontal;
        // A view narrower than about 1:2 cannot see 90 degrees across without the vertical angle
        // passing 180 degrees, where the projection turns over; it keeps the widest vertical angle.
        vertical = std::min(vertical, 175.0f);
        return Engine::Matrix::CreatePerspectiveFieldOfView(vertical / 180.0f * 3.1415927f, aspect, 0.1f, 2048.0f);
    }

    void PerspectiveCamera::PrepareForDrawing(std::optional<int> eye)
    {
        // Thrown before anything is changed, so the previous frame's matrices survive.
        if (eye)
            throw Engine::NotSupportedException("Stereo views are not supported.");
        Camera::PrepareForDrawing(eye);
        // Products and inverses are kept apart from their factors, so all are emptied together;
        // one left over would mix two frames.
        viewMatrix.reset();
        invertedViewMatrix.reset();
        projectionMatrix.reset();
        invertedProjectionMatrix.reset();
        screenProjectionMatrix.reset();
        viewProjectionMatrix.reset();
        viewportSize.reset();
        viewportMatrix.reset();
        frustumValid = false;
    }

    const Engine::Frustum& PerspectiveCamera::ViewFrustum()
    {
        if (!frustumValid)
        {
            // The frustum object is reused, so a reference held from an earlier frame sees the new
            // matrix.
            if (frustum)
                frustum->Matrix(ViewProjectionMatrix());
            else
                frustum = std::make_unique<Engine::Frustum>(ViewProjectionMatrix());
            frustumValid = true;
        }
        return *frustum;
    }

    Engine::Matrix PerspectiveCamera::ViewportMatrix()
    {
        if (!viewportMatrix)
        {
            const WorldViewWidget& widget = *GameWidget()->ViewWidget();
            // In a target of its own the view's pixels are the target's pixels, so nothing is
            // moved.
            if (widget.RenderTargetSize())
                viewportMatrix = Engine::Matrix::Identity;
            else
            {
                // The widget's placement without its scale.
                Engine::Matrix m = widget.GlobalTransform();
                // ViewportSize already counts the scale, so leaving it in here would apply it
                // twice.
                m.SetRight(Engine::Vector3::Normalize(m.Right()));
                m.SetUp(Engine::Vector3::Normalize(m.Up()));
                viewportMatrix = m;
            }
        }
        return *viewportMatrix;
    }

    Engine::Vector2 PerspectiveCamera::ViewportSize()
    {
        if (!viewportSize)
        {
            const WorldViewWidget& widget = *GameWidget()->ViewWidget();
            if (std::optional<Engine::Point2> target = widget.RenderTargetSize())
                viewportSize = Engine::Vector2(static_cast<float>(target->X), static_cast<float>(target->Y));
            else
            {
                Engine::Vector2 size = widget.ActualSize();
                Engine::Matrix g = widget.GlobalTransform();
                viewportSize = Engine::Vector2(size.X * g.Right().Length(), size.Y * g.Up().Length());
            }
        }
        return *viewportSize;
    }

    Engine::Matrix PerspectiveCamera::ViewProjectionMatrix()
    {
        if (!viewProjectionMatrix)
            viewProjectionMatrix = ViewMatrix() * ProjectionMatrix();
        return *viewProjectionMatrix;
    }

    Engine::Matrix PerspectiveCamera::InvertedProjectionMatrix()
    {
        // When the world is drawn directly, this inverse undoes the widget's placement too.
        if (!invertedProjectionMatrix)
            invertedProjectionMatrix = Engine::Matrix::Invert(ProjectionMatrix());
        return *invertedProjectionMatrix;
    }

    Engine::Matrix PerspectiveCamera::ScreenProjectionMatrix()
    {
        if (!screenProjectionMatrix)
        {
            Engine::Point2 window = Engine::Window::Size();
            screenProjectionMatrix = PlacedProjection(static_cast<float>(window.X), static_cast<float>(window.Y));
        }
        return *screenProjectionMatrix;
    }

    Engine::Matrix PerspectiveCamera::ProjectionMatrix()
    {
        if (!projectionMatrix)
        {
            // The picture fills the whole target; the widget's placement comes later, when the
            // picture is drawn as a quad.
            if (GameWidget()->ViewWidget()->RenderTargetSize())
                projectionMatrix = CalculateBaseProjection();
            else
            {
                // Reads the viewport set at this moment and keeps the result, so the first call of
                // a frame must come while the target to be drawn into is bound.
                Engine::Viewport viewport = Engine::GraphicsDevice::Viewport();
                projectionMatrix =
                    PlacedProjection(static_cast<float>(viewport.Width), static_cast<float>(viewport.Height));
            }
        }
        return *projectionMatrix;
    }

    Engine::Matrix PerspectiveCamera::InvertedViewMatrix()
    {
        if (!invertedViewMatrix)
            invertedViewMatrix = Engine::Matrix::Invert(ViewMatrix());
        return *invertedViewMatrix;
    }

    Engine::Matrix PerspectiveCamera::ViewMatrix()
    {
        if (!viewMatrix)
            viewMatrix = Engine::Matrix::CreateLookAt(viewPosition, viewPosition + viewDirection, viewUp);
        return *viewMatrix;
    }

    Engine::Matrix PerspectiveCamera::PlacedProjection(float targetWidth, float targetHeight)
    {
        // Clip space onto the widget's own pixels, through the widget's transform onto the target's
        // pixels, and back into the target's clip space.
        const WorldViewWidget& widget = *GameWidget()->ViewWidget();
        // The negative Y factors turn clip space, with Y up, into pixels with Y down, and back.
        // For an unscaled widget of 800 by 600 placed at 800, 0 in a target of 1600 by 600, clip
        // 0, 0 becomes 400, 300, then 1200, 300, and ends at clip 0.5, 0, the middle of the right
        // half.
        Engine::Vector2 size = widget.ActualSize();
        return CalculateBaseProjection() *
               Engine::Matrix::CreateScaleTranslation(0.5f * size.X, -0.5f * size.Y, size.X / 2.0f, size.Y / 2.0f) *
               widget.GlobalTransform() *
               Engine::Matrix::CreateScaleTranslation(2.0f / targetWidth, -2.0f / targetHeight, -1.0f, 1.0f);
    }
} // namespace Game
