// Draws the three pointer pictures of the software cursors: the normal arrow, the arrow while
// pressed and the arrow with a four-way cross while dragging. 24 x 24 pixel art with the arrow's tip
// at the top-left corner (the hot spot), a light fill and a dark one-pixel outline, transparent
// elsewhere, not premultiplied.
// Usage: cw_cursors <output folder>
#include "engine/math/Color.h"
#include "engine/media/data/Image.h"
#include "tools/GeneratedImage.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
    constexpr int Size = 24;
    const Engine::Color Outline(36, 36, 44, 255);

    struct Point
    {
        float X, Y;
    };

    // The arrow: tip at (1, 1), so that its outline's corner is the hot spot, with a notched tail
    // down and to the right.
    const std::vector<Point> Arrow = {{1.0f, 1.0f},   {1.0f, 18.0f}, {5.5f, 14.0f}, {8.5f, 21.0f},
                                      {11.5f, 19.5f}, {8.5f, 13.0f}, {14.0f, 13.0f}};

    // Even-odd rule at the pixel's centre.
    bool Inside(const std::vector<Point>& polygon, float x, float y)
    {
        bool inside = false;
        for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        {
            const Point& a = polygon[i];
            const Point& b = polygon[j];
            if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X)
                inside = !inside;
        }
        return inside;
    }

    // A plus-shaped cross with arrow heads, centred on (cx, cy).
    bool InCross(int x, int y, int cx, int cy)
    {
        int dx = x - cx, dy = y - cy;
        int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
        bool bar = (ax <= 5 && ay <= 0) || (ay <= 5 && ax <= 0);
        bool heads = (ax == 4 && ay <= 1) || (ay == 4 && ax <= 1);
        return bar || heads;
    }

    Engine::Image Draw(Engine::Color fill, bool cross)
    {
        std::vector<bool> shape(Size * Size, false);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                shape[y * Size + x] = Inside(Arrow, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) ||
                                      (cross && InCross(x, y, 17, 17));
        Engine::Image image(Size, Size);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                if (shape[y * Size + x])
                {
                    image.SetPixel(x, y, fill);
                    continue;
                }
                bool edge = false;
                for (int oy = -1; oy <= 1 && !edge; ++oy)
                    for (int ox = -1; ox <= 1 && !edge; ++ox)
                    {
                        int nx = x + ox, ny = y + oy;
                        edge = nx >= 0 && ny >= 0 && nx < Size && ny < Size && shape[ny * Size + nx];
                    }
                if (edge)
                    image.SetPixel(x, y, Outline);
            }
        return image;
    }
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: cw_cursors <output folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    bool ok =
        Tools::SavePng(Draw(Engine::Color(250, 250, 250, 255), false), (folder + "/Cursor.png").c_str(), "cw_cursors");
    ok = ok && Tools::SavePng(Draw(Engine::Color(160, 196, 240, 255), false), (folder + "/CursorPressed.png").c_str(),
                              "cw_cursors");
    ok = ok && Tools::SavePng(Draw(Engine::Color(250, 226, 150, 255), true), (folder + "/CursorDrag.png").c_str(),
                              "cw_cursors");
    return ok ? 0 : 1;
}
