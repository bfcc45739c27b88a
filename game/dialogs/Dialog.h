#pragma once

#include "game/ui/panels/CanvasWidget.h"

namespace Game
{
    // The base of every modal window: a canvas that, unless its layout gives it a size, fills the
    // widget it is shown over and catches touches. Dialogs are shown and hidden only through the
    // dialog manager; each subclass loads its own layout, binds its named children, and reports its
    // result through a completion callback after hiding itself.
    class Dialog : public CanvasWidget
    {
    public:
        Dialog();
    };
} // namespace Game
