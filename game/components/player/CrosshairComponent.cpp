/*
 * Draws one textured square, 50 units along a ray, into the view whose player data matches this
 * component's player. ShowAimMarker stores a ray and a flag, Draw turns the ray into a quad
 * through QueueMarker, and the 3D renderer is flushed at the end of the same Draw. Update clears
 * the flag, so an aiming component has to call ShowAimMarker again between that update and the
 * draw. With the flag clear, Draw may fall back to a smaller square on the camera's own axis.
 */
#include "game/components/player/CrosshairComponent.h"

#include <climits>

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "entity/Entity.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"

namespace Game
{
    namespace
    {
        constexpr int CrosshairDrawOrders[] = {2000};
    }

    CrosshairComponent::CrosshairComponent()
        : renderer2D(std::make_unique<Engine::BatchRenderer2D>()),
          renderer3D(std::make_unique<Engine::BatchRenderer3D>())
    {
    }

    CrosshairComponent::~CrosshairComponent() = default;

    void CrosshairComponent::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        player = Entity()->FindComponent<PlayerComponent>(true);
    }

    void CrosshairComponent::ShowAimMarker(const Engine::Vector3& origin, const Engine::Vector3& direction)
    {
        isAimMarkerShown = true;
        aimOrigin = origin;
        aimDirection = direction;
    }

    void CrosshairComponent::Update(float)
    {
        isAimMarkerShown = false;
    }

    std::span<const int> CrosshairComponent::DrawOrders() const
    {
        return CrosshairDrawOrders;
    }

    void CrosshairComponent::QueueMarker(Camera& camera, const std::shared_ptr<Engine::Texture>& texture,
                                         const Engine::Vector3& centre, const Engine::Vector3& direction, float size)
    {
        // A square across the direction, 50 ahead; drawn over everything, so that walls do not hide it.
        Engine::Vector3 right = Engine::Vector3::Normalize(Engine::Vector3::Cross(direction, Engine::Vector3::UnitY));
        // This vector points down the screen: for direction (0, 0, -1), right is (1, 0, 0) and
        // this is (0, -1, 0). The corner at -right - up is therefore the upper left one, which
        // matches its texture coordinate (0, 0).
        Engine::Vector3 up = Engine::Vector3::Normalize(Engine::Vector3::Cross(direction, right));
        Engine::TexturedBatch3D* batch =
            renderer3D->GetTexturedBatch(texture, false, 0, Engine::DepthStencilState::None(), nullptr, nullptr, nullptr);
        // Marks where the new quad starts, so that the transform below leaves alone vertices
        // already in the batch, which would otherwise be moved into view space twice.
        int first = batch->TriangleVertices.Count();
        batch->QueueQuad(centre + size * (-right - up), centre + size * (right - up), centre + size * (right + up),
                         centre + size * (-right + up), Engine::Vector2(0.0f, 0.0f), Engine::Vector2(1.0f, 0.0f),
                         Engine::Vector2(1.0f, 1.0f), Engine::Vector2(0.0f, 1.0f), Engine::Color::White);
        // The quad goes into view space at once; the closing flush projects it.
        batch->TransformTriangles(camera.ViewMatrix(), first);
    }

    void CrosshairComponent::Draw(Camera& camera, int)
    {
        GameViewWidget* view = camera.GameWidget();
        // The null test on the player data matters: without it, a player and a view that both have
        // none would compare equal and pass.
        if (!player || !view || !player->PlayerData() || view->PlayerData() != player->PlayerData())
            return;
        HealthComponent* health = player->Health();
        // An entity without a health component counts as alive.
        bool alive = !health || health->Health() > 0.0f;
        if (alive)
        {
            if (isAimMarkerShown)
            {
                auto texture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(AimMarkerTextureName);
                // The size is half the square's side: 8 makes it 16 wide at distance 50.
                float size = camera.Eye() ? 2.5f : 8.0f;
                QueueMarker(camera, texture, aimOrigin + aimDirection * 50.0f, aimDirection, size);
            }
            // There is no head-mounted view on this platform, so the view-centre crosshair needs only
            // a plain camera that is not steered by the movement controls.
            else if (!camera.Eye() && !camera.UsesMovementControls())
            {
                auto texture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(CrosshairTextureName);
                Engine::Vector3 direction = camera.ViewDirection();
                QueueMarker(camera, texture, camera.ViewPosition() + direction * 50.0f, direction, 1.25f);
            }
        }
        renderer2D->Flush(true, INT_MAX);
        renderer3D->Flush(camera.ProjectionMatrix(), true, INT_MAX);
    }
} // namespace Game
