// The design editor with its shipped layout and real widgets, and the design view it shows the
// design in: the axis, move, mirror, turn, grow and shrink buttons and what they do to the design,
// the triangle limit, renaming, OK and cancel; the view's grid, its turning by itself and by drags.
#include "engine/math/Box.h"
#include "game/blocks/VoxelDesign.h"
#include "game/dialogs/world/DesignDialog.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/screens/Screen.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/views/VoxelDesignViewWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"
#include "tests/game/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace DesignDialogGlTests
{
    using namespace Game;
    using Engine::Point3;
    using Engine::Vector2;
    using Engine::Vector3;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        constexpr int Granite = 3;
        constexpr int Planks = 5;

        // A design of the resolution with the given cells of granite.
        std::shared_ptr<VoxelDesign> Design(int n, const std::vector<Point3>& cells, int value = Granite)
        {
            std::vector<int> values(static_cast<std::size_t>(n * n * n), 0);
            for (const Point3& c : cells)
                values[static_cast<std::size_t>(c.X + n * c.Y + n * n * c.Z)] = value;
            auto d = std::make_shared<VoxelDesign>(nullptr);
            d->SetValues(n, values);
            return d;
        }

        bool Occupied(const VoxelDesign& d, Point3 c)
        {
            const int n = d.Resolution();
            return d.GetValue(c.X + n * c.Y + n * n * c.Z) != 0;
        }

        class DesignDialogGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                static const bool blocks = []
                {
                    GameTests::InitializeBlocks();
                    return true;
                }();
                (void)blocks;
                ShowScreen(screen);
            }

            std::shared_ptr<DesignDialog> Show(std::shared_ptr<VoxelDesign> design,
                                               std::shared_ptr<VoxelDesign> linked = nullptr)
            {
                auto dialog = std::make_shared<DesignDialog>(std::move(design), std::move(linked),
                                                             [this](bool ok) { answers.push_back(ok); });
                // Its coming in is not drawn, but the frame it ends on.
                DialogManager::ShowDialog(nullptr, dialog);
                FramesDrawingLast(12);
                return dialog;
            }

            // A press on the widget's centre dragged by the offset over a few frames, then let go.
            void Drag(Vector2 from, Vector2 offset)
            {
                Engine::Point2 a(static_cast<int>(from.X), static_cast<int>(from.Y));
                Frame(
                    [a]
                    {
                        Engine::Mouse::ProcessMouseMove(a);
                        Engine::Mouse::ProcessMouseDown(Engine::MouseButton::Left, a);
                    });
                for (int i = 1; i <= 4; ++i)
                {
                    Engine::Point2 p(a.X + static_cast<int>(offset.X) * i / 4,
                                     a.Y + static_cast<int>(offset.Y) * i / 4);
                    Frame([p] { Engine::Mouse::ProcessMouseMove(p); });
                }
                Engine::Point2 end(a.X + static_cast<int>(offset.X), a.Y + static_cast<int>(offset.Y));
                Frame([end] { Engine::Mouse::ProcessMouseUp(Engine::MouseButton::Left, end); });
            }

            std::shared_ptr<Screen> screen = std::make_shared<Screen>();
            std::vector<bool> answers;
        };
    } // namespace

    TEST_F(DesignDialogGlTest, ShowsTheDesignAlongTheAxisAndInTheFreeView)
    {
        // A small step: a row of three cells with one on top.
        auto design = Design(4, {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {0, 1, 1}});
        design->Name("Step");
        auto dialog = Show(design);
        FramesDrawingLast(30);
        Save(*Picture(), "dialog_design.png");
        EXPECT_EQ(dialog->NameLabel().Text(), "Step");
        EXPECT_EQ(dialog->Axis(), 1);
        EXPECT_EQ(dialog->AxisView().ViewMode(), 1);
        EXPECT_EQ(dialog->FreeView().ViewMode(), VoxelDesignViewWidget::FreeViewMode);
        EXPECT_EQ(dialog->AxisView().Design(), design);
        EXPECT_EQ(dialog->FreeView().Design(), design);
        EXPECT_EQ(dialog->ResolutionLabel().Text(), "4 cells");
        EXPECT_EQ(dialog->TrianglesLabel().Text(),
                  std::to_string(dialog->TriangleCount()) + " of 300 triangles: within the limit");
        EXPECT_GT(dialog->TriangleCount(), 0);
        EXPECT_TRUE(dialog->OkButton().IsEnabled());

        // The design's cells show in both views: the picture is not the views' plain backdrop there.
        auto picture = Picture();
        auto differs = [&](VoxelDesignViewWidget& view)
        {
            int coloured = 0;
            Vector2 origin = view.WidgetToScreen(Vector2(0.0f, 0.0f));
            Vector2 size = view.ActualSize();
            Engine::Color corner = picture->GetPixel(static_cast<int>(origin.X) + 2, static_cast<int>(origin.Y) + 2);
            for (int y = 0; y < static_cast<int>(size.Y); y += 4)
                for (int x = 0; x < static_cast<int>(size.X); x += 4)
                {
                    Engine::Color c = picture->GetPixel(static_cast<int>(origin.X) + x, static_cast<int>(origin.Y) + y);
                    if (std::abs(c.R() - corner.R()) + std::abs(c.G() - corner.G()) + std::abs(c.B() - corner.B()) > 60)
                        ++coloured;
                }
            return coloured;
        };
        EXPECT_GT(differs(dialog->AxisView()), 40);
        EXPECT_GT(differs(dialog->FreeView()), 40);

        // A design without a name shows its default name.
        design->Name("");
        Frame();
        EXPECT_EQ(dialog->NameLabel().Text(), design->DefaultName());
    }

    TEST_F(DesignDialogGlTest, TheAxisButtonCyclesTheAxisAndTheMovesFollowIt)
    {
        auto design = Design(4, {{1, 0, 1}});
        auto dialog = Show(design);
        // Along y the moves go along x and z; the cell stands on the floor at x = 1, z = 1.
        const std::vector<std::vector<Point3>> expected = {
            {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}},
            {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}},
            {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}},
        };
        for (int axis = 0; axis < 3; ++axis)
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(DesignDialog::ShiftDirection(i, axis), expected[axis][i]) << axis << " " << i;
        EXPECT_EQ(DesignDialog::ShiftDirection(4, 0), Point3(0, 0, 0));
        EXPECT_EQ(DesignDialog::ShiftDirection(0, 3), Point3(0, 0, 0));

        EXPECT_EQ(dialog->AxisButton().Text(), "Along Y");
        EXPECT_EQ(dialog->ShiftButton(0).Text(), "+X");
        EXPECT_EQ(dialog->ShiftButton(3).Text(), "-Z");
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(dialog->ShiftButton(i).IsEnabled()) << i;
        Click(dialog->ShiftButton(1));
        EXPECT_TRUE(Occupied(*design, {0, 0, 1}));
        // At the low x side a further move that way is refused, and its button is off.
        EXPECT_FALSE(dialog->ShiftButton(1).IsEnabled());
        Click(dialog->ShiftButton(1));
        EXPECT_TRUE(Occupied(*design, {0, 0, 1}));

        Click(dialog->AxisButton());
        EXPECT_EQ(dialog->Axis(), 2);
        EXPECT_EQ(dialog->AxisView().ViewMode(), 2);
        EXPECT_EQ(dialog->AxisButton().Text(), "Along Z");
        // On the floor: up is open, down is not.
        EXPECT_TRUE(dialog->ShiftButton(2).IsEnabled());
        EXPECT_FALSE(dialog->ShiftButton(3).IsEnabled());
        Click(dialog->ShiftButton(2));
        EXPECT_TRUE(Occupied(*design, {0, 1, 1}));
        Click(dialog->AxisButton());
        EXPECT_EQ(dialog->Axis(), 0);
        EXPECT_EQ(dialog->AxisButton().Text(), "Along X");
        Click(dialog->ShiftButton(0));
        EXPECT_TRUE(Occupied(*design, {0, 1, 2}));
        Click(dialog->AxisButton());
        EXPECT_EQ(dialog->Axis(), 1);
        EXPECT_TRUE(answers.empty());
    }

    TEST_F(DesignDialogGlTest, MirrorAndTurnWorkAboutTheCurrentAxis)
    {
        // An L in the floor: cells at (0,0,0), (1,0,0) and (0,0,1) of three.
        auto design = Design(3, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
        auto reference = design->Clone();
        auto dialog = Show(design);
        Click(dialog->MirrorButton());
        reference->Mirror(1);
        EXPECT_TRUE(design->Equals(*reference));
        Click(dialog->RotateButton());
        reference->Rotate(1, 1);
        EXPECT_TRUE(design->Equals(*reference));
        // Along y both keep the floor.
        EXPECT_EQ(design->GetBox().Y, 0);
        EXPECT_EQ(design->GetBox().Height, 1);
        Click(dialog->AxisButton());
        Click(dialog->RotateButton());
        reference->Rotate(2, 1);
        EXPECT_TRUE(design->Equals(*reference));
        EXPECT_EQ(design->GetBox().Height, 2);
    }

    TEST_F(DesignDialogGlTest, TheCubeGrowsToSixteenAndShrinksToTwo)
    {
        auto design = Design(15, {{0, 0, 0}});
        auto dialog = Show(design);
        EXPECT_TRUE(dialog->GrowButton().IsEnabled());
        Click(dialog->GrowButton());
        EXPECT_EQ(design->Resolution(), 16);
        EXPECT_EQ(dialog->ResolutionLabel().Text(), "16 cells");
        EXPECT_FALSE(dialog->GrowButton().IsEnabled());
        Click(dialog->GrowButton());
        EXPECT_EQ(design->Resolution(), 16);

        auto small = Design(3, {{0, 0, 0}});
        dialog->Answer(false);
        auto second = Show(small);
        EXPECT_TRUE(second->ShrinkButton().IsEnabled());
        Click(second->ShrinkButton());
        EXPECT_EQ(small->Resolution(), 2);
        EXPECT_FALSE(second->ShrinkButton().IsEnabled());
        Click(second->ShrinkButton());
        EXPECT_EQ(small->Resolution(), 2);
        EXPECT_TRUE(Occupied(*small, {0, 0, 0}));
    }

    TEST_F(DesignDialogGlTest, ShrinkingMovesADesignOffTheFarEndAndNeverCutsIt)
    {
        // Touching the far end of x and z: moved one back on those axes before the cube shrinks.
        auto design = Design(4, {{3, 0, 3}, {2, 0, 3}});
        auto dialog = Show(design);
        Click(dialog->ShrinkButton());
        EXPECT_EQ(design->Resolution(), 3);
        EXPECT_TRUE(Occupied(*design, {2, 0, 2}));
        EXPECT_TRUE(Occupied(*design, {1, 0, 2}));
        EXPECT_EQ(design->GetBox().Width, 2);

        // A design that fills its cube along one axis cannot shrink.
        dialog->Answer(false);
        auto full = Design(3, {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}});
        auto second = Show(full);
        EXPECT_FALSE(second->CanShrink());
        EXPECT_FALSE(second->ShrinkButton().IsEnabled());
        Click(second->ShrinkButton());
        EXPECT_EQ(full->Resolution(), 3);
    }

    TEST_F(DesignDialogGlTest, ADesignOverTheTriangleLimitCannotBeConfirmed)
    {
        // Every other cell of an 8-cube: each cell shows its own six faces.
        std::vector<Point3> cells;
        for (int z = 0; z < 8; ++z)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    if ((x + y + z) % 2 == 0)
                        cells.push_back({x, y, z});
        auto design = Design(8, cells);
        ASSERT_GT(DesignDialog::CountTriangles(*design), DesignDialog::TriangleLimit);
        auto dialog = Show(design);
        Save(*Picture(), "dialog_design_over_limit.png");
        EXPECT_FALSE(dialog->WithinLimit());
        EXPECT_FALSE(dialog->OkButton().IsEnabled());
        EXPECT_NE(dialog->TrianglesLabel().Text().find("too many"), std::string::npos);
        Click(dialog->OkButton());
        EXPECT_TRUE(answers.empty());
        EXPECT_TRUE(DialogManager::HasDialogs(nullptr));
        // One cube: 6 faces of 2 triangles each.
        EXPECT_EQ(DesignDialog::CountTriangles(*Design(2, {{0, 0, 0}})), 12);
    }

    TEST_F(DesignDialogGlTest, OkAndCancelAnswerOnceAndCancelKeepsTheChanges)
    {
        auto design = Design(4, {{1, 0, 1}});
        auto dialog = Show(design);
        Click(dialog->OkButton());
        EXPECT_EQ(answers, std::vector<bool>{true});
        EXPECT_FALSE(DialogManager::HasDialogs(nullptr));
        dialog->Answer(false);
        EXPECT_EQ(answers, std::vector<bool>{true});

        for (bool byKey : {false, true})
        {
            answers.clear();
            auto other = Show(design);
            Click(other->GrowButton());
            if (byKey)
                Key(Engine::Key::Escape);
            else
                Click(other->CancelButton());
            EXPECT_EQ(answers, std::vector<bool>{false});
            EXPECT_FALSE(DialogManager::HasDialogs(nullptr));
        }
        EXPECT_EQ(design->Resolution(), 6);
    }

    TEST_F(DesignDialogGlTest, RenamingTakesAValidNameAndExplainsABadOne)
    {
        auto design = Design(2, {{0, 0, 0}});
        design->Name("Old");
        auto dialog = Show(design);
        Click(dialog->ActionsButton());
        ASSERT_NE(entry, nullptr);
        entry->Finish("Tower 2");
        Frames(2);
        EXPECT_EQ(design->Name(), "Tower 2");
        EXPECT_EQ(dialog->NameLabel().Text(), "Tower 2");

        entry = nullptr;
        Click(dialog->ActionsButton());
        ASSERT_NE(entry, nullptr);
        entry->Finish("Bad/name!");
        FramesDrawingLast(12);
        EXPECT_EQ(design->Name(), "Tower 2");
        bool explained = false;
        for (const auto& shown : DialogManager::Dialogs())
            explained = explained || dynamic_cast<MessageDialog*>(shown.get()) != nullptr;
        EXPECT_TRUE(explained);
        EXPECT_TRUE(answers.empty());
    }

    TEST_F(DesignDialogGlTest, WithALinkedDesignTheActionsOfferBothRenames)
    {
        auto design = Design(2, {{0, 0, 0}});
        auto linked = Design(2, {{1, 0, 0}}, Planks);
        auto dialog = Show(design, linked);
        Click(dialog->ActionsButton());
        FramesDrawingLast(12);
        ListSelectionDialog* list = nullptr;
        for (const auto& shown : DialogManager::Dialogs())
            if (auto* l = dynamic_cast<ListSelectionDialog*>(shown.get()))
                list = l;
        ASSERT_NE(list, nullptr);
        Save(*Picture(), "dialog_design_actions.png");
        EXPECT_EQ(entry, nullptr);
    }

    TEST_F(DesignDialogGlTest, ViewTheAxisGridMarksTheCellsOfTheCentredSquare)
    {
        VoxelDesignViewWidget view;
        view.Design(Design(4, {{0, 0, 0}}));
        view.Size(Vector2(300.0f, 200.0f));
        view.Measure(Vector2(1000.0f, 1000.0f));
        view.Arrange(Vector2(0.0f, 0.0f), Vector2(300.0f, 200.0f));
        ASSERT_EQ(view.ActualSize(), Vector2(300.0f, 200.0f));
        // The design fills the 200 x 200 square from x = 50: its cells are 50 units wide.
        std::vector<float> xs, ys;
        for (const auto& line : view.AxisGridLines())
        {
            if (line.Vertical)
            {
                xs.push_back(line.From.X);
                EXPECT_EQ(line.From.Y, 0.0f);
                EXPECT_EQ(line.To.Y, 200.0f);
            }
            else
            {
                ys.push_back(line.From.Y);
                EXPECT_EQ(line.From.X, 50.0f);
                EXPECT_EQ(line.To.X, 250.0f);
            }
        }
        EXPECT_EQ(xs, (std::vector<float>{100.0f, 150.0f, 200.0f}));
        EXPECT_EQ(ys, (std::vector<float>{50.0f, 100.0f, 150.0f}));
        // Two cells a side: one line each way.
        view.Design(Design(2, {{0, 0, 0}}));
        EXPECT_EQ(view.AxisGridLines().size(), 2u);
    }

    TEST_F(DesignDialogGlTest, ViewTurningStopsOneDegreeFromStraightUpOrDown)
    {
        constexpr float Degree = std::numbers::pi_v<float> / 180.0f;
        VoxelDesignViewWidget view;
        Vector3 start = view.ViewDirection();
        EXPECT_NEAR(start.Length(), 1.0f, 1e-5f);
        view.RotateView(0.1f, 0.0f);
        EXPECT_GT(view.ViewDirection().Y, start.Y);
        view.RotateView(10.0f, 0.0f);
        EXPECT_NEAR(std::acos(view.ViewDirection().Y), Degree, 1e-3f);
        view.RotateView(-10.0f, 0.0f);
        EXPECT_NEAR(std::acos(-view.ViewDirection().Y), Degree, 1e-3f);
        EXPECT_NEAR(view.ViewDirection().Length(), 1.0f, 1e-5f);
    }

    TEST_F(DesignDialogGlTest, ViewAPitchAfterATurnKeepsTheNewHeading)
    {
        VoxelDesignViewWidget view;
        const Vector3 start = view.ViewDirection();
        // A quarter turn about the vertical and a pitch in one step: the view looks from the turned
        // heading, only higher.
        view.RotateView(0.3f, std::numbers::pi_v<float> / 2.0f);
        const Vector3 turned =
            Vector3::Transform(start, Engine::Matrix::CreateRotationY(std::numbers::pi_v<float> / 2.0f));
        const Vector3 d = view.ViewDirection();
        const float headingTurned = std::atan2(turned.Z, turned.X);
        const float heading = std::atan2(d.Z, d.X);
        EXPECT_NEAR(heading, headingTurned, 1e-4f);
        EXPECT_GT(d.Y, start.Y);
    }

    TEST_F(DesignDialogGlTest, TheFreeViewSwingsInAndTurnsOnlyForDragsThatStartOnIt)
    {
        auto dialog = Show(Design(3, {{1, 0, 1}}));
        VoxelDesignViewWidget& view = dialog->FreeView();
        // Left alone it slows to a stop: its turn rates fall to a tenth each second. The swing is its
        // update's: the frames that only wait for it are not drawn.
        for (int i = 0; i < 300; ++i)
            Step();
        EXPECT_LT(view.AngularVelocity().Length(), 1e-3f);
        const Vector3 settled = view.ViewDirection();
        for (int i = 0; i < 10; ++i)
            Step();
        EXPECT_NEAR(Vector3::Dot(settled, view.ViewDirection()), 1.0f, 1e-6f);
        // The swing of the yaw rate 0.5 is about 0.5 / ln 10 radians about the vertical.
        const Vector3 start = Vector3::Normalize(Vector3(1.0f, -0.5f, -1.0f));
        float turned = std::atan2(settled.Z, settled.X) - std::atan2(start.Z, start.X);
        EXPECT_NEAR(std::abs(turned), 0.5f / std::log(10.0f), 0.03f);

        // A drag that starts beside the view does not turn it.
        Vector2 centre = view.WidgetToScreen(view.ActualSize() / 2.0f);
        Drag(centre + Vector2(-view.ActualSize().X, 0.0f), Vector2(80.0f, 0.0f));
        for (int i = 0; i < 60; ++i)
            Step();
        EXPECT_NEAR(Vector3::Dot(settled, view.ViewDirection()), 1.0f, 1e-5f);
        // One that starts on it turns it, even where it leaves the view.
        Drag(centre, Vector2(200.0f, 0.0f));
        EXPECT_LT(Vector3::Dot(settled, view.ViewDirection()), 0.9f);
        Save(*Picture(), "dialog_design_turned.png");
        // The axis view takes no drags.
        const Vector2 axisCentre = dialog->AxisView().WidgetToScreen(dialog->AxisView().ActualSize() / 2.0f);
        const Vector3 axisDirection = dialog->AxisView().ViewDirection();
        Drag(axisCentre, Vector2(60.0f, 0.0f));
        EXPECT_EQ(dialog->AxisView().ViewDirection(), axisDirection);
    }
} // namespace DesignDialogGlTests
