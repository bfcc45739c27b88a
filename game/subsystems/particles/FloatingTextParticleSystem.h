#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/ParticleSystem.h"

namespace Engine
{
    class TextBatch3D;
}

namespace Game
{
    // The one record of a floating text.
    class FloatingTextParticle : public Particle
    {
    public:
        std::string Text;
        float TimeToLive = 0.0f;
        Engine::Vector3 Velocity;
        Engine::Color BaseColor;
    };

    // A short text (a blow's damage, a miss) that drifts up from where it appeared and fades out
    // within 0.9 s. It is drawn as text facing the camera, growing with the distance so that it stays
    // readable, and only between 0.2 and 20 metres from the eye.
    class FloatingTextParticleSystem : public ParticleSystem<FloatingTextParticle>
    {
    public:
        using Particle = FloatingTextParticle;

        // The font of texts shown in the world.
        static constexpr const char* FontName = "Fonts/Engine";

        FloatingTextParticleSystem(const Engine::Vector3& position, const Engine::Vector3& velocity,
                                   Engine::Color color, std::string text);

        bool Simulate(float dt) override;
        void Draw(Camera& camera) override;

        // The batch the text goes into; null until the first draw.
        Engine::TextBatch3D* TextBatch() const { return textBatch; }

        // How much the distance from the eye lets through: 0 closer than 0.2 m and beyond 20 m.
        static float DistanceFade(float distance);
        // The length of a glyph axis at that distance.
        static float GlyphScale(float distance);

    private:
        Engine::TextBatch3D* textBatch = nullptr;
    };
} // namespace Game
