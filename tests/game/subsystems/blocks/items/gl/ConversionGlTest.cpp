// The converting item used on creatures by a player with a miner: a living creature whose template
// has a converted twin turns into that twin where it stood; dead creatures, creatures without a
// twin and empty air are left alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "entity/Entity.h"
#include "entity/TemplateObject.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/items/ConversionBehaviourSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/components/player/gl/MinerWorld.h"

namespace ConversionGlTests
{
    using namespace Game;
    using Engine::Ray3;
    using Engine::Vector3;

    namespace
    {
        // Beast gets a second template under its converted name in MoreTemplates, while Loner gets
        // none and so stands for the creature without a twin.
        constexpr const char* Beast = "Beast";
        constexpr const char* Loner = "Loner";

        // Each test starts with one converting item in slot 0 and no creature of either kind
        // placed; the tests add their own bodies with AddBody.
        class ConversionGlTest : public GameTests::MinerWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                std::vector<std::string> names = GameTests::AllWorldSubsystems();
                names.push_back("ConversionBehaviourSubsystem");
                return names;
            }

            std::string MoreTemplates() const override
            {
                // The twin's name comes from the handler's own function, so the naming rule is not
                // written out a second time here.
                return MinerWorldTest::MoreTemplates() + GameTests::CreatureTemplate(Beast, 0x800) +
                       GameTests::CreatureTemplate(ConversionBehaviourSubsystem::ConvertedTemplateName(Beast), 0x900) +
                       GameTests::CreatureTemplate(Loner, 0xa00);
            }

            void SetUp() override
            {
                MinerWorldTest::SetUp();
                settings->GameMode = GameMode::Normal;
                Steps(3);
                // AddSlotItems adds to what the slot holds, so the slot is emptied first, whatever
                // the base SetUp left in it.
                inventory->RemoveSlotItems(0, inventory->GetSlotCount(0));
                inventory->AddSlotItems(0, CellValue::Make(ConversionBehaviourSubsystem::Index, 0, 0), 1);
            }

            // The entities made from the template.
            std::vector<Entities::Entity*> Made(const std::string& name) const
            {
                // The pointers are borrowed from the world's entities, so the list is asked for
                // afresh after each use instead of being kept. Entities without a template are
                // skipped.
                std::vector<Entities::Entity*> found;
                for (const auto& entity : world->Entities())
                    if (const auto* object = entity->Values().Template(); object != nullptr && object->Name() == name)
                        found.push_back(entity.get());
                return found;
            }

            // The target must differ from the eye, or there is no direction to normalize.
            Ray3 RayTo(const Vector3& target) const { return Ray3(eye, Vector3::Normalize(target - eye)); }

            int Sounds() const
            {
                auto* audio = world->FindSubsystem<AudioSubsystem>(true);
                // Counts by exact name over everything still queued, so the result covers all uses
                // so far in a test, not just the last one.
                return static_cast<int>(std::count_if(
                    audio->QueuedSounds().begin(), audio->QueuedSounds().end(),
                    [](const auto& s) { return s.Name == ConversionBehaviourSubsystem::ConversionSound; }));
            }
        };
    } // namespace

    TEST_F(ConversionGlTest, ALivingCreatureTurnsIntoItsConvertedTwinWhereItStood)
    {
        BodyComponent& beast = AddBody(Beast, Vector3(0.5f, 5.0f, 3.0f));
        // A velocity other than zero shows that the motion is carried over; a twin made at rest
        // would fail the comparison below.
        beast.Velocity(Vector3(0.5f, 0.0f, -0.25f));
        // Copied before the use, because the beast leaves the world during it.
        Vector3 position = beast.Position();
        Engine::Quaternion rotation = beast.Rotation();
        Vector3 velocity = beast.Velocity();
        std::string twin = ConversionBehaviourSubsystem::ConvertedTemplateName(Beast);

        // The aim point is 0.9 above the body's position, here (0.5, 5.9, 3.0), so that the ray
        // meets the body and not the ground at its feet. No step follows, so the conversion must
        // be complete when Use returns, and the state can be compared exactly.
        EXPECT_TRUE(miner->Use(RayTo(position + Vector3(0.0f, 0.9f, 0.0f))));
        EXPECT_TRUE(Made(Beast).empty());
        ASSERT_EQ(Made(twin).size(), 1u);
        auto* body = Made(twin)[0]->FindComponent<BodyComponent>(true);
        EXPECT_EQ(body->Position(), position);
        EXPECT_EQ(body->Rotation(), rotation);
        EXPECT_EQ(body->Velocity(), velocity);
        EXPECT_EQ(Made(twin)[0]->FindComponent<SpawnComponent>(true)->SpawnDuration(), 0.0f);
        EXPECT_EQ(Sounds(), 1);
    }

    TEST_F(ConversionGlTest, ADeadCreatureOrOneWithoutATwinIsLeftAloneAndEmptyAirIsNoUse)
    {
        BodyComponent& dead = AddBody(Beast, Vector3(0.5f, 5.0f, 3.0f));
        // Beast does have a twin, so only its zero health can keep it from turning.
        dead.Entity()->FindComponent<HealthComponent>(true)->Health(0.0f);
        // Use still returns true: aiming at a creature counts as handled even when nothing is
        // converted.
        EXPECT_TRUE(miner->Use(RayTo(dead.Position() + Vector3(0.0f, 0.9f, 0.0f))));
        EXPECT_EQ(Made(Beast).size(), 1u);
        EXPECT_TRUE(Made(ConversionBehaviourSubsystem::ConvertedTemplateName(Beast)).empty());
        (void)world->RemoveEntity(*dead.Entity(), true);

        // Loner takes the spot of the dead beast, which had to be removed first so as not to stand
        // in the ray.
        BodyComponent& loner = AddBody(Loner, Vector3(0.5f, 5.0f, 3.0f));
        EXPECT_TRUE(miner->Use(RayTo(loner.Position() + Vector3(0.0f, 0.9f, 0.0f))));
        EXPECT_EQ(Made(Loner).size(), 1u);
        // Covers both uses above: neither the dead beast nor the loner made the sound.
        EXPECT_EQ(Sounds(), 0);

        // Up into the sky: no creature there.
        EXPECT_FALSE(miner->Use(Ray3(eye, Vector3(0.0f, 1.0f, 0.0f))));
    }
} // namespace ConversionGlTests
