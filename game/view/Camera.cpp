#include "game/view/Camera.h"

#include "engine/core/Exceptions.h"

namespace Game
{
    Camera::Camera(GameViewWidget* gameWidget, int playerIndex) : gameWidget(gameWidget), playerIndex(playerIndex)
    {
        if (playerIndex < 0 || playerIndex > 3)
            throw Engine::ArgumentOutOfRangeException("playerIndex");
    }

    Camera::~Camera() = default;

    void Camera::PrepareForDrawing(std::optional<int> eye)
    {
        this->eye = eye;
    }

    void Camera::Activate(Camera& /*previousCamera*/) {}
} // namespace Game
