#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/circuits/CircuitElement.h"

namespace Game
{
    class BodyTrackingSubsystem;
    class DroppedItemSubsystem;
    class MovingBlocksSubsystem;

    // Answers weight pressing on it: the heaviest weight since the press began sets the level until
    // nothing has pressed it for two frames; it polls itself every ten steps while pressed.
    class PressurePlateElement : public MountedElement
    {
    public:
        PressurePlateElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace);
        float GetOutputVoltage(int connectorFace) const override;
        bool Simulate() override;
        void OnCollide(const Game::CellFace& cellFace, float velocity, BodyComponent& body) override;
        void OnHitByProjectile(const Game::CellFace& cellFace, WorldItem& worldItem) override;
        void Press(float weight);
        // The voltage of a weight: 0 for none, then 8/15 up to 15/15 in steps of weight.
        static float WeightLevel(float weight);
        float Weight() const { return weight; }

    private:
        float outputVoltage = 0.0f;
        int lastPressFrame = 0;
        float weight = 0.0f;
    };

    // The brighter light of its own cell and the cell in front of it, polled every 50 steps.
    class LightSensorElement : public MountedElement
    {
    public:
        LightSensorElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace);
        float GetOutputVoltage(int connectorFace) const override;
        bool Simulate() override;
        float ComputeOutput() const;

    private:
        float outputVoltage;
    };

    // Sees bodies, moving block sets and dropped items that move within 8 cells in a 60 degree cone
    // in front of it, not behind walls; any detection is high, stronger for nearer things.
    class MotionDetectorElement : public MountedElement
    {
    public:
        MotionDetectorElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace);
        float GetOutputVoltage(int connectorFace) const override;
        bool Simulate() override;
        float DetectMotion();
        // 0 outside the range, the cone or the view; else 1 near the detector down to 0 at 8 cells.
        float Score(const Engine::Vector3& point) const;
        const Engine::Vector3& Center() const { return center; }
        const Engine::Vector2& AreaMin() const { return areaMin; }
        const Engine::Vector2& AreaMax() const { return areaMax; }
        // The steps between two polls, spread per element.
        int PollSteps() const;

    private:
        BodyTrackingSubsystem* bodies;
        MovingBlocksSubsystem* movingBlocks;
        DroppedItemSubsystem* droppedItems;
        std::vector<BodyComponent*> bodyList;
        float outputVoltage = 0.0f;
        Engine::Vector3 center;
        Engine::Vector3 direction;
        Engine::Vector2 areaMin;
        Engine::Vector2 areaMax;
    };
}
