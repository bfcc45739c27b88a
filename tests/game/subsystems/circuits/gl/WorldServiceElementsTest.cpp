/*
 * Tests circuit elements that act on the rest of the world or read from it: cell power,
 * temperature, block entity triggers and sign messages. A linked source sets the input, circuit
 * steps make the element respond, and the test then looks at the subsystem, component or element
 * that should have changed. Two kinds of time are in play: Steps runs the circuits, while Wait
 * moves the game clock on which the trigger and the sign message measure their minimum gaps. Tests
 * of those two therefore alternate voltage changes, steps and waits in a fixed order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "entity/Component.h"
#include "entity/EntityTypes.h"
#include "game/components/BlockEntityComponent.h"
#include "game/subsystems/blocks/BlockEntitiesSubsystem.h"
#include "game/subsystems/blocks/circuits/CellPowerSubsystem.h"
#include "game/subsystems/blocks/containers/SignSubsystem.h"
#include "game/subsystems/circuits/ActuatorElements.h"
#include "game/subsystems/circuits/LampElements.h"
#include "game/subsystems/circuits/TriggerSensorElements.h"
#include "tests/game/subsystems/circuits/gl/CircuitWorldTest.h"

namespace WorldServiceElementsTests
{
    using namespace Game;
    using CircuitTests::CircuitWorldTest;
    using CircuitTests::TestSource;

    namespace CircuitTests
    {
        // A block entity's trigger that counts how often the circuits fire it.
        class CountingTrigger : public Entities::Component, public Game::BlockEntityTrigger
        {
        public:
            // Counts calls only, so a test can tell one firing from several.
            void Trigger() override { ++Count; }
            int Count = 0;
        };
    } // namespace CircuitTests

    namespace
    {
        constexpr int Y = 5;

        class WorldServiceElementsTest : public CircuitWorldTest
        {
        protected:
            std::string MoreTemplates() const override
            {
                // The test framework builds a new fixture for each test, but the static
                // initialiser runs once in the process, so the component type is registered a
                // single time.
                static const bool registered = []
                {
                    Entities::EntityTypes::RegisterComponent<CircuitTests::CountingTrigger>(
                        "CircuitTests::CountingTrigger");
                    return true;
                }();
                (void)registered;
                // The block entity component needs its cell in the template.
                std::string xml = GameTests::EntityTemplateXml(
                    "Dispenser", 0x400, {"Game::BlockEntityComponent", "CircuitTests::CountingTrigger"});
                // The insertion point is found by plain text search, so this must match the
                // generated template letter for letter.
                const std::string marker =
                    "<Parameter Name=\"TypeName\" Value=\"Game::BlockEntityComponent\" Type=\"string\"/>";
                // Inserting straight after the type name puts the coordinates among the parameters
                // of that same component.
                xml.insert(xml.find(marker) + marker.size(),
                           "<Parameter Name=\"Coordinates\" Value=\"0, 0, 0\" Type=\"Point3\"/>");
                return xml;
            }
            // Advances the game clock without running a circuit step. Wait(0.25f) makes updates of
            // 0.1, 0.1 and about 0.05 s; zero or less does nothing.
            void Wait(float seconds)
            {
                // The clock takes at most 0.1 s a step.
                for (; seconds > 0.0f; seconds -= 0.1f)
                {
                    clock->FixedTimeStep(std::min(seconds, 0.1f));
                    clock->TimeSpeed(1.0f);
                    clock->Update();
                }
            }
            static float Level(int level) { return static_cast<float>(level) / 15.0f; }
        };
    } // namespace

    TEST_F(WorldServiceElementsTest, CellPowerPassesItsLevelOnlyWhenItChanges)
    {
        // Levels up to 7 give no power and those above give the level less 7, so 8 gives 1, 12
        // gives 5 and 15 gives 8. Half voltage, 7.5, still gives none.
        const struct
        {
            float voltage;
            int level;
        } cases[] = {{0.0f, 0}, {7.5f / 15.0f, 0}, {Level(8), 1}, {Level(12), 5}, {1.0f, 8}};
        for (const auto& c : cases)
            EXPECT_EQ(c.level, CellPowerElement::PowerLevel(c.voltage)) << c.voltage;

        auto* power = world->FindSubsystem<CellPowerSubsystem>(true);
        const Engine::Point3 cell(3, Y, 3);
        CellPowerElement& element = Add<CellPowerElement>(cell);
        EXPECT_EQ(6u, element.CellFaces().size());
        TestSource& source = Source(CellFace(4, Y, 3, 4), 1.0f);
        Link(source, element);
        Steps(2);
        EXPECT_EQ(8, power->GetPower(cell));
        // Only changes are passed on: a level set meanwhile by someone else stays until the input changes.
        power->SetPower(cell, 3);
        // Setting the same voltage again leaves the element's result at 8, so the 3 written
        // directly into the subsystem survives.
        SetVoltage(source, 1.0f);
        Steps(1);
        EXPECT_EQ(3, power->GetPower(cell));
        // Level 9 gives 9 - 7 = 2, which differs from the 8 last passed on, so it replaces the 3.
        SetVoltage(source, Level(9));
        Steps(1);
        EXPECT_EQ(2, power->GetPower(cell));
        SetVoltage(source, 0.0f);
        Steps(1);
        EXPECT_EQ(0, power->GetPower(cell));
        // A cell whose power falls to 0 leaves the list of powered cells instead of staying in it
        // with a zero.
        EXPECT_TRUE(power->PoweredCells().empty());
    }

    TEST_F(WorldServiceElementsTest, ThermometerReadsTheTemperatureOfItsCellAndPolls)
    {
        // The offset is added to the cell's temperature and the sum is held to 0..15: 15 + 5 reads
        // as 15 and 3 - 8 as 0.
        const struct
        {
            int temperature;
            int offset;
            float voltage;
        } cases[] = {{0, 0, 0.0f}, {7, 0, Level(7)}, {15, 0, 1.0f}, {15, 5, 1.0f}, {3, -8, 0.0f}};
        int x = 0;
        for (const auto& c : cases)
        {
            terrain->SetTemperature(x, 0, c.temperature);
            terrain->TemperatureOffset = c.offset;
            ThermometerElement& thermometer = Add<ThermometerElement>(CellFace(x, Y, 0, 4));
            Steps(1);
            EXPECT_FLOAT_EQ(c.voltage, thermometer.GetOutputVoltage(0)) << "temperature " << c.temperature;
            x += 2;
        }
        terrain->TemperatureOffset = 0;
        terrain->SetTemperature(20, 0, 4);
        ThermometerElement& thermometer = Add<ThermometerElement>(CellFace(20, Y, 0, 4));
        // The interval is asked of the element, since the test only relies on it lying between 35
        // and 55 steps.
        const int poll = thermometer.PollSteps();
        EXPECT_GE(poll, 35);
        EXPECT_LE(poll, 55);
        Steps(1);
        terrain->SetTemperature(20, 0, 9);
        // The first step took the reading of 4. With an interval of 40, these 39 steps still show
        // 4, and the next one, 40 after the first reading, shows 9.
        Steps(poll - 1);
        EXPECT_FLOAT_EQ(Level(4), thermometer.GetOutputVoltage(0));
        Steps(1);
        EXPECT_FLOAT_EQ(Level(9), thermometer.GetOutputVoltage(0));
    }

    TEST_F(WorldServiceElementsTest, BlockEntityTriggerFiresOnceForEachRiseAtMostEveryTenthOfASecond)
    {
        auto entity = GameTests::CreateEntity(*world, "Dispenser");
        // Replaces the template's 0, 0, 0 before the entity joins the world, so that it stands in
        // the cell where the element is added below.
        entity->FindComponent<BlockEntityComponent>(true)->Coordinates(Engine::Point3(2, Y, 2));
        world->AddEntity(entity);
        auto* trigger = entity->FindComponent<CircuitTests::CountingTrigger>(true);
        BlockEntityTriggerElement& element = Add<BlockEntityTriggerElement>(Engine::Point3(2, Y, 2));
        EXPECT_EQ(6u, element.CellFaces().size());
        TestSource& source = Source(CellFace(3, Y, 2, 4), 0.0f);
        Link(source, element);
        Steps(2);
        EXPECT_EQ(0, trigger->Count);
        SetVoltage(source, 1.0f);
        Steps(1);
        EXPECT_EQ(1, trigger->Count);
        Steps(5);
        EXPECT_EQ(1, trigger->Count) << "the input stays high";

        // A second rise 0.05 s later does not fire; still high after the 0.1 s, it fires when next woken.
        SetVoltage(source, 0.0f);
        // The element has to run while the input is low, or it would not see the next voltage as a
        // new rise.
        Steps(1);
        Wait(0.05f);
        SetVoltage(source, 1.0f);
        Steps(1);
        EXPECT_EQ(1, trigger->Count);
        // A rise that comes too early is not used up: the element stays armed and can still fire
        // for it.
        EXPECT_TRUE(element.Armed());
        Wait(0.06f);
        // The voltage is the same as before; setting it again only wakes the element, now 0.11 s
        // of clock time after it last fired.
        SetVoltage(source, 1.0f);
        Steps(1);
        EXPECT_EQ(2, trigger->Count);

        // On a cell without a block entity it fires nothing but still waits for the input to fall.
        BlockEntityTriggerElement& lone = Add<BlockEntityTriggerElement>(Engine::Point3(6, Y, 6));
        Link(source, lone);
        Wait(0.2f);
        // Queued by hand so that the element surely runs on the next step, with its input already
        // high.
        circuits->QueueElement(lone, circuits->CurrentStep() + 1);
        Steps(1);
        EXPECT_FALSE(lone.Armed());
        EXPECT_EQ(2, trigger->Count);
        (void)world->RemoveEntity(*entity, true);
    }

    TEST_F(WorldServiceElementsTest, SignMessageTextAndColourComeFromTheSign)
    {
        // Empty lines at the end are dropped, while those before the last text are kept as line
        // breaks, and carriage returns are removed.
        const struct
        {
            std::array<std::string, 4> lines;
            const char* text;
        } texts[] = {
            {{"Hello", "", "", ""}, "Hello"},
            {{"Two", "lines", "", ""}, "Two\nlines"},
            {{"", "Gap", "", "end"}, "\nGap\n\nend"},
            {{"Dos\r", "line\r", "", ""}, "Dos\nline"},
            {{"", "", "", ""}, ""},
        };
        for (const auto& t : texts)
        {
            SignData sign;
            sign.Lines = t.lines;
            EXPECT_EQ(t.text, SignMessageElement::MessageText(sign));
        }
        // The colour is scaled until its strongest channel is 255: (40, 80, 20) times 255 / 80
        // gives about (127, 255, 63). Black has no channel to scale and is shown as white, as is
        // the default text colour.
        const struct
        {
            Engine::Color first;
            Engine::Color shown;
        } colours[] = {
            {SignData::DefaultTextColor, Engine::Color::White},
            {Engine::Color(128, 0, 0), Engine::Color(255, 0, 0)},
            {Engine::Color(40, 80, 20), Engine::Color(127, 255, 63)},
            {Engine::Color(0, 0, 0, 128), Engine::Color::White},
        };
        for (const auto& c : colours)
        {
            SignData sign;
            sign.Colors[0] = c.first;
            const Engine::Color shown = SignMessageElement::MessageColor(sign);
            // One unit of difference is allowed because scaled channels such as 127.5 may be
            // rounded either way.
            EXPECT_NEAR(c.shown.R(), shown.R(), 1);
            EXPECT_NEAR(c.shown.G(), shown.G(), 1);
            EXPECT_NEAR(c.shown.B(), shown.B(), 1);
        }
    }

    TEST_F(WorldServiceElementsTest, SignMessageShowsOncePerRiseAndAtMostEveryHalfSecond)
    {
        auto* signs = world->FindSubsystem<SignSubsystem>(true);
        signs->SetSignData(Engine::Point3(2, Y, 2), {"Welcome", "home", "", ""}, {}, "");
        SignMessageElement& element = Add<SignMessageElement>(CellFace(2, Y, 2, 0));
        TestSource& source = Source(CellFace(3, Y, 2, 4), 0.0f);
        Link(source, element);
        Steps(2);
        EXPECT_FALSE(element.LastShown());
        SetVoltage(source, 1.0f);
        Steps(1);
        // Asserted rather than expected, since the value is dereferenced just below.
        ASSERT_TRUE(element.LastShown());
        EXPECT_EQ("Welcome\nhome", element.LastText());
        const double first = *element.LastShown();
        // A fall and a rise 0.3 s later show nothing; the same after 0.6 s shows it again.
        SetVoltage(source, 0.0f);
        Steps(1);
        Wait(0.3f);
        SetVoltage(source, 1.0f);
        Steps(1);
        // Equal to the last bit, because the stored time must not have been written again.
        EXPECT_EQ(first, *element.LastShown());
        EXPECT_TRUE(element.Armed());
        SetVoltage(source, 0.0f);
        Steps(1);
        // Together with the earlier wait this makes 0.6 s since the message was shown, past the
        // half second.
        Wait(0.3f);
        SetVoltage(source, 1.0f);
        Steps(1);
        EXPECT_GT(*element.LastShown(), first);
        EXPECT_FALSE(element.Armed());

        // A cell without a sign shows nothing and still waits for its input to fall.
        SignMessageElement& bare = Add<SignMessageElement>(CellFace(6, Y, 6, 0));
        Link(source, bare);
        Wait(1.0f);
        circuits->QueueElement(bare, circuits->CurrentStep() + 1);
        Steps(1);
        // The time is recorded even though there was no text to show, so it marks the last attempt
        // and not only a visible message.
        EXPECT_TRUE(bare.LastShown());
        EXPECT_TRUE(bare.LastText().empty());
        EXPECT_FALSE(bare.Armed());
    }
} // namespace WorldServiceElementsTests
