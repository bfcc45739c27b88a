#include "game/components/models/ViewOverlaysComponent.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/RandomGenerator.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/platform/Time.h"
#include "engine/serialization/TextForms.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/player/PlayerComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"

namespace Game
{
    using Engine::Color;
    using Engine::MathHelpers;
    using Engine::Vector2;

    namespace
    {
        constexpr int drawOrders[] = {1101};
        // The rows of the frost grid; its columns follow the view's proportions.
        constexpr int frostRows = 12;

        Color Scaled(unsigned char r, unsigned char g, unsigned char b, float factor)
        {
            float f = MathHelpers::Saturate(factor);
            return Color(static_cast<unsigned char>(std::lround(r * f)), static_cast<unsigned char>(std::lround(g * f)),
                         static_cast<unsigned char>(std::lround(b * f)),
                         static_cast<unsigned char>(std::lround(255 * f)));
        }
    } // namespace

    ViewOverlaysComponent::ViewOverlaysComponent() : renderer(std::make_unique<Engine::BatchRenderer2D>()) {}

    ViewOverlaysComponent::~ViewOverlaysComponent() = default;

    void ViewOverlaysComponent::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        sky = Container()->FindSubsystem<SkySubsystem>(true);
        player = Entity()->FindComponent<PlayerComponent>(true);
    }

    void ViewOverlaysComponent::Update(float)
    {
        bool nowInFluid = sky->ViewUnderWaterDepth() > 0.0f || sky->ViewUnderMagmaDepth() > 0.0f;
        if (nowInFluid != inFluid)
        {
            inFluid = nowInFluid;
            fluidChangeTime = clock->GameTime();
        }
        darkVignette = 0.0f;
        redVignette = 0.0f;
        greenVignette = 0.0f;
        centreMessage.clear();
        centreMessageFactor = 0.0f;
        bottomMessage.clear();
        bottomMessageFactor = 0.0f;
        creepingOverlayFactor = 0.0f;
    }

    void ViewOverlaysComponent::RaiseDarkVignette(float value)
    {
        darkVignette = std::max(darkVignette, value);
    }
    void ViewOverlaysComponent::RaiseRedVignette(float value)
    {
        redVignette = std::max(redVignette, value);
    }
    void ViewOverlaysComponent::RaiseGreenVignette(float value)
    {
        greenVignette = std::max(greenVignette, value);
    }
    void ViewOverlaysComponent::RaiseCreepingOverlay(float value)
    {
        creepingOverlayFactor = std::max(creepingOverlayFactor, value);
    }

    std::span<const int> ViewOverlaysComponent::DrawOrders() const
    {
        return drawOrders;
    }

    float ViewOverlaysComponent::FluidSurfaceAlpha(float secondsSinceChange)
    {
        float s = MathHelpers::Saturate(1.0f - 0.75f * secondsSinceChange);
        return 0.66f * s * s;
    }

    float ViewOverlaysComponent::VignetteCentreFactor(float order)
    {
        return MathHelpers::Saturate((order - 0.5f) * 2.0f);
    }

    bool ViewOverlaysComponent::IsFrostCellCovered(int x, int y, int cols, int rows, float factor, float jitter)
    {
        // The cell's distance from the centre, 0 there and 1 at the corners.
        Vector2 q(2.0f * static_cast<float>(x) / static_cast<float>(std::max(cols - 1, 1)) - 1.0f,
                  2.0f * static_cast<float>(y) / static_cast<float>(std::max(rows - 1, 1)) - 1.0f);
        float r = q.Length() / std::sqrt(2.0f);
        return 1.0f - r + jitter < factor;
    }

    void ViewOverlaysComponent::Draw(Camera& camera, int)
    {
        GameViewWidget* view = camera.GameWidget();
        if (player == nullptr || view == nullptr || player->PlayerData() == nullptr ||
            view->PlayerData() != player->PlayerData())
            return;
        if (fluidChangeTime)
        {
            auto t = static_cast<float>(clock->GameTime() - *fluidChangeTime);
            float a = FluidSurfaceAlpha(t);
            if (a > 0.01f)
                DrawFluidSurface(a, t, camera);
        }
        if (creepingOverlayFactor > 0.0f)
            DrawCreepingGrid(creepingOverlayFactor, camera);
        if (redVignette > 0.01f)
            DrawVignette(VignetteCentreFactor(redVignette), redVignette, camera, 255, 64, 0);
        if (darkVignette > 0.01f)
            DrawVignette(VignetteCentreFactor(darkVignette), darkVignette, camera, 0, 0, 0);
        if (greenVignette > 0.01f)
            DrawVignette(greenVignette, MathHelpers::Saturate(2.0f * greenVignette), camera, 166, 175, 103);
        if (!centreMessage.empty() && centreMessageFactor > 0.01f)
            DrawMessage(centreMessage, centreMessageFactor, camera, true);
        if (!bottomMessage.empty() && bottomMessageFactor > 0.01f)
            DrawMessage(bottomMessage, bottomMessageFactor, camera, false);
    }

    void ViewOverlaysComponent::DrawVignette(float centreFactor, float edgeFactor, Camera& camera, unsigned char r,
                                             unsigned char g, unsigned char b)
    {
        Vector2 size = camera.ViewportSize();
        Vector2 corners[4] = {Vector2(0.0f, 0.0f), Vector2(size.X, 0.0f), size, Vector2(0.0f, size.Y)};
        Vector2 centre = size * 0.5f;
        Color edge = Scaled(r, g, b, edgeFactor);
        Color middle = Scaled(r, g, b, centreFactor);
        Engine::SolidBatch2D* batch = renderer->GetSolidBatch(0, Engine::DepthStencilState::None(), nullptr,
                                                              Engine::BlendState::PremultipliedAlpha());
        for (int i = 0; i < 4; ++i)
            batch->QueueTriangle(corners[i], corners[(i + 1) % 4], centre, 0.0f, edge, edge, middle);
        renderer->Flush(true, INT_MAX);
    }

    void ViewOverlaysComponent::DrawFluidSurface(float alpha, float t, Camera& camera)
    {
        // The sheet turns with the view and runs down (going in) or up (coming out) as it thins.
        Engine::Vector3 ypr =
            Engine::Matrix::CreateWorld(Engine::Vector3::Zero, camera.ViewDirection(), camera.ViewUp())
                .ToYawPitchRoll();
        float pi = 3.14159265f;
        float u = -(ypr.X * 2.0f / pi + 0.05f * std::sin(5.0f * t));
        float v = ypr.Y * 2.0f / pi + (inFluid ? 0.75f : -0.75f) * t;
        Vector2 size = camera.ViewportSize();
        if (size.X <= 0.0f || size.Y <= 0.0f)
            return;
        auto texture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(FluidSurfaceTextureName);
        Engine::TexturedBatch2D* batch =
            renderer->GetTexturedBatch(texture, false, 0, Engine::DepthStencilState::None(), nullptr,
                                       Engine::BlendState::PremultipliedAlpha(), Engine::SamplerState::LinearWrap());
        Vector2 o(u - std::floor(u), v - std::floor(v));
        float aspect = size.X / size.Y;
        Vector2 corners[4] = {Vector2(0.0f, 0.0f), Vector2(size.X, 0.0f), size, Vector2(0.0f, size.Y)};
        Vector2 uv[4] = {o, Vector2(aspect, 0.0f) + o, Vector2(aspect, 1.0f) + o, Vector2(0.0f, 1.0f) + o};
        Color colour = Scaled(156, 206, 210, alpha);
        for (int i = 0; i < 4; ++i)
            batch->QueueTriangle(corners[i], corners[(i + 1) % 4], size * 0.5f, 0.0f, uv[i], uv[(i + 1) % 4],
                                 Vector2(aspect / 2.0f, 0.5f) + o, colour);
        renderer->Flush(true, INT_MAX);
    }

    void ViewOverlaysComponent::DrawCreepingGrid(float factor, Camera& camera)
    {
        // Pale frost cells over a grid of the view, the same cells in every frame for a factor.
        Vector2 size = camera.ViewportSize();
        if (size.X <= 0.0f || size.Y <= 0.0f)
            return;
        int cols = std::max(1, static_cast<int>(std::lround(frostRows * size.X / size.Y)));
        Engine::RandomGenerator random(0);
        Engine::SolidBatch2D* batch = renderer->GetSolidBatch(0, Engine::DepthStencilState::None(), nullptr,
                                                              Engine::BlendState::PremultipliedAlpha());
        float cellW = size.X / static_cast<float>(cols);
        float cellH = size.Y / static_cast<float>(frostRows);
        for (int x = 0; x < cols; ++x)
            for (int y = 0; y < frostRows; ++y)
            {
                float jitter = random.Float(0.0f, 0.05f);
                if (!IsFrostCellCovered(x, y, cols, frostRows, factor, jitter))
                    continue;
                // Lighter and more opaque towards the corners.
                float shade = 0.55f + 0.1f * static_cast<float>((x * 7 + y * 3) % 4);
                Color colour = Scaled(214, 236, 248, shade);
                Vector2 a(x * cellW, y * cellH);
                Vector2 c((x + 1) * cellW, (y + 1) * cellH);
                batch->QueueTriangle(a, Vector2(c.X, a.Y), c, 0.0f, colour);
                batch->QueueTriangle(c, Vector2(a.X, c.Y), a, 0.0f, colour);
            }
        renderer->Flush(true, INT_MAX);
    }

    void ViewOverlaysComponent::DrawMessage(const std::string& text, float factor, Camera& camera, bool centre)
    {
        auto font = Engine::ContentCache::Get<std::shared_ptr<Engine::GlyphFont>>(FontName);
        Vector2 size = camera.ViewportSize();
        float scale = camera.GameWidget() != nullptr ? camera.GameWidget()->GlobalScale() : 1.0f;
        Engine::TextBatch2D* batch = renderer->GetTextBatch(font, 0, Engine::DepthStencilState::None(), nullptr,
                                                            Engine::BlendState::PremultipliedAlpha());
        if (centre)
        {
            auto t = static_cast<float>(Engine::Time::FrameStartTime);
            Vector2 position(size.X / 2.0f + 0.07f * size.X * std::sin(1.73f * t),
                             size.Y / 2.0f + 0.07f * size.Y * std::cos(1.12f * t));
            batch->QueueText(Engine::TextForms::Utf8ToUtf16(text), position, 0.0f, Scaled(255, 255, 255, factor),
                             Engine::TextAnchor::HorizontalCenter | Engine::TextAnchor::VerticalCenter,
                             Vector2(scale, scale));
        }
        else
            batch->QueueText(Engine::TextForms::Utf8ToUtf16(text), Vector2(size.X / 2.0f, size.Y - 25.0f), 0.0f,
                             Scaled(255, 255, 200, factor),
                             Engine::TextAnchor::HorizontalCenter | Engine::TextAnchor::Bottom, Vector2(scale, scale));
        renderer->Flush(true, INT_MAX);
    }
} // namespace Game
