/*
 * Puts pressure plates, light sensors and motion detectors into a test world and compares what
 * they put out with expected voltages. The cells are set first, then the element is added on a
 * cell face, and then it is given something to sense: a collision, an item hit, a change of light
 * or a moving body. Circuit time passes only through Steps, while the plate's release also depends
 * on the frame counter, which the test moves by hand. WeightLevel and DetectMotion are called
 * directly as well, which checks their arithmetic without waiting for a poll.
 */
#include <gtest/gtest.h>

#include "game/blocks/BlockRegistry.h"

#include "game/blocks/Contents.h"

#include "engine/platform/Time.h"
#include "game/subsystems/circuits/SensorElements.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/subsystems/circuits/gl/CircuitWorldTest.h"

namespace SensorElementsTests
{
    using namespace Game;
    using CircuitTests::CircuitWorldTest;

    namespace
    {
        constexpr int Y = 5;
        constexpr int Granite = GameTests::Granite;

        class SensorElementsTest : public CircuitWorldTest
        {
        protected:
            // The frame counter is global to the process, so it goes back to 0 here; otherwise the
            // frames counted by the plate test would leak into the next test.
            void TearDown() override
            {
                Engine::Time::FrameIndex = 0;
                CircuitWorldTest::TearDown();
            }
            // Turns a level from 0 to 15 into a voltage from 0 to 1, so level 12 is 0.8.
            static float Level(int level) { return static_cast<float>(level) / 15.0f; }
        };
    } // namespace

    TEST_F(SensorElementsTest, PressurePlateLevelFollowsTheWeight)
    {
        // The pairs 249/250 and 499/500 pin that a bound belongs to the level above it. Zero and
        // negative weights give level 0, and the lightest positive weight tried already gives 8.
        const struct
        {
            float weight;
            int level;
        } cases[] = {{0.0f, 0},    {-1.0f, 0},   {0.5f, 8},    {1.0f, 9},    {4.0f, 10},   {24.9f, 11},  {60.0f, 12},
                     {100.0f, 13}, {249.0f, 13}, {250.0f, 14}, {499.0f, 14}, {500.0f, 15}, {9000.0f, 15}};
        for (const auto& c : cases)
            EXPECT_FLOAT_EQ(Level(c.level), PressurePlateElement::WeightLevel(c.weight)) << "weight " << c.weight;
    }

    TEST_F(SensorElementsTest, PressurePlateAnswersBodiesAndProjectilesUntilReleased)
    {
        PressurePlateElement& plate = Add<PressurePlateElement>(CellFace(2, Y, 2, 4));
        Steps(2);
        BodyComponent& body = AddBody("Walker", Engine::Vector3(2.5f, 5.0f, 2.5f));
        body.Mass(60.0f);
        // The body's mass of 60 is what counts here: WeightLevel(60) is level 12, or 0.8 V.
        plate.OnCollide(CellFace(2, Y, 2, 4), 1.0f, body);
        Steps(1);
        EXPECT_FLOAT_EQ(Level(12), plate.GetOutputVoltage(0));

        // A lighter hit does not lower it; the press goes on while something touches it every frame.
        WorldItem item;
        item.Value = Granite;
        for (int i = 0; i < 5; ++i)
        {
            // The frame has to advance with each hit, because the plate judges by frames whether
            // it is still touched. The granite item alone would give level 10, so staying at 12
            // shows that the heavier press is kept.
            ++Engine::Time::FrameIndex;
            plate.OnHitByProjectile(CellFace(2, Y, 2, 4), item);
            Steps(10);
            EXPECT_FLOAT_EQ(Level(12), plate.GetOutputVoltage(0)) << "poll " << i;
        }
        // Left alone for two frames, it releases at its next poll.
        Engine::Time::FrameIndex += 2;
        // Ten steps are enough to reach a poll; moving the frame counter alone changes no output.
        Steps(10);
        EXPECT_FLOAT_EQ(0.0f, plate.GetOutputVoltage(0));
        EXPECT_FLOAT_EQ(0.0f, plate.Weight());

        // A flying item alone weighs its block's hit response value (4 for granite): level 10.
        plate.OnHitByProjectile(CellFace(2, Y, 2, 4), item);
        // The weight was cleared by the release, so this hit counts by itself and is not held at
        // the old level 12.
        Steps(1);
        EXPECT_FLOAT_EQ(Level(10), plate.GetOutputVoltage(0));
    }

    TEST_F(SensorElementsTest, LightSensorReadsTheBrighterOfItsCellAndTheCellInFront)
    {
        const struct
        {
            int own;
            int front;
            int level;
        } cases[] = {{0, 0, 0}, {15, 0, 15}, {3, 9, 9}, {12, 4, 12}};
        // A case uses the cells x to x + 2, and the stride of 4 leaves one cell free between
        // neighbouring cases.
        int x = 0;
        for (const auto& c : cases)
        {
            // On the +X side of a granite post, facing +X.
            SetCell(x, Y, 8, CellValue::Make(Granite, 0, 0));
            // The light is the second argument of Make. Both cells are lit before the sensor is
            // added, because its output is checked straight after that, with no step in between.
            SetCell(x + 1, Y, 8, CellValue::Make(0, c.own, 0));
            SetCell(x + 2, Y, 8, CellValue::Make(0, c.front, 0));
            LightSensorElement& sensor = Add<LightSensorElement>(CellFace(x + 1, Y, 8, 1));
            EXPECT_FLOAT_EQ(Level(c.level), sensor.GetOutputVoltage(0)) << "made with own " << c.own;
            // A change of the light reaches its output within 50 steps.
            SetCell(x + 2, Y, 8, CellValue::Make(0, 15, 0));
            // The sensor may be anywhere in its polling cycle when the light changes, so the test
            // waits out the full 50 steps and one more.
            Steps(51);
            EXPECT_FLOAT_EQ(1.0f, sensor.GetOutputVoltage(2)) << "own " << c.own;
            x += 4;
        }
    }

    TEST_F(SensorElementsTest, MotionDetectorSeesMovingThingsInFrontOnly)
    {
        // Facing +X from the side of a post; its centre is a quarter cell back in its cell.
        SetCell(0, Y + 1, 0, CellValue::Make(Granite, 0, 0));
        MotionDetectorElement& detector = Add<MotionDetectorElement>(CellFace(1, Y + 1, 0, 1));
        EXPECT_FLOAT_EQ(1.25f, detector.Center().X);
        EXPECT_FLOAT_EQ(Y + 1.5f, detector.Center().Y);
        // The last factor falls with distance: at 7 cells it is 1 - 7/8 = 1/8, which gives 0.51 +
        // 0.0674 = 0.5774.
        const float expected = 0.51f + 0.49f * 1.1f * (1.0f / 8.0f);
        // Each rejected case breaks one condition. The slow walker moves at about 0.22, the one
        // behind is also 7 cells away, the one beside is 6 cells off along Z, and the far one is 9
        // cells away, beyond the 8 of the formula.
        const struct
        {
            Engine::Vector3 position;
            Engine::Vector3 velocity;
            float output;
        } cases[] = {
            {{8.25f, Y + 0.6f, 0.5f}, {1.0f, 0.0f, 0.0f}, expected}, // 7 cells straight in front
            {{8.25f, Y + 0.6f, 0.5f}, {0.2f, 0.0f, 0.1f}, 0.0f},     // too slow
            {{-5.75f, Y + 0.6f, 0.5f}, {1.0f, 0.0f, 0.0f}, 0.0f},    // behind it
            {{1.25f, Y + 0.6f, 6.5f}, {1.0f, 0.0f, 0.0f}, 0.0f},     // beside it, out of the cone
            {{10.25f, Y + 0.6f, 0.5f}, {1.0f, 0.0f, 0.0f}, 0.0f},    // too far
        };
        for (const auto& c : cases)
        {
            BodyComponent& body = AddBody("Walker", c.position);
            body.Velocity(c.velocity);
            body.Mass(60.0f);
            Steps(1);
            EXPECT_NEAR(c.output, detector.DetectMotion(), 1e-4f) << c.position.X << " " << c.position.Z;
            (void)world->RemoveEntity(*entities.back(), true);
            // The walker leaves the world before its entry is dropped, since the call above still
            // needs that entry. If it stayed, the next case would detect it too.
            entities.pop_back();
        }
        // A wall between them hides the walker.
        BodyComponent& body = AddBody("Walker", cases[0].position);
        body.Velocity(cases[0].velocity);
        EXPECT_NEAR(expected, detector.DetectMotion(), 1e-4f);
        // A wall of iron cages, of glass or of water does not; the cage bumps bodies as granite does.
        for (int see : {Game::Contents::IronCage, Game::Contents::Glass, Game::Contents::Water})
        {
            // The wall is one cell wide at x = 4, between the detector at 1.25 and the walker at
            // 8.25. Each round overwrites the same four cells, so just one material is tested at a
            // time.
            for (int y = Y; y <= Y + 3; ++y)
                SetCell(4, y, 0, CellValue::Make(see, 0, 0));
            EXPECT_NEAR(expected, detector.DetectMotion(), 1e-4f) << see;
        }
        // Shows that the cage does not let the view through merely for want of collision: what
        // bumps bodies and what hides them are separate questions.
        EXPECT_TRUE(Game::BlockRegistry::Block(Game::Contents::IronCage)->IsCollidable);
        for (int y = Y; y <= Y + 3; ++y)
            SetCell(4, y, 0, CellValue::Make(Granite, 0, 0));
        EXPECT_FLOAT_EQ(0.0f, detector.DetectMotion());
    }

    TEST_F(SensorElementsTest, MotionDetectorGoesHighAndPollsAgain)
    {
        SetCell(0, Y + 1, 0, CellValue::Make(Granite, 0, 0));
        MotionDetectorElement& detector = Add<MotionDetectorElement>(CellFace(1, Y + 1, 0, 1));
        // The interval is read from the element and not assumed, as it can differ within 17 to 27
        // steps.
        const int poll = detector.PollSteps();
        EXPECT_GE(poll, 17);
        EXPECT_LE(poll, 27);
        Steps(1);
        EXPECT_FLOAT_EQ(0.0f, detector.GetOutputVoltage(0));
        BodyComponent& body = AddBody("Walker", Engine::Vector3(3.25f, Y + 0.6f, 0.5f));
        body.Velocity(Engine::Vector3(0.0f, 0.0f, 1.0f));
        // The first step above already polled an empty view, so the next poll comes a whole
        // interval later. With an interval of 20, these 19 steps must still show 0 and the one
        // after them shows the walker.
        Steps(poll - 1);
        EXPECT_FLOAT_EQ(0.0f, detector.GetOutputVoltage(0)) << "not polled yet";
        Steps(1);
        EXPECT_TRUE(CircuitElement::IsHigh(detector.GetOutputVoltage(0)));
        // The walker is 2 cells from the centre (3.25 - 1.25), so the distance factor is 6/8 and
        // the output about 0.914. It moves sideways, so motion need not be towards the detector.
        EXPECT_NEAR(0.51f + 0.49f * 1.1f * (6.0f / 8.0f), detector.GetOutputVoltage(0), 1e-4f);
    }
} // namespace SensorElementsTests
