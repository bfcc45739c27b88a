#pragma once

#include "engine/math/Vector2.h"

#include <string>
#include <string_view>
#include <vector>

namespace Game
{
    // A piecewise-linear function given by points (X, Y) in increasing X order. Its text form is
    // the points' texts joined with '|', e.g. "0, 0|1, 0.5|2, 2".
    struct Curve
    {
        std::vector<Engine::Vector2> Points;

        Curve() = default;
        explicit Curve(std::vector<Engine::Vector2> points) : Points(std::move(points)) {}

        // 0 with no points; the first/last Y outside the points; linear between them.
        float Evaluate(float x) const;

        static std::string ConvertToString(const Curve& curve);
        static Curve ConvertFromString(std::string_view text);
        // Registers the type and its text form with the engine's type registry (once).
        static void RegisterType();
    };
} // namespace Game
