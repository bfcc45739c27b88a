// A fading model: placed at its entity's frame, fading in after the spawn time and out after the
// despawn time.

#include <optional>

#include "engine/math/Matrix.h"
#include "entity/Entity.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/components/models/FollowerModelComponent.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureTemplate.h"

namespace FadingModelTests
{
    using Engine::Vector3;

    namespace
    {
        class FadingModelTest : public GameTests::BodyWorldTest
        {
        protected:
            std::string MoreTemplates() const override
            {
                std::string xml = GameTests::CreatureTemplate("Faded", 0x600);
                return xml.insert(
                    xml.rfind("</EntityTemplate>"),
                    "<ComponentTemplate Name=\"Shown\" Guid=\"" + GameTests::TemplateId(0x6f0) +
                        "\"><Parameter Name=\"TypeName\" Value=\"Game::FadingModelComponent\" Type=\"string\"/>"
                        "<Parameter Name=\"Optional\" Value=\"false\" Type=\"bool\"/>"
                        "<Parameter Name=\"Order\" Value=\"30\" Type=\"int\"/>"
                        "<Parameter Name=\"ModelName\" Value=\"Models/Creatures/Greyprowler\" Type=\"string\"/>"
                        "</ComponentTemplate>");
            }
        };
    } // namespace

    TEST_F(FadingModelTest, TheModelFadesWithTheSpawnTimesAndFollowsTheFrame)
    {
        auto* worldInfo = world->FindSubsystem<Game::WorldInfoSubsystem>(true);
        Game::BodyComponent& body = AddBody("Faded", Vector3(2.5f, 5.0f, -1.5f));
        auto& entity = *body.Entity();
        auto& spawn = *entity.FindComponent<Game::SpawnComponent>(true);
        auto& fading = *entity.FindComponent<Game::FadingModelComponent>(true);
        struct Case
        {
            double SpawnTime;
            float SpawnDuration;
            std::optional<double> DespawnTime;
            float DespawnDuration;
            float Alpha;
        };
        // The world's game time is 100.
        const Case cases[]{
            {99.0, 2.0f, std::nullopt, 2.0f, 0.5f},  // a second into a fade-in of 2 s
            {100.0, 0.0f, std::nullopt, 2.0f, 1.0f}, // no fade-in: there at once
            {90.0, 2.0f, 99.0, 4.0f, 0.75f},         // a second into a fade-out of 4 s
            {99.5, 2.0f, 99.0, 4.0f, 0.25f},         // still fading in
        };
        worldInfo->TotalGameTime(100.0);
        for (const Case& c : cases)
        {
            spawn.SpawnTime(c.SpawnTime);
            spawn.SpawnDuration(c.SpawnDuration);
            spawn.DespawnTime(c.DespawnTime);
            spawn.DespawnDuration(c.DespawnDuration);
            fading.AnimateModel();
            ASSERT_TRUE(fading.Alpha().has_value());
            EXPECT_NEAR(*fading.Alpha(), c.Alpha, 1e-6f) << c.SpawnTime;
        }
        // The root bone stands where the frame is.
        ASSERT_TRUE(fading.GetBonePose(0).has_value());
        EXPECT_EQ(fading.GetBonePose(0)->Translation(), body.Position());
    }
} // namespace FadingModelTests
