#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/components/models/CreatureModelComponent.h"

namespace Engine
{
    class ModelBone;
}

namespace Game
{
    class AudioSubsystem;
    class BlockDrawContext;
    class MinerComponent;
    class ModelDrawSubsystem;
    class NoiseSubsystem;
    class PlayerComponent;
    class SleepComponent;
    class TerrainSubsystem;
    class WorldInfoSubsystem;

    // The model of a humanoid figure: the player's, and any creature's whose template names it. Six
    // bones: Body (the root, its origin between the feet), Head, Leg1 and Hand1 on the figure's left,
    // Leg2 and Hand2 (the hand that holds the item) on its right. Limbs swing forward about their own
    // X axis and spread outward about their own Y axis; the head turns about its own Z axis. On top of
    // the walking gait it punches with alternating arms, swings the held item while digging, aims,
    // rows, flies with dangling legs and lies down when dead or asleep; it gives the first-person view
    // its eyes, makes footsteps and draws the held item and, for other players' views, a name above
    // the head.
    class RiderComponent;

    class CreatureModelE : public CreatureModelComponent
    {
    public:
        // The text font of the name label.
        static constexpr const char* NameLabelFontName = "Fonts/Engine";
        // The rider of a mount of this template sits facing backwards, to row.
        static constexpr const char* BackwardSeatMountName = "Boat";
        static constexpr const char* RowingSoundName = "Audio/Footsteps/Water";

        CreatureModelE();
        ~CreatureModelE() override;

        // The creature model's load, then the terrain, the model drawing, the noises and the audio
        // (required), the miner, the sleep and the player (where the entity has them) and the gait
        // parameters.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        // Finds the six bones; a missing one is the model's error.
        void SetModel(const std::shared_ptr<Engine::Model>& value) override;
        // Lying, gait and footsteps, bob and turn toward the walk, punch, held item; then the
        // creature model's update.
        void Update(float dt) override;
        void AnimateCreature() override;
        // The held item in the right hand and the name label over another player's head.
        void DrawOverlay(Camera& camera) override;
        // Lowered while crouching, lowered and rolled while lying.
        Engine::Vector3 CalculateEyePosition() const override;
        Engine::Quaternion CalculateEyeRotation() const override;

        float LieDownFactor() const { return lieDownFactor; }
        void LieDownFactor(float value) { lieDownFactor = value; }
        float LieDownPoseFactor() const { return lieDownPoseFactor; }
        void LieDownPoseFactor(float value) { lieDownPoseFactor = value; }
        float BodyYawOffset() const { return bodyYawOffset; }
        void BodyYawOffset(float value) { bodyYawOffset = value; }
        float PunchPhase() const { return punchPhase; }
        void PunchPhase(float value) { punchPhase = value; }
        int PunchCount() const { return punchCount; }
        void PunchCount(int value) { punchCount = value; }
        float StepDistance() const { return stepDistance; }
        void StepDistance(float value) { stepDistance = value; }
        Engine::Vector3 ItemOffset() const { return itemOffset; }
        void ItemOffset(const Engine::Vector3& value) { itemOffset = value; }
        Engine::Vector3 ItemRotation() const { return itemRotation; }
        void ItemRotation(const Engine::Vector3& value) { itemRotation = value; }
        Engine::Vector2 HeadAngles() const { return headAngles; }
        void HeadAngles(const Engine::Vector2& value) { headAngles = value; }
        Engine::Vector2 Hand1Angles() const { return hand1Angles; }
        void Hand1Angles(const Engine::Vector2& value) { hand1Angles = value; }
        Engine::Vector2 Hand2Angles() const { return hand2Angles; }
        void Hand2Angles(const Engine::Vector2& value) { hand2Angles = value; }
        Engine::Vector2 Leg1Angles() const { return leg1Angles; }
        void Leg1Angles(const Engine::Vector2& value) { leg1Angles = value; }
        Engine::Vector2 Leg2Angles() const { return leg2Angles; }
        void Leg2Angles(const Engine::Vector2& value) { leg2Angles = value; }

        // Gait parameters of the template: phase per unit of walking speed and second, the legs'
        // swing in radians and the height of the bob.
        float WalkAnimationSpeed = 0.0f;
        float WalkLegsAngle = 0.0f;
        float WalkBobHeight = 0.0f;

        const Engine::ModelBone* BodyBone() const { return bodyBone; }
        const Engine::ModelBone* HeadBone() const { return headBone; }
        const Engine::ModelBone* Leg1Bone() const { return leg1Bone; }
        const Engine::ModelBone* Leg2Bone() const { return leg2Bone; }
        const Engine::ModelBone* Hand1Bone() const { return hand1Bone; }
        const Engine::ModelBone* Hand2Bone() const { return hand2Bone; }

    private:
        // A per-instance number that keeps figures from idling in step.
        std::uint32_t Hash() const;
        void DrawHeldItem(Camera& camera);
        void DrawNameLabel(Camera& camera);

        TerrainSubsystem* terrain = nullptr;
        ModelDrawSubsystem* modelDrawing = nullptr;
        NoiseSubsystem* noise = nullptr;
        AudioSubsystem* audio = nullptr;
        WorldInfoSubsystem* worldInfo = nullptr;
        MinerComponent* miner = nullptr;
        SleepComponent* sleep = nullptr;
        RiderComponent* rider = nullptr;
        PlayerComponent* player = nullptr;
        Engine::RandomGenerator random;
        std::unique_ptr<BlockDrawContext> drawContext;
        const Engine::ModelBone* bodyBone = nullptr;
        const Engine::ModelBone* headBone = nullptr;
        const Engine::ModelBone* leg1Bone = nullptr;
        const Engine::ModelBone* leg2Bone = nullptr;
        const Engine::ModelBone* hand1Bone = nullptr;
        const Engine::ModelBone* hand2Bone = nullptr;
        float lieDownFactor = 0.0f;
        float lieDownPoseFactor = 0.0f;
        float bodyYawOffset = 0.0f;
        float punchPhase = 0.0f;
        int punchCount = 0;
        float stepDistance = 0.0f;
        bool rowLeft = false;
        bool rowRight = false;
        float aimAngle = 0.0f;
        Engine::Vector3 itemOffset;
        Engine::Vector3 itemRotation;
        Engine::Vector2 headAngles;
        Engine::Vector2 hand1Angles;
        Engine::Vector2 hand2Angles;
        Engine::Vector2 leg1Angles;
        Engine::Vector2 leg2Angles;
    };
} // namespace Game
