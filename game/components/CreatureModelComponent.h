#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "entity/Component.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class CreatureHub;
    class SpawnComponent;

    // The drawn model of a creature. For now where its eyes are and how they are turned, which the
    // first-person and third-person cameras look through (each frame, after the body has moved, the
    // eyes go to the front of the head of the body's box and turn with the body and its look), and how
    // opaque it is drawn. The drawing and the animation come with the models.
    class CreatureModelComponent : public Entities::Component, public Updatable
    {
    public:
        // Finds the creature's hub and spawn component when the entity has them.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        // After the bodies (2) have moved.
        int UpdateOrder() const override { return 3; }
        // Places the eyes from the body and its look; without a body they stay where they were set.
        void Update(float dt) override;

        Engine::Vector3 EyePosition() const { return eyePosition; }
        void EyePosition(const Engine::Vector3& value) { eyePosition = value; }
        Engine::Quaternion EyeRotation() const { return eyeRotation; }
        void EyeRotation(const Engine::Quaternion& value) { eyeRotation = value; }
        // The eyes of the body as it stands now: near the top of its box, a little ahead of its centre.
        Engine::Vector3 CalculateEyePosition() const;
        // The body's turn, then the look's yaw (to the right for positive angles) and pitch.
        Engine::Quaternion CalculateEyeRotation() const;
        // 0..1: the entity fades in after it appeared and out once it despawns; 1 without a spawn
        // component.
        float Opacity() const;

        // Per-frame orders that behaviours write before the model's update: look around at random
        // points, and play the feeding animation.
        bool LookRandomOrder() const { return lookRandomOrder; }
        void LookRandomOrder(bool value) { lookRandomOrder = value; }
        bool FeedOrder() const { return feedOrder; }
        void FeedOrder(bool value) { feedOrder = value; }

    private:
        CreatureHub* hub = nullptr;
        Engine::Vector3 eyePosition;
        Engine::Quaternion eyeRotation = Engine::Quaternion::Identity;
        SpawnComponent* spawn = nullptr;
        bool lookRandomOrder = false;
        bool feedOrder = false;
    };
} // namespace Game
