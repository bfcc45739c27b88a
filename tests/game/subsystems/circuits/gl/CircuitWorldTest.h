#pragma once

// A whole test world (the terrain needs a GL context) with its circuit subsystem and glow points,
// for elements that read and write real cells. Elements are added through the subsystem and linked
// to test sources by mirrored connection records; steps run through the subsystem's Update.

#include <memory>
#include <string>
#include <vector>

#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/view/GlowSubsystem.h"
#include "tests/game/components/BodyTestWorld.h"

namespace CircuitTests
{
    // Puts a voltage set by the test on every connector.
    class TestSource : public Game::CircuitElement
    {
    public:
        TestSource(Game::CircuitSubsystem& subsystem, const Game::CellFace& face) : CircuitElement(subsystem, face) {}
        float GetOutputVoltage(int) const override { return Voltage; }
        float Voltage = 0.0f;
    };

    // Reads the largest input voltage on each simulation.
    class TestSink : public Game::CircuitElement
    {
    public:
        TestSink(Game::CircuitSubsystem& subsystem, const Game::CellFace& face) : CircuitElement(subsystem, face) {}
        bool Simulate() override
        {
            Read = 0.0f;
            for (const Game::CircuitConnection& c : Connections())
                if (c.IsInput())
                    Read = std::max(Read, c.NeighborVoltage());
            Seen.push_back(Read);
            return false;
        }
        float Read = -1.0f;
        std::vector<float> Seen;
    };

    class CircuitWorldTest : public GameTests::BodyWorldTest
    {
    protected:
        std::vector<std::string> Subsystems() const override
        {
            auto names = GameTests::AllWorldSubsystems();
            for (const char* name : {"GlowSubsystem", "CellPowerSubsystem", "BlockEntitiesSubsystem", "SignSubsystem"})
                names.push_back(name);
            return names;
        }

        void SetUp() override
        {
            BodyWorldTest::SetUp();
            circuits = world->FindSubsystem<Game::CircuitSubsystem>(true);
            glow = world->FindSubsystem<Game::GlowSubsystem>(true);
        }

        template <typename T, typename... Args> T& Add(Args&&... args)
        {
            auto element = std::make_unique<T>(*circuits, std::forward<Args>(args)...);
            T& result = *element;
            circuits->AddElement(std::move(element));
            return result;
        }

        TestSource& Source(const Game::CellFace& face, float voltage)
        {
            TestSource& source = Add<TestSource>(face);
            source.Voltage = voltage;
            return source;
        }

        // A link from the source's output to the target's input on the target's connector face.
        void Link(Game::CircuitElement& source, Game::CircuitElement& target, int targetConnectorFace = 0)
        {
            Game::CircuitConnection in;
            // A design cell without connector sides has no faces: its links start nowhere in particular.
            in.CellFace = target.CellFaces().empty() ? Game::CellFace() : target.CellFaces()[0];
            in.ConnectorFace = targetConnectorFace;
            in.ConnectorType = Game::CircuitConnectorType::Input;
            in.NeighborElement = &source;
            in.NeighborCellFace = source.CellFaces()[0];
            in.NeighborConnectorFace = Game::CellFace::OppositeFace(targetConnectorFace);
            in.NeighborConnectorType = Game::CircuitConnectorType::Output;
            target.Connections().push_back(in);
            Game::CircuitConnection out;
            out.CellFace = in.NeighborCellFace;
            out.ConnectorFace = in.NeighborConnectorFace;
            out.ConnectorType = Game::CircuitConnectorType::Output;
            out.NeighborElement = &target;
            out.NeighborCellFace = in.CellFace;
            out.NeighborConnectorFace = in.ConnectorFace;
            out.NeighborConnectorType = Game::CircuitConnectorType::Input;
            source.Connections().push_back(out);
        }

        // Sets the source's voltage and lets the elements it feeds see it at the next step.
        void SetVoltage(TestSource& source, float voltage)
        {
            source.Voltage = voltage;
            circuits->QueueConnectedElements(source, circuits->CurrentStep() + 1);
        }

        void Steps(int count)
        {
            for (int i = 0; i < count; ++i)
                circuits->Update(Game::CircuitSubsystem::StepDuration);
        }

        void SetCell(int x, int y, int z, int value) { terrain->WriteCellUnchecked(x, y, z, value); }
        int Cell(int x, int y, int z) const { return terrain->ReadCell(x, y, z); }

        Game::CircuitSubsystem* circuits = nullptr;
        Game::GlowSubsystem* glow = nullptr;
    };
} // namespace CircuitTests
