#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "game/subsystems/circuits/CircuitElement.h"

namespace Game
{
    class GlowPoint;
    class GlowSubsystem;

    // What the displays share: their glow points, made when the element is added and returned when
    // it is removed, and the strongest input voltage last shown. They have no outputs.
    class GlowDisplayElement : public MountedElement
    {
    public:
        void OnAdded() override;
        void OnRemoved() override;
        bool Simulate() override;
        const std::vector<GlowPoint*>& Points() const { return points; }

    protected:
        GlowDisplayElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace, int pointsCount,
                           float initialVoltage);
        // Places the points, all unlit; the cell value is read once.
        virtual void PlacePoints(int value) = 0;
        // Colours the points for the level.
        virtual void ShowLevel(int level) = 0;
        // The cell's centre moved 7/16 back towards the support of the face in data bits 0-2 (or, with
        // sidesOnly, 0-1), the face's direction and the up vector of the frame.
        struct Frame
        {
            Engine::Vector3 Base;
            Engine::Vector3 Forward;
            Engine::Vector3 Up;
            Engine::Vector3 Right;
        };
        Frame GetFrame(int value, bool sidesOnly) const;

        GlowSubsystem* glow;
        std::vector<GlowPoint*> points;
        int pointsCount;
        float voltage;
    };

    // One light in the palette colour of its level; dark below level 8.
    class LevelLedElement : public GlowDisplayElement
    {
    public:
        LevelLedElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace);

    protected:
        void PlacePoints(int value) override;
        void ShowLevel(int level) override;
    };

    // A large light in the palette colour of its level; dark below level 8.
    class LevelLampElement : public GlowDisplayElement
    {
    public:
        LevelLampElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace);

    protected:
        void PlacePoints(int value) override;
        void ShowLevel(int level) override;
    };

    // Four lights, one per bit of the level, in the cell's colour (data bits 3-5).
    class BinaryDisplayElement : public GlowDisplayElement
    {
    public:
        BinaryDisplayElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace);
        Engine::Color DisplayColor() const { return displayColor; }

    protected:
        void PlacePoints(int value) override;
        void ShowLevel(int level) override;

    private:
        Engine::Color displayColor;
    };

    // The level as one hexadecimal digit on seven bars, in the cell's colour (data bits 3-5).
    class SevenSegmentDisplayElement : public GlowDisplayElement
    {
    public:
        // Bit i lights segment i: 0 top, 1 upper left, 2 lower left, 3 bottom, 4 lower right, 5 upper
        // right, 6 middle.
        static const int SegmentMasks[16];
        SevenSegmentDisplayElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace);
        Engine::Color DisplayColor() const { return displayColor; }

    protected:
        void PlacePoints(int value) override;
        void ShowLevel(int level) override;

    private:
        Engine::Color displayColor;
    };
}
