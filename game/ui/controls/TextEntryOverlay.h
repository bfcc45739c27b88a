#pragma once

namespace Game
{
    // Draws the platform's open text entry over the whole view, in the interface's own font: a
    // panel with the entry's title and description, the line as typed with a blinking caret, and
    // the Done and Cancel buttons where the entry's layout puts them (the platform takes the clicks
    // on them). Draws nothing while no entry is open. Main thread, after the interface is drawn.
    class TextEntryOverlay
    {
    public:
        static void Draw();
    };
} // namespace Game
