// Draws the flame sprite sheet: nine 16 x 16 frames in a 3 x 3 grid, in reading order, of one flame
// tongue from its bright start (frame 0) to a small cooling wisp (frame 8). Pixel art in four shades
// from a pale yellow core to a dark red edge, transparent around the flame, not premultiplied.
// Usage: cw_flamesheet <output .png>
#include "engine/math/Color.h"
#include "engine/media/data/Image.h"
#include "tools/GeneratedImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
    constexpr int Cell = 16;

    const Engine::Color Shades[4] = {
        Engine::Color(176, 48, 12, 255),
        Engine::Color(236, 110, 24, 255),
        Engine::Color(255, 184, 60, 255),
        Engine::Color(255, 236, 160, 255),
    };

    void DrawFrame(Engine::Image& sheet, int frame)
    {
        float t = static_cast<float>(frame) / 8.0f;
        float height = 0.92f - 0.45f * t;
        float phase = static_cast<float>(frame) / 9.0f;
        int alpha = frame < 6 ? 255 : 255 - 45 * (frame - 5);
        int x0 = (frame % 3) * Cell;
        int y0 = (frame / 3) * Cell;
        for (int y = 0; y < Cell; ++y)
            for (int x = 0; x < Cell; ++x)
            {
                float u = (static_cast<float>(x) + 0.5f) / Cell - 0.5f;
                float v = 1.0f - (static_cast<float>(y) + 0.5f) / Cell;
                if (v >= height)
                    continue;
                // The tongue leans from side to side more the higher it gets.
                float sway = u - 0.07f * v * std::sin(6.2831855f * (0.9f * v + phase));
                float halfWidth = 0.42f * std::pow(1.0f - v / height, 0.7f) * (1.0f - 0.3f * t);
                if (std::fabs(sway) >= halfWidth)
                    continue;
                float core = 1.0f - std::fabs(sway) / halfWidth;
                float heat = core * (1.0f - 0.5f * v / height) * (1.0f - 0.5f * t);
                int shade = heat > 0.55f ? 3 : heat > 0.35f ? 2 : heat > 0.15f ? 1 : 0;
                Engine::Color c = Shades[shade];
                sheet.SetPixel(x0 + x, y0 + y,
                               Engine::Color(int{c.R()}, int{c.G()}, int{c.B()}, shade == 0 ? alpha * 3 / 4 : alpha));
            }
    }
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: cw_flamesheet <output .png>\n");
        return 2;
    }
    Engine::Image sheet(3 * Cell, 3 * Cell);
    for (int frame = 0; frame < 9; ++frame)
        DrawFrame(sheet, frame);
    return Tools::SavePng(sheet, argv[1], "cw_flamesheet") ? 0 : 1;
}
