/*
 * Shows circuit levels as coloured glow points in front of a mounted cell. The base class takes
 * its points from the glow subsystem when added, lets the subclass place them from the cell value,
 * and gives them back when removed. Its Simulate turns the strongest input into a level and calls
 * ShowLevel only when the voltage has changed. Subclasses therefore place points unlit and set any
 * colour of their own in PlacePoints, which runs before ShowLevel can.
 */
#include "game/subsystems/circuits/GlowDisplayElements.h"

#include <algorithm>
#include <limits>

#include "engine/math/Vector2.h"
#include "game/subsystems/circuits/CircuitWorld.h"
#include "game/subsystems/circuits/LampElements.h"
#include "game/terrain/CellValue.h"
#include "game/view/GlowSubsystem.h"

namespace Game
{
    namespace
    {
        // Segment centres and sizes in sixteenths of a cell.
        const Engine::Vector2 SegmentOffsets[7] = {
            {0.0f, 6.0f}, {-4.0f, 3.0f}, {-4.0f, -3.0f}, {0.0f, -6.0f}, {4.0f, -3.0f}, {4.0f, 3.0f}, {0.0f, 0.0f},
        };
        // Entries pair by index with SegmentOffsets and with the bits of SegmentMasks, so the
        // three tables must keep the same order.
        const Engine::Vector2 SegmentSizes[7] = {
            {3.2f, 1.0f}, {1.0f, 2.3f}, {1.0f, 2.3f}, {3.2f, 1.0f}, {1.0f, 2.3f}, {1.0f, 2.3f}, {3.2f, 1.0f},
        };

        void Light(GlowPoint* point, bool lit, Engine::Color color)
        {
            point->Color = lit ? color : Engine::Color::Transparent;
        }

        // A level light: palette colour level - 8 from level 8 up.
        void ShowPaletteLevel(GlowPoint* point, int level)
        {
            // The index is computed even when the light stays dark, so the mask must bring
            // negative values into the palette: level 3 gives -5, which becomes 3. Level 10 gives
            // index 2, and level 15 the last entry, 7.
            Light(point, level >= 8, CircuitLightColors[static_cast<std::size_t>(std::min(level - 8, 7) & 7)]);
        }

        // Each point starts transparent, and one size serves both near and far. The lengths of up
        // and right matter too, since the seven-segment display passes scaled vectors to shape its
        // bars.
        void SetPoint(GlowPoint& point, const Engine::Vector3& position, const Engine::Vector3& forward,
                      const Engine::Vector3& up, const Engine::Vector3& right, float size, float fade, int type)
        {
            point.Position = position;
            point.Forward = forward;
            point.Up = up;
            point.Right = right;
            point.Color = Engine::Color::Transparent;
            point.Size = size;
            point.FarSize = size;
            point.FarDistance = fade;
            point.Type = type;
        }
    }

    // Segments per digit 0-9 and A-F.
    const int SevenSegmentDisplayElement::SegmentMasks[16] = {
        0b0111111, 0b0110000, 0b1101101, 0b1111001, 0b1110010, 0b1011011, 0b1011111, 0b0110001,
        0b1111111, 0b1111011, 0b1110111, 0b1011110, 0b0001111, 0b1111100, 0b1001111, 0b1000111,
    };

    // The initial voltage is what the first Simulate compares against, so it decides whether a
    // zero input is drawn at once.
    GlowDisplayElement::GlowDisplayElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace,
                                           int count, float initialVoltage)
        : MountedElement(subsystem, cellFace), glow(&CircuitWorld::Find<GlowSubsystem>(subsystem)),
          pointsCount(count), voltage(initialVoltage)
    {
    }

    void GlowDisplayElement::OnAdded()
    {
        // The points must exist before PlacePoints, which indexes them up to pointsCount. The
        // vector holds plain pointers to points handed out by the glow subsystem.
        for (int i = 0; i < pointsCount; ++i)
            points.push_back(&glow->AddGlowPoint());
        const Game::CellFace& home = CellFaces()[0];
        PlacePoints(CircuitWorld::ReadCell(OwnerSubsystem(), home.X, home.Y, home.Z));
    }

    void GlowDisplayElement::OnRemoved()
    {
        for (GlowPoint* point : points)
            glow->RemoveGlowPoint(*point);
        // Clearing the list drops pointers to points already given back, and the empty test in
        // Simulate then keeps ShowLevel from indexing them.
        points.clear();
    }

    // Stores the new voltage even when there are no points to colour. The result is false because
    // a display drives nothing that would need another run.
    bool GlowDisplayElement::Simulate()
    {
        const float old = voltage;
        voltage = CircuitWorld::MaxInputVoltage(*this);
        if (voltage != old && !points.empty())
            ShowLevel(VoltageToLevel(voltage));
        return false;
    }

    GlowDisplayElement::Frame GlowDisplayElement::GetFrame(int value, bool sidesOnly) const
    {
        const int data = CellValue::Data(value);
        // Faces 6 and 7 do not exist; such a cell shows its lights as if on the floor.
        int face = sidesOnly ? data & 3 : data & 7;
        if (face > 5)
            face = 4;
        Frame frame;
        frame.Forward = Game::CellFace::FaceToVector3(face);
        frame.Base = CircuitWorld::Centre(CellFaces()[0]) - 0.4375f * frame.Forward;
        // Faces 4 and 5 take X as up, because Y would be parallel to their direction and the cross
        // product below would be zero.
        frame.Up = sidesOnly || face < 4 ? Engine::Vector3::UnitY : Engine::Vector3::UnitX;
        frame.Right = Engine::Vector3::Cross(frame.Forward, frame.Up);
        return frame;
    }

    LevelLedElement::LevelLedElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : GlowDisplayElement(subsystem, cellFace, 1, 0.0f)
    {
    }

    void LevelLedElement::PlacePoints(int value)
    {
        const Frame f = GetFrame(value, false);
        SetPoint(*points[0], f.Base, f.Forward, f.Up, f.Right, 0.0324f, 0.0f, 1);
    }

    void LevelLedElement::ShowLevel(int level)
    {
        ShowPaletteLevel(points[0], level);
    }

    LevelLampElement::LevelLampElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : GlowDisplayElement(subsystem, cellFace, 1, 0.0f)
    {
    }

    void LevelLampElement::PlacePoints(int value)
    {
        const Frame f = GetFrame(value, false);
        SetPoint(*points[0], f.Base, f.Forward, f.Up, f.Right, 0.52f, 1.0f, 1);
    }

    void LevelLampElement::ShowLevel(int level)
    {
        ShowPaletteLevel(points[0], level);
    }

    BinaryDisplayElement::BinaryDisplayElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : GlowDisplayElement(subsystem, cellFace, 4, 0.0f)
    {
    }

    // Spreads the points a quarter cell from the middle. Bit 0 of the index picks the side along
    // Right and bit 1 the side along Up, so points 0 and 2 lie towards Right and 0 and 1 towards
    // Up.
    void BinaryDisplayElement::PlacePoints(int value)
    {
        displayColor = CircuitLightColors[static_cast<std::size_t>((CellValue::Data(value) >> 3) & 7)];
        const Frame f = GetFrame(value, false);
        for (int i = 0; i < 4; ++i)
        {
            const float sx = (i & 1) != 0 ? -1.0f : 1.0f;
            const float sy = i >= 2 ? -1.0f : 1.0f;
            SetPoint(*points[static_cast<std::size_t>(i)], f.Base + 0.25f * sx * f.Right + 0.25f * sy * f.Up,
                     f.Forward, f.Up, f.Right, 0.26f, 1.0f, 1);
        }
    }

    // Bit i drives point i: level 5 is binary 0101 and lights points 0 and 2, while level 0 leaves
    // all four dark.
    void BinaryDisplayElement::ShowLevel(int level)
    {
        for (int i = 0; i < 4; ++i)
            Light(points[static_cast<std::size_t>(i)], ((level >> i) & 1) != 0, displayColor);
    }

    // Starting from infinity makes the first Simulate see a change even at 0 volts, so the digit 0
    // is drawn. The other displays start at 0, where their unlit points already match the level.
    SevenSegmentDisplayElement::SevenSegmentDisplayElement(CircuitSubsystem& subsystem,
                                                           const Game::CellFace& cellFace)
        : GlowDisplayElement(subsystem, cellFace, 7, std::numeric_limits<float>::infinity())
    {
    }

    void SevenSegmentDisplayElement::PlacePoints(int value)
    {
        displayColor = CircuitLightColors[static_cast<std::size_t>((CellValue::Data(value) >> 3) & 7)];
        const Frame f = GetFrame(value, true);
        const Engine::Vector3 right = Engine::Vector3::Cross(f.Forward, f.Up);
        for (int i = 0; i < 7; ++i)
        {
            const Engine::Vector2 offset = SegmentOffsets[i];
            const Engine::Vector2 size = SegmentSizes[i];
            // Offsets and sizes are divided by 16 to turn sixteenths into cells, so the top bar
            // sits 0.375 above the base. The point type follows the longer side of the bar: 2 for
            // the wide ones, 3 for the tall ones.
            SetPoint(*points[static_cast<std::size_t>(i)],
                     f.Base + right * (offset.X / 16.0f) + f.Up * (offset.Y / 16.0f), f.Forward,
                     f.Up * (size.Y / 16.0f), right * (size.X / 16.0f), 1.35f, 1.0f, size.X > size.Y ? 2 : 3);
        }
    }

    void SevenSegmentDisplayElement::ShowLevel(int level)
    {
        // Masking keeps the index within the 16 digits. Level 1 gives 0b0110000, which lights
        // segments 4 and 5, the two bars on the right.
        const int mask = SegmentMasks[level & 15];
        for (int i = 0; i < 7; ++i)
            Light(points[static_cast<std::size_t>(i)], ((mask >> i) & 1) != 0, displayColor);
    }
}
