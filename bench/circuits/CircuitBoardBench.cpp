// A large circuit board on a terrain in memory: a clock feeds one long wire that runs along the edge
// of the board, and from it 80 rows of 80 gates and delays in turn (a NOT gate, a wire, a one-step
// delay, a wire, ...), each wire between two of them its own wire domain: about 12,800 elements, of
// which 6,400 wire domains. The clock turns every 4 steps, so waves run down every row all the time.
// The gates and delays are the benchmark's own small elements: a NOT gate and a one-step delay. The
// same board is built a second time of the game's own elements (its NOT gate and chain delay, which
// here waits 20 steps), with the same figures under the names BM_GameGatesStep and
// BM_GameGatesWireEdit.
// Run: tools/bench bench_circuits (or build/release/bench/bench_circuits after a Release build with
// CW_BENCH=ON).
// BM_Step: one simulation step of the running board. BM_WireEdit: one step in which a wire cell in the
// middle of the long clock wire is taken out or put back (iterations alternate): its domain of 160
// faces is rebuilt and linked again to the 80 gates it feeds, on top of the step's simulation.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "game/blocks/shapes/FaceConductorBlock.h"
#include "game/shell/LightingTables.h"
#include "game/subsystems/circuits/DelayElements.h"
#include "game/subsystems/circuits/LogicGateElements.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"
#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/terrain/support/TestBlocks.h"

namespace CircuitBoardBenchTests
{
    namespace
    {
        using namespace Game;

        constexpr int Stone = 1;
        constexpr int NotContent = 140;
        constexpr int DelayContent = 141;
        constexpr int ClockContent = 142;
        constexpr int Y = 10;
        constexpr int Chunks = 10;
        constexpr int Rows = 80;
        constexpr int RowLength = 159;
        constexpr int ClockHalfPeriod = 4;
        constexpr int Floor = 1 << 4;

        // Simulations of the gates, delays and the clock (the wire domains are not counted).
        long long simulations = 0;

        bool AnyHighInput(const CircuitElement& element)
        {
            ++simulations;
            return element.CountHighInputs() > 0;
        }

        class NotElement : public CircuitElement
        {
        public:
            using CircuitElement::CircuitElement;
            bool Simulate() override
            {
                const bool next = !AnyHighInput(*this);
                const bool changed = next != output;
                output = next;
                return changed;
            }
            float GetOutputVoltage(int) const override { return output ? 1.0f : 0.0f; }

        private:
            bool output = false;
        };

        // Passes its input on one step later.
        class DelayElement : public CircuitElement
        {
        public:
            using CircuitElement::CircuitElement;
            bool Simulate() override
            {
                const int step = OwnerSubsystem().CurrentStep();
                bool changed = false;
                if (scheduledStep == step && output != scheduled)
                {
                    output = scheduled;
                    changed = true;
                }
                const bool input = AnyHighInput(*this);
                const bool coming = scheduledStep > step ? scheduled : output;
                if (input != coming)
                {
                    scheduled = input;
                    scheduledStep = step + 1;
                    OwnerSubsystem().QueueElement(*this, step + 1);
                }
                return changed;
            }
            float GetOutputVoltage(int) const override { return output ? 1.0f : 0.0f; }

        private:
            bool output = false;
            bool scheduled = false;
            int scheduledStep = -1;
        };

        class ClockElement : public CircuitElement
        {
        public:
            using CircuitElement::CircuitElement;
            bool Simulate() override
            {
                ++simulations;
                output = !output;
                OwnerSubsystem().QueueElement(*this, OwnerSubsystem().CurrentStep() + ClockHalfPeriod);
                return true;
            }
            float GetOutputVoltage(int) const override { return output ? 1.0f : 0.0f; }

        private:
            bool output = false;
        };

        // The game's NOT gate and chain delay, counted like the benchmark's own.
        class GameNotElement : public NotGateElement
        {
        public:
            using NotGateElement::NotGateElement;
            bool Simulate() override
            {
                ++simulations;
                return NotGateElement::Simulate();
            }
        };

        class GameDelayElement : public ChainDelayElement
        {
        public:
            using ChainDelayElement::ChainDelayElement;
            bool Simulate() override
            {
                ++simulations;
                return ChainDelayElement::Simulate();
            }
        };

        // Which elements the board's gates and delays are made of.
        bool gameElements = false;

        // Lying on the floor: gates take their input from -X and give their output to +X; the clock puts
        // its output on every side.
        class BoardBlock : public Testing::TestBlock, public CircuitBlockInterface
        {
        public:
            std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& s, int, int x, int y,
                                                                 int z) const override
            {
                const CellFace face(x, y, z, 4);
                if (BlockIndex == NotContent)
                    return gameElements ? std::unique_ptr<CircuitElement>(std::make_unique<GameNotElement>(s, face))
                                        : std::make_unique<NotElement>(s, face);
                if (BlockIndex == DelayContent)
                    return gameElements ? std::unique_ptr<CircuitElement>(std::make_unique<GameDelayElement>(s, face))
                                        : std::make_unique<DelayElement>(s, face);
                return std::make_unique<ClockElement>(s, face);
            }
            std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem*, int, int face, int connectorFace,
                                                                 int, int, int) const override
            {
                if (face != 4 || connectorFace >= 4)
                    return std::nullopt;
                if (BlockIndex == ClockContent || connectorFace == 1)
                    return CircuitConnectorType::Output;
                if (connectorFace == 3)
                    return CircuitConnectorType::Input;
                return std::nullopt;
            }
            int GetConnectionMask(int) const override { return 0x7FFFFFFF; }
        };

        class WireInTable : public BlockRegistry
        {
        public:
            WireInTable()
            {
                wire.BlockIndex = FaceConductorBlock::Index;
                blockLookup[FaceConductorBlock::Index] = &wire;
            }
            FaceConductorBlock wire;
        };

        struct Board
        {
            Testing::TestBlockTable blocks;
            WireInTable wireBlock;
            Terrain terrain;
            CircuitSubsystem circuits;
            int Elements = 0;

            explicit Board(bool ofGameElements)
            {
                gameElements = ofGameElements;
                LightingTables::Initialize();
                blocks.Add(Stone);
                blocks.Add<BoardBlock>(NotContent);
                blocks.Add<BoardBlock>(DelayContent);
                blocks.Add<BoardBlock>(ClockContent);
                for (int cx = -1; cx < Chunks; ++cx)
                    for (int cz = -1; cz < Chunks; ++cz)
                    {
                        TerrainChunk* chunk = terrain.AllocateChunk(cx, cz);
                        chunk->AreBehavioursNotified = true;
                        for (int x = 0; x < 16; ++x)
                            for (int z = 0; z < 16; ++z)
                                chunk->WriteCellLocal(x, Y - 1, z, CellValue::Make(Stone, 0, 0));
                    }
                circuits.WorldCells = &terrain;
                Place(0, -1, ClockContent);
                for (int z = 0; z < 2 * Rows; ++z)
                    Place(0, z, FaceConductorBlock::Index, Floor);
                for (int row = 0; row < Rows; ++row)
                    for (int x = 1; x <= RowLength; ++x)
                    {
                        const int kind = (x - 1) % 4;
                        Place(x, 2 * row,
                              kind == 0   ? NotContent
                              : kind == 2 ? DelayContent
                                          : FaceConductorBlock::Index,
                              kind % 2 == 1 ? Floor : 0);
                        ++Elements;
                    }
                Elements += 2;
                // The board is built in the first step; then the waves fill the rows.
                for (int i = 0; i < 400; ++i)
                    circuits.Update(CircuitSubsystem::StepDuration);
            }

            void Place(int x, int z, int content, int data = 0)
            {
                terrain.WriteCellUnchecked(x, Y, z, CellValue::Make(content, 0, data));
                circuits.QueueCell(x, Y, z);
            }
        };

        // Each board is built when its first benchmark runs; the block table's elements are made while
        // it is built, so the two never mix.
        Board& GetBoard(bool ofGameElements)
        {
            if (ofGameElements)
            {
                static Board gameBoard(true);
                return gameBoard;
            }
            static Board board(false);
            return board;
        }

        void Step(benchmark::State& state, bool ofGameElements)
        {
            Board& board = GetBoard(ofGameElements);
            const long long before = simulations;
            for (auto _ : state)
                board.circuits.Update(CircuitSubsystem::StepDuration);
            state.counters["elements"] = board.Elements;
            state.counters["gate runs/step"] =
                static_cast<double>(simulations - before) / static_cast<double>(state.iterations());
        }
        void BM_Step(benchmark::State& state)
        {
            Step(state, false);
        }
        BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond);

        void BM_GameGatesStep(benchmark::State& state)
        {
            Step(state, true);
        }
        BENCHMARK(BM_GameGatesStep)->Unit(benchmark::kMicrosecond);

        void WireEdit(benchmark::State& state, bool ofGameElements)
        {
            Board& board = GetBoard(ofGameElements);
            bool present = true;
            for (auto _ : state)
            {
                present = !present;
                board.terrain.WriteCellUnchecked(0, Y, Rows,
                                                 present ? CellValue::Make(FaceConductorBlock::Index, 0, Floor) : 0);
                board.circuits.QueueChangedCell(0, Y, Rows);
                board.circuits.Update(CircuitSubsystem::StepDuration);
            }
            if (!present)
            {
                board.terrain.WriteCellUnchecked(0, Y, Rows, CellValue::Make(FaceConductorBlock::Index, 0, Floor));
                board.circuits.QueueChangedCell(0, Y, Rows);
                board.circuits.Update(CircuitSubsystem::StepDuration);
            }
            state.counters["elements"] = board.Elements;
        }

        void BM_WireEdit(benchmark::State& state)
        {
            WireEdit(state, false);
        }
        BENCHMARK(BM_WireEdit)->Unit(benchmark::kMicrosecond);

        void BM_GameGatesWireEdit(benchmark::State& state)
        {
            WireEdit(state, true);
        }
        BENCHMARK(BM_GameGatesWireEdit)->Unit(benchmark::kMicrosecond);
    } // namespace
} // namespace CircuitBoardBenchTests
