#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rectangle.h"

#include <iterator>
#include <memory>
#include <vector>

namespace Engine
{
    class ImageMipmapSequence;

    // The engine's in-memory raster: Width x Height RGBA colours, row after row from the top row; the
    // pixel at (x, y) is Pixels[x + y * Width]. Images are shared by std::shared_ptr.
    class Image
    {
    public:
        std::vector<Color> Pixels;
        int Width = 0;
        int Height = 0;

        // Transparent black pixels; a negative width or height is an out-of-range error.
        Image(int width, int height);
        Image(int width, int height, Color fill);
        // A deep copy.
        Image(const Image& source) = default;
        Image& operator=(const Image&) = default;
        // A deep copy of the image; a null source is an argument-null error.
        static std::shared_ptr<Image> Copy(const std::shared_ptr<const Image>& source);

        Color GetPixel(int x, int y) const;
        void SetPixel(int x, int y, Color color);
        // A copy of the pixels inside the rectangle, which must lie inside the image.
        std::shared_ptr<Image> GetSubImage(const Rectangle& rectangle) const;
        void Fill(Color color);
        // Each colour becomes (R*A/255, G*A/255, B*A/255, A), computed in float and truncated.
        void PremultiplyAlpha();

        // The image followed by successive halvings (2x2, 2x1 or 1x2 box averages, rounding halves up),
        // at most maxLevels images, ending after 1x1. Lazy: argument errors come on the first advance,
        // an odd size (above 1) on the advance that would halve it.
        static ImageMipmapSequence GenerateMipmaps(std::shared_ptr<Image> image, int maxLevels);
        // One halving step of the chain (the image must be 1 or even on each side, and not 1 x 1).
        static std::shared_ptr<Image> Halve(const Image& image);
    };

    // The lazy sequence of Image::GenerateMipmaps. Single pass: iterate it once.
    class ImageMipmapSequence
    {
    public:
        class Iterator
        {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = std::shared_ptr<Image>;
            using difference_type = std::ptrdiff_t;
            using pointer = const std::shared_ptr<Image>*;
            using reference = const std::shared_ptr<Image>&;

            Iterator() = default;
            reference operator*() const { return sequence->current; }
            pointer operator->() const { return &sequence->current; }
            Iterator& operator++()
            {
                if (!sequence->Advance())
                    sequence = nullptr;
                return *this;
            }
            void operator++(int) { ++*this; }
            friend bool operator==(const Iterator& a, const Iterator& b) { return a.sequence == b.sequence; }

        private:
            friend class ImageMipmapSequence;
            explicit Iterator(ImageMipmapSequence* s) : sequence(s) {}
            ImageMipmapSequence* sequence = nullptr;
        };

        ImageMipmapSequence(std::shared_ptr<Image> image, int maxLevels) : source(std::move(image)), maxLevels(maxLevels) {}

        // The first advance; argument errors are raised here.
        Iterator begin() { return Advance() ? Iterator(this) : Iterator(); }
        Iterator end() { return Iterator(); }

        // Moves to the next image; false when the sequence has ended.
        bool Advance();
        const std::shared_ptr<Image>& Current() const { return current; }
        // All remaining images in a vector.
        std::vector<std::shared_ptr<Image>> ToVector();

    private:
        std::shared_ptr<Image> source;
        std::shared_ptr<Image> current;
        int maxLevels = 0;
        int levels = 0;
        bool started = false;
        bool finished = false;
    };
}
