#pragma once

#include "game/ui/ContainerWidget.h"

namespace Game
{
    // A plain container for layouts: its children lie on top of each other, each in the whole of it
    // by its margin and alignment, the later ones drawn over the earlier. It asks for the room of its
    // largest child (with its margins); a child that fills whatever it gets asks for nothing.
    class OverlayContainerWidget : public ContainerWidget
    {
    public:
        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
    };
} // namespace Game
