#pragma once

#include <memory>
#include <span>

#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"
#include "game/view/Drawable.h"

namespace Engine
{
    class BatchRenderer3D;
    class Texture;
    class TexturedBatch3D;
} // namespace Engine

namespace Game
{
    class Camera;
    class SkySubsystem;
    class TerrainSubsystem;

    // Paints soft round shadows under entities onto the tops of the blocks below them. A drawn
    // component queues a shadow each frame; in every column under the shadow the first block within
    // three cells below that takes shadows (BlockType::AreaEffectStrength above 0, which also weighs
    // the shadow) takes one dark quad per top of its collision boxes (water stops the search).
    // Shadows farther than 48 from the eye, or high above the ground, fade out. The queued quads are
    // drawn in one batch at the subsystem's draw order. Nothing is queued while the shadows setting
    // (SettingsManager::GraphicsSwitchB) is off.
    class ShadowSubsystem : public Entities::Subsystem, public Drawable
    {
    public:
        ShadowSubsystem();
        ~ShadowSubsystem() override;

        // Finds the terrain and the sky (required).
        void Load(Entities::ValueTree& values) override;

        void QueueShadow(Camera& camera, const Engine::Vector3& position, float diameter, float strength);

        std::span<const int> DrawOrders() const override;
        void Draw(Camera& camera, int drawOrder) override;

        // The number of shadow quads waiting for the next draw (tests).
        int QueuedQuadsCount() const;
        // The batch of those quads; null before the first shadow.
        const Engine::TexturedBatch3D* ShadowBatch() const { return shadowBatch; }

    private:
        void QueueShadowQuad(const Engine::Vector3 (&corners)[4], const Engine::Vector3& position, float diameter,
                             float alpha);

        TerrainSubsystem* terrain = nullptr;
        SkySubsystem* sky = nullptr;
        std::unique_ptr<Engine::BatchRenderer3D> primitives;
        std::shared_ptr<Engine::Texture> shadowTexture;
        Engine::TexturedBatch3D* shadowBatch = nullptr;
    };
} // namespace Game
