// The glowing eyes of a four-legged creature: two glow points at the eyes of its head, lit in the dark
// for a camera that the head faces, dark for one behind it or in the light.

#include <vector>

#include "engine/graphics/Model.h"
#include "engine/math/Matrix.h"
#include "entity/Entity.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/models/CreatureModelD.h"
#include "game/components/models/GlowingEyesComponent.h"
#include "game/shell/LightingTables.h"
#include "game/terrain/CellValue.h"
#include "game/view/GlowSubsystem.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureTemplate.h"
#include "tests/game/support/TestCamera.h"

namespace GlowingEyesTests
{
    using Engine::Vector3;

    namespace
    {
        class GlowingEyesTest : public GameTests::BodyWorldTest
        {
        protected:
            // The glow subsystem is added to the full list of the other tests, because the eyes
            // register their glow points there.
            std::vector<std::string> Subsystems() const override
            {
                std::vector<std::string> names = GameTests::AllWorldSubsystems();
                names.push_back("GlowSubsystem");
                return names;
            }

            std::string MoreTemplates() const override
            {
                std::string xml = GameTests::CreatureTemplate("Prowler", 0x600, "Game::CreatureHub", {}, {},
                                                              GameTests::FourLeggedModel("Greyprowler"));
                // The component is inserted before the last closing tag, which makes it part of
                // the creature's own template. The tag must be present: without it rfind gives
                // npos and insert throws.
                return xml.insert(
                    xml.rfind("</EntityTemplate>"),
                    "<ComponentTemplate Name=\"Eyes\" Guid=\"" + GameTests::TemplateId(0x6f0) +
                        "\"><Parameter Name=\"TypeName\" Value=\"Game::GlowingEyesComponent\" Type=\"string\"/>"
                        "<Parameter Name=\"Optional\" Value=\"false\" Type=\"bool\"/>"
                        "<Parameter Name=\"Order\" Value=\"30\" Type=\"int\"/>"
                        "<Parameter Name=\"EyeOffset\" Value=\"0.07, 0.05, 0.2\" Type=\"Vector3\"/>"
                        "<Parameter Name=\"EyeGlowColor\" Value=\"255,210,120\" Type=\"Color\"/></ComponentTemplate>");
            }

            // One drawn frame for the camera: the model in view, posed and placed, then the eyes.
            void Draw(Game::CreatureModelComponent& model, Game::GlowingEyesComponent& eyes, Game::Camera& camera)
            {
                // Each call builds on the one before: the poses feed the bone transforms, and the
                // eyes are placed by the head's transform for this camera. Drawing the eyes
                // earlier would place them by the previous camera.
                model.UpdateInView(camera);
                model.AnimateModel();
                model.ComputeBoneViewTransforms(camera);
                eyes.Draw(camera, 0);
            }
        };
    } // namespace

    TEST_F(GlowingEyesTest, EyesGlowInTheDarkForACameraTheHeadFaces)
    {
        Game::LightingTables::Initialize();
        auto* glows = world->FindSubsystem<Game::GlowSubsystem>(true);
        // Points are counted relative to this number, so the test does not depend on the world
        // starting without glows.
        std::size_t before = glows->GlowPoints().size();
        AddBody("Prowler", Vector3(0.5f, 5.0f, 0.5f));
        Step();
        auto& entity = *entities.back();
        auto& model = *entity.FindComponent<Game::CreatureModelComponent>(true);
        auto& eyes = *entity.FindComponent<Game::GlowingEyesComponent>(true);
        ASSERT_EQ(glows->GlowPoints().size(), before + 2);
        auto* body = entity.FindComponent<Game::BodyComponent>(true);
        Vector3 head = model.EyePosition();
        // No look angles are set, so the head faces the same way as the body, and this direction
        // serves for both.
        Vector3 forward = body->Matrix().Forward();
        struct Case
        {
            const char* What;
            Vector3 Camera;
            int Light;
            bool Lit;
        };
        // The first case is the only lit one, and each of the others changes one thing about it:
        // the side, the light or the distance. The camera looks at the head in all of them, so its
        // position decides and not its direction.
        const Case cases[]{
            {"in front, in the dark", head + forward * 4.0f, 0, true},
            {"behind, in the dark", head - forward * 4.0f, 0, false},
            {"in front, in daylight", head + forward * 4.0f, 15, false},
            {"in front, half a cell away", head + forward * 0.5f, 0, false},
        };
        for (const Case& c : cases)
        {
            // The light of the cells around the head.
            for (int x = -1; x <= 1; ++x)
                for (int y = 5; y <= 7; ++y)
                    for (int z = -1; z <= 1; ++z)
                        terrain->WriteCellUnchecked(x, y, z, Game::CellValue::Make(0, c.Light, 0));
            // The light must be written before the drawing below. The cells form a block of 3 x 3
            // x 3 whose lowest layer is centred on the cell the creature stands in, so it also
            // covers the neighbours of the head's cell.
            GameTests::TestCamera camera(1, c.Camera, head, Vector3(0, 1, 0));
            Draw(model, eyes, camera);
            // An alpha of 0 means a dark eye: the points stay registered while unlit and only
            // their colour changes.
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(eyes.Point(i)->Color.A() > 0, c.Lit) << c.What;
            if (c.Lit)
            {
                // Beside each other, mirrored across the head, on the face: nearer the camera than the head's
                // joint.
                const Engine::ModelBone* bone = model.Model()->FindBone("Head", true);
                // A bone's view transform includes the camera, so multiplying by the inverted view
                // matrix takes it back to the world, where the glow points are given.
                Vector3 joint =
                    (model.BoneViewTransforms()[static_cast<std::size_t>(bone->Index)] * camera.InvertedViewMatrix())
                        .Translation();
                // The eye offset is 0.07 sideways, once to each side of the head, so the eyes are
                // 2 * 0.07 = 0.14 apart.
                EXPECT_NEAR(Vector3::Distance(eyes.Point(0)->Position, eyes.Point(1)->Position), 0.14f, 1e-3f);
                for (int i = 0; i < 2; ++i)
                    EXPECT_LT(Vector3::Distance(eyes.Point(i)->Position, c.Camera), Vector3::Distance(joint, c.Camera))
                        << c.What;
                EXPECT_EQ(eyes.Point(0)->FarDistance, 14.0f);
            }
        }
        (void)world->RemoveEntity(entity, true);
        // Removing the creature must take both of its points out of the subsystem, or it would go
        // on holding glows for an entity that has left the world.
        EXPECT_EQ(glows->GlowPoints().size(), before);
    }
} // namespace GlowingEyesTests
