#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"

namespace Game
{
    class BodyComponent;
    class BodyTrackingSubsystem;

    // A component that hears the noises made near its entity.
    class NoiseListener
    {
    public:
        virtual ~NoiseListener() = default;
        // source: the body that made the noise, or null for a noise of a place.
        virtual void HearNoise(BodyComponent* source, const Engine::Vector3& position, float loudness) = 0;
    };

    // Noises that creatures hear: a noise at a place or of a body reaches at once the listeners of
    // the bodies nearer to it than its range (in every direction, so not through many floors).
    class NoiseSubsystem : public Entities::Subsystem
    {
    public:
        // Finds the body tracking (required).
        void Load(Entities::ValueTree& values) override;

        void MakeNoise(const Engine::Vector3& position, float loudness, float range);
        // A noise at the body's position that the body's own listeners do not hear.
        void MakeNoise(BodyComponent* sourceBody, float loudness, float range);
        // A noise of the body at the position; the body's own listeners do not hear it.
        void MakeNoise(BodyComponent* sourceBody, const Engine::Vector3& position, float loudness, float range);

    private:
        void Spread(BodyComponent* source, const Engine::Vector3& position, float loudness, float range);

        BodyTrackingSubsystem* bodyTracking = nullptr;
        std::vector<BodyComponent*> bodies;
    };
} // namespace Game
