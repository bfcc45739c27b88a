#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/ParticleSystemBase.h"

namespace Engine
{
    class Texture;
    class TexturedBatch3D;
}

namespace Game
{
    // How a particle's quad is turned: towards the camera, about the vertical only, flat on the
    // ground, or along the particle's own two half-axes.
    enum class ParticleBillboarding : std::uint8_t
    {
        CameraFacing = 0,
        Upright = 1,
        Horizontal = 2,
        Explicit = 3,
    };

    // The common head of every particle record. A new record is inactive, camera-facing, on slot 0
    // and unrotated; systems derive their own records from it and reuse them by toggling IsActive.
    class Particle
    {
    public:
        bool IsActive = false;
        Engine::Vector3 Position;
        // The half-axes of the explicit mode (already scaled).
        Engine::Vector3 AxisA;
        Engine::Vector3 AxisB;
        // Half-extents of the quad.
        Engine::Vector2 Size;
        float Rotation = 0.0f;
        Engine::Color Color;
        // The cell of the texture, row by row.
        int TextureSlot = 0;
        bool FlipX = false;
        bool FlipY = false;
        ParticleBillboarding Billboarding = ParticleBillboarding::CameraFacing;
    };

    // What every textured particle system shares, whatever its record type: the texture (a square
    // sheet of TextureSlotsCount x TextureSlotsCount cells), the batch its quads go into and the
    // drawing of one record as a billboard.
    class BillboardParticleSystem : public ParticleSystemBase
    {
    public:
        BillboardParticleSystem();
        ~BillboardParticleSystem() override;

        const std::shared_ptr<Engine::Texture>& Texture() const { return texture; }
        // Another texture drops the batch: the next Draw asks for one that draws this texture.
        void Texture(std::shared_ptr<Engine::Texture> value);
        int TextureSlotsCount() const { return textureSlotsCount; }
        void TextureSlotsCount(int value) { textureSlotsCount = value; }

        // A system ends only when its own step says so.
        bool Simulate(float dt) override;

    protected:
        // Gets the batch (once) and the camera's axes of the three billboard modes for this frame.
        void BeginDraw(Camera& camera);
        // Queues the quad of one active record.
        void QueueParticle(const Particle& particle);

    private:
        std::shared_ptr<Engine::Texture> texture;
        int textureSlotsCount = 1;
        Engine::TexturedBatch3D* batch = nullptr;
        // Facing normal, first axis and second axis of modes 0, 1 and 2, refilled by every draw.
        Engine::Vector3 normals[3];
        Engine::Vector3 firstAxes[3];
        Engine::Vector3 secondAxes[3];
        float cellSize = 1.0f;
    };

    // A particle system over its own record type: the records are made once, all inactive, and
    // drawn as billboards in record order.
    template <typename TParticle>
    class ParticleSystem : public BillboardParticleSystem
    {
    public:
        explicit ParticleSystem(int particlesCount) : particles(static_cast<std::size_t>(particlesCount)) {}

        std::vector<TParticle>& Particles() { return particles; }
        const std::vector<TParticle>& Particles() const { return particles; }

        void Draw(Camera& camera) override
        {
            BeginDraw(camera);
            for (const TParticle& particle : particles)
                if (particle.IsActive)
                    QueueParticle(particle);
        }

    private:
        std::vector<TParticle> particles;
    };
} // namespace Game
