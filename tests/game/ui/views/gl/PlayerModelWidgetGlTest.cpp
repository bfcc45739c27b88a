// The player figure in the running interface: a horizontal drag that starts on it turns it by a
// hundredth of a radian a pixel, and once let go it takes the short way back to face the viewer,
// keeping a tenth of its turn a second; a drag that starts beside it does nothing. The figure is
// drawn in its skin.
#include "entity/XmlHelpers.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/GameTypes.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/ui/views/ModelWidget.h"
#include "game/ui/views/PlayerModelWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace PlayerModelWidgetGlTests
{
    using namespace Game;
    using Engine::Vector2;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        const char* Layout = R"(<Layout xmlns="widgets:Game">
  <PlayerModelWidget Name="Figure" IsHitTestVisible="true" Size="200,300" CanvasWidget.Position="100,50" />
</Layout>)";

        class PlayerModelWidgetGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                // 850 pixels across: one interface unit to the pixel.
                UseTargetSize(850, 480);
                static bool skins = []
                {
                    // The figures' models are named by the player templates.
                    RegisterGameTypes();
                    if (!ContentTableManager::IsLoaded())
                        ContentTableManager::Initialize();
                    SkinPackManager::Initialize();
                    return true;
                }();
                (void)skins;
                auto document = Entities::XmlHelpers::LoadXmlFromString(Layout, false);
                WidgetBase::LoadContents(*screen, document.Root());
                figure = FindChild<PlayerModelWidget>(screen->Children(), "Figure");
                SkinPackManager::UpdatePackList();
                ASSERT_FALSE(SkinPackManager::PackNames().empty());
                figure->CharacterSkinName(SkinPackManager::PackNames().front());
                ShowScreen(screen);
            }

            // A press at the point, a move of dx pixels in steps of 10, and no release.
            void Drag(Vector2 from, int dx)
            {
                Engine::Point2 at(static_cast<int>(from.X), static_cast<int>(from.Y));
                Frame(
                    [at]
                    {
                        Engine::Mouse::ProcessMouseMove(at);
                        Engine::Mouse::ProcessMouseDown(Engine::MouseButton::Left, at);
                    });
                for (int moved = 10; moved <= dx; moved += 10)
                {
                    Engine::Point2 to(at.X + moved, at.Y);
                    Frame([to] { Engine::Mouse::ProcessMouseMove(to); });
                }
            }

            void Release(Vector2 at)
            {
                Engine::Point2 p(static_cast<int>(at.X), static_cast<int>(at.Y));
                Frame([p] { Engine::Mouse::ProcessMouseUp(Engine::MouseButton::Left, p); });
            }

            std::shared_ptr<Screen> screen = std::make_shared<Screen>();
            PlayerModelWidget* figure = nullptr;
        };
    } // namespace

    TEST_F(PlayerModelWidgetGlTest, ADragTurnsTheFigureWhichSwingsBackTheShortWayOnceLetGo)
    {
        Vector2 centre = figure->WidgetToScreen(figure->ActualSize() / 2.0f);
        ASSERT_NE(figure->ModelView().Model(), nullptr) << "the first class's body";
        ASSERT_NE(figure->ModelView().TextureOverride(), nullptr) << "the skin's texture";
        Save(*Picture(), "player_model_widget.png");
        Drag(centre, 350);
        EXPECT_NEAR(figure->Rotation(), 3.5f, 0.011f);
        Release(centre + Vector2(350.0f, 0.0f));
        // The short way back: 3.5 radians is about -2.78, of which the frame of the release kept its share.
        EXPECT_LT(figure->Rotation(), 0.0f);
        float start = figure->Rotation();
        EXPECT_NEAR(start, (3.5f - 2.0f * 3.14159265f) * std::pow(0.1f, 1.0f / 60.0f), 0.02f);
        // A tenth kept a second: about half after 0.3 s.
        FramesDrawingLast(18);
        EXPECT_NEAR(figure->Rotation() / start, std::pow(0.1f, 18.0f / 60.0f), 0.03f);
        FramesDrawingLast(240);
        EXPECT_EQ(figure->Rotation(), 0.0f) << "snapped to facing the viewer";

        // A drag that starts beside the figure and slides onto it turns nothing.
        Vector2 beside = figure->WidgetToScreen(Vector2(-60.0f, 150.0f));
        Drag(beside, 200);
        EXPECT_EQ(figure->Rotation(), 0.0f);
        Release(beside + Vector2(200.0f, 0.0f));
    }

    TEST_F(PlayerModelWidgetGlTest, TheCameraShotMustBeTheBodyOrTheHead)
    {
        figure->CameraShot(1);
        Frames(1);
        EXPECT_FLOAT_EQ(figure->ModelView().ViewTarget().Y, 1.5f);
        figure->PlayerClass(1);
        Frames(1);
        EXPECT_FLOAT_EQ(figure->ModelView().ViewTarget().Y, 1.43f);
        figure->CameraShot(2);
        EXPECT_THROW(figure->MeasureOverride(Vector2(200.0f, 300.0f)), Engine::InvalidOperationException);
        figure->CameraShot(0);
    }
} // namespace PlayerModelWidgetGlTests
