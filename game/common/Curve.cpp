/*
 * Evaluates a piecewise-linear curve by a linear scan over its points and converts it to and from
 * text, a pair of conversions that RegisterType hands to the type registry.
 */
#include "game/common/Curve.h"

#include "engine/math/MathHelpers.h"
#include "engine/serialization/TypeRegistration.h"
#include "engine/serialization/ValueTextConverter.h"

#include <mutex>

namespace Game
{
    float Curve::Evaluate(float x) const
    {
        if (Points.empty())
            return 0.0f;
        size_t i = 0;
        // Passes points whose X equals x, so of several points at the same X the last one counts,
        // and the segment used below has a.X <= x < b.X and thus some width.
        while (i < Points.size() && !(Points[i].X > x))
            ++i;
        if (i == Points.size())
            return Points.back().Y;
        if (i == 0)
            return Points[0].Y;
        const Engine::Vector2& a = Points[i - 1];
        const Engine::Vector2& b = Points[i];
        float t = Engine::MathHelpers::InverseLerp(a.X, b.X, x);
        // For the points 0, 0|1, 0.5|2, 2 and x = 1.5, t is 0.5 and the result 0.5 + 1.5 * 0.5 =
        // 1.25.
        return a.Y + (b.Y - a.Y) * t;
    }

    std::string Curve::ConvertToString(const Curve& curve)
    {
        return Engine::ValueTextConverter::JoinToText('|', curve.Points);
    }

    Curve Curve::ConvertFromString(std::string_view text)
    {
        return Curve(Engine::ValueTextConverter::SplitFromText<Engine::Vector2>('|', text));
    }

    void Curve::RegisterType()
    {
        static std::once_flag once;
        std::call_once(
            once,
            [] {
                Engine::TypeRegistration<Curve>("Game::Curve").Alias("Curve").Text(ConvertToString, ConvertFromString);
            });
    }
} // namespace Game
