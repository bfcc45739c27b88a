// The raft a newcomer arrives on, as the game ships it, drawn through real GL ES 2.0: planks where it
// floats, its sail above, rocking as it drifts.

#include <fstream>
#include <memory>

#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "entity/Entity.h"
#include "game/components/body/FrameComponent.h"
#include "game/components/models/DriftingModelComponent.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/view/ModelDrawSubsystem.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/ModelChecks.h"
#include "tests/game/support/ShippedTemplates.h"
#include "tests/game/support/TestCamera.h"

namespace RaftDrawGlTests
{
    using Engine::Color;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        const Color Background(0, 0, 255, 255);

        class RaftDrawGlTest : public GameTests::BodyWorldTest
        {
        protected:
            std::string MoreTemplates() const override { return GameTests::ShippedEntityTemplates({"IntroRaft"}); }
        };
    } // namespace

    TEST_F(RaftDrawGlTest, TheRaftShowsItsPlanksAndItsSailWhereItFloats)
    {
        auto* models = world->FindSubsystem<Game::ModelDrawSubsystem>(true);
        GameTests::ClearSkyForModels(*world->FindSubsystem<Game::SkySubsystem>(true), Background);
        Fill(-32, 5, -32, 31, 40, 31, Game::CellValue::Make(0, 15, 0));
        auto raft = GameTests::CreateEntity(*world, "IntroRaft");
        raft->FindComponent<Game::FrameComponent>(true)->Position(Vector3(0.5f, 6.0f, 0.5f));
        world->AddEntity(raft);
        entities.push_back(raft);
        // One drift step poses the model where the raft floats, turned by the rocking.
        raft->FindComponent<Game::DriftingModelComponent>(true)->Update(1.0f / 60.0f);

        constexpr int size = 200;
        GameTests::TestCamera camera(1, Vector3(3.0f, 7.8f, 3.0f), Vector3(0.5f, 6.9f, 0.5f), Vector3(0, 1, 0));
        auto image = GameTests::DrawModels(*models, camera, size, size, Background);
        std::ofstream out("raft.png", std::ios::binary | std::ios::trunc);
        Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
        out.close();

        EXPECT_EQ(models->ModelsDrawn(), 1);
        // The deck at the raft's middle is drawn; far beside it, the background.
        auto at = [&](Vector3 p)
        {
            Vector2 pixel = camera.ToPixel(p, size, size);
            return image->GetPixel(static_cast<int>(pixel.X), static_cast<int>(pixel.Y));
        };
        EXPECT_NE(at(Vector3(0.5f, 6.2f, 1.2f)), Background) << "the planks";
        EXPECT_NE(at(Vector3(0.5f, 7.7f, 0.0f)), Background) << "the sail";
        EXPECT_EQ(at(Vector3(0.5f, 9.5f, -4.0f)), Background);
    }
} // namespace RaftDrawGlTests
