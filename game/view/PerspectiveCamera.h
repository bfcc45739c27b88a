#pragma once

#include <memory>
#include <optional>

#include "game/view/Camera.h"

namespace Game
{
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
