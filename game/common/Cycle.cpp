/*
 * Wraps values into one turn, measures the shorter way between two of them and builds a
 * scale-and-translate matrix.
 */
#include "game/common/Cycle.h"

#include "engine/math/MathHelpers.h"

namespace Game
{
    float Cycle::Wrap(float x)
    {
        // Floor, unlike truncation, also brings negatives into range: -0.25 - (-1) = 0.75.
        return x - Engine::MathHelpers::Floor(x);
    }

    float Cycle::Distance(float a, float b)
    {
        // From 0.9 to 0.1 is 0.2 forward and 0.8 backward, giving 0.2.
        float forward = Forward(a, b), backward = Forward(b, a);
        return backward < forward ? backward : forward;
    }

    Engine::Matrix Cycle::CreateTransform(const Engine::Vector2& scale, const Engine::Vector2& translation)
    {
        return Engine::Matrix(scale.X, 0.0f, 0.0f, 0.0f, 0.0f, scale.Y, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                              translation.X, translation.Y, 0.0f, 1.0f);
    }
} // namespace Game
