#include "game/view/Camera.h"

#include "engine/graphics/Viewport.h"
#include "engine/platform/Window.h"
#include "game/ui/GameViewWidget.h"

namespace Game
{
    namespace
    {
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
} // namespace Game
