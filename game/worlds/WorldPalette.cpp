#include "game/worlds/WorldPalette.h"

namespace Game
{
    const std::array<Engine::Color, 16> WorldPalette::DefaultColors = {
        Engine::Color(255, 255, 255, 255), Engine::Color(181, 255, 255, 255), Engine::Color(255, 181, 255, 255),
        Engine::Color(160, 181, 255, 255), Engine::Color(255, 240, 160, 255), Engine::Color(181, 255, 181, 255),
        Engine::Color(255, 181, 160, 255), Engine::Color(181, 181, 181, 255), Engine::Color(112, 112, 112, 255),
        Engine::Color(32, 112, 112, 255),  Engine::Color(112, 32, 112, 255),  Engine::Color(26, 52, 128, 255),
        Engine::Color(87, 54, 31, 255),    Engine::Color(24, 116, 24, 255),   Engine::Color(136, 32, 32, 255),
        Engine::Color(24, 24, 24, 255),
    };
}
