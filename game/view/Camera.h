#pragma once

#include <memory>
#include <optional>

#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine
{
    class Frustum;
}

namespace Game
{
    class GameViewWidget;

    // The root of the camera family: a camera belongs to one game view and answers where that view
    // looks from and with which matrices. The kinds decide where the view is; the matrices are read
    // once per drawn frame by everything that draws the world through the camera.
    class Camera
    {
    public:
        explicit Camera(GameViewWidget& gameWidget);
        virtual ~Camera();
        Camera(const Camera&) = delete;
        Camera& operator=(const Camera&) = delete;

        // The view that owns the camera; never null.
        GameViewWidget* GameWidget() const { return gameWidget; }
        // The stereo eye being drawn; absent for the ordinary single view.
        std::optional<int> Eye() const { return eye; }
        // The index (0..3) of the camera's game view, which numbers per-view state elsewhere (the
        // terrain's fade-in and update locations).
        int PlayerIndex() const;

        // A world point (through the world matrix) to window pixels, X and Y as the viewport projects
        // them and Z the depth 0..1. An invalid-operation error while the window has no view.
        Engine::Vector3 WorldToScreen(const Engine::Vector3& worldPoint, const Engine::Matrix& worldMatrix);
        // The inverse: a window point with depth 0 lies on the near plane, with depth 1 on the far one.
        Engine::Vector3 ScreenToWorld(const Engine::Vector3& screenPoint, const Engine::Matrix& worldMatrix);

        // Before the world is drawn through the camera; the base stores the eye.
        virtual void PrepareForDrawing(std::optional<int> eye);
        // Moves the view once per update, dt in real seconds.
        virtual void Update(float dt) = 0;
        // When the camera becomes its view's active camera; the base does nothing.
        virtual void Activate(Camera& previousCamera);
        // False: the player's creature gets no movement, look or action input while the camera is
        // active.
        virtual bool IsEntityControlEnabled() = 0;
        // True: the movement controls act on the camera only.
        virtual bool UsesMovementControls() = 0;
        virtual const Engine::Frustum& ViewFrustum() = 0;
        // Maps the view's own pixels to screen pixels.
        virtual Engine::Matrix ViewportMatrix() = 0;
        // The size of the view in pixels.
        virtual Engine::Vector2 ViewportSize() = 0;
        virtual Engine::Matrix ViewProjectionMatrix() = 0;
        virtual Engine::Matrix InvertedProjectionMatrix() = 0;
        // The projection that places the world in the view's rectangle on the window.
        virtual Engine::Matrix ScreenProjectionMatrix() = 0;
        virtual Engine::Matrix ProjectionMatrix() = 0;
        // The camera's world transform.
        virtual Engine::Matrix InvertedViewMatrix() = 0;
        virtual Engine::Matrix ViewMatrix() = 0;
        virtual Engine::Vector3 ViewRight() = 0;
        virtual Engine::Vector3 ViewUp() = 0;
        virtual Engine::Vector3 ViewDirection() = 0;
        virtual Engine::Vector3 ViewPosition() = 0;

    private:
        GameViewWidget* gameWidget;
        std::optional<int> eye;
    };

    // The base of every camera kind: a look-at view with a perspective projection (near 0.1, far
    // 2048) that maps the world into the rectangle of the view's world widget on the screen, so that
    // split screens and turned or scaled views need nothing more. Every matrix is computed once per
    // PrepareForDrawing and then kept, so that everything drawn in one frame sees one view.
    class PerspectiveCamera : public Camera
    {
    public:
        explicit PerspectiveCamera(GameViewWidget& gameWidget);
        ~PerspectiveCamera() override;

        // Sets the four view vectors at once (direction and up normalised, right from the two); the
        // matrices of the current frame stay as they are.
        void SetupView(const Engine::Vector3& position, const Engine::Vector3& direction, const Engine::Vector3& up);
        // The projection of the view's shape: 80 degrees times the field-of-view setting along the
        // view's shorter side, the horizontal angle kept within 90 to 175 degrees.
        Engine::Matrix CalculateBaseProjection();

        // Empties the matrices of the previous frame. Stereo eyes need a head-mounted display, which
        // this platform does not have: a not-supported error for an eye.
        void PrepareForDrawing(std::optional<int> eye) override;
        const Engine::Frustum& ViewFrustum() override;
        Engine::Matrix ViewportMatrix() override;
        Engine::Vector2 ViewportSize() override;
        Engine::Matrix ViewProjectionMatrix() override;
        Engine::Matrix InvertedProjectionMatrix() override;
        Engine::Matrix ScreenProjectionMatrix() override;
        Engine::Matrix ProjectionMatrix() override;
        Engine::Matrix InvertedViewMatrix() override;
        Engine::Matrix ViewMatrix() override;
        Engine::Vector3 ViewRight() override { return viewRight; }
        Engine::Vector3 ViewUp() override { return viewUp; }
        Engine::Vector3 ViewDirection() override { return viewDirection; }
        Engine::Vector3 ViewPosition() override { return viewPosition; }

    private:
        // The projection followed by the placement of the view's rectangle within a target of the size.
        Engine::Matrix PlacedProjection(float targetWidth, float targetHeight);

        std::unique_ptr<Engine::Frustum> frustum;
        Engine::Vector3 viewPosition;
        Engine::Vector3 viewDirection;
        Engine::Vector3 viewUp;
        Engine::Vector3 viewRight;
        std::optional<Engine::Matrix> viewMatrix;
        std::optional<Engine::Matrix> invertedViewMatrix;
        std::optional<Engine::Matrix> projectionMatrix;
        std::optional<Engine::Matrix> invertedProjectionMatrix;
        std::optional<Engine::Matrix> screenProjectionMatrix;
        std::optional<Engine::Matrix> viewProjectionMatrix;
        std::optional<Engine::Vector2> viewportSize;
        std::optional<Engine::Matrix> viewportMatrix;
        bool frustumValid = false;
    };
} // namespace Game
