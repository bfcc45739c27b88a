#pragma once

namespace Game
{
    // The display density in dots per inch, from the content scale of the screen that shows the
    // game: 160 per unit of scale, kept within 96..800.
    class DisplayDensity
    {
    public:
        static constexpr float MinimumDpi = 96.0f;
        static constexpr float MaximumDpi = 800.0f;

        // Invalid-operation error when the window has no view yet.
        static void Initialize();
        static float DpiForScale(float scale);
        static float DisplayDpi() { return displayDpi; }
        static void DisplayDpi(float value) { displayDpi = value; }

    private:
        static inline float displayDpi = 160.0f;
    };
} // namespace Game
