#pragma once

#include "game/ui/ContainerWidget.h"

namespace Game
{
    // A plain container for layouts: its children lie on top of each other, each in the whole of it
    // by its margin and alignment, the later ones drawn over the earlier.
    class OverlayContainerWidget : public ContainerWidget
    {
    };
} // namespace Game
