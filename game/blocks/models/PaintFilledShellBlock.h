#pragma once

#include "engine/math/Vector4.h"

namespace Game
{
    // The paint container item keeps one of the 16 palette colours in data bits 0-3, each bit a
    // pigment. Its colour operations also serve the block types that mix a paint into an object that
    // already has a colour. (The item block itself comes with the shell-model items.)
    class PaintFilledShellBlock
    {
    public:
        static int GetColour(int data) { return data & 15; }
        static int SetColour(int data, int colour) { return (data & ~15) | (colour & 15); }
        // The pigment bits as 0/1 components: X bit 0 .. W bit 3.
        static Engine::Vector4 ColourToVector(int colour);
        // 15 when W exceeds 1; otherwise each component clamped to 0..1 and rounded gives its bit.
        static int VectorToColour(const Engine::Vector4& v);
        // The colour that a paint gives an object of colour a: the pigments of both added together,
        // so the result keeps every bit of both (two colours that share pigment 3 mix to 15).
        static int MixColours(int a, int b);
    };
} // namespace Game
