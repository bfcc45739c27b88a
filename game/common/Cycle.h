#pragma once

#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"

namespace Game
{
    // Values that wrap around at 1, such as a time of day as a fraction of a day.
    class Cycle
    {
    public:
        // x - floor(x), in [0, 1).
        static float Wrap(float x);
        static float Add(float a, float d) { return Wrap(a + d); }
        // How far b lies ahead of a, in [0, 1).
        static float Forward(float a, float b) { return Wrap(b - a); }
        // The shorter way round, in [0, 0.5].
        static float Distance(float a, float b);
        // From a towards b, always the forward way.
        static float Lerp(float a, float b, float t) { return Add(a, Forward(a, b) * t); }
        // Walking forward from start, x comes strictly before y.
        static bool Precedes(float x, float start, float y) { return Forward(start, x) < Forward(start, y); }
        // The 2-D scale-and-translate matrix.
        static Engine::Matrix CreateTransform(const Engine::Vector2& scale, const Engine::Vector2& translation);
        template <typename T> static T Identity(T value) { return value; }
    };
} // namespace Game
