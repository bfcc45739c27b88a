#include "game/view/GlowSubsystem.h"

#include <algorithm>

namespace Game
{
    GlowSubsystem::GlowSubsystem() = default;
    GlowSubsystem::~GlowSubsystem() = default;

    GlowPoint& GlowSubsystem::AddGlowPoint()
    {
        points.push_back(std::make_unique<GlowPoint>());
        return *points.back();
    }

    void GlowSubsystem::RemoveGlowPoint(GlowPoint& point)
    {
        auto it = std::find_if(points.begin(), points.end(), [&](const auto& p) { return p.get() == &point; });
        if (it != points.end())
            points.erase(it);
    }

    int GlowSubsystem::LitCount() const
    {
        return static_cast<int>(
            std::count_if(points.begin(), points.end(), [](const auto& p) { return p->Color.A() != 0; }));
    }
}
