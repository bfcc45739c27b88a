/*
 * Draws glowing sprites by queuing one textured quad per lit point and flushing all of them at the
 * end of each draw. Load fetches the sky and one batch per sprite kind, and Draw relies on both,
 * so Load has to run first. Callers keep references to the points and change their fields
 * directly; Draw reads whatever the fields hold at that moment.
 */
#include "game/view/GlowSubsystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "entity/EntityContainer.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/view/Camera.h"

namespace Game
{
    GlowSubsystem::GlowSubsystem() : renderer(std::make_unique<Engine::BatchRenderer3D>()) {}
    GlowSubsystem::~GlowSubsystem() = default;

    void GlowSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        sky = Container()->FindSubsystem<SkySubsystem>(true);
        for (int i = 0; i < TypesCount; ++i)
        {
            // Kind 0 takes the content name ending in 1, kind 3 the one ending in 4.
            auto texture =
                Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(TextureNamePrefix + std::to_string(i + 1));
            // Seen from either side: the lights' owners do not keep to one winding.
            batches[static_cast<std::size_t>(i)] = renderer->GetTexturedBatch(
                texture, false, 0, Engine::DepthStencilState::ReadOnly(), Engine::RasterizerState::CullNoneScissor(),
                Engine::BlendState::PremultipliedAlpha(), Engine::SamplerState::LinearClamp());
        }
    }

    GlowPoint& GlowSubsystem::AddGlowPoint()
    {
        // Each point has its own allocation, so the returned reference survives growth of the
        // vector and removal of other points. It ends when this point is removed.
        points.push_back(std::make_unique<GlowPoint>());
        return *points.back();
    }

    void GlowSubsystem::RemoveGlowPoint(GlowPoint& point)
    {
        // Matched by address, since two points may hold equal fields.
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
        // After the translucent models at 101 and before the shadows at 200.
        static const int orders[] = {110};
        return orders;
    }

    void GlowSubsystem::Draw(Camera& camera, int)
    {
        const Engine::Vector3 eye = camera.ViewPosition();
        const Engine::Vector3 direction = camera.ViewDirection();
        // Starts over for each camera, so the count covers only the last one drawn.
        drawnCount = 0;
        for (const auto& point : points)
        {
            const GlowPoint& p = *point;
            if (p.Color.A() == 0)
                continue;
            Engine::Vector3 d = p.Position - eye;
            float depth = Engine::Vector3::Dot(d, direction);
            // Depth runs along the view direction, distance straight to the point. Passing this
            // test also means the point is off the eye, so the division by distance below cannot
            // be by zero.
            if (depth <= 0.01f)
                continue;
            float distance = d.Length();
            if (distance >= sky->VisibilityRange())
                continue;
            float scale = p.Size;
            // Size 1, FarSize 3 and FarDistance 20 give 1.5 at distance 5 and 3 from 20 on; a
            // FarDistance of 0 keeps Size at any distance.
            if (p.FarDistance > 0.0f)
                scale = p.Size + (p.FarSize - p.Size) * std::clamp(distance / p.FarDistance, 0.0f, 1.0f);
            // Toward the eye, more the deeper, so that a sprite on a surface is not hidden by it.
            Engine::Vector3 offset = d * (-(0.01f + 0.02f * depth) / distance);
            Engine::Color color = Engine::Color::Lerp(p.Color, sky->ViewFogColor(), sky->CalculateFog(eye, p.Position));
            Engine::Vector3 right = scale * p.Right, up = scale * p.Up;
            Engine::Vector3 centre = p.Position + offset;
            // The checked access throws for a Type outside 0..3 instead of reading past the
            // batches.
            batches.at(static_cast<std::size_t>(p.Type))
                ->QueueQuad(centre - right - up, centre + right - up, centre + right + up, centre - right + up,
                            Engine::Vector2(0.0f, 0.0f), Engine::Vector2(1.0f, 0.0f), Engine::Vector2(1.0f, 1.0f),
                            Engine::Vector2(0.0f, 1.0f), color);
            ++drawnCount;
        }
        renderer->Flush(camera.ViewProjectionMatrix(), true, INT_MAX);
    }
} // namespace Game
