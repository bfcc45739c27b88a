// The miner in a world of real terrain: what its rays hit, digging over time and at once, placing
// against a face, and the refusals, with their reasons, to place into the own body or what is no block.
#include "tests/game/components/player/gl/MinerWorld.h"

#include "engine/platform/Time.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/items/VariantTableItemBlock.h"
#include "game/components/inventories/PlayerInventory.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerInputComponent.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/blocks/support/SpawnPointBehaviourSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/worlds/WorldSettings.h"

#include <cmath>
#include <vector>

namespace MinerTests
{
    using namespace Game;
    using Engine::Ray3;
    using Engine::Vector3;

    namespace
    {
        constexpr int Dirt = 2;
        using GameTests::Granite;

        // The digger of MinerWorld.h, with the banners' handler besides the whole world's.
        class MinerTest : public GameTests::MinerWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                std::vector<std::string> names = GameTests::AllWorldSubsystems();
                names.push_back("SpawnPointBehaviourSubsystem");
                return names;
            }
        };
    } // namespace

    TEST_F(MinerTest, RaysHitTheNearestThingWithinReachFromTheEyes)
    {
        settings->GameMode = GameMode::Normal;
        // Straight down from the eyes: the top face of the granite under the feet.
        auto down = miner->RaycastTerrain(Ray3(eye, Vector3(0, -1, 0)), 0);
        ASSERT_TRUE(down);
        EXPECT_EQ(down->CellFace.Point(), Engine::Point3(0, 4, 0));
        EXPECT_EQ(down->CellFace.Face, 4);
        EXPECT_NEAR(down->Distance, 1.6f, 1e-4f);

        // A wall 4 cells ahead is within the reach of 5; one 6 cells ahead is not: the ray comes back.
        Fill(-2, 5, 4, 2, 8, 4, Granite);
        auto wall = miner->RaycastTerrain(Ray3(eye, Vector3(0, 0, 1)), 0);
        ASSERT_TRUE(wall);
        EXPECT_EQ(wall->CellFace.Z, 4);
        Fill(-2, 5, 4, 2, 8, 4, 0);
        Fill(-2, 5, 6, 2, 8, 6, Granite);
        std::any nothing = miner->UntypedRaycast(Ray3(eye, Vector3(0, 0, 1)), 0, true, true, true);
        EXPECT_NE(std::any_cast<Ray3>(&nothing), nullptr);
        // The creative reach is longer.
        settings->GameMode = GameMode::Creative;
        EXPECT_TRUE(miner->RaycastTerrain(Ray3(eye, Vector3(0, 0, 1)), 0));
        settings->GameMode = GameMode::Normal;

        // Digging and placing reach through water to the ground beneath it.
        Fill(1, 5, 0, 1, 5, 0, GameTests::Water);
        auto throughWater = miner->RaycastTerrain(Ray3(Vector3(1.5f, 6.6f, 0.5f), Vector3(0, -1, 0)), 0);
        ASSERT_TRUE(throughWater);
        EXPECT_EQ(throughWater->CellFace.Y, 4);
        EXPECT_TRUE(miner->RaycastTerrain(Ray3(Vector3(1.5f, 6.6f, 0.5f), Vector3(0, -1, 0)), 1));

        // A crate in front is hit before the ground behind it; the own body never is.
        BodyComponent& crate = AddBody("Crate", Vector3(0.5f, 5.0f, 2.5f));
        auto hit = miner->RaycastBody(Ray3(eye, Vector3::Normalize(Vector3(0, -1.4f, 2.0f))), 1);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->Body, &crate);
        EXPECT_FALSE(miner->RaycastBody(Ray3(Vector3(0.5f, 5.5f, 0.0f), Vector3(0, 0, 1)), 1) &&
                     miner->RaycastBody(Ray3(Vector3(0.5f, 5.5f, 0.0f), Vector3(0, 0, 1)), 1)->Body == body);
    }

    TEST_F(MinerTest, DiggingTakesTheBlocksTimeAndStopsWhenAFrameIsMissed)
    {
        settings->GameMode = GameMode::Normal;
        Fill(0, 5, 2, 0, 5, 2, Dirt);
        auto hit = miner->RaycastTerrain(Ray3(eye, Vector3::Normalize(Vector3(0, -1.1f, 2.0f))), 0);
        ASSERT_TRUE(hit);
        ASSERT_EQ(hit->CellFace.Point(), Engine::Point3(0, 5, 2));
        float duration = miner->DigDuration(Dirt, 0);
        ASSERT_TRUE(std::isfinite(duration));
        ASSERT_GT(duration, 0.0f);

        // One frame of digging, one frame without: the target is forgotten.
        miner->Dig(*hit);
        MinerFrame();
        EXPECT_TRUE(miner->DigTarget());
        MinerFrame();
        MinerFrame();
        EXPECT_FALSE(miner->DigTarget());

        // Digging on: the cell gives way at the middle of a swing once its time has passed.
        int frames = 0;
        bool destroyed = false;
        while (!destroyed && frames < 600)
        {
            destroyed = miner->Dig(*hit);
            MinerFrame();
            ++frames;
        }
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(terrain->ReadCellContent(0, 5, 2), 0);
        float seconds = static_cast<float>(frames) / 60.0f;
        EXPECT_GE(seconds, duration - 1.0f / 60.0f);
        // The swing runs at 4 a second: at most one more swing than the time asks.
        EXPECT_LE(seconds, duration + 0.25f + 2.0f / 60.0f);
        EXPECT_FALSE(miner->DigTarget());
    }

    TEST_F(MinerTest, CreativePlayersWithAPointerDigAtOnce)
    {
        settings->GameMode = GameMode::Creative;
        Fill(0, 5, 2, 0, 5, 2, Granite);
        auto hit = miner->RaycastTerrain(Ray3(eye, Vector3::Normalize(Vector3(0, -1.1f, 2.0f))), 0);
        ASSERT_TRUE(hit);
        EXPECT_EQ(miner->DigDuration(Granite, 0), 0.0f);
        // A finger waits for the middle of the swing; a pointer or pad digs on the first call.
        auto* input = body->Entity()->FindComponent<PlayerInputComponent>(true);
        input->IsControlledByTouch(true);
        EXPECT_FALSE(miner->Dig(*hit));
        input->IsControlledByTouch(false);
        EXPECT_TRUE(miner->Dig(*hit));
        EXPECT_EQ(terrain->ReadCellContent(0, 5, 2), 0);
    }

    TEST_F(MinerTest, PlacingPutsTheHeldBlockAgainstTheFaceButNotIntoTheBody)
    {
        settings->GameMode = GameMode::Normal;
        TextTable::Load();
        inventory->AddSlotItems(0, Dirt, 3);
        EXPECT_EQ(miner->ActiveBlockValue(), Dirt);
        // On top of the ground two cells ahead.
        auto ground = miner->RaycastTerrain(Ray3(eye, Vector3::Normalize(Vector3(0, -1.6f, 2.0f))), 1);
        ASSERT_TRUE(ground);
        ASSERT_EQ(ground->CellFace.Point(), Engine::Point3(0, 4, 2));
        EXPECT_TRUE(miner->Place(*ground));
        EXPECT_EQ(terrain->ReadCellContent(0, 5, 2), Dirt);
        EXPECT_EQ(inventory->GetSlotCount(0), 2);

        // Under the own feet the block would fill the body: refused, nothing taken; the player on its
        // feet is told to jump and place it at the top of the jump.
        body->StandingOnValue(CellValue::Make(GameTests::Granite, 0, 0));
        auto under = miner->RaycastTerrain(Ray3(eye, Vector3(0, -1, 0)), 1);
        ASSERT_TRUE(under);
        EXPECT_FALSE(miner->Place(*under));
        EXPECT_EQ(terrain->ReadCellContent(0, 5, 0), 0);
        EXPECT_EQ(inventory->GetSlotCount(0), 2);
        EXPECT_EQ(miner->PlaceRefusal(), MinerComponent::InTheWayText) << "the player is told to jump";
        EXPECT_NE(TextTable::Get(MinerComponent::InTheWayText).find("jump"), std::string::npos);
        EXPECT_TRUE(miner->Place(*ground));
        EXPECT_EQ(miner->PlaceRefusal(), "");

        // In the air (a jump), with the feet less than 0.8 above the floor, the body still fills the
        // cell: refused, and told to wait for the top of the jump; with the feet more than 0.8 above it,
        // the block goes in under the body in the normal mode.
        body->StandingOnValue(std::nullopt);
        struct Case
        {
            float Height;
            bool Placed;
        };
        for (Case c : {Case{0.3f, false}, Case{0.85f, true}})
        {
            SCOPED_TRACE(c.Height);
            body->Position(Vector3(0.5f, 5.0f + c.Height, 0.5f));
            auto below = miner->RaycastTerrain(Ray3(eye + Vector3(0, c.Height, 0), Vector3(0, -1, 0)), 1);
            ASSERT_TRUE(below);
            ASSERT_EQ(below->CellFace.Point(), Engine::Point3(0, 4, 0));
            EXPECT_EQ(miner->Place(*below), c.Placed);
            EXPECT_EQ(terrain->ReadCellContent(0, 5, 0), c.Placed ? Dirt : 0);
            EXPECT_EQ(miner->PlaceRefusal(), c.Placed ? "" : MinerComponent::TooLowText);
        }
        // In the air, aimed at the side of a wall beside the body at its own height (the crosshair of a
        // player in a shaft who does not look far enough down meets the wall, not the floor): the block
        // would go where the body is, and the player is told to look straight down.
        inventory->AddSlotItems(0, Dirt, 1);
        terrain->WriteCellUnchecked(1, 7, 0, CellValue::Make(GameTests::Granite, 0, 0));
        body->Position(Vector3(0.5f, 6.85f, 0.5f));
        auto wall =
            miner->RaycastTerrain(Ray3(eye + Vector3(0, 1.85f, 0), Vector3::Normalize(Vector3(1.0f, -1.0f, 0))), 1);
        ASSERT_TRUE(wall);
        ASSERT_EQ(wall->CellFace.Point(), Engine::Point3(1, 7, 0));
        ASSERT_EQ(wall->CellFace.Face, 3) << "its side towards the body";
        EXPECT_FALSE(miner->Place(*wall));
        EXPECT_EQ(terrain->ReadCellContent(0, 7, 0), 0);
        EXPECT_EQ(miner->PlaceRefusal(), MinerComponent::LookDownText);
    }

    TEST_F(MinerTest, AnItemThatIsNoBlockIsRefusedWithAReasonUnlessItIsATool)
    {
        settings->GameMode = GameMode::Normal;
        TextTable::Load();
        auto ground = miner->RaycastTerrain(Ray3(eye, Vector3::Normalize(Vector3(0, -1.6f, 2.0f))), 1);
        ASSERT_TRUE(ground);
        BlockType* tool = nullptr;
        for (BlockType* block : BlockRegistry::GetBlocks())
            if (tool == nullptr && block != nullptr && !block->IsPlaceable && block->Durability >= 0 &&
                !block->IsAimable)
                tool = block;
        ASSERT_NE(tool, nullptr);
        struct Case
        {
            const char* name;
            int value;
            std::string refusal;
        };
        const Case cases[] = {
            {"a musket ball", CellValue::Make(VariantTableItemBlock::Index, 0, 0), MinerComponent::NotPlaceableText},
            {"a shot pellet", CellValue::Make(VariantTableItemBlock::Index, 0, 2), MinerComponent::NotPlaceableText},
            {"a tool", CellValue::Make(tool->BlockIndex, 0, 0), ""},
            // Food tells how it is eaten.
            {"a ship's biscuit", CellValue::Make(Contents::StartingItem, 0, 0), MinerComponent::FoodNotPlaceableText},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            inventory->RemoveSlotItems(0, inventory->GetSlotCount(0));
            inventory->AddSlotItems(0, c.value, 1);
            EXPECT_FALSE(miner->Place(*ground));
            EXPECT_EQ(terrain->ReadCellContent(0, 5, 2), 0);
            EXPECT_EQ(inventory->GetSlotCount(0), 1) << "the item stays in the hand";
            EXPECT_EQ(miner->PlaceRefusal(), c.refusal);
        }
        // Every reason has its text.
        for (const char* key : {MinerComponent::NotPlaceableText, MinerComponent::FoodNotPlaceableText,
                                MinerComponent::NotPlaceableThereText, MinerComponent::TooLowText,
                                MinerComponent::LookDownText, MinerComponent::OutOfHeightText,
                                MinerComponent::NoFootingText, MinerComponent::InTheWayText, "Miner.LevelRequired"})
            EXPECT_NE(TextTable::Get(key), TextTable::FallbackText) << key;
    }

    // A camp banner set up by the player is listed by the world's banner handler; with eight listed, the
    // ninth is refused and stays in the hand, and once one is taken down the next one goes up.
    TEST_F(MinerTest, BannersAreListedAndTheNinthIsRefused)
    {
        settings->GameMode = GameMode::Normal;
        auto* spawnPoints = world->FindSubsystem<SpawnPointBehaviourSubsystem>(true);
        const int banner = CellValue::Make(167, 0, 0);
        inventory->AddSlotItems(0, banner, 3);
        auto ahead = miner->RaycastTerrain(Ray3(eye, Vector3::Normalize(Vector3(0, -1.6f, 2.0f))), 1);
        auto behind = miner->RaycastTerrain(Ray3(eye, Vector3::Normalize(Vector3(0, -1.6f, -2.0f))), 1);
        ASSERT_TRUE(ahead);
        ASSERT_TRUE(behind);
        ASSERT_EQ(behind->CellFace.Point(), Engine::Point3(0, 4, -2));
        EXPECT_TRUE(miner->Place(*ahead));
        EXPECT_EQ(terrain->ReadCellContent(0, 5, 2), 167);
        EXPECT_EQ(inventory->GetSlotCount(0), 2);
        EXPECT_EQ(spawnPoints->Points(), std::vector<Vector3>{Vector3(0, 5, 2)});

        // Seven more set up elsewhere make eight: the next is refused, nothing is taken from the hand.
        for (int i = 0; i < 7; ++i)
            terrainSubsystem->ChangeCell(-12 + 3 * i, 5, -12, banner);
        ASSERT_EQ(spawnPoints->PointsCount(), 8);
        EXPECT_FALSE(miner->Place(*behind));
        EXPECT_EQ(terrain->ReadCellContent(0, 5, -2), 0);
        EXPECT_EQ(inventory->GetSlotCount(0), 2);

        terrainSubsystem->ChangeCell(-12, 5, -12, 0);
        EXPECT_TRUE(miner->Place(*behind));
        EXPECT_EQ(terrain->ReadCellContent(0, 5, -2), 167);
        EXPECT_EQ(inventory->GetSlotCount(0), 1);
        EXPECT_EQ(spawnPoints->Points().back(), Vector3(0, 5, -2));
    }

    TEST_F(MinerTest, ThePlayersInputPicksTheSlotDigsAtMostEveryThirdOfASecondAndDrops)
    {
        settings->GameMode = GameMode::Creative;
        auto* input = body->Entity()->FindComponent<PlayerInputComponent>(true);
        input->IsControlledByTouch(false);
        inventory->AddSlotItems(9, Dirt, 5);
        Fill(0, 5, 2, 0, 5, 3, Granite);
        Ray3 ahead(eye, Vector3::Normalize(Vector3(0, -1.1f, 2.0f)));
        auto frame = [&](const PlayerInput& record)
        {
            MinerFrame();
            input->Input(record);
            hub->Update(0.0f);
        };
        // A slot beyond the bar is taken as the last one; a scroll in the same frame comes first.
        PlayerInput pick;
        pick.SlotScroll = 3;
        pick.SelectSlot = 12;
        frame(pick);
        EXPECT_EQ(inventory->ActiveSlotIndex(), 9);

        // Holding the dig ray: the first cell goes at once, the one behind it not before 0.33 s.
        PlayerInput dig;
        dig.DigRay = ahead;
        for (int i = 0; i < 40; ++i)
            frame(dig);
        EXPECT_EQ(terrain->ReadCellContent(0, 5, 2), 0);
        EXPECT_EQ(terrain->ReadCellContent(0, 5, 3), 0) << "the second cell after the pause";
        EXPECT_GT(hub->LastActionTime(), 0.33);

        // Dropping throws the whole active slot ahead.
        PlayerInput drop;
        drop.Drop = true;
        auto* items = world->FindSubsystem<DroppedItemSubsystem>(true);
        size_t before = items->DroppedItems().size();
        frame(drop);
        EXPECT_EQ(inventory->GetSlotCount(9), 0);
        ASSERT_EQ(items->DroppedItems().size(), before + 1);
    }

    TEST_F(MinerTest, ADropLeavesFromTwoThirdsOfTheBodysHeightAsItIsNow)
    {
        auto* input = body->Entity()->FindComponent<PlayerInputComponent>(true);
        auto* items = world->FindSubsystem<DroppedItemSubsystem>(true);
        struct Case
        {
            const char* What;
            float Crouch;
            float Height;
        };
        // The digger's box is 1.8 high standing and half that crouching.
        const Case cases[] = {{"standing", 0.0f, 1.8f}, {"crouching", 1.0f, 0.9f}};
        for (const Case& c : cases)
        {
            body->TargetCrouchFactor(c.Crouch);
            body->CrouchFactor(c.Crouch);
            inventory->AddSlotItems(0, Dirt, 2);
            size_t before = items->DroppedItems().size();
            PlayerInput drop;
            drop.Drop = true;
            MinerFrame();
            input->Input(drop);
            hub->Update(0.0f);
            ASSERT_EQ(items->DroppedItems().size(), before + 1) << c.What;
            EXPECT_NEAR(items->DroppedItems().back()->Position.Y, body->Position().Y + 0.66f * c.Height, 1e-4f)
                << c.What;
            EXPECT_EQ(items->DroppedItems().back()->Count, 2) << c.What;
        }
    }
} // namespace MinerTests
