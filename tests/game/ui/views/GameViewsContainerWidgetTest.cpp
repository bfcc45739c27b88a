// The game views container: one to four views share the screen as the screen layout settings say,
// at half size or turned, with raised bars and sunken frames between them.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/SolidBatch2D.h"
#include "engine/math/Matrix.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/DrawContext.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/views/GameViewsContainerWidget.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/game/view/ViewTestSupport.h"

namespace GameViewsContainerWidgetTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Matrix;
    using Engine::Vector2;

    namespace
    {
        constexpr float W = 1024.0f;
        constexpr float H = 768.0f;

        struct Share
        {
            float X0, Y0, X1, Y1;
        };

        // Views of the container in a window of 1024 x 768 pixels, which the container fills.
        class GameViewsContainerWidgetTest : public ::testing::Test
        {
        protected:
            GameViewsContainerWidgetTest()
            {
                saved = {SettingsManager::LayoutOptionA(), SettingsManager::LayoutOptionB(),
                         SettingsManager::LayoutOptionC(), SettingsManager::LayoutOptionD()};
                root->Children().Add(container);
            }

            ~GameViewsContainerWidgetTest() override
            {
                SettingsManager::LayoutOptionA(saved[0]);
                SettingsManager::LayoutOptionB(saved[1]);
                SettingsManager::LayoutOptionC(saved[2]);
                SettingsManager::LayoutOptionD(saved[3]);
            }

            void Views(int count)
            {
                container->Children().Clear();
                views.clear();
                for (int i = 0; i < count; ++i)
                {
                    views.push_back(UiTests::Probe("view" + std::to_string(i)));
                    container->Children().Add(views.back());
                }
            }

            void Layout(Vector2 size = Vector2(W, H)) { WidgetBase::LayoutWidgetsHierarchy(*root, size); }

            static void ExpectShare(const WidgetBase& view, const Share& s)
            {
                const Engine::BoundingRectangle& b = view.GlobalBounds();
                EXPECT_NEAR(b.Min.X, s.X0, 1e-3f);
                EXPECT_NEAR(b.Min.Y, s.Y0, 1e-3f);
                EXPECT_NEAR(b.Max.X, s.X1, 1e-3f);
                EXPECT_NEAR(b.Max.Y, s.Y1, 1e-3f);
            }

            // Where the view's top (its up direction) points on the screen.
            static Vector2 Up(const WidgetBase& view)
            {
                const Matrix& g = view.GlobalTransform();
                return Vector2(-g.M21, -g.M22);
            }

            // The separators of one overdraw: their vertices, in screen pixels.
            const Engine::SolidBatch2D& Separators()
            {
                Engine::SolidBatch2D& batch = *dc.Renderer2D().GetSolidBatch(0);
                batch.Clear();
                container->Overdraw(dc);
                return batch;
            }

            ViewTests::ScopedWindow window{static_cast<int>(W), static_cast<int>(H)};
            std::vector<int> saved;
            std::shared_ptr<CanvasWidget> root = std::make_shared<CanvasWidget>();
            std::shared_ptr<GameViewsContainerWidget> container = std::make_shared<GameViewsContainerWidget>();
            std::vector<std::shared_ptr<UiTests::ProbeWidget>> views;
            DrawContext dc;
        };
    } // namespace

    TEST_F(GameViewsContainerWidgetTest, ASingleViewFillsTheContainerUprightEvenAfterBeingTurned)
    {
        Views(2);
        SettingsManager::LayoutOptionB(static_cast<int>(ScreenLayout::TwoFacing));
        Layout();
        EXPECT_TRUE(container->IsOverdrawRequired());
        EXPECT_FALSE(views[0]->LayoutTransform().Equals(Matrix::Identity));

        // Another single-view value keeps the turned transform; Single puts it upright.
        container->Children().Remove(*views[1]);
        SettingsManager::LayoutOptionA(1);
        Layout();
        EXPECT_FALSE(views[0]->LayoutTransform().Equals(Matrix::Identity));
        SettingsManager::LayoutOptionA(static_cast<int>(ScreenLayout::Single));
        Layout();
        EXPECT_FALSE(container->IsOverdrawRequired());
        EXPECT_TRUE(views[0]->LayoutTransform().Equals(Matrix::Identity));
        EXPECT_EQ(views[0]->ActualSize(), Vector2(W, H));
        ExpectShare(*views[0], {0, 0, W, H});
    }

    TEST_F(GameViewsContainerWidgetTest, TwoViewsSitSideBySideStackedOrFacing)
    {
        Views(2);
        // Side by side: shares of 506 x 768 at 0 and 518, laid out at twice that and shown at half size.
        SettingsManager::LayoutOptionB(static_cast<int>(ScreenLayout::TwoSideBySide));
        Layout();
        EXPECT_EQ(container->ViewSpacing(), 12.0f);
        EXPECT_EQ(container->SeparatorBevelSize(), 3.0f);
        ExpectShare(*views[0], {0, 0, 506, 768});
        ExpectShare(*views[1], {518, 0, 1024, 768});
        EXPECT_EQ(views[0]->ActualSize(), Vector2(1012, 1536));
        EXPECT_FLOAT_EQ(views[1]->GlobalScale(), 0.5f);

        SettingsManager::LayoutOptionB(static_cast<int>(ScreenLayout::TwoStacked));
        Layout();
        ExpectShare(*views[0], {0, 0, 1024, 378});
        ExpectShare(*views[1], {0, 390, 1024, 768});
        EXPECT_FLOAT_EQ(views[0]->GlobalScale(), 0.48f);

        // Facing: a wider gap, each view turned with its top towards the centre line and shown at the
        // window's height over its width (0.75), so that its width becomes the window's height.
        SettingsManager::LayoutOptionB(static_cast<int>(ScreenLayout::TwoFacing));
        Layout();
        EXPECT_EQ(container->ViewSpacing(), 20.0f);
        EXPECT_EQ(container->SeparatorBevelSize(), 4.0f);
        ExpectShare(*views[0], {0, 0, 502, 768});
        ExpectShare(*views[1], {522, 0, 1024, 768});
        EXPECT_FLOAT_EQ(views[0]->GlobalScale(), 0.75f);
        EXPECT_NEAR(views[0]->ActualSize().X, 1024.0f, 1e-3f);
        EXPECT_GT(Up(*views[0]).X, 0.0f);
        EXPECT_LT(Up(*views[1]).X, 0.0f);

        // A value that is not a two-view layout leaves the views where they were, and draws no separator.
        SettingsManager::LayoutOptionB(static_cast<int>(ScreenLayout::ThreeTopHalf));
        Layout(Vector2(800, 600));
        ExpectShare(*views[1], {522, 0, 1024, 768});
        EXPECT_EQ(Separators().TriangleVertices.Count(), 0);
    }

    TEST_F(GameViewsContainerWidgetTest, ThreeAndFourViewsShareTheScreenAsTheSettingsSay)
    {
        struct Case
        {
            int Count;
            ScreenLayout Layout;
            Share Shares[4];
            // The direction the top of each view points to, in quarter turns clockwise from up.
            int Turns[4];
        };
        const Case cases[] = {
            {3, ScreenLayout::ThreeLeftHalf, {{0, 0, 506, 768}, {518, 0, 1024, 378}, {518, 390, 1024, 768}}, {0, 0, 0}},
            {3, ScreenLayout::ThreeTopHalf, {{0, 0, 1024, 378}, {0, 390, 506, 768}, {518, 390, 1024, 768}}, {0, 0, 0}},
            // The bottom view centred: its share starts at W/4 + g/4.
            {3,
             ScreenLayout::ThreeBottomCentre,
             {{0, 0, 506, 378}, {518, 0, 1024, 378}, {259, 390, 765, 768}},
             {0, 0, 0}},
            {3, ScreenLayout::ThreeFacing, {{0, 0, 506, 768}, {518, 0, 1024, 378}, {518, 390, 1024, 768}}, {1, 2, 0}},
            {4,
             ScreenLayout::FourQuadrants,
             {{0, 0, 506, 378}, {518, 0, 1024, 378}, {0, 390, 506, 768}, {518, 390, 1024, 768}},
             {0, 0, 0, 0}},
            {4,
             ScreenLayout::FourFacing,
             {{0, 0, 506, 378}, {518, 0, 1024, 378}, {0, 390, 506, 768}, {518, 390, 1024, 768}},
             {2, 2, 0, 0}},
        };
        const Vector2 directions[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(static_cast<int>(c.Layout));
            Views(c.Count);
            if (c.Count == 3)
                SettingsManager::LayoutOptionC(static_cast<int>(c.Layout));
            else
                SettingsManager::LayoutOptionD(static_cast<int>(c.Layout));
            Layout();
            EXPECT_EQ(container->ViewSpacing(), 12.0f);
            for (int i = 0; i < c.Count; ++i)
            {
                ExpectShare(*views[i], c.Shares[i]);
                Vector2 up = Vector2::Normalize(Up(*views[i]));
                EXPECT_NEAR(up.X, directions[c.Turns[i]].X, 1e-6f) << i;
                EXPECT_NEAR(up.Y, directions[c.Turns[i]].Y, 1e-6f) << i;
                EXPECT_FLOAT_EQ(views[i]->GlobalScale(), 0.5f);
            }
        }
    }

    TEST_F(GameViewsContainerWidgetTest, SeparatorsDependOnTheLayoutAndAreDrawnWhereTheContainerIs)
    {
        // The container shown at (10, 20), half transparent.
        container->RenderTransform(Matrix::CreateTranslation(10.0f, 20.0f, 0.0f));
        container->ColorTransform(Color(255, 255, 255, 128));
        const Color face(108, 103, 92, 128);
        struct Case
        {
            int Count;
            int Setting;
            int Vertices;
            // The box of everything queued, in the container's units.
            Share Box;
        };
        const Case cases[] = {
            // One raised bar: four bands and the face.
            {2, 1, 20, {506, -100, 518, 868}},
            {2, 3, 20, {502, -100, 522, 868}},
            {2, 2, 20, {-100, 378, 1124, 390}},
            // Three sunken frames (bands only) and two or four flat junctions.
            {3, 4, 3 * 16 + 2 * 4, {-100, -100, 1124, 868}},
            {3, 5, 3 * 16 + 2 * 4, {-100, -100, 1124, 868}},
            {3, 6, 3 * 16 + 4 * 4, {-100, -100, 1124, 868}},
            {4, 9, 4 * 16 + 2 * 4, {-100, -100, 1124, 868}},
            {4, 0, 4 * 16 + 2 * 4, {-100, -100, 1124, 868}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Setting);
            Views(c.Count);
            SettingsManager::LayoutOptionB(c.Count == 2 ? c.Setting : 1);
            SettingsManager::LayoutOptionC(c.Count == 3 ? c.Setting : 4);
            SettingsManager::LayoutOptionD(c.Count == 4 ? c.Setting : 8);
            Layout();
            const Engine::SolidBatch2D& batch = Separators();
            ASSERT_EQ(batch.TriangleVertices.Count(), c.Vertices);
            Vector2 min(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
            Vector2 max = -min;
            bool faceSeen = false;
            for (int i = 0; i < batch.TriangleVertices.Count(); ++i)
            {
                Engine::Vector3 p = batch.TriangleVertices[i].Position;
                min = Vector2::Min(min, Vector2(p.X, p.Y));
                max = Vector2::Max(max, Vector2(p.X, p.Y));
                faceSeen = faceSeen || batch.TriangleVertices[i].Color == face;
            }
            EXPECT_EQ(min, Vector2(c.Box.X0 + 10, c.Box.Y0 + 20));
            EXPECT_EQ(max, Vector2(c.Box.X1 + 10, c.Box.Y1 + 20));
            // The bar's face and the junctions: the panel colour in the ambient light, in the container's
            // colour.
            EXPECT_TRUE(faceSeen);
        }
    }

    TEST_F(GameViewsContainerWidgetTest, MoreThanFourViewsAreRefused)
    {
        Views(5);
        EXPECT_THROW(Layout(), Engine::InvalidOperationException);
        EXPECT_THROW(container->Overdraw(dc), Engine::InvalidOperationException);
        Views(0);
        EXPECT_NO_THROW(Layout());
    }
} // namespace GameViewsContainerWidgetTests
