#include "game/view/GlowSubsystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/RenderState.h"
#include "game/view/Camera.h"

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

    std::span<const int> GlowSubsystem::DrawOrders() const
    {
        static const int orders[] = {110};
        return orders;
    }

    void GlowSubsystem::Draw(Camera& camera, int)
    {
        if (LitCount() == 0)
            return;
        if (!renderer)
            renderer = std::make_unique<Engine::BatchRenderer3D>();
        Engine::SolidBatch3D* batch = renderer->GetSolidBatch(0, Engine::DepthStencilState::ReadOnly(), nullptr,
                                                             Engine::BlendState::Additive());
        const Engine::Color rim(0, 0, 0, 0);
        const Engine::Vector3 eye = camera.ViewPosition();
        for (const auto& point : points)
        {
            const GlowPoint& p = *point;
            if (p.Color.A() == 0)
                continue;
            // Beyond the fade distance the size moves towards the far size.
            float size = p.Size;
            if (p.FarDistance > 0.0f && p.FarSize != p.Size)
            {
                const float t = std::min(Engine::Vector3::Distance(eye, p.Position) / p.FarDistance, 1.0f);
                size = p.Size + (p.FarSize - p.Size) * t;
            }
            const Engine::Vector3 right = size * p.Right;
            const Engine::Vector3 up = size * p.Up;
            if (p.Type == 1)
            {
                // A disc of eight rim points around a lit middle.
                constexpr int Sides = 8;
                for (int i = 0; i < Sides; ++i)
                {
                    const float a0 = 6.2831853f * static_cast<float>(i) / Sides;
                    const float a1 = 6.2831853f * static_cast<float>(i + 1) / Sides;
                    batch->QueueTriangle(p.Position, p.Position + std::cos(a0) * right + std::sin(a0) * up,
                                         p.Position + std::cos(a1) * right + std::sin(a1) * up, p.Color, rim, rim);
                }
            }
            else
            {
                // A bar lit along its middle line, fading to its long edges.
                const Engine::Vector3 along = p.Type == 2 ? right : up;
                const Engine::Vector3 across = p.Type == 2 ? up : right;
                const Engine::Vector3 a = p.Position - along, b = p.Position + along;
                batch->QueueQuad(a, b, b + across, a + across, p.Color, p.Color, rim, rim);
                batch->QueueQuad(b, a, a - across, b - across, p.Color, p.Color, rim, rim);
            }
        }
        renderer->Flush(camera.ViewProjectionMatrix(), true, INT_MAX);
    }
}
