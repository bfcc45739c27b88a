/*
 * Turns pressure, light and movement into voltages. Each element's Simulate stores a new
 * outputVoltage, which GetOutputVoltage hands out, and returns whether it changed. The light
 * sensor and the motion detector queue themselves again on every run, so they keep polling once
 * started. The plate is woken by Press and goes on polling only while something presses it. The
 * detector takes the best Score among bodies, moving blocks and dropped items and maps it to its
 * output.
 */
#include "game/subsystems/circuits/SensorElements.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Time.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/BlockType.h"
#include "game/components/body/BodyComponent.h"
#include "game/subsystems/circuits/CircuitWorld.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/MovingBlocksSubsystem.h"

namespace Game
{
    PressurePlateElement::PressurePlateElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : MountedElement(subsystem, cellFace)
    {
    }

    float PressurePlateElement::GetOutputVoltage(int) const
    {
        return outputVoltage;
    }

    // The upper bounds are exclusive: a weight of 70 gives level 12, or 0.8, and exactly 25 also
    // gives 12 rather than 11. Any positive weight starts at level 8, so even the lightest press
    // gives more than half of the full voltage.
    float PressurePlateElement::WeightLevel(float weight)
    {
        int level;
        if (weight <= 0.0f)
            level = 0;
        else if (weight < 1.0f)
            level = 8;
        else if (weight < 2.0f)
            level = 9;
        else if (weight < 5.0f)
            level = 10;
        else if (weight < 25.0f)
            level = 11;
        else if (weight < 100.0f)
            level = 12;
        else if (weight < 250.0f)
            level = 13;
        else if (weight < 500.0f)
            level = 14;
        else
            level = 15;
        return static_cast<float>(level) / 15.0f;
    }

    void PressurePlateElement::Press(float pressWeight)
    {
        // Refreshed for lighter presses too, so they keep the plate down even though they do not
        // change its level.
        lastPressFrame = Engine::Time::FrameIndex;
        // Only a new maximum plays the sound and queues a run. A body resting on the plate with
        // the same weight therefore does neither again.
        if (pressWeight > weight)
        {
            weight = pressWeight;
            CircuitWorld::PlaySound(OwnerSubsystem(), CircuitWorld::PlateSound, 1.0f, 0.3f,
                                    CircuitWorld::Corner(CellFaces()[0]), 2.5f);
            OwnerSubsystem().QueueElement(*this, OwnerSubsystem().CurrentStep() + 1);
        }
    }

    void PressurePlateElement::OnCollide(const Game::CellFace&, float, BodyComponent& body)
    {
        Press(body.Mass());
        body.AddImpulse(Engine::Vector3(0.0f, -2e-05f, 0.0f));
    }

    void PressurePlateElement::OnHitByProjectile(const Game::CellFace&, WorldItem& worldItem)
    {
        const BlockType* block = BlockRegistry::Block(worldItem.Value);
        // An item whose block is unknown presses with 4, which WeightLevel turns into level 10.
        Press(block ? block->HitResponseValue : 4.0f);
    }

    bool PressurePlateElement::Simulate()
    {
        const float previous = outputVoltage;
        // The press is timed in frames but checked in circuit steps, so a release shows only at
        // the next queued run. While the press lasts, the level stays at the heaviest weight, even
        // if that body has left and a lighter one remains.
        if (weight > 0.0f && Engine::Time::FrameIndex - lastPressFrame < 2)
        {
            outputVoltage = WeightLevel(weight);
            OwnerSubsystem().QueueElement(*this, OwnerSubsystem().CurrentStep() + 10);
            return outputVoltage != previous;
        }
        // Has to come before the output is cleared, since the release sound depends on the old
        // level.
        if (IsHigh(outputVoltage))
            CircuitWorld::PlaySound(OwnerSubsystem(), CircuitWorld::PlateSound, 0.6f, -0.1f,
                                    CircuitWorld::Corner(CellFaces()[0]), 2.5f);
        outputVoltage = 0.0f;
        // Without this reset, a later press lighter than the old maximum would be ignored by
        // Press. Nothing is queued here, so the plate rests until Press wakes it.
        weight = 0.0f;
        return outputVoltage != previous;
    }

    // Computes the output at once, so it is right before the first Simulate. ComputeOutput uses
    // only the base class, which is already built at this point.
    LightSensorElement::LightSensorElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : MountedElement(subsystem, cellFace), outputVoltage(ComputeOutput())
    {
    }

    float LightSensorElement::GetOutputVoltage(int) const
    {
        return outputVoltage;
    }

    float LightSensorElement::ComputeOutput() const
    {
        const Game::CellFace& home = CellFaces()[0];
        const Engine::Point3 d = Game::CellFace::FaceToPoint3(home.Face);
        const int own = CellValue::Light(CircuitWorld::ReadCell(OwnerSubsystem(), home.X, home.Y, home.Z));
        const int front =
            CellValue::Light(CircuitWorld::ReadCell(OwnerSubsystem(), home.X + d.X, home.Y + d.Y, home.Z + d.Z));
        // Light 6 in its own cell and 12 in front give 12 / 15 = 0.8.
        return static_cast<float>(std::max(own, front)) / 15.0f;
    }

    bool LightSensorElement::Simulate()
    {
        const float previous = outputVoltage;
        outputVoltage = ComputeOutput();
        OwnerSubsystem().QueueElement(*this, OwnerSubsystem().CurrentStep() + 50);
        return outputVoltage != previous;
    }

    MotionDetectorElement::MotionDetectorElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : MountedElement(subsystem, cellFace),
          bodies(&CircuitWorld::Find<BodyTrackingSubsystem>(subsystem)),
          movingBlocks(&CircuitWorld::Find<MovingBlocksSubsystem>(subsystem)),
          droppedItems(&CircuitWorld::Find<DroppedItemSubsystem>(subsystem))
    {
        direction = Game::CellFace::FaceToVector3(cellFace.Face);
        center = CircuitWorld::Centre(cellFace) - 0.25f * direction;
        // Holds 1 on the two axes across the view and 0 along it. A direction of (1, 0, 0) gives
        // (0, 1, 1), so the corners lie 8 cells to either side but reach only forward from the
        // center. Height is dropped from the area below and is left to Score.
        const Engine::Vector3 a(1.0f - std::fabs(direction.X), 1.0f - std::fabs(direction.Y),
                                1.0f - std::fabs(direction.Z));
        const Engine::Vector3 low = center - 8.0f * a;
        const Engine::Vector3 high = center + 8.0f * (a + direction);
        areaMin = Engine::Vector2(low.X, low.Z);
        areaMax = Engine::Vector2(high.X, high.Z);
    }

    float MotionDetectorElement::GetOutputVoltage(int) const
    {
        return outputVoltage;
    }

    int MotionDetectorElement::PollSteps() const
    {
        return CircuitWorld::SpreadPollSteps(this, 0.25f);
    }

    bool MotionDetectorElement::Simulate()
    {
        const float previous = outputVoltage;
        outputVoltage = DetectMotion();
        // Comparing with exactly 0 works because DetectMotion returns either 0 or more than 0.51.
        // The sound marks the start of a detection and does not repeat while it lasts.
        if (outputVoltage > 0.0f && previous == 0.0f)
            CircuitWorld::PlaySound(OwnerSubsystem(), CircuitWorld::DetectSound, 1.0f, 0.0f, center, 1.0f);
        OwnerSubsystem().QueueElement(*this, OwnerSubsystem().CurrentStep() + PollSteps());
        return outputVoltage != previous;
    }

    float MotionDetectorElement::DetectMotion()
    {
        // The square of a speed of 0.25, which spares a square root per object.
        constexpr float MinSpeedSquared = 0.0625f;
        float m = 0.0f;
        bodyList.clear();
        bodies->FindBodiesInArea(areaMin, areaMax, bodyList);
        for (BodyComponent* body : bodyList)
            if (body->Velocity().LengthSquared() >= MinSpeedSquared)
                m = std::max(m, Score(body->Position() + Engine::Vector3(0.0f, 0.5f * body->BoxSize().Y, 0.0f)));
        for (const auto& set : movingBlocks->MovingBlockSets())
        {
            if (set->CurrentVelocity.LengthSquared() < MinSpeedSquared)
                continue;
            const Engine::BoundingBox box = set->GetBox(false);
            // Clamping the center into the box gives the box point closest to it. If even that is
            // over 8 away, no block of the set can score, and the test of each block is skipped.
            const Engine::Vector3 nearest = Engine::Vector3::Min(Engine::Vector3::Max(center, box.Min), box.Max);
            if (Engine::Vector3::Distance(nearest, center) > 8.0f)
                continue;
            for (const MovingBlock& block : set->Blocks())
            {
                const Engine::Vector3 offset(static_cast<float>(block.Offset.X), static_cast<float>(block.Offset.Y),
                                             static_cast<float>(block.Offset.Z));
                m = std::max(m, Score(set->Position + offset + Engine::Vector3(0.5f, 0.5f, 0.5f)));
            }
        }
        for (const auto& item : droppedItems->DroppedItems())
            if (item->Velocity.LengthSquared() >= MinSpeedSquared)
                m = std::max(m, Score(item->Position));
        if (m <= 0.0f)
            return 0.0f;
        // A thing 2 cells away scores 0.75, so the output is 0.51 + 0.49 * 0.825, about 0.91. The
        // factor 1.1 reaches full voltage from a score of about 0.91 upwards.
        return 0.51f + 0.49f * std::clamp(1.1f * m, 0.0f, 1.0f);
    }

    float MotionDetectorElement::Score(const Engine::Vector3& point) const
    {
        const float d2 = Engine::Vector3::DistanceSquared(center, point);
        if (d2 >= 64.0f)
            return 0.0f;
        // The cone starts 0.75 behind the center, which widens it close to the detector. A point 1
        // ahead and 2 aside has a cosine of 1.75 / 2.66 = 0.66 and passes; measured from the
        // center it would be 0.45 and fail. The limit of 0.5 allows up to 60 degrees off the
        // direction.
        const Engine::Vector3 v = Engine::Vector3::Normalize(point - (center - 0.75f * direction));
        if (Engine::Vector3::Dot(v, direction) <= 0.5f)
            return 0.0f;
        const TerrainSubsystem* terrain = OwnerSubsystem().WorldTerrain;
        if (terrain)
        {
            // Glass, the rope ladder, the iron cage and water do not hide a thing.
            static const auto blocksView = [](int value, float)
            {
                const int content = CellValue::Content(value);
                if (content == Contents::Glass || content == Contents::RopeLadder || content == Contents::IronCage ||
                    content == Contents::Water)
                    return false;
                const BlockType* block = BlockRegistry::Block(value);
                return block && block->IsCollidable;
            };
            // Runs last, so only points within range and cone cost a raycast. Without a terrain
            // the view counts as open.
            if (terrain->Raycast(center, point, false, true, blocksView))
                return 0.0f;
        }
        return std::clamp(1.0f - std::sqrt(d2) / 8.0f, 0.0f, 1.0f);
    }
}
