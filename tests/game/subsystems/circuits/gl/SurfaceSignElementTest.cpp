// The surface boards in a whole world with its real circuit subsystem: the element each board makes
// on the face it is mounted on shows the writing of the sign in its cell when its input rises.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/blocks/circuits/BatteryBlock.h"
#include "game/blocks/circuits/SurfaceBlocks.h"
#include "game/subsystems/blocks/containers/SignSubsystem.h"
#include "game/subsystems/circuits/ActuatorElements.h"
#include "game/terrain/CellValue.h"
#include "tests/game/subsystems/circuits/gl/CircuitWorldTest.h"

namespace SurfaceSignElementTests
{
    using namespace Game;
    using CircuitTests::CircuitWorldTest;

    namespace
    {
        constexpr int Y = 5;

        class SurfaceSignElementTest : public CircuitWorldTest
        {
        protected:
            // The circuit blocks' handler tells the circuits of the cells the terrain changes.
            std::vector<std::string> Subsystems() const override
            {
                auto names = CircuitWorldTest::Subsystems();
                names.push_back("CircuitBlocksBehaviourSubsystem");
                return names;
            }

            void Change(int x, int y, int z, int value)
            {
                terrainSubsystem->ChangeCell(x, y, z, value);
                terrainSubsystem->ProcessModifiedCells();
                Steps(1);
            }

            void Wait(float seconds)
            {
                for (; seconds > 0.0f; seconds -= 0.1f)
                {
                    clock->FixedTimeStep(std::min(seconds, 0.1f));
                    clock->TimeSpeed(1.0f);
                    clock->Update();
                }
            }
        };
    } // namespace

    TEST_F(SurfaceSignElementTest, AStandingBoardFedByABatteryShowsItsSignOncePerRise)
    {
        auto* signs = world->FindSubsystem<SignSubsystem>(true);
        signs->SetSignData(Engine::Point3(2, Y, 2), {"Mind", "the step", "", ""}, {}, "");
        // A painted, turned signpost on the floor, and then the battery beside it that feeds it.
        Change(2, Y, 2, CellValue::Make(StandingSurfaceABlock::Index, 0, StandingSurfaceBlockBase::SetColour(3, 7)));
        auto* element = dynamic_cast<SignMessageElement*>(circuits->GetElement(2, Y, 2, 4));
        ASSERT_NE(element, nullptr);
        for (int face : {0, 1, 2, 3, 5})
            EXPECT_EQ(circuits->GetElement(2, Y, 2, face), nullptr) << face;
        EXPECT_FALSE(element->LastShown());
        Change(3, Y, 2, CellValue::Make(BatteryBlock::Index, 0, 0));
        Steps(3);
        element = dynamic_cast<SignMessageElement*>(circuits->GetElement(2, Y, 2, 4));
        ASSERT_NE(element, nullptr);
        ASSERT_TRUE(element->LastShown());
        EXPECT_EQ(element->LastText(), "Mind\nthe step");
        EXPECT_FALSE(element->Armed());

        // The battery taken away and brought back a second later: the writing shows again.
        const double first = *element->LastShown();
        Change(3, Y, 2, 0);
        Steps(3);
        Wait(1.0f);
        signs->SetSignData(Engine::Point3(2, Y, 2), {"Closed", "", "", ""}, {}, "");
        Change(3, Y, 2, CellValue::Make(BatteryBlock::Index, 0, 0));
        Steps(3);
        element = dynamic_cast<SignMessageElement*>(circuits->GetElement(2, Y, 2, 4));
        ASSERT_NE(element, nullptr);
        ASSERT_TRUE(element->LastShown());
        EXPECT_GT(*element->LastShown(), first);
        EXPECT_EQ(element->LastText(), "Closed");
    }

    TEST_F(SurfaceSignElementTest, BoardsMakeTheirElementOnTheFaceTheyAreMountedOn)
    {
        // A hanging notice board under a ceiling, and wall boards on the four sides of a post.
        Fill(10, Y + 2, 10, 10, Y + 2, 10, 3);
        Fill(14, Y, 14, 14, Y + 1, 14, 3);
        const struct
        {
            int x, z;
            int value;
            int face;
        } boards[] = {
            {10, 10, CellValue::Make(StandingSurfaceBBlock::Index, 0, 8 | 2), 5},
            {14, 15, CellValue::Make(WallSurfaceABlock::Index, 0, 0), 0},
            {15, 14, CellValue::Make(WallSurfaceBBlock::Index, 0, WallSurfaceBlockBase::SetColour(1, 4)), 1},
            {14, 13, CellValue::Make(WallSurfaceABlock::Index, 0, 2), 2},
            {13, 14, CellValue::Make(WallSurfaceBBlock::Index, 0, 3), 3},
        };
        auto* signs = world->FindSubsystem<SignSubsystem>(true);
        for (const auto& b : boards)
        {
            const int y = b.face == 5 ? Y + 1 : Y;
            signs->SetSignData(Engine::Point3(b.x, y, b.z), {"Board " + std::to_string(b.face), "", "", ""}, {}, "");
            Change(b.x, y, b.z, b.value);
            for (int face = 0; face < 6; ++face)
            {
                CircuitElement* element = circuits->GetElement(b.x, y, b.z, face);
                if (face != b.face)
                {
                    EXPECT_EQ(element, nullptr) << "board " << b.face << " face " << face;
                    continue;
                }
                auto* sign = dynamic_cast<SignMessageElement*>(element);
                ASSERT_NE(sign, nullptr) << "board " << b.face;
                // Fed by a source of the test on its side, it shows its own sign's writing.
                CircuitTests::TestSource& source = Source(CellFace(b.x, y, b.z + 1, b.face), 1.0f);
                Link(source, *sign, b.face == 0 ? 1 : 0);
                circuits->QueueElement(*sign, circuits->CurrentStep() + 1);
                Steps(1);
                ASSERT_TRUE(sign->LastShown()) << "board " << b.face;
                EXPECT_EQ(sign->LastText(), "Board " + std::to_string(b.face));
            }
        }
    }
} // namespace SurfaceSignElementTests
