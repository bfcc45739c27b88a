// The elements that the gauge, light, panel, two-state, standing and trigger blocks make of their
// cells, in a whole world whose cell changes reach the circuits through the circuit blocks' handler,
// driven by real switch blocks beside them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/circuits/MountedTwoStateBlock.h"
#include "game/blocks/circuits/PanelBlocks.h"
#include "game/blocks/shapes/FaceConductorBlock.h"
#include "game/blocks/circuits/StandingCircuitModelBlocks.h"
#include "game/blocks/circuits/SwitchBlocks.h"
#include "game/blocks/circuits/SwitchedLightModelBlock.h"
#include "game/blocks/circuits/WallGaugeBlocks.h"
#include "game/subsystems/blocks/circuits/CellPowerSubsystem.h"
#include "game/subsystems/blocks/circuits/CircuitBlocksBehaviourSubsystem.h"
#include "game/subsystems/blocks/fire/FuseBehaviourSubsystem.h"
#include "game/subsystems/blocks/mechanisms/MountedTwoStateBehaviourSubsystem.h"
#include "game/subsystems/blocks/temperature/TemperatureSubsystem.h"
#include "game/subsystems/circuits/ActuatorElements.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/circuits/OpenCloseElements.h"
#include "game/subsystems/circuits/TriggerSensorElements.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/support/WorldGlTest.h"

namespace CircuitBlockElementsTests
{
    using namespace Game;

    namespace
    {
        // The layer the tests build in. FillFloor is given stone from 1 up to this height, so the
        // cells at Y are free and Y - 1 is the top layer of the floor that carries them.
        constexpr int Y = 20;

        // Builds a new world for each test. A test writes a cell with Change, the terrain tells
        // the handlers, the circuits make or drop elements in the step that follows, and the test
        // then reads back elements, cells or the state of a subsystem. Nothing but
        // ProcessModifiedCells and the circuits' Update is run, so queues kept by other subsystems
        // stay as the elements left them.
        class CircuitBlockElementsTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                std::vector<std::string> names = GameTests::AllWorldSubsystems();
                // The tests below look up these four by type, so they are added to the common list
                // before the world is built.
                for (const char* name : {"CircuitBlocksBehaviourSubsystem", "MountedTwoStateBehaviourSubsystem",
                                         "FuseBehaviourSubsystem", "CellPowerSubsystem"})
                    names.push_back(name);
                world = GameTests::BuildWorld(names, "data:Worlds/CircuitBlockElements");
                terrainSubsystem = world->FindSubsystem<TerrainSubsystem>(true);
                terrain = terrainSubsystem->Terrain();
                circuits = world->FindSubsystem<CircuitSubsystem>(true);
                stone = BlockRegistry::FindByName("GraniteBlock", true)->BlockIndex;
                GameTests::FillFloor(*terrain, 1, Y, CellValue::Make(stone, 0, 0));
                // Set after the floor is filled and before a test makes its first change, on the
                // chunks that are there by then.
                for (TerrainChunk* chunk : *terrain->AllChunks())
                    chunk->AreBehavioursNotified = true;
            }

            // A change through the terrain, its neighbours told, and one circuit step.
            void Change(int x, int y, int z, int value)
            {
                terrainSubsystem->ChangeCell(x, y, z, value);
                Steps(1);
            }
            // Runs n rounds. The modified cells go first, so that the circuit step already knows
            // of a change made just before. A cell written during an Update waits for the next
            // round to reach its neighbours, which is why a test that follows such a write needs
            // more than one step.
            void Steps(int n)
            {
                for (int i = 0; i < n; ++i)
                {
                    terrainSubsystem->ProcessModifiedCells();
                    circuits->Update(CircuitSubsystem::StepDuration);
                }
            }
            int Cell(int x, int y, int z) const { return terrain->ReadCell(x, y, z); }

            // A switch lying on the floor of the cell, on or off, at full level.
            static int FloorSwitch(bool on) { return CellValue::Make(SwitchBlock::Index, 0, (4 << 1) | (on ? 1 : 0)); }

            // Borrowed from the world and found again in each SetUp; a test must not keep it or an
            // element beyond its world.
            CircuitSubsystem* circuits = nullptr;
            // The content index of the granite block, looked up by name once the world is built.
            int stone = 0;
        };

        // True when the element is a T or derives from it, and false for null. Each instance has
        // the same signature, so its address can stand in the table of cases below.
        template <typename T> bool Is(const CircuitElement* element)
        {
            return dynamic_cast<const T*>(element) != nullptr;
        }
    } // namespace

    // Places each block with its supports around it and asks all six faces of the cell, so an
    // element on a wrong face fails just as a missing one does.
    TEST_F(CircuitBlockElementsTest, EachBlockMakesItsElementOnItsFace)
    {
        // One block value and the faces its element must answer on. The value carries the mounting
        // in its data, in a way that differs from block to block.
        struct Case
        {
            const char* name;
            int value;
            int face; // -1: every face of the cell
            // An instance of Is for the expected element type.
            bool (*check)(const CircuitElement*);
        };
        // The gauges and the cell trigger hold the face itself in their data: 2 gives face 2. The
        // two-state block keeps its state in bit 0 and a face code above it: 0 is code 0 on face
        // 4, and 10 is 5 << 1, code 5 with the state clear, on face 3. The panel is set to facing
        // 2 and still answers on every face.
        const Case cases[] = {
            {"column gauge", CellValue::Make(ColumnGaugeBlock::Index, 0, 2), 2, &Is<ThermometerElement>},
            {"dial gauge", CellValue::Make(DialGaugeBlock::Index, 0, 1), 1, &Is<HumiditySensorElement>},
            {"switched light", CellValue::Make(SwitchedLightModelBlock::Index, 0, 0), 4, &Is<DataBitActuatorElement>},
            {"panel", CellValue::Make(CircuitPanelBlock::Index, 0, CircuitPanelBlock::SetFacing(0, 2)), -1,
             &Is<CellPowerElement>},
            {"two-state, up", CellValue::Make(MountedTwoStateBlock::Index, 0, 0), 4, &Is<OpenStateElement>},
            {"two-state, -X", CellValue::Make(MountedTwoStateBlock::Index, 0, 10), 3, &Is<OpenStateElement>},
            {"standing A", CellValue::Make(StandingCircuitModelABlock::Index, 0, 0), 4, &Is<HandlerTriggerElement>},
            {"standing B", CellValue::Make(StandingCircuitModelBBlock::Index, 0, 0), 4, &Is<HandlerTriggerElement>},
            {"standing C", CellValue::Make(StandingCircuitModelCBlock::Index, 0, 0), 4, &Is<HandlerTriggerElement>},
            {"standing A shifted", CellValue::Make(StandingCircuitModelAShiftedBlock::Index, 0, 0), 4,
             &Is<HandlerTriggerElement>},
            {"standing B shifted", CellValue::Make(StandingCircuitModelBShiftedBlock::Index, 0, 0), 4,
             &Is<HandlerTriggerElement>},
            {"standing C shifted", CellValue::Make(StandingCircuitModelCShiftedBlock::Index, 0, 0), 4,
             &Is<HandlerTriggerElement>},
            {"cell trigger, floor", CellValue::Make(CellValueTriggerBlock::Index, 0, 4), 4,
             &Is<CellValueTriggerElement>},
            {"cell trigger, +X wall", CellValue::Make(CellValueTriggerBlock::Index, 0, 1), 1,
             &Is<CellValueTriggerElement>},
        };
        // Each case takes three columns, its cell and a stone on both sides, so a step of 3 keeps
        // them apart: the stones of x = -10 stand at -11 and -9, those of x = -7 at -8 and -6. The
        // fourteenth case ends up at x = 29.
        int x = -10;
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // A stone block on every side to hang on.
            for (int d : {-1, 1})
            {
                // The supports are placed before the block under test, which would otherwise be
                // without a wall when its neighbours are told. The floor below is there already.
                Change(x + d, Y, 0, CellValue::Make(stone, 0, 0));
                Change(x, Y, d, CellValue::Make(stone, 0, 0));
            }
            Change(x, Y, 0, c.value);
            // Holds the element of the last matching face. It stays null until the first match, so
            // the comparison below only matters for a case that covers several faces.
            const CircuitElement* element = nullptr;
            for (int face = 0; face < 6; ++face)
            {
                const CircuitElement* found = circuits->GetElement(x, Y, 0, face);
                if (c.face < 0 || face == c.face)
                {
                    ASSERT_NE(found, nullptr) << "face " << face;
                    EXPECT_TRUE(c.check(found)) << "face " << face;
                    if (element != nullptr)
                    {
                        EXPECT_EQ(found, element) << "one element for the whole cell";
                    }
                    element = found;
                }
                else
                    EXPECT_EQ(found, nullptr) << "face " << face;
            }
            x += 3;
        }
    }

    // The two gauges read different sources, so each gets its own column with its own value: 9 for
    // the temperature at x = 3 and 12 for the humidity at x = 6.
    TEST_F(CircuitBlockElementsTest, GaugesReadTheirCellsTemperatureAndColumnHumidity)
    {
        terrain->SetTemperature(3, 0, 9);
        terrain->SetHumidity(6, 0, 12);
        // The stones at Z + 1 are in place before the gauges, whose data 0 puts their elements on
        // face 0.
        Change(3, Y, 1, CellValue::Make(stone, 0, 0));
        Change(6, Y, 1, CellValue::Make(stone, 0, 0));
        Change(3, Y, 0, CellValue::Make(ColumnGaugeBlock::Index, 0, 0));
        Change(6, Y, 0, CellValue::Make(DialGaugeBlock::Index, 0, 0));
        Steps(2);
        const CircuitElement* column = circuits->GetElement(3, Y, 0, 0);
        const CircuitElement* dial = circuits->GetElement(6, Y, 0, 0);
        ASSERT_NE(column, nullptr);
        ASSERT_NE(dial, nullptr);
        // The expected temperature is asked of the subsystem for this very cell and not taken as
        // the 9 stored for the column, since the two need not be equal. The humidity is expected
        // unchanged, 12 / 15 = 0.8.
        const int temperature = world->FindSubsystem<TemperatureSubsystem>(true)->GetTemperature(3, Y, 0);
        EXPECT_FLOAT_EQ(column->GetOutputVoltage(1), std::clamp(static_cast<float>(temperature) / 15.0f, 0.0f, 1.0f));
        // Keeps the comparison above from passing with 0 on both sides.
        EXPECT_GT(column->GetOutputVoltage(1), 0.0f);
        EXPECT_FLOAT_EQ(dial->GetOutputVoltage(1), 12.0f / 15.0f);
    }

    TEST_F(CircuitBlockElementsTest, ASwitchLightsTheGlowPlantAndItsNewElementWaitsTenStepsBeforeTheNextChange)
    {
        // Kept whole, so that the last check compares content, light and data of the cell at once.
        const int plant = CellValue::Make(SwitchedLightModelBlock::Index, 0, 0);
        Change(5, Y, 5, plant);
        Change(6, Y, 5, FloorSwitch(false));
        // Longer than the ten steps a new element waits, so the first rise is not held back.
        Steps(20);
        Change(6, Y, 5, FloorSwitch(true));
        Steps(3);
        EXPECT_TRUE(SwitchedLightModelBlock::GetLit(CellValue::Data(Cell(5, Y, 5)))) << "the last edge was long ago";
        // Looked up after the cell was written. The lit plant has another element than the one
        // placed, so a pointer taken earlier could not be used here.
        auto* element = dynamic_cast<DataBitActuatorElement*>(circuits->GetElement(5, Y, 5, 4));
        ASSERT_NE(element, nullptr);
        EXPECT_FLOAT_EQ(element->InputState(), 1.0f) << "the lit plant's new element starts high";

        // The new element was made in the step of the write: a fall soon after waits for ten steps.
        Change(6, Y, 5, FloorSwitch(false));
        // At most eight steps have passed since the switch went on, four for the rise and four for
        // the fall. Whichever of them made the new element, its wait of ten is not over and the
        // plant must still be lit.
        Steps(3);
        EXPECT_TRUE(SwitchedLightModelBlock::GetLit(CellValue::Data(Cell(5, Y, 5))));
        // Now fourteen steps have passed since the fall, enough for the wait to end and the plant
        // to go dark.
        Steps(10);
        EXPECT_EQ(Cell(5, Y, 5), plant);
    }

    // The power is a whole number worked out from the input level, so three levels are tried: off,
    // 12 and full.
    TEST_F(CircuitBlockElementsTest, APanelPassesItsInputsLevelToTheCellPowerSubsystem)
    {
        auto* power = world->FindSubsystem<CellPowerSubsystem>(true);
        Change(5, Y, 5, CellValue::Make(CircuitPanelBlock::Index, 0, CircuitPanelBlock::SetFacing(0, 2)));
        Change(6, Y, 5, FloorSwitch(false));
        Steps(2);
        // The sum below would give -7 for a level of 0, but a panel without input must read 0.
        EXPECT_EQ(power->GetPower(Engine::Point3(5, Y, 5)), 0);
        // Level 12 of 15: (int)(12/15 * 15.999) - 7 = 5.
        Change(6, Y, 5, CellValue::Make(SwitchBlock::Index, 0, SwitchBlock::SetLevel((4 << 1) | 1, 12)));
        Steps(2);
        EXPECT_EQ(power->GetPower(Engine::Point3(5, Y, 5)), 5);
        Change(6, Y, 5, FloorSwitch(true));
        Steps(2);
        // Full level by the same sum: (int)(15/15 * 15.999) - 7 = 15 - 7 = 8.
        EXPECT_EQ(power->GetPower(Engine::Point3(5, Y, 5)), 8);
    }

    // Gives each arrangement its own panel cell and expects full power, whether the level comes
    // from a switch directly or through a wire.
    TEST_F(CircuitBlockElementsTest, APistonIsPoweredByASwitchOnItOrBesideItAndByAWireThatTouchesIt)
    {
        auto* power = world->FindSubsystem<CellPowerSubsystem>(true);
        const int piston = CellValue::Make(CircuitPanelBlock::Index, 0, CircuitPanelBlock::SetFacing(0, 2));
        // A switch on face f of its supporting cell (the way from the support to the switch's cell).
        auto mounted = [](int face) { return CellValue::Make(SwitchBlock::Index, 0, (face << 1) | 1); };
        // A wire's data has one bit for each face it lies on, so face 4, the floor, is 1 << 4 =
        // 0x10. A switch holds the face as a number instead, shifted past its on bit.
        auto wire = [](int face) { return CellValue::Make(FaceConductorBlock::Index, 0, 1 << face); };
        struct Placed
        {
            // Offsets from the panel's cell, and the full cell value to write there.
            int dx, dy, dz, value;
        };
        struct Case
        {
            const char* name;
            // Written in this order after the panel, so where a wire takes part it is there before
            // the switch that feeds it.
            std::vector<Placed> cells;
        };
        const Case cases[] = {
            {"a switch on the piston's top", {{0, 1, 0, mounted(4)}}},
            {"a switch on the piston's side", {{1, 0, 0, mounted(0)}}},
            {"a switch on the floor beside it", {{1, 0, 0, mounted(4)}}},
            {"a wire on the floor beside it, from a switch beyond", {{1, 0, 0, wire(4)}, {2, 0, 0, mounted(4)}}},
            {"a wire on its top, from a switch on that top", {{0, 1, 0, wire(4)}, {0, 1, 1, mounted(4)}}},
        };
        // No arrangement reaches further than x + 2, so a step of 6 leaves free cells between them
        // and no switch can feed the panel of another case.
        int x = 4;
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            const int z = 4;
            Change(x, Y, z, piston);
            for (const Placed& p : c.cells)
                Change(x + p.dx, Y + p.dy, z + p.dz, p.value);
            // Each Change has run one step already; these leave time for the level to pass from
            // the switch through a wire to the panel.
            Steps(4);
            // 8 is what a full input gives; a weakened level would show as a lower number.
            EXPECT_EQ(power->GetPower(Engine::Point3(x, Y, z)), 8);
            x += 6;
        }
    }

    // The flip writes the cell and so makes a new element while the switch is still on. If that
    // element took the standing level for a rise, the block would flip again and again during the
    // long hold.
    TEST_F(CircuitBlockElementsTest, EachRisingInputFlipsTheTwoStateBlockOnce)
    {
        // Standing on the floor (face code 0), in its first state.
        Change(5, Y, 5, CellValue::Make(MountedTwoStateBlock::Index, 0, 0));
        Change(6, Y, 5, FloorSwitch(false));
        Steps(20);
        // Reads the cell anew at each call; the state is bit 0 of the data.
        auto state = [&] { return CellValue::Data(Cell(5, Y, 5)) & 1; };
        std::vector<int> states;
        for (int i = 0; i < 3; ++i)
        {
            Change(6, Y, 5, FloorSwitch(true));
            // Held high for a long while: the flipped block's new element waits for the input to fall.
            Steps(40);
            // Three rises from state 0 must give 1, 0, 1. Both directions are covered, and an
            // extra flip in any round would break the row.
            states.push_back(state());
            Change(6, Y, 5, FloorSwitch(false));
            Steps(20);
            EXPECT_EQ(state(), states.back()) << "a fall changes nothing";
        }
        EXPECT_EQ(states, (std::vector<int>{1, 0, 1}));
        // The rest of the cell stays: content and face code.
        EXPECT_EQ(CellValue::Content(Cell(5, Y, 5)), MountedTwoStateBlock::Index);
        // With the state bit masked out nothing may be left, because the face code was 0 at the
        // start.
        EXPECT_EQ(CellValue::Data(Cell(5, Y, 5)) & ~1, 0);
    }

    // Calls the handler directly, without a circuit, to see what it writes for each value of its
    // flag and that it leaves a foreign block alone.
    TEST_F(CircuitBlockElementsTest, TheTwoStateHandlerWritesTheOtherStateOnlyIntoItsOwnBlock)
    {
        auto* handler = world->FindSubsystem<MountedTwoStateBehaviourSubsystem>(true);
        // Data for face 3 with the state bit clear; it must come through both writes unchanged.
        const int pointingWest = MountedTwoStateBlock::SetMountingFaceOfData(0, 3);
        // This stone is the foreign cell for the last call.
        Change(4, Y, 5, CellValue::Make(stone, 0, 0));
        Change(5, Y, 5, CellValue::Make(MountedTwoStateBlock::Index, 0, pointingWest));
        // The flag names the state to leave: false writes state 1, and true writes state 0.
        handler->CellOperation(5, Y, 5, false);
        EXPECT_EQ(CellValue::Data(Cell(5, Y, 5)), pointingWest | 1);
        handler->CellOperation(5, Y, 5, true);
        EXPECT_EQ(CellValue::Data(Cell(5, Y, 5)), pointingWest);
        handler->CellOperation(4, Y, 5, true);
        EXPECT_EQ(Cell(4, Y, 5), CellValue::Make(stone, 0, 0));
    }

    // The trigger element only asks; whether a fuse starts is up to the handler, which is checked
    // here through the element and by direct calls.
    TEST_F(CircuitBlockElementsTest, AStandingModelAsksTheFuseHandlerWhileItsInputIsHigh)
    {
        // Nothing in the shipped table burns a fuse: the handler answers no and keeps no fuse.
        auto* fuses = world->FindSubsystem<FuseBehaviourSubsystem>(true);
        Change(5, Y, 5, CellValue::Make(StandingCircuitModelABlock::Index, 0, 0));
        Change(6, Y, 5, FloorSwitch(true));
        Steps(5);
        // The element is still in place after its input was high for several steps, so asking did
        // not cost the block its cell.
        ASSERT_NE(dynamic_cast<HandlerTriggerElement*>(circuits->GetElement(5, Y, 5, 4)), nullptr);
        // The direct call must get the same refusal, and the empty list after it covers both ways
        // of asking.
        EXPECT_FALSE(fuses->Ignite(5, Y, 5));
        EXPECT_TRUE(fuses->Fuses().empty());

        // The fuse list itself: one fuse per cell, the first time kept, gone with its block.
        EXPECT_TRUE(fuses->AddFuse(Engine::Point3(1, Y, 1), 6.5f));
        // A second fuse for the same cell is refused, and the time left stays at 6.5 instead of
        // dropping to 1.
        EXPECT_FALSE(fuses->AddFuse(Engine::Point3(1, Y, 1), 1.0f));
        EXPECT_FLOAT_EQ(fuses->Fuses().at(Engine::Point3(1, Y, 1)).TimeLeft, 6.5f);
        // The last three arguments are the cell. No block was ever placed there: the list goes by
        // position alone.
        fuses->OnBlockRemoved(0, 0, 1, Y, 1);
        EXPECT_TRUE(fuses->Fuses().empty());
    }

    // Changes the charge's block type to tell three things apart: no pressure, a high input, and a
    // strike while the input is low.
    TEST_F(CircuitBlockElementsTest, TheCellTriggerQueuesAnExplosionOfItsChargeWhileHighAndWhenStruck)
    {
        auto* explosions = world->FindSubsystem<ExplosionSubsystem>(true);
        // A reference into the shared registry, not a copy, so what is written here is seen by
        // whatever reads this block type, even after the test.
        BlockType& charge = *BlockRegistry::GetBlocks()[CellValueTriggerElement::TriggerValue];
        const float pressure = charge.ExplosionPressure;
        const bool incendiary = charge.ExplosionIncendiary;
        // Puts the two fields back when the test leaves its scope. A failing ASSERT returns from
        // the middle of the function, where plain statements at the end would be skipped. It must
        // be made before the first write to the charge.
        struct Restore
        {
            BlockType& block;
            float pressure;
            bool incendiary;
            ~Restore()
            {
                block.ExplosionPressure = pressure;
                block.ExplosionIncendiary = incendiary;
            }
        } restore{charge, pressure, incendiary};

        // On the floor, with a switch beside it.
        Change(5, Y, 5, CellValue::Make(CellValueTriggerBlock::Index, 0, 4));
        Change(6, Y, 5, FloorSwitch(false));
        Steps(2);
        auto* trigger = dynamic_cast<CellValueTriggerElement*>(circuits->GetElement(5, Y, 5, 4));
        ASSERT_NE(trigger, nullptr);

        // Without pressure the charge does not go off.
        charge.ExplosionPressure = 0.0f;
        // The input does rise here, so the empty queue is due to the pressure of 0 and not to a
        // missing signal.
        Change(6, Y, 5, FloorSwitch(true));
        Steps(2);
        EXPECT_TRUE(explosions->Requests().empty());
        // Brings the input down again, so that the next switch-on is a new rise.
        Change(6, Y, 5, FloorSwitch(false));
        Steps(2);

        charge.ExplosionPressure = 40.0f;
        charge.ExplosionIncendiary = true;
        Change(6, Y, 5, FloorSwitch(true));
        Steps(2);
        // Taken as a number to compare with later. The trigger may ask in more than one of these
        // steps, so only a lower bound of 1 is required.
        const std::size_t whileHigh = explosions->Requests().size();
        ASSERT_GE(whileHigh, 1u);
        for (const ExplosionRequest& request : explosions->Requests())
        {
            EXPECT_EQ(request.X, 5);
            EXPECT_EQ(request.Y, Y);
            EXPECT_EQ(request.Z, 5);
            EXPECT_FLOAT_EQ(request.Pressure, 40.0f);
            EXPECT_TRUE(request.IsIncendiary);
        }

        // A projectile striking the cell reaches the trigger through the circuit blocks' handler.
        Change(6, Y, 5, FloorSwitch(false));
        Steps(2);
        // The falling step and the two low ones add nothing, so the next increase can only come
        // from the strike.
        EXPECT_EQ(explosions->Requests().size(), whileHigh) << "a low input asks nothing";
        WorldItem arrow;
        arrow.Position = Engine::Vector3(5.5f, Y + 0.1f, 5.5f);
        // Face 4 is the face the trigger is mounted on; the item lies just above the floor in the
        // middle of the cell.
        world->FindSubsystem<CircuitBlocksBehaviourSubsystem>(true)->OnHitByProjectile(CellFace(5, Y, 5, 4), arrow);
        // Exactly one more: a strike asks once, even though the input is low.
        EXPECT_EQ(explosions->Requests().size(), whileHigh + 1);
    }
} // namespace CircuitBlockElementsTests
