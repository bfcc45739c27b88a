// The boat item in a whole world, through the player's own miner: a boat is set on the surface of
// the water however the water is met (looked down on from high above, met at its side, or from
// within by a swimmer whose eyes are in its top cell, or the ground of the shore's edge looked at),
// turned the way the player looks, its hull over the water, and the item is used up. Set on ground
// far from the water, it rests there.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "entity/Entity.h"
#include "entity/TemplateObject.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/items/ItemModelBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/subsystems/blocks/fluids/Fluid18BehaviourSubsystem.h"
#include "game/subsystems/blocks/items/BoatItemBehaviourSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/components/player/gl/MinerWorld.h"
#include "tests/game/support/ShippedTemplates.h"

namespace BoatItemGlTests
{
    using namespace Game;
    using Engine::Ray3;
    using Engine::Vector3;

    namespace
    {
        // The player on the granite beside a pool of still water (x 2 to 12, its top cells at y 4) with
        // the shipped boat.
        class BoatItemGlTest : public GameTests::MinerWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                std::vector<std::string> names = GameTests::AllWorldSubsystems();
                names.push_back("BoatItemBehaviourSubsystem");
                return names;
            }

            std::string MoreTemplates() const override
            {
                return MinerWorldTest::MoreTemplates() +
                       GameTests::ShippedEntityTemplates({BoatItemBehaviourSubsystem::TemplateName});
            }

            void SetUp() override
            {
                MinerWorldTest::SetUp();
                settings->GameMode = GameMode::Normal;
                Steps(3);
                Fill(2, 1, -8, 12, 4, 8, GameTests::Water);
            }

            std::vector<BodyComponent*> Boats() const
            {
                std::vector<BodyComponent*> boats;
                for (const auto& entity : world->Entities())
                    if (const auto* object = entity->Values().Template();
                        object != nullptr && object->Name() == BoatItemBehaviourSubsystem::TemplateName)
                        boats.push_back(entity->FindComponent<BodyComponent>(true));
                return boats;
            }
        };
    } // namespace

    TEST_F(BoatItemGlTest, ABoatGoesOnTheWaterSurfaceFromAboveFromTheSideAndFromWithin)
    {
        // A dry trench in the granite beside the pool, to look at the water's side from.
        Fill(1, 3, -1, 1, 4, 1, 0);
        struct Case
        {
            const char* Name;
            Vector3 Eye;
            Vector3 Target;
            bool Swimming;
        };
        const float surface = *world->FindSubsystem<Fluid18BehaviourSubsystem>(true)->GetSurfaceHeight(6, 4, 0);
        for (const Case& c : {
                 Case{"from high above", Vector3(6.5f, 8.5f, 0.5f), Vector3(6.8f, 5.0f, 0.2f), false},
                 Case{"from the shore", Vector3(0.5f, 6.6f, 0.5f), Vector3(3.5f, 5.0f, 0.5f), false},
                 // The ground of the shore's edge looked at, the water just beyond it.
                 Case{"from the shore's edge", Vector3(-0.5f, 6.6f, 4.5f), Vector3(1.7f, 5.0f, 4.5f), false},
                 Case{"at its side", Vector3(1.5f, 3.6f, 0.5f), Vector3(4.0f, 3.6f, 0.5f), false},
                 Case{"swimming, looking down", Vector3(5.3f, 4.7f, 0.5f), Vector3(5.6f, 3.0f, 0.2f), true},
                 Case{"swimming, looking ahead", Vector3(7.2f, 4.8f, 0.5f), Vector3(9.0f, 4.8f, 0.5f), true},
             })
        {
            SCOPED_TRACE(c.Name);
            for (BodyComponent* boat : Boats())
                (void)world->RemoveEntity(*boat->Entity(), true);
            inventory->RemoveSlotItems(0, inventory->GetSlotCount(0));
            inventory->AddSlotItems(0, CellValue::Make(BoatItemBlock::Index, 0, 0), 1);
            model->EyePosition(c.Eye);
            Ray3 ray(c.Eye, Vector3::Normalize(c.Target - c.Eye));

            EXPECT_TRUE(miner->Use(ray));
            std::vector<BodyComponent*> boats = Boats();
            ASSERT_EQ(boats.size(), 1u);
            EXPECT_EQ(inventory->GetSlotCount(0), 0) << "the boat item was used";
            BodyComponent& boat = *boats[0];
            EXPECT_NEAR(boat.Position().Y, surface, 0.02f);
            // Its bow points along the look, and all of its hull lies over the water.
            Vector3 along = Vector3::Transform(Vector3(0.0f, 0.0f, -1.0f), boat.Rotation());
            Vector3 look = Vector3::Normalize(Vector3(ray.Direction.X, 0.0f, ray.Direction.Z));
            EXPECT_GT(Vector3::Dot(along, look), 0.99f);
            Vector3 across(along.Z, 0.0f, -along.X);
            for (float a : {-0.95f, 0.0f, 0.95f})
                for (float b : {-0.45f, 0.45f})
                {
                    Vector3 p = boat.Position() + a * along + b * across - Vector3(0.0f, 0.2f, 0.0f);
                    EXPECT_NE(BlockRegistry::Fluid(
                                  terrain->ReadCell(Terrain::ToCell(p.X), Terrain::ToCell(p.Y), Terrain::ToCell(p.Z))),
                              nullptr)
                        << "under the hull at " << a << ", " << b;
                }
            // A swimmer's boat lies ahead of the eyes, not around them.
            if (c.Swimming)
            {
                EXPECT_GT(Vector3::Dot(boat.Position() - c.Eye, look), 1.0f);
            }
        }
    }

    TEST_F(BoatItemGlTest, ABoatSetOnGroundFarFromTheWaterRestsThere)
    {
        inventory->AddSlotItems(0, CellValue::Make(BoatItemBlock::Index, 0, 0), 1);
        // The ground looked at lies three cells from the pool's edge, along the look.
        Vector3 eye(-4.5f, 6.6f, 4.5f), target(-1.2f, 5.0f, 4.5f);
        model->EyePosition(eye);
        EXPECT_TRUE(miner->Use(Ray3(eye, Vector3::Normalize(target - eye))));
        std::vector<BodyComponent*> boats = Boats();
        ASSERT_EQ(boats.size(), 1u);
        EXPECT_NEAR(boats[0]->Position().X, target.X, 0.05f);
        EXPECT_NEAR(boats[0]->Position().Y, 5.0f, 0.02f);
    }
} // namespace BoatItemGlTests
