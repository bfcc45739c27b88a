#pragma once

#include <memory>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/ParticleSystem.h"

namespace Game
{
    // One tongue of a flame: it rises from the flame's foot, playing the nine frames of the flame
    // sheet as it ages, and starts again at the foot when it is spent.
    class FlameParticle : public Particle
    {
    public:
        float Age = 0.0f;
        float Duration = 1.0f;
        float Speed = 0.0f;
    };

    // A small steady flame above a point (a torch's or a campfire's): a few tongues of the flame
    // sheet, drawn at full brightness, that go on until the flame is stopped; a stopped flame lets
    // its tongues finish and then ends. Nothing is drawn while the point is farther than the
    // visibility range from the camera.
    class FlameParticleSystem : public ParticleSystem<FlameParticle>
    {
    public:
        static constexpr const char* TextureName = "Textures/Gui/SpriteParticles";
        static constexpr int TonguesCount = 5;

        FlameParticleSystem(const Engine::Vector3& position, float size, float visibilityRange);

        const Engine::Vector3& Position() const { return position; }
        // A moved flame starts its new tongues at the new foot (a burning body's flames follow it).
        void Position(const Engine::Vector3& value) { position = value; }
        float Size() const { return size; }
        void Size(float value) { size = value; }
        float VisibilityRange() const { return visibilityRange; }
        bool IsStopped() const { return isStopped; }
        void IsStopped(bool value) { isStopped = value; }

        bool Simulate(float dt) override;
        void Draw(Camera& camera) override;

        // Expires when the system is destroyed, so that who keeps a pointer to it can tell whether it
        // is still there.
        std::weak_ptr<const int> LifeToken() const { return lifeToken; }

    private:
        void Start(FlameParticle& particle, float age);

        Engine::RandomGenerator random;
        Engine::Vector3 position;
        float size;
        float visibilityRange;
        bool isStopped = false;
        std::shared_ptr<const int> lifeToken = std::make_shared<const int>(0);
    };
} // namespace Game
