/*
 * Implements pixel access, copying, alpha premultiplication and mipmap halving for the in-memory
 * raster, plus the lazy sequence that walks a mipmap chain. Images are handled as row-major
 * vectors whose length must stay Width times Height, since several loops index them without a
 * bounds check. GenerateMipmaps does no work itself: it returns an ImageMipmapSequence, whose
 * Advance yields the source first and then calls Halve on the current image until the level limit
 * or a 1 x 1 image ends the chain.
 */
#include "engine/media/data/Image.h"

#include "engine/core/Exceptions.h"

#include <algorithm>
#include <cstdint>

namespace Engine
{
    Image::Image(int width, int height)
    {
        // Both checks must come before the allocation, where a negative size cast to size_t would
        // become enormous. Zero is allowed and gives an image without pixels.
        if (width < 0)
            throw ArgumentOutOfRangeException("width: the image width must not be negative.");
        if (height < 0)
            throw ArgumentOutOfRangeException("height: the image height must not be negative.");
        Width = width;
        Height = height;
        Pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color());
    }

    Image::Image(int width, int height, Color fill) : Image(width, height) { Fill(fill); }

    std::shared_ptr<Image> Image::Copy(const std::shared_ptr<const Image>& source)
    {
        if (!source)
            throw ArgumentNullException("source: the image must not be null.");
        return std::make_shared<Image>(*source);
    }

    Color Image::GetPixel(int x, int y) const
    {
        // The column needs its own check because a bad x can still give a valid index: in a 4
        // pixel wide image, (4, 0) would read index 4, which is pixel (0, 1).
        if (x < 0 || x >= Width)
            throw ArgumentOutOfRangeException("x: the column lies outside the image.");
        if (y < 0 || y >= Height)
            throw ArgumentOutOfRangeException("y: the row lies outside the image.");
        return Pixels.at(static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(Width));
    }

    void Image::SetPixel(int x, int y, Color color)
    {
        if (x < 0 || x >= Width)
            throw ArgumentOutOfRangeException("x: the column lies outside the image.");
        if (y < 0 || y >= Height)
            throw ArgumentOutOfRangeException("y: the row lies outside the image.");
        Pixels.at(static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(Width)) = color;
    }

    std::shared_ptr<Image> Image::GetSubImage(const Rectangle& r) const
    {
        // The sums are made in 64 bits, so a large Left plus Width cannot wrap round and pass the
        // test. A negative width or height can pass it, but is then refused by the Image
        // constructor below.
        int64_t right = static_cast<int64_t>(r.Left) + r.Width;
        int64_t bottom = static_cast<int64_t>(r.Top) + r.Height;
        if (r.Left < 0 || r.Top < 0 || right > Width || bottom > Height)
            throw ArgumentOutOfRangeException("rectangle: the rectangle lies outside the image.");
        auto result = std::make_shared<Image>(r.Width, r.Height);
        for (int y = 0; y < r.Height; y++)
            for (int x = 0; x < r.Width; x++)
                result->Pixels[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(r.Width)] =
                    Pixels[static_cast<size_t>(x + r.Left) + static_cast<size_t>(y + r.Top) * static_cast<size_t>(Width)];
        return result;
    }

    void Image::Fill(Color color) { std::fill(Pixels.begin(), Pixels.end(), color); }

    // Overwrites the colours in place and must run once per image, as a second pass darkens it
    // again. A channel of 200 at alpha 128 becomes 100 and would next become 50. Opaque pixels do
    // not change.
    void Image::PremultiplyAlpha()
    {
        for (auto& pixel : Pixels)
        {
            float a = static_cast<float>(pixel.A());
            auto scale = [a](uint8_t channel) {
                return static_cast<uint8_t>(static_cast<float>(channel) * a / 255.0f);
            };
            pixel = Color(scale(pixel.R()), scale(pixel.G()), scale(pixel.B()), pixel.A());
        }
    }

    // Averages blocks of two pixels along each side longer than 1, leaving a side of 1 as it is.
    // Returns null for a 1 x 1 image, which Advance takes as the end of the chain.
    std::shared_ptr<Image> Image::Halve(const Image& image)
    {
        int w = image.Width;
        int h = image.Height;
        // An odd side would leave a column or row without a partner. A width of 12 halves to 6 and
        // then 3, and the next halving throws.
        if ((w > 1 && w % 2 != 0) || (h > 1 && h % 2 != 0))
            throw InvalidOperationException("Mipmaps need image sizes that halve exactly.");
        int nw = std::max(w / 2, 1);
        int nh = std::max(h / 2, 1);
        // The factors are 2 for a side that shrinks and 1 for a side already at 1, so an 8 x 1
        // image gives fx 2 and fy 1 and a 4 x 1 result.
        int fx = w / nw;
        int fy = h / nh;
        if (fx == 1 && fy == 1)
            return nullptr;
        auto result = std::make_shared<Image>(nw, nh);
        auto at = [&](int x, int y) {
            return image.Pixels[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(w)];
        };
        for (int y = 0; y < nh; y++)
        {
            for (int x = 0; x < nw; x++)
            {
                Color out;
                if (fx == 2 && fy == 2)
                {
                    Color a = at(2 * x, 2 * y), b = at(2 * x + 1, 2 * y), c = at(2 * x, 2 * y + 1), d = at(2 * x + 1, 2 * y + 1);
                    // The channels are summed as int, so they cannot overflow 8 bits. Adding 2
                    // before dividing rounds to nearest: 1, 2, 2 and 1 sum to 6 and give 2.
                    auto avg = [](int p, int q, int r, int s) { return static_cast<uint8_t>((p + q + r + s + 2) / 4); };
                    out = Color(avg(a.R(), b.R(), c.R(), d.R()), avg(a.G(), b.G(), c.G(), d.G()), avg(a.B(), b.B(), c.B(), d.B()),
                        avg(a.A(), b.A(), c.A(), d.A()));
                }
                else
                {
                    // Only one side shrinks here, so the pair lies side by side when fx is 2 and
                    // one above the other otherwise.
                    Color a = fx == 2 ? at(2 * x, y) : at(x, 2 * y);
                    Color b = fx == 2 ? at(2 * x + 1, y) : at(x, 2 * y + 1);
                    auto avg = [](int p, int q) { return static_cast<uint8_t>((p + q + 1) / 2); };
                    out = Color(avg(a.R(), b.R()), avg(a.G(), b.G()), avg(a.B(), b.B()), avg(a.A(), b.A()));
                }
                result->Pixels[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(nw)] = out;
            }
        }
        return result;
    }

    ImageMipmapSequence Image::GenerateMipmaps(std::shared_ptr<Image> image, int maxLevels)
    {
        return ImageMipmapSequence(std::move(image), maxLevels);
    }

    // The first call checks the arguments and yields the source, and later calls replace current
    // with its half. Once finished is set, further calls return false.
    bool ImageMipmapSequence::Advance()
    {
        if (finished)
            return false;
        if (!started)
        {
            started = true;
            if (!source)
                throw ArgumentNullException("image: the image must not be null.");
            if (maxLevels < 0)
                throw ArgumentOutOfRangeException("maxLevels: the level count must not be negative.");
            if (maxLevels == 0)
            {
                finished = true;
                return false;
            }
            // The first level is the caller's own image, not a copy, so changes made to it before
            // the next advance show up in the smaller levels. It counts towards maxLevels: 3
            // levels from 8 x 8 are 8 x 8, 4 x 4 and 2 x 2.
            current = source;
            levels = 1;
            return true;
        }
        if (levels >= maxLevels)
        {
            finished = true;
            current = nullptr;
            return false;
        }
        // If Halve throws on an odd size, current and levels keep their values, so the last good
        // image remains available.
        auto next = Image::Halve(*current);
        if (!next)
        {
            finished = true;
            current = nullptr;
            return false;
        }
        current = std::move(next);
        levels++;
        return true;
    }

    std::vector<std::shared_ptr<Image>> ImageMipmapSequence::ToVector()
    {
        std::vector<std::shared_ptr<Image>> result;
        // An image already reached by an earlier advance is included, so calling this after
        // begin() does not lose the first one.
        if (started && !finished && current)
            result.push_back(current);
        while (Advance())
            result.push_back(current);
        return result;
    }
}
