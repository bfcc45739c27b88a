/*
 * Gives drawing tests a camera whose pose changes only through Look, since Update does nothing.
 * The constructor sets the projection once and then aims; Look refreshes the vectors, the view
 * matrix and the frustum together, and the getters answer from that stored state. ToPixel uses the
 * same two matrices, so a test can work out where in a picture a world point should appear.
 */
#pragma once

#include "engine/math/Frustum.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector4.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "tests/game/support/TestView.h"

#include <cmath>

namespace GameTests
{
    // The game view of a test camera, made before the camera that refers to it.
    struct TestCameraView : WithShippedContent
    {
        explicit TestCameraView(int playerIndex) : View(nullptr, playerIndex) {}
        Game::GameViewWidget View;
    };

    // A camera fixed at a look-at view with a perspective projection (near 0.1, far 2048) over a
    // square or rectangular target, as the drawn camera kinds build theirs.
    class TestCamera : private TestCameraView, public Game::Camera
    {
    public:
        TestCamera(int playerIndex, Engine::Vector3 position, Engine::Vector3 target, Engine::Vector3 up,
                   float fieldOfView = 1.5707964f, float aspect = 1.0f)
            : TestCameraView(playerIndex), Camera(View), frustum(Engine::Matrix::Identity)
        {
            // Has to come before Look, which multiplies the view by this projection to replace the
            // identity frustum.
            projection = Engine::Matrix::CreatePerspectiveFieldOfView(fieldOfView, aspect, 0.1f, 2048.0f);
            Look(position, target, up);
        }

        void Look(Engine::Vector3 position, Engine::Vector3 target, Engine::Vector3 up)
        {
            this->position = position;
            // Kept as the caller gave it apart from its length, so ViewUp is perpendicular to
            // ViewDirection only if the caller's up was.
            this->up = Engine::Vector3::Normalize(up);
            direction = Engine::Vector3::Normalize(target - position);
            view = Engine::Matrix::CreateLookAt(position, target, up);
            frustum.Matrix(view * projection);
        }

        // The pixel (origin top left) where a world point lands in a width x height target.
        Engine::Vector2 ToPixel(const Engine::Vector3& p, int width, int height) const
        {
            // Vectors are rows here, so the view applies first and the projection second.
            Engine::Vector4 clip = Engine::Vector4::Transform(Engine::Vector4(p, 1.0f), view * projection);
            // W is not checked, so the point should lie in front of the camera.
            float x = clip.X / clip.W;
            float y = clip.Y / clip.W;
            // Clip Y points up and pixel rows run down, hence the flip: x = 0.5, y = 0.5 in a 200
            // x 100 target gives (150, 25).
            return Engine::Vector2((x + 1.0f) * 0.5f * static_cast<float>(width),
                                   (1.0f - y) * 0.5f * static_cast<float>(height));
        }

        void Update(float) override {}
        bool IsEntityControlEnabled() override { return true; }
        bool UsesMovementControls() override { return false; }
        const Engine::Frustum& ViewFrustum() override { return frustum; }
        Engine::Matrix ViewportMatrix() override { return Engine::Matrix::Identity; }
        Engine::Vector2 ViewportSize() override { return Engine::Vector2(1.0f, 1.0f); }
        Engine::Matrix ViewProjectionMatrix() override { return view * projection; }
        Engine::Matrix InvertedProjectionMatrix() override { return Engine::Matrix::Invert(projection); }
        Engine::Matrix ScreenProjectionMatrix() override { return projection; }
        Engine::Matrix ProjectionMatrix() override { return projection; }
        Engine::Matrix InvertedViewMatrix() override { return Engine::Matrix::Invert(view); }
        Engine::Matrix ViewMatrix() override { return view; }
        Engine::Vector3 ViewRight() override
        {
            // Normalised because the cross product is shorter than one when up is not
            // perpendicular to the direction; the two must not be parallel.
            return Engine::Vector3::Normalize(Engine::Vector3::Cross(direction, up));
        }
        Engine::Vector3 ViewUp() override { return up; }
        Engine::Vector3 ViewDirection() override { return direction; }
        Engine::Vector3 ViewPosition() override { return position; }

    private:
        Engine::Vector3 position;
        Engine::Vector3 direction;
        Engine::Vector3 up;
        Engine::Matrix view;
        Engine::Matrix projection;
        Engine::Frustum frustum;
    };
} // namespace GameTests
