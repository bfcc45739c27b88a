#pragma once

#include "game/ui/ContainerWidget.h"

#include <cstdint>

namespace Game
{
    // Places its visible children one after another along one axis, each at its own length; children
    // that ask for an infinite length share what is left. Inverted, the row runs from the far end
    // (right to left, or bottom to top), which is how left-handed layouts swap sides.
    class ReversibleStackPanelWidget : public ContainerWidget
    {
    public:
        // 0 horizontal; any other value vertical.
        std::int32_t Direction() const { return direction; }
        void Direction(std::int32_t value) { direction = value; }
        bool IsInverted() const { return isInverted; }
        void IsInverted(bool value) { isInverted = value; }

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void ArrangeOverride() override;

    private:
        float fixedLength = 0.0f;
        std::int32_t fillCount = 0;
        std::int32_t direction = 0;
        bool isInverted = false;
    };
} // namespace Game
