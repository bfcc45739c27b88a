#pragma once

// How far apart two pictures of one size are.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/math/Color.h"
#include "engine/media/data/Image.h"

namespace GameTests
{
    // The largest difference of one colour channel (alpha aside) over all pixels.
    inline int MaxChannelDifference(const Engine::Image& a, const Engine::Image& b)
    {
        int most = 0;
        for (int y = 0; y < a.Height; ++y)
            for (int x = 0; x < a.Width; ++x)
            {
                Engine::Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
                most = std::max({most, std::abs(p.R() - q.R()), std::abs(p.G() - q.G()), std::abs(p.B() - q.B())});
            }
        return most;
    }

    // What the comparison of a candidate frame with two reference frames found.
    struct PictureDifference
    {
        // Pixels the candidate changed by more than the threshold, where the references agree, as a
        // share of all pixels; pixels where the references differ that much.
        double ChangedShare = 0.0;
        int Unstable = 0;
        // PSNR of the candidate against the first reference over the pixels where the references agree.
        double StablePsnr = 0.0;
    };

    inline int ChannelDistance(Engine::Color a, Engine::Color b)
    {
        return std::max({std::abs(a.R() - b.R()), std::abs(a.G() - b.G()), std::abs(a.B() - b.B())});
    }

    // The threshold is 2 % of full scale (5 of 255) in any of red, green and blue.
    inline PictureDifference ComparePictures(const Engine::Image& a0, const Engine::Image& b, const Engine::Image& a1)
    {
        const int threshold = 5;
        PictureDifference result;
        long long changed = 0, stable = 0;
        double squares = 0.0;
        for (int y = 0; y < a0.Height; ++y)
            for (int x = 0; x < a0.Width; ++x)
            {
                Engine::Color p0 = a0.GetPixel(x, y), p = b.GetPixel(x, y), p1 = a1.GetPixel(x, y);
                if (ChannelDistance(p0, p1) > threshold)
                {
                    ++result.Unstable;
                    continue;
                }
                ++stable;
                if (ChannelDistance(p, p0) > threshold && ChannelDistance(p, p1) > threshold)
                    ++changed;
                for (int d : {p.R() - p0.R(), p.G() - p0.G(), p.B() - p0.B()})
                    squares += static_cast<double>(d * d);
            }
        result.ChangedShare = static_cast<double>(changed) / static_cast<double>(a0.Width * a0.Height);
        result.StablePsnr =
            squares == 0.0 ? 99.0
                           : 10.0 * std::log10(255.0 * 255.0 / (squares / (3.0 * static_cast<double>(stable))));
        return result;
    }
} // namespace GameTests
