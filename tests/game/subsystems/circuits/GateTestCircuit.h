#pragma once

// A small circuit for the gate element tests: gates lying on the floor (face 4) of a test terrain,
// whose rotation and settings are the data bits of their cells, added to a real circuit subsystem
// and linked by hand to test sources and sinks through mirrored connections. Steps run through the
// subsystem's Update.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/terrain/support/MesherTest.h"

namespace Game::Testing
{
    // Puts out a voltage that the test sets on every connector.
    class TestSource : public CircuitElement
    {
    public:
        TestSource(CircuitSubsystem& s, const CellFace& f) : CircuitElement(s, f) {}
        float GetOutputVoltage(int) const override { return Voltage; }
        float Voltage = 0.0f;
    };

    // Reads the highest voltage on its inputs each time it runs, and counts its runs.
    class TestSink : public CircuitElement
    {
    public:
        using CircuitElement::CircuitElement;
        bool Simulate() override
        {
            Steps.push_back(OwnerSubsystem().CurrentStep());
            Read = 0.0f;
            for (const CircuitConnection& c : Connections())
                if (c.IsInput())
                    Read = std::max(Read, c.NeighborVoltage());
            return false;
        }
        std::vector<int> Steps;
        float Read = -1.0f;
    };

    class GateCircuitTest : public MesherTest
    {
    protected:
        static constexpr int Y = 10;
        // Directions of a gate's connectors, as named in its frame.
        static constexpr int Top = 0, Right = 1, Bottom = 2, Left = 3, In = 4;

        GateCircuitTest() { circuits.WorldCells = &terrain; }

        // The connector face of a floor element turned by rotation that has the direction.
        static int FaceOf(int direction, int rotation = 0)
        {
            for (int f = 0; f < 6; ++f)
                if (auto d = CircuitSubsystem::GetConnectorDirection(4, rotation, f);
                    d && static_cast<int>(*d) == direction)
                    return f;
            ADD_FAILURE() << "no face for direction " << direction;
            return 0;
        }

        // A gate of class E on the floor of cell (x, Y, z) whose cell carries the data bits.
        template <class E> E& AddGate(int x, int z, int data = 0)
        {
            Set(x, Y, z, 0, 15, data);
            auto element = std::make_unique<E>(circuits, CellFace(x, Y, z, 4));
            E& e = *element;
            circuits.AddElement(std::move(element));
            return e;
        }
        // A free-standing element of the subsystem, at a cell of its own.
        template <class E> E& Add(int x, int z)
        {
            auto element = std::make_unique<E>(circuits, CellFace(x, Y + 5, z, 4));
            E& e = *element;
            circuits.AddElement(std::move(element));
            return e;
        }
        TestSource& AddSource(float voltage = 0.0f)
        {
            TestSource& s = Add<TestSource>(nextFree++, 100);
            s.Voltage = voltage;
            return s;
        }
        TestSink& AddSink() { return Add<TestSink>(nextFree++, 100); }

        // Links an output connector of one element to an input connector of another, both records.
        static void Link(CircuitElement& from, int fromFace, CircuitElement& to, int toFace,
                         CircuitConnectorType fromType = CircuitConnectorType::Output,
                         CircuitConnectorType toType = CircuitConnectorType::Input)
        {
            CircuitConnection out;
            out.CellFace = from.CellFaces().front();
            out.ConnectorFace = fromFace;
            out.ConnectorType = fromType;
            out.NeighborElement = &to;
            out.NeighborCellFace = to.CellFaces().front();
            out.NeighborConnectorFace = toFace;
            out.NeighborConnectorType = toType;
            CircuitConnection in;
            in.CellFace = out.NeighborCellFace;
            in.ConnectorFace = toFace;
            in.ConnectorType = toType;
            in.NeighborElement = &from;
            in.NeighborCellFace = out.CellFace;
            in.NeighborConnectorFace = fromFace;
            in.NeighborConnectorType = fromType;
            from.Connections().push_back(out);
            to.Connections().push_back(in);
        }
        // A new source feeding the gate's connector in the direction (gate turned by rotation).
        TestSource& Feed(CircuitElement& gate, int direction, float voltage = 0.0f, int rotation = 0)
        {
            TestSource& s = AddSource(voltage);
            Link(s, 1, gate, FaceOf(direction, rotation));
            return s;
        }
        // A new sink reading the gate's connector in the direction.
        TestSink& Read(CircuitElement& gate, int direction, int rotation = 0)
        {
            TestSink& s = AddSink();
            Link(gate, FaceOf(direction, rotation), s, 3);
            return s;
        }

        // Changes a source's voltage; the elements it feeds run in the next step.
        void SetVoltage(TestSource& source, float voltage)
        {
            source.Voltage = voltage;
            circuits.QueueConnectedElements(source, circuits.CurrentStep() + 1);
        }
        void Steps(int n)
        {
            for (int i = 0; i < n; ++i)
                circuits.Update(CircuitSubsystem::StepDuration);
        }

        CircuitSubsystem circuits;
        int nextFree = -40;
    };
} // namespace Game::Testing
