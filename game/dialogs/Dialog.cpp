#include "game/dialogs/Dialog.h"

#include <limits>

namespace Game
{
    Dialog::Dialog()
    {
        IsHitTestVisible(true);
        constexpr float Fill = std::numeric_limits<float>::infinity();
        Size(Engine::Vector2(Fill, Fill));
    }
} // namespace Game
