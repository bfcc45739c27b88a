#pragma once

namespace Engine
{
    // Enters the input devices into the window's step lists: their Initialize, BeforeFrame,
    // AfterFrame and Shutdown steps, and the keyboard, touch and mouse `Clear` as input-clear steps
    // (run whenever the application resigns active; game pads are not cleared). Call once before the
    // first activation; later calls do nothing.
    class InputDevices
    {
    public:
        static void AddSteps();
    };
}
