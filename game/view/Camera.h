#pragma once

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
    // looks from and with which matrices. The kinds decide where the view is; the matrices are
    // read once per drawn frame by everything that draws the world through the camera.
    class Camera
    {
    public:
        // playerIndex (0..3) numbers the game view the camera belongs to; per-view state elsewhere
        // (the terrain's fade-in) is kept by it.
        Camera(GameViewWidget* gameWidget, int playerIndex);
        virtual ~Camera();
        Camera(const Camera&) = delete;
        Camera& operator=(const Camera&) = delete;

        GameViewWidget* GameWidget() const { return gameWidget; }
        std::optional<int> Eye() const { return eye; }
        // The player index of the camera's game view.
        int PlayerIndex() const { return playerIndex; }

        // Before the world is drawn through the camera; the base stores the eye.
        virtual void PrepareForDrawing(std::optional<int> eye);
        virtual void Update(float dt) = 0;
        // When the camera becomes its view's active camera; the base does nothing.
        virtual void Activate(Camera& previousCamera);
        virtual bool IsEntityControlEnabled() = 0;
        virtual bool UsesMovementControls() = 0;
        virtual const Engine::Frustum& ViewFrustum() = 0;
        virtual Engine::Matrix ViewportMatrix() = 0;
        virtual Engine::Vector2 ViewportSize() = 0;
        virtual Engine::Matrix ViewProjectionMatrix() = 0;
        virtual Engine::Matrix InvertedProjectionMatrix() = 0;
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
        int playerIndex;
    };
} // namespace Game
