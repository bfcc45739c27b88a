// The shipped player's miner and body motion in a whole world: the hints of the tool and of the
// footwear, the search for the best tool among what the player carries (not the creative
// catalogue), placing while on a ladder, level creative flight, a tame creature that answers a
// player who speaks to it once in its cool-down, and the reach of a blow.

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/BoundingBox.h"
#include "engine/math/Ray3.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/items/BodyTextureItemBlock.h"
#include "game/components/body/BodyComponent.h"
#include "entity/ValueTree.h"
#include "game/components/creatures/CooldownActionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/inventories/CreativeInventory.h"
#include "game/components/inventories/PlayerInventory.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/PlayerInputComponent.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/shell/TextTable.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/controls/MessageStackWidget.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "tests/game/components/player/gl/SurvivalWorld.h"
#include "tests/game/support/PlayerInterface.h"

namespace MinerAndMotionHintsTests
{
    using Engine::Ray3;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        class MinerAndMotionHintsTest : public GameTests::SurvivalWorldTest
        {
        protected:
            void SetUp() override
            {
                SurvivalWorldTest::SetUp();
                miner = player->Miner();
                motion = player->BodyMotion();
                backpack = player->Entity()->FindComponent<Game::PlayerInventory>(true);
                creative = player->Entity()->FindComponent<Game::CreativeInventory>(true);
                messages = GameTests::BindPlayerInterface(*player, root).MessageWidget();
            }

            int Count(const std::string& text) const
            {
                int n = 0;
                for (const std::string& shown : messages->Texts())
                    n += shown == text ? 1 : 0;
                return n;
            }

            // Sets a block's power against the first dig method for one test.
            struct ToolPower
            {
                ToolPower(int content, float power)
                    : block(*const_cast<Game::BlockType*>(Game::BlockRegistry::Block(content))),
                      saved(block.ToolPowerMethod1)
                {
                    block.ToolPowerMethod1 = power;
                }
                ~ToolPower() { block.ToolPowerMethod1 = saved; }
                Game::BlockType& block;
                float saved;
            };

            Game::MinerComponent* miner = nullptr;
            Game::BodyMotionComponent* motion = nullptr;
            Game::PlayerInventory* backpack = nullptr;
            Game::CreativeInventory* creative = nullptr;
            std::shared_ptr<Game::CanvasWidget> root;
            Game::MessageStackWidget* messages = nullptr;
        };
    } // namespace

    TEST_F(MinerAndMotionHintsTest, TheMinersFourTextsAreInTheTextTable)
    {
        for (const char* name : {"Miner.LevelRequired", "Miner.NoBetterTool", "Miner.BetterToolPrefix",
                                 "Miner.BetterToolSuffix", "Miner.NothingByHand", "Miner.NothingWithTool"})
        {
            EXPECT_NE(Game::TextTable::Get(name), "???") << name;
            EXPECT_FALSE(Game::TextTable::Get(name).empty()) << name;
        }
        EXPECT_NE(Game::TextTable::Get("Miner.LevelRequired").find("{0}"), std::string::npos);
        EXPECT_NE(Game::TextTable::Get("Miner.LevelRequired").find("{1}"), std::string::npos);
    }

    // Digging granite by hand: where the hand's level is below the stone's, the cell breaks to nothing,
    // and the player is told so, and where the first stone comes from, not that a tool would only be
    // quicker; where the hand gets the stone, the hint says that a tool would be quicker.
    TEST_F(MinerAndMotionHintsTest, DiggingStoneByHandTellsWhatTheHandGetsOutOfIt)
    {
        settings->GameMode = Game::GameMode::Normal;
        Vector3 eye(0.5f, 6.6f, 0.5f);
        auto* dropped = world->FindSubsystem<Game::DroppedItemSubsystem>(true);
        auto* granite = const_cast<Game::BlockType*>(Game::BlockRegistry::FindByName("GraniteBlock", true));
        const int required = granite->RequiredToolLevel;
        ASSERT_GT(required, 0) << "the hand's level is 0";
        struct Case
        {
            int RequiredLevel;
            int SlowHints;
            int NothingTexts;
            bool Drops;
        };
        const std::string nothing = Game::TextTable::Get("Miner.NothingByHand");
        ASSERT_NE(nothing.find("{0}"), std::string::npos);
        const std::string told =
            nothing.substr(0, nothing.find("{0}")) + "Granite" + nothing.substr(nothing.find("{0}") + 3);
        int z = 2;
        for (Case c : {Case{required, 0, 1, false}, Case{0, 1, 0, true}})
        {
            SCOPED_TRACE(c.RequiredLevel);
            granite->RequiredToolLevel = c.RequiredLevel;
            int slowBefore = Count(Game::TextTable::Get("Miner.NoBetterTool")), toldBefore = Count(told);
            auto hit =
                miner->RaycastTerrain(Ray3(eye, Vector3::Normalize(Vector3(0.0f, -1.6f, static_cast<float>(z)))), 0);
            ASSERT_TRUE(hit);
            ASSERT_EQ(hit->CellFace.Z, z);
            int value = terrainSubsystem->Terrain()->ReadCell(hit->CellFace.X, hit->CellFace.Y, hit->CellFace.Z);
            float duration = miner->DigDuration(value, 0);
            ASSERT_GE(duration, 3.0f);
            ASSERT_TRUE(std::isfinite(duration));
            std::size_t items = dropped->DroppedItems().size();
            // Dig until the cell breaks, at the middle of a swing.
            bool broken = false;
            for (int i = 0; i < static_cast<int>((duration + 1.0f) * 60.0f) && !broken; ++i)
            {
                Frame(1.0f / 60.0f, miner);
                broken = miner->Dig(*hit);
            }
            ASSERT_TRUE(broken);
            EXPECT_EQ(Count(Game::TextTable::Get("Miner.NoBetterTool")) - slowBefore, c.SlowHints);
            EXPECT_EQ(Count(told) - toldBefore, c.NothingTexts);
            EXPECT_EQ(dropped->DroppedItems().size() > items, c.Drops);
            z += 1;
        }
        granite->RequiredToolLevel = required;
    }

    TEST_F(MinerAndMotionHintsTest, TheBestToolIsLookedForInWhatThePlayerCarriesNotInTheCatalogue)
    {
        settings->GameMode = Game::GameMode::Normal;
        int granite = Game::BlockRegistry::FindByName("GraniteBlock", true)->BlockIndex;
        // A thing of the creative catalogue that digs granite four times as fast as a hand.
        int tool = 0;
        for (int i = 0; i < creative->SlotsCount() && tool == 0; ++i)
        {
            int v = creative->GetSlotValue(i);
            if (v != 0 && Game::CellValue::Content(v) != granite)
                tool = v;
        }
        ASSERT_NE(tool, 0);
        ToolPower power(Game::CellValue::Content(tool), 4.0f);
        EXPECT_LT(miner->DigDuration(granite, Game::CellValue::Content(tool)), miner->DigDuration(granite, 0));
        EXPECT_EQ(miner->BestToolForDigging(granite), 0);
        backpack->AddSlotItems(12, tool, 1);
        EXPECT_EQ(miner->BestToolForDigging(granite), tool);
    }

    TEST_F(MinerAndMotionHintsTest, InTheHardModesAPlayerOnALadderMayPlace)
    {
        settings->GameMode = Game::GameMode::Hard;
        int dirt = Game::BlockRegistry::FindByName("DirtBlock", true)->BlockIndex;
        backpack->AddSlotItems(backpack->ActiveSlotIndex(), dirt, 3);
        ASSERT_EQ(miner->ActiveBlockValue(), dirt);
        Vector3 eye(0.5f, 6.6f, 0.5f);
        auto ground = miner->RaycastTerrain(Ray3(eye, Vector3::Normalize(Vector3(0.0f, -1.6f, 2.0f))), 1);
        ASSERT_TRUE(ground);
        // The body has not stood on anything yet: nothing under it, so nothing placed.
        ASSERT_FALSE(player->Body()->StandingOnValue());
        EXPECT_FALSE(miner->Place(*ground));
        // Holding on to a ladder (the value of the ladder's cell; what it is does not matter here).
        motion->LadderValue(std::optional<int>(0x4000));
        EXPECT_TRUE(miner->Place(*ground));
        EXPECT_EQ(backpack->GetSlotCount(backpack->ActiveSlotIndex()), 2);
    }

    TEST_F(MinerAndMotionHintsTest, WalkingFarBarefootHintsAtBootsAndBootsThatGripDoNot)
    {
        settings->GameMode = Game::GameMode::Normal;
        int boots = Game::CellValue::Make(Game::BodyTextureItemBlock::Index, 0, 3);
        ASSERT_GT(Game::BodyTextureItemBlock::GetRecord(3)->MovementFactor(), 1.0f);
        std::string hint = Game::BodyMotionComponent::FootwearHintText;
        for (bool shod : {true, false})
        {
            SCOPED_TRACE(shod ? "in boots" : "barefoot");
            clothing->SetWornItems(3, shod ? std::vector<int>{boots} : std::vector<int>{});
            player->Body()->Position(Vector3(0.5f, 5.0f, 0.5f));
            // Walk at full speed, turning round now and then, for twelve seconds.
            for (int i = 0; i < 720; ++i)
            {
                motion->WalkOrder(Vector2(0.0f, (i / 120) % 2 == 0 ? 1.0f : -1.0f));
                motion->LookAngles(Vector2(0.0f, 0.0f));
                Frame(1.0f / 60.0f, motion, player->Body());
            }
            EXPECT_EQ(Count(hint), shod ? 0 : 1);
        }
    }

    TEST_F(MinerAndMotionHintsTest, CreativeFlightGoesLevelWhereThePlayerAsksForItAwayFromATouchScreen)
    {
        settings->GameMode = Game::GameMode::Creative;
        struct Case
        {
            const char* What;
            bool Level;
            bool Touch;
            bool Sinks;
        };
        const Case cases[] = {{"along the look", false, false, true},
                              {"level", true, false, false},
                              {"level asked but by touch", true, true, true}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.What);
            Game::SettingsManager::ControlsSwitchE(c.Level);
            player->InputComponent()->IsControlledByTouch(c.Touch);
            player->Body()->Position(Vector3(0.5f, 30.0f, 0.5f));
            player->Body()->Velocity(Vector3());
            motion->IsCreativeFlying(true);
            for (int i = 0; i < 60; ++i)
            {
                // Looking 40 degrees down, flying forward.
                motion->LookAngles(Vector2(0.0f, -0.7f));
                motion->WalkOrder(Vector2(0.0f, 1.0f));
                Frame(1.0f / 60.0f, motion);
            }
            Vector3 v = player->Body()->Velocity();
            EXPECT_GT(Vector2(v.X, v.Z).Length(), 1.0f);
            if (c.Sinks)
                EXPECT_LT(v.Y, -1.0f);
            else
                EXPECT_NEAR(v.Y, 0.0f, 1e-4f);
        }
        Game::SettingsManager::ControlsSwitchE(false);
        player->InputComponent()->IsControlledByTouch(false);
    }

    TEST_F(MinerAndMotionHintsTest, ACowSpokenToAnswersOnceInItsCoolDownAndGrumblesSooner)
    {
        settings->GameMode = Game::GameMode::Normal;
        auto cowEntity = GameTests::CreateEntity(*world, "Patchcow");
        cowEntity->FindComponent<Game::BodyComponent>(true)->Position(Vector3(0.5f, 5.0f, 2.5f));
        world->AddEntity(cowEntity);
        entities.push_back(cowEntity);
        auto* cow = cowEntity->FindComponent<Game::CreatureHub>(true);
        auto* cooldown = cowEntity->FindComponent<Game::CooldownActionComponent>(true);
        auto* audio = world->FindSubsystem<Game::AudioSubsystem>(true);
        auto* info = world->FindSubsystem<Game::WorldInfoSubsystem>(true);
        auto speak = [&]
        {
            // The player looks at the cow and asks.
            player->InputComponent()->Input().InteractRay =
                Ray3(Vector3(0.5f, 6.4f, 0.5f), Vector3::Normalize(Vector3(0.0f, -0.3f, 1.0f)));
            std::size_t before = audio->QueuedSounds().size();
            Frame(1.0f / 60.0f, info, player);
            player->InputComponent()->Input().InteractRay.reset();
            return audio->QueuedSounds().size() > before ? audio->QueuedSounds().back().Name : std::string();
        };
        // Past the player's first moment between two actions.
        for (int i = 0; i < 30; ++i)
            Frame(1.0f / 60.0f, info);
        ASSERT_TRUE(cooldown->IsCooldownOver());
        auto seen =
            miner->RaycastBody(Ray3(Vector3(0.5f, 6.4f, 0.5f), Vector3::Normalize(Vector3(0.0f, -0.3f, 1.0f))), 1);
        ASSERT_TRUE(seen);
        ASSERT_EQ(seen->Body, cow->Body());
        // Its voice and its cry of pain, as its template names them.
        const Entities::ValueTree& sounds = cowEntity->Values().GetTree("Sounds");
        const std::string voice = sounds.GetValue<std::string>("SoundName1");
        const std::string hurt = sounds.GetValue<std::string>("SoundName3");
        ASSERT_FALSE(voice.empty());
        ASSERT_FALSE(hurt.empty());
        EXPECT_EQ(speak(), voice);
        EXPECT_FALSE(cooldown->IsCooldownOver());
        // Two seconds later: too soon.
        for (int i = 0; i < 120; ++i)
            Frame(1.0f / 60.0f, info);
        EXPECT_EQ(speak(), hurt);
        for (int i = 0; i < 600; ++i)
            Frame(1.0f / 60.0f, info);
        EXPECT_TRUE(cooldown->IsCooldownOver());
        EXPECT_EQ(speak(), voice);
    }

    // A blow at a creature is struck, and counted, only within two steps of the eyes; one aimed at a
    // creature farther off tells the player to come closer, and the record counts no blow.
    TEST_F(MinerAndMotionHintsTest, ABlowBeyondReachTellsThePlayerToComeCloserAndCountsNothing)
    {
        settings->GameMode = Game::GameMode::Normal;
        auto cowEntity = GameTests::CreateEntity(*world, "Patchcow");
        auto* cowBody = cowEntity->FindComponent<Game::BodyComponent>(true);
        world->AddEntity(cowEntity);
        entities.push_back(cowEntity);
        auto* info = world->FindSubsystem<Game::WorldInfoSubsystem>(true);
        const std::string outOfReach = Game::TextTable::Get("Miner.OutOfReach");
        ASSERT_NE(outOfReach, "Miner.OutOfReach");
        struct Case
        {
            float Z;
            int Blows;
            int Told;
        };
        for (Case c : {Case{5.0f, 0, 1}, Case{2.0f, 1, 0}})
        {
            SCOPED_TRACE(c.Z);
            cowBody->Position(Vector3(0.5f, 5.0f, c.Z));
            cowBody->Velocity(Vector3(0.0f));
            // Past the player's moment between two actions, and the interval of its messages.
            for (int i = 0; i < 150; ++i)
                Frame(1.0f / 60.0f, info);
            cowBody->Position(Vector3(0.5f, 5.0f, c.Z));
            // From the eyes at the middle of its body.
            Engine::BoundingBox box = cowBody->BoundingBox();
            Vector3 eye = player->CreatureModel()->EyePosition();
            Ray3 ray(eye, Vector3::Normalize((box.Min + box.Max) / 2.0f - eye));
            auto seen = miner->RaycastBody(ray, 1);
            ASSERT_TRUE(seen);
            ASSERT_EQ(seen->Body, cowBody);
            std::int64_t blows = Statistics().HitsAttempted;
            int told = Count(outOfReach);
            player->InputComponent()->Input().HitRay = ray;
            Frame(1.0f / 60.0f, info, player);
            player->InputComponent()->Input().HitRay.reset();
            EXPECT_EQ(Statistics().HitsAttempted - blows, c.Blows);
            EXPECT_EQ(Count(outOfReach) - told, c.Told);
        }
    }
} // namespace MinerAndMotionHintsTests
