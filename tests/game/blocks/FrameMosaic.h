// What the frame picture tests of blocks share: how far apart two colours are, how many pixels of two
// square shots differ, and a mosaic of the shots saved to a PNG file to look at.
#pragma once

#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace GameTests
{
    // The sum of the differences of the red, green and blue channels.
    inline int ColorDistance(Engine::Color a, Engine::Color b)
    {
        return std::abs(a.R() - b.R()) + std::abs(a.G() - b.G()) + std::abs(a.B() - b.B());
    }

    // The pixels of the size-by-size corner of two shots whose colours are more than 30 apart.
    inline int DifferingPixels(const Engine::Image& a, const Engine::Image& b, int size)
    {
        int n = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                n += ColorDistance(a.GetPixel(x, y), b.GetPixel(x, y)) > 30;
        return n;
    }

    // Saves the size-by-size shots to path as a PNG mosaic, columns to a row, two grey pixels apart.
    inline void SaveMosaic(const std::vector<std::shared_ptr<Engine::Image>>& shots, int size, int columns,
                           const std::string& path)
    {
        const int count = static_cast<int>(shots.size());
        const int cell = size + 2;
        const int rows = (count + columns - 1) / columns;
        Engine::Image mosaic(columns * cell, rows * cell);
        std::fill(mosaic.Pixels.begin(), mosaic.Pixels.end(), Engine::Color(60, 60, 60));
        for (int i = 0; i < count; ++i)
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    mosaic.Pixels[static_cast<std::size_t>((i / columns * cell + y) * mosaic.Width +
                                                           i % columns * cell + x)] =
                        shots[static_cast<std::size_t>(i)]->GetPixel(x, y);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        Engine::ImageFile::Save(mosaic, out, Engine::ImageFileFormat::Png, false);
    }
} // namespace GameTests
