/*
 * Turns particle records into textured quads. For each frame BeginDraw must run first: it obtains
 * the batch and fills the axes and cell size that QueueParticle reads for each active record.
 * QueueParticle picks two half-axes by billboard mode and rotation, finds the texture cell and
 * queues four corners. The quads reach the screen when the subsystem flushes the batch.
 */
#include "game/subsystems/particles/ParticleSystem.h"

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/view/Camera.h"

namespace Game
{
    BillboardParticleSystem::BillboardParticleSystem() = default;
    BillboardParticleSystem::~BillboardParticleSystem() = default;

    void BillboardParticleSystem::Texture(std::shared_ptr<Engine::Texture> value)
    {
        // Setting the same texture again keeps the batch.
        if (value == texture)
            return;
        texture = std::move(value);
        batch = nullptr;
    }

    bool BillboardParticleSystem::Simulate(float)
    {
        return false;
    }

    void BillboardParticleSystem::BeginDraw(Camera& camera)
    {
        if (!Owner)
            throw Engine::InvalidOperationException("The particle system is drawn without a particle subsystem.");
        // Fetched at the first draw, not in the constructor, because the owner is known only once
        // the system has been added.
        if (!batch)
            batch = Owner->BatchRenderer().GetTexturedBatch(texture, true, 0, Engine::DepthStencilState::Default(),
                                                            nullptr, Engine::BlendState::PremultipliedAlpha(),
                                                            ParticleSubsystem::SamplerState());
        const Engine::Vector3 up = Engine::Vector3::UnitY;
        Engine::Vector3 d = camera.ViewDirection();
        Engine::Vector3 first = Engine::Vector3::Normalize(Engine::Vector3::Cross(d, up));
        // Mode 0 faces the camera fully: looking along -Z, the axes are +X and +Y.
        normals[0] = d;
        firstAxes[0] = first;
        secondAxes[0] = Engine::Vector3::Normalize(Engine::Vector3::Cross(first, d));
        // Mode 1 shares the sideways axis but keeps the second one vertical, so the quad does not
        // tilt when the camera looks up or down.
        normals[1] = d;
        firstAxes[1] = first;
        secondAxes[1] = up;
        normals[2] = up;
        firstAxes[2] = Engine::Vector3::UnitX;
        secondAxes[2] = Engine::Vector3::UnitZ;
        // The slot count must not be zero; 3 gives cells a third of the sheet wide.
        cellSize = 1.0f / static_cast<float>(textureSlotsCount);
    }

    void BillboardParticleSystem::QueueParticle(const Particle& particle)
    {
        const Engine::Vector3& p = particle.Position;
        float sx = particle.Size.X;
        float sy = particle.Size.Y;
        float r = particle.Rotation;
        auto mode = static_cast<int>(particle.Billboarding);
        Engine::Vector3 a;
        Engine::Vector3 b;
        // Tested first because Explicit is 3, past the end of the three-element axis arrays.
        if (particle.Billboarding == ParticleBillboarding::Explicit)
        {
            a = particle.AxisA;
            b = particle.AxisB;
        }
        else if (r != 0.0f && particle.Billboarding == ParticleBillboarding::Horizontal)
        {
            // Near r = 0, a points along -Z and b along +X, so Size.Y still measures along Z and
            // Size.X along X.
            a = Engine::Vector3(std::sin(r), 0.0f, -std::cos(r)) * sy;
            b = Engine::Vector3(std::cos(r), 0.0f, std::sin(r)) * sx;
        }
        else if (r != 0.0f)
        {
            const Engine::Vector3& n = normals[mode];
            // u is built in the plane across the normal's larger horizontal component, which keeps
            // it from lining up with a level normal and the cross product from vanishing.
            Engine::Vector3 u = n.X * n.X > n.Z * n.Z ? Engine::Vector3(0.0f, std::cos(r), std::sin(r))
                                                      : Engine::Vector3(std::sin(r), std::cos(r), 0.0f);
            Engine::Vector3 right = Engine::Vector3::Normalize(Engine::Vector3::Cross(n, u));
            Engine::Vector3 v = Engine::Vector3::Normalize(Engine::Vector3::Cross(n, right));
            a = right * sy;
            b = v * sx;
        }
        else
        {
            a = firstAxes[mode] * sx;
            b = secondAxes[mode] * sy;
        }

        int n = textureSlotsCount;
        // With n = 3, slot 5 is column 2, row 1.
        float column = static_cast<float>(particle.TextureSlot % n);
        float row = static_cast<float>(particle.TextureSlot / n);
        // va starts at 1 because the first two corners are the lower ones of an unrotated upright
        // quad, and v grows downwards in the sheet. A flip just swaps the two ends.
        float ua = 0.0f, ub = 1.0f, va = 1.0f, vb = 0.0f;
        if (particle.FlipX)
            std::swap(ua, ub);
        if (particle.FlipY)
            std::swap(va, vb);
        float c = cellSize;
        // The corners run around the quad. As a and b are half-axes, lengths 1 and 2 make a quad
        // of 2 by 4.
        batch->QueueQuad(p - a - b, p + a - b, p + a + b, p - a + b,
                         Engine::Vector2((column + ua) * c, (row + va) * c),
                         Engine::Vector2((column + ub) * c, (row + va) * c),
                         Engine::Vector2((column + ub) * c, (row + vb) * c),
                         Engine::Vector2((column + ua) * c, (row + vb) * c), particle.Color);
    }
} // namespace Game
