/*
 * Drives a circuit subsystem step by step over a small terrain and checks when elements run, what
 * they read and how they are linked. Cell edits are only queued; the following step turns them
 * into elements made by the test block, so the tests edit, advance, then look up. Source elements
 * supply fixed voltages, while sinks record both the highest input and the step numbers they ran
 * in, which makes timing visible. The last tests leave the terrain out and check the ordered step
 * set and the text form of stored values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Exceptions.h"
#include "entity/ValueTree.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"
#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/circuits/CircuitSubsystemState.h"
#include "tests/game/terrain/support/MesherTest.h"

namespace CircuitStepTests
{
    using namespace Game;
    using Game::Testing::MesherTest;
    using Game::Testing::TestBlock;

    namespace
    {
        constexpr int Stone = 1;
        constexpr int SourceBlock = 140;
        constexpr int SinkBlock = 141;
        // The tests place all cells in this one layer, so neighbours meet through side faces 0 to
        // 3, the faces that carry connectors.
        constexpr int Y = 10;

        // Elements lying on the floor (face 4) with a connector on each side. A source puts its cell's
        // data / 15 on every side; a sink keeps what it reads and counts its steps.
        class SourceElement : public CircuitElement
        {
        public:
            SourceElement(CircuitSubsystem& s, const CellFace& f, float voltage)
                : CircuitElement(s, f), voltage(voltage)
            {
            }
            bool Simulate() override
            {
                // Counts every run, including those that report no change, so a test can prove
                // that the source ran just once.
                ++Steps;
                // True on the first run only. Reporting a change makes the connected sinks run
                // again one step later; reporting it on every run would keep signalling a voltage
                // that never changes.
                const bool changed = !announced;
                announced = true;
                return changed;
            }
            float GetOutputVoltage(int) const override { return voltage; }
            int Steps = 0;

        private:
            float voltage;
            bool announced = false;
        };

        // Its results tell three cases apart: Read is -1 before the first run, 0 after a run
        // without a live input, and otherwise the highest input voltage.
        class SinkElement : public CircuitElement
        {
        public:
            using CircuitElement::CircuitElement;
            bool Simulate() override
            {
                ++Steps;
                StepsSeen.push_back(OwnerSubsystem().CurrentStep());
                // Starts again from zero on each run, so a voltage from a source that has since
                // been removed or weakened can't linger in the maximum.
                Read = 0.0f;
                for (const CircuitConnection& c : Connections())
                    if (c.IsInput())
                        Read = std::max(Read, c.NeighborVoltage());
                // A sink has no output, so it never reports a change and doesn't cause further
                // steps by itself.
                return false;
            }
            int Steps = 0;
            std::vector<int> StepsSeen;
            float Read = -1.0f;
        };

        // Serves as both the terrain block and the element factory. One class covers sources and
        // sinks; the flag decides which element is created and which way its connectors point.
        class FloorBlock : public TestBlock, public CircuitBlockInterface
        {
        public:
            std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& s, int value, int x, int y,
                                                                 int z) const override
            {
                // Must be the same face that At() looks up and GetConnectorType() accepts, or the
                // element would be created but neither found nor linked.
                const CellFace face(x, y, z, 4);
                std::unique_ptr<CircuitElement> e;
                // The cell data fixes the voltage when the element is created: data 6 gives 6 / 15
                // = 0.4. Changing the data therefore needs a new element.
                if (source)
                    e = std::make_unique<SourceElement>(s, face, CellValue::Data(value) / 15.0f);
                else
                    e = std::make_unique<SinkElement>(s, face);
                // Notes the raw pointer before ownership passes to the caller. Entries for
                // replaced elements dangle, so use the list for its size and don't dereference old
                // entries.
                Made.push_back(e.get());
                return e;
            }
            std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem*, int, int face, int connectorFace,
                                                                 int, int, int) const override
            {
                // Rejects mounting faces other than 4 and connector faces from 4 up, leaving the
                // four horizontal sides.
                if (face != 4 || connectorFace >= 4)
                    return std::nullopt;
                return source ? CircuitConnectorType::Output : CircuitConnectorType::Input;
            }
            // Sets all 31 bits below the sign bit, for sources and sinks alike, so their masks
            // overlap in every one of those bits.
            int GetConnectionMask(int) const override { return 0x7FFFFFFF; }

            // Mutable because CreateCircuitElement() is const yet has to record what it made.
            mutable std::vector<CircuitElement*> Made;

        protected:
            bool source = false;
        };

        class SourceFloorBlock : public FloorBlock
        {
        public:
            // Setting the flag in the body is early enough, since it is read only when an element
            // or connector is asked for, not while the base is constructed.
            SourceFloorBlock() { source = true; }
        };

        class CircuitStepTest : public MesherTest
        {
        protected:
            CircuitStepTest()
            {
                blocks.Add(Stone);
                sources = &blocks.Add<SourceFloorBlock>(SourceBlock);
                sinks = &blocks.Add<FloorBlock>(SinkBlock);
                // The subsystem reads cells through this pointer. The terrain belongs to the base
                // fixture, so it outlives the subsystem, which is a member of the derived one.
                circuits.WorldCells = &terrain;
            }

            // Writes the cell first and then queues it. No element exists until a step has run, so
            // call Steps() before At().
            void Place(int x, int z, int content, int data = 0)
            {
                Set(x, Y, z, content, 15, data);
                circuits.QueueChangedCell(x, Y, z);
            }
            void Remove(int x, int z)
            {
                Set(x, Y, z, 0);
                circuits.QueueChangedCell(x, Y, z);
            }
            // Runs n frames of exactly one step each. A single long frame would not do: Update()
            // drops time beyond ten steps, so a call such as Steps(50) would stop short.
            void Steps(int n)
            {
                for (int i = 0; i < n; ++i)
                    circuits.Update(CircuitSubsystem::StepDuration);
            }
            // Also checks the element's type, as the cast gives null for a different class. The
            // reference is good only until that cell's element is replaced or removed, so fetch it
            // again after such a step.
            template <class T> T& At(int x, int z)
            {
                auto* e = dynamic_cast<T*>(circuits.GetElement(x, Y, z, 4));
                EXPECT_NE(e, nullptr);
                return *e;
            }

            FloorBlock* sources = nullptr;
            FloorBlock* sinks = nullptr;
            CircuitSubsystem circuits;
        };
    } // namespace

    TEST_F(CircuitStepTest, FramesRunWholeStepsAndDropTimeBeyondTenSteps)
    {
        circuits.Update(0.25f);
        EXPECT_EQ(circuits.CurrentStep(), 10);
        // The 0.15 s beyond ten steps are lost, not caught up.
        circuits.Update(0.005f);
        // Half a step isn't enough to advance, but it is carried over: the next 0.005 s completes
        // step 11.
        EXPECT_EQ(circuits.CurrentStep(), 10);
        circuits.Update(0.005f);
        EXPECT_EQ(circuits.CurrentStep(), 11);
        // The frame that ran step 11 began at step 10, so this value trails CurrentStep() by the
        // steps run in the latest frame.
        EXPECT_EQ(circuits.FrameStartStep(), 10);
        // A long run of 60 Hz frames runs one step per hundredth of a second.
        for (int i = 0; i < 600; ++i)
            circuits.Update(1.0f / 60.0f);
        // 600 frames of 1/60 s make 10 s, or 1000 steps; the tolerance of one step absorbs float
        // rounding in the carried time.
        EXPECT_NEAR(circuits.CurrentStep() - 11, 1000, 1);
    }

    TEST_F(CircuitStepTest, AnElementReadsItsNeighbourInTheStepItIsAddedAndLinksAreMirrored)
    {
        Place(0, 0, SourceBlock, 6);
        Place(1, 0, SinkBlock);
        Steps(1);
        auto& source = At<SourceElement>(0, 0);
        auto& sink = At<SinkElement>(1, 0);
        ASSERT_EQ(source.Connections().size(), 1u);
        ASSERT_EQ(sink.Connections().size(), 1u);
        const CircuitConnection& a = source.Connections()[0];
        const CircuitConnection& b = sink.Connections()[0];
        EXPECT_EQ(a.NeighborElement, &sink);
        EXPECT_EQ(b.NeighborElement, &source);
        // Each side's own cell face and connector face must equal what the other side stores as
        // its neighbour's.
        EXPECT_EQ(a.CellFace, b.NeighborCellFace);
        EXPECT_EQ(a.ConnectorFace, b.NeighborConnectorFace);
        EXPECT_EQ(a.ConnectorType, CircuitConnectorType::Output);
        EXPECT_EQ(b.ConnectorType, CircuitConnectorType::Input);
        EXPECT_EQ(a.ConnectorFace, 1); // +X towards the sink
        EXPECT_NEAR(sink.Read, 6.0f / 15.0f, 1e-6f);
        // The source's first step announced a change, so the sink runs again one step later; then the
        // circuit rests.
        Steps(5);
        EXPECT_EQ(sink.StepsSeen, (std::vector<int>{1, 2}));
        EXPECT_EQ(source.Steps, 1);
    }

    TEST_F(CircuitStepTest, QueueingIgnoresPastStepsAndKeepsOneEntryPerStep)
    {
        Place(0, 0, SinkBlock);
        Steps(1);
        auto& sink = At<SinkElement>(0, 0);
        ASSERT_EQ(sink.Steps, 1);
        // With the current step at 1, these two calls ask for steps 1 and -2. Neither lies ahead,
        // so step 2 passes without running the sink.
        circuits.QueueElement(sink, circuits.CurrentStep());
        circuits.QueueElement(sink, circuits.CurrentStep() - 3);
        Steps(1);
        EXPECT_EQ(sink.Steps, 1);
        // The current step is now 2, so the requests are for 3, 3 and 5. The duplicate collapses
        // into one run, and step 4 stays idle.
        circuits.QueueElement(sink, circuits.CurrentStep() + 1);
        circuits.QueueElement(sink, circuits.CurrentStep() + 1);
        circuits.QueueElement(sink, circuits.CurrentStep() + 3);
        Steps(3);
        EXPECT_EQ(sink.StepsSeen, (std::vector<int>{1, 3, 5}));
    }

    TEST_F(CircuitStepTest, ReplacingAndRemovingElementsLeavesNoLinkBehind)
    {
        Place(0, 0, SourceBlock, 15);
        Place(1, 0, SinkBlock);
        Place(-1, 0, SinkBlock);
        Steps(2);
        // Kept across the replacement of the source on purpose: the sink's own cell isn't edited,
        // so its element must survive and merely be relinked.
        auto* right = &At<SinkElement>(1, 0);
        EXPECT_FLOAT_EQ(right->Read, 1.0f);

        // A changed source is replaced at the next step; the sinks read the new one in that same step.
        Place(0, 0, SourceBlock, 3);
        // Aims at step 42. The sink is removed in step 4, and the 50 steps that follow run past 42
        // while that entry would fall due.
        circuits.QueueElement(*right, circuits.CurrentStep() + 40); // queued far ahead, then removed
        Steps(1);
        auto& source = At<SourceElement>(0, 0);
        EXPECT_EQ(sources->Made.size(), 2u);
        EXPECT_EQ(source.Connections().size(), 2u);
        EXPECT_EQ(right->Connections().size(), 1u);
        EXPECT_NEAR(right->Read, 3.0f / 15.0f, 1e-6f);

        // A sink removed before its queued step never runs again, and the source forgets it.
        Remove(1, 0);
        Steps(1);
        EXPECT_EQ(circuits.GetElement(1, Y, 0, 4), nullptr);
        ASSERT_EQ(source.Connections().size(), 1u);
        EXPECT_EQ(source.Connections()[0].NeighborElement, &At<SinkElement>(-1, 0));
        Steps(50); // the sanitizer build catches a step that touches the freed sink

        // With the source gone, the remaining sink is run without it and reads nothing.
        Remove(0, 0);
        Steps(1);
        auto& left = At<SinkElement>(-1, 0);
        EXPECT_TRUE(left.Connections().empty());
        EXPECT_FLOAT_EQ(left.Read, 0.0f);
    }

    TEST_F(CircuitStepTest, UnloadedChunksDropTheirElementsAndKeepTheirStoredValues)
    {
        Place(0, 0, SinkBlock);
        Steps(1);
        circuits.SetStoredElementValue(Engine::Point3(0, Y, 0), 0.5f);
        // Queues the chunk's cells without marking them as changed, which is why the stored value
        // survives. The cell is cleared afterwards because the step reads the terrain when it
        // runs, not when the cell is queued.
        circuits.QueueChunkCells(*terrain.ChunkAtCell(0, 0));
        Set(0, Y, 0, 0); // as the terrain reads once the chunk is gone
        Steps(1);
        EXPECT_EQ(circuits.GetElement(0, Y, 0, 4), nullptr);
        EXPECT_EQ(circuits.TryGetStoredElementValue(Engine::Point3(0, Y, 0)), 0.5f);
        // A loaded cell comes back with its value; a real change forgets it.
        Set(0, Y, 0, SinkBlock);
        circuits.QueueCell(0, Y, 0);
        Steps(1);
        EXPECT_NE(circuits.GetElement(0, Y, 0, 4), nullptr);
        EXPECT_EQ(circuits.TryGetStoredElementValue(Engine::Point3(0, Y, 0)), 0.5f);
        // The changed mark must win whether plain queueing comes before or after it. The block
        // itself is the same, so only the mark makes the value go.
        circuits.QueueCell(0, Y, 0);
        circuits.QueueChangedCell(0, Y, 0);
        circuits.QueueCell(0, Y, 0);
        Steps(1);
        EXPECT_EQ(circuits.TryGetStoredElementValue(Engine::Point3(0, Y, 0)), std::nullopt);
    }

    TEST(CircuitStepSet, KeepsEachSerialOnceInTheOrderItCameThroughGrowthAndReuse)
    {
        CircuitStepSet set;
        // All entries share this null element, so only the serial can tell them apart.
        CircuitElement* element = nullptr;
        // Serials far apart and close together, each queued twice, enough of them to grow the table
        // several times; then the set is cleared and filled again with some of the same serials.
        for (int round = 0; round < 2; ++round)
        {
            std::vector<std::uint64_t> expected;
            for (std::uint64_t i = 1; i <= 700; ++i)
            {
                // Even i stay small, while odd i land above 2^40 (i = 1 gives 2^40 + 7), so no two
                // values of i share a serial.
                std::uint64_t serial = i % 2 == 0 ? i : (i << 40) + 7 * i;
                // The second round leaves out every third serial, so 467 of the 700 remain. An
                // entry surviving Clear() would make Add() treat a serial as present and leave it
                // out of the order.
                if (round == 1 && i % 3 == 0)
                    continue;
                set.Add(element, serial);
                set.Add(element, serial);
                expected.push_back(serial);
            }
            // The oldest serial must still be recognised after the table has grown; otherwise it
            // would appear a second time at the end.
            set.Add(element, expected.front());
            std::vector<std::uint64_t> order;
            for (const auto& [e, serial] : set.Order())
                order.push_back(serial);
            EXPECT_EQ(order, expected) << "round " << round;
            set.Clear();
            EXPECT_TRUE(set.Order().empty());
        }
    }

    TEST(CircuitStoredValues, TheSavedTextKeepsEveryValueExactly)
    {
        CircuitSubsystem a;
        const float values[] = {0.0f, -0.0f, 1.0f / 3.0f, 1e-30f, -7.25f};
        // Mixes negative, zero and positive coordinates, from (-2, 200, 0) to (2, 204, -400000),
        // so signs and long numbers pass through the text too.
        for (int i = 0; i < 5; ++i)
            a.SetStoredElementValue(Engine::Point3(i - 2, 200 + i, -100000 * i), values[i]);
        CircuitSubsystem b;
        b.ReadStoredValues(a.WriteStoredValues());
        for (int i = 0; i < 5; ++i)
        {
            auto v = b.TryGetStoredElementValue(Engine::Point3(i - 2, 200 + i, -100000 * i));
            ASSERT_TRUE(v);
            EXPECT_EQ(*v, values[i]);
            // Needed besides the equality check because -0.0f compares equal to 0.0f; only the
            // sign bit shows that negative zero was kept.
            EXPECT_EQ(std::signbit(*v), std::signbit(values[i]));
        }
        EXPECT_EQ(CircuitSubsystem().WriteStoredValues(), "");

        // Empty parts are skipped and a later entry for a cell wins; at most 501 entries are saved.
        CircuitSubsystem c;
        c.ReadStoredValues(";;1,2,3,0.5;;1,2,3,0.25;");
        EXPECT_EQ(c.TryGetStoredElementValue(Engine::Point3(1, 2, 3)), 0.25f);
        EXPECT_EQ(c.WriteStoredValues(), "1,2,3,0.25;");
        for (int i = 0; i < 600; ++i)
            c.SetStoredElementValue(Engine::Point3(i, 0, 0), 1.0f);
        const std::string text = c.WriteStoredValues();
        // Every entry ends in a semicolon, so counting them counts entries. There are 601 values
        // here, the 600 new ones plus cell (1, 2, 3), which is more than the limit.
        EXPECT_EQ(std::count(text.begin(), text.end(), ';'), CircuitSubsystem::MaxSavedValues);
    }

    TEST(CircuitStoredValues, MalformedEntriesAreFormatErrors)
    {
        // Covers too few and too many fields, a coordinate that isn't a number, a missing value,
        // trailing characters, a fractional coordinate and four empty fields. Unlike an empty part
        // between semicolons, the last is an error.
        for (const char* text : {"1,2,3", "1,2,3,4,5", "1,2,x,0.5", "1,2,3,", "1,2,3,0.5z", "1.5,2,3,0", ",,,"})
        {
            CircuitSubsystem s;
            EXPECT_THROW(s.ReadStoredValues(text), Engine::FormatException) << text;
        }
    }
} // namespace CircuitStepTests
